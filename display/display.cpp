// display.cpp - the frame-buffer display on SDL2.
//
// One window, shown one of two ways, chosen once at open:
// - the window's own surface (on X, shared memory), where no GPU draws for us (no GPU, a
//   software GL, a virtual machine without 3D, a remote X display): each present locks it and
//   converts the frame row by row straight into it, in the screen's format, at its pitch;
// - a GPU renderer with a streaming texture in the window's format, where the X server offers
//   direct rendering to a local client.
// MAGAZINE_PRESENT=surface or =renderer forces the choice (tests take both paths).
//
// Full screen covers the whole screen (with or without a window manager; on X the display asks
// for it itself and keeps it, x11_full_screen.h); the frame keeps its aspect, fills the screen's
// height or width and is scaled sharp-bilinear (frame_scaler.h), by our own scaler on the
// surface or by the GPU through a whole-factor enlargement. Mouse positions are
// mapped back through that letterbox to frame pixels. On the surface a full-screen present
// waits for the next refresh tick, as a flip waits for the retrace.
//
// Each present first pumps SDL's events into the mouse, wheel, key and activation state.
// Everything runs on the thread that calls the display, so nothing is locked.
#include "display/display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "display/display_testing.h"
#include "display/frame_scaler.h"
#include "display/key_events.h"
#include "display/keyboard.h"
#include "display/keys.h"
#include "display/pixel_converters.h"
#include "display/x11_full_screen.h"
#include "display/x11_window.h"

namespace {

// ---- state --------------------------------------------------------------------------------------

struct DisplayState {
    // What is open.
    bool video_started = false;    // this display initialised SDL's video subsystem
    SDL_Window* window = nullptr;  // the display's one window
    bool full_screen = false;      // opened full screen (else in a window)
    PixelConverter row_converter = nullptr;
    int display_width = 0, display_height = 0;
    int app_active = 0;        // frames are converted and shown only while non-zero
    bool frame_shown = false;  // a frame was shown that a repaint may show again

    // Where the frame lies in the window, for drawing and for the mouse.
    FrameLayout layout;
    int output_width = 0, output_height = 0;  // the window size the layout was made for

    // The window-surface path.
    bool use_surface = false;
    SDL_Surface* screen = nullptr;  // the window's surface (SDL's), as last fetched
    SDL_Surface* shadow = nullptr;  // test seam: a surface in the forced format, copied to it
    FrameScaler scaler;
    bool bars_drawn = false;  // the surface outside the frame is black and shown
    std::chrono::steady_clock::time_point refresh_origin;  // a refresh tick of the screen
    std::chrono::nanoseconds refresh_period{16666667};

    // The renderer path.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;   // streaming, frame-sized, in the window's pixel format
    SDL_Texture* enlarged = nullptr;  // target: the frame enlarged by a whole factor, filtered down

    // Full screen on X, asked for by the display itself and kept.
    X11FullScreen x11_full_screen;

    // Input, kept by the event pump.
    int mouse_x = 0, mouse_y = 0;  // last pointer position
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

    // Why the last open failed, for display_open_failure.
    std::string open_failure;

    // Test seams.
    Uint32 forced_format = 0;
    bool fail_locks = false;
};

DisplayState display;

// ---- why an open fails --------------------------------------------------------------------------

// Keeps why the open failed; false, for the failing step to return.
bool open_failed(std::string why) {
    display.open_failure = std::move(why);
    return false;
}

// What SDL could not make, with SDL's own words for it.
std::string sdl_could_not(const char* what) {
    const char* sdl = SDL_GetError();
    return std::string(what) + (sdl && *sdl ? std::string(": ") + sdl : std::string());
}

// An environment variable, or null when it is unset or empty.
const char* set_variable(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value ? value : nullptr;
}

// The drivers that show the reader nothing; SDL falls back to them when no screen is reached.
bool screenless_driver(const std::string& name) {
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// The video drivers SDL is to try, in order, where the reader names none in SDL_VIDEODRIVER:
// only those that reach a screen; X first where only DISPLAY is set; Wayland only where a
// compositor's socket can be named, since without one libwayland complains on stderr itself.
std::string video_drivers_to_try() {
    const char* runtime_dir = set_variable("XDG_RUNTIME_DIR");
    const char* wayland_display = set_variable("WAYLAND_DISPLAY");
    const bool wayland_reachable = set_variable("WAYLAND_SOCKET") ||
                                   (wayland_display && wayland_display[0] == '/') ||
                                   (runtime_dir && runtime_dir[0] == '/');
    const bool x_only = set_variable("DISPLAY") && !wayland_display;
    std::vector<std::string> names;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (screenless_driver(name) || (name == "wayland" && !wayland_reachable)) continue;
        if (name == "x11" && x_only) {
            names.insert(names.begin(), name);
        } else {
            names.push_back(name);
        }
    }
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ",") + name;
    return list;
}

