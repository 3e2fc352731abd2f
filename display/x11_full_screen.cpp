// x11_full_screen.cpp - full screen on X through the EWMH state, checked and asked for again.
#include "display/x11_full_screen.h"

#include <X11/Xatom.h>

namespace {

// Checks come this often while the window comes up, then less often.
constexpr auto coming_up = std::chrono::seconds(2);
constexpr auto early_interval = std::chrono::milliseconds(100);
constexpr auto late_interval = std::chrono::seconds(1);
// A window manager gets this long to act on a request before it is asked again.
constexpr auto answer_time = std::chrono::milliseconds(250);

constexpr long net_wm_state_add = 1;
constexpr long source_application = 1;

// Whether `property` of `window`, a list of 32-bit items of `type`, holds `item` (any item at
// all when `item` is None).
bool property_holds(Display* x, Window window, Atom property, Atom type, unsigned long item) {
    Atom got_type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(x, window, property, 0, 64, False, type, &got_type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            found = item == None || items[i] == item;
        }
    }
    if (data) XFree(data);
    return found;
}

}  // namespace

bool X11FullScreen::request(SDL_Window* window) {
    *this = X11FullScreen{};
    const X11Window x = x11_window_of(window);
    if (!x.display) return false;
    sdl_window_ = window;
    const char* names[] = {"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", "_NET_SUPPORTING_WM_CHECK"};
    Atom atoms[3] = {};
    XInternAtoms(x.display, const_cast<char**>(names), 3, False, atoms);
    state_ = atoms[0];
    full_screen_ = atoms[1];
    wm_check_ = atoms[2];
    // Before the map the state is the window's own to set; a window manager reads it when it
    // takes the window on.
    if (!has_full_screen_state(x)) {
        XChangeProperty(x.display, x.window, state_, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(&full_screen_), 1);
    }
    XFlush(x.display);
    requested_ = next_check_ = Clock::now();
    return true;
}

void X11FullScreen::keep() {
    if (!sdl_window_) return;
    const Clock::time_point now = Clock::now();
    SDL_Rect seen{};
    SDL_GetWindowPosition(sdl_window_, &seen.x, &seen.y);
    SDL_GetWindowSize(sdl_window_, &seen.w, &seen.h);
    if (SDL_RectEquals(&seen, &seen_) && now < next_check_) return;
    // Looked up at each check, so that a window SDL has made anew is never asked about.
    const X11Window x = x11_window_of(sdl_window_);
    if (!x.display) return;
    seen_ = seen;
    next_check_ = now + (now - requested_ < coming_up ? early_interval : late_interval);
    SDL_Rect screen{};
    const Verdict verdict = check(x, screen);
    if (verdict == Verdict::holds || now - asked_ < answer_time) return;
    ask(x, verdict, screen);
    asked_ = now;
}

// Full screen holds when the window covers the screen and, where a window manager runs, has
// its full-screen state (else a panel may still lie above it). A window that is not shown at all
// (minimised, or not mapped yet) is left alone.
X11FullScreen::Verdict X11FullScreen::check(const X11Window& x, SDL_Rect& screen) const {
    XWindowAttributes a;
    if (!XGetWindowAttributes(x.display, x.window, &a) || a.map_state != IsViewable) {
        return Verdict::holds;
    }
    if (SDL_GetDisplayBounds(0, &screen) != 0) return Verdict::holds;
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(x.display, x.window, a.root, 0, 0, &left, &top, &child);
    const bool covers =
        left == screen.x && top == screen.y && a.width == screen.w && a.height == screen.h;
    if (!window_manager_runs(x)) return covers ? Verdict::holds : Verdict::move_back;
    return covers && has_full_screen_state(x) ? Verdict::holds : Verdict::ask_window_manager;
}

bool X11FullScreen::has_full_screen_state(const X11Window& x) const {
    return property_holds(x.display, x.window, state_, XA_ATOM, full_screen_);
}

// A window manager that follows EWMH leaves its check window on the root.
bool X11FullScreen::window_manager_runs(const X11Window& x) const {
    return property_holds(x.display, DefaultRootWindow(x.display), wm_check_, XA_WINDOW, None);
}

// Asks the window manager through the root, as EWMH has it for a shown window; with none, puts
// the window back over the screen itself.
void X11FullScreen::ask(const X11Window& x, Verdict verdict, const SDL_Rect& screen) const {
    if (verdict == Verdict::ask_window_manager) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = x.window;
        e.xclient.message_type = state_;
        e.xclient.format = 32;
        e.xclient.data.l[0] = net_wm_state_add;
        e.xclient.data.l[1] = static_cast<long>(full_screen_);
        e.xclient.data.l[3] = source_application;
        XSendEvent(x.display, DefaultRootWindow(x.display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        XMoveResizeWindow(x.display, x.window, screen.x, screen.y,
                          static_cast<unsigned int>(screen.w), static_cast<unsigned int>(screen.h));
        XRaiseWindow(x.display, x.window);
    }
    XFlush(x.display);
}
