// The prose and article pages: framed banners, the help and credits headings and item lists,
// justified paragraphs, the letters page, the music page (titles as the music assets give
// them), the scoring rules, the naming rules and the placeholders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "tests/content/page_lines.h"

namespace {

// Checks the prose pages line by line against fixed expectations about their wording, layout and
// the colour, font and rule codes of each line. Each test loads its page through page_lines, finds
// the lines it cares about by fixed index or by their first characters and codes, and compares
// them. The helper functions count columns from 1, while text and colours are indexed from 0, so
// column 3 is colours[2]. A size or position is checked with ASSERT where later steps use it as an
// index. The music page is held against the title files, so its titles live in one place.
const unsigned char block = 219;

// The non-comment, non-blank lines of one of the music assets' title files.
std::vector<std::string> title_lines(const std::string& name) {
    // MUSIC_TITLES_DIR is a string macro that the build has to define. A file that cannot be
    // opened gives no lines, so the list comes back empty and the size asserts in the music test
    // report it.
    std::ifstream file(std::string(MUSIC_TITLES_DIR) + "/" + name);
    std::vector<std::string> out;
    for (std::string line; std::getline(file, line);) {
        // Lines are kept untrimmed because the tests compare them character for character with the
        // page. A '#' marks a comment in the first column alone.
        if (!line.empty() && line[0] != '#' && !trimmed(line).empty()) out.push_back(line);
    }
    return out;
}

struct Banner {
    int page;
    int first_line;
    // Indexed by row from 0 to 9, so a string shorter than ten characters would be read past its
    // end.
    std::string codes;  // the ten lines' codes for the letters and the inside of the frame
    char font;
};

// Each code string must read the same backwards, as QRONMMNORQ does; the end of the test below
// checks that.
const Banner banners[] = {
    {10, 2, "QRONMMNORQ", '2'}, {11, 2, "RQPQRRQPQR", '2'}, {13, 2, "NQRQPPQRQN", '1'},
    {14, 2, "FEDEFFEDEF", '2'}, {15, 3, "UTSTUUTSTU", '2'},
};

// Walks the ten rows from top to bottom. Rows 0 and 9 are solid bars, rows 1 and 8 are empty
// inside, and rows 2 to 7 hold the letters.
TEST(ArticlePages, FramedBannersHaveTheirBarsSidesLettersAndCodes) {
    for (const Banner& banner : banners) {
        const auto lines = page_lines(banner.page);
        for (int row = 0; row < 10; ++row) {
            // The page must have at least first_line + 10 lines, as the index is used without a
            // size check.
            const PageLine& line = lines[banner.first_line + row];
            const std::string where =
                "page " + std::to_string(banner.page) + " banner line " + std::to_string(row);
            EXPECT_EQ(line.text.size(), 78u) << where;
            EXPECT_EQ(columns(line, 1, 3), "   ") << where;
            EXPECT_EQ(column_byte(line, 4), block) << where;
            EXPECT_EQ(column_byte(line, 78), block) << where;
            int letters = 0;
            // Columns 4 and 78 are the side bars checked above, so this loop takes the 73 cells
            // between them. Anything but a block or a blank there is a stray character.
            for (int column = 5; column <= 77; ++column) {
                const unsigned char c = column_byte(line, column);
                EXPECT_TRUE(c == block || c == ' ') << where << " column " << column;
                if (row == 0 || row == 9) {
                    EXPECT_EQ(c, block) << where;
                }
                if (c == block) ++letters;
            }
            if (row >= 2 && row <= 7) {
                EXPECT_GT(letters, 0) << where;
            }
            if (row == 1 || row == 8) {
                EXPECT_EQ(letters, 0) << where;
            }
            // Letters and the inside of the frame carry the line's code; on pages 10 and 13 the
            // frame has codes of its own.
            const bool frame_coloured = banner.page == 10 || banner.page == 13;
            // The run starts in column 5, which leaves the left bar out, since on pages 10 and 13
            // it need not share the row's code. On those pages rows 0 and 9 are excused
            // altogether.
            EXPECT_TRUE(colour_run(line, 5, 77, banner.codes[row]) ||
                        (frame_coloured && (row == 0 || row == 9)))
                << where;
            // Without a separately coloured frame, the row's code has to run over the full width,
            // side bars included.
            if (!frame_coloured) {
                EXPECT_TRUE(colour_run(line, 1, 80, banner.codes[row])) << where;
            }
            EXPECT_TRUE(font_run(line, 1, 80, banner.font)) << where;
        }
        // This tests the table above, not the page. Together with the row checks it shows that the
        // page's colours mirror about the middle.
        std::string codes = banner.codes;
        std::reverse(codes.begin(), codes.end());
        EXPECT_EQ(codes, banner.codes) << "codes symmetric about the middle";
    }
}

// Every line of a paragraph but its last ends in column 79, the gaps between words at most three
// blanks; the paragraph's lines start in column 2.
void expect_justified(int page, int first, int last) {
    const auto lines = page_lines(page);
    for (int index = first; index <= last; ++index) {
        const PageLine& line = lines[index];
        // A blank line separates paragraphs and has no columns to check.
        if (is_blank(line)) continue;
        EXPECT_EQ(first_column(line), 2) << "page " << page << " line " << index;
        const bool paragraph_goes_on = index < last && !is_blank(lines[index + 1]);
        if (paragraph_goes_on) {
            EXPECT_EQ(last_column(line), 79) << "page " << page << " line " << index;
        }
        EXPECT_EQ(line.text.find("    "), std::string::npos)
            << "a gap of four blanks on page " << page << " line " << index;
    }
}

// The first and last line of the prose: from line `first` up to the blank lines before the
// page's closing rule.
int prose_end(int page) {
    const auto lines = page_lines(page);
    int index = static_cast<int>(lines.size()) - 2;
    while (index > 0 && is_blank(lines[index])) --index;
    return index;
}

TEST(ArticlePages, ProseIsJustifiedToColumn79) {
    expect_justified(2, 6, prose_end(2));
    expect_justified(6, 6, prose_end(6));
    expect_justified(11, 14, prose_end(11));
    // Page 9's list of coming releases stands inside the prose and is not justified.
    const auto nine = page_lines(9);
    // An entry of the list is known by the code 'K' in column 3. The blank test comes first, so
    // the code is looked at on lines with text alone.
    auto listed = [&](int index) {
        return !is_blank(nine[index]) && nine[index].colours[2] == 'K';
    };
    int list = 6;
    while (list < static_cast<int>(nine.size()) && !listed(list)) ++list;
    expect_justified(9, 6, list - 2);
    int after = list;
    // When the loop ends, after is the first line that is no longer an entry, so after - list is
    // the number of entries.
    for (; listed(after); ++after) {
        const PageLine& line = nine[after];
        EXPECT_TRUE(std::isdigit(column_byte(line, 3))) << "line " << after;
        EXPECT_EQ(line.colours[4], 'E') << "line " << after;
        const auto dash = line.text.find(" - ");
        // The position is used as an index just below, so the test has to stop here if there is no
        // dash.
        ASSERT_NE(dash, std::string::npos);
        // The match starts at the blank before the dash. With a match at index 20, the dash is at
        // 21 and the text behind it starts at 23.
        EXPECT_EQ(line.colours[dash + 1], 'M') << "line " << after;
        EXPECT_EQ(line.colours[dash + 3], '9') << "line " << after;
        EXPECT_TRUE(font_run(line, 1, 80, '2'));
    }
    EXPECT_GE(after - list, 10);
    // The line right after the list is skipped, as the one before it was, and the prose has to be
    // justified again from there.
    expect_justified(9, after + 1, prose_end(9));
}

TEST(ArticlePages, OverviewsOpenWithTheirHeadingBetweenAnimatedRules) {
    for (int page : {2, 6, 9}) {
        const auto lines = page_lines(page);
        const int first_rule = page == 6 ? 1 : 2;
        EXPECT_EQ(lines[first_rule].rule, "8") << "page " << page;
        EXPECT_EQ(lines[4].rule, "8") << "page " << page;
        EXPECT_TRUE(lines[3].text.starts_with(" -- ")) << "page " << page;
        EXPECT_EQ(lines[3].text.size(), 79u) << "page " << page;
        EXPECT_TRUE(lines[3].text.ends_with("--")) << "page " << page;
        const std::size_t end = lines.size() - 1;
        EXPECT_EQ(lines[end - 2].rule, "8") << "page " << page;
        EXPECT_TRUE(is_blank(lines[end - 1]) && is_blank(lines[end - 3])) << "page " << page;
        for (int index = 6; index < prose_end(page); ++index) {
            if (!is_blank(lines[index])) {
                EXPECT_TRUE(font_run(lines[index], 1, 80, '2')) << page << ":" << index;
            }
        }
    }
}

// Heading lines between two blank lines with rule code "2", centred on column 41 (or between 40
// and 41).
std::vector<int> headings(int page) {
    const auto lines = page_lines(page);
    std::vector<int> out;
    // The first and last lines are left out because a heading needs a neighbour on both sides.
    for (int index = 1; index + 1 < static_cast<int>(lines.size()); ++index) {
        if (lines[index - 1].rule == "2" && lines[index + 1].rule == "2") {
            const PageLine& line = lines[index];
            // First plus last column is twice the centre. A heading over columns 31 to 51 gives
            // 82, one over 31 to 50 gives 81, and sums from 80 to 82 pass. A badly centred heading
            // is reported here but still returned, so callers keep their count.
            EXPECT_LE(std::abs(first_column(line) + last_column(line) - 81), 1)
                << "page " << page << " heading on line " << index;
            out.push_back(index);
        }
    }
    return out;
}

TEST(ArticlePages, HelpSectionsHaveHeadingsOverBlueRulesAndItemLists) {
    const auto lines = page_lines(10);
    const auto found = headings(10);
    // The later checks give the first heading a special role, so a missing or extra heading ends
    // the test here.
    ASSERT_EQ(found.size(), 7u);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const PageLine& line = lines[found[i]];
        EXPECT_EQ(line.rule, "4") << "line " << found[i];
        EXPECT_TRUE(colour_run(line, 1, 80, 'S') && font_run(line, 1, 80, '2'));
        // The opening heading is a sentence with a full stop; the six others introduce their
        // section with a colon.
        EXPECT_EQ(line.text.back(), i == 0 ? '.' : ':') << "line " << found[i];
        EXPECT_TRUE(std::none_of(line.text.begin(), line.text.end(), ::islower));
        // Two blank lines before each opening (the banner's last one before the first).
        EXPECT_TRUE(is_blank(lines[found[i] - 2]) && is_blank(lines[found[i] - 3]));
    }
    int items = 0;
    std::string all;
    for (const PageLine& line : lines) {
        // The newline keeps the lines apart, so a control's name must stand whole on one line to
        // be found further down.
        all += line.text + "\n";
        // An item is a line with four leading blanks and a capital in column 5. Other lines still
        // go into the collected text but are not checked as items.
        if (!line.text.starts_with("    ") || !std::isupper(column_byte(line, 5))) continue;
        ++items;
        const auto dash = line.text.find(" - ");
        ASSERT_NE(dash, std::string::npos) << line.text;
        EXPECT_EQ(line.colours[4], 'G') << line.text;
        EXPECT_EQ(line.colours[dash + 1], '3') << line.text;
        const char explanation = line.colours[dash + 3];
        EXPECT_TRUE(explanation == 'P' || explanation == 'Q') << line.text;
        // Covers the item's name from column 5 up to the blank before the dash. In a name such as
        // HOME / END the letters need 'G', the slash needs 'Q' and the blanks may have any code.
        for (std::size_t c = 4; c < dash; ++c) {
            const char expected = (line.text[c] == ',' || line.text[c] == '/') ? 'Q' : 'G';
            if (line.text[c] != ' ') {
                EXPECT_EQ(line.colours[c], expected) << line.text;
            }
        }
    }
    // A lower bound, so items can be added without changing the test.
    EXPECT_GE(items, 10);
    // The controls the magazine really has, each named on the page.
    for (const char* control :
         {"QUIT", "CHARTS", "ARTICLES", "RULES", "HELP", "MUSIC ON/OFF", "MUSIC 1",
          "PAGE UP / PAGE DOWN", "HOME / END", "UP / DOWN", "WHEEL", "SCROLL BAR", "F1 to F12",
          "F1 for the Grunge", "F2 for the Carbon", "Escape", "left mouse button", "four lines",
          "33 lines"}) {
        EXPECT_NE(all.find(control), std::string::npos) << control;
    }
}

