// Readability of the built-in pages as the viewer draws them: every highlighted word of the
// running text whose code the writer chose stands out from both skins' text areas, the pages
// whose layouts fix their highlight codes keep them, the overviews use their many highlight
// codes, the chart titles start in their fixed columns and the scoring logo shows both of its
// glint cells. Contrast comes from the engine's own colour table and the rendered skins.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/skins.h"
#include "engine/state.h"
#include "engine/text_renderer.h"
#include "issue/builtin_data.h"
#include "tests/content/page_lines.h"

namespace {

// ---- colours ------------------------------------------------------------------------------------

double channel_light(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG's relative luminance of a frame pixel.
double luminance(Pixel p) {
    return 0.2126 * channel_light((p >> 16) & 0xFF) + 0.7152 * channel_light((p >> 8) & 0xFF) +
           0.0722 * channel_light(p & 0xFF);
}

int colour_number(char code) {
    const std::string codes = "123456789ABCDEFGHIJKLMNOPQRSTUV";
    const auto at = codes.find(code);
    return at == std::string::npos ? 1 : static_cast<int>(at) + 1;
}

// The engine's colour table and both skins' backgrounds, built from the real pictures once.
class Viewer {
public:
    static const Viewer& get() {
        static const Viewer viewer;
        return viewer;
    }

    // The lightest pixel of the skin's text area (x 32..751, the viewport's rows), which is
    // where light text has the least contrast.
    double text_area_luminance(int skin) const { return area[skin]; }

    // A word's glyphs are shaded from top to bottom, so its colour is the mean luminance of all
    // its ink pixels in that font and colour.
    double word_luminance(const std::string& word, const std::string& fonts, char code) const {
        const int colour = colour_number(code);
        double sum = 0;
        int count = 0;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const int c = static_cast<unsigned char>(word[i]);
            const int base = fonts[i] == '2' ? 14 : 0;
            for (int row = 0; row < 12; ++row) {
                for (int column = 0; column < 9; ++column) {
                    const int v = font_pixels[(base + row) * 2048 + (c - 32) * 9 + 1 + column];
                    if (v == 0) continue;
                    sum += luminance(colour_table[colour][v]);
                    ++count;
                }
            }
        }
        return count == 0 ? 0 : sum / count;
    }

    // The opaque cells' own background (palette index 0) in that colour.
    double cell_background(char code) const {
        return luminance(colour_table[colour_number(code)][0]);
    }

private:
    Viewer() {
        reset_state();
        point_at_builtin_data();
        state.picture_width = frame_width;
        state.picture_height = frame_height;
        for (int skin = 1; skin <= 2; ++skin) state.skin_picture[skin].assign(frame_pixels + 1, 0);
        load_skin_pictures();
        state.font_pixels.assign(static_cast<std::size_t>(state.font_width) * state.font_height + 1,
                                 0);
        build_font_tables();
        render_skin_backgrounds(0, 0, 799, 599, 0, 0);
        colour_table = state.colour_table;
        font_pixels = state.font_pixels;
        for (int skin = 1; skin <= 2; ++skin) {
            const int bottom = skin == 1 ? 569 : 570;
            for (int y = 193; y <= bottom; ++y) {
                for (int x = 32; x <= 751; ++x) {
                    area[skin] =
                        std::max(area[skin], luminance(state.skin_background[skin][y * 800 + x]));
                }
            }
        }
        reset_state();
    }

    std::vector<std::array<Pixel, 256>> colour_table;
    std::vector<int> font_pixels;
    double area[3] = {0, 0, 0};
};

double contrast(double lighter, double darker) {
    if (lighter < darker) std::swap(lighter, darker);
    return (lighter + 0.05) / (darker + 0.05);
}

// ---- highlighted words --------------------------------------------------------------------------

// The code of a page's running text on each kind of line; a word in another code is a
// highlight, chosen by the writer.
const std::map<int, std::string> running_text_codes = {
    {2, "2"}, {6, "2"}, {9, "2"}, {11, "2"}, {12, "QUS"}, {13, "TP"}, {15, "9"}, {17, "2"}};

// The codes that a page's layout gives the highlighted words of its running text, by the
// line's own code. Some of them stand below 4.5:1 (F, I, Q, R, and 4 in the narrow font), dim
// but legible and what the layout intends, so only the codes that the writer chooses, as in
// the overviews, are held to the rule.
const std::map<std::pair<int, char>, std::string> layout_codes = {
    {{11, '2'}, "EFHIT"},  // the editorial
    {{12, 'Q'}, "14GPR"},  // which groups are listed
    {{12, 'S'}, "4D"},     // the glossary's heading: a quoted word and its marks
    {{12, 'U'}, "1GT"},    // figures, the closing table's "points", release names
    {{13, 'T'}, "QS"},     // the credits: names and the magazine's name
    {{15, '9'}, "E"},      // the tunes' composer
};

struct Highlight {
    int line;
    int column;
    std::string word;
    std::string fonts;
    char code;
    char base;  // the line's own code
};

bool layout_gives(int page, const Highlight& h) {
    const auto codes = layout_codes.find({page, h.base});
    return codes != layout_codes.end() && codes->second.find(h.code) != std::string::npos;
}

// The line's most frequent code over its non-blank cells.
char base_code(const PageLine& line) {
    std::map<char, int> counts;
    for (int column = 1; column <= std::min<int>(80, static_cast<int>(line.text.size()));
         ++column) {
        if (column_byte(line, column) != ' ') ++counts[line.colours[column - 1]];
    }
    char best = 0;
    int most = 0;
    for (const auto& [code, count] : counts) {
        if (count > most) best = code, most = count;
    }
    return best;
}

bool plain_text(const PageLine& line) {
    return std::all_of(line.text.begin(), line.text.end(),
                       [](char c) { return c >= 32 && c <= 126; });
}

// Every highlighted word of the page's running text (lines of plain text in one of the page's
// running-text codes): runs of non-blank cells in a code other than the line's own.
std::vector<Highlight> highlights(int page, const std::vector<PageLine>& lines) {
    std::vector<Highlight> out;
    const auto text_codes = running_text_codes.find(page);
    if (text_codes == running_text_codes.end()) return out;
    for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
        const PageLine& line = lines[index];
        const char base = base_code(line);
        if (is_blank(line) || !plain_text(line) ||
            text_codes->second.find(base) == std::string::npos) {
            continue;
        }
        const int last = std::min(80, last_column(line));
        for (int column = 1; column <= last; ++column) {
            const char code = line.colours[column - 1];
            if (column_byte(line, column) == ' ' || code == base) continue;
            Highlight h{static_cast<int>(index), column, "", "", code, base};
            while (column <= last && column_byte(line, column) != ' ' &&
                   line.colours[column - 1] == code) {
                h.word += static_cast<char>(column_byte(line, column));
                h.fonts += line.fonts[column - 1];
                ++column;
            }
            --column;
            out.push_back(h);
        }
    }
    return out;
}

