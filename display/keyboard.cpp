// keyboard.cpp - the keys the key state tracks, and reading the keyboard itself.
//
// SDL learns of a key only from its events, and the X server sends those only to the window
// with the keyboard focus: a key that went down before the window opened or got the focus is
// unknown to SDL, which then reports its first auto-repeat as a fresh press. The X server's own
// key map knows such keys, so the display reads it when it opens and at each focus gain.
#include "display/keyboard.h"

#include <array>
#include <cstdint>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "display/x11_window.h"
#endif

#include "display/display_testing.h"
#include "display/key_events.h"
#include "display/keys.h"

namespace {

// ---- types and tables ---------------------------------------------------------------------------

struct TrackedKey {
    int vk;             // the Windows virtual-key code the key state uses
    SDL_Keycode sdl;    // SDL's key
    unsigned long x11;  // the X11 key symbol
};

// clang-format off
constexpr TrackedKey tracked_keys[] = {
    {vk_escape, SDLK_ESCAPE, 0xFF1B},  // XK_Escape
    {vk_prior, SDLK_PAGEUP, 0xFF55},   // XK_Prior
    {vk_next, SDLK_PAGEDOWN, 0xFF56},  // XK_Next
    {vk_end, SDLK_END, 0xFF57},        // XK_End
    {vk_home, SDLK_HOME, 0xFF50},      // XK_Home
    {vk_up, SDLK_UP, 0xFF52},          // XK_Up
    {vk_down, SDLK_DOWN, 0xFF54},      // XK_Down
    {vk_f1, SDLK_F1, 0xFFBE},          // XK_F1 .. XK_F12
    {vk_f1 + 1, SDLK_F2, 0xFFBF},
    {vk_f1 + 2, SDLK_F3, 0xFFC0},
    {vk_f1 + 3, SDLK_F4, 0xFFC1},
    {vk_f1 + 4, SDLK_F5, 0xFFC2},
    {vk_f1 + 5, SDLK_F6, 0xFFC3},
    {vk_f1 + 6, SDLK_F7, 0xFFC4},
    {vk_f1 + 7, SDLK_F8, 0xFFC5},
    {vk_f1 + 8, SDLK_F9, 0xFFC6},
    {vk_f1 + 9, SDLK_F10, 0xFFC7},
    {vk_f1 + 10, SDLK_F11, 0xFFC8},
    {vk_f1 + 11, SDLK_F12, 0xFFC9},
};
// clang-format on

// ---- state --------------------------------------------------------------------------------------

// The main thread only: a test installs it, the display's reading of the keyboard looks at it.
struct KeyboardState {
    const std::uint8_t* testing = nullptr;  // 256 flags standing in for the keyboard, or null
};

KeyboardState keyboard;

// ---- internal functions -------------------------------------------------------------------------

// The X server's key map for an X11 window; false when the window is none.
bool read_x11(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* x_display = x11_display_of(window);
    if (!x_display) return false;
    char keys[32] = {};
    XQueryKeymap(x_display, keys);
    for (const TrackedKey& k : tracked_keys) {
        const KeyCode code = XKeysymToKeycode(x_display, static_cast<KeySym>(k.x11));
        key_event_found(k.vk, code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0);
    }
    return true;
#else
    (void)window;
    return false;
#endif
}

}  // namespace

// ---- module functions ---------------------------------------------------------------------------

int keyboard_virtual_key(SDL_Keycode key) {
    for (const TrackedKey& k : tracked_keys) {
        if (k.sdl == key) return k.vk;
    }
    return -1;
}

void keyboard_read_now(SDL_Window* window) {
    if (keyboard.testing) {
        for (const TrackedKey& k : tracked_keys) key_event_found(k.vk, keyboard.testing[k.vk] != 0);
        return;
    }
    if (read_x11(window)) return;
    const Uint8* sdl_keys = SDL_GetKeyboardState(nullptr);
    for (const TrackedKey& k : tracked_keys) {
        key_event_found(k.vk, sdl_keys[SDL_GetScancodeFromKey(k.sdl)] != 0);
    }
}

void display_testing_keyboard(const std::uint8_t* down) { keyboard.testing = down; }
