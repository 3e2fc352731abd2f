// The SDL display on a real X server (Xvfb with openbox, started by run_under_xvfb.sh), driven by
// xdotool: what reaches the screen, and the mouse, wheel and keys as the display reports them.
// XVFB_SCREEN names the server's screen (WIDTHxHEIGHTxDEPTH).
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/keys.h"
#include "tests/display/x_window_state.h"

namespace {

struct Screen {
    int width = 0, height = 0, depth = 0;
};

Screen xvfb_screen() {
    Screen s;
    const char* text = std::getenv("XVFB_SCREEN");
    if (text) std::sscanf(text, "%dx%dx%d", &s.width, &s.height, &s.depth);
    return s;
}

SDL_Window* window() { return static_cast<SDL_Window*>(display_window_handle()); }

// Starts `script` in a shell of its own; returns its process id.
pid_t spawn_shell(const std::string& script) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void xdotool(const std::string& args) {
    const std::string command = "xdotool " + args;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Waits until SDL has an event of `type` queued (xdotool's events travel through the X server),
// leaving it queued for the display's pump. Gives up after 5 seconds.
bool event_arrives(Uint32 type) {
    for (int i = 0; i < 1000; ++i) {
        SDL_PumpEvents();
        SDL_Event e;
        if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, type, type) > 0) return true;
        SDL_Delay(5);
    }
    return false;
}

// The root window's pixels, as 0x00RRGGBB.
std::vector<std::uint32_t> screenshot(const Screen& s) {
    std::vector<std::uint32_t> pixels;
    FILE* pipe = popen("import -window root -depth 8 rgb:-", "r");
    if (!pipe) return pixels;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(s.width) * s.height * 3);
    const std::size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
    pclose(pipe);
    if (got != rgb.size()) return pixels;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        pixels.push_back(std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    }
    return pixels;
}

// Blocks of 100x100 in the eight pure colours, which every screen depth shows exactly.
std::uint32_t block_colour(int x, int y) {
    const int k = (x / 100 + y / 100) % 8;
    return (k & 4 ? 0xFF0000u : 0) | (k & 2 ? 0x00FF00u : 0) | (k & 1 ? 0x0000FFu : 0);
}

std::vector<std::uint32_t> block_frame() {
    std::vector<std::uint32_t> frame(800 * 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) frame[y * 800 + x] = block_colour(x, y);
    }
    return frame;
}

// The eight pure colours changing from each pixel to the next, across and down: any pixel out of
// place shows.
std::uint32_t pixel_colour(int x, int y) {
    const int k = (x + 3 * y) % 8;
    return (k & 4 ? 0xFF0000u : 0) | (k & 2 ? 0x00FF00u : 0) | (k & 1 ? 0x0000FFu : 0);
}

class XvfbDisplay : public testing::Test {
protected:
    void SetUp() override {
        screen = xvfb_screen();
        ASSERT_GT(screen.width, 0) << "XVFB_SCREEN is not set: run under run_under_xvfb.sh";
        ASSERT_NE(std::getenv("DISPLAY"), nullptr);
        unsetenv("SDL_VIDEODRIVER");
        frame = block_frame();
        ASSERT_TRUE(x_server.connected());
        const char* wm = std::getenv("XVFB_WINDOW_MANAGER");
        window_manager = !wm || std::string(wm) != "none";
    }
    void TearDown() override { display_close(); }

    // Presents until the X server sees the window cover the screen in the full-screen state
    // (with no window manager only covering it), for at most 5 seconds.
    XSeen present_until_full_screen(bool with_state) {
        XSeen seen;
        for (int i = 0; i < 500; ++i) {
            seen = x_server.seen(window());
            if (seen.covers(screen.width, screen.height) &&
                (seen.full_screen_state || !with_state)) {
                break;
            }
            display_present(frame.data());
            SDL_Delay(10);
        }
        return seen;
    }

