#include "engine/state.h"

#include <gtest/gtest.h>

#include "engine/ui_data_stream.h"

TEST(State, ResetRestoresStartValues) {
    state.scroll_line = 17;
    state.current_skin = 2;
    state.page_length = 99;
    state.frame_buffer[123] = 0xABCDEF;
    reset_state();
    EXPECT_EQ(state.scroll_line, 0);
    EXPECT_EQ(state.current_skin, 1);
    EXPECT_EQ(state.page_length, 1);
    EXPECT_EQ(state.current_menu, 2);
    EXPECT_EQ(state.pointer_kind, 1);
    EXPECT_EQ(state.spectrum_baseline, 147);
    EXPECT_EQ(state.frame_buffer.size(), 480000u);
    EXPECT_EQ(state.frame_buffer[123], 0u);
}

TEST(UiDataStream, HoldsPointerCodesThenTheButtonTable) {
    // Every pointer code is one of the five kinds, and the arrow's tip is its first pixel.
    for (int k = 0; k < ui_data_buttons_start; ++k) {
        EXPECT_GE(ui_data_stream[k], 0);
        EXPECT_LE(ui_data_stream[k], 4);
    }
    EXPECT_EQ(ui_data_stream[0], 1);
    // Skin 1 quit button, then the skin 2 module 4 button, the last four numbers.
    EXPECT_EQ(ui_data_stream[121], 35);
    EXPECT_EQ(ui_data_stream[124], 19);
    EXPECT_EQ(ui_data_stream[217], 733);
    EXPECT_EQ(ui_data_stream[220], 8);
}
