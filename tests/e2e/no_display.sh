#!/usr/bin/env bash
# With no X server the program ends at once with exit code -1 (255), prints nothing on stdout and
# exactly one line on stderr saying why.
set -u
app=$1
out=$(mktemp)
err=$(mktemp)
expected="magazine: no display could be opened (is DISPLAY set to a running X server?)"
runtime=$(mktemp -d)   # as on a desktop session, so no library complains about its absence
start=$(date +%s.%N)
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$runtime" DISPLAY=:9999 SDL_AUDIODRIVER=dummy timeout 10 "$app" >"$out" 2>"$err"
rc=$?
end=$(date +%s.%N)
if [ "$rc" -ne 255 ]; then echo "FAIL: exit code $rc, expected 255 (-1)"; cat "$out" "$err"; exit 1; fi
if [ -s "$out" ]; then echo "FAIL: printed on stdout:"; cat "$out"; exit 1; fi
if [ "$(cat "$err")" != "$expected" ] || [ "$(wc -l <"$err")" -ne 1 ]; then
  echo "FAIL: stderr is not exactly the one line \"$expected\":"; cat "$err"; exit 1
fi
rm -rf "$out" "$err" "$runtime"
awk -v s="$start" -v e="$end" 'BEGIN { if (e - s > 3) { print "FAIL: took " e - s "s"; exit 1 } }'