    // Opens 800x600 and presents until the window has the keyboard.
    void open(int windowed, int close_allowed) {
        display_set_close_allowed(close_allowed);
        display_set_startup(0, "", windowed, 0);
        ASSERT_EQ(display_open("xvfb display", 800, 600), 1) << SDL_GetError();
        seen_at_open = x_server.seen(window());
        for (int i = 0; i < 500 && !(SDL_GetWindowFlags(window()) & SDL_WINDOW_INPUT_FOCUS); ++i) {
            display_present(frame.data());
            SDL_Delay(10);
        }
        ASSERT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_INPUT_FOCUS);
        display_present(frame.data());
    }

    // Opens full screen on a screen of width x height, checks that the window covers it, and
    // returns a screenshot of the presented frame.
    std::vector<std::uint32_t> open_full_screen(int width, int height) {
        EXPECT_EQ(screen.width, width);
        EXPECT_EQ(screen.height, height);
        open(0, 0);
        // Full screen as it first shows, before any present could ask again.
        EXPECT_TRUE(seen_at_open.full_screen_state);
        // A window manager may still be moving the window into place on a busy machine.
        int x = -1, y = -1, w = 0, h = 0;
        for (int i = 0; i < 500; ++i) {
            SDL_GetWindowPosition(window(), &x, &y);
            SDL_GetWindowSize(window(), &w, &h);
            if (x == 0 && y == 0 && w == width && h == height) break;
            display_present(frame.data());
            SDL_Delay(10);
        }
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        // In the X server's view too, and where a window manager runs, in its full-screen state
        // (above any panel).
        const XSeen seen = present_until_full_screen(window_manager);
        EXPECT_TRUE(seen.covers(screen.width, screen.height))
            << seen.width << "x" << seen.height << "+" << seen.x << "+" << seen.y;
        EXPECT_TRUE(seen.full_screen_state || !window_manager);
        display_present(frame.data());
        auto shot = screenshot(screen);
        EXPECT_EQ(shot.size(), std::size_t(width) * height);
        return shot;
    }

    // Sends an xdotool command and presents once its event has arrived.
    void act(const std::string& args, Uint32 event_type) {
        xdotool(args);
        ASSERT_TRUE(event_arrives(event_type)) << args;
        ASSERT_EQ(display_present(frame.data()), 1);
    }

    Screen screen;
    std::vector<std::uint32_t> frame;
    XServer x_server;
    XSeen seen_at_open;  // the window as display_open left it
    bool window_manager = true;
};

