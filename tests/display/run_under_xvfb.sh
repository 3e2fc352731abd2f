#!/bin/sh
# run_under_xvfb.sh SCREEN COMMAND... - runs COMMAND on a private Xvfb server of size SCREEN
# (WIDTHxHEIGHTxDEPTH) with openbox as window manager, and exits with COMMAND's status. The
# server picks a free display number itself, so several runs can go at once.
set -u
screen=$1
shift
number_file=$(mktemp)
trap 'rm -f "$number_file"' EXIT

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$number_file" 2>/dev/null &
xvfb_pid=$!
tries=0
while [ ! -s "$number_file" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
DISPLAY=":$(head -n 1 "$number_file")"
export DISPLAY

openbox >/dev/null 2>&1 &
wm_pid=$!
# The window manager is up once it has announced itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ "$tries" -gt 200 ] && break
    sleep 0.05
done

"$@"
status=$?
kill "$wm_pid" "$xvfb_pid" 2>/dev/null
wait "$wm_pid" "$xvfb_pid" 2>/dev/null
exit $status
