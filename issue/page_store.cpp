// page_store.cpp - the start of the run: the page store, its filling and the first page.
#include "issue/page_store.h"

#include <cfenv>
#include <cstddef>

#include "engine/page_view.h"
#include "engine/screen_layout.h"
#include "engine/state.h"
#include "issue/page_records.h"

namespace {

constexpr int first_page_shown = 11;   // the editorial
constexpr int store_last_line = 5000;  // last line index of store and view
constexpr int store_last_page = 20;    // last page index of the store

std::size_t store_index(int line, int page) {
    return static_cast<std::size_t>(page) * (static_cast<std::size_t>(state.max_line) + 1) +
           static_cast<std::size_t>(line);
}

// The four layers of the page store, all empty, with max_line and max_page as set.
void create_page_store() {
    const std::size_t cells = (static_cast<std::size_t>(state.max_line) + 1) *
                              (static_cast<std::size_t>(state.max_page) + 1);
    state.page_text.assign(cells, {});
    state.page_colours.assign(cells, {});
    state.page_fonts.assign(cells, {});
    state.page_rules.assign(cells, {});
}

// Every page's built-in records into the store, page 1..20, line 0..E, layer by layer.
void fill_page_store() {
    for (int page = 1; page <= 20 && page <= state.max_page; ++page) {
        int line = 0;
        for (const PageLineRecord& record : built_in_pages[page]) {
            if (line > state.max_line) break;
            const std::size_t at = store_index(line, page);
            state.page_text[at] = record.text;
            state.page_colours[at] = record.colours;
            state.page_fonts[at] = record.fonts;
            state.page_rules[at] = record.rule;
            ++line;
        }
    }
}

// The view: max_line + 1 lines of view_columns columns, all empty or 0.
void create_page_view() {
    const std::size_t lines = static_cast<std::size_t>(state.max_line) + 1;
    state.view_chars.assign(lines * view_columns, -1);
    state.view_colours.assign(lines * view_columns, 0);
    state.view_fonts.assign(lines * view_columns, 0);
    state.view_rules.assign(lines, {});
}

}  // namespace

void start_run() {
    // long double already carries a 64-bit significand on this platform; the rounding mode is
    // the only part of the floating-point set-up left to make sure of.
    std::fesetround(FE_TONEAREST);
    state.ui_data_pos = 0;
    state.max_line = store_last_line;
    state.max_page = store_last_page;
    create_page_store();
    fill_page_store();
    create_page_view();
    load_page(first_page_shown);
}
