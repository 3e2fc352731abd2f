#!/usr/bin/env bash
# The process ends promptly whenever it is told to: the X server killed, or SIGTERM, at a spread
# of moments through the first 3 s (the opening flashes, the first tune's emulator being built,
# the intro), with SDL's disk audio driver standing for a sound card. Each end must come within
# 200 ms, with no abort and no core: by exit (status below 128) when the X server goes, by the
# signal itself (143) for SIGTERM.
#   prompt_end.sh MAGAZINE
app=$1
. "$(dirname "$0")/common.sh"
ulimit -c 0
limit_ms=200
moments="0.4 1.0 1.5 1.7 1.8 1.9 2.0 2.1 2.2 2.4 2.7 3.0"

# end_at SECONDS HOW: starts the magazine, waits, ends it by HOW (x or term) and checks the end.
end_at() {
    local moment=$1 how=$2
    start_xvfb
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$app" >"$work/app.log" 2>&1 &
    app_pid=$!
    sleep "$moment"
    kill -0 "$app_pid" 2>/dev/null || fail "$how at $moment s: ended by itself: $(cat "$work/app.log")"
    local start end code
    start=$(date +%s%N)
    if [ "$how" = x ]; then kill "$xvfb_pid"; else kill -TERM "$app_pid"; fi
    ( sleep 5; kill -KILL "$app_pid" 2>/dev/null ) &
    local watchdog=$!
    wait "$app_pid"
    code=$?
    end=$(date +%s%N)
    kill "$watchdog" 2>/dev/null
    app_pid=""
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    local ms=$(( (end - start) / 1000000 ))
    echo "$how at $moment s: exit code $code after $ms ms"
    grep -q "terminate called" "$work/app.log" && fail "$how at $moment s: std::terminate"
    if [ "$how" = x ]; then
        [ "$code" -lt 128 ] || fail "$how at $moment s: ended by signal $((code - 128))"
    else
        [ "$code" -eq 143 ] || fail "$how at $moment s: exit code $code, not SIGTERM's"
    fi
    [ "$ms" -le "$limit_ms" ] || fail "$how at $moment s: took $ms ms to end"
}

for moment in $moments; do
    end_at "$moment" x
    end_at "$moment" term
done
echo "prompt end passed"
