/*
 * Follows notes from the sound channels through bar heights to painted pixels. A bar is stored as
 * the frame row of its top, so a smaller number is a taller bar. Feeding notes subtracts from that
 * row; drawing first lets the bar sink by 2, limits it to 133 through 149, then paints from the
 * top down to row 147. update_spectrum does both for one frame. Bars, gradients and frame live in
 * the global state, so tests set them up before calling and read them back afterwards.
 */
#include "engine/spectrum.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/state.h"
#include "tests/fakes/fake_sound.h"

namespace {

constexpr Pixel sentinel = 0x00ABCDEF;

class Spectrum : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        fake_sound::reset();
        state.spectrum_bar_count = 40;
        state.spectrum_bar_pitch = 12;
        state.spectrum_bars.assign(40, 0.0);
        state.module_channels = 4;
        // Gradients are indexed by frame row, not by distance from the bar's top. The two ramps
        // use different channels, so a colour taken from the wrong skin is noticed, and neither
        // ramp ever equals the sentinel.
        for (int r = 133; r <= 148; ++r) {
            state.spectrum_gradient[1][r] = 0x010000 * r;      // red ramp
            state.spectrum_gradient[2][r] = 0x000100 * r + 7;  // green ramp
        }
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
        // Runs after the bar count and array are set, and leaves every bar at row 147.
        spectrum_reset();
    }

    static Pixel at(int x, int y) { return state.frame_buffer[y * frame_width + x]; }

    // Rows of column x that are no longer the sentinel, top to bottom.
    static std::vector<int> painted_rows(int x) {
        std::vector<int> rows;
        for (int y = 0; y < frame_height; ++y) {
            if (at(x, y) != sentinel) rows.push_back(y);
        }
        return rows;
    }

    // Both ends are included, so rows(147, 147) is a single row.
    static std::vector<int> rows(int first, int last) {
        std::vector<int> r;
        for (int y = first; y <= last; ++y) r.push_back(y);
        return r;
    }
};

TEST_F(Spectrum, NotesLiftTheirBarAndItsNeighbours) {
    struct Case {
        int note;
        int bar;  // the bar lifted by 4, or -1 when nothing moves
    };
    // The bar is the note minus 45: 46 gives bar 1 and 83 gives bar 38. Notes 45 and 84 would hit
    // the outermost bars 0 and 39, but are ignored, so a lifted bar has a neighbour on both sides.
    const Case cases[] = {{46, 1}, {83, 38},  {60, 15}, {45, -1}, {84, -1},
                          {0, -1}, {255, -1}, {1, -1},  {96, -1}};
    for (const Case& c : cases) {
        // Lifts accumulate in the bars, so each case has to start again from 147.
        spectrum_reset();
        fake_sound::set_note(0, c.note | 0x0500);  // the instrument byte is ignored
        spectrum_feed_notes();
        for (int i = 0; i < 40; ++i) {
            double lift = 0;
            if (i == c.bar) lift = 4;
            if (c.bar >= 0 && (i == c.bar - 1 || i == c.bar + 1)) lift = 3;
            EXPECT_EQ(state.spectrum_bars[i], 147 - lift) << "note " << c.note << " bar " << i;
        }
    }
}

TEST_F(Spectrum, ChannelsAddUpAndOnlyTheModulesChannelsAreRead) {
    fake_sound::set_note(0, 70);
    fake_sound::set_note(2, 70);
    fake_sound::set_note(3, 50);
    fake_sound::set_note(4, 60);  // beyond module_channels: never heard
    spectrum_feed_notes();
    // Two channels play note 70, so bar 25 rises by 4 twice and its neighbours by 3 twice.
    EXPECT_EQ(state.spectrum_bars[25], 147 - 8);
    EXPECT_EQ(state.spectrum_bars[24], 147 - 6);
    EXPECT_EQ(state.spectrum_bars[26], 147 - 6);
    EXPECT_EQ(state.spectrum_bars[5], 147 - 4);
    EXPECT_EQ(state.spectrum_bars[15], 147);

    spectrum_reset();
    // The fake still holds all four notes; with two channels only the note on channel 0 counts.
    state.module_channels = 2;
    spectrum_feed_notes();
    EXPECT_EQ(state.spectrum_bars[25], 147 - 4);
    EXPECT_EQ(state.spectrum_bars[5], 147);
}

TEST_F(Spectrum, FirstDrawAfterResetPaintsNothing) {
    spectrum_draw();
    // The bars sink from 147 to 149, below the last painted row.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(state.spectrum_bars[i], 149) << "bar " << i;
    for (int x = 150; x < 650; ++x) EXPECT_TRUE(painted_rows(x).empty()) << "column " << x;
}

