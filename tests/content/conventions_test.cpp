// The content conventions every built-in page keeps: blank first line, one end marker last, full
// code strings from the alphabets in use, text from column 2 and within column 80, the
// characters and rule codes of each kind of line, and box pairs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/content/page_lines.h"

namespace {

// The expected colour and font string of a page's first and last line: code "1" in each of the 80
// columns.
const std::string ones(80, '1');

// Holds the left corners 218 and 192 and the vertical bar 179, the only box bytes that can open a
// line. The right corners 191 and 217 and the horizontal 196 are left out, so any of them in
// column 1 counts as a fault.
bool is_box_char(unsigned char c) { return c == 218 || c == 192 || c == 179; }

// Text art of the release statistics: blocks, half blocks, shades, squares, dots, double lines.
const std::set<unsigned char> logo_art = {219, 220, 221, 222, 223, 176, 177, 178, 254,
                                          250, 186, 205, 201, 187, 200, 188, 183};

// One byte outside the art set, the blank, byte 4 and the capitals disqualifies the whole line, so
// a lower-case letter or a digit is enough. `any` stays false for a line of nothing but blanks and
// byte 4, which therefore isn't art.
bool is_art_line(const PageLine& line) {
    bool any = false;
    for (unsigned char c : line.text) {
        if (c == ' ' || c == 4) continue;
        if (logo_art.count(c) == 0 && (c < 'A' || c > 'Z')) return false;
        any = true;
    }
    return any;
}

// The bytes above 126 that each page may hold besides printable ASCII.
std::set<unsigned char> extra_bytes(int page) {
    std::set<unsigned char> out;
    const std::set<unsigned char> boxes = {218, 196, 191, 192, 217, 179};
    // This assigns rather than inserts, so it has to run before the lines below, which add to the
    // set. Page 3 ends up with the six box bytes plus four block and shade bytes, while a page
    // named nowhere here gets an empty set and may hold printable ASCII only.
    if (page == 1 || page == 3 || page == 4 || page == 5 || page == 7 || page == 8) out = boxes;
    if (page == 10 || page == 11 || page == 13 || page == 14 || page == 15) out.insert(219);
    if (page == 3 || page == 7 || page == 12) out.insert({219, 176, 177, 178});
    if (page == 4) out.insert(logo_art.begin(), logo_art.end());
    return out;
}

TEST(ContentConventions, EveryPageStartsBlankAndEndsWithItsOneMarker) {
    for (int page = 1; page <= 20; ++page) {
        const auto lines = page_lines(page);
        // Two lines at least, so that front() and back() exist and are different lines: the blank
        // opening and the marker.
        ASSERT_GE(lines.size(), 2u) << "page " << page;
        ASSERT_LE(lines.size(), 5000u) << "page " << page;
        // Page 20 carries rule code "8" on its first and last line as well, where the other pages
        // have "0".
        const std::string rule = page == 20 ? "8" : "0";
        for (const PageLine* line : {&lines.front(), &lines.back()}) {
            EXPECT_EQ(line->colours, ones) << "page " << page;
            EXPECT_EQ(line->fonts, ones) << "page " << page;
            EXPECT_EQ(line->rule, rule) << "page " << page;
        }
        EXPECT_EQ(lines.front().text, "") << "page " << page;
        EXPECT_EQ(lines.back().text, "<END>") << "page " << page;
        // The loop stops before the last line, which is the real marker. Matching only the start
        // of the text also catches a marker with something written after it.
        for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
            EXPECT_FALSE(lines[index].text.starts_with("<END>"))
                << "a second end marker on page " << page << " line " << index;
        }
    }
}

TEST(ContentConventions, CodesAreFullStringsFromTheAlphabetsInUse) {
    const std::string colour_codes = "123456789ABCDEFGHIJKLMNOPQRSTU";  // "V" (black) is unused
    for (int page = 1; page <= 20; ++page) {
        const auto lines = page_lines(page);
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const PageLine& line = lines[index];
            // An ASSERT, because the checks that look up a code by column index these strings at
            // column - 1 and count on 80 entries.
            ASSERT_EQ(line.colours.size(), 80u) << "page " << page << " line " << index;
            ASSERT_EQ(line.fonts.size(), 80u) << "page " << page << " line " << index;
            // The length has to be settled before the lookup below, which searches for a
            // substring: an empty rule would be found at position 0, and "24" would be found
            // inside "01248".
            ASSERT_EQ(line.rule.size(), 1u) << "page " << page << " line " << index;
            EXPECT_EQ(line.colours.find_first_not_of(colour_codes), std::string::npos)
                << "page " << page << " line " << index;
            EXPECT_EQ(line.fonts.find_first_not_of("12"), std::string::npos)
                << "page " << page << " line " << index;
            EXPECT_NE(std::string("01248").find(line.rule), std::string::npos)
                << "rule code " << line.rule << " on page " << page << " line " << index;
        }
    }
}

