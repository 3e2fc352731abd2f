// Mutated tunes and modules through the two loaders, built with AddressSanitizer and
// UndefinedBehaviorSanitizer: any out-of-bounds read, use after free or undefined operation in our
// code or in what libsidplayfp and libxmp do with the data ends the run with a report. The
// mutations are seeded, so a failing input can be made again: SOUND_FUZZ_SEED picks the seed
// (default 45) and SOUND_FUZZ_INPUTS the number of inputs of each kind (default 300; the
// fuzz_sound_long target runs 10,000 of each).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "sound/manual_output.h"
#include "sound/sid.h"
#include "sound/xm.h"
#include "tests/sound/fixtures.h"
#ifdef FUZZ_WITH_BUILTIN_MUSIC
#include "assets/music.h"
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

std::int64_t env_number(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    // A value for a header field: the edges a lying header uses, or anything.
    unsigned field_value(std::size_t size) {
        const unsigned edges[] = {0,      1,      2,      0x7C,   0x7D,   0x76,   0xFF,   0x100,
                                  0x7FFF, 0x8000, 0xFFFF, 0xFFFE, 0x1000, 0x0FFF, 0x07E7, 0x07E8};
        switch (below(4)) {
            case 0: return static_cast<unsigned>(size + below(5)) - 2;
            case 1: return static_cast<unsigned>(random_() & 0xFFFF);
            default: return edges[below(static_cast<int>(std::size(edges)))];
        }
    }

    // One to four changes: a header field set (big- or little-endian, the file's kind), the
    // little-endian word just after the header set (a tune's own load address), a random byte, a
    // cut, a stretch of random bytes, or bytes 6-7 set to 0xFFFF.
    Bytes mutate(Bytes data, std::size_t header, bool big_endian) {
        const int changes = 1 + below(4);
        for (int c = 0; c < changes && !data.empty(); ++c) {
            switch (below(7)) {
                case 0:
                case 1: set_word(data, 4 + below(static_cast<int>(header - 5)), big_endian); break;
                case 2:
                    data[below(static_cast<int>(data.size()))] =
                        static_cast<std::uint8_t>(random_());
                    break;
                case 3: data.resize(below(static_cast<int>(data.size()) + 1)); break;
                case 4: set_word(data, header, false); break;
                case 5: {
                    const std::size_t at = below(static_cast<int>(data.size()));
                    const std::size_t n = std::min<std::size_t>(data.size() - at, 1 + below(64));
                    for (std::size_t i = 0; i < n; ++i) {
                        data[at + i] = static_cast<std::uint8_t>(random_());
                    }
                    break;
                }
                default:
                    if (data.size() > 7) data[6] = data[7] = 0xFF;
                    break;
            }
        }
        return data;
    }

private:
    // Sets the word at `at`, where it fits, to a field value.
    void set_word(Bytes& data, std::size_t at, bool big_endian) {
        if (at + 1 >= data.size()) return;
        const unsigned v = field_value(data.size());
        data[at + (big_endian ? 0 : 1)] = static_cast<std::uint8_t>(v >> 8);
        data[at + (big_endian ? 1 : 0)] = static_cast<std::uint8_t>(v);
    }

    std::mt19937_64 random_;
};

std::vector<Bytes> tunes() {
    std::vector<Bytes> out = {
        fixtures::make_psid(),
        fixtures::make_psid({.load_address = 0xC000, .songs = 3, .start_song = 2})};
#ifdef FUZZ_WITH_BUILTIN_MUSIC
    for (int n = 1; n <= music_tune_count; ++n) {
        out.emplace_back(music_sid_tunes[n], music_sid_tunes[n] + music_sid_tune_sizes[n]);
    }
#endif
    return out;
}

std::vector<Bytes> modules() {
    std::vector<Bytes> out = {fixtures::make_module().bytes, fixtures::make_other_module().bytes};
#ifdef FUZZ_WITH_BUILTIN_MUSIC
    for (int n = 1; n <= music_module_count; ++n) {
        out.emplace_back(music_modules[n], music_modules[n] + music_module_sizes[n]);
    }
#endif
    return out;
}

class Fuzz : public ::testing::Test {
protected:
    void SetUp() override { sound_use_manual_output(true); }
    void TearDown() override {
        sid_stop();
        xm_stop();
        xm_free();
        sound_use_manual_output(false);
    }
    const long inputs = env_number("SOUND_FUZZ_INPUTS", 300);
    const std::uint64_t seed = static_cast<std::uint64_t>(env_number("SOUND_FUZZ_SEED", 45));
};

TEST_F(Fuzz, MutatedTunesThroughSidPlayTune) {
    Mutator mutator(seed);
    const auto bases = tunes();
    std::int64_t accepted = 0;
    for (std::int64_t i = 0; i < inputs; ++i) {
        const Bytes tune =
            mutator.mutate(bases[mutator.below(static_cast<int>(bases.size()))], 0x7C, true);
        sid_play_tune(tune.data(), tune.size(), mutator.below(4));
        sid_resume();
        accepted += sid_output_open();
        // The routine's thread builds the emulator and runs init and the first play calls; the
        // next start makes them stale.
        sid_wait_loaded();
    }
    sid_stop();
    std::printf("%ld mutated tunes, %ld accepted, seed %llu\n", inputs, accepted,
                static_cast<unsigned long long>(seed));
    // The unchanged tunes still play after all that.
    const Bytes good = fixtures::make_psid();
    sid_play_tune(good.data(), good.size(), 0);
    sid_resume();
    std::vector<std::int16_t> heard(8 * 882);
    sid_manual_pull(heard.data(), static_cast<int>(heard.size()));
    EXPECT_GT(fixtures::rms(heard.data(), static_cast<int>(heard.size())), 1000);
}

TEST_F(Fuzz, MutatedModulesThroughXmLoadFromMemory) {
    Mutator mutator(seed + 1);
    const auto bases = modules();
    std::int64_t loaded = 0;
    std::vector<std::int16_t> block(884 * 2);
    for (std::int64_t i = 0; i < inputs; ++i) {
        const Bytes module =
            mutator.mutate(bases[mutator.below(static_cast<int>(bases.size()))], 80, false);
        xm_stop();
        xm_free();
        const int result = xm_load_from_memory(module.data(), module.size());
        ASSERT_TRUE(result == 0 || result == 1);
        if (result == 0) {
            EXPECT_EQ(xm_get_channels(), 0);
            continue;
        }
        ++loaded;
        // Play what loaded for a few blocks and read its cells, as the viewer would.
        xm_play();
        for (int b = 0; b < 3; ++b) {
            xm_manual_pull(block.data(), 884);
            for (int c = 0; c < xm_get_channels(); ++c) xm_get_note(c);
        }
    }
    std::printf("%ld mutated modules, %ld loaded, seed %llu\n", inputs, loaded,
                static_cast<unsigned long long>(seed + 1));
    const auto good = fixtures::make_module();
    xm_stop();
    xm_free();
    EXPECT_EQ(xm_load_from_memory(good.bytes.data(), good.bytes.size()), 1);
    EXPECT_EQ(xm_get_channels(), 4);
}

}  // namespace
