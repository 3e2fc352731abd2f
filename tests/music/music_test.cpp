// The built-in tunes and modules: header fields, loading in the playback libraries, and
// measurements that tell music from noise or silence.
#include "assets/music.h"
#include "music_measure.h"

#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/SidTuneInfo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

unsigned le16(const std::uint8_t* p, int at) { return p[at] | (p[at + 1] << 8); }
unsigned le32(const std::uint8_t* p, int at) { return le16(p, at) | (le16(p, at + 2) << 16); }

// Lines of one of the titles lists, without comments and blank lines.
std::vector<std::string> read_list(const std::string& name) {
    std::ifstream in(std::string(MUSIC_LISTS_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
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
    if (it == cache.end())
        it = cache.emplace(n, music_measure::render_xm(music_modules[n], music_module_sizes[n],
                                                       400.0)).first;
    return it->second;
}

// ---- modules -------------------------------------------------------------------------------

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
    EXPECT_EQ(le16(d, 68), 4u);   // channels
    EXPECT_EQ(le16(d, 74), 0u);   // flags: Amiga frequency table
    EXPECT_EQ(le16(d, 76), 6u);   // speed
    EXPECT_EQ(le16(d, 78), 125u); // BPM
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

INSTANTIATE_TEST_SUITE_P(BuiltIn, ModuleTest, ::testing::Range(1, 2));

}  // namespace