// Why no screen was reached, from what SDL was told to try (SDL's own message says nothing
// here: a driver that finds no server leaves none).
std::string no_screen_reached() {
    if (const char* asked = set_variable("SDL_VIDEODRIVER")) {
        return std::string("the video driver that SDL_VIDEODRIVER names (") + asked +
               ") could not start";
    }
    const char* x = set_variable("DISPLAY");
    const char* wayland = set_variable("WAYLAND_DISPLAY");
    if (!x && !wayland) {
        return "neither DISPLAY nor WAYLAND_DISPLAY is set: no X server or Wayland compositor to "
               "show it on";
    }
    std::string why;
    if (x) {
        why = std::string("cannot connect to the X server at DISPLAY=") + x +
              " (is it running, and may this user connect?)";
    }
    if (wayland) {
        why += std::string(x ? "; " : "") +
               "cannot connect to the Wayland compositor at WAYLAND_DISPLAY=" + wayland;
        if (wayland[0] != '/' && !set_variable("XDG_RUNTIME_DIR")) {
            why += " (XDG_RUNTIME_DIR is not set)";
        }
    }
    return why;
}

// The screen's format as SDL names it; one SDL has no name for (an 8-bit X screen, for one) by
// the X screen's visual.
std::string screen_format_name(Uint32 format) {
    if (format == SDL_PIXELFORMAT_UNKNOWN) {
        Display* x = x11_display_of(display.window);
        if (!x) return "unknown to SDL";
        static const char* const classes[] = {"StaticGray",  "GrayScale", "StaticColor",
                                              "PseudoColor", "TrueColor", "DirectColor"};
        const Visual* visual = DefaultVisual(x, DefaultScreen(x));
        const int kind = visual->c_class;
        return "X visual of depth " + std::to_string(DefaultDepth(x, DefaultScreen(x))) + ", " +
               (kind >= 0 && kind < int(std::size(classes)) ? classes[kind] : "of unknown class");
    }
    std::string name = SDL_GetPixelFormatName(format);
    const std::string prefix = "SDL_PIXELFORMAT_";
    if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    if (SDL_ISPIXELFORMAT_FOURCC(format)) return name;
    return name + ", " + std::to_string(SDL_BITSPERPIXEL(format)) + " bits per pixel" +
           (SDL_ISPIXELFORMAT_INDEXED(format) ? ", indexed colour" : "");
}

std::string no_converter_for(Uint32 format) {
    return "no converter serves the screen's pixel format (" + screen_format_name(format) + ")";
}

// ---- internal functions -------------------------------------------------------------------------

// The renderer waits for the vertical retrace only in full screen with flip_wait set; a window
// is copied without waiting.
void apply_flip_wait() {
    if (display.renderer) {
        SDL_RenderSetVSync(display.renderer, display.full_screen && display.flip_wait ? 1 : 0);
    }
}

SDL_Rect layout_rect() {
    return SDL_Rect{display.layout.x, display.layout.y, display.layout.width,
                    display.layout.height};
}

