// x_window_state.cpp - Xlib queries and requests about the display's window, for the Xvfb tests.
#include "tests/display/x_window_state.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Gives 0 for a null window, a failed query or a video driver other than X11.
Window x_window_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know its layout, so it must be set before the
    // query.
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11
               ? info.info.x11.window
               : 0;
}

}  // namespace

// A failed connection leaves null, which the methods below test before any Xlib call.
XServer::XServer() : display_(XOpenDisplay(nullptr)) {}

XServer::~XServer() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

XSeen XServer::seen(SDL_Window* window) const {
    XSeen seen;
    Display* x = static_cast<Display*>(display_);
    const Window w = x_window_of(window);
    XWindowAttributes a;
    // The early return keeps the defaults, position -1, -1 and size 0 by 0.
    if (!x || !w || !XGetWindowAttributes(x, w, &a)) return seen;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame; translating the origin gives root coordinates.
    XTranslateCoordinates(x, w, a.root, 0, 0, &seen.x, &seen.y, &child);
    seen.width = a.width;
    seen.height = a.height;
    const Atom full_screen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 atoms, the length being counted in 32-bit units.
    if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        // Xlib hands format 32 data over as an array of longs, so it can be read as Atom even
        // where a long has 64 bits.
        const auto* states = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            seen.full_screen_state = seen.full_screen_state || states[i] == full_screen;
        }
    }
    if (data) XFree(data);
    return seen;
}

void XServer::drop_full_screen(SDL_Window* window) const {
    Display* x = static_cast<Display*>(display_);
    if (!x) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x_window_of(window);
    e.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 0;  // remove
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False));
    e.xclient.data.l[3] = 1;  // from an application
    // EWMH wants state requests sent to the root window with these masks, which is how the window
    // manager receives them.
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(x);
}

void XServer::move(SDL_Window* window, int x, int y, int width, int height) const {
    Display* d = static_cast<Display*>(display_);
    if (!d) return;
    XMoveResizeWindow(d, x_window_of(window), x, y, static_cast<unsigned int>(width),
                      static_cast<unsigned int>(height));
    // No reply is awaited, so the request must be flushed or it could stay in the client's queue.
    XFlush(d);
}
