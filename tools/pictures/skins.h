// skins.h - the two viewer skins, Grunge (skin 1) and Carbon (skin 2): 800 x 600 indexed
// pictures of the whole viewer screen before anything is drawn on it, with the ten button faces
// and their labels at the rectangles of the layout numbers (engine/ui_data_stream.cpp).
#pragma once

#include <string>

#include "tools/pictures/picture.h"

inline constexpr int skin_width = 800;
inline constexpr int skin_height = 600;

// `label_font`: DejaVu Sans Condensed Bold; `tiny_font`: misc-fixed 5x7.
IndexedPicture build_grunge_skin(const std::string& label_font);
IndexedPicture build_carbon_skin(const std::string& label_font, const std::string& tiny_font);