// Shows the last converted frame again in its place: the whole surface, or the texture drawn
// through its enlargement into the letterbox.
void display_blit_to_window() {
    if (!display.frame_shown) return;
    if (display.use_surface) {
        SDL_UpdateWindowSurface(display.window);
        return;
    }
    if (!display.renderer || !display.texture) return;
    if (display.enlarged) {
        SDL_SetRenderTarget(display.renderer, display.enlarged);
        SDL_RenderCopy(display.renderer, display.texture, nullptr, nullptr);
        SDL_SetRenderTarget(display.renderer, nullptr);
    }
    SDL_SetRenderDrawColor(display.renderer, 0, 0, 0, 255);
    SDL_RenderClear(display.renderer);
    const SDL_Rect place = layout_rect();
    SDL_RenderCopy(display.renderer, display.enlarged ? display.enlarged : display.texture, nullptr,
                   &place);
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

// Positions in frame pixels: in full screen through the letterbox, the pointer over the black
// bars counting as the nearest frame edge, as on a screen of the frame's own size.
void mouse_moved(int x, int y) {
    if (display.full_screen) {
        const FrameLayout& l = display.layout;
        display.mouse_x = frame_coordinate(x, l.x, l.width, display.display_width);
        display.mouse_y = frame_coordinate(y, l.y, l.height, display.display_height);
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
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title,  display.question_text,
                                 SDL_arraysize(buttons),     buttons, nullptr};
    int answer = -1;
    if (SDL_ShowMessageBox(&box, &answer) != 0) answer = -1;
    display.windowed = answer == 0 ? 1 : 0;
}

// The row converter for an SDL pixel format, described by its bytes per pixel times 8 (SDL
// counts the 555 formats as 15 bits) and its masks.
PixelConverter converter_for(Uint32 format) {
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_FOURCC(format) ||
        SDL_ISPIXELFORMAT_INDEXED(format)) {
        return nullptr;
    }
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
    if (!screenless_driver(name)) return true;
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

// ---- choosing the way to the screen -------------------------------------------------------------

// On X, a GPU can draw for us only if the server offers direct rendering (DRI3 or DRI2, which
// it has only with a hardware GL behind it, or NVIDIA's own GLX) and we reach it over a local
// socket: Xvfb, servers on plain framebuffers, most virtual machines and remote displays offer
// neither, and there SDL's GL renderer runs on a software rasteriser.
bool x11_gpu_renders_for_us() {
    Display* x = x11_display_of(display.window);
    if (!x) return false;
    int opcode = 0, event = 0, error = 0;
    bool direct = false;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        direct = direct || XQueryExtension(x, name, &opcode, &event, &error);
    }
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const bool local =
        getsockname(ConnectionNumber(x), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        address.ss_family == AF_UNIX;
    return direct && local;
}

// The renderer where a GPU draws for us; the window surface everywhere else. Wayland and KMS
// have no window surface of SDL's own (SDL would back it with a renderer anyway); the screenless
// drivers have no GPU.
bool renderer_wanted() {
    if (const char* forced = SDL_getenv("MAGAZINE_PRESENT")) {
        if (std::strcmp(forced, "surface") == 0) return false;
        if (std::strcmp(forced, "renderer") == 0) return true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name == "x11") return x11_gpu_renders_for_us();
    return name == "wayland" || name == "kmsdrm";
}

// The frame's place in a window of the given size: the letterbox in full screen; in a window
// (frame-sized unless a window manager resized it) the same rule.
void lay_out(int width, int height) {
    display.output_width = width;
    display.output_height = height;
    display.layout = frame_layout(display.display_width, display.display_height, width, height);
}

// Marks the window full screen and shows it, once the way to the screen is made (SDL makes the
// window anew for its GL renderer). On X the display asks itself: SDL's request would hold up the
// first frame waiting for the window manager's answer.
void show_full_screen() {
    if (!display.x11_full_screen.request(display.window)) {
        SDL_SetWindowFullscreen(display.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_ShowWindow(display.window);
    SDL_ShowCursor(SDL_DISABLE);
}

// ---- the window-surface path --------------------------------------------------------------------

// Takes the window's surface as it now is (SDL makes a new one when the window's size changes):
// the converter for its format, the layout and the scaler for its size. False when there is no
// surface or no converter for its format.
bool fit_surface(SDL_Surface* screen) {
    const Uint32 format = display.forced_format ? display.forced_format : screen->format->format;
    display.row_converter = converter_for(format);
    if (!display.row_converter) return open_failed(no_converter_for(format));
    if (display.shadow) SDL_FreeSurface(display.shadow);
    display.shadow = nullptr;
    if (display.forced_format) {
        display.shadow = SDL_CreateRGBSurfaceWithFormat(0, screen->w, screen->h, 0, format);
        if (!display.shadow) return open_failed(sdl_could_not("the surface could not be made"));
    }
    display.screen = screen;
    lay_out(screen->w, screen->h);
    display.scaler.plan(display.display_width, display.display_height, display.layout);
    display.bars_drawn = false;
    return true;
}

bool open_surface() {
    // SDL would otherwise try a GL context to decide how to back the surface, loading the GL
    // driver into the process for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* screen = SDL_GetWindowSurface(display.window);
    if (!screen) {
        // SDL makes no surface for a screen format it cannot name, as an 8-bit X screen's.
        const Uint32 format = SDL_GetWindowPixelFormat(display.window);
        return open_failed(converter_for(format)
                               ? sdl_could_not("the window's surface could not be made")
                               : no_converter_for(format));
    }
    if (!fit_surface(screen)) return false;
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(display.window);
    const int hz =
        index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : 60;
    display.refresh_period = std::chrono::nanoseconds(1000000000LL / hz);
    display.refresh_origin = std::chrono::steady_clock::now();
    return true;
}

// Sleeps until the next refresh tick after now, as a flip waits for the vertical retrace.
void wait_for_refresh() {
    const auto now = std::chrono::steady_clock::now();
    const auto ticks = (now - display.refresh_origin) / display.refresh_period + 1;
    std::this_thread::sleep_until(display.refresh_origin + ticks * display.refresh_period);
}

// Converts the frame into the window's surface and shows it. 0 when the surface cannot be had
// or locked; the frame is then dropped.
int present_to_surface(const std::uint32_t* pixels) {
    SDL_Surface* screen = SDL_GetWindowSurface(display.window);
    if (!screen) return 0;
    if ((screen != display.screen || screen->w != display.output_width ||
         screen->h != display.output_height) &&
        !fit_surface(screen)) {
        return 0;
    }
    SDL_Surface* target = display.shadow ? display.shadow : screen;
    if (display.fail_locks) return 0;
    if (!display.bars_drawn) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return 0;
    display.scaler.draw(pixels, static_cast<std::uint8_t*>(target->pixels), target->pitch,
                        target->format->BytesPerPixel, display.row_converter);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (display.shadow) SDL_BlitSurface(display.shadow, nullptr, screen, nullptr);
    display.frame_shown = true;

    if (display.full_screen && display.flip_wait) wait_for_refresh();
    // Only the frame's rectangle changes from frame to frame; the bars once.
    const SDL_Rect place = layout_rect();
    if (display.bars_drawn) {
        SDL_UpdateWindowSurfaceRects(display.window, &place, 1);
    } else {
        SDL_UpdateWindowSurface(display.window);
        display.bars_drawn = true;
    }
    return 1;
}

// ---- the renderer path --------------------------------------------------------------------------

// The layout for the renderer's output size and, at a scale that is not whole, the target the
// frame is enlarged into (nearest) before the GPU filters it down (linear). Without render
// targets the frame is scaled nearest.
void fit_renderer(int width, int height) {
    lay_out(width, height);
    if (display.enlarged) SDL_DestroyTexture(display.enlarged);
    display.enlarged = nullptr;
    const int fw = display.display_width, fh = display.display_height;
    const FrameLayout& l = display.layout;
    const bool whole = l.width % fw == 0 && l.height % fh == 0 && l.width / fw == l.height / fh;
    if (whole || l.width < fw || !SDL_RenderTargetSupported(display.renderer)) return;
    const int k = (std::max(l.width, l.height * fw / fh) + fw - 1) / fw;
    display.enlarged = SDL_CreateTexture(display.renderer, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_TARGET, fw * k, fh * k);
    if (display.enlarged) {
        SDL_SetTextureScaleMode(display.enlarged, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(display.enlarged, SDL_BLENDMODE_NONE);
    }
}

bool open_renderer() {
    // The format first: SDL makes no renderer for a screen format it cannot name.
    const Uint32 format =
        display.forced_format ? display.forced_format : SDL_GetWindowPixelFormat(display.window);
    display.row_converter = converter_for(format);
    if (!display.row_converter) return open_failed(no_converter_for(format));
    display.renderer = SDL_CreateRenderer(display.window, -1, 0);
    if (!display.renderer) return open_failed(sdl_could_not("the renderer could not be made"));
    display.texture = SDL_CreateTexture(display.renderer, format, SDL_TEXTUREACCESS_STREAMING,
                                        display.display_width, display.display_height);
    if (!display.texture) return open_failed(sdl_could_not("the texture could not be made"));
    SDL_SetTextureScaleMode(display.texture, SDL_ScaleModeNearest);
    // The frame's top byte is no alpha, whatever the format calls it.
    SDL_SetTextureBlendMode(display.texture, SDL_BLENDMODE_NONE);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(display.renderer, &w, &h) != 0) {
        return open_failed(sdl_could_not("the renderer's output size is unknown"));
    }
    fit_renderer(w, h);
    apply_flip_wait();
    return true;
}

int present_to_renderer(const std::uint32_t* pixels) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(display.renderer, &w, &h) == 0 &&
        (w != display.output_width || h != display.output_height)) {
        fit_renderer(w, h);
    }
    void* surface = nullptr;
    int pitch = 0;
    if (display.fail_locks || SDL_LockTexture(display.texture, nullptr, &surface, &pitch) != 0) {
        return 0;
    }
    const std::uint32_t* source = pixels;
    auto* destination = static_cast<std::uint8_t*>(surface);
    for (int y = 0; y < display.display_height; ++y) {
        display.row_converter(source, destination, display.display_width);
        source += display.display_width;
        destination += pitch;
    }
    SDL_UnlockTexture(display.texture);
    display.frame_shown = true;
    display_blit_to_window();
    return 1;
}

}  // namespace