// Highlighted words in a code the writer chose whose contrast with either skin's text area, or
// with the opaque cells' own background, is below 4.5:1.
std::vector<std::string> contrast_faults(int page, const std::vector<PageLine>& lines) {
    const Viewer& viewer = Viewer::get();
    std::vector<std::string> faults;
    for (const Highlight& h : highlights(page, lines)) {
        if (layout_gives(page, h)) continue;
        const double word = viewer.word_luminance(h.word, h.fonts, h.code);
        double worst = contrast(word, viewer.cell_background(h.code));
        for (int skin = 1; skin <= 2; ++skin) {
            worst = std::min(worst, contrast(word, viewer.text_area_luminance(skin)));
        }
        if (worst < 4.5) {
            faults.push_back("page " + std::to_string(page) + " line " + std::to_string(h.line) +
                             " column " + std::to_string(h.column) + " \"" + h.word + "\" in " +
                             h.code + ": " + std::to_string(worst) + ":1");
        }
    }
    return faults;
}

// The highlight codes of an overview's prose, outside the list of coming releases, without
// the figures' "1".
std::set<char> overview_highlight_codes(int page, const std::vector<PageLine>& lines) {
    std::set<char> codes;
    for (const Highlight& h : highlights(page, lines)) {
        if (h.code != '1') codes.insert(h.code);
    }
    return codes;
}

TEST(Readability, EveryChosenHighlightStandsOutOnBothSkins) {
    int checked = 0;
    for (int page = 1; page <= 20; ++page) {
        const auto lines = page_lines(page);
        checked += static_cast<int>(highlights(page, lines).size());
        for (const std::string& fault : contrast_faults(page, lines)) ADD_FAILURE() << fault;
    }
    EXPECT_GT(checked, 100);
}

// The highlight codes on a page's lines of one running-text code.
std::string highlight_codes(int page, char base, const std::vector<PageLine>& lines) {
    std::set<char> codes;
    for (const Highlight& h : highlights(page, lines)) {
        if (h.base == base) codes.insert(h.code);
    }
    return {codes.begin(), codes.end()};
}

TEST(Readability, FixedHighlightCodesAreKept) {
    for (const auto& [where, codes] : layout_codes) {
        const auto& [page, base] = where;
        EXPECT_EQ(highlight_codes(page, base, page_lines(page)), codes)
            << "page " << page << ", text in " << base;
    }
    // The editorial's names brightened from F to D, as a readability pass once did.
    auto eleven = page_lines(11);
    for (PageLine& line : eleven) std::replace(line.colours.begin(), line.colours.end(), 'F', 'D');
    EXPECT_EQ(highlight_codes(11, '2', eleven), "DEHIT");
}

