#!/usr/bin/env bash
# A reader's session: intro, Escape, the editorial, a chart from the charts menu, wheel and page
# keys, the Carbon skin, music off, and the quit button - checked on screenshots.
app=$1
pixels=$2
. "$(dirname "$0")/common.sh"

px() { /usr/bin/python3 "$pixels" "$@"; }   # Debian's python, which has PIL
# ge A B: A >= B for decimals.
ge() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
click() { xdotool mousemove "$1" "$2" click 1; }
park() { xdotool mousemove 400 595; }   # below the text area, over no button or menu entry
text_area="32 193 751 569"

start_xvfb
start_app "$app"

# The intro: copper bars, stars and rainbow text over the backdrop, many colours at once.
sleep 3.5
kill -0 "$app_pid" 2>/dev/null || fail "program ended during the intro: $(cat "$work/app.log")"
shot intro
colours=$(px distinct "$work/intro.png" 0 0 799 599)
[ "$colours" -ge 200 ] || fail "intro shows only $colours colours"
ge "$(px lit "$work/intro.png" 0 0 799 599)" 0.30 || fail "intro is mostly black"

# Escape leaves the intro; after the six flashes the viewer shows the editorial.
xdotool key Escape
sleep 5.5   # six flashes of 0.5 s
park
sleep 0.3
shot editorial
ge "$(px lit "$work/editorial.png" $text_area)" 0.02 || fail "no text on the editorial"
[ "$(px at "$work/editorial.png" 765 565)" = "000000" ] || fail "text area of skin 1 is not black"

# The charts button, then the first entry of the charts menu: the monthly chart opens behind
# the wipe.
click 79 75
sleep 0.3
click 200 66
sleep 4   # the wipe pair: 150 frames, at most 2.5 s at 60 Hz
park
sleep 0.3
shot chart
ge "$(px changed "$work/editorial.png" "$work/chart.png" $text_area)" 0.02 ||
    fail "the chart page did not replace the editorial"

# The wheel towards the reader moves the text; Home brings it back.
xdotool click 5
sleep 0.4
shot wheel
ge "$(px changed "$work/chart.png" "$work/wheel.png" $text_area)" 0.02 || fail "wheel did not scroll"
xdotool key Home
sleep 0.4
shot home
[ "$(px changed "$work/chart.png" "$work/home.png" $text_area)" = "0.0000" ] ||
    fail "Home did not return to the first line"

# The longest page (group release statistics): Page Down and End move, Home returns.
click 200 102
sleep 4   # the wipe pair: 150 frames, at most 2.5 s at 60 Hz
park
sleep 0.3
shot stats
xdotool key Next
sleep 0.4
shot pagedown
ge "$(px changed "$work/stats.png" "$work/pagedown.png" $text_area)" 0.02 || fail "Page Down did not scroll"
xdotool key End
sleep 0.4
shot end
ge "$(px changed "$work/pagedown.png" "$work/end.png" $text_area)" 0.02 || fail "End did not scroll"
xdotool key Home
sleep 0.4
shot stats_home
[ "$(px changed "$work/stats.png" "$work/stats_home.png" $text_area)" = "0.0000" ] ||
    fail "Home did not return to the top of the long page"

# F2: the Carbon skin, whose text area is (4, 2, 4).
xdotool key F2
sleep 0.4
shot carbon
[ "$(px at "$work/carbon.png" 765 565)" = "040204" ] || fail "F2 did not switch to the Carbon skin"

# The music button stops the spectrum bars: two looks half a second apart are the same.
spectrum="158 137 636 147"   # skin 2 bars, below the ticker and inside the menu box
shot music_a
sleep 0.5
shot music_b
click 736 58
sleep 0.5
park
shot silent_a
sleep 0.7
shot silent_b
[ "$(px changed "$work/silent_a.png" "$work/silent_b.png" $spectrum)" = "0.0000" ] ||
    fail "spectrum still moves with the music off"
[ "$(px distinct "$work/silent_a.png" $spectrum)" = "1" ] || fail "spectrum bars drawn with the music off"
echo "spectrum moving before music off: $(px changed "$work/music_a.png" "$work/music_b.png" $spectrum)"

# The quit button ends the program with exit code 0 within a few seconds.
click 63 58
wait_exit 5
[ "$exit_code" = "0" ] || fail "exit code $exit_code after the quit button"
echo "reader session passed"
