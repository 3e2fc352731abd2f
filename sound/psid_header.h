// psid_header.h - checks a PSID file's header against the size of the data it comes with, before
// any library reads it: a header that lies about where its data is makes libsidplayfp read past
// the end. Internal to sound/.
#pragma once

#include <cstddef>
#include <cstdint>

// True when `data` is a PSID file (version 1 to 4) whose data offset is its header's size and lies
// inside the file, whose load address (from the header, or from the first two data bytes when the
// header's is 0) is at least $07E8 and leaves at least one byte of data that ends within the
// 64 KiB memory, whose init and play addresses are 0 or inside the loaded data, whose song counts
// are 1..256 with the start song among them, and whose relocation pages (version 2 on) stay
// inside the memory.
bool psid_header_plausible(const std::uint8_t* data, std::size_t size);

// The flags word (clock and chip model) of a plausible PSID file; 0 for version 1, which has none.
std::uint16_t psid_flags(const std::uint8_t* data);
