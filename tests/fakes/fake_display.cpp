// fake_display.cpp - the scripted display behind display/display.h for tests.
#include "tests/fakes/fake_display.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "display/display.h"
#include "display/keys.h"

namespace {

// ---- state --------------------------------------------------------------------------------------
struct FakeState {
    std::vector<fake_display::FrameInput> inputs;  // scripted inputs, one per present
    std::size_t next_input = 0;                    // index of the next one to apply
    int open_result = 1;                           // what display_open returns
    bool open = false;
    bool keep_frames = false;
    bool cursor = true;
    std::string title;
    int presents = 0;
    std::vector<std::uint32_t> last;
    std::vector<std::vector<std::uint32_t>> frames;
    std::function<void(int)> on_present;
    int width = 800, height = 600;
    int mouse_x = 0, mouse_y = 0, left = 0, right = 0;
    int wheel = 0, wheel_step = 1;
    std::array<bool, 256> down{};     // key is down
    // Stays set after the key goes up, so a tap that starts and ends between two queries is still
    // seen.
    std::array<bool, 256> pressed{};  // pressed since the last query
};

// The one state behind both the test controls and the display functions; reset() replaces it
// whole.
FakeState fake;

// Codes outside 0 to 255 are ignored because they would index past the key arrays.
void key_down(int vk) {
    if (vk < 0 || vk > 255) return;
    fake.down[vk] = true;
    fake.pressed[vk] = true;
}

void key_up(int vk) {
    if (vk >= 0 && vk <= 255) fake.down[vk] = false;
}

}  // namespace

namespace fake_display {

// Also drops the present hook and the keep-frames flag, so a test sets these after the reset.
void reset() { fake = FakeState{}; }

void script(std::vector<FrameInput> inputs) {
    fake.inputs = std::move(inputs);
    fake.next_input = 0;
}

// Pointer and button are overwritten even by an input that only names keys: its defaults move the
// pointer to (0, 0) and let the button go. Wheel steps add up instead. Presses run before releases
// and taps, so a key listed in several of them ends up, with its press still recorded.
void apply(const FrameInput& in) {
    fake.mouse_x = in.mouse_x;
    fake.mouse_y = in.mouse_y;
    fake.left = in.left;
    fake.wheel += in.wheel * fake.wheel_step;
    for (int vk : in.presses) key_down(vk);
    for (int vk : in.releases) key_up(vk);
    for (int vk : in.taps) {
        key_down(vk);
        key_up(vk);
    }
}

void set_open_result(int result) { fake.open_result = result; }
void set_keep_frames(bool keep) { fake.keep_frames = keep; }
void set_on_present(std::function<void(int)> hook) { fake.on_present = std::move(hook); }
int present_count() { return fake.presents; }
const std::vector<std::uint32_t>& last_frame() { return fake.last; }
const std::vector<std::vector<std::uint32_t>>& frames() { return fake.frames; }
bool is_open() { return fake.open; }
bool cursor_shown() { return fake.cursor; }
const char* title() { return fake.title.c_str(); }

}  // namespace fake_display

// ---- the display contract -----------------------------------------------------------------------

void display_set_close_allowed(int) {}
void display_set_startup(int, const char*, int, int) {}

int display_open(const char* title, int width, int height) {
    fake.title = title ? title : "";
    fake.width = width;
    fake.height = height;
    fake.open = fake.open_result != 0;
    return fake.open_result;
}

const char* display_open_failure() {
    return fake.open_result ? "" : "the fake display was told to fail";
}

// Applies the input before storing the frame, so the caller sees new input only after this
// present. With an empty script the input is left as apply() set it.
int display_present(const std::uint32_t* pixels) {
    if (fake.next_input < fake.inputs.size()) {
        fake_display::apply(fake.inputs[fake.next_input++]);
    } else if (!fake.inputs.empty()) {
        // The last scripted state stays, without repeating its one-off events.
        const auto& held = fake.inputs.back();
        fake.mouse_x = held.mouse_x;
        fake.mouse_y = held.mouse_y;
        fake.left = held.left;
    }
    // The caller's buffer must hold this many pixels, 480000 at 800 by 600.
    const std::size_t count = static_cast<std::size_t>(fake.width) * fake.height;
    fake.last.assign(pixels, pixels + count);
    if (fake.keep_frames) fake.frames.push_back(fake.last);
    ++fake.presents;
    // Runs last, so the hook can already read this frame and its number.
    if (fake.on_present) fake.on_present(fake.presents);
    return 1;
}

int display_mouse_x() { return fake.mouse_x; }
int display_mouse_y() { return fake.mouse_y; }
int display_mouse_left() { return fake.left; }
int display_mouse_right() { return fake.right; }
int display_mouse_wheel() { return fake.wheel; }

// Replaces the running count; the step scales only later inputs. With step 4 and value 10, an
// input of -2 leaves 2.
void display_set_wheel(int step, int value) {
    fake.wheel_step = step;
    fake.wheel = value;
}

void display_set_flip_wait(int) {}
void* display_window_handle() { return fake.open ? &fake : nullptr; }
void display_suspend_screensaver() {}
void display_resume_screensaver() {}
void display_close() { fake.open = false; }
void display_show_cursor(int show) { fake.cursor = show != 0; }

// Bit 15 means held, bit 0 pressed since the last query. The query clears bit 0, so a held key
// gives 0x8001 and then 0x8000, and a tap gives 1 and then 0. As a signed 16-bit value a held key
// is negative.
std::int16_t key_state(int vk) {
    if (vk < 0 || vk > 255) return 0;
    int value = (fake.down[vk] ? 0x8000 : 0) | (fake.pressed[vk] ? 1 : 0);
    fake.pressed[vk] = false;
    return static_cast<std::int16_t>(value);
}
