#!/usr/bin/env bash
# The program as the first X client of a fresh weston (headless), which starts Xwayland for it on
# demand, as a Wayland desktop can: STARTS times (default 40), each with a new weston. Each time
# the window must be full screen from when it first shows and a second on, at every look (every
# 0.1 s): at the screen's place and size and in the full-screen state (so above weston's panel),
# never first a normal window with a frame. Skips where weston or Xwayland is missing.
#   weston_first_client.sh MAGAZINE [STARTS]
app=$1
starts=${2:-40}
. "$(dirname "$0")/common.sh"
for tool in weston Xwayland xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null 2>&1 || { echo "weston_first_client: skipped, $tool is missing"; exit 0; }
done

# full_screen: whether the program's window shows, covering the screen in the full-screen state;
# `seen` says what was found ("" while no window of the program shows).
full_screen() {
    local window info="" geometry state
    seen=""
    for window in $(xdotool search --pid "$app_pid" 2>/dev/null); do
        info=$(xwininfo -id "$window" 2>/dev/null)
        [[ $info == *IsViewable* ]] && break
        info=""
    done
    [ -n "$info" ] || return 1
    geometry=$(awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }' <<<"$info")
    state=$(xprop -id "$window" _NET_WM_STATE 2>/dev/null)
    seen="$geometry, ${state:-no state}"
    [ "$geometry" = "$screen+0+0" ] && [[ $state == *_NET_WM_STATE_FULLSCREEN* ]]
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

good=0
for n in $(seq "$starts"); do
    run=$work/run$n
    mkdir -m 700 "$run"
    export XDG_RUNTIME_DIR=$run
    weston --backend=headless-backend.so --xwayland --no-config --socket=wayland-magazine \
        --log="$run/weston.log" >/dev/null 2>&1 &
    wm_pid=$!
    display=""
    for _ in $(seq 200); do
        display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$run/weston.log" 2>/dev/null)
        [ -n "$display" ] && break
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$display" ] || fail "start $n: weston offered no X display: $(tail -n 3 "$run/weston.log")"
    export DISPLAY=$display
    screen=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')

    start=$(now_ms)
    env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$app" >"$run/app.log" 2>&1 &
    app_pid=$!
    shown=""
    wrong=""
    while :; do
        t=$(($(now_ms) - start))
        kill -0 "$app_pid" 2>/dev/null || fail "start $n: the program ended: $(cat "$run/app.log")"
        full_screen || { [ -n "$seen" ] && [ -z "$wrong" ] && wrong="$seen at $t ms"; }
        [ -n "$seen" ] && [ -z "$shown" ] && shown=$t
        [ -n "$shown" ] && [ "$t" -ge $((shown + 1000)) ] && break
        [ "$t" -lt 10000 ] || fail "start $n: no window shown after 10 s"
        sleep 0.1
    done
    if [ -z "$wrong" ]; then
        good=$((good + 1))
    else
        full_screen && last="full screen" || last=$seen
        echo "start $n: shown at $shown ms; first not full screen: $wrong; at $t ms: $last"
    fi
    kill "$app_pid" "$wm_pid" 2>/dev/null
    wait "$app_pid" "$wm_pid" 2>/dev/null
    app_pid=""
    wm_pid=""
done
echo "weston_first_client: $good of $starts starts full screen throughout"
[ "$good" -eq "$starts" ]