TEST(ArticlePages, CreditsSectionsHaveCentredHeadingsBetweenRedRules) {
    const auto lines = page_lines(13);
    const auto found = headings(13);
    ASSERT_EQ(found.size(), 5u);
    for (int index : found) {
        const PageLine& line = lines[index];
        EXPECT_EQ(line.rule, "0");
        EXPECT_EQ(line.text.back(), ':');
        EXPECT_TRUE(font_run(line, 1, 80, '1'));
        // Passes for 'S' and 'P' and nothing else. For a 'Q' the left side becomes 'P', which
        // differs from the code found, and the failure shows both.
        EXPECT_EQ(line.colours[first_column(line) - 1] == 'S' ? 'S' : 'P',
                  line.colours[first_column(line) - 1]);
    }
    // Only the first heading has words in "S".
    EXPECT_NE(lines[found[0]].colours.find('S'), std::string::npos);
    for (std::size_t i = 1; i < found.size(); ++i) {
        EXPECT_TRUE(colour_run(lines[found[i]], 1, 80, 'P')) << "line " << found[i];
    }
    // Starting two lines below the first heading steps over the heading and the rule line under
    // it.
    for (int index = found[0] + 2; index < prose_end(13); ++index) {
        const PageLine& line = lines[index];
        // The lines around a heading drop out through their rule code. The headings themselves
        // have rule "0", so they are looked up in the list.
        if (is_blank(line) || line.rule != "0" || std::count(found.begin(), found.end(), index)) {
            continue;
        }
        EXPECT_EQ(first_column(line), 2) << "line " << index;
        EXPECT_NE(line.colours.find('T'), std::string::npos) << "line " << index;
    }
}

