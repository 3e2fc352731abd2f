#!/bin/sh
# bench_program - the real program, measured from outside on a private Xvfb (no GPU: what a
# reader's machine without 3D drivers, a virtual machine or a remote X display gets): on an
# 800x600 screen, where full screen is the frame's own size, and on 1920x1080; each once on the
# bare server and once with openbox as window manager, as on a desktop. program_probe prints the
# figures; this only provides the servers.
#   bench_program [MAGAZINE [PROBE]]   (defaults: the build's own; PHASE_SECONDS, default 5)
# WINDOW_MANAGER=none or =openbox measures only that way.
# Audio goes to SDL's dummy driver, which still runs the SID and module players in real time.
set -u
here=$(dirname "$0")
app=${1:-@MAGAZINE@}
probe=${2:-@PROBE@}
seconds=${PHASE_SECONDS:-5}
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null 2>&1 || { echo "bench_program: skipped, $tool is missing"; exit 0; }
done
managers=${WINDOW_MANAGER:-none openbox}
status=0
for screen in 800x600x24 1920x1080x24; do
    for manager in $managers; do
        if [ "$manager" != none ] && ! command -v "$manager" >/dev/null 2>&1; then
            echo "bench_program: $manager is missing, measured without it only"
            continue
        fi
        work=$(mktemp -d)
        exec 3>"$work/display"
        Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
        xvfb=$!
        exec 3>&-
        for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
        wm=""
        if [ -s "$work/display" ] && [ "$manager" != none ]; then
            DISPLAY=":$(head -n1 "$work/display")" "$manager" --sm-disable \
                --startup "touch $work/wm-ready" >/dev/null 2>&1 &
            wm=$!
            for _ in $(seq 200); do [ -e "$work/wm-ready" ] && break; sleep 0.05; done
        fi
        if [ -s "$work/display" ]; then
            [ "$manager" = none ] && label="no window manager" || label=$manager
            echo "== the program on Xvfb $screen, $label (phases of $seconds s)"
            DISPLAY=":$(head -n1 "$work/display")" SDL_AUDIODRIVER=dummy \
                "$probe" "$seconds" "$app" || status=1
        else
            echo "bench_program: Xvfb $screen did not start"
            status=1
        fi
        kill $wm $xvfb 2>/dev/null
        wait $wm $xvfb 2>/dev/null
        rm -rf "$work"
    done
done
exit $status
