// The players on the real SDL audio device they share: SDL's disk driver captures what it plays
// (stereo), the dummy driver stands for a machine with a sound card, and an unknown driver for one
// without.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "sound/manual_output.h"
#include "sound/sid.h"
#include "sound/xm.h"
#include "tests/sound/fixtures.h"

namespace {

class Device : public ::testing::Test {
protected:
    void SetUp() override { sound_close_device(); }
    void TearDown() override {
        sid_stop();
        xm_stop();
        xm_free();
        sound_close_device();
        if (!capture.empty()) std::remove(capture.c_str());
    }

    // Sends the device output to a fresh capture file.
    void use_disk() {
        capture = fixtures::temp_path();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    }

    // What the device wrote (stereo frames), once it is closed; the capture file goes.
    std::vector<std::int16_t> captured() {
        sound_close_device();
        auto stereo = fixtures::read_samples(capture);
        std::remove(capture.c_str());
        capture.clear();
        stereo.resize(stereo.size() / 2 * 2);
        return stereo;
    }

    // The left side of what the device wrote, once it is closed.
    std::vector<std::int16_t> captured_left() {
        const auto stereo = captured();
        std::vector<std::int16_t> left;
        for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
        return left;
    }

    static void wait_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    std::string capture;
};

TEST_F(Device, DiskCaptureOfTheTuneIsAudibleAtItsPitch) {
    use_disk();
    const auto tune = fixtures::make_psid();
    sid_play_tune(tune.data(), tune.size(), 0);
    ASSERT_TRUE(sid_output_open());
    sid_resume();
    wait_ms(1500);  // the first emulator of a process builds its filter tables first
    sid_stop();
    const auto samples = captured_left();
    ASSERT_GE(samples.size(), 10u * 882);
    // Skip what the driver wrote before the resume; then the first stretches rise a step each.
    std::size_t start = 0;
    while (start < samples.size() && samples[start] == 0) ++start;
    ASSERT_LT(start + 10 * 882, samples.size());
    EXPECT_GT(fixtures::rms(samples.data() + start, 8 * 882), 1000);
    const double step = fixtures::sid_pitch(1);
    for (int k = 4; k < 8; ++k) {
        const double now = fixtures::pitch_hz(samples.data() + start + k * 882 + 200, 600);
        const double next = fixtures::pitch_hz(samples.data() + start + (k + 1) * 882 + 200, 600);
        EXPECT_NEAR(next - now, step, step / 3) << "stretch " << k;
    }
}

TEST_F(Device, DiskCaptureOfTheModuleIsAudible) {
    use_disk();
    const auto m = fixtures::make_module();
    xm_load_from_memory(m.bytes.data(), m.bytes.size());
    xm_play();
    ASSERT_TRUE(xm_output_open());
    wait_ms(400);
    bool heard_a_note = false;
    for (int i = 0; i < 200 && !heard_a_note; ++i, wait_ms(10)) heard_a_note = xm_get_note(0) != 0;
    EXPECT_TRUE(heard_a_note);
    xm_stop();
    EXPECT_EQ(xm_get_note(0), 0);
    const auto samples = captured_left();
    ASSERT_GE(samples.size(), 884u * 10);
    EXPECT_GT(fixtures::rms(samples.data(), static_cast<int>(samples.size())), 500);
}

// The device mixes what the player hands it unchanged, frame for frame and side for side: a
// capture of a module holds the frames a manual pull of the same module gets. One module plays on
// both sides (different notes), one on the left side only, which must leave the right silent.
TEST_F(Device, DiskCaptureOfAModuleIsItsManualPullOnBothSides) {
    constexpr int skip = 4096;       // frames: the start, however the device begins
    constexpr int needle = 256;      // frames that find the reference in the capture
    constexpr int compared = 16384;  // frames compared, all heard well before the stop
    for (int right_note : {60, 0}) {
        const auto m = fixtures::make_panned_module(right_note);
        sound_use_manual_output(true);
        ASSERT_EQ(xm_load_from_memory(m.bytes.data(), m.bytes.size()), 1);
        xm_play();
        std::vector<std::int16_t> reference(2 * (skip + compared));
        xm_manual_pull(reference.data(), skip + compared);
        xm_stop();
        sound_use_manual_output(false);
        bool right_heard = false;
        for (std::size_t i = 1; i < reference.size(); i += 2) right_heard |= reference[i] != 0;
        ASSERT_EQ(right_heard, right_note != 0) << "the fixture's right side";

        use_disk();
        xm_play();
        ASSERT_TRUE(xm_output_open());
        wait_ms(1000);  // about 44,000 frames, the compared ones end after 20,480
        xm_stop();
        const auto heard = captured();
        const auto* ref = reference.data() + 2 * skip;
        const auto found = std::search(heard.begin(), heard.end(), ref, ref + 2 * needle);
        ASSERT_NE(found, heard.end())
            << "right note " << right_note << ": frames not in the capture";
        const std::size_t at = found - heard.begin();
        ASSERT_EQ(at % 2, 0u);
        ASSERT_GE(heard.size(), at + 2 * compared) << "right note " << right_note;
        int differ = 0, first = -1;
        for (int i = 0; i < 2 * compared; ++i) {
            if (heard[at + i] == ref[i]) continue;
            if (differ++ == 0) first = i;
        }
        EXPECT_EQ(differ, 0) << "right note " << right_note << ": first at frame " << first / 2
                             << (first % 2 ? " right" : " left");
    }
}

// The device clips a loud sum at full scale instead of wrapping it round to the other sign: the
// module's left side sits at full scale and the tune (on both sides) adds to it.
TEST_F(Device, ALoudSumOfTwoSourcesClipsAtFullScale) {
    use_disk();
    const auto tune = fixtures::make_psid();
    sid_play_tune(tune.data(), tune.size(), 0);
    sid_resume();
    sid_wait_loaded();
    wait_ms(300);  // the first buffers rendered
    const auto m = fixtures::make_panned_module();
    ASSERT_EQ(xm_load_from_memory(m.bytes.data(), m.bytes.size()), 1);
    xm_play();
    wait_ms(800);
    xm_stop();
    sid_stop();
    const auto heard = captured();
    // Both heard at once: the tune alone on the right, the module at full scale on the left.
    int together = 0;
    for (std::size_t i = 0; i < heard.size(); i += 2) {
        together += heard[i + 1] != 0 && std::abs(heard[i]) > 16384;
    }
    ASSERT_GT(together, 10000);
    // The module's steepest edges move less than 20,000 a frame, the tune's far less; a sum that
    // wraps jumps from one end of the range to the other.
    int steepest = 0;
    for (std::size_t i = 2; i < heard.size(); i += 2) {
        steepest = std::max(steepest, std::abs(heard[i] - heard[i - 2]));
    }
    EXPECT_LT(steepest, 49152);
}

TEST_F(Device, TuneAndModuleShareTheOneDevice) {
    // The dummy driver allows one device at a time; both players are sources on it, so each
    // plays whether or not the other does, and stopping one leaves the other playing.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto tune = fixtures::make_psid();
    const auto m = fixtures::make_module();
    const auto module_heard = [] {
        bool heard = false;
        for (int i = 0; i < 200 && !heard; ++i, wait_ms(10)) {
            heard = (xm_get_note(0) | xm_get_note(1) | xm_get_note(2) | xm_get_note(3)) != 0;
        }
        return heard;
    };
    sid_play_tune(tune.data(), tune.size(), 0);
    sid_resume();
    ASSERT_TRUE(sid_output_open());
    ASSERT_EQ(xm_load_from_memory(m.bytes.data(), m.bytes.size()), 1);
    xm_play();
    EXPECT_TRUE(sid_output_open()) << "the tune stays attached";
    ASSERT_TRUE(xm_output_open());
    EXPECT_TRUE(module_heard()) << "the module plays beside the tune";
    sid_stop();
    EXPECT_TRUE(xm_output_open());
    sid_play_tune(tune.data(), tune.size(), 0);
    sid_resume();
    EXPECT_TRUE(sid_output_open());
    xm_stop();
    xm_play();
    EXPECT_TRUE(module_heard()) << "the module restarts beside the tune";
}

TEST_F(Device, WithoutAnAudioDeviceEveryCallReturnsAndNothingPlays) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    const auto tune = fixtures::make_psid();
    // The first start looks for the device off the caller's thread; once none is found, a
    // start attaches nothing.
    sid_play_tune(tune.data(), tune.size(), 0);
    sid_resume();
    sound_wait_device();
    sid_stop();
    sid_play_tune(tune.data(), tune.size(), 0);
    sid_resume();
    EXPECT_FALSE(sid_output_open());
    sid_stop();