TEST(ArticlePages, LettersPageKeepsItsOrderOfBlocksAndColours) {
    const auto lines = page_lines(14);
    std::vector<int> rules;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        // Lines of the whole page are collected, so a rule on a banner line would make five and
        // fail the count below. The four indexes then divide the page into its blocks.
        if (lines[i].rule != "0") rules.push_back(i);
    }
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(lines[rules[0]].rule, "8");
    EXPECT_EQ(lines[rules[1]].rule, "1");
    EXPECT_EQ(lines[rules[2]].rule, "8");
    EXPECT_EQ(lines[rules[3]].rule, "8");
    EXPECT_EQ(first_column(lines[14]), 11);
    for (int i = rules[0] + 1; i < rules[1]; ++i) {
        if (!is_blank(lines[i])) {
            EXPECT_TRUE(colour_run(lines[i], 1, 80, '7') && font_run(lines[i], 1, 80, '2'));
        }
    }
    for (int i = rules[1] + 1; i < rules[2]; ++i) {
        if (!is_blank(lines[i])) {
            EXPECT_TRUE(colour_run(lines[i], 1, 80, 'P') && font_run(lines[i], 1, 80, '2'));
        }
    }
    for (int i = rules[2] + 1; i < rules[3]; ++i) {
        if (!is_blank(lines[i])) {
            EXPECT_TRUE(colour_run(lines[i], 1, 80, '1'));
        }
    }
    EXPECT_EQ(static_cast<int>(lines.size()), rules[3] + 3);
}