TEST(ContentConventions, NothingIsDrawnPastColumn80AndTextLeavesColumnOneBlank) {
    for (int page = 1; page <= 20; ++page) {
        const auto lines = page_lines(page);
        // The end marker is left out, since its "<" stands in column 1.
        for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
            const PageLine& line = lines[index];
            // substr(80) throws when the text is shorter than 80. Longer text is accepted as long
            // as the surplus is blank, so 83 bytes ending in three blanks pass.
            if (line.text.size() > 80) {
                EXPECT_TRUE(trimmed(line.text.substr(80)).empty())
                    << "drawn past column 80 on page " << page << " line " << index;
            }
            if (is_blank(line) || column_byte(line, 1) == ' ') continue;
            // Column 1 may be used by the left edge of a box, by anything on page 20, and on page
            // 4 by a line made up wholly of art.
            const bool allowed =
                is_box_char(column_byte(line, 1)) || page == 20 || (page == 4 && is_art_line(line));
            EXPECT_TRUE(allowed) << "column 1 used on page " << page << " line " << index;
        }
    }
}

TEST(ContentConventions, CharactersArePrintableOrTheArtOfTheirPage) {
    int diamonds = 0;
    for (int page = 1; page <= 20; ++page) {
        const auto extra = extra_bytes(page);
        const auto lines = page_lines(page);
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const PageLine& line = lines[index];
            for (int column = 1; column <= static_cast<int>(line.text.size()); ++column) {
                const unsigned char c = column_byte(line, column);
                // Byte 4 is in none of the extra sets, so on another page it falls through to the
                // check below and fails there.
                if (c == 4 && page == 4) {
                    // The one spaced-out slogan's diamonds, which draw no glyph.
                    EXPECT_TRUE(column == 15 || column == 64) << "line " << index;
                    ++diamonds;
                    continue;
                }
                EXPECT_TRUE((c >= 32 && c <= 126) || extra.count(c))
                    << "byte " << int(c) << " on page " << page << " line " << index << " column "
                    << column;
            }
        }
    }
    // The column check only sees diamonds that are present; the total also notices one that has
    // gone missing.
    EXPECT_EQ(diamonds, 2);
}

TEST(ContentConventions, RuleCodesStandOnBlankLinesAndFollowTheirPages) {
    for (int page = 1; page <= 20; ++page) {
        const auto lines = page_lines(page);
        // The marker is skipped because page 20's has rule "8" on a line with text, which the
        // blank-line check would reject.
        for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
            const PageLine& line = lines[index];
            const std::string& rule = line.rule;
            // Code "4" is the exception to the blank-line rule: it sits on the text line itself
            // and only on page 10, where is_heading later uses it to recognise headings.
            if (rule == "4") {
                EXPECT_EQ(page, 10) << "line " << index;
                EXPECT_FALSE(is_blank(line)) << "page " << page << " line " << index;
            } else if (rule != "0") {
                EXPECT_TRUE(is_blank(line))
                    << "rule on a text line, page " << page << " line " << index;
            }
            if (rule == "1") {
                EXPECT_TRUE(page == 11 || page == 14 || page == 15) << "page " << page;
            }
            if (rule == "8") {
                // The animated separators: overviews, statistics, scoring and naming rules,
                // letters and the placeholders.
                const std::set<int> animated = {2, 4, 6, 9, 12, 14, 16, 17, 18, 20};
                EXPECT_TRUE(animated.count(page)) << "page " << page << " line " << index;
            }
            if (rule == "2") {
                // Directly above or below a section heading of the help or credits page.
                EXPECT_TRUE(page == 10 || page == 13) << "page " << page;
                const bool by_heading =
                    (index > 0 && !is_blank(lines[index - 1]) && lines[index - 2].rule == "2") ||
                    (!is_blank(lines[index + 1]) && lines[index + 2].rule == "2");
                EXPECT_TRUE(by_heading) << "page " << page << " line " << index;
            }
        }
    }
}

