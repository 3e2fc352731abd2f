// Menu clicks, buttons and skin keys, driven frame by frame through the scripted display: a
// press is polled at the end of one frame and handled at the start of the next.
#include "engine/input_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/keys.h"
#include "engine/state.h"
#include "tests/engine/support/viewer_fixture.h"
#include "tests/fakes/fake_display.h"
#include "tests/fakes/fake_sound.h"

namespace {

using viewer_fixture::run_frame;

fake_display::FrameInput pointer(int x, int y, int left) {
    fake_display::FrameInput in;
    in.mouse_x = x;
    in.mouse_y = y;
    in.left = left;
    return in;
}

class Handlers : public ::testing::Test {
protected:
    void SetUp() override {
        viewer_fixture::install();
        run_frame();  // the first frame: nothing polled yet
    }
    void TearDown() override { viewer_fixture::uninstall(); }

    // Presses at (x, y) for `held` frames, then releases; returns the presents it took.
    int click(int x, int y, int held = 1) {
        const int before = fake_display::present_count();
        std::vector<fake_display::FrameInput> script(held, pointer(x, y, 1));
        script.push_back(pointer(x, y, 0));
        fake_display::script(script);
        run_frame();  // the poll at its end sees the press
        for (int k = 0; k < held; ++k) run_frame();
        return fake_display::present_count() - before;
    }
    static std::vector<int> selected() {
        std::vector<int> ids;
        for (int k = 1; k <= 21; ++k) {
            if (state.menu_selected[k] == 1) ids.push_back(k);
        }
        return ids;
    }
    static Pixel shown(int x, int y) { return fake_display::last_frame()[y * 800 + x]; }
    static void expect_page(int page) {
        EXPECT_EQ(state.page_length, viewer_fixture::page_length(page));
        EXPECT_EQ(state.view_chars[0 * 81 + 1], viewer_fixture::first_line_char(page));
    }
    static int loads() {
        int n = 0;
        for (const std::string& call : fake_sound::log()) n += call.rfind("xm_load", 0) == 0;
        return n;
    }
};

TEST_F(Handlers, MenuClickWipesThenShowsTheNewPageFromItsTopWithItsBand) {
    state.scroll_line = 5;
    fake_display::script({pointer(200, 78, 1)});  // position 2 of the articles menu: entry 13
    run_frame();
    const int before = fake_display::present_count();
    run_frame();
    EXPECT_EQ(fake_display::present_count() - before, 151);  // 150 wipe frames and this frame
    expect_page(13);
    EXPECT_EQ(state.scroll_line, 0);
    EXPECT_EQ(selected(), std::vector<int>{13});
    EXPECT_EQ(state.click_latch, 1);
    // The red band of position 2 (row 72 lies above its hover band); entry 11's is gone.
    EXPECT_EQ(shown(390, 72),
              viewer_fixture::blended(viewer_fixture::background(390, 72), 90, 200, 100, 100));
    EXPECT_EQ(shown(390, 60), viewer_fixture::background(390, 60));
    // No curtain is left: row 192 shows no black comb column.
    int black = 0;
    for (int x = 20; x <= 767; ++x) black += shown(x, 192) == 0;
    EXPECT_EQ(black, 0);
}

TEST_F(Handlers, HeldButtonActsOnce) {
    fake_sound::clear_log();
    click(100, 140, 6);  // module 2, held for six frames
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(state.button_active[8], 1);
    EXPECT_EQ(state.button_active[7], 0);
    EXPECT_EQ(state.ticker_song, 2);
    EXPECT_EQ(state.click_latch, 0);  // released by the poll once the button was up
    click(100, 140);                  // now the active module: nothing
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(state.click_latch, 0);
}

TEST_F(Handlers, ModuleButtonRestartsTheTickerAndCallsTheStarter) {
    state.ticker_pos = 7;
    fake_sound::clear_log();
    click(680, 140);  // module 3
    EXPECT_EQ(fake_sound::log(), (std::vector<std::string>{"xm_stop", "xm_free", "xm_load 0",
                                                           "xm_play", "xm_get_channels"}));
    EXPECT_EQ(state.ticker_song, 3);
    EXPECT_LE(state.ticker_pos, 2);  // back to 1, then moved on by this frame's ticker
    EXPECT_EQ(state.button_active[9], 1);
    for (int i : {7, 8, 10}) EXPECT_EQ(state.button_active[i], 0) << i;
}

TEST_F(Handlers, DisabledOrSelectedEntryOnlyTakesTheLatch) {
    struct Case {
        int x, y;
        const char* what;
    };
    for (const Case c : {Case{500, 78, "disabled entry 18"}, Case{200, 66, "selected entry 11"}}) {
        SCOPED_TRACE(c.what);
        fake_display::script({pointer(c.x, c.y, 1)});
        run_frame();
        const int before = fake_display::present_count();
        run_frame();
        EXPECT_EQ(fake_display::present_count() - before, 1);
        EXPECT_EQ(state.click_latch, 1);
        EXPECT_EQ(selected(), std::vector<int>{11});
        expect_page(11);
        fake_display::script({pointer(c.x, c.y, 0)});
        run_frame();
        EXPECT_EQ(state.click_latch, 0);
    }
}

TEST_F(Handlers, RulesAndHelpButtons) {
    fake_display::set_keep_frames(true);
    EXPECT_EQ(click(700, 75), 1 + 150 + 1);  // rules
    expect_page(12);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(state.button_active[4], 1);
    EXPECT_EQ(state.button_active[3], 1);  // the open menu's button is marked again
    // During the wipes neither menu button was active, and entry 11 kept its band.
    const auto& wiping = fake_display::frames()[2];
    EXPECT_EQ(wiping[100 * 800 + 60], viewer_fixture::background(60, 100));
    EXPECT_EQ(wiping[60 * 800 + 390],
              viewer_fixture::blended(viewer_fixture::background(390, 60), 90, 200, 100, 100));

    EXPECT_EQ(click(700, 75), 2);  // active: nothing but the latch
    expect_page(12);

    EXPECT_EQ(click(700, 100), 1 + 150 + 1);  // help
    expect_page(10);
    EXPECT_EQ(state.button_active[5], 1);
    EXPECT_EQ(state.button_active[4], 0);

    click(200, 78);  // a menu entry releases the help button
    expect_page(13);
    EXPECT_EQ(state.button_active[5], 0);
}

TEST_F(Handlers, MusicOffAndOn) {
    fake_sound::clear_log();
    click(700, 50);
    EXPECT_EQ(fake_sound::log(), std::vector<std::string>{"xm_stop"});
    EXPECT_EQ(state.button_active[6], 1);
    fake_sound::clear_log();
    click(700, 50);
    EXPECT_EQ(fake_sound::log(), std::vector<std::string>{"xm_play"});
    EXPECT_EQ(state.button_active[6], 0);
}

TEST_F(Handlers, ModuleButtonWhileTheMusicIsOff) {
    click(700, 50);
    ASSERT_EQ(state.button_active[6], 1);
    fake_sound::clear_log();
    click(750, 140);  // module 4
    EXPECT_EQ(state.button_active[6], 0);
    EXPECT_EQ(state.button_active[10], 1);
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(fake_sound::log().back(), "xm_get_channels");
}

TEST_F(Handlers, MenuSwitch) {
    fake_display::script({pointer(500, 112, 1), pointer(500, 112, 0)});
    run_frame();
    const int before = fake_display::present_count();
    run_frame();
    EXPECT_EQ(fake_display::present_count() - before, 1);  // no wipe
    EXPECT_EQ(state.current_menu, 1);
    EXPECT_EQ(state.button_active[2], 0);  // both menu buttons drawn inactive this frame
    EXPECT_EQ(state.button_active[3], 0);
    EXPECT_EQ(shown(60, 100), viewer_fixture::background(60, 100));
    run_frame();
    EXPECT_EQ(state.button_active[2], 1);
    EXPECT_EQ(state.button_active[3], 0);
    EXPECT_EQ(selected(), std::vector<int>{11});  // the selection is kept
    click(500, 112);                              // and back
    EXPECT_EQ(state.current_menu, 2);
    run_frame();
    EXPECT_EQ(state.button_active[3], 1);
}

TEST_F(Handlers, OverlapOfTheLastEntryAndTheSwitch) {
    state.menu_enabled[20] = 1;  // position 9 of the articles menu
    EXPECT_EQ(click(500, 106), 1 + 150 + 1);
    expect_page(20);
    EXPECT_EQ(state.current_menu, 1);
}

TEST_F(Handlers, ChartsAndArticlesButtons) {
    click(60, 75);
    EXPECT_EQ(state.current_menu, 1);
    EXPECT_EQ(state.button_active[2], 1);
    EXPECT_EQ(state.button_active[3], 0);
    click(60, 100);
    EXPECT_EQ(state.current_menu, 2);
    EXPECT_EQ(state.button_active[3], 1);
    EXPECT_EQ(state.button_active[2], 0);
}

TEST_F(Handlers, ButtonsFollowTheCurrentSkinsRectangles) {
    state.current_skin = 2;
    click(30, 62);  // skin 2's quit button; outside skin 1's
    EXPECT_EQ(state.quit_requested, 1);
}

TEST_F(Handlers, SkinKeys) {
    struct Case {
        std::vector<int> keys;
        int start, skin;
    };
    const Case cases[] = {
        {{vk_f1, vk_f1 + 1}, 1, 2},  // both in one frame: F2 wins
        {{vk_f1}, 2, 1},
        {{vk_f1 + 1}, 1, 2},
        {{}, 2, 2},
    };
    for (const Case& c : cases) {
        state.current_skin = c.start;
        fake_display::FrameInput in;
        in.presses = c.keys;
        fake_display::apply(in);
        run_frame();
        EXPECT_EQ(state.current_skin, c.skin);
        fake_display::FrameInput up;
        up.releases = c.keys;
        fake_display::apply(up);
    }
    // A press that another query already reported counts only as held.
    state.current_skin = 1;
    fake_display::FrameInput f2;
    f2.presses = {vk_f1 + 1};
    fake_display::apply(f2);
    key_state(vk_f1 + 1);
    run_frame();
    EXPECT_EQ(state.current_skin, 1);
}

TEST_F(Handlers, QuitButtonSetsQuitRequested) {
    EXPECT_EQ(state.quit_requested, 0);
    EXPECT_EQ(click(60, 50), 2);
    EXPECT_EQ(state.quit_requested, 1);
    EXPECT_EQ(state.button_active[1], 1);
}

TEST_F(Handlers, PressBeganOutsideEveryTargetKeepsTheLatch) {
    fake_sound::clear_log();
    fake_display::script(
        {pointer(400, 300, 1), pointer(400, 300, 1), pointer(100, 140, 1), pointer(200, 78, 1)});
    for (int f = 0; f < 5; ++f) run_frame();
    EXPECT_EQ(loads(), 0);
    EXPECT_EQ(state.button_active[8], 0);
    EXPECT_EQ(selected(), std::vector<int>{11});
    EXPECT_EQ(state.click_latch, 1);
}

TEST_F(Handlers, ClearMenuSelectionLeavesElementZero) {
    state.menu_selected[0] = 7;
    state.menu_selected[21] = 1;
    clear_menu_selection();
    EXPECT_EQ(state.menu_selected[0], 7);
    EXPECT_TRUE(selected().empty());
}

}  // namespace
