#!/usr/bin/env bash
# Dropouts on a PipeWire desktop under load: a private PipeWire (with its pulse server, as SDL
# reaches it on Debian 12) and its null sink, the real program playing module 1 in the viewer
# under a private Xvfb, LOOPS busy loops on the machine (a parallel build), and the null sink's
# monitor recorded for SECONDS. Prints every silent stretch of 2 ms or more inside the music
# (module 1 has none of its own). Needs pipewire, pipewire-pulse, wireplumber, pulseaudio-utils
# and dbus; says so and exits 0 without them.
#   pipewire_dropouts.sh MAGAZINE [LOOPS] [SECONDS]
app=$1
loops=${2:-30}
seconds=${3:-30}
for tool in pipewire pipewire-pulse wireplumber parec dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "pipewire_dropouts: $tool is not installed"; exit 0; }
done
. "$(dirname "$0")/../../tests/e2e/common.sh"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
servers=""
serve() { "$@" >>"$work/servers.log" 2>&1 & servers="$servers $!"; }
serve dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork
sleep 0.3
serve pipewire
sleep 0.3
serve wireplumber
serve pipewire-pulse
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
sink=$(pactl get-default-sink) || fail "no PipeWire pulse server"
busy=""
stop_all() { kill $busy $servers 2>/dev/null; cleanup; }
trap stop_all EXIT

start_xvfb
unset SDL_AUDIODRIVER
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 3
xdotool key Escape
sleep 4   # the closing flashes; then module 1 plays
for _ in $(seq "$loops"); do (while :; do :; done) & busy="$busy $!"; done
parec --device="$sink.monitor" --format=s16le --rate=48000 --channels=2 >"$work/rec.raw" &
recorder=$!
sleep "$seconds"
kill "$recorder" $busy
wait "$recorder" 2>/dev/null
busy=""
python3 - "$work/rec.raw" <<'PY'
import array, sys
rate = 48000
s = array.array("h")
s.frombytes(open(sys.argv[1], "rb").read())
n = len(s) // 2
quiet = [abs(s[2 * i]) <= 2 and abs(s[2 * i + 1]) <= 2 for i in range(n)]
loud = [i for i in range(n) if not quiet[i]]
if not loud:
    sys.exit("pipewire_dropouts: nothing was heard")
first, last = loud[0], loud[-1]
found, i = [], first
while i < last:
    j = i
    while j < last and quiet[j]:
        j += 1
    if j - i >= rate // 500:
        found.append(f"{i / rate:.2f} s ({(j - i) * 1000 / rate:.1f} ms)")
    i = max(j, i + 1)
print(f"{(last - first) / rate:.1f} s of music, {len(found)} dropouts", *found)
PY
