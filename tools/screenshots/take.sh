#!/usr/bin/env bash
# Takes the README's screenshots with the real program under private Xvfb servers:
#   tools/screenshots/take.sh build/issue/magazine docs
# On 800x600: the intro (once the scroller runs), the editorial on Grunge and the monthly chart
# on Carbon. On 1920x1080: the editorial full screen, letterboxed.
set -eu
app=$(realpath "$1")
out=$(realpath "$2")
work=$(mktemp -d)
app_pid=""
xvfb_pid=""
trap 'kill $app_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT

# start SCREEN: a private server of that size with the program on it.
start() {
    rm -f "$work/display"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    until [ -s "$work/display" ]; do sleep 0.05; done
    export DISPLAY=":$(head -n1 "$work/display")"
    SDL_AUDIODRIVER=dummy "$app" &
    app_pid=$!
}

stop() {
    kill $app_pid $xvfb_pid 2>/dev/null || true
    wait $app_pid $xvfb_pid 2>/dev/null || true
    app_pid=""
    xvfb_pid=""
}

start 800x600x24
sleep 12
import -window root "$out/intro.png"
xdotool key Escape
sleep 4.5
xdotool mousemove 560 102   # over the menu: the hover band and pointer show
sleep 0.5
import -window root "$out/grunge.png"
xdotool key F2
xdotool mousemove 63 82 click 1    # the charts button (Carbon's rectangle)
sleep 0.3
xdotool mousemove 200 66 click 1   # first entry: the monthly chart
sleep 2.5
xdotool mousemove 780 300
sleep 0.3
import -window root "$out/carbon.png"
stop

start 1920x1080x24
sleep 3
xdotool key Escape
sleep 5
xdotool mousemove 1248 184   # frame (560, 102): over the menu, as on 800x600
sleep 0.5
import -window root "$out/full-screen-1920x1080.png"
stop
