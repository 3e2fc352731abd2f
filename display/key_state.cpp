// key_state.cpp - the asynchronous key state: per virtual key, whether it is down and whether it
// was pressed since the last query. Written by the display's event pump, read by key_state, both
// on the main thread.
//
// Events reach us only when the display pumps, once a frame, so a quick tap arrives as a press
// and a release in the same pump. A key pressed in the real world is down for a while before it
// comes up; to keep that, such a release is held back until the next query has seen the key
// down, so the tap reads as a fresh press (-32767) once. The hold lasts until the next pump at
// the latest: a key that went down and up while nothing queried it (during a wipe or a flash)
// reads 1, pressed but no longer down, and acts nowhere.
//
// Keys already down when the window opens or gets the keyboard are read from the keyboard itself
// and count as held (-32768), not as new presses; their first key-down event afterwards is only
// the keyboard repeating.
#include <array>
#include <cstdint>

#include "display/key_events.h"
#include "display/keys.h"

namespace {

// ---- state --------------------------------------------------------------------------------------
// The main thread only: the display's event pump writes it, key_state reads it. Per virtual key:
struct KeyState {
    std::array<bool, 256> down{};               // down now
    std::array<bool, 256> pressed{};            // went down since the last query of the key
    std::array<bool, 256> pressed_this_pump{};  // its press came in the pump now running
    std::array<bool, 256> release_pending{};    // came up in the pump of its press, before a query
    std::array<bool, 256> found_down{};         // down by a reading of the keyboard, no event since
};

KeyState keys;

// ---- internal functions -------------------------------------------------------------------------

bool valid(int vk) { return vk >= 0 && vk < 256; }

}  // namespace

void key_events_new_pump() {
    for (int vk = 0; vk < 256; ++vk) {
        if (keys.release_pending[vk]) keys.down[vk] = false;
        keys.release_pending[vk] = false;
        keys.pressed_this_pump[vk] = false;
    }
}

void key_event_down(int vk, bool repeat) {
    if (!valid(vk)) return;
    // A key-down for a key that is down and not on its way up can only be the keyboard's repeat,
    // even where the system reports it as a press (a key held since before the focus came).
    if (keys.down[vk] && !keys.release_pending[vk]) repeat = true;
    keys.down[vk] = true;
    keys.release_pending[vk] = false;
    keys.found_down[vk] = false;
    if (!repeat) {
        keys.pressed[vk] = true;
        keys.pressed_this_pump[vk] = true;
    }
}

void key_event_up(int vk) {
    if (!valid(vk)) return;
    keys.found_down[vk] = false;
    if (keys.pressed_this_pump[vk] && keys.pressed[vk]) {
        keys.release_pending[vk] = true;
    } else {
        keys.down[vk] = false;
    }
}

void key_event_found(int vk, bool down) {
    if (!valid(vk)) return;
    if (down && !keys.down[vk]) {
        keys.down[vk] = true;
        keys.found_down[vk] = true;
    } else if (!down && keys.found_down[vk]) {
        keys.down[vk] = false;
        keys.found_down[vk] = false;
    }
}

void key_events_clear() {
    keys.down.fill(false);
    keys.pressed.fill(false);
    keys.pressed_this_pump.fill(false);
    keys.release_pending.fill(false);
    keys.found_down.fill(false);
}

std::int16_t key_state(int vk) {
    if (!valid(vk)) return 0;
    const int value = (keys.down[vk] ? 0x8000 : 0) | (keys.pressed[vk] ? 1 : 0);
    keys.pressed[vk] = false;
    if (keys.release_pending[vk]) {
        keys.down[vk] = false;
        keys.release_pending[vk] = false;
    }
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}
