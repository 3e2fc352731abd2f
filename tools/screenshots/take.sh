#!/usr/bin/env bash
# Takes the README's screenshots with the real program under a private Xvfb:
#   tools/screenshots/take.sh build/issue/magazine docs
# The intro (once the scroller runs), the editorial on Grunge and the monthly chart on Carbon.
set -eu
app=$(realpath "$1")
out=$(realpath "$2")
work=$(mktemp -d)
trap 'kill $app_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
SDL_AUDIODRIVER=dummy "$app" &
app_pid=$!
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
