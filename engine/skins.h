// skins.h - the two full-screen skins, the layout numbers (pointer image and button table) and
// the mouse pointer. Skin 1 is Grunge, skin 2 (any other value of current_skin) Carbon.
#pragma once

// Builds both skin palettes and copies both pictures' indices into skin_picture. Once at start-up,
// after picture_width and picture_height are set.
void load_skin_pictures();

// Converts the inclusive rectangle (sx..sx+w, sy..sy+h) of both skin pictures through their
// palettes into both skin backgrounds at (dx, dy). Once, at the change from intro to viewer.
void render_skin_backgrounds(int sx, int sy, int w, int h, int dx, int dy);

// Copies the current skin's background over the whole frame. First step of every viewer and wipe
// frame.
void copy_skin_background();

// Reads the pointer codes (pointer_width x pointer_height) from the layout numbers into
// pointer_normal and pointer_hover. Once at start-up, before read_button_layout.
void read_pointer_images();

// Reads the button rectangles of skin 1 with the initial active and glow values, then the
// rectangles of skin 2, from the layout numbers. Once at start-up, after read_pointer_images.
void read_button_layout();

// Draws the pointer image chosen by pointer_kind with its tip at (x, y), whole or not at all
// (only when 0 < x < 792 and 0 < y < 592). Last drawing step of each viewer frame.
void draw_pointer(int x, int y);
