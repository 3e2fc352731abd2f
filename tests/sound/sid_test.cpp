// The SID routine against a test-driven output: what the tune's init and play routines write is
// what the prepared and refilled buffers hold.
#include "sound/sid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/manual_output.h"
#include "tests/sound/fixtures.h"

namespace {

constexpr int play_samples = 882;
constexpr int buffer_samples = 8 * play_samples;

class Sid : public ::testing::Test {
protected:
    void SetUp() override { sound_use_manual_output(true); }
    void TearDown() override {
        sid_stop();
        sound_use_manual_output(false);
    }

    static void play(const std::vector<std::uint8_t>& tune, int song) {
        sid_play_tune(tune.data(), tune.size(), song);
    }

    // Sets the big-endian header word at `at`.
    static void put_word(std::vector<std::uint8_t>& tune, std::size_t at, unsigned value) {
        tune[at] = static_cast<std::uint8_t>(value >> 8);
        tune[at + 1] = static_cast<std::uint8_t>(value);
    }

    static std::vector<std::int16_t> pull(int samples) {
        std::vector<std::int16_t> out(samples, 1);
        sid_manual_pull(out.data(), samples);
        return out;
    }

    // Pitch in the middle of each play call's stretch of samples, clear of the moments when the
    // play routine changes it (the tune's calls come every 1/50.12 s, close to each stretch's
    // start).
    static std::vector<double> pitches(const std::vector<std::int16_t>& s) {
        std::vector<double> p;
        for (std::size_t at = 0; at + play_samples <= s.size(); at += play_samples) {
            p.push_back(fixtures::pitch_hz(s.data() + at + 200, 600));
        }
        return p;
    }

    // The play call whose pitch a stretch holds, given the song's base: the high byte the pitch
    // stands for, minus the base; -1000 when the pitch is no whole step.
    static int heard_call(double hz, int base) {
        const double high = hz / fixtures::sid_pitch(1);
        if (std::abs(high - std::round(high)) > 0.3) return -1000;
        return static_cast<int>(std::round(high)) - base;
    }

    // Stretch k (0-based, counted from the tune's start) holds play call k + lag, where the lag
    // (0 or 1) depends on how long the start-up takes; stretches 0 and 1 also hold the start-up
    // and are not checked. Returns the lag found in the tune's first stretches.
    static int expect_rising(const std::vector<double>& p, int base) {
        const int lag = p.size() > 3 ? heard_call(p[3], base) - 3 : -1000;
        EXPECT_TRUE(lag == 0 || lag == 1) << "lag " << lag;
        expect_rising_after(p, base, 0, lag);
        return lag;
    }

    // The same for stretches from `first_stretch` on, with a known lag.
    static void expect_rising_after(const std::vector<double>& p, int base, int first_stretch,
                                    int lag) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            const int k = first_stretch + static_cast<int>(i);
            if (k < 2) continue;
            EXPECT_EQ(heard_call(p[i], base), k + lag) << "stretch " << k << ": " << p[i] << " Hz";
        }
    }
};

TEST_F(Sid, PreparedBuffersFollowThePlayRoutineAndRefillsGoOn) {
    play(fixtures::make_psid(), 0);
    sid_resume();
    const auto prepared = pull(2 * buffer_samples);
    EXPECT_GT(fixtures::rms(prepared.data(), buffer_samples), 1000);
    const int lag = expect_rising(pitches(prepared), 20);
    // The third buffer is rendered anew when the first has played: the pitch keeps rising.
    const auto refilled = pull(buffer_samples);
    expect_rising_after(pitches(refilled), 20, 16, lag);
}

TEST_F(Sid, InitRunsWithTheSongInTheAccumulator) {
    const auto tune = fixtures::make_psid({.load_address = 0x1000, .songs = 3, .start_song = 2});
    struct Case {
        int song;
        int base;  // 20 + 30 * (song number - 1)
    };
    for (const Case c : {Case{0, 50}, Case{1, 20}, Case{2, 50}, Case{3, 80}}) {
        play(tune, c.song);
        sid_resume();
        const auto first = pitches(pull(buffer_samples));
        const int call = heard_call(first[4], c.base);
        EXPECT_TRUE(call == 4 || call == 5) << "song " << c.song << ": " << first[4] << " Hz";
    }
}

TEST_F(Sid, LoadAddressComesFromTheFirstTwoDataBytes) {
    for (int address : {0x07E8, 0x1000, 0x2400, 0xC000}) {  // $07E8: the lowest allowed
        const auto tune =
            fixtures::make_psid({.load_address = static_cast<std::uint16_t>(address)});
        play(tune, 0);
        sid_resume();
        const auto p = pitches(pull(buffer_samples));
        expect_rising(p, 20);
    }
}

TEST_F(Sid, SilentUntilResumedAndAfterStop) {
    play(fixtures::make_psid(), 0);
    EXPECT_TRUE(sid_output_open());
    const auto paused = pull(play_samples);
    EXPECT_EQ(fixtures::rms(paused.data(), play_samples), 0);

    sid_resume();
    EXPECT_GT(fixtures::rms(pull(play_samples).data(), play_samples), 1000);

    sid_stop();
    EXPECT_FALSE(sid_output_open());
    EXPECT_EQ(fixtures::rms(pull(play_samples).data(), play_samples), 0);
    sid_stop();    // none open: nothing happens
    sid_resume();  // nothing prepared: stays silent
    EXPECT_EQ(fixtures::rms(pull(play_samples).data(), play_samples), 0);
}

