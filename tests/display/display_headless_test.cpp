// The SDL display on SDL's headless video drivers: opening, presenting (read back through the
// renderer), pitch, failures, settings, and the input state fed by the event pump.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/display_testing.h"
#include "display/key_events.h"
#include "display/keys.h"

namespace {

SDL_Window* window() { return static_cast<SDL_Window*>(display_window_handle()); }

// Distinct pixels, top byte 0.
std::vector<std::uint32_t> test_frame(int width, int height) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<std::uint32_t>(i * 0x9E3779B1u) & 0x00FFFFFF;
    }
    return frame;
}

// What the window shows, as 0x00RRGGBB, at its output size: the window's surface, or what the
// renderer last drew, whichever way the display presents.
std::vector<std::uint32_t> read_back(int* width = nullptr, int* height = nullptr) {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    if (SDL_Renderer* renderer = SDL_GetRenderer(window())) {
        SDL_GetRendererOutputSize(renderer, &w, &h);
        pixels.resize(static_cast<std::size_t>(w) * h);
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), w * 4),
            0)
            << SDL_GetError();
    } else {
        SDL_Surface* screen = SDL_GetWindowSurface(window());
        EXPECT_NE(screen, nullptr) << SDL_GetError();
        if (!screen) return pixels;
        w = screen->w;
        h = screen->h;
        pixels.resize(static_cast<std::size_t>(w) * h);
        EXPECT_EQ(SDL_ConvertPixels(w, h, screen->format->format, screen->pixels, screen->pitch,
                                    SDL_PIXELFORMAT_RGB888, pixels.data(), w * 4),
                  0)
            << SDL_GetError();
    }
    for (auto& p : pixels) p &= 0x00FFFFFF;
    if (width) *width = w;
    if (height) *height = h;
    return pixels;
}

void push(const SDL_Event& e) {
    SDL_Event copy = e;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

void push_window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(window());
    push(e);
}

void push_key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.windowID = SDL_GetWindowID(window());
    push(e);
}

void push_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.windowID = SDL_GetWindowID(window());
    push(e);
}

void push_button(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.windowID = SDL_GetWindowID(window());
    push(e);
}

void push_wheel(float y, float x = 0.0f) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseX = x;
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.windowID = SDL_GetWindowID(window());
    push(e);
}

class HeadlessDisplay : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        display_testing_use_format(0);
        display_testing_fail_locks(0);
        display_set_close_allowed(1);
        display_set_startup(0, "", 1, 0);
        display_set_wheel(1, 0);
        display_testing_keyboard(nullptr);
        key_events_clear();
    }
    void TearDown() override {
        display_close();
        display_testing_keyboard(nullptr);
        display_testing_use_format(0);
        display_testing_fail_locks(0);
    }

    // Opens a window of the given size and presents `frame` once.
    void open_window(int width, int height) {
        ASSERT_EQ(display_open("headless", width, height), 1) << SDL_GetError();
        ASSERT_NE(window(), nullptr);
    }
};

