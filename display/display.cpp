// display.cpp - the frame-buffer display on SDL2.
//
// One window with a renderer and one streaming texture in the window's own pixel format. Each
// present pumps SDL's events into the mouse, wheel, key and activation state, converts the
// 32-bit frame row by row into the locked texture with the row converter chosen at open, and
// shows it. Full screen is desktop full screen with a logical size of the frame, so the frame is
// scaled with black bars and mouse events arrive in frame pixels. Everything runs on the thread
// that calls the display, so nothing is locked.
#include "display/display.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "display/display_testing.h"
#include "display/key_events.h"
#include "display/keyboard.h"
#include "display/keys.h"
#include "display/pixel_converters.h"

namespace {

// ---- state ------------------------------------------------------------------------------------

struct DisplayState {
    // What is open.
    bool video_started = false;       // this display initialised SDL's video subsystem
    SDL_Window* window = nullptr;     // the display's one window
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;   // streaming, in the window's pixel format
    bool texture_shown = false;       // the texture holds a frame that a repaint may show again
    bool full_screen = false;         // opened full screen (else in a window)
    PixelConverter row_converter = nullptr;
    int display_width = 0, display_height = 0;
    int app_active = 0;               // frames are converted and shown only while non-zero

    // Input, kept by the event pump.
    int mouse_x = 0, mouse_y = 0;     // last pointer position
    int left_button_down = 0, right_button_down = 0;
    int wheel_counter = 0;
    int wheel_step = 1;

    // Settings.
    std::uint8_t ask_full_screen = 0;
    const char* question_text = "Fullscreen Mode ?";
    int windowed = 1;
    std::uint8_t frameless = 0;
    int flip_wait = 1;
    std::uint8_t close_allowed = 1;
    bool saved_screensaver_state = false;

    // Test seams.
    Uint32 forced_format = 0;
    bool fail_locks = false;
};

DisplayState display;

// ---- internal functions -----------------------------------------------------------------------

// The renderer waits for the vertical retrace only in full screen with flip_wait set; a window
// is copied without waiting.
void apply_flip_wait() {
    if (display.renderer)
        SDL_RenderSetVSync(display.renderer, display.full_screen && display.flip_wait ? 1 : 0);
}

// Shows the texture: scaled to the logical size in full screen, stretched to the window's
// client area in a window.
void display_blit_to_window() {
    if (!display.renderer || !display.texture || !display.texture_shown) return;
    SDL_SetRenderDrawColor(display.renderer, 0, 0, 0, 255);
    SDL_RenderClear(display.renderer);
    SDL_RenderCopy(display.renderer, display.texture, nullptr, nullptr);
    SDL_RenderPresent(display.renderer);
}

// A close request or Escape: ends the process only when allowed, else nothing happens.
void close_requested() {
    if (!display.close_allowed) return;
    display_close();
    std::exit(0);
}

void window_event(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: display.app_active = 1; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        display.app_active = 1;
        keyboard_read_now(display.window);  // keys held while the focus was elsewhere
        break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: display.app_active = 0; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        display.app_active = 0;
        key_events_clear();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (!display.full_screen) display_blit_to_window();
        break;
    case SDL_WINDOWEVENT_CLOSE: close_requested(); break;
    default: break;
    }
}

// Positions in frame pixels: in full screen the pointer over the black bars counts as the
// nearest frame edge, as on a screen of the frame's own size.
void mouse_moved(int x, int y) {
    if (display.full_screen) {
        display.mouse_x = std::clamp(x, 0, std::max(display.display_width - 1, 0));
        display.mouse_y = std::clamp(y, 0, std::max(display.display_height - 1, 0));
    } else {
        display.mouse_x = std::clamp(x, 0, 65535);
        display.mouse_y = std::clamp(y, 0, 65535);
    }
}

void mouse_button(Uint8 button, int down) {
    if (button == SDL_BUTTON_LEFT) display.left_button_down = down;
    if (button == SDL_BUTTON_RIGHT) display.right_button_down = down;
}

// One step per vertical wheel event, whatever its size: down for a turn towards the user.
// Sideways scrolling is not the wheel.
void wheel_turned(const SDL_MouseWheelEvent& e) {
    if (e.preciseY == 0.0f && e.preciseX != 0.0f) return;
    const float towards_away = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.preciseY : e.preciseY;
    display.wheel_counter += towards_away < 0.0f ? -display.wheel_step : display.wheel_step;
}

// The window procedure: one SDL event into the display's state.
void display_window_proc(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: close_requested(); break;
    case SDL_WINDOWEVENT: window_event(e.window); break;
    case SDL_KEYDOWN:
        key_event_down(keyboard_virtual_key(e.key.keysym.sym), e.key.repeat != 0);
        if (e.key.keysym.sym == SDLK_ESCAPE) close_requested();
        break;
    case SDL_KEYUP: key_event_up(keyboard_virtual_key(e.key.keysym.sym)); break;
    case SDL_MOUSEMOTION: mouse_moved(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN: mouse_button(e.button.button, 1); break;
    case SDL_MOUSEBUTTONUP: mouse_button(e.button.button, 0); break;
    case SDL_MOUSEWHEEL: wheel_turned(e.wheel); break;
    default: break;
    }
}

// The full-screen question; Yes, or a box that cannot be shown, means full screen.
void ask_question(const char* title) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title, display.question_text,
                                 SDL_arraysize(buttons), buttons, nullptr};
    int answer = -1;
    if (SDL_ShowMessageBox(&box, &answer) != 0) answer = -1;
    display.windowed = answer == 0 ? 1 : 0;
}

