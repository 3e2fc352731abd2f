// keyboard.h - the keys the key state tracks, and reading which of them are down right now.
// Internal to display/: only the SDL display calls these.
#pragma once

#include <SDL.h>

// The virtual-key code of an SDL key, or -1 for keys the key state does not track.
int keyboard_virtual_key(SDL_Keycode key);

// Reads the keyboard itself (not its events) and hands every tracked key to key_event_found.
// Through the X server when `window` is an X11 window, which knows keys that went down before
// the window had the keyboard; else SDL's own view.
void keyboard_read_now(SDL_Window* window);
