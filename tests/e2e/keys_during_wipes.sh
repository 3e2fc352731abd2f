#!/usr/bin/env bash
# Keys that nothing queries during a wipe pair (150 presented frames, about 2.4 s here): a
# 0.2 s Escape does not end the magazine and a tapped Page Down does not page the new page.
# Afterwards the same keys act in the viewer: a Page Down tap pages once, Escape ends it.
app=$1
pixels=$2
. "$(dirname "$0")/common.sh"

px() { /usr/bin/python3 "$pixels" "$@"; }
ge() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
click() { xdotool mousemove "$1" "$2" click 1; }
park() { xdotool mousemove 400 595; }
text_area="32 193 751 569"

start_xvfb
start_app "$app"
sleep 3
xdotool key Escape
sleep 5.5   # six flashes of 0.5 s
kill -0 "$app_pid" 2>/dev/null || fail "program ended before the viewer: $(cat "$work/app.log")"

# The charts button, then the monthly chart: Escape goes down and up during the wipe out.
click 79 75
sleep 0.3
click 200 66
sleep 0.3
xdotool keydown Escape
sleep 0.2
xdotool keyup Escape
sleep 4
kill -0 "$app_pid" 2>/dev/null || fail "Escape held during a wipe ended the magazine"

# The long statistics page, with Page Down tapped during its wipe: it opens at its first line,
# so Home afterwards changes nothing.
click 200 102
sleep 0.3
xdotool key Next
sleep 4
park
sleep 0.3
shot stats
xdotool key Home
sleep 0.4
shot stats_home
changed=$(px changed "$work/stats.png" "$work/stats_home.png" $text_area)
[ "$changed" = "0.0000" ] || fail "Page Down tapped during the wipe paged the new page ($changed changed at Home)"

# In the viewer a tap shorter than a frame acts once: one page down.
xdotool key Next
sleep 0.4
shot pagedown
ge "$(px changed "$work/stats_home.png" "$work/pagedown.png" $text_area)" 0.02 ||
    fail "Page Down tapped in the viewer did not scroll"

# A fresh Escape ends the magazine.
xdotool key Escape
wait_exit 5
[ "$exit_code" = "0" ] || fail "exit code $exit_code after Escape"
echo "keys during wipes passed"
