// fake_display.h - a scripted display for tests: implements display/display.h and display/keys.h
// in memory. It counts and records presented frames and, at each present (where the real display
// pumps its events), applies the next scripted input: mouse, buttons, wheel and keys.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace fake_display {

// What the reader does before one present returns.
struct FrameInput {
    int mouse_x = 0;
    int mouse_y = 0;
    int left = 0;               // 1 down, 0 up
    int wheel = 0;              // wheel steps this frame: negative towards the user
    std::vector<int> presses;   // keys that go down (and stay down)
    std::vector<int> releases;  // keys that go up
    std::vector<int> taps;      // keys pressed and released between two presents
};

// Back to a closed display, no script, no frames, every key up, open succeeding.
void reset();

// Inputs applied at the following presents, one per present; after the last the input stays.
void script(std::vector<FrameInput> inputs);

// Applies one input now, as if the pump had just seen it.
void apply(const FrameInput& input);

// Makes the next display_open fail (0) or succeed (1).
void set_open_result(int result);

// Keep a copy of every presented frame (off by default: only the last is kept).
void set_keep_frames(bool keep);

// Called after each present with the present's number (1-based), e.g. to advance a test clock.
void set_on_present(std::function<void(int)> hook);

int present_count();                                      // presents since reset
const std::vector<std::uint32_t>& last_frame();           // copy of the last presented frame
const std::vector<std::vector<std::uint32_t>>& frames();  // every frame, when kept
bool is_open();
bool cursor_shown();
const char* title();  // title of the last open

}  // namespace fake_display