TEST_F(HeadlessDisplay, WindowShowsThePresentedFrameExactly) {
    open_window(800, 600);
    EXPECT_STREQ(SDL_GetWindowTitle(window()), "headless");
    EXPECT_EQ(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    int w = 0, h = 0;
    SDL_GetWindowSize(window(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);

    auto frame = test_frame(800, 600);
    ASSERT_EQ(display_present(frame.data()), 1);
    EXPECT_EQ(read_back(), frame);

    // The top byte is not alpha: a frame with it set looks the same.
    for (auto& p : frame) p |= 0xFF000000;
    ASSERT_EQ(display_present(frame.data()), 1);
    for (auto& p : frame) p &= 0x00FFFFFF;
    EXPECT_EQ(read_back(), frame);
}

// Each screen format, on a row length whose packed bytes are not a multiple of 4 for the 24-
// and 16-bit formats, so the lock's pitch is longer than a row and each row must start at it.
TEST_F(HeadlessDisplay, EveryScreenFormatRowByRowAtTheLockPitch) {
    struct Case {
        Uint32 format;
        int red_bits, green_bits, blue_bits;
    };
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGB888, 8, 8, 8}, {SDL_PIXELFORMAT_BGR888, 8, 8, 8},
        {SDL_PIXELFORMAT_RGB24, 8, 8, 8},  {SDL_PIXELFORMAT_BGR24, 8, 8, 8},
        {SDL_PIXELFORMAT_RGB565, 5, 6, 5}, {SDL_PIXELFORMAT_BGR565, 5, 6, 5},
        {SDL_PIXELFORMAT_RGB555, 5, 5, 5}, {SDL_PIXELFORMAT_BGR555, 5, 5, 5},
    };
    constexpr int width = 801, height = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
        display_testing_use_format(c.format);
        open_window(width, height);
        const auto frame = test_frame(width, height);
        ASSERT_EQ(display_present(frame.data()), 1);
        const auto back = read_back();
        ASSERT_EQ(back.size(), frame.size());
        // SDL widens a narrowed channel v of n bits to v * 255 / (2^n - 1), rounded down; its
        // 565 green may land one off that.
        auto widen = [](std::uint32_t byte, int bits) {
            const std::uint32_t max = (1u << bits) - 1;
            return (byte >> (8 - bits)) * 255 / max;
        };
        int wrong = 0;
        for (std::size_t i = 0; i < frame.size() && wrong < 5; ++i) {
            const std::uint32_t p = frame[i], q = back[i];
            const int dr = int((q >> 16) & 0xFF) - int(widen((p >> 16) & 0xFF, c.red_bits));
            const int dg = int((q >> 8) & 0xFF) - int(widen((p >> 8) & 0xFF, c.green_bits));
            const int db = int(q & 0xFF) - int(widen(p & 0xFF, c.blue_bits));
            const int green_slack = c.green_bits == 6 ? 1 : 0;
            if (dr != 0 || db != 0 || dg < -green_slack || dg > green_slack) {
                ADD_FAILURE() << "pixel " << i << " (row " << i / width << ") " << std::hex << p
                              << " read back " << q;
                ++wrong;
            }
        }
        display_close();
    }
}

TEST_F(HeadlessDisplay, FullScreenCoversTheScreenWithTheFrameLetterboxedWithoutPointer) {
    display_set_startup(0, "", 0, 1);
    ASSERT_EQ(display_open("full", 800, 600), 1) << SDL_GetError();
    EXPECT_NE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);

    // Blocks of 50x50 frame pixels: sharp scaling keeps each block's inside exact.
    std::vector<std::uint32_t> frame(800 * 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            frame[y * 800 + x] = 0x00102030u + (y / 50) * 0x1100 + (x / 50) * 0x0F0000;
        }
    }
    ASSERT_EQ(display_present(frame.data()), 1);
    int w = 0, h = 0;
    const auto back = read_back(&w, &h);
    EXPECT_EQ(w, screen.w);
    EXPECT_EQ(h, screen.h);
    ASSERT_GT(w, 0);
    const double scale = std::min(w / 800.0, h / 600.0);
    const int left = static_cast<int>((w - 800 * scale) / 2),
              top = static_cast<int>((h - 600 * scale) / 2);
    for (int by = 0; by < 12; ++by) {
        for (int bx = 0; bx < 16; ++bx) {
            const int sx = left + static_cast<int>((bx * 50 + 25) * scale);
            const int sy = top + static_cast<int>((by * 50 + 25) * scale);
            ASSERT_EQ(back[sy * w + sx], frame[(by * 50 + 25) * 800 + bx * 50 + 25])
                << bx << "," << by;
        }
    }

    // The mouse arrives in screen pixels and is mapped back through the letterbox.
    struct Move {
        int x, y;
    };
    for (const Move& m :
         {Move{0, 0}, Move{w - 1, h - 1}, Move{w / 2, h / 2}, Move{left + 13, top + 7}}) {
        push_motion(m.x, m.y);
        display_present(frame.data());
        const int fx = std::clamp(static_cast<int>((m.x - left + 0.5) / scale), 0, 799);
        const int fy = std::clamp(static_cast<int>((m.y - top + 0.5) / scale), 0, 599);
        EXPECT_EQ(display_mouse_x(), fx) << m.x << "," << m.y;
        EXPECT_EQ(display_mouse_y(), fy) << m.x << "," << m.y;
    }
}

