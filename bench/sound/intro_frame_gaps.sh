#!/usr/bin/env bash
# The longest gap between two presented frames while the reader presses F1..F12 in the intro, on
# SDL's disk audio driver (a device whose close waits out its buffer, like a sound card's), under
# a private Xvfb. Also the gap around leaving the intro with Escape.
#   intro_frame_gaps.sh MAGAZINE PRESENT_LOG_SO [ROUNDS]
app=$1
shim=$2
rounds=${3:-2}
. "$(dirname "$0")/../../tests/e2e/common.sh"
start_xvfb
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
PRESENT_LOG="$work/present.log" LD_PRELOAD="$shim" "$app" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 3   # past the opening flashes and the first tune's start
mark() { date +%s%N; }
start=$(mark)
for _ in $(seq "$rounds"); do
    for n in $(seq 12); do xdotool key "F$n"; sleep 0.6; done
done
keys_end=$(mark)
xdotool key Escape
sleep 2
escape_end=$(mark)
kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=""
# The frames are timed by the shim; print the longest gap inside each stretch.
awk -v s="$start" -v k="$keys_end" -v e="$escape_end" '
    NR > 1 && $1 > s && $1 <= k { g = ($1 - p) / 1e6; if (g > fk) fk = g; nk++ }
    NR > 1 && $1 > k && $1 <= e { g = ($1 - p) / 1e6; if (g > fe) fe = g }
    { p = $1 }
    END { printf "F1..F12 presses: %d frames, longest gap %.1f ms\n", nk, fk;
          printf "leaving the intro: longest gap %.1f ms\n", fe }' "$work/present.log"
