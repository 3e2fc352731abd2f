// fixture_store.cpp - see fixture_store.h.
#include "tests/engine/support/fixture_store.h"

#include "engine/state.h"

namespace fixture_store {

void create() {
    state.max_line = 5000;
    state.max_page = 20;
    const std::size_t cells = 5001u * 21u;
    state.page_text.assign(cells, {});
    state.page_colours.assign(cells, {});
    state.page_fonts.assign(cells, {});
    state.page_rules.assign(cells, {});
    state.view_chars.assign(5001u * 81u, -1);
    state.view_colours.assign(5001u * 81u, 0);
    state.view_fonts.assign(5001u * 81u, 0);
    state.view_rules.assign(5001u, {});
}

void put(int page, int line, const std::string& text, const std::string& colours,
         const std::string& fonts, const std::string& rule) {
    const std::size_t at = static_cast<std::size_t>(page) * 5001u + static_cast<std::size_t>(line);
    state.page_text[at] = text;
    state.page_colours[at] = colours;
    state.page_fonts[at] = fonts;
    state.page_rules[at] = rule;
}

void put_text(int page, int line, const std::string& text, const std::string& rule) {
    put(page, line, text, std::string(80, '1'), std::string(80, '1'), rule);
}

}  // namespace fixture_store
