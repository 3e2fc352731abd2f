#!/usr/bin/env bash
# With no screen to reach the program ends at once with exit code -1 (255), prints nothing on
# stdout and on stderr exactly one line saying why, fitting what was tried: on a desktop whose X
# server is gone, in a login over ssh, cron or a container (no DISPLAY, WAYLAND_DISPLAY nor
# XDG_RUNTIME_DIR, where libwayland would add a complaint of its own), and with Wayland asked for.
source "$(dirname "$0")/common.sh"
app=$1
runtime=$work/runtime   # as on a desktop session
mkdir -p "$runtime"
prefix="magazine: no display:"
x_gone="$prefix cannot connect to the X server at DISPLAY=:9999 (is it running, and may this user connect?)"

expect_failed_start "$app" "$x_gone" \
    -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$runtime" DISPLAY=:9999
expect_failed_start "$app" "$x_gone" \
    -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR DISPLAY=:9999
expect_failed_start "$app" \
    "$prefix neither DISPLAY nor WAYLAND_DISPLAY is set: no X server or Wayland compositor to show it on" \
    -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR
expect_failed_start "$app" \
    "$prefix the video driver that SDL_VIDEODRIVER names (wayland) could not start" \
    -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=wayland XDG_RUNTIME_DIR="$runtime"