// A code that one layout fixes is let through only there: the same code on another page, or on
// another kind of line of the same page, is the writer's choice and must reach 4.5:1.
struct Recolouring {
    int page;
    char base;  // the first highlight on a line of this code is recoloured
    char code;
    bool fault;
};

TEST(Readability, OnlyTheLayoutsOwnCodesMayStandBelowTheRule) {
    const Recolouring cases[] = {
        {11, '2', 'I', false}, {11, '2', 'C', true}, {12, 'Q', 'R', false}, {12, 'U', 'R', true},
        {13, 'T', 'Q', false}, {13, 'T', 'F', true}, {2, '2', 'F', true},   {9, '2', 'Q', true},
    };
    for (const Recolouring& c : cases) {
        auto lines = page_lines(c.page);
        const auto found = highlights(c.page, lines);
        const auto h = std::find_if(found.begin(), found.end(),
                                    [&](const Highlight& h) { return h.base == c.base; });
        ASSERT_NE(h, found.end()) << "page " << c.page;
        for (std::size_t i = 0; i < h->word.size(); ++i) {
            lines[h->line].colours[h->column - 1 + i] = c.code;
        }
        const auto faults = contrast_faults(c.page, lines);
        EXPECT_EQ(faults.size(), c.fault ? 1u : 0u)
            << "page " << c.page << " \"" << h->word << "\" in " << c.code;
    }
}

TEST(Readability, ADarkHighlightIsFound) {
    // Krillmoth in the half-bright blue it once had on page 2.
    auto lines = page_lines(2);
    const auto found = highlights(2, lines);
    ASSERT_FALSE(found.empty());
    const Highlight& h = found.front();
    for (std::size_t i = 0; i < h.word.size(); ++i) lines[h.line].colours[h.column - 1 + i] = 'C';
    const auto faults = contrast_faults(2, lines);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("\"" + h.word + "\" in C"), std::string::npos) << faults[0];
}

TEST(Readability, OverviewsUseTenOrMoreHighlightCodes) {
    for (int page : {2, 6, 9}) {
        EXPECT_GE(overview_highlight_codes(page, page_lines(page)).size(), 10u) << "page " << page;
    }
    // Page 9 as it was: two of its names in codes that other names already use.
    auto nine = page_lines(9);
    const auto codes = overview_highlight_codes(9, nine);
    const std::set<char> merged = {*codes.rbegin(), *std::next(codes.rbegin())};
    for (PageLine& line : nine) {
        for (char& code : line.colours) {
            if (merged.count(code)) code = *codes.begin();
        }
    }
    EXPECT_EQ(overview_highlight_codes(9, nine).size(), codes.size() - 2);
    EXPECT_LT(overview_highlight_codes(9, nine).size(), 10u);
}

// ---- fixed columns ------------------------------------------------------------------------------

// The chart title's first column: fixed per page, not centred.
std::string title_fault(int page, const std::vector<PageLine>& lines) {
    const std::map<int, int> first = {{1, 6}, {5, 9}, {8, 13}};
    if (lines.size() < 5) return "no title line";
    const int column = first_column(lines[4]);
    if (column != first.at(page)) {
        return "page " + std::to_string(page) + " title starts in column " +
               std::to_string(column) + ", not " + std::to_string(first.at(page));
    }
    return "";
}

TEST(Readability, ChartTitlesStartInTheirFixedColumns) {
    for (int page : {1, 5, 8}) EXPECT_EQ(title_fault(page, page_lines(page)), "");
    auto eight = page_lines(8);
    eight[4].text = "  " + eight[4].text;
    EXPECT_NE(title_fault(8, eight), "");
}

// The scoring logo (lines 2-9) carries exactly two cells of "A", both on a drawn character.
std::string logo_fault(const std::vector<PageLine>& lines) {
    int shown = 0, blank = 0;
    for (int index = 2; index <= 9 && index < static_cast<int>(lines.size()); ++index) {
        for (int column = 1; column <= 80; ++column) {
            if (lines[index].colours[column - 1] != 'A') continue;
            (column_byte(lines[index], column) == ' ' ? blank : shown) += 1;
        }
    }
    if (shown != 2 || blank != 0) {
        return std::to_string(shown) + " glint cells on letters, " + std::to_string(blank) +
               " on blank cells";
    }
    return "";
}

TEST(Readability, ScoringLogoShowsBothGlintCells) {
    auto lines = page_lines(12);
    EXPECT_EQ(logo_fault(lines), "");
    // The first line's glint painted in column 14, left of where that line starts.
    std::replace(lines[2].colours.begin(), lines[2].colours.end(), 'A', '4');
    lines[2].colours[13] = 'A';
    EXPECT_NE(logo_fault(lines), "");
}

}  // namespace
