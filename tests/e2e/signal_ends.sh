#!/usr/bin/env bash
# A hang-up or termination signal in the viewer, with module 1 playing on SDL's disk driver: the
# process ends by that signal within a second, no abort and no core, after the sound layer has
# stopped its threads and closed the device. A closed disk device has written out every request
# whole (882 stereo frames, 3,528 bytes); one killed in the middle leaves its file cut at a
# stdio buffer's edge.
app=$1
. "$(dirname "$0")/common.sh"
ulimit -c 0

# end_by SIGNAL NUMBER: runs the magazine into the viewer and sends it the signal.
end_by() {
    local sig=$1 number=$2
    local capture="$work/audio_$sig.raw"
    start_xvfb
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture" "$app" >"$work/app.log" 2>&1 &
    app_pid=$!
    sleep 3
    xdotool key Escape
    sleep 6   # six flashes of 0.5 s; then module 1 plays
    kill -0 "$app_pid" 2>/dev/null || fail "$sig: program ended before the signal: $(cat "$work/app.log")"
    local start end
    start=$(date +%s%N)
    kill "-$sig" "$app_pid"
    wait_exit 5
    end=$(date +%s%N)
    local ms=$(( (end - start) / 1000000 )) bytes
    bytes=$(stat -c %s "$capture")
    echo "$sig: exit code $exit_code after $ms ms, $bytes bytes of audio"
    [ "$exit_code" -eq $((128 + number)) ] || fail "$sig: exit code $exit_code: $(cat "$work/app.log")"
    [ "$ms" -le 1000 ] || fail "$sig: took $ms ms to end"
    [ "$bytes" -gt 0 ] && [ $((bytes % 3528)) -eq 0 ] || fail "$sig: audio device not closed ($bytes bytes)"
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}

end_by HUP 1
end_by TERM 15
echo "signal ends passed"