// ---- settings -----------------------------------------------------------------------------------

void display_set_close_allowed(int flag) {
    display.close_allowed = static_cast<std::uint8_t>(flag);
}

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

// ---- open, present, close -----------------------------------------------------------------------

int display_open(const char* title, int width, int height) {
    display.display_width = width;
    display.display_height = height;
    display.open_failure.clear();
    SDL_ClearError();  // so that a failure's message is the failing call's own

    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Ctrl+C must still end the program even when closing is not allowed, and the pointer
        // leaving the window while a button is held reports nothing, as with no capture.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        // The reader's SDL_VIDEODRIVER, where set, is SDL's to follow.
        if (!set_variable("SDL_VIDEODRIVER")) {
            const std::string drivers = video_drivers_to_try();
            if (drivers.empty()) return open_failed(no_screen_reached());
            SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return open_failed(no_screen_reached());
        display.video_started = true;
    }
    if (!real_screen_or_asked_for()) return open_failed(no_screen_reached());

    if (display.ask_full_screen == 1) ask_question(title);

    display.full_screen = display.windowed == 0;
    if (display.full_screen) {
        // Made at the screen's size where it lies, so that it covers the screen even where no
        // window manager acts on the full-screen request.
        SDL_Rect screen{0, 0, width, height};
        SDL_GetDisplayBounds(0, &screen);
        display.window = SDL_CreateWindow(title, screen.x, screen.y, screen.w, screen.h,
                                          SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    } else {
        display.window =
            SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             display.frameless ? SDL_WINDOW_BORDERLESS : 0);
    }
    if (!display.window) return open_failed(sdl_could_not("the window could not be made"));

    display.use_surface = !renderer_wanted();
    if (!(display.use_surface ? open_surface() : open_renderer())) return 0;
    if (display.full_screen) show_full_screen();

    SDL_DisableScreenSaver();
    keyboard_read_now(display.window);  // keys held since before the open count as held
    return 1;
}

