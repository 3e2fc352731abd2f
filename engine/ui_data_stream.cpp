// ui_data_stream.cpp - the layout numbers: pointer codes, then the button rectangles.
#include "engine/ui_data_stream.h"

// clang-format off
const std::array<int, ui_data_count> ui_data_stream = {
    // Pointer codes, 11 rows of 11: 0 outside, 1 outline, 2 body, 3 highlight, 4 shade.
    1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0,
    1, 2, 3, 3, 3, 3, 3, 1, 0, 0, 0,
    1, 4, 2, 2, 2, 2, 1, 0, 0, 0, 0,
    1, 4, 2, 2, 2, 2, 3, 1, 0, 0, 0,
    1, 4, 2, 2, 2, 2, 2, 3, 1, 0, 0,
    1, 4, 2, 2, 2, 2, 2, 2, 3, 1, 0,
    1, 4, 1, 4, 2, 2, 2, 2, 2, 3, 1,
    1, 1, 0, 1, 4, 2, 2, 2, 2, 1, 0,
    1, 0, 0, 0, 1, 4, 2, 2, 1, 0, 0,
    0, 0, 0, 0, 0, 1, 4, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,
    // Skin 1, buttons 1..10: x, y, width, height, initially active, initial glow.
    35, 40, 88, 19, 0, 0,     // quit
    35, 65, 88, 19, 0, 0,     // charts menu
    35, 90, 88, 19, 1, 0,     // articles menu (open at start)
    672, 65, 88, 19, 0, 0,    // rules page
    672, 90, 88, 19, 0, 0,    // help page
    672, 40, 88, 19, 0, 0,    // music off and on
    9, 132, 57, 19, 1, 0,     // background module 1 (plays first)
    73, 132, 57, 19, 0, 0,    // background module 2
    665, 132, 57, 19, 0, 0,   // background module 3
    729, 132, 57, 19, 0, 0,   // background module 4
    // Skin 2, buttons 1..10: x, y, width, height.
    25, 49, 76, 19,
    25, 73, 76, 19,
    25, 97, 76, 19,
    698, 73, 76, 19,
    698, 97, 76, 19,
    698, 49, 76, 19,
    18, 137, 43, 8,
    79, 137, 44, 8,
    669, 137, 44, 8,
    733, 137, 43, 8,
};
// clang-format on
