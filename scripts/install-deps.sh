#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libgl-dev qt6-translations-l10n qt6-pdf-dev
  libjpeg62-turbo-dev libgif-dev zlib1g-dev
  libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth xdotool
  dbus-daemon at-spi2-core python3-pyatspi
  orca speech-dispatcher python3-speechd openbox
  dpkg-dev file desktop-file-utils appstream groff-base
  poppler-utils unzip libreoffice-writer-nogui
  emscripten nodejs node-acorn
  chromium chromium-l10n firefox-esr
  g++-aarch64-linux-gnu qemu-user googletest python3-mpmath
)

# The web page's tools come from npm (web/package-lock.json, installed by `make web`); Debian's
# npm unless a nodejs that brings its own is installed.
if ! command -v npm >/dev/null; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
else
  sudo=""
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt (an unattended upgrade, a second build) may hold the package manager's locks: the
# install waits for dpkg's, and the update, whose lists lock apt does not wait for, is tried again.
wait=(-o DPkg::Lock::Timeout=600)
for try in $(seq 60); do
  if output=$($sudo apt-get "${wait[@]}" update -qq 2>&1); then
    break
  fi
  if [ "$try" -eq 60 ] || ! grep -q 'Could not get lock' <<<"$output"; then
    echo "$output" >&2
    exit 1
  fi
  sleep 10
done
$sudo apt-get "${wait[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
