#!/bin/sh
# run_under_xvfb.sh SCREEN COMMAND... - runs COMMAND on a private Xvfb server of size SCREEN
# (WIDTHxHEIGHTxDEPTH) with openbox as window manager (none when XVFB_WINDOW_MANAGER=none), and
# exits with COMMAND's status. The server picks a free display number itself, so several runs
# can go at once.
set -u
screen=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
number_file=$work/display
ready_file=$work/ready

# -noreset: the tests open and close their own connections one after another; a server that
# resets whenever its last client leaves refuses the next one for a moment.
Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp 3>"$number_file" 2>/dev/null &
xvfb_pid=$!
tries=0
while [ ! -s "$number_file" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "Xvfb did not start" >&2
        kill "$xvfb_pid" 2>/dev/null
        exit 1
    fi
    sleep 0.05
done
DISPLAY=":$(head -n 1 "$number_file")"
export DISPLAY

if [ "${XVFB_WINDOW_MANAGER:-openbox}" = none ]; then
    "$@"
    status=$?
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    exit $status
fi

# Openbox runs its start-up command once it handles windows; a window mapped before that may
# never be managed (and SDL waits for the map), so wait for the command to have run.
openbox --sm-disable --startup "touch $ready_file" >/dev/null 2>&1 &
wm_pid=$!
tries=0
while [ ! -e "$ready_file" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 400 ] || ! kill -0 "$wm_pid" 2>/dev/null; then
        echo "openbox did not start" >&2
        kill "$xvfb_pid" 2>/dev/null
        exit 1
    fi
    sleep 0.05
done

"$@"
status=$?
kill "$wm_pid" "$xvfb_pid" 2>/dev/null
wait "$wm_pid" "$xvfb_pid" 2>/dev/null
exit $status