// MAGAZINE_PRESENT picks the way to the screen; without it a screenless driver, which has no
// GPU, gets the window's surface.
TEST_F(HeadlessDisplay, PresentsThroughTheSurfaceUnlessTheRendererIsAskedFor) {
    const char* outer = std::getenv("MAGAZINE_PRESENT");
    const std::string saved = outer ? outer : "";
    struct Case {
        const char* value;  // null: unset
        bool renderer;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"surface", false}, Case{"renderer", true},
                          Case{"something else", false}}) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value) {
            setenv("MAGAZINE_PRESENT", c.value, 1);
        } else {
            unsetenv("MAGAZINE_PRESENT");
        }
        open_window(64, 32);
        EXPECT_EQ(SDL_GetRenderer(window()) != nullptr, c.renderer);
        const auto frame = test_frame(64, 32);
        ASSERT_EQ(display_present(frame.data()), 1);
        EXPECT_EQ(read_back(), frame);
        display_close();
    }
    if (outer) {
        setenv("MAGAZINE_PRESENT", saved.c_str(), 1);
    } else {
        unsetenv("MAGAZINE_PRESENT");
    }
}

TEST_F(HeadlessDisplay, OpenFailsQuietlyWithoutAVideoDriver) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(display_open("none", 800, 600), 0);
    EXPECT_STREQ(display_open_failure(),
                 "the video driver that SDL_VIDEODRIVER names (no-such-driver) could not start");
    display_close();
    display_close();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(window(), nullptr);

    // A later open with a working driver is not hindered by the failed one.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    open_window(16, 16);
}