// The row converter for an SDL pixel format, described by its bytes per pixel times 8 (SDL
// counts the 555 formats as 15 bits) and its masks.
PixelConverter converter_for(Uint32 format) {
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_FOURCC(format) ||
        SDL_ISPIXELFORMAT_INDEXED(format))
        return nullptr;
    int bpp = 0;
    Uint32 red = 0, green = 0, blue = 0, alpha = 0;
    if (!SDL_PixelFormatEnumToMasks(format, &bpp, &red, &green, &blue, &alpha)) return nullptr;
    return find_pixel_converter(SDL_BYTESPERPIXEL(format) * 8, red, green, blue);
}

// SDL falls back to its screenless drivers when no screen can be reached. Those show the reader
// nothing, so they count as no display unless SDL_VIDEODRIVER asks for them (as tests do).
bool real_screen_or_asked_for() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && std::string(asked).find(name) != std::string::npos;
}

// Hands every pending event to the window procedure, except that a button release whose press
// came in this same pump waits for the next one: a click shorter than a frame still holds the
// button down for one frame, so the frame's input poll sees it.
void pump_events() {
    key_events_new_pump();
    if (!display.window) return;
    bool pressed_now[8] = {};
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        const bool button = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
        const int which = button ? event.button.button & 7 : 0;
        if (event.type == SDL_MOUSEBUTTONUP && pressed_now[which]) break;
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (event.type == SDL_MOUSEBUTTONDOWN) pressed_now[which] = true;
        display_window_proc(event);
        if (!display.window) return;  // an allowed close ended the display
    }
}

}  // namespace

// ---- settings ---------------------------------------------------------------------------------

void display_set_close_allowed(int flag) { display.close_allowed = static_cast<std::uint8_t>(flag); }

void display_set_startup(int ask, const char* question, int windowed, int frameless) {
    display.ask_full_screen = static_cast<std::uint8_t>(ask);
    display.question_text = question && question[0] ? question : "Fullscreen Mode ?";
    if (ask == 0) display.windowed = windowed;
    display.frameless = static_cast<std::uint8_t>(frameless);
}

void display_set_flip_wait(int flag) {
    display.flip_wait = flag;
    apply_flip_wait();
}

void display_set_wheel(int step, int value) {
    display.wheel_step = step;
    display.wheel_counter = value;
}

// ---- open, present, close ---------------------------------------------------------------------

int display_open(const char* title, int width, int height) {
    display.display_width = width;
    display.display_height = height;

    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Ctrl+C must still end the program even when closing is not allowed, and the pointer
        // leaving the window while a button is held reports nothing, as with no capture.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
        display.video_started = true;
    }
    if (!real_screen_or_asked_for()) return 0;

    if (display.ask_full_screen == 1) ask_question(title);

    display.full_screen = display.windowed == 0;
    if (display.full_screen) {
        display.window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        display.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height,
                                          display.frameless ? SDL_WINDOW_BORDERLESS : 0);
    }
    if (!display.window) return 0;

    display.renderer = SDL_CreateRenderer(display.window, -1, 0);
    if (!display.renderer) return 0;
    if (display.full_screen && SDL_RenderSetLogicalSize(display.renderer, width, height) != 0)
        return 0;

    const Uint32 format =
        display.forced_format ? display.forced_format : SDL_GetWindowPixelFormat(display.window);
    display.row_converter = converter_for(format);
    if (!display.row_converter) return 0;
    display.texture =
        SDL_CreateTexture(display.renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!display.texture) return 0;
    // The frame's top byte is no alpha, whatever the format calls it.
    SDL_SetTextureBlendMode(display.texture, SDL_BLENDMODE_NONE);
    apply_flip_wait();

    SDL_DisableScreenSaver();
    keyboard_read_now(display.window);  // keys held since before the open count as held
    return 1;
}

int display_present(const std::uint32_t* pixels) {
    pump_events();

    if (display.app_active && display.texture) {
        void* surface = nullptr;
        int pitch = 0;
        if (display.fail_locks || SDL_LockTexture(display.texture, nullptr, &surface, &pitch) != 0)
            return 0;
        const std::uint32_t* source = pixels;
        auto* destination = static_cast<std::uint8_t*>(surface);
        for (int y = 0; y < display.display_height; ++y) {
            display.row_converter(source, destination, display.display_width);
            source += display.display_width;
            destination += pitch;
        }
        SDL_UnlockTexture(display.texture);
        display.texture_shown = true;
        display_blit_to_window();
        std::this_thread::yield();
    }
    if (display.window && !display.full_screen)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

void display_close() {
    if (display.texture) SDL_DestroyTexture(display.texture);
    if (display.renderer) SDL_DestroyRenderer(display.renderer);
    if (display.window) SDL_DestroyWindow(display.window);
    display.texture = nullptr;
    display.renderer = nullptr;
    display.window = nullptr;
    display.texture_shown = false;
    display.row_converter = nullptr;
    display.app_active = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_EnableScreenSaver();
    if (display.video_started) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        display.video_started = false;
    }
}

// ---- queries ----------------------------------------------------------------------------------

int display_mouse_x() { return display.mouse_x; }
int display_mouse_y() { return display.mouse_y; }
int display_mouse_left() { return display.left_button_down; }
int display_mouse_right() { return display.right_button_down; }
int display_mouse_wheel() { return display.wheel_counter; }
void* display_window_handle() { return display.window; }

// ---- screen saver and cursor ------------------------------------------------------------------

void display_suspend_screensaver() {
    display.saved_screensaver_state = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    SDL_DisableScreenSaver();
}

void display_resume_screensaver() {
    if (display.saved_screensaver_state)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void display_show_cursor(int show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

// ---- test seams -------------------------------------------------------------------------------

void display_testing_use_format(std::uint32_t sdl_pixel_format) {
    display.forced_format = sdl_pixel_format;
}

void display_testing_fail_locks(int fail) { display.fail_locks = fail != 0; }
