// The start of the run: the page store filled from the built-in records, the view, page 11.
#include "issue/page_store.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/page_view.h"
#include "engine/state.h"
#include "issue/page_records.h"

namespace {

const std::string& text_at(int line, int page) { return state.page_text[page * 5001 + line]; }
const std::string& colours_at(int line, int page) { return state.page_colours[page * 5001 + line]; }
const std::string& fonts_at(int line, int page) { return state.page_fonts[page * 5001 + line]; }
const std::string& rule_at(int line, int page) { return state.page_rules[page * 5001 + line]; }

// The index of a page's end-marker line, found by scanning the store.
int end_line(int page) {
    // The bound is inclusive because a page has 5001 lines. Only the start of the line is
    // compared, so a marker with trailing text is still found, and the exact text is left to a
    // test of its own.
    for (int line = 0; line <= 5000; ++line) {
        if (text_at(line, page).starts_with("<END>")) return line;
    }
    // No line has this index, so a page without a marker fails the callers' comparisons.
    return -1;
}

class PageStore : public ::testing::Test {
protected:
    // The state is global, so it is reset before the store is filled; otherwise a page loaded by
    // one test would still be in the view for the next.
    void SetUp() override {
        reset_state();
        start_run();
    }
};

TEST_F(PageStore, StartSizesTheStoreAndShowsTheEditorial) {
    EXPECT_EQ(state.max_line, 5000);
    EXPECT_EQ(state.max_page, 20);
    EXPECT_EQ(state.ui_data_pos, 0u);
    // Pages 0 to 20 make 21 blocks. The view holds one page with 81 cells a line, since columns
    // count from 1 and cell 0 goes unread here.
    EXPECT_EQ(state.page_text.size(), 5001u * 21u);
    EXPECT_EQ(state.page_rules.size(), 5001u * 21u);
    EXPECT_EQ(state.view_chars.size(), 5001u * 81u);
    EXPECT_EQ(state.view_rules.size(), 5001u);
    // Lines count from 0, so the marker's index is also the number of lines before it.
    EXPECT_EQ(state.page_length, end_line(11));
    EXPECT_EQ(state.scroll_line, 0);
    EXPECT_EQ(state.scroll_pixel, 0);
}

TEST_F(PageStore, EveryPageIsWrittenUpToItsOneEndMarkerAndNothingElse) {
    // Page numbers start at 1, yet page 0 still has its block in the store, which must stay empty.
    for (int line = 0; line <= 5000; ++line) {
        ASSERT_TRUE(text_at(line, 0).empty() && colours_at(line, 0).empty() &&
                    fonts_at(line, 0).empty() && rule_at(line, 0).empty())
            << "page 0 line " << line;
    }
    for (int page = 1; page <= 20; ++page) {
        const int end = end_line(page);
        ASSERT_GE(end, 0) << "page " << page;
        EXPECT_LE(end, 4999) << "page " << page;
        // The built-in records include the marker line, hence the one added to its index.
        EXPECT_EQ(static_cast<std::size_t>(end) + 1, built_in_pages[page].size()) << page;
        EXPECT_EQ(text_at(end, page), "<END>") << "page " << page;
        for (int line = 0; line <= end; ++line) {
            // Colours and fonts have a code for all 80 columns even where the text is shorter or
            // empty; the view test below indexes them up to column 80 without a length check.
            ASSERT_EQ(colours_at(line, page).size(), 80u) << "page " << page << " line " << line;
            ASSERT_EQ(fonts_at(line, page).size(), 80u) << "page " << page << " line " << line;
            ASSERT_EQ(rule_at(line, page).size(), 1u) << "page " << page << " line " << line;
        }
        for (int line = end + 1; line <= 5000; ++line) {
            ASSERT_TRUE(text_at(line, page).empty() && colours_at(line, page).empty() &&
                        fonts_at(line, page).empty() && rule_at(line, page).empty())
                << "page " << page << " line " << line;
        }
    }
}

TEST_F(PageStore, FirstAndLastLinesFollowTheConventions) {
    for (int page = 1; page <= 20; ++page) {
        const std::string rule = page == 20 ? "8" : "0";
        const int end = end_line(page);
        for (int line : {0, end}) {
            EXPECT_EQ(colours_at(line, page), std::string(80, '1')) << page << ":" << line;
            EXPECT_EQ(fonts_at(line, page), std::string(80, '1')) << page << ":" << line;
            EXPECT_EQ(rule_at(line, page), rule) << page << ":" << line;
        }
        EXPECT_TRUE(text_at(0, page).empty()) << "page " << page;
    }
}

TEST_F(PageStore, PagesWithAFixedLayoutHaveTheirLengths) {
    const std::pair<int, int> cases[] = {{16, 7}, {18, 7}, {19, 3}, {20, 5}};
    for (const auto& [page, length] : cases) {
        load_page(page);
        EXPECT_EQ(state.page_length, length) << "page " << page;
    }
}

TEST_F(PageStore, EveryPageLoadsIntoTheViewAsStored) {
    for (int page = 1; page <= 20; ++page) {
        load_page(page);
        const int end = end_line(page);
        ASSERT_EQ(state.page_length, end);
        for (int line = 0; line < end; ++line) {
            const std::string& text = text_at(line, page);
            for (int c = 1; c <= 80; ++c) {
                // Columns count from 1 and characters from 0. With a text of 5 characters, column
                // 5 expects text[4] and column 6 expects -1, the value of a cell past the text.
                // The unsigned cast keeps character 255 from turning into that same -1 where char
                // is signed.
                const int expected = c <= static_cast<int>(text.size())
                                         ? static_cast<unsigned char>(text[c - 1])
                                         : -1;
                ASSERT_EQ(state.view_chars[line * 81 + c], expected)
                    << "page " << page << " line " << line << " column " << c;
                ASSERT_EQ(state.view_colours[line * 81 + c],
                          colour_number(static_cast<unsigned char>(colours_at(line, page)[c - 1])));
                ASSERT_EQ(state.view_fonts[line * 81 + c],
                          font_number(static_cast<unsigned char>(fonts_at(line, page)[c - 1])));
            }
            ASSERT_EQ(state.view_rules[line], rule_at(line, page));
        }
    }
}

TEST_F(PageStore, EndMarkerCodesNeverReachTheView) {
    // Page 20's end-marker line carries the rule code "8"; its view row keeps page 11's line.
    load_page(11);
    const int marker = end_line(20);
    // The marker's row must lie inside page 11, or there would be no line of that page in it to
    // preserve.
    ASSERT_LT(marker, end_line(11));
    // This has to be a copy: a reference would follow the view and compare the row with itself
    // after the load.
    const std::string before = state.view_rules[marker];
    const std::int16_t first_char = state.view_chars[marker * 81 + 1];
    load_page(20);
    EXPECT_EQ(state.view_rules[marker], before);
    EXPECT_EQ(state.view_chars[marker * 81 + 1], first_char);
}

}  // namespace
