#!/usr/bin/env bash
# Escape leaves the intro; that same press does not end the viewer, a new Escape press does.
app=$1
. "$(dirname "$0")/common.sh"
start_xvfb
start_app "$app"
sleep 3
xdotool key Escape
sleep 5
kill -0 "$app_pid" 2>/dev/null || fail "the Escape that left the intro also ended the viewer"
xdotool key Escape
wait_exit 5
[ "$exit_code" = "0" ] || fail "exit code $exit_code after Escape"
echo "escape quits passed"