TEST_F(Sid, PlayAgainRestartsFromInit) {
    const auto tune = fixtures::make_psid();
    play(tune, 0);
    sid_resume();
    pull(3 * buffer_samples);
    // Stop then play, and play over a playing tune: both start from play call 1 again.
    sid_stop();
    play(tune, 0);
    sid_resume();
    expect_rising(pitches(pull(buffer_samples)), 20);
    play(tune, 0);
    sid_resume();
    expect_rising(pitches(pull(buffer_samples)), 20);
}

TEST_F(Sid, JunkLoadsNothingAndAGoodTuneStillPlaysAfterwards) {
    const auto good = fixtures::make_psid();
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 40);
    std::vector<std::uint8_t> text(300, 'x');
    std::vector<std::uint8_t> header_only(good.begin(), good.begin() + 0x7C);
    std::vector<std::uint8_t> bad_version = good;
    bad_version[5] = 9;
    for (const auto* junk : {&truncated, &text, &header_only, &bad_version}) {
        play(*junk, 0);
        sid_resume();
        EXPECT_FALSE(sid_output_open());
        EXPECT_EQ(fixtures::rms(pull(play_samples).data(), play_samples), 0);
    }
    sid_play_tune(nullptr, 0, 0);
    EXPECT_FALSE(sid_output_open());

    play(good, 0);
    sid_resume();
    expect_rising(pitches(pull(buffer_samples)), 20);
}

// A header whose fields do not fit its data is refused before libsidplayfp reads it (a data
// offset past the end made the library read out of bounds).
TEST_F(Sid, HeadersThatDoNotFitTheirDataLoadNothing) {
    const auto good = fixtures::make_psid();
    struct Case {
        const char* what;
        std::size_t at;  // big-endian word in the header
        unsigned value;
    };
    const Case cases[] = {
        {"data offset past the end", 6, 0xFFFF},
        {"data offset inside the header", 6, 0x0010},
        {"data offset one past the header", 6, 0x007D},
        {"version 0", 4, 0},
        {"init outside the data", 10, 0x0800},
        {"play outside the data", 12, 0xF000},
        {"no songs", 14, 0},
        {"more than 256 songs", 14, 257},
        {"start song past the songs", 16, 2},
        {"start song 0", 16, 0},
        {"relocation pages past the memory", 0x78, 0xF020},
    };
    for (const Case& c : cases) {
        auto t = good;
        put_word(t, c.at, c.value);
        play(t, 0);
        sid_resume();
        EXPECT_FALSE(sid_output_open()) << c.what;
        EXPECT_EQ(fixtures::rms(pull(play_samples).data(), play_samples), 0) << c.what;
    }
    // The data's own load address (header 0) must be at least $07E8 and leave the data inside the
    // 64 KiB memory, and there must be data after it. The low tunes are whole (init and play
    // inside their data): only where they load is wrong.
    auto zero = fixtures::make_psid({.load_address = 0x0000});
    auto low = fixtures::make_psid({.load_address = 0x07E7});
    auto high = good;
    high[0x7C] = 0x00;
    high[0x7D] = 0xFF;
    auto bare = good;
    bare.resize(0x7C + 2);
    for (const auto* t : {&zero, &low, &high, &bare}) {
        play(*t, 0);
        EXPECT_FALSE(sid_output_open())
            << "load address $" << std::hex << ((*t)[0x7D] << 8 | (*t)[0x7C]);
    }

    play(good, 0);
    sid_resume();
    expect_rising(pitches(pull(buffer_samples)), 20);
}

// Init and play may lie anywhere in the loaded data up to its last byte, and nowhere else.
TEST_F(Sid, InitAndPlayMayBeTheDatasFirstOrLastByteButNoFurther) {
    const auto tune = fixtures::make_quiet_psid(0x00, 0x0F);  // its last byte is play's RTS
    const unsigned first = 0x1000;
    const unsigned last = first + static_cast<unsigned>(tune.size() - 0x7C - 2) - 1;
    struct Case {
        const char* what;
        std::size_t at;  // big-endian word in the header
        unsigned value;
        bool accepted;
    };
    const Case cases[] = {
        {"init at the last byte", 10, last, true},
        {"init one past it", 10, last + 1, false},
        {"play at the last byte", 12, last, true},
        {"play one past it", 12, last + 1, false},
        {"play at the first byte", 12, first, true},
        {"play one before it", 12, first - 1, false},
        {"init one before the first", 10, first - 1, false},
    };
    for (const Case& c : cases) {
        auto t = tune;
        put_word(t, c.at, c.value);
        play(t, 0);
        EXPECT_EQ(sid_output_open(), c.accepted) << c.what;
    }
}

// A freshly reset emulator's output stage starts uncharged, so a tune that plays nothing at all
// came out as a step to the chip's standing level (-9% to -23% of full scale) draining away over
// half a second. Played as from a charged stage, it stays silent.
TEST_F(Sid, ATuneThatPlaysNothingIsSilentFromItsFirstSample) {
    struct Case {
        std::uint8_t route, mode_volume;
    };
    for (const Case c : {Case{0x00, 0x0F}, Case{0x62, 0x1F}, Case{0x00, 0x00}}) {
        const auto tune = fixtures::make_quiet_psid(c.route, c.mode_volume);
        play(tune, 0);
        sid_resume();
        const auto heard = pull(6 * buffer_samples);  // 0.96 s
        double farthest = 0;
        for (std::size_t at = 0; at + 441 <= heard.size(); at += 441) {
            double sum = 0;
            for (std::size_t i = at; i < at + 441; ++i) sum += heard[i];
            farthest = std::max(farthest, std::abs(sum / 441) / 32768);
        }
        EXPECT_LT(farthest, 0.002)
            << "route " << int(c.route) << " mode/volume " << int(c.mode_volume);
    }
}

}  // namespace
