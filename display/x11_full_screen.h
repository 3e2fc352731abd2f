// x11_full_screen.h - full screen on X, asked for by the display itself and kept. Internal to
// display/.
//
// SDL's own full-screen request on X waits up to about 100 ms for the window manager to answer,
// and a window that already covers the screen may get no answer to wait for: the first frame
// would come that much later. A window manager can also lose the request: one that starts with
// the X server, as a Wayland desktop's does when its first X client starts Xwayland, now and then
// manages the window as a normal one. So the display marks its window full screen itself before
// showing it (the EWMH state, read by a window manager when it takes the window on, also one
// that arrives later), and at presents checks that the window covers the screen and, where a
// window manager runs, is in its full-screen state; where not, it asks again.
#pragma once

#include <SDL.h>

#include <chrono>

#include "display/x11_window.h"

class X11FullScreen {
public:
    // Marks `window`, not shown yet and already at the screen's size and place, full screen.
    // False when it is not an X window: nothing is asked or kept then.
    bool request(SDL_Window* window);

    // Called at each present: checks whether full screen holds (often while a window manager
    // brings the window up, less often later, and as soon as SDL sees the window move or change
    // size) and asks again where it does not.
    void keep();

    // Forgets the window (the display closed).
    void forget() { *this = X11FullScreen{}; }

private:
    using Clock = std::chrono::steady_clock;
    enum class Verdict { holds, ask_window_manager, move_back };

    Verdict check(const X11Window& x, SDL_Rect& screen) const;
    bool has_full_screen_state(const X11Window& x) const;
    bool window_manager_runs(const X11Window& x) const;
    void ask(const X11Window& x, Verdict verdict, const SDL_Rect& screen) const;

    SDL_Window* sdl_window_ = nullptr;
    Atom state_ = None, full_screen_ = None, wm_check_ = None;
    Clock::time_point requested_, next_check_, asked_;
    SDL_Rect seen_{};  // SDL's idea of the window's place and size at the last check
};