// Full screen on a screen twice the frame's size: the frame covers it, each frame pixel a 2x2
// square, and the mouse arrives in frame pixels.
TEST_F(XvfbDisplay, FullScreenFrameMouseWheelAndKeys) {
    const auto shot = open_full_screen(1600, 1200);
    ASSERT_EQ(shot.size(), std::size_t(1600 * 1200));
    for (int y = 0; y < 600; y += 37) {
        for (int x = 0; x < 800; x += 41) {
            for (int corner = 0; corner < 4; ++corner) {
                const int sx = 2 * x + corner % 2, sy = 2 * y + corner / 2;
                ASSERT_EQ(shot[sy * 1600 + sx], block_colour(x, y)) << "frame " << x << "," << y;
            }
        }
    }

    // Positions in frame pixels.
    struct Move {
        int screen_x, screen_y, frame_x, frame_y;
    };
    for (const Move& m : {Move{1599, 1199, 799, 599}, Move{247, 91, 123, 45}, Move{0, 0, 0, 0},
                          Move{801, 600, 400, 300}}) {
        act("mousemove " + std::to_string(m.screen_x) + " " + std::to_string(m.screen_y),
            SDL_MOUSEMOTION);
        EXPECT_EQ(display_mouse_x(), m.frame_x);
        EXPECT_EQ(display_mouse_y(), m.frame_y);
    }

    // The left button is 1 from its press to its release.
    act("mousedown 1", SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(display_mouse_left(), 1);
    act("mouseup 1", SDL_MOUSEBUTTONUP);
    EXPECT_EQ(display_mouse_left(), 0);

    // One step per wheel notch: button 5 turns towards the user.
    const int start = display_mouse_wheel();
    act("click 5", SDL_MOUSEWHEEL);
    EXPECT_EQ(display_mouse_wheel(), start - 1);
    act("click 4", SDL_MOUSEWHEEL);
    EXPECT_EQ(display_mouse_wheel(), start);
    act("click 4", SDL_MOUSEWHEEL);
    EXPECT_EQ(display_mouse_wheel(), start + 1);

    // A held key: new once, then held, then up.
    act("keydown F3", SDL_KEYDOWN);
    EXPECT_EQ(key_state(vk_f1 + 2), -32767);
    EXPECT_EQ(key_state(vk_f1 + 2), -32768);
    act("keyup F3", SDL_KEYUP);
    EXPECT_EQ(key_state(vk_f1 + 2), 0);

    // A tap that falls between two presents still reads as a fresh press, once.
    act("key Next", SDL_KEYUP);
    EXPECT_EQ(key_state(vk_next), key_newly_pressed);
    EXPECT_EQ(key_state(vk_next), 0);

    // Escape while closing is not allowed: the display stays, the key state has the press.
    act("keydown Escape", SDL_KEYDOWN);
    EXPECT_NE(window(), nullptr);
    EXPECT_EQ(key_state(vk_escape), key_newly_pressed);
    act("keyup Escape", SDL_KEYUP);
}

// A key held down before the display opens is down, not newly pressed: at the open, before any
// pump; once the window has the keyboard; and through the keyboard's repeats, the first of which
// SDL reports as a press. Its release is seen.
TEST_F(XvfbDisplay, KeyHeldBeforeTheOpenIsDownNotNew) {
    xdotool("keydown F3");
    display_set_close_allowed(0);
    display_set_startup(0, "", 0, 0);
    ASSERT_EQ(display_open("xvfb display", 800, 600), 1) << SDL_GetError();
    EXPECT_EQ(key_state(vk_f1 + 2), -32768);
    for (int i = 0; i < 500 && !(SDL_GetWindowFlags(window()) & SDL_WINDOW_INPUT_FOCUS); ++i) {
        display_present(frame.data());
        EXPECT_EQ(key_state(vk_f1 + 2), -32768);
        SDL_Delay(10);
    }
    ASSERT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_INPUT_FOCUS);
    EXPECT_TRUE(event_arrives(SDL_KEYDOWN));  // the X server repeats a held key
    display_present(frame.data());
    EXPECT_EQ(key_state(vk_f1 + 2), -32768);
    act("keyup F3", SDL_KEYUP);
    EXPECT_EQ(key_state(vk_f1 + 2), 0);
}

// Full screen on a screen of the frame's own size: the screen is the frame, pixel for pixel, at
// the server's depth.
TEST_F(XvfbDisplay, FullScreenOnTheFramesOwnSize) {
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) frame[y * 800 + x] = pixel_colour(x, y);
    }
    const auto shot = open_full_screen(800, 600);
    ASSERT_EQ(shot.size(), frame.size());
    int wrong = 0;
    for (std::size_t i = 0; i < shot.size(); ++i) {
        if (shot[i] != frame[i] && wrong++ < 5) {
            ADD_FAILURE() << "pixel " << i % 800 << "," << i / 800 << ": " << std::hex << shot[i];
        }
    }
    act("mousemove 799 599", SDL_MOUSEMOTION);
    EXPECT_EQ(display_mouse_x(), 799);
    EXPECT_EQ(display_mouse_y(), 599);
}

