// The built-in tunes and modules: header fields, loading in the playback libraries, and
// measurements that tell music from noise or silence.
#include "assets/music.h"

#include <gtest/gtest.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/SidTuneInfo.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/music_render/music_measure.h"

namespace {

unsigned be16(const std::uint8_t* p, int at) { return (p[at] << 8) | p[at + 1]; }
unsigned le16(const std::uint8_t* p, int at) { return p[at] | (p[at + 1] << 8); }
unsigned le32(const std::uint8_t* p, int at) { return le16(p, at) | (le16(p, at + 2) << 16); }

// Lines of one of the titles lists, without comments and blank lines.
std::vector<std::string> read_list(const std::string& name) {
    std::ifstream in(std::string(MUSIC_LISTS_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

std::string field(const std::uint8_t* p, int at, int width) {
    std::string s(reinterpret_cast<const char*>(p + at), width);
    s = s.substr(0, s.find('\0'));
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Rendering is slow enough to do once per piece.
const music_measure::XmRender& module_render(int n) {
    static std::map<int, music_measure::XmRender> cache;
    auto it = cache.find(n);
    if (it == cache.end()) {
        it = cache
                 .emplace(n,
                          music_measure::render_xm(music_modules[n], music_module_sizes[n], 400.0))
                 .first;
    }
    return it->second;
}

const music_measure::SidRender& tune_render(int n) {
    static std::map<int, music_measure::SidRender> cache;
    auto it = cache.find(n);
    if (it == cache.end()) {
        it = cache
                 .emplace(n, music_measure::render_sid(music_sid_tunes[n], music_sid_tune_sizes[n],
                                                       30.0))
                 .first;
    }
    return it->second;
}

// ---- tunes --------------------------------------------------------------------------------------

class TuneTest : public ::testing::TestWithParam<int> {};

TEST_P(TuneTest, HeaderHoldsTheFieldsTheReplayRoutineReadsAndTheListedTitle) {
    const int n = GetParam();
    const std::uint8_t* d = music_sid_tunes[n];
    ASSERT_NE(d, nullptr);
    ASSERT_GT(music_sid_tune_sizes[n], 0x7Cu + 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d), 4), "PSID");
    EXPECT_EQ(be16(d, 4), 2u);     // version
    EXPECT_EQ(be16(d, 6), 0x7Cu);  // data offset
    EXPECT_EQ(be16(d, 8), 0u);     // load address: taken from the data
    EXPECT_EQ(le16(d, 0x7C), 0x1000u);
    EXPECT_NE(be16(d, 10), 0u);                      // init
    EXPECT_NE(be16(d, 12), 0u);                      // play
    EXPECT_EQ(be16(d, 14), 1u);                      // songs
    EXPECT_EQ(be16(d, 16), 1u);                      // start song
    EXPECT_EQ(be16(d, 18) << 16 | be16(d, 20), 0u);  // speed: vertical blank
    EXPECT_EQ(be16(d, 0x76), 0x0014u);               // flags: PAL, 6581
    const auto titles = read_list("tunes.txt");
    ASSERT_EQ(titles.size(), static_cast<std::size_t>(music_tune_count));
    EXPECT_EQ(field(d, 0x16, 32), titles[n - 1]);
    EXPECT_EQ(field(d, 0x36, 32), "VELLISAR");
}

TEST_P(TuneTest, LibraryLoaderReadsOneSongAtTheLoadAddressForAPalMachine) {
    const int n = GetParam();
    SidTune tune(music_sid_tunes[n], static_cast<uint_least32_t>(music_sid_tune_sizes[n]));
    ASSERT_TRUE(tune.getStatus()) << tune.statusString();
    const SidTuneInfo* info = tune.getInfo();
    EXPECT_EQ(info->songs(), 1u);
    EXPECT_EQ(info->startSong(), 1u);
    EXPECT_EQ(info->loadAddr(), 0x1000u);
    EXPECT_EQ(info->initAddr(), 0x1000u);
    EXPECT_EQ(info->playAddr(), 0x1003u);
    EXPECT_EQ(info->clockSpeed(), SidTuneInfo::CLOCK_PAL);
    EXPECT_EQ(info->sidModel(0), SidTuneInfo::SIDMODEL_6581);
    EXPECT_STREQ(info->formatString(), "PlaySID one-file format (PSID)");
}

// The output stage starts charged: the DC level (10 ms running mean) moves no farther from
// silence in the first 200 ms than the notes move it anywhere else (an uncharged start stepped
// to 10-22% of full scale).
TEST_P(TuneTest, StartsWithoutAStepBeyondTheMusicsOwn) {
    const auto& r = tune_render(GetParam());
    ASSERT_TRUE(r.loaded) << r.error;
    const auto s = music_measure::measure_audio(r.audio, 1);
    EXPECT_LT(s.start_dc, 0.10);
    EXPECT_LT(s.start_dc, 1.15 * s.song_dc);
}

TEST_P(TuneTest, ThirtySecondsAreMusicWithADozenPitchesOnAllThreeVoices) {
    const auto& r = tune_render(GetParam());
    ASSERT_TRUE(r.loaded) << r.error;
    const auto s = music_measure::measure_audio(r.audio, 1);
    EXPECT_NEAR(s.seconds, 30.0, 0.05);
    EXPECT_GT(s.rms_dbfs, -35.0);
    EXPECT_LE(s.clipped, 10);
    EXPECT_LT(s.longest_silence, 1.5);
    EXPECT_GE(music_measure::sid_pitches(r.registers).size(), 12u);
    for (int v = 0; v < 3; ++v) {
        const auto gated = [v](const auto& regs) {
            const std::uint8_t control = regs[v * 7 + 4];
            return (control & 0x01) && (control & 0xF0) && (regs[v * 7] | regs[v * 7 + 1]);
        };
        const bool sounded = std::any_of(r.registers.begin(), r.registers.end(), gated);
        EXPECT_TRUE(sounded) << "voice " << v + 1 << " never sounds";
    }
}

TEST_P(TuneTest, VoicesPlayInTuneAtConcertPitch) {
    const auto& r = tune_render(GetParam());
    ASSERT_TRUE(r.loaded) << r.error;
    // Vibrato swings a note by up to a quarter tone, so not every frame sits on the pitch; a
    // wrong clock or frequency table would put almost none there.
    EXPECT_GT(music_measure::sid_in_tune_share(r.registers, 15.0), 0.7);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, TuneTest, ::testing::Range(1, music_tune_count + 1));

// ---- modules ------------------------------------------------------------------------------------

class ModuleTest : public ::testing::TestWithParam<int> {};

TEST_P(ModuleTest, HeaderHoldsTheFieldsThePlayerReadsAndTheListedTitle) {
    const int n = GetParam();
    const std::uint8_t* d = music_modules[n];
    ASSERT_NE(d, nullptr);
    ASSERT_GT(music_module_sizes[n], 336u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d), 17), "Extended Module: ");
    EXPECT_EQ(d[37], 0x1A);
    EXPECT_EQ(le16(d, 58), 0x0104u);
    EXPECT_EQ(le32(d, 60), 276u);
    EXPECT_EQ(le16(d, 68), 4u);    // channels
    EXPECT_EQ(le16(d, 74), 0u);    // flags: Amiga frequency table
    EXPECT_EQ(le16(d, 76), 6u);    // speed
    EXPECT_EQ(le16(d, 78), 125u);  // BPM
    const auto modules = read_list("modules.txt");
    ASSERT_GE(modules.size(), static_cast<std::size_t>(n));
    const std::string line = modules[n - 1];
    const std::size_t a = line.find('|'), b = line.find('|', a + 1);
    EXPECT_EQ(line.substr(0, a), std::to_string(n));
    EXPECT_EQ(field(d, 17, 20), line.substr(a + 1, b - a - 1));
}

TEST_P(ModuleTest, LoadsWithFourChannelsAndPlaysTwoToThreeMinutesBeforeItLoops) {
    const auto& r = module_render(GetParam());
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.channels, 4);
    EXPECT_EQ(r.speed, 6);
    EXPECT_EQ(r.bpm, 125);
    EXPECT_TRUE(r.looped);
    EXPECT_GE(r.seconds_before_loop, 120.0);
    EXPECT_LE(r.seconds_before_loop, 185.0);
}

