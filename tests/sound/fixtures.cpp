// fixtures.cpp - builds the fixture tune and modules byte by byte.
#include "tests/sound/fixtures.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "sound/sample_rate.h"

namespace fixtures {

namespace {

// Overwrites two bytes already in the buffer, high byte first as the PSID header wants, so the
// buffer must reach past at + 1 before the call.
void put_be16(std::vector<std::uint8_t>& b, std::size_t at, int v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

void add_be16(std::vector<std::uint8_t>& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}

// XM fields are little-endian: 0x0104 goes out as 04 01.
void add_le16(std::vector<std::uint8_t>& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void add_le32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Appends exactly width bytes, cutting long text and padding short text with zeros. Text that
// fills the width gets no terminator, as with the 17-character XM signature.
void add_text(std::vector<std::uint8_t>& b, const char* text, std::size_t width) {
    const std::size_t n = std::strlen(text);
    for (std::size_t i = 0; i < width; ++i) b.push_back(i < n ? text[i] : 0);
}

// XM instrument with one forward-looping 8-bit sample, delta-encoded.
void add_instrument(std::vector<std::uint8_t>& b, const std::vector<std::int8_t>& wave) {
    // Kept so that the header can be padded to its declared size below, whatever the fields before
    // the padding add up to.
    const std::size_t start = b.size();
    add_le32(b, 263);  // instrument header size
    add_text(b, "fixture", 22);
    b.push_back(0);                        // type
    add_le16(b, 1);                        // samples
    add_le32(b, 40);                       // sample header size
    b.resize(b.size() + 96 + 48 + 48, 0);  // key map (all sample 0), envelopes
    b.resize(b.size() + 14, 0);            // envelope counts, points, types (off), vibrato
    add_le16(b, 0);                        // fade-out
    // The fields so far take 241 bytes, so this adds 22 zeros. The sample header must begin
    // exactly 263 bytes after start, because a reader skips ahead by the declared size.
    b.resize(start + 263, 0);              // reserved
    add_le32(b, static_cast<std::uint32_t>(wave.size()));  // length
    add_le32(b, 0);                                        // loop start
    // The loop spans the whole wave, so a held note keeps sounding until something stops it.
    add_le32(b, static_cast<std::uint32_t>(wave.size()));  // loop length
    b.push_back(64);                                       // volume
    b.push_back(0);                                        // finetune
    b.push_back(1);                                        // forward loop, 8-bit
    b.push_back(128);                                      // panning
    b.push_back(0);                                        // relative note
    b.push_back(0);                                        // reserved
    add_text(b, "wave", 22);
    std::int8_t previous = 0;
    for (std::int8_t s : wave) {
        // Stores the difference modulo 256. The square's drop from 90 to -90 is -180, stored as
        // 76; a reader adding in 8 bits gets 90 + 76 = 166, which is -90 again.
        b.push_back(static_cast<std::uint8_t>(s - previous));
        previous = s;
    }
}

// A default cell is an empty one. Notes run from 1 to 96, and 97 is the XM key-off.
struct Cell {
    int note = 0, instrument = 0, effect = 0, param = 0;
};

// A whole XM file from per-pattern cells [pattern][row][channel]; the order list plays each
// pattern once, in order.
std::vector<std::uint8_t> build_xm(const std::vector<std::vector<std::vector<Cell>>>& patterns,
                                   int channels) {
    std::vector<std::uint8_t> b;
    add_text(b, "Extended Module: ", 17);
    add_text(b, "fixture", 20);
    b.push_back(0x1A);
    add_text(b, "tests", 20);
    add_le16(b, 0x0104);
    // The header size counts from its own field: 4 bytes here, eight 16-bit fields and the
    // 256-byte order table make 276.
    add_le32(b, 276);
    add_le16(b, static_cast<int>(patterns.size()));  // song length
    add_le16(b, 0);                                  // restart position
    add_le16(b, channels);
    add_le16(b, static_cast<int>(patterns.size()));
    add_le16(b, 2);    // instruments
    add_le16(b, 0);    // flags: Amiga frequency table
    add_le16(b, 6);    // speed
    add_le16(b, 125);  // BPM
    // The table has a fixed 256 entries whatever the song length; those past the last pattern are
    // filled with 0 and lie outside the song.
    for (int o = 0; o < 256; ++o) b.push_back(o < static_cast<int>(patterns.size()) ? o : 0);
    for (const auto& rows : patterns) {
        // Pattern header size, itself included: 4 for this field, 1 for the packing type, 2 for
        // the row count and 2 for the data size.
        add_le32(b, 9);
        b.push_back(0);
        add_le16(b, static_cast<int>(rows.size()));
        // Cells are written unpacked at five bytes each, so 16 rows of 4 channels give 320. This
        // holds only if each row has exactly channels cells, and the product must fit 16 bits.
        add_le16(b, static_cast<int>(rows.size()) * channels * 5);
        for (const auto& row : rows) {
            for (const Cell& c : row) {
                // Notes stay below 128, so the top bit is clear. That bit would mark a packed
                // cell; without it a reader takes five plain bytes: note, instrument, volume
                // column, effect, parameter.
                b.push_back(static_cast<std::uint8_t>(c.note));
                b.push_back(static_cast<std::uint8_t>(c.instrument));
                b.push_back(0);
                b.push_back(static_cast<std::uint8_t>(c.effect));
                b.push_back(static_cast<std::uint8_t>(c.param));
            }
        }
    }
    // One period each of 32 samples. The saw climbs from -96 to -96 + 6 * 31 = 90, within the
    // signed 8-bit range.
    std::vector<std::int8_t> square(32), saw(32);
    for (int i = 0; i < 32; ++i) {
        square[i] = i < 16 ? 90 : -90;
        saw[i] = static_cast<std::int8_t>(-96 + 6 * i);
    }
    // The order fixes the numbers cells use: instrument 1 is the square, 2 the saw. The header's
    // instrument count must match these calls.
    add_instrument(b, square);
    add_instrument(b, saw);
    return b;
}

// Derives the file and the expected cells from the same patterns, so the two cannot drift apart.
// The order list plays the patterns in sequence, so a pattern's index is also its order, and speed
// needs one entry per pattern.
Module finish(const std::vector<std::vector<std::vector<Cell>>>& patterns, int channels,
              std::vector<int> speed) {
    Module m;
    m.bytes = build_xm(patterns, channels);
    m.channels = channels;
    m.speed = std::move(speed);
    for (const auto& rows : patterns) {
        auto& order = m.cells.emplace_back();
        for (const auto& row : rows) {
            auto& cells = order.emplace_back();
            for (const Cell& c : row) {
                // The file's key-off, 97, is expected back as 255. The shift binds tighter than
                // the or, so note 2 with instrument 1 becomes 0x0102.
                const int note = c.note == 97 ? 255 : c.note;
                cells.push_back(static_cast<std::uint16_t>(note | c.instrument << 8));
            }
        }
    }
    return m;
}

}  // namespace

// Init multiplies the zero-based song number by 30 as (16 * A - A) * 2, then adds 20: A = 2 gives
// 32, 30, 60, 80. SEC and CLC are needed because the shifts and the subtraction leave their own
// carry. A may go up to 7 (base 230); 8 would give 260 and wrap in the 8-bit register.
std::vector<std::uint8_t> make_psid(const PsidOptions& options) {
    // Position independent: variables in zero page ($FB base, $FC counter), no jumps.
    const std::vector<std::uint8_t> init = {
        0x85, 0xFB,                    // STA $FB        song number
        0x0A,                          // ASL A          A * 2
        0x0A,                          // ASL A          A * 4
        0x0A,                          // ASL A          A * 8
        0x0A,                          // ASL A          A * 16
        0x38,                          // SEC
        0xE5, 0xFB,                    // SBC $FB        A * 15
        0x0A,                          // ASL A          A * 30
        0x18,                          // CLC
        0x69, 20,                      // ADC #20
        0x85, 0xFB,                    // STA $FB        base
        0xA9, 0x00, 0x85, 0xFC,        // counter = 0
        0x8D, 0x00, 0xD4,              // STA $D400      frequency low
        0x8D, 0x05, 0xD4,              // STA $D405      attack 0, decay 0
        0xA5, 0xFB, 0x8D, 0x01, 0xD4,  // frequency high = base
        0xA9, 0xF0, 0x8D, 0x06, 0xD4,  // sustain 15, release 0
        0xA9, 0x0F, 0x8D, 0x18, 0xD4,  // volume 15
        0xA9, 0x11, 0x8D, 0x04, 0xD4,  // triangle, gate on
        0x60,                          // RTS
    };
    // The counter rises before it is read, so the first call writes base + 1. The sum is 8-bit:
    // from base 20, call 235 writes 255 and call 236 wraps to 0.
    const std::vector<std::uint8_t> play = {
        0xE6, 0xFC,        // INC $FC
        0xA5, 0xFC,        // LDA $FC
        0x18,              // CLC
        0x65, 0xFB,        // ADC $FB
        0x8D, 0x01, 0xD4,  // STA $D401
        0x60,              // RTS
    };
    std::vector<std::uint8_t> b(0x7C, 0);
    std::memcpy(b.data(), "PSID", 4);
    put_be16(b, 4, 2);     // version
    put_be16(b, 6, 0x7C);  // data offset
    put_be16(b, 8, 0);     // load address: from the data
    put_be16(b, 10, options.load_address);
    // Play follows init directly. Init is 46 bytes, so a load address of 0x1000 puts play at
    // 0x102E; the two address bytes leading the data are not loaded and do not count.
    put_be16(b, 12, options.load_address + static_cast<int>(init.size()));
    put_be16(b, 14, options.songs);
    put_be16(b, 16, options.start_song);
    std::memcpy(&b[22], "fixture", 7);
    put_be16(b, 118, 0x0014);  // PAL, 6581
    // The address that the zero in the header defers to, low byte first, unlike the big-endian
    // header fields.
    b.push_back(static_cast<std::uint8_t>(options.load_address));
    b.push_back(static_cast<std::uint8_t>(options.load_address >> 8));
    b.insert(b.end(), init.begin(), init.end());
    b.insert(b.end(), play.begin(), play.end());
    return b;
}

// No voice is ever gated on, so only the filter and volume registers are touched.
std::vector<std::uint8_t> make_quiet_psid(std::uint8_t route, std::uint8_t mode_volume) {
    const std::vector<std::uint8_t> code = {
        0xA9, 0x40,        0x8D, 0x16, 0xD4,  // cutoff high byte
        0xA9, route,       0x8D, 0x17, 0xD4,  // routing and resonance
        0xA9, mode_volume, 0x8D, 0x18, 0xD4,  // mode and volume
        0x60,                                 // RTS: end of init
        0x60,                                 // RTS: play
    };
    std::vector<std::uint8_t> b(0x7C, 0);
    std::memcpy(b.data(), "PSID", 4);
    put_be16(b, 4, 2);
    put_be16(b, 6, 0x7C);
    put_be16(b, 8, 0);
    put_be16(b, 10, 0x1000);
    // Play is the last byte, the second RTS: 17 bytes of code put it at 0x1010. Code added after
    // it would move the play address.
    put_be16(b, 12, 0x1000 + static_cast<int>(code.size()) - 1);
    put_be16(b, 14, 1);
    put_be16(b, 16, 1);
    put_be16(b, 118, 0x0014);  // PAL, 6581
    b.push_back(0x00);
    b.push_back(0x10);
    b.insert(b.end(), code.begin(), code.end());
    return b;
}

// The 16-bit frequency register steps by the PAL clock over 2^24, and init leaves the low byte 0.
// For high = 21 that is 5376 * 985248 / 16777216, about 315.7 Hz.
double sid_pitch(int high) { return high * 256.0 * 985248.0 / 16777216.0; }

Module make_module() {
    constexpr int channels = 4, rows = 16;
    std::vector<std::vector<std::vector<Cell>>> patterns(2);
    for (int p = 0; p < 2; ++p) {
        for (int r = 0; r < rows; ++r) {
            auto& row = patterns[p].emplace_back();
            for (int c = 0; c < channels; ++c) {
                const int n = (p * rows + r) * channels + c;  // 0..127
                // Gives notes 2 to 95, leaving 1 and 96 free for the edge cells set below.
                // Instruments alternate along both rows and channels.
                row.push_back(Cell{2 + n % 94, 1 + (r + c) % 2, 0, 0});
            }
        }
    }
    patterns[0][0][0].note = 1;   // C-0, lowest
    patterns[0][5][1] = Cell{};   // empty cell
    patterns[1][3][2].note = 97;  // key-off
    // Cleared so that the expected cell is a plain 255 with no instrument in its high byte.
    patterns[1][3][2].instrument = 0;
    patterns[1][7][3].note = 96;      // B-7, highest
    // This must agree with the second entry of the speed list passed to finish, or row_of_block
    // would place the rows of order 1 wrongly.
    patterns[1][0][0].effect = 0x0F;  // speed 3
    patterns[1][0][0].param = 3;
    patterns[1][0][1].effect = 0x10;  // global volume 0
    patterns[1][0][1].param = 0;
    return finish(patterns, channels, {6, 3});
}

Module make_other_module() {
    constexpr int channels = 3;
    std::vector<std::vector<std::vector<Cell>>> patterns(1);
    for (int r = 0; r < 8; ++r) {
        auto& row = patterns[0].emplace_back();
        for (int c = 0; c < channels; ++c) row.push_back(Cell{60 + r + 10 * c, 2, 0, 0});
    }
    return finish(patterns, channels, {6});
}

// A right_note of 0 drops the fifth channel altogether instead of leaving it empty.
Module make_panned_module(int right_note) {
    constexpr int left_channels = 4, rows = 16;
    constexpr int set_panning = 0x08, hard_left = 0x00, hard_right = 0xFF;
    const int channels = left_channels + (right_note != 0 ? 1 : 0);
    std::vector<std::vector<std::vector<Cell>>> patterns(1);
    for (int r = 0; r < rows; ++r) patterns[0].emplace_back(channels);  // held from row 0 on
    auto& first = patterns[0][0];
    // Note and panning share the first row, so the sound starts on its side. The later rows are
    // empty and the samples loop, so it holds through the pattern.
    for (int c = 0; c < left_channels; ++c) first[c] = Cell{49, 1, set_panning, hard_left};
    if (right_note != 0) first[left_channels] = Cell{right_note, 2, set_panning, hard_right};
    return finish(patterns, channels, {6});
}

std::vector<std::uint8_t> make_mod() {
    constexpr int wave_words = 16;
    std::vector<std::uint8_t> b;
    add_text(b, "fixture", 20);
    for (int s = 0; s < 31; ++s) {  // sample headers, lengths in words
        const bool used = s == 0;
        add_text(b, used ? "wave" : "", 22);
        // Lengths count 16-bit words: 16 here means the 32 bytes of wave data appended at the end.
        add_be16(b, used ? wave_words : 0);  // length
        b.push_back(0);                      // finetune
        b.push_back(64);                     // volume
        add_be16(b, 0);                      // loop start
        add_be16(b, used ? wave_words : 1);  // loop length (1: none)
    }
    b.push_back(1);               // song length
    b.push_back(127);             // restart
    b.resize(b.size() + 128, 0);  // order list: pattern 0
    add_text(b, "M.K.", 4);
    const std::size_t pattern = b.size();
    // One pattern of 64 rows, 4 channels and 4 bytes a cell: 1024 zero bytes, of which only the
    // first cell is then filled in.
    b.resize(pattern + 64 * 4 * 4, 0);
    constexpr int period = 428;  // C-2
    // The sample number is split around the period: its high nibble shares this byte with the top
    // period bits, its low nibble sits in the third byte. 428 is 0x1AC, so the cell reads 01 AC 10
    // 00.
    b[pattern] = period >> 8;    // sample 1 (high nibble 0), period
    b[pattern + 1] = period & 0xFF;
    b[pattern + 2] = 0x10;  // sample 1 (low nibble), no effect
    // Plain signed bytes, not deltas as in XM; 166 is 256 - 90.
    for (int i = 0; i < 2 * wave_words; ++i) b.push_back(i < wave_words ? 90 : 166);  // +90, -90
    return b;
}

// Turns the block into a tick, then takes off whole orders until the tick falls inside one. For
// make_module, block 100 is tick 88400 / 882 = 100; order 0 uses 16 * 6 = 96, and the remaining 4
// at speed 3 give order 1, row 1. Block 144 is past the 96 + 48 ticks and gives -1.
std::array<int, 2> row_of_block(const Module& module, int block) {
    int tick = static_cast<int>(884LL * block / 882);
    for (std::size_t order = 0; order < module.cells.size(); ++order) {
        const int rows = static_cast<int>(module.cells[order].size());
        const int ticks = rows * module.speed[order];
        if (tick < ticks) return {static_cast<int>(order), tick / module.speed[order]};
        tick -= ticks;
    }
    return {-1, 0};
}

// count covers all values, not frames: with interleaved stereo, pass stride 2 and point samples at
// the wanted channel.
double pitch_hz(const std::int16_t* samples, int count, int stride) {
    const int n = count / stride;
    if (n < 3) return 0;
    double mean = 0, power = 0;
    for (int i = 0; i < n; ++i) mean += samples[i * stride];
    mean /= n;
    for (int i = 0; i < n; ++i) power += std::pow(samples[i * stride] - mean, 2);
    // Hysteresis: a crossing counts only after the signal has been well below the mean, so
    // small ripples around it are not taken for periods.
    const double hysteresis = 0.3 * std::sqrt(power / n);
    double first = -1, last = -1;
    int crossings = 0;
    bool armed = false;
    for (int i = 1; i < n; ++i) {
        const double a = samples[(i - 1) * stride] - mean, b = samples[i * stride] - mean;
        if (b < -hysteresis) armed = true;
        if (armed && a < 0 && b >= 0) {
            // Places the crossing between the two samples by linear interpolation: a = -30 and b =
            // 10 put it 0.75 of the way. Since a < 0 <= b, the divisor is never zero.
            const double at = i - 1 + a / (a - b);
            if (first < 0) first = at;
            last = at;
            ++crossings;
            armed = false;
        }
    }
    if (crossings < 2 || last <= first) return 0;
    // Crossings bound periods, so 5 crossings span 4 of them; over 400 frames that is a period of
    // 100.
    return (crossings - 1) * static_cast<double>(sample_rate) / (last - first);
}

// The squares are summed in double, as an int would overflow after a few loud samples.
double rms(const std::int16_t* samples, int count) {
    if (count <= 0) return 0;
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / count);
}

std::string temp_path() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/sound_test_XXXXXX";
    // mkstemp replaces the six X's in the string itself and creates the file. Only the descriptor
    // is closed; the file stays for the caller to use and remove.
    const int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    return path;
}

std::vector<std::int16_t> read_samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Halving drops an odd last byte: 5 bytes give 2 samples. The bytes are taken in the machine's
    // own order.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

}  // namespace fixtures