// Full screen on 1920x1080: the frame fills the height at 1.8x between black bars, each block
// of the frame keeps its colour inside, and the mouse arrives in frame pixels through the bars.
TEST_F(XvfbDisplay, FullScreenLetterboxedWithTheMouseInFramePixels) {
    const auto shot = open_full_screen(1920, 1080);
    ASSERT_EQ(shot.size(), std::size_t(1920 * 1080));
    for (int y = 0; y < 1080; y += 5) {
        for (int x : {0, 100, 239, 1680, 1800, 1919}) {
            ASSERT_EQ(shot[y * 1920 + x], 0u) << x << "," << y;
        }
    }
    for (int by = 0; by < 6; ++by) {
        for (int bx = 0; bx < 8; ++bx) {
            for (int corner = 0; corner < 4; ++corner) {
                // 2 frame pixels in from the block's corners, on the screen
                const int fx = bx * 100 + (corner % 2 ? 97 : 2),
                          fy = by * 100 + (corner / 2 ? 97 : 2);
                const int sx = 240 + fx * 9 / 5, sy = fy * 9 / 5;
                ASSERT_EQ(shot[sy * 1920 + sx], block_colour(fx, fy))
                    << "frame " << fx << "," << fy;
            }
        }
    }

    struct Move {
        int screen_x, screen_y, frame_x, frame_y;
    };
    for (const Move& m :
         {Move{240, 0, 0, 0}, Move{960, 540, 400, 300}, Move{242, 2, 1, 1},
          Move{1679, 1079, 799, 599}, Move{100, 500, 0, 278}, Move{1919, 1, 799, 0}}) {
        act("mousemove " + std::to_string(m.screen_x) + " " + std::to_string(m.screen_y),
            SDL_MOUSEMOTION);
        EXPECT_EQ(display_mouse_x(), m.frame_x) << m.screen_x << "," << m.screen_y;
        EXPECT_EQ(display_mouse_y(), m.frame_y) << m.screen_x << "," << m.screen_y;
    }
}

// A window manager that takes the window out of full screen, as one that lost the request does:
// the display asks again until the window is full screen once more.
TEST_F(XvfbDisplay, FullScreenAskedForAgainWhenTheWindowManagerDropsIt) {
    ASSERT_TRUE(window_manager) << "needs a window manager";
    open_full_screen(screen.width, screen.height);
    x_server.drop_full_screen(window());
    XSeen seen = x_server.seen(window());
    for (int i = 0; i < 500 && seen.full_screen_state; ++i) {
        SDL_Delay(10);
        seen = x_server.seen(window());
    }
    ASSERT_FALSE(seen.full_screen_state) << "the window manager kept full screen";
    seen = present_until_full_screen(true);
    EXPECT_TRUE(seen.covers(screen.width, screen.height))
        << seen.width << "x" << seen.height << "+" << seen.x << "+" << seen.y;
    EXPECT_TRUE(seen.full_screen_state);
}

// Moved off the screen where no window manager runs: the display puts the window back.
TEST_F(XvfbDisplay, FullScreenPutBackWhereNoWindowManagerRuns) {
    ASSERT_FALSE(window_manager) << "needs a server without a window manager";
    open_full_screen(screen.width, screen.height);
    x_server.move(window(), 100, 50, 640, 480);
    XSeen seen = x_server.seen(window());
    for (int i = 0; i < 500 && seen.covers(screen.width, screen.height); ++i) {
        SDL_Delay(10);
        seen = x_server.seen(window());
    }
    ASSERT_FALSE(seen.covers(screen.width, screen.height)) << "the window did not move";
    seen = present_until_full_screen(false);
    EXPECT_TRUE(seen.covers(screen.width, screen.height))
        << seen.width << "x" << seen.height << "+" << seen.x << "+" << seen.y;
}

// Opened full screen with no window manager, which then starts: the window ends up in its
// full-screen state, covering the screen, with the mouse in frame pixels.
TEST_F(XvfbDisplay, FullScreenWhenAWindowManagerArrivesLater) {
    ASSERT_FALSE(window_manager) << "needs a server without a window manager";
    open_full_screen(screen.width, screen.height);
    const pid_t openbox = spawn_shell("exec openbox --sm-disable >/dev/null 2>&1");
    ASSERT_GT(openbox, 0);
    window_manager = true;
    const XSeen seen = present_until_full_screen(true);
    EXPECT_TRUE(seen.covers(screen.width, screen.height))
        << seen.width << "x" << seen.height << "+" << seen.x << "+" << seen.y;
    EXPECT_TRUE(seen.full_screen_state);
    act("mousemove " + std::to_string(screen.width - 1) + " " + std::to_string(screen.height - 1),
        SDL_MOUSEMOTION);
    EXPECT_EQ(display_mouse_x(), 799);
    EXPECT_EQ(display_mouse_y(), 599);
    kill(openbox, SIGTERM);
    waitpid(openbox, nullptr, 0);
}

