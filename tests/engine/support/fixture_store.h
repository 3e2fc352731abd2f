// fixture_store.h - an empty page store and view of the full size, and a way to write lines.
#pragma once

#include <string>

namespace fixture_store {

// Sizes the store (lines 0..5000, pages 0..20, all empty) and the view (all empty or 0).
void create();

// Writes one line record of a page in all four layers.
void put(int page, int line, const std::string& text, const std::string& colours,
         const std::string& fonts, const std::string& rule);

// The same with colour codes 80 x "1", font codes 80 x "1" and the given rule.
void put_text(int page, int line, const std::string& text, const std::string& rule = "0");

}  // namespace fixture_store