TEST(ArticlePages, MusicPageNamesTheModulesAndTunesAsTheMusicAssetsDo) {
    const auto lines = page_lines(15);
    const auto modules = title_lines("modules.txt");
    const auto tunes = title_lines("tunes.txt");
    ASSERT_EQ(modules.size(), 4u);
    ASSERT_EQ(tunes.size(), 12u);
    std::size_t next_module = 0;
    // One code per module in page order. The count of four asserted above and the limit asserted
    // in the loop keep the index inside this string.
    const std::string entry_colours = "EHNK";
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string text = trimmed(lines[index].text);
        // The SID lines are not caught here, since their trimmed text begins with "SID".
        if (!text.starts_with("Tune ")) continue;
        ASSERT_LT(next_module, modules.size());
        const std::string& module = modules[next_module];
        // A title line has the form label|title|composer, cut at the first and the last bar. For
        // "3|Name|Someone" the bars are at 1 and 6, the middle part has 6 - 1 - 1 = 4 characters,
        // and the page must say "Tune 3: Name - Composed by Someone".
        const auto bar = module.find('|'), bar2 = module.rfind('|');
        EXPECT_EQ(text, "Tune " + module.substr(0, bar) + ": " +
                            module.substr(bar + 1, bar2 - bar - 1) + " - Composed by " +
                            module.substr(bar2 + 1));
        EXPECT_LE(std::abs(first_column(lines[index]) + last_column(lines[index]) - 81), 1);
        // The description follows after one blank line, in the entry's colour and font 2.
        EXPECT_TRUE(is_blank(lines[index + 1]));
        EXPECT_TRUE(colour_run(lines[index + 2], 1, 80, entry_colours[next_module]));
        EXPECT_TRUE(font_run(lines[index + 2], 1, 80, '2'));
        ++next_module;
    }
    // Catches a module missing from the page; the assert in the loop catches one too many.
    EXPECT_EQ(next_module, 4u);
    std::size_t next_tune = 0;
    for (const PageLine& line : lines) {
        if (!line.text.starts_with(std::string(18, ' ') + "SID Tune ")) continue;
        ASSERT_LT(next_tune, tunes.size());
        // Two digits and the terminating zero, which is enough for the twelve tunes: the first
        // becomes "01".
        char number[3];
        std::snprintf(number, sizeof number, "%02zu", next_tune + 1);
        EXPECT_EQ(line.text, std::string(18, ' ') + "SID Tune " + number + ": " + tunes[next_tune]);
        // After 18 blanks and the nine characters of "SID Tune ", the number is at indexes 27 and
        // 28, the colon at 29 and the title at 31.
        EXPECT_EQ(line.colours[29], 'M');
        EXPECT_TRUE(colour_run(line, 19, 21, '2') && font_run(line, 19, 21, '2'));
        EXPECT_TRUE(colour_run(line, 22, 22, '1') && font_run(line, 22, 22, '1'));
        EXPECT_EQ(line.colours[31], 'Q');
        ++next_tune;
    }
    EXPECT_EQ(next_tune, 12u);
}

