#!/usr/bin/env bash
# The real program on a virtual X screen with a session bus and an accessibility bus of its own,
# read and driven by an AT-SPI client as a screen reader reads and drives it.
# Usage: atspi_test.sh VELANTOR. Exits 77 (skipped) only when a tool of the set-up is missing.
set -u
velantor=$1
client=$(dirname "$(readlink -f "$0")")/atspi_client.py
launcher=/usr/libexec/at-spi-bus-launcher

skip() { echo "skipped: $1 is not installed (scripts/install-deps.sh installs it)"; exit 77; }
command -v dbus-run-session >/dev/null || skip "dbus-run-session (dbus)"
command -v xvfb-run >/dev/null || skip "xvfb-run (xvfb)"
[ -x "$launcher" ] || skip "$launcher (at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi for /usr/bin/python3 (python3-pyatspi)"

if [ -z "${VELANTOR_ATSPI_INSIDE:-}" ]; then
    export VELANTOR_ATSPI_INSIDE=1
    exec timeout -k 5 500 dbus-run-session -- \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@" 2> >(grep -v 'fd limit' >&2)
fi

# Inside the private session bus and X server: the bus that screen readers use, then the program.
"$launcher" --launch-immediately &
bus=$!
QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$velantor" &
program=$!
trap 'kill "$program" "$bus" 2>/dev/null' EXIT

/usr/bin/python3 "$client"
status=$?
[ "$status" -eq 0 ] || exit 1
# The client pressed "Ende": the program ends by itself, with exit code 0.
for _ in $(seq 600); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$program" 2>/dev/null; then
    echo "FAILED: the program is still running after \"Ende\""
    exit 1
fi
wait "$program"
code=$?
[ "$code" -eq 0 ] || { echo "FAILED: the program ended with exit code $code"; exit 1; }
exit 0
