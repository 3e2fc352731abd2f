#!/usr/bin/env bash
# Every stop of the sound fades out instead of cutting off: the real program on SDL's disk driver
# under a private Xvfb, through F1..F12 in the intro, leaving it, music off and on, each module
# button and the quit button. audio_stops.py finds each stretch of silence in the capture and the
# level just before it, which must stay under 0.5% of full scale (a cut leaves the music's own
# level there, several percent).
#   quiet_stops.sh MAGAZINE AUDIO_STOPS_PY
app=$1
stops=$2
. "$(dirname "$0")/common.sh"
click() { xdotool mousemove "$1" "$2" click 1; }

start_xvfb
capture="$work/audio.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture" "$app" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 3   # past the opening flashes: the first tune plays
for n in $(seq 12); do xdotool key "F$n"; sleep 0.6; done
xdotool key Escape
sleep 5   # six flashes of 0.5 s; then module 1 plays
click 716 50   # music off
sleep 1
click 716 50   # music on
sleep 1
# Module 2 falls silent between its own notes from 0.24 s on (each note dies out by itself), so
# it is switched away from before that; then modules 3, 4 and 1.
click 101 141
sleep 0.1
for x in 693 757 37; do click "$x" 141; sleep 1; done
click 79 50    # quit
wait_exit 5
[ "$exit_code" = "0" ] || fail "exit code $exit_code: $(cat "$work/app.log")"
report=$(python3 "$stops" "$capture" 0.5)
status=$?
echo "$report"
count=$(echo "$report" | grep -c '^stop at')
# The end of the intro, music off and the end of the program at least; a tune or module switch
# leaves a silent gap only where the new piece is not ready within the old one's fade.
[ "$count" -ge 3 ] || fail "only $count stops found in the capture"
[ "$status" -eq 0 ] || fail "a stop steps by more than 0.5% of full scale"
echo "quiet stops passed"
