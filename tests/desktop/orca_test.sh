#!/usr/bin/env bash
# Both windows heard through a real screen reader: Orca with its default settings and German
# messages, on a virtual X screen with a window manager, a session bus of its own, and a speech
# server whose only voice writes every text it is given into a file. Nothing outside a scratch
# folder is touched: home, configuration and runtime folders are private.
# Usage: orca_test.sh VELANTOR MATERIAL_WINDOW. Exits 77 (skipped) only when a tool is missing.
set -u
here=$(dirname "$(readlink -f "$0")")
launcher=/usr/libexec/at-spi-bus-launcher
modules=/usr/lib/speech-dispatcher-modules

skip() { echo "skipped: $1 is not installed (scripts/install-deps.sh installs it)"; exit 77; }
for tool in dbus-run-session xvfb-run xdotool openbox orca speech-dispatcher; do
    command -v "$tool" >/dev/null || skip "$tool"
done
[ -x "$launcher" ] || skip "$launcher (at-spi2-core)"
[ -x "$modules/sd_generic" ] || skip "$modules/sd_generic (speech-dispatcher)"
/usr/bin/python3 -c 'import pyatspi, speechd' 2>/dev/null ||
    skip "pyatspi and speechd for /usr/bin/python3 (python3-pyatspi, python3-speechd)"

if [ -z "${VELANTOR_ORCA_INSIDE:-}" ]; then
    export VELANTOR_ORCA_INSIDE=1
    exec timeout -k 5 150 dbus-run-session -- \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@" 2> >(grep -v 'fd limit' >&2)
fi

scratch=$(mktemp -d)
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
    XDG_CACHE_HOME=$scratch/cache XDG_STATE_HOME=$scratch/state XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" \
    "$XDG_RUNTIME_DIR/speech-dispatcher" "$scratch/speechd/modules"
chmod 700 "$XDG_RUNTIME_DIR"
export GSETTINGS_BACKEND=memory
spoken=$scratch/spoken.txt
: >"$spoken"

# The speech server's one voice appends each text as a line; no sound device is needed.
cat >"$scratch/speechd/speechd.conf" <<CONF
LogDir "$scratch"
AudioOutputMethod "libao"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
DefaultLanguage "de"
CONF
cat >"$scratch/speechd/modules/file.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $spoken"
GenericDefaultCharset "utf-8"
GenericLanguage "de" "de" "utf-8"
AddVoice "de" "MALE1" "de"
CONF
echo "default_driver=null" >"$HOME/.libao"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

"$launcher" --launch-immediately & pids+=($!)
openbox --sm-disable >/dev/null 2>&1 & pids+=($!)
socket=$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
speech-dispatcher -s -t 0 -C "$scratch/speechd" -c unix_socket -S "$socket" 2>/dev/null &
pids+=($!)
export SPEECHD_ADDRESS=unix_socket:$socket
for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
# Orca in German: its messages come from its catalogue, which needs no generated locale.
LANG=C.UTF-8 LANGUAGE=de orca >"$scratch/orca.out" 2>&1 & pids+=($!)

/usr/bin/python3 "$here/orca_listen.py" "$spoken" "$@"
