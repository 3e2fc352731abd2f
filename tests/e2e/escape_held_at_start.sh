#!/usr/bin/env bash
# Escape held down before the program starts, with a window manager giving the window the
# keyboard focus: black frames until it is released, then the intro, which a new Escape leaves.
app=$1
pixels=$2
. "$(dirname "$0")/common.sh"

px() { /usr/bin/python3 "$pixels" "$@"; }
ge() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

start_xvfb
start_openbox
xdotool keydown Escape
start_app "$app"
sleep 3   # without the wait the flashes would be over and the intro running
kill -0 "$app_pid" 2>/dev/null || fail "program ended while Escape was held: $(cat "$work/app.log")"
shot held
lit=$(px lit "$work/held.png" 0 0 799 599)
[ "$lit" = "0.0000" ] || fail "the screen is not black while Escape is held ($lit lit)"

xdotool keyup Escape
sleep 4   # one black frame, 0.15 s, three flashes, then the intro
kill -0 "$app_pid" 2>/dev/null || fail "program ended after Escape was released"
shot intro_a
sleep 0.3
shot intro_b
colours=$(px distinct "$work/intro_a.png" 0 0 799 599)
[ "$colours" -ge 200 ] || fail "no intro after the release: $colours colours"
# The copper bars move over a fifth of the screen in 0.3 s; the viewer changes only its ticker
# and spectrum bars.
moved=$(px changed "$work/intro_a.png" "$work/intro_b.png" 0 0 799 599)
ge "$moved" 0.08 || fail "the intro is not moving ($moved changed): the viewer shows instead"

xdotool key Escape
sleep 5.5
xdotool key Escape
wait_exit 5
[ "$exit_code" = "0" ] || fail "exit code $exit_code after Escape"
echo "escape held at start passed"