TEST(ArticlePages, ScoringRulesHaveTheGlossaryCategoriesAndClosingTable) {
    const auto lines = page_lines(12);
    std::vector<std::string> terms;
    int categories = 0, separators = 0, table_rows = 0;
    // Stops one line early because a term or category is checked together with its underline on
    // the next line.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const PageLine& line = lines[i];
        if (line.rule == "8") ++separators;
        if (line.text.starts_with(" * ") && line.colours[1] == '6') {
            // Cuts three characters in front and two behind: " * ABC *" has 8 characters, and 3
            // from index 3 give "ABC".
            terms.push_back(line.text.substr(3, line.text.size() - 5));
            EXPECT_TRUE(line.text.ends_with(" *"));
            // The underline does not cover the line's leading blank, so the 8 characters of " *
            // ABC *" need 7 dashes.
            EXPECT_EQ(trimmed(lines[i + 1].text), std::string(line.text.size() - 1, '-'));
            EXPECT_EQ(lines[i + 1].colours[1], 'M');
        }
        if (line.colours[1] == 'G' && line.text.ends_with(" points") &&
            line.text.find(" : ") != std::string::npos) {
            ++categories;
            // The underline is as long as the title.
            EXPECT_EQ(trimmed(lines[i + 1].text), std::string(line.text.size() - 1, '-'))
                << line.text;
            EXPECT_TRUE(lines[i + 1].colours[1] == 'O' || lines[i + 1].colours[1] == 'Q');
        }
        // A row of the closing table is known by its full width of 79 and the blank between the
        // leader dots and the figure.
        if (line.text.size() == 79 && line.text.ends_with(" points") &&
            column_byte(line, 69) == ' ') {
            ++table_rows;
            EXPECT_EQ(column_byte(line, 68), '.');
            EXPECT_TRUE(colour_run(line, 70, 72, '1') && colour_run(line, 74, 79, 'G'));
        }
    }
    EXPECT_EQ(terms.size(), 12u);
    EXPECT_TRUE(std::is_sorted(terms.begin(), terms.end()));
    EXPECT_EQ(categories, 20);
    EXPECT_EQ(table_rows, 5);
    EXPECT_GE(separators, 20);
    EXPECT_EQ(lines[10].rule, "8");
    EXPECT_EQ(lines[12].rule, "8");
    EXPECT_EQ(first_column(lines[11]), 24);
    // The logo's lines 2-9 start in column 14, its colour running in a band along each line.
    int logo_first = 80;
    // Single logo lines may start further right; it is the leftmost of the eight that has to be in
    // column 14.
    for (int i = 2; i <= 9; ++i) {
        logo_first = std::min(logo_first, first_column(lines[i]));
        // Finding a code different from the first one proves that the line's colour changes at
        // least once.
        EXPECT_NE(lines[i].colours.find_first_not_of(lines[i].colours[0]), std::string::npos);
        EXPECT_TRUE(font_run(lines[i], 1, 64, '2')) << "logo line " << i;
    }
    EXPECT_EQ(logo_first, 14);
}

