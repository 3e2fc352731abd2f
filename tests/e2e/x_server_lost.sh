#!/usr/bin/env bash
# The X server going away while a module plays, once in the viewer and once in the middle of a
# wipe: Xlib ends the process with exit(); it must end within a second, without an abort or a
# core dump (exit code below 128, so no signal ended it).
app=$1
. "$(dirname "$0")/common.sh"
ulimit -c 0

# run_and_lose_x WHERE: starts the magazine, goes to the viewer, optionally starts a wipe, kills
# the X server and checks how the program ends.
run_and_lose_x() {
    local where=$1
    start_xvfb
    start_app "$app"
    sleep 3
    xdotool key Escape
    sleep 5.5   # six flashes of 0.5 s; then module 1 plays in the viewer
    kill -0 "$app_pid" 2>/dev/null || fail "$where: program ended before the X server went: $(cat "$work/app.log")"
    if [ "$where" = "wipe" ]; then
        xdotool mousemove 79 75 click 1   # the charts button
        sleep 0.3
        xdotool mousemove 200 66 click 1  # its first entry: a wipe pair of 150 frames
        sleep 0.4
    fi
    local start end
    start=$(date +%s%N)
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    wait_exit 5
    end=$(date +%s%N)
    local ms=$(( (end - start) / 1000000 ))
    echo "$where: exit code $exit_code after $ms ms"
    grep -q "terminate called" "$work/app.log" && fail "$where: std::terminate: $(cat "$work/app.log")"
    [ "$exit_code" -lt 128 ] || fail "$where: ended by signal $((exit_code - 128))"
    [ "$ms" -le 1000 ] || fail "$where: took $ms ms to end"
}

run_and_lose_x viewer
run_and_lose_x wipe
echo "x server lost passed"