TEST_F(HeadlessDisplay, OpenFailsWhenNoConverterMatchesTheScreenFormat) {
    const struct {
        Uint32 format;
        const char* named;
    } cases[] = {
        {SDL_PIXELFORMAT_INDEX8, "INDEX8, 8 bits per pixel, indexed colour"},
        {SDL_PIXELFORMAT_ARGB2101010, "ARGB2101010, 32 bits per pixel"},
        {SDL_PIXELFORMAT_RGB332, "RGB332, 8 bits per pixel"},
        {SDL_PIXELFORMAT_YV12, "YV12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
        display_testing_use_format(c.format);
        EXPECT_EQ(display_open("bad format", 64, 64), 0);
        EXPECT_EQ(std::string(display_open_failure()),
                  std::string("no converter serves the screen's pixel format (") + c.named + ")");
        display_close();  // releases the window the failed open made
        EXPECT_EQ(window(), nullptr);
    }
}

TEST_F(HeadlessDisplay, OpenPassesOnSDLsMessageForAWindowItCannotMake) {
    EXPECT_EQ(display_open("too wide", 20000, 16), 0);
    const std::string sdl = SDL_GetError();
    ASSERT_FALSE(sdl.empty());
    EXPECT_EQ(std::string(display_open_failure()), "the window could not be made: " + sdl);
}

// Sets (or, with null, unsets) an environment variable for the scope, then puts it back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        had_ = std::getenv(name) != nullptr;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (had_) {
            setenv(name_, saved_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

// Where no screen can be reached the reason follows what was tried, and nothing but the caller
// writes to stderr: with no compositor's socket to name, Wayland is not tried (libwayland would
// complain itself), nor are the screenless drivers SDL falls back to.
TEST_F(HeadlessDisplay, OpenSaysWhyNoScreenWasReachedAndLeavesStderrToItsCaller) {
    const std::string runtime_dir = testing::TempDir();
    const struct {
        const char *video_driver, *x_display, *wayland_display, *runtime_dir;
        const char* why;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr,
         "neither DISPLAY nor WAYLAND_DISPLAY is set: no X server or Wayland compositor to show "
         "it on"},
        {nullptr, ":9999", nullptr, nullptr,
         "cannot connect to the X server at DISPLAY=:9999 (is it running, and may this user "
         "connect?)"},
        {nullptr, nullptr, "/nonexistent/wayland-9", nullptr,
         "cannot connect to the Wayland compositor at WAYLAND_DISPLAY=/nonexistent/wayland-9"},
        {nullptr, nullptr, "wayland-0", nullptr,
         "cannot connect to the Wayland compositor at WAYLAND_DISPLAY=wayland-0 (XDG_RUNTIME_DIR "
         "is not set)"},
        {"wayland", nullptr, nullptr, runtime_dir.c_str(),
         "the video driver that SDL_VIDEODRIVER names (wayland) could not start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const ScopedVariable driver("SDL_VIDEODRIVER", c.video_driver);
        const ScopedVariable x("DISPLAY", c.x_display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland_display);
        const ScopedVariable socket("WAYLAND_SOCKET", nullptr);
        const ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime_dir);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(display_open("unreachable", 64, 64), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_STREQ(display_open_failure(), c.why);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "");
        display_close();
    }
}

TEST_F(HeadlessDisplay, FailedLockDropsTheFrame) {
    open_window(32, 8);
    auto first = test_frame(32, 8);
    ASSERT_EQ(display_present(first.data()), 1);
    display_testing_fail_locks(1);
    const std::vector<std::uint32_t> second(32 * 8, 0x00FFFFFF);
    EXPECT_EQ(display_present(second.data()), 0);
    EXPECT_EQ(read_back(), first);
    display_testing_fail_locks(0);
    EXPECT_EQ(display_present(second.data()), 1);
    EXPECT_EQ(read_back(), second);
}

TEST_F(HeadlessDisplay, InactiveDisplayPumpsButShowsNothing) {
    open_window(32, 8);
    auto first = test_frame(32, 8);
    ASSERT_EQ(display_present(first.data()), 1);
    const std::vector<std::uint32_t> second(32 * 8, 0x00123456);
    for (Uint8 away :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
        push_window_event(away);
        push_motion(7, 3);
        EXPECT_EQ(display_present(second.data()), 1);
        EXPECT_EQ(display_mouse_x(), 7);  // the pump still ran
        EXPECT_EQ(read_back(), first) << int(away);
        push_motion(0, 0);
    }
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(display_present(second.data()), 1);
    EXPECT_EQ(read_back(), second);
}

TEST_F(HeadlessDisplay, MouseButtonsAndWheelFromThePump) {
    open_window(800, 600);
    const auto frame = test_frame(800, 600);
    EXPECT_EQ(display_mouse_x(), 0);
    EXPECT_EQ(display_mouse_y(), 0);

    push_motion(799, 599);
    display_present(frame.data());
    EXPECT_EQ(display_mouse_x(), 799);
    EXPECT_EQ(display_mouse_y(), 599);

    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    display_present(frame.data());
    EXPECT_EQ(display_mouse_left(), 1);
    EXPECT_EQ(display_mouse_right(), 0);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    display_present(frame.data());
    EXPECT_EQ(display_mouse_left(), 0);
    EXPECT_EQ(display_mouse_right(), 1);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    display_present(frame.data());
    EXPECT_EQ(display_mouse_right(), 0);

    // One step per event whatever its size; towards the user (negative) counts down.
    struct Turn {
        float delta;
        int counter;
    };
    for (const Turn& t :
         {Turn{-120, -1}, Turn{120, 0}, Turn{0, 1}, Turn{-30, 0}, Turn{-0.25f, -1}, Turn{3, 0}}) {
        push_wheel(t.delta);
        display_present(frame.data());
        EXPECT_EQ(display_mouse_wheel(), t.counter) << t.delta;
    }
    // Sideways scrolling leaves the counter alone.
    push_wheel(0.0f, 2.0f);
    display_present(frame.data());
    EXPECT_EQ(display_mouse_wheel(), 0);

    display_set_wheel(4, 100);
    push_wheel(-1);
    push_wheel(-1);
    push_wheel(1);
    display_present(frame.data());
    EXPECT_EQ(display_mouse_wheel(), 96);
}

TEST_F(HeadlessDisplay, FullScreenPointerOverTheBarsCountsAsTheFrameEdge) {
    display_set_startup(0, "", 0, 0);
    ASSERT_EQ(display_open("full", 800, 600), 1);
    const auto frame = test_frame(800, 600);
    push_motion(-50, 5000);
    display_present(frame.data());
    EXPECT_EQ(display_mouse_x(), 0);
    EXPECT_EQ(display_mouse_y(), 599);
}

TEST_F(HeadlessDisplay, KeyStateFromTheEvents) {
    open_window(64, 64);
    const auto frame = test_frame(64, 64);
    const int f5 = vk_f1 + 4;

    struct Key {
        SDL_Keycode sdl;
        int vk;
    };
    const Key keys[] = {{SDLK_ESCAPE, vk_escape}, {SDLK_PAGEUP, vk_prior}, {SDLK_PAGEDOWN, vk_next},
                        {SDLK_END, vk_end},       {SDLK_HOME, vk_home},    {SDLK_UP, vk_up},
                        {SDLK_DOWN, vk_down},     {SDLK_F1, vk_f1},        {SDLK_F12, vk_f1 + 11}};
    display_set_close_allowed(0);
    for (const Key& k : keys) {
        SCOPED_TRACE(k.vk);
        EXPECT_EQ(key_state(k.vk), 0);
        push_key(SDL_KEYDOWN, k.sdl);
        display_present(frame.data());
        EXPECT_EQ(key_state(k.vk), key_newly_pressed);  // -32767
        EXPECT_EQ(key_state(k.vk), -32768);             // still held, no longer new
        push_key(SDL_KEYDOWN, k.sdl, 1);                // the keyboard's auto-repeat
        display_present(frame.data());
        EXPECT_EQ(key_state(k.vk), -32768);
        push_key(SDL_KEYUP, k.sdl);
        display_present(frame.data());
        EXPECT_EQ(key_state(k.vk), 0);
    }

    // A tap between two presents reads as a fresh press once, then as up.
    push_key(SDL_KEYDOWN, SDLK_F5);
    push_key(SDL_KEYUP, SDLK_F5);
    display_present(frame.data());
    EXPECT_EQ(key_state(f5), key_newly_pressed);
    EXPECT_EQ(key_state(f5), 0);

    // Two taps before a query are one press; a tap after the press was seen is a new one.
    push_key(SDL_KEYDOWN, SDLK_F5);
    push_key(SDL_KEYUP, SDLK_F5);
    push_key(SDL_KEYDOWN, SDLK_F5);
    push_key(SDL_KEYUP, SDLK_F5);
    display_present(frame.data());
    EXPECT_EQ(key_state(f5), key_newly_pressed);
    EXPECT_EQ(key_state(f5), 0);
    push_key(SDL_KEYDOWN, SDLK_F5);
    display_present(frame.data());
    EXPECT_EQ(key_state(f5), key_newly_pressed);
    push_key(SDL_KEYUP, SDLK_F5);
    display_present(frame.data());
    EXPECT_EQ(key_state(f5), 0);

    // Losing the keyboard forgets held keys: their key-ups go elsewhere.
    push_key(SDL_KEYDOWN, SDLK_DOWN);
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    display_present(frame.data());
    EXPECT_EQ(key_state(vk_down), 0);

    // Keys the state does not track, and codes outside 0..255.
    push_key(SDL_KEYDOWN, SDLK_a);
    display_present(frame.data());
    for (int vk : {0x41, -1, 256, 1000}) EXPECT_EQ(key_state(vk), 0) << vk;
}

// Presses and releases spread over pumps (presents) with or without queries in between: a loop
// that queries nothing for a while (a wipe, a flash) must not see a finished tap as a new press.
TEST_F(HeadlessDisplay, KeyStateAcrossPumpsAndQueries) {
    open_window(64, 64);
    const auto frame = test_frame(64, 64);
    display_set_close_allowed(0);
    constexpr Uint32 D = SDL_KEYDOWN, U = SDL_KEYUP;
    struct Pump {
        std::vector<Uint32> events;  // pushed before the present
        std::vector<int> reads;      // queries after it, in order; none while nothing queries
    };
    struct Case {
        const char* name;
        std::vector<Pump> pumps;
    };
    const Case cases[] = {
        {"tap inside one pump reads new once", {{{D, U}, {-32767, 0}}}},
        {"two taps inside one pump are one press", {{{D, U, D, U}, {-32767, 0}}}},
        {"tap inside one pump, first query after the next pump", {{{D, U}, {}}, {{}, {1, 0}}}},
        {"held over pumps nobody queried", {{{D}, {}}, {{}, {}}, {{U}, {1, 0}}}},
        {"held over pumps, queried while down", {{{D}, {}}, {{}, {-32767, -32768}}, {{U}, {0}}}},
        {"pressed, seen, released", {{{D}, {-32767}}, {{U}, {0}}}},
        {"tap after a seen press is a new press",
         {{{D}, {-32767}}, {{U, D}, {-32767}}, {{U}, {0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key_events_clear();
        for (const Pump& p : c.pumps) {
            for (Uint32 type : p.events) push_key(type, SDLK_PAGEDOWN);
            display_present(frame.data());
            for (int expected : p.reads) EXPECT_EQ(key_state(vk_next), expected);
        }
    }
}

// Keys already down when the display opens or gets the keyboard are held, not newly pressed, and
// the first key-down SDL then reports for them (the keyboard's repeat) is no new press either.
TEST_F(HeadlessDisplay, KeysDownAtTheOpenOrAFocusGainAreHeld) {
    std::array<std::uint8_t, 256> keyboard{};
    display_testing_keyboard(keyboard.data());
    display_set_close_allowed(0);
    keyboard[vk_escape] = 1;
    open_window(64, 64);
    const auto frame = test_frame(64, 64);
    EXPECT_EQ(key_state(vk_escape), -32768);  // before any pump: the black wait sees it
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);       // its first repeat, reported without the flag
    display_present(frame.data());
    EXPECT_EQ(key_state(vk_escape), -32768);
    keyboard[vk_escape] = 0;
    push_key(SDL_KEYUP, SDLK_ESCAPE);
    display_present(frame.data());
    EXPECT_EQ(key_state(vk_escape), 0);

    // The keyboard came back with F1 down: held. A key found down and then, at the next focus
    // gain, found up (its key-up went to another window) is up again.
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    display_present(frame.data());
    keyboard[vk_f1] = 1;
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    display_present(frame.data());
    EXPECT_EQ(key_state(vk_f1), -32768);
    keyboard[vk_f1] = 0;
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    display_present(frame.data());
    EXPECT_EQ(key_state(vk_f1), 0);

    // A reading does not take back a press the events reported.
    push_key(SDL_KEYDOWN, SDLK_F2);
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    display_present(frame.data());
    EXPECT_EQ(key_state(vk_f1 + 1), key_newly_pressed);
}

// With closing not allowed (the flag's low byte 0), Escape and the close request are swallowed.
TEST_F(HeadlessDisplay, EscapeAndCloseAreSwallowedWhenNotAllowed) {
    display_set_close_allowed(0x100);
    open_window(64, 64);
    const auto frame = test_frame(64, 64);
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_EQ(display_present(frame.data()), 1);
    EXPECT_NE(window(), nullptr);
    EXPECT_EQ(key_state(vk_escape), key_newly_pressed);
}

using HeadlessDisplayDeathTest = HeadlessDisplay;

TEST_F(HeadlessDisplayDeathTest, EscapeOrCloseEndTheProcessWhenAllowed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int request = 0; request < 3; ++request) {
        EXPECT_EXIT(
            {
                display_set_close_allowed(1);
                if (display_open("closing", 64, 64) != 1) std::exit(3);
                const std::vector<std::uint32_t> frame(64 * 64);
                if (request == 0) push_key(SDL_KEYDOWN, SDLK_ESCAPE);
                if (request == 1) push_window_event(SDL_WINDOWEVENT_CLOSE);
                if (request == 2) {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    push(quit);
                }
                display_present(frame.data());
                std::exit(4);
            },
            testing::ExitedWithCode(0), "")
            << "request " << request;
    }
}

// Runs in a fresh process, so no setting has been made before the open.
TEST_F(HeadlessDisplayDeathTest, OpenWithoutSettingsIsAWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (display_open("plain", 64, 64) != 1) std::exit(3);
            const bool full = SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            display_close();
            std::exit(full ? 4 : 0);
        },
        testing::ExitedWithCode(0), "");
}

// Another part of the program may have started SDL's video first: the display then pumps all the
// same and leaves SDL's video running at close.
TEST_F(HeadlessDisplay, SharesVideoStartedElsewhere) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    open_window(64, 64);
    const auto frame = test_frame(64, 64);
    push_motion(12, 34);
    display_present(frame.data());
    EXPECT_EQ(display_mouse_x(), 12);
    EXPECT_EQ(display_mouse_y(), 34);
    EXPECT_EQ(read_back(), frame);
    display_close();
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(HeadlessDisplay, StartupSettings) {
    // ask 0 takes `windowed` from the call.
    display_set_startup(0, "", 0, 0);
    ASSERT_EQ(display_open("s", 64, 64), 1);
    EXPECT_NE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    display_close();

    // Any other ask whose low byte is not 1 keeps the last `windowed` and asks nothing.
    display_set_startup(2, "", 1, 0);
    ASSERT_EQ(display_open("s", 64, 64), 1);
    EXPECT_NE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    display_close();

    display_set_startup(0, "", 1, 1);
    ASSERT_EQ(display_open("s", 64, 64), 1);
    EXPECT_EQ(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_NE(SDL_GetWindowFlags(window()) & SDL_WINDOW_BORDERLESS, 0u);
    display_close();

    display_set_startup(0, "", 1, 0x100);  // frameless is a byte: 0x100 means framed
    ASSERT_EQ(display_open("s", 64, 64), 1);
    EXPECT_EQ(SDL_GetWindowFlags(window()) & SDL_WINDOW_BORDERLESS, 0u);
    display_close();

    // The question (ask's low byte 1) cannot be shown without a desktop: that answers Yes.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    display_set_startup(0x101, "Full screen?", 1, 0);
    ASSERT_EQ(display_open("s", 64, 64), 1);
    EXPECT_NE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

TEST_F(HeadlessDisplay, ScreenSaverAndCursor) {
    open_window(16, 16);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());  // off while open
    SDL_EnableScreenSaver();
    display_suspend_screensaver();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    display_resume_screensaver();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_DisableScreenSaver();
    display_suspend_screensaver();
    display_resume_screensaver();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());

    display_show_cursor(0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    display_show_cursor(1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