TEST_P(ModuleTest, MostNotesLieInTheRangeThatMovesTheSpectrumBars) {
    const auto& r = module_render(GetParam());
    ASSERT_TRUE(r.loaded);
    ASSERT_GT(r.notes.size(), 200u);
    const auto in_range = std::count_if(r.notes.begin(), r.notes.end(),
                                        [](int note) { return note >= 46 && note <= 83; });
    EXPECT_GT(static_cast<double>(in_range) / r.notes.size(), 0.75);
    // And the notes spread over the bars instead of striking one or two of them.
    std::vector<int> distinct(r.notes.begin(), r.notes.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GE(distinct.size(), 15u);
}

TEST_P(ModuleTest, SoundsLikeMusicNoClippingNoLongSilence) {
    const auto& r = module_render(GetParam());
    ASSERT_TRUE(r.loaded);
    const auto s = music_measure::measure_audio(r.audio, 2);
    EXPECT_GT(s.rms_dbfs, -30.0);
    EXPECT_LE(s.clipped, 10);
    EXPECT_LT(s.longest_silence, 1.0);
    EXPECT_GE(s.tempo_bpm, 60.0);
}

// The render goes 3 s past the loop point, so a gap at the end of the song shows as silence.
TEST_P(ModuleTest, ComesRoundWithoutAGap) {
    const auto& r = module_render(GetParam());
    ASSERT_TRUE(r.loaded);
    ASSERT_TRUE(r.looped);
    EXPECT_LT(music_measure::measure_audio(r.audio, 2).longest_silence, 0.1);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, ModuleTest, ::testing::Range(1, music_module_count + 1));

}  // namespace
