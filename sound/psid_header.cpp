// psid_header.cpp - the PSID header check (see psid_header.h). Words are big-endian.
#include "sound/psid_header.h"

#include <cstring>

namespace {

constexpr std::size_t v1_header = 0x76;
constexpr std::size_t v2_header = 0x7C;
constexpr std::size_t memory = 0x10000;
// The lowest load address: below it lie the zero page, the stack and the screen that the player
// and the machine use. The format demands it of RSID tunes, and libsidplayfp checks it only for
// those; a PSID tune loaded lower had the emulator read memory it never wrote.
constexpr std::size_t lowest_load = 0x07E8;

unsigned word(const std::uint8_t* at) { return (at[0] << 8) | at[1]; }

}  // namespace

bool psid_header_plausible(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < v1_header || std::memcmp(data, "PSID", 4) != 0) return false;
    const unsigned version = word(data + 4);
    if (version < 1 || version > 4) return false;
    const std::size_t header = version == 1 ? v1_header : v2_header;
    if (size <= header || word(data + 6) != header) return false;

    std::size_t load = word(data + 8);
    const std::uint8_t* body = data + header;
    std::size_t length = size - header;
    if (load == 0) {  // the real load address is the data's first two bytes, little-endian
        if (length < 3) return false;
        load = body[0] | (body[1] << 8);
        length -= 2;
    }
    if (load < lowest_load || load + length > memory) return false;
    const auto inside = [&](std::size_t address) {
        return address == 0 || (address >= load && address < load + length);
    };
    if (!inside(word(data + 10)) || !inside(word(data + 12))) return false;

    const unsigned songs = word(data + 14);
    const unsigned start = word(data + 16);
    if (songs < 1 || songs > 256 || start < 1 || start > songs) return false;

    if (version >= 2) {
        const unsigned start_page = data[0x78];
        const unsigned pages = data[0x79];
        if (start_page != 0 && start_page != 0xFF && start_page + pages > 0x100) return false;
    }
    return true;
}

std::uint16_t psid_flags(const std::uint8_t* data) {
    return word(data + 4) >= 2 ? static_cast<std::uint16_t>(word(data + 0x76)) : 0;
}