TEST(ArticlePages, NamingRulesListTheirItemsFromColumnTwo) {
    const auto lines = page_lines(17);
    EXPECT_EQ(lines[4].rule, "8");
    EXPECT_EQ(first_column(lines[6]), 25);
    EXPECT_TRUE(colour_run(lines[6], 1, 80, 'H') && font_run(lines[6], 1, 80, '2'));
    int items = 0;
    // Leaves out the last five lines of the page, which are not part of the list: of 60 lines, the
    // last one checked is 54.
    for (std::size_t i = 8; i + 5 < lines.size(); ++i) {
        const PageLine& line = lines[i];
        if (is_blank(line)) continue;
        EXPECT_TRUE(font_run(line, 1, 80, '2')) << "line " << i;
        if (line.text.starts_with(" - ")) {
            ++items;
            EXPECT_TRUE(colour_run(line, 1, 80, '2')) << "line " << i;
        } else if (first_column(line) == 4) {
            // Text indented to column 4 must directly follow an item or another such line, so a
            // continuation cannot lose its item.
            EXPECT_TRUE(lines[i - 1].text.starts_with(" - ") || first_column(lines[i - 1]) == 4)
                << "a continuation line without its item, line " << i;
        }
    }
    EXPECT_GE(items, 40);
}

TEST(ArticlePages, PlaceholdersKeepTheirFixedLines) {
    const auto sixteen = page_lines(16), eighteen = page_lines(18);
    // Both sizes are asserted first because the loop reads eight lines from each page.
    ASSERT_EQ(sixteen.size(), 8u);
    ASSERT_EQ(eighteen.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(sixteen[i].text, eighteen[i].text);
        EXPECT_EQ(sixteen[i].rule, std::string(i == 1 || i == 2 || i == 4 || i == 5 ? "8" : "0"));
    }
    EXPECT_EQ(first_column(sixteen[3]), 2);
    const auto nineteen = page_lines(19);
    ASSERT_EQ(nineteen.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(nineteen[i].text.empty());
    const auto twenty = page_lines(20);
    ASSERT_EQ(twenty.size(), 6u);
    for (int i : {0, 2, 4, 5}) EXPECT_EQ(twenty[i].rule, "8");
    EXPECT_EQ(first_column(twenty[1]), 1);
    EXPECT_EQ(first_column(twenty[3]), 1);
}

}  // namespace
