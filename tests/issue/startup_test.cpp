/*
 * Checks what start-up leaves in the global state and on the display, with fakes standing in for
 * the screen and the sound. The fixture clears the state and both fakes, then points the state at
 * the built-in data, before a test calls the set-up steps itself. Texts are set up first and the
 * display is opened after them, and a failed open must end the sequence early. The fakes record
 * what was done, so the tests can also show that no sound has begun.
 */
#include "issue/startup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/state.h"
#include "issue/builtin_data.h"
#include "issue/page_store.h"
#include "tests/fakes/fake_display.h"
#include "tests/fakes/fake_sound.h"

namespace {

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        fake_display::reset();
        fake_sound::reset();
        point_at_builtin_data();
    }
};

// How many times c occurs in text.
int count_of(const std::string& text, char c) {
    // The comparison yields 0 or 1, which is added directly.
    int n = 0;
    for (char t : text) n += t == c;
    return n;
}

}  // namespace

TEST_F(StartUp, TickerLinesAreTheHintAndTheSongOfTheirModule) {
    set_up_texts();
    // The 65 spaces and the 74 characters of the hint make the 139 checked below, so a miscounted
    // literal here is caught before it is compared with the ticker.
    const std::string hint =
        std::string(65, ' ') +
        "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: ";
    ASSERT_EQ(hint.size(), 139u);
    EXPECT_EQ(state.ticker_lines[1], hint + "Excalibur Outrun composed by Quillmoth....");
    EXPECT_EQ(state.ticker_lines[4], hint + "Goy Stole composed by Fennroe.....");
    EXPECT_EQ(state.ticker_lines[5], hint);
    EXPECT_TRUE(state.ticker_lines[0].empty());
}

TEST_F(StartUp, ScrollerTextHasItsLengthAndFivePauseMarkers) {
    set_up_texts();
    EXPECT_EQ(state.scroller_text.size(), 865u);
    // The letter itself is the marker, so a lower-case 'a' anywhere in the scroller's wording
    // would raise this count.
    EXPECT_EQ(count_of(state.scroller_text, 'a'), 5);
    EXPECT_EQ(state.scroller_text.substr(0, 67), std::string(66, ' ') + "a");
    // The tail is 3 spaces and 55 stars, 58 characters, so it starts at 865 - 58 = 807.
    EXPECT_EQ(state.scroller_text.substr(865 - 58), "   " + std::string(55, '*'));
}

TEST_F(StartUp, IntroLinesAndMenu) {
    set_up_texts();
    EXPECT_EQ(state.intro_lines[2], "*     THE MERIDOX     *");
    EXPECT_EQ(state.intro_lines[1].size(), 23u);
    EXPECT_EQ(state.intro_lines[1], state.intro_lines[3]);
    EXPECT_EQ(state.intro_lines[9], "= TRY F1 TO F12 =");
    EXPECT_EQ(state.menu_title, "THE MERIDOX ISSUE 45");
    struct Entry {
        int page;
        const char* label;
        int enabled;
    };
    // Labels are indexed by page number, and only the pages listed here are compared.
    const Entry table[] = {{1, "> Monthly Chart", 1},
                           {9, "> Alltime Overview", 1},
                           {10, "Help", 1},
                           {11, "> This Issues Editorial", 1},
                           {12, "Rules", 1},
                           {17, "> Standard ISO Rules 2010!", 1},
                           {18, "> Interview with Corvane", 0},
                           {20, "> Article here", 0}};
    for (const Entry& e : table) {
        EXPECT_EQ(state.menu_labels[e.page], e.label) << e.page;
        EXPECT_EQ(state.menu_enabled[e.page], e.enabled) << e.page;
    }
    // Exactly one entry starts selected: 11, the page that the run opens with.
    for (int k = 1; k <= 21; ++k) EXPECT_EQ(state.menu_selected[k], k == 11 ? 1 : 0) << k;
}

TEST_F(StartUp, SizesComeFromTheBuiltInData) {
    set_up_texts();
    ASSERT_TRUE(set_up_and_open_display());
    for (int n = 1; n <= 12; ++n) {
        // Without this check, a size and its source that were both left at zero would pass the
        // equality below.
        EXPECT_GT(state.sid_size[n], 0u) << n;
        EXPECT_EQ(state.sid_size[n], state.sid_data[n].size) << n;
    }
    for (int n = 1; n <= 4; ++n) {
        EXPECT_GT(state.module_size[n], 0u) << n;
        EXPECT_EQ(state.module_size[n], state.module_data[n].size) << n;
    }
}

TEST_F(StartUp, OpensTheDisplayHidesTheCursorAndPreparesEverything) {
    start_run();
    set_up_texts();
    ASSERT_TRUE(set_up_and_open_display());
    EXPECT_TRUE(fake_display::is_open());
    EXPECT_STREQ(fake_display::title(), "CODED BY NIGHTLOOM :-)");
    EXPECT_FALSE(fake_display::cursor_shown());
    EXPECT_EQ(state.star_x.size(), 301u);
    EXPECT_EQ(state.spectrum_bars.size(), 41u);
    EXPECT_EQ(state.spectrum_bars[0], 147.0);
    EXPECT_EQ(state.spectrum_gradient[1][135], 0xEEBB33u);
    EXPECT_EQ(state.spectrum_gradient[2][148], 0x111122u);
    EXPECT_EQ(state.spectrum_gradient[1][149], 0u);
    EXPECT_EQ(state.button_active[3], 1);
    EXPECT_EQ(state.button_active[7], 1);
    EXPECT_EQ(state.button_rects[2].height[10], 8);
    // No sound has started yet: that is the intro's first step.
    EXPECT_TRUE(fake_sound::log().empty());
}

TEST_F(StartUp, AFailedOpenStopsBeforeTheCursorAndTheStars) {
    set_up_texts();
    // A result of 0 makes the fake refuse to open. The cursor must then still be visible and the
    // star list empty, since both belong to the steps after a successful open.
    fake_display::set_open_result(0);
    EXPECT_FALSE(set_up_and_open_display());
    EXPECT_TRUE(fake_display::cursor_shown());
    EXPECT_TRUE(state.star_x.empty());
    EXPECT_TRUE(fake_sound::log().empty());
}
