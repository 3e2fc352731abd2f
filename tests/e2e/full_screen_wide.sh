#!/usr/bin/env bash
# Full screen on a 1920x1080 screen with no window manager: the window covers the screen, the
# frame fills its height at 1.8x between black bars, every 1-pixel stroke of the page text has
# one weighted width, and clicks reach the buttons and menu entries through the letterbox.
app=$1
pixels=$2
. "$(dirname "$0")/common.sh"

px() { /usr/bin/python3 "$pixels" "$@"; }
# The frame at 1.8x from screen column 240: screen position of frame pixel (X, Y).
at() { echo "$((240 + $1 * 9 / 5)) $(($2 * 9 / 5))"; }
click() { xdotool mousemove $(at "$1" "$2") click 1; }
park() { xdotool mousemove $(at 400 595); }
text_area_on_screen="297 347 1591 1025"

start_xvfb 1920x1080x24
start_app "$app"
sleep 3
kill -0 "$app_pid" 2>/dev/null || fail "program ended during the intro: $(cat "$work/app.log")"
xdotool key Escape
sleep 5.5
park
sleep 0.3
shot editorial

[ "$(px lit "$work/editorial.png" 0 0 239 1079)" = "0.0000" ] || fail "left bar is not black"
[ "$(px lit "$work/editorial.png" 1680 0 1919 1079)" = "0.0000" ] || fail "right bar is not black"
awk -v lit="$(px lit "$work/editorial.png" 240 0 1679 1079)" 'BEGIN { exit !(lit >= 0.5) }' ||
    fail "the frame does not fill the screen's height"

read -r count least most ratio <<<"$(px strokes "$work/editorial.png" 240 0 1440 1080 32 193 751 569)"
[ "$count" -ge 1000 ] || fail "only $count 1-pixel strokes found in the text"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.15) }' ||
    fail "1-pixel strokes from $least to $most screen pixels wide"

# The charts button, then the charts menu's first entry: the monthly chart replaces the page.
click 79 75
sleep 0.3
click 200 66
sleep 4
park
sleep 0.3
shot chart
awk -v c="$(px changed "$work/editorial.png" "$work/chart.png" $text_area_on_screen)" \
    'BEGIN { exit !(c >= 0.02) }' || fail "clicks through the letterbox did not open the chart"

xdotool key Escape
wait_exit 5
[ "$exit_code" = "0" ] || fail "exit code $exit_code after Escape"
echo "full screen on 1920x1080 passed: $count strokes, widths $least to $most"