// With no GPU behind the X server (Xvfb has no direct rendering) the display converts straight
// into the window's surface and makes no renderer.
TEST_F(XvfbDisplay, DefaultWayOnAPlainXvfbIsTheWindowSurface) {
    unsetenv("MAGAZINE_PRESENT");
    open(1, 0);
    EXPECT_EQ(SDL_GetRenderer(window()), nullptr);
    EXPECT_NE(SDL_GetWindowSurface(window()), nullptr);
}

// A window, centred, with the mouse in its client pixels.
TEST_F(XvfbDisplay, WindowCentredWithMouseInClientPixels) {
    open(1, 0);
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    SDL_GetWindowPosition(window(), &x, &y);
    // Centred: the window manager may shift the client area by the frame it adds.
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window(), &top, &left, &bottom, &right);
    EXPECT_LE(std::abs(x - (screen.width - 800) / 2), left + right);
    EXPECT_LE(std::abs(y - (screen.height - 600) / 2), top + bottom);

    // The position is the client area's, on the screen.
    auto move_to = [&](int cx, int cy) {
        act("mousemove " + std::to_string(x + cx) + " " + std::to_string(y + cy), SDL_MOUSEMOTION);
    };
    move_to(10, 20);
    EXPECT_EQ(display_mouse_x(), 10);
    EXPECT_EQ(display_mouse_y(), 20);
    move_to(799, 599);
    EXPECT_EQ(display_mouse_x(), 799);
    EXPECT_EQ(display_mouse_y(), 599);
    // A click shorter than a frame holds the button down for one frame, then releases it.
    act("click 1", SDL_MOUSEBUTTONUP);
    EXPECT_EQ(display_mouse_left(), 1);
    ASSERT_EQ(display_present(frame.data()), 1);
    EXPECT_EQ(display_mouse_left(), 0);
}

// The screen's own pixel format, whatever the server's depth: the window's client area shows
// the frame's colours exactly.
TEST_F(XvfbDisplay, WindowInTheScreensOwnFormat) {
    open(1, 0);
    const int bits = SDL_BITSPERPIXEL(SDL_GetWindowPixelFormat(window()));
    EXPECT_EQ(bits, screen.depth);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window(), &x, &y);
    display_present(frame.data());
    const auto shot = screenshot(screen);
    ASSERT_EQ(shot.size(), std::size_t(screen.width) * screen.height);
    for (int fy = 0; fy < 600; fy += 23) {
        for (int fx = 0; fx < 800; fx += 29) {
            ASSERT_EQ(shot[(y + fy) * screen.width + x + fx], block_colour(fx, fy))
                << SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(window())) << " at " << fx << ","
                << fy;
        }
    }
}

// The full-screen question: Return answers Yes (full screen), Escape No (a window).
TEST_F(XvfbDisplay, QuestionChoosesWindowOrFullScreen) {
    struct Answer {
        const char* key;
        bool full_screen;
    };
    display_set_close_allowed(0);  // keys typed after the answer reach the display's window
    for (const Answer& a : {Answer{"Escape", false}, Answer{"Return", true}}) {
        SCOPED_TRACE(a.key);
        // The box blocks the open until answered, so the answer is typed from another process
        // into whatever window is active, until the open has returned.
        const pid_t typist =
            spawn_shell(std::string("while :; do xdotool getactivewindow windowfocus "
                                    "--sync key ") +
                        a.key + " 2>/dev/null; sleep 0.2; done");
        ASSERT_GT(typist, 0);
        display_set_startup(1, "", 1, 0);
        const int opened = display_open("xvfb question", 800, 600);
        kill(typist, SIGTERM);
        waitpid(typist, nullptr, 0);
        ASSERT_EQ(opened, 1) << SDL_GetError();
        int w = 0, h = 0;
        SDL_GetWindowSize(window(), &w, &h);
        EXPECT_EQ(w == screen.width && h == screen.height, a.full_screen) << w << "x" << h;
        display_close();
    }
}

using XvfbDisplayDeathTest = XvfbDisplay;

TEST_F(XvfbDisplayDeathTest, EscapeEndsTheProcessWhenClosingIsAllowed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            open(0, 1);
            xdotool("key Escape");
            for (int i = 0; i < 500; ++i) {
                display_present(frame.data());
                SDL_Delay(10);
            }
            std::exit(4);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
