#!/usr/bin/env bash
# With no X server the program ends at once with exit code -1 (255) and prints nothing.
set -u
app=$1
out=$(mktemp)
runtime=$(mktemp -d)   # as on a desktop session, so no library complains about its absence
start=$(date +%s.%N)
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$runtime" DISPLAY=:9999 SDL_AUDIODRIVER=dummy timeout 10 "$app" >"$out" 2>&1
rc=$?
end=$(date +%s.%N)
if [ "$rc" -ne 255 ]; then echo "FAIL: exit code $rc, expected 255 (-1)"; cat "$out"; exit 1; fi
if [ -s "$out" ]; then echo "FAIL: printed output:"; cat "$out"; exit 1; fi
rm -rf "$out" "$runtime"
awk -v s="$start" -v e="$end" 'BEGIN { if (e - s > 3) { print "FAIL: took " e - s "s"; exit 1 } }'