int display_present(const std::uint32_t* pixels) {
    pump_events();
    if (display.window && display.full_screen) display.x11_full_screen.keep();

    if (display.app_active && display.window && display.row_converter) {
        const int shown =
            display.use_surface ? present_to_surface(pixels) : present_to_renderer(pixels);
        if (!shown) return 0;
        std::this_thread::yield();
    }
    if (display.window && !display.full_screen) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 1;
}

void display_close() {
    if (display.enlarged) SDL_DestroyTexture(display.enlarged);
    if (display.texture) SDL_DestroyTexture(display.texture);
    if (display.renderer) SDL_DestroyRenderer(display.renderer);
    if (display.shadow) SDL_FreeSurface(display.shadow);
    if (display.window) SDL_DestroyWindow(display.window);
    display.x11_full_screen.forget();
    display.enlarged = nullptr;
    display.texture = nullptr;
    display.renderer = nullptr;
    display.shadow = nullptr;
    display.screen = nullptr;
    display.window = nullptr;
    display.frame_shown = false;
    display.row_converter = nullptr;
    display.app_active = 0;
    display.layout = FrameLayout{};
    display.output_width = display.output_height = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_EnableScreenSaver();
    if (display.video_started) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        display.video_started = false;
    }
}

// ---- queries ------------------------------------------------------------------------------------

int display_mouse_x() { return display.mouse_x; }
int display_mouse_y() { return display.mouse_y; }
int display_mouse_left() { return display.left_button_down; }
int display_mouse_right() { return display.right_button_down; }
int display_mouse_wheel() { return display.wheel_counter; }
void* display_window_handle() { return display.window; }
const char* display_open_failure() { return display.open_failure.c_str(); }

// ---- screen saver and cursor --------------------------------------------------------------------

void display_suspend_screensaver() {
    display.saved_screensaver_state = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    SDL_DisableScreenSaver();
}

void display_resume_screensaver() {
    if (display.saved_screensaver_state) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void display_show_cursor(int show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

// ---- test seams ---------------------------------------------------------------------------------

void display_testing_use_format(std::uint32_t sdl_pixel_format) {
    display.forced_format = sdl_pixel_format;
}

void display_testing_fail_locks(int fail) { display.fail_locks = fail != 0; }