TEST_F(Spectrum, BarLiftedAboveTheClampIsPaintedFromRow133) {
    // 120 sinks to 122, which is still above the limit and becomes 133.
    state.spectrum_bars[3] = 120;
    spectrum_draw();
    EXPECT_EQ(state.spectrum_bars[3], 133);
    // Bar i starts at column 157 + 12 * i with one gap column, then has 11 painted ones: 194 to
    // 204 for bar 3.
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(painted_rows(157 + 36 + k), rows(133, 147)) << "k " << k;
    }
    for (int r = 133; r <= 147; ++r) EXPECT_EQ(at(158 + 36, r), state.spectrum_gradient[1][r]);
    // The gap column before the bar and the column after it stay untouched.
    EXPECT_TRUE(painted_rows(157 + 36).empty());
    EXPECT_TRUE(painted_rows(157 + 48).empty());
}

TEST_F(Spectrum, SingleHitPaintsRow147OnceThenNothing) {
    spectrum_draw();  // every bar to rest at 149
    fake_sound::set_note(0, 45 + 20);
    spectrum_feed_notes();
    // Silences the channel so that only one lift is in play: 149 - 4 = 145, then 147 after the
    // draw.
    fake_sound::set_note(0, 0);
    EXPECT_EQ(state.spectrum_bars[20], 145);
    spectrum_draw();
    EXPECT_EQ(state.spectrum_bars[20], 147);
    EXPECT_EQ(painted_rows(157 + 240 + 5), rows(147, 147));
    // Neighbours lifted by 3 from 149 reach 146, fall to 148 and paint nothing.
    EXPECT_EQ(state.spectrum_bars[19], 148);
    EXPECT_TRUE(painted_rows(157 + 228 + 5).empty());

    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
    spectrum_draw();
    EXPECT_EQ(state.spectrum_bars[20], 149);
    EXPECT_TRUE(painted_rows(157 + 240 + 5).empty());
}

TEST_F(Spectrum, HeldNoteClimbsTwoRowsAFrameUntilTheClampThenSinks) {
    spectrum_draw();  // 149
    fake_sound::set_note(1, 45 + 10);
    std::vector<double> tops;
    for (int frame = 0; frame < 12; ++frame) {
        update_spectrum();
        tops.push_back(state.spectrum_bars[10]);
    }
    // Each frame lifts by 4 and sinks by 2, a net climb of 2. At 133 the sum gives 131, which the
    // limit brings back to 133.
    EXPECT_EQ(tops,
              (std::vector<double>{147, 145, 143, 141, 139, 137, 135, 133, 133, 133, 133, 133}));
    fake_sound::set_note(1, 0);
    tops.clear();
    for (int frame = 0; frame < 10; ++frame) {
        update_spectrum();
        tops.push_back(state.spectrum_bars[10]);
    }
    EXPECT_EQ(tops, (std::vector<double>{135, 137, 139, 141, 143, 145, 147, 149, 149, 149}));
}

TEST_F(Spectrum, BlackGradientEntriesArePaintedToo) {
    // Zero is an ordinary colour here, unlike in the pointer images, where it marks a transparent
    // pixel.
    state.spectrum_gradient[1][140] = 0;
    state.spectrum_bars[0] = 131;
    spectrum_draw();
    EXPECT_EQ(at(160, 140), 0u);
    EXPECT_EQ(painted_rows(160), rows(133, 147));
}

TEST_F(Spectrum, SecondSkinPaintsTwoRowsLowerInItsOwnColours) {
    for (int skin : {2, 0, 7}) {  // every skin but 1 draws as skin 2
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
        state.current_skin = skin;
        // Set again for each skin because drawing moves the bar, here from 137 to 139.
        state.spectrum_bars[39] = 137;
        spectrum_draw();
        EXPECT_EQ(state.spectrum_bars[39], 139) << "skin " << skin;
        const int x = 157 + 12 * 39 + 11;  // 636, the last painted column
        EXPECT_EQ(painted_rows(x), rows(141, 149)) << "skin " << skin;
        // Only the painted position shifts by two rows; the gradient is still read at the
        // unshifted row, so row 141 shows entry 139.
        for (int r = 139; r <= 147; ++r) EXPECT_EQ(at(x, r + 2), state.spectrum_gradient[2][r]);
        EXPECT_TRUE(painted_rows(x + 1).empty());
    }
}

}  // namespace
