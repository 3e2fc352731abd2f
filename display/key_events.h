// key_events.h - how the display's event pump feeds the key state of keys.h. Internal to
// display/: only the SDL display calls these.
#pragma once

// A pump begins: releases held back for a tap in the previous pump take effect now, whether or
// not a query saw the key down in between.
void key_events_new_pump();

// Key `vk` (a Windows virtual-key code, 0..255) went down; `repeat` marks the keyboard's own
// auto-repeat, which is not a new press.
void key_event_down(int vk, bool repeat);

// Key `vk` went up.
void key_event_up(int vk);

// A reading of the keyboard itself, at the open or when the window gets the keyboard, found key
// `vk` down (or up). A key found down that the events have not reported is held, not newly
// pressed; a key found up that an earlier reading found down is released.
void key_event_found(int vk, bool down);

// Every key up and unpressed: the display lost the keyboard, so key-ups may never arrive.
void key_events_clear();
