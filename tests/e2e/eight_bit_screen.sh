#!/usr/bin/env bash
# On an 8-bit (indexed colour) X screen, which no converter serves, the program ends at once with
# exit code -1 (255) and one line on stderr naming the screen's format.
source "$(dirname "$0")/common.sh"
start_xvfb 800x600x8
expect_failed_start "$1" \
    "magazine: no display: no converter serves the screen's pixel format (X visual of depth 8, PseudoColor)" \
    -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