TEST(ContentConventions, BoxLinesComeAsPairsInTheirPagesFont) {
    for (int page = 1; page <= 20; ++page) {
        const auto lines = page_lines(page);
        // The same six pages that extra_bytes grants the box bytes; a page that gains or loses
        // boxes has to change in both places.
        const bool boxed =
            page == 1 || page == 3 || page == 4 || page == 5 || page == 7 || page == 8;
        const char font = (page == 1 || page == 3) ? '2' : '1';
        std::size_t last_bottom = 0;
        // A pass of its own, because the font expected of a bottom line depends on whether another
        // bottom follows it.
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (is_box_bottom(lines[index])) last_bottom = index;
        }
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const PageLine& line = lines[index];
            const bool top = is_box_top(line), bottom = is_box_bottom(line);
            if (!top && !bottom) continue;
            ASSERT_TRUE(boxed) << "box line on page " << page << " line " << index;
            EXPECT_TRUE(colour_run(line, 1, 80, '2')) << "page " << page << " line " << index;
            // A pair is two adjacent lines, the bottom directly under the top with no text
            // between. The check runs one way only: a bottom line needs no top above it.
            if (top) {
                // Keeps the lookup of the next line inside the page when a top is the last line.
                ASSERT_LT(index + 1, lines.size());
                EXPECT_TRUE(is_box_bottom(lines[index + 1]))
                    << "box top without its bottom, page " << page << " line " << index;
            }
            // The closing bottom line of the month's chart is drawn in the small font.
            const char expected = (page == 1 && index == last_bottom) ? '1' : font;
            EXPECT_TRUE(font_run(line, 1, 80, expected)) << "page " << page << " line " << index;
        }
    }
}

}  // namespace

namespace {

// The codes a kind of line may use: every non-blank line from `first` up to the end marker,
// except those `skip` names, uses only these colour codes and this font.
void expect_codes(int page, int first, const std::string& colours, char font,
                  bool (*skip)(const PageLine&) = nullptr) {
    // `first` is an index counted from 0, so 12 means the thirteenth line. A null `skip` exempts
    // no line.
    const auto lines = page_lines(page);
    for (std::size_t index = first; index + 1 < lines.size(); ++index) {
        const PageLine& line = lines[index];
        if (is_blank(line) || (skip != nullptr && skip(line))) continue;
        for (int column = 1; column <= static_cast<int>(line.text.size()); ++column) {
            // Codes under blanks are free, since no character shows there. Skipping them also
            // keeps trailing blanks past column 80 from reaching the 80-character code strings.
            if (column_byte(line, column) == ' ') continue;
            EXPECT_NE(colours.find(line.colours[column - 1]), std::string::npos)
                << "page " << page << " line " << index << " column " << column;
            EXPECT_EQ(line.fonts[column - 1], font)
                << "page " << page << " line " << index << " column " << column;
        }
    }
}

bool is_heading(const PageLine& line) { return line.rule == "4"; }
// Reads the code of column 1 even though the text there is normally blank, as the code strings
// cover all 80 columns.
bool is_credits_heading(const PageLine& line) { return line.colours[0] == 'P'; }
// A match anywhere exempts the whole line, not just the name.
bool is_magazine_name(const PageLine& line) {
    return line.text.find("MERIDOX") != std::string::npos;
}

TEST(ContentConventions, ColourAndFontCodesFollowTheKindOfLine) {
    expect_codes(10, 12, "QG3P", '1', is_heading);              // help text and items
    expect_codes(12, 13, "UGO4M6QHT1SDPR", '1');                // scoring rules
    // The lambda captures nothing, which lets it convert to the plain function pointer that
    // expect_codes takes.
    expect_codes(13, 12, "TQ", '2', [](const PageLine& line) {  // credits text
        return is_credits_heading(line) || is_magazine_name(line);
    });
    for (int page : {16, 18, 20}) expect_codes(page, 0, "1", '1');  // placeholders
    // Index 1 is column 2, where the text begins. The closing note needs the exemption for its
    // font "1"; its colour "2" is in the allowed list anyway.
    expect_codes(17, 6, "H12", '2', [](const PageLine& line) {      // the naming rules
        return line.fonts[1] == '1' && line.colours[1] == '2';      // its closing note
    });
}

}  // namespace
