// display.h - the frame-buffer display: one window showing the program's frame, the mouse, the
// wheel and the keyboard state. The contract every implementation keeps (the SDL2 display in
// display/, the scripted fake in tests/). Integers are 32-bit; nothing here prints or logs.
#pragma once

#include <cstdint>

// Sets whether Escape and the window's close request close the display and end the process
// (non-zero) or are left to the caller (0). Called before display_open.
void display_set_close_allowed(int flag);

// Start-up settings, before display_open: ask the full-screen question (non-zero) with the given
// text, open in a window (non-zero) or full screen (0), and a window without frame (non-zero).
// The text is kept by reference: it must outlive the open call.
void display_set_startup(int ask, const char* question, int windowed, int frameless);

// Opens the display at width x height frame pixels with the given window title.
// Returns 1 when open, 0 on failure (no display, no usable pixel format); shows no message.
int display_open(const char* title, int width, int height);

// Why the last display_open returned 0: one line of text for the reader, without a newline
// (what could not be reached or made, with the library's own message where it gave one).
const char* display_open_failure();

// Pumps pending window events, then converts and shows the frame (width x height pixels
// 0x00RRGGBB, row-major). Returns 0 only when the screen surface cannot be locked, else 1.
int display_present(const std::uint32_t* pixels);

// Last pointer position in frame pixels.
int display_mouse_x();
int display_mouse_y();

// 1 while the left (right) button is down, else 0.
int display_mouse_left();
int display_mouse_right();

// The wheel counter: falls by the wheel step for each turn towards the user, rises otherwise.
int display_mouse_wheel();

// Sets the wheel step and the counter's value.
void display_set_wheel(int step, int value);

// Sets whether a full-screen present waits for the vertical retrace (non-zero, the default).
void display_set_flip_wait(int flag);

// The display's window (an SDL_Window* in the SDL display), or null when none is open.
void* display_window_handle();

// Switches the screen saver off (and back on); display_open and display_close do this too.
void display_suspend_screensaver();
void display_resume_screensaver();

// Closes the display and releases everything it holds; harmless when nothing is open.
void display_close();

// Shows (non-zero) or hides (0) the system's own mouse pointer over the display.
void display_show_cursor(int show);
