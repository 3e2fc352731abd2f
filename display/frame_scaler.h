// frame_scaler.h - the frame on a screen of another size: where it lies (the largest rectangle of
// the frame's aspect, centred, black bars around it), how a screen position maps back to a frame
// pixel, and the software scaler that draws it there.
//
// The scaling is "sharp bilinear": the frame is thought enlarged by the next whole factor with
// plain pixel copies, then filtered down linearly to the screen size. At a whole scale that is
// pixel doubling (tripling...), at 1:1 a copy, and at a fractional one every frame pixel covers
// the same screen area with edges only a screen pixel soft, so 1-pixel strokes keep one width.
#pragma once

#include <cstdint>
#include <vector>

#include "display/pixel_converters.h"

// The frame's rectangle on the screen, in screen pixels.
struct FrameLayout {
    int x = 0, y = 0, width = 0, height = 0;
};

// The largest rectangle with the frame's aspect that fits the screen, centred; it fills the
// screen's height (or width), and equals the screen when the aspects agree.
FrameLayout frame_layout(int frame_width, int frame_height, int screen_width, int screen_height);

// The frame column (row) under screen column (row) `screen` for a frame of `frame_size` pixels
// shown `layout_size` pixels wide from `layout_start` on: the one whose area holds the screen
// pixel's centre; positions over the bars count as the nearest frame edge.
int frame_coordinate(int screen, int layout_start, int layout_size, int frame_size);

// One screen column (or row) of the scaled frame: frame pixel `first` blended with `first + 1`,
// `weight` 256ths of the second (0: `first` alone).
struct ScaleTap {
    std::int32_t first;
    std::int32_t weight;
};

// The taps of `out` screen pixels showing `in` frame pixels (sharp bilinear, see above).
std::vector<ScaleTap> scale_taps(int in, int out);

// Draws frames scaled into a screen surface. plan() once per screen size; draw() per frame. It
// keeps two scaled frame rows and one blended row; nothing is allocated per frame.
class FrameScaler {
public:
    // Prepares for a frame_width x frame_height frame shown at the layout's size.
    void plan(int frame_width, int frame_height, const FrameLayout& layout);

    // Draws `frame` at the layout's place: `screen` is the screen surface's first byte, `pitch`
    // its row length in bytes, `bytes` the bytes per screen pixel; each screen row is written
    // through `convert`. Touches only the layout's rectangle.
    void draw(const std::uint32_t* frame, std::uint8_t* screen, int pitch, int bytes,
              PixelConverter convert);

private:
    // Screen row `row` of the frame scaled across (one frame row, scaled to the layout's width).
    const std::uint32_t* scaled_row(const std::uint32_t* frame, int row);

    int frame_width_ = 0, frame_height_ = 0;
    FrameLayout layout_;
    bool copy_ = true;                        // 1:1: rows go straight through the converter
    bool columns_blend_ = false;              // some screen column mixes two frame columns
    std::vector<ScaleTap> rows_;              // per screen row of the layout
    std::vector<std::int32_t> left_, right_;  // per screen column: the two frame columns
    std::vector<std::uint16_t> left_weight_, right_weight_;  // per column, 4 lanes (a channel each)
    std::vector<std::uint32_t> scaled_[2];  // scaled frame rows, by the row's parity
    int scaled_row_[2] = {-1, -1};          // which frame row each holds
    std::vector<std::uint32_t> blended_;    // one screen row mixed from two scaled rows
};
