#!/usr/bin/env bash
# Both windows heard through a real screen reader: Orca with its default settings and German
# messages, on a virtual X screen of its own with a window manager, a session bus of its own, and
# a speech server whose only voice writes every text it has finished speaking into a file. Nothing
# outside a scratch folder is touched: home, configuration and runtime folders are private, so
# the test runs beside others.
# Usage: orca_test.sh VELANTOR MATERIAL_WINDOW [PAGE]. Exits 77 (skipped) only when a tool is
# missing; without the page (make web) or Chromium, the page alone is skipped.
set -u
here=$(dirname "$(readlink -f "$0")")
launcher=/usr/libexec/at-spi-bus-launcher
modules=/usr/lib/speech-dispatcher-modules

skip() { echo "skipped: $1 is not installed (scripts/install-deps.sh installs it)"; exit 77; }
for tool in dbus-run-session Xvfb xdotool openbox orca speech-dispatcher; do
    command -v "$tool" >/dev/null || skip "$tool"
done
[ -x "$launcher" ] || skip "$launcher (at-spi2-core)"
[ -x "$modules/sd_generic" ] || skip "$modules/sd_generic (speech-dispatcher)"
/usr/bin/python3 -c 'import pyatspi, speechd' 2>/dev/null ||
    skip "pyatspi and speechd for /usr/bin/python3 (python3-pyatspi, python3-speechd)"

if [ -z "${VELANTOR_ORCA_INSIDE:-}" ]; then
    export VELANTOR_ORCA_INSIDE=1
    exec timeout -k 5 1000 dbus-run-session -- "$0" "$@" 2> >(grep -v 'fd limit' >&2)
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

# The speech server's one voice appends each text as a line once it has "spoken" it for a moment;
# a text that the reader cuts off within that moment is not written, as it is not heard whole.
# No sound device is needed.
cat >"$scratch/speechd/speechd.conf" <<CONF
LogDir "$scratch"
AudioOutputMethod "libao"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
DefaultLanguage "de"
CONF
cat >"$scratch/speechd/modules/file.conf" <<CONF
GenericExecuteSynth "sleep 0.3; printf '%s\\\\n' \\'\$DATA\\' >> $spoken"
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

# The X server picks a free display itself and says which.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 600); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "FAILED: Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$scratch/display")

"$launcher" --launch-immediately & pids+=($!)
openbox --sm-disable >/dev/null 2>&1 & pids+=($!)
socket=$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
speech-dispatcher -s -t 0 -C "$scratch/speechd" -c unix_socket -S "$socket" 2>/dev/null &
pids+=($!)
export SPEECHD_ADDRESS=unix_socket:$socket
for _ in $(seq 600); do [ -S "$socket" ] && break; sleep 0.1; done
# Orca in German: its messages come from its catalogue, which needs no generated locale. Orca
# refuses to start beside any other Orca of the same user, so where the system allows it, it
# runs among processes of its own, where it finds no other test's Orca.
own_processes=(unshare --user --map-current-user --pid --fork --kill-child --mount-proc)
"${own_processes[@]}" true 2>/dev/null || own_processes=()
LANG=C.UTF-8 LANGUAGE=de "${own_processes[@]}" orca >"$scratch/orca.out" 2>&1 & pids+=($!)

/usr/bin/python3 "$here/orca_listen.py" "$spoken" "$scratch" "$@"