    const auto m = fixtures::make_module();
    xm_load_from_memory(m.bytes.data(), m.bytes.size());
    EXPECT_EQ(xm_get_channels(), 4) << "the module still loads";
    xm_play();
    EXPECT_FALSE(xm_output_open());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(xm_get_note(c), 0);
    xm_stop();
    xm_free();
    EXPECT_EQ(xm_get_channels(), 0);
}

// The mean absolute sample of `frames` stereo frames from `first` on, in percent of full scale.
double level_percent(const std::vector<std::int16_t>& stereo, std::size_t first,
                     std::size_t frames) {
    double sum = 0;
    for (std::size_t i = first * 2; i < (first + frames) * 2; ++i) sum += std::abs(stereo[i]);
    return sum / (frames * 2) / 32768 * 100;
}

TEST_F(Device, AStopFadesOutWhatPlaysInsteadOfCuttingIt) {
    // A cut leaves the music's own level right before the silence, an audible click; a fade of
    // 10 ms leaves almost nothing in its last 2 ms, from full level 12 ms before the silence.
    struct Case {
        const char* player;
        void (*start)();
        int play_ms;
        void (*stop)();
    };
    static const auto tune = fixtures::make_psid();
    static const auto module = fixtures::make_module();
    const Case cases[] = {
        {"tune",
         [] {
             sid_play_tune(tune.data(), tune.size(), 0);
             sid_resume();
         },
         1500, sid_stop},
        {"module",
         [] {
             xm_load_from_memory(module.bytes.data(), module.bytes.size());
             xm_play();
         },
         400, xm_stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        use_disk();
        c.start();
        wait_ms(c.play_ms);
        c.stop();
        wait_ms(100);
        const auto stereo = captured();
        std::size_t silence = stereo.size() / 2;
        while (silence > 0 && stereo[silence * 2 - 1] == 0 && stereo[silence * 2 - 2] == 0) {
            --silence;
        }
        const std::size_t two_ms = 88, fade = 441;
        ASSERT_GT(silence, 4000u) << "nothing played";
        ASSERT_GE(stereo.size() / 2 - silence, two_ms) << "the capture ends in sound";
        const double earlier = level_percent(stereo, silence - fade - two_ms - 44, two_ms);
        const double last = level_percent(stereo, silence - two_ms, two_ms);
        EXPECT_GT(earlier, 1.0) << "the stop came where the sound was quiet anyway";
        EXPECT_LT(last, 0.5);
        EXPECT_LT(last, earlier / 5);
    }
}

}  // namespace
