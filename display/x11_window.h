// x11_window.h - the X connection and window behind an SDL window. Internal to display/.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

struct X11Window {
    Display* display = nullptr;  // null when there is no window or it is not an X11 one
    Window window = 0;
};

inline X11Window x11_window_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

// The X display `window` lives on, or null when there is no window or it is not an X11 one.
inline Display* x11_display_of(SDL_Window* window) { return x11_window_of(window).display; }
