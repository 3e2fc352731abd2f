// x_window_state.h - the display's window as the X server has it, asked over a connection of the
// test's own. Apart from the tests themselves, since Xlib's macros (None, Bool) break gtest.
#pragma once

#include <SDL.h>

// The window's place and size on the screen and whether its EWMH state has full screen.
struct XSeen {
    int x = -1, y = -1, width = 0, height = 0;
    bool full_screen_state = false;
    bool covers(int screen_width, int screen_height) const {
        return x == 0 && y == 0 && width == screen_width && height == screen_height;
    }
};

class XServer {
public:
    XServer();  // connects to DISPLAY
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool connected() const { return display_ != nullptr; }
    XSeen seen(SDL_Window* window) const;

    // Asks the window manager to take the window out of full screen: a request lost on the way.
    void drop_full_screen(SDL_Window* window) const;

    // Moves the window and sets its size, as only another client can where no window manager
    // runs.
    void move(SDL_Window* window, int x, int y, int width, int height) const;

private:
    void* display_ = nullptr;  // the Xlib Display
};
