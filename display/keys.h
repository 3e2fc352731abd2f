// keys.h - the asynchronous key state over Windows virtual-key codes.
//
// key_state(vk) returns a signed 16-bit value: 0x8000 set while the key is down, bit 0 set when
// it was pressed since the last query of that key; the query clears bit 0. So a fresh press reads
// -32767, a key still held -32768, a tap between two queries 1, an idle key 0. Fed by the
// display's event pump, so a tap between two presented frames is never lost.
#pragma once

#include <cstdint>

inline constexpr int vk_escape = 0x1B;
inline constexpr int vk_prior = 0x21;  // Page Up
inline constexpr int vk_next = 0x22;   // Page Down
inline constexpr int vk_end = 0x23;
inline constexpr int vk_home = 0x24;
inline constexpr int vk_up = 0x26;
inline constexpr int vk_down = 0x28;
inline constexpr int vk_f1 = 0x70;  // F1..F12 are 0x70..0x7B: key n is 0x6F + n

// The state of virtual key `vk` (0..255); unknown keys read 0.
std::int16_t key_state(int vk);

// A key state that reports a key as newly pressed (down now and pressed since the last query).
inline constexpr std::int16_t key_newly_pressed = -32767;
