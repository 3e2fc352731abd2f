# Shared by the end-to-end scripts: a private Xvfb, by default of exactly 800x600 (so full screen
# is the frame's own size), screenshots, and waiting for the program.
set -u
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    if [ "${KEEP_SHOTS:-}" != "" ]; then
        mkdir -p "$KEEP_SHOTS" && cp "$work"/*.png "$KEEP_SHOTS"/ 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# start_xvfb [WIDTHxHEIGHTxDEPTH]: the server, with no window manager.
start_xvfb() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1:-800x600x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
}

# start_openbox: a window manager on the private display, for what only happens with one (the
# window gets the keyboard focus when it maps). Openbox runs its start-up command once it handles
# windows; a window mapped before that may never be managed.
start_openbox() {
    openbox --sm-disable --startup "touch $work/wm_ready" >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 400); do
        [ -e "$work/wm_ready" ] && return 0
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.05
    done
    fail "openbox did not start"
}

# start_app BINARY: runs the magazine on the private display with a silent audio driver.
start_app() {
    SDL_AUDIODRIVER=dummy "$1" >"$work/app.log" 2>&1 &
    app_pid=$!
}

# shot NAME: screenshot of the whole screen into $work/NAME.png.
shot() { import -window root "$work/$1.png" || fail "screenshot $1"; }

# wait_exit SECONDS: waits for the program to end and sets exit_code, or fails on timeout.
# (Not in a command substitution: only this shell can wait for its child.)
wait_exit() {
    local limit=$1
    for _ in $(seq $((limit * 20))); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid"
            exit_code=$?
            app_pid=""
            return 0
        fi
        sleep 0.05
    done
    fail "program still running after ${limit}s"
}

# expect_failed_start BINARY EXPECTED [ENV...]: runs the program under `env ENV...` and checks
# that it ends at once with exit code 255 (-1), nothing on stdout and on stderr exactly the one
# line EXPECTED.
expect_failed_start() {
    local binary=$1 expected=$2 start end rc
    shift 2
    start=$(date +%s.%N)
    env "$@" SDL_AUDIODRIVER=dummy timeout 10 "$binary" >"$work/out" 2>"$work/err"
    rc=$?
    end=$(date +%s.%N)
    [ "$rc" -eq 255 ] || fail "exit code $rc, expected 255 (-1): $(cat "$work/out" "$work/err")"
    [ -s "$work/out" ] && fail "printed on stdout: $(cat "$work/out")"
    if [ "$(cat "$work/err")" != "$expected" ] || [ "$(wc -l <"$work/err")" -ne 1 ]; then
        fail "stderr is not exactly the one line \"$expected\": $(cat "$work/err")"
    fi
    awk -v s="$start" -v e="$end" 'BEGIN { exit (e - s > 3) }' || fail "took more than 3s"
}
