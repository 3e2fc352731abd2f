// The charts menu's pages: the chart rows of the month, year and all-time tables field by
// field, the release statistics' sections, the histories, and the figures that must agree
// across pages (the month's chart is the statistics' totals; the year and all time hold them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/content/page_lines.h"

namespace {

// Parses the chart, statistics and history pages by their fixed columns and then compares the
// figures between pages. chart() turns pages 1, 5 and 8 into rows, and statistics_sections()
// reduces page 4 to totals that have to match page 1 in alphabetical order. The histories on pages
// 3 and 7 must name groups found in those charts. The readers record layout faults as test
// failures themselves and still return what they read, so a comparison can fail merely because a
// row was misread. Points are held in whole tenths, which makes sums and ties exact.
const std::string column_headings =
    " POSITIONS ---- GROUPNAMES ---- POINTS AMOUNT ---- RELEASE AMOUNT ---- MOVEMENT";

// One row of a chart. moved stays text because it is a number for UP and DOWN but "-" for SAME and
// BACK.
struct ChartRow {
    int position = 0;
    std::string name;
    int points = 0;  // tenths
    int releases = 0;
    std::string moved;
    std::string word;
};

// Empty text is refused so that callers can hand an accepted value to std::stoi. The cast matters
// because isdigit is undefined for negative values, which a plain char can hold for bytes above
// 127.
bool all_digits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// A right-aligned field ending in `last`: blanks, then the value up to and including `last`.
bool right_aligned(const PageLine& line, int first, int last, std::string& value) {
    const std::string field = columns(line, first, last);
    // Besides checking the alignment, this guarantees a character other than a blank for the
    // search below. value is left as it was.
    if (field.back() == ' ') return false;
    value = trimmed(field);
    // Refuses a blank inside the value: "    125" passes, "   12 5" does not.
    return field.find(' ', field.find_first_not_of(' ')) == std::string::npos;
}

// Reads one chart row and checks its columns and codes; the reason is empty when it is right.
std::string read_chart_row(const PageLine& line, ChartRow& row) {
    // The fields are checked from left to right and the first fault is returned, so the fields of
    // row behind it keep their defaults.
    std::string value;
    if (!right_aligned(line, 1, 7, value) || !all_digits(value)) return "position";
    row.position = std::stoi(value);
    if (column_byte(line, 8) != '.' || line.colours[7] != 'M') return "full stop";
    if (column_byte(line, 9) != ' ' || column_byte(line, 10) == ' ') return "name column";
    // Walks left over the leader dots and ends on the last column of the name. With a name in
    // columns 10 to 17 and dots from 18 to 33, dots becomes 17. A full stop at the end of a name
    // would count as a leader dot.
    int dots = 33;
    while (dots > 10 && column_byte(line, dots) == '.') --dots;
    if (dots == 33) return "no leader dots";
    row.name = trimmed(columns(line, 10, dots));
    // The name has to fill column 10 up to dots, 17 - 9 = 8 characters in that example. If a blank
    // stood between the name and its dots, the trimmed name would be shorter and fail.
    if (row.name.size() != static_cast<std::size_t>(dots - 9)) return "name";
    if (!colour_run(line, dots + 1, 33, '3')) return "leader colour";
    if (!right_aligned(line, 34, 41, value) || !parse_tenths(value, row.points)) return "points";
    if (columns(line, 42, 48) != " ......" || !colour_run(line, 43, 48, '3')) return "dots 43";
    if (!right_aligned(line, 49, 59, value) || !all_digits(value)) return "releases";
    row.releases = std::stoi(value);
    if (columns(line, 60, 66) != " ......" || !colour_run(line, 61, 66, '3')) return "dots 61";
    if (!right_aligned(line, 67, 69, value)) return "places";
    row.moved = value;
    row.word = trimmed(columns(line, 70, 80));
    // The movement words that are allowed, each with its colour code; another word is a fault.
    const std::map<std::string, char> word_colours = {
        {"UP", '7'}, {"DOWN", '4'}, {"SAME", 'P'}, {"BACK", 'M'}};
    const auto word = word_colours.find(row.word);
    // Trimming hides leading blanks, so column 71 is tested separately to pin the start of the
    // word.
    if (word == word_colours.end() || column_byte(line, 71) == ' ') return "movement word";
    if (!colour_run(line, 71, 70 + static_cast<int>(row.word.size()), word->second)) {
        return "movement colour";
    }
    const bool counted = row.word == "UP" || row.word == "DOWN";
    // UP and DOWN need a number of places, SAME and BACK need the dash. Either one with the wrong
    // partner is a fault.
    if (counted != all_digits(row.moved) || (!counted && row.moved != "-")) return "places";
    // A group that moved by no places would have to be SAME.
    if (counted && std::stoi(row.moved) == 0) return "zero places";
    // Nothing may follow the word, not even blanks: a row ending in SAME has exactly 74
    // characters.
    if (line.text.size() != 70 + row.word.size()) return "row length";
    // Samples the colour at both ends of the position, points, releases and places fields and at
    // the start of the name.
    for (int column : {1, 7, 10, 34, 41, 49, 59, 67, 69}) {
        if (line.colours[column - 1] != '1') return "data colour";
    }
    if (!font_run(line, 1, 80, '1')) return "font";
    return "";
}

std::vector<ChartRow> chart(int page) {
    const auto lines = page_lines(page);
    std::vector<ChartRow> rows;
    if (lines.size() < 12 || lines[9].text != column_headings) {
        ADD_FAILURE() << "page " << page << " has no column headings on line 9";
        return rows;
    }
    for (std::size_t index = 11; index < lines.size() && !is_blank(lines[index]); ++index) {
        ChartRow row;
        const std::string fault = read_chart_row(lines[index], row);
        EXPECT_EQ(fault, "") << "page " << page << " line " << index;
        // A faulty row is kept too, so the row count and the indexes still match the page.
        rows.push_back(row);
    }
    return rows;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(ChartPages, RowsRankByPointsAndTiesSharePositions) {
    for (int page : {1, 5, 8}) {
        const auto rows = chart(page);
        ASSERT_FALSE(rows.empty()) << "page " << page;
        std::set<std::string> names;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // insert reports false for a name already in the set, so a group listed twice fails
            // here.
            EXPECT_TRUE(names.insert(rows[i].name).second) << rows[i].name << " twice";
            if (i == 0) {
                EXPECT_EQ(rows[i].position, 1);
                continue;
            }
            EXPECT_LE(rows[i].points, rows[i - 1].points) << "page " << page << " row " << i;
            // Comparing whole tenths makes a tie exact. A row that is not tied takes its index
            // plus one, so after a tie on rows 7 to 9 the row at index 10 has position 11.
            if (rows[i].points == rows[i - 1].points) {
                EXPECT_EQ(rows[i].position, rows[i - 1].position) << "page " << page;
            } else {
                // The next position counts the groups before it: 8, 8, 8, then 11.
                EXPECT_EQ(rows[i].position, static_cast<int>(i) + 1) << "page " << page;
            }
        }
    }
}

TEST(ChartPages, TablesHaveTheirBoxesTitleAndClosingLines) {
    for (int page : {1, 5, 8}) {
        const auto lines = page_lines(page);
        const std::size_t rows = chart(page).size();
        ASSERT_EQ(lines.size(), 11 + rows + 7) << "page " << page;
        // The braces give the constants the same type as 12 + rows, which the initializer list
        // needs to deduce its element type.
        for (std::size_t top : {std::size_t{1}, std::size_t{6}, 12 + rows}) {
            EXPECT_TRUE(is_box_top(lines[top]) && is_box_bottom(lines[top + 1]))
                << "page " << page << " line " << top;
        }
        for (std::size_t blank : {std::size_t{3}, std::size_t{5}, std::size_t{8}, std::size_t{10},
                                  11 + rows, 14 + rows, 15 + rows, 16 + rows}) {
            EXPECT_TRUE(is_blank(lines[blank])) << "page " << page << " line " << blank;
        }
        // The title names its period in colours of its own (its column: readability_test).
        EXPECT_NE(lines[4].colours.find_first_not_of('1'), std::string::npos) << "page " << page;
    }
}

// The release statistics: per section its rows' points, total and number of scored releases.
struct Section {
    // total is the figure printed under the section, summed is what its rows add up to, and the
    // test compares the two. releases leaves out the rows with minus points.
    int total = 0;
    int summed = 0;
    int releases = 0;
};

std::vector<Section> statistics_sections() {
    const auto lines = page_lines(4);
    std::vector<Section> sections;
    // True from a section's header box to the box top that closes its rows. Lines outside that
    // stretch are passed over, apart from the search for the next header.
    bool in_rows = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const PageLine& line = lines[index];
        const std::string text = line.text;
        // The header's middle line opens a section. The opening text has 16 characters, the line
        // after it 54 and the POINTS part 10, which makes the 80 checked here.
        if (text.starts_with("\xb3 DATE \xc4 TITLE \xc0")) {
            EXPECT_EQ(text.size(), 80u);
            EXPECT_EQ(columns(line, 71, 80), "\xd9 POINTS \xb3");
            EXPECT_EQ(text.substr(16, 54), std::string(54, '\xc4'));
            std::string tops = "\xda";
            tops.append(14, '\xc4').append("\xbf").append(54, ' ');
            tops.append("\xda").append(8, '\xc4').append("\xbf");
            // The top of the header was passed before the header could be recognised, so it is
            // checked by looking back one line.
            EXPECT_EQ(lines[index - 1].text, tops);
            EXPECT_TRUE(is_box_bottom(lines[index + 1])) << "line " << index;
            sections.push_back({});
            in_rows = true;
            // Steps over the bottom of the header box, which would otherwise be read as the first
            // line of the rows.
            ++index;
            continue;
        }
        if (!in_rows) continue;
        if (is_box_top(line)) {
            // The box pair, then the total row.
            in_rows = false;
            const PageLine& total = lines[index + 2];
            std::string figure = trimmed(columns(total, 76, 79));
            EXPECT_TRUE(parse_tenths(figure, sections.back().total)) << "line " << index + 2;
            // The equals sign stands one blank before the figure, wherever the figure starts.
            // "12.5" fills columns 76 to 79 and puts it in column 74; "8.0" puts it in column 75.
            EXPECT_EQ(column_byte(total, 79 - static_cast<int>(figure.size()) - 1), '=')
                << "line " << index + 2;
            EXPECT_EQ(columns(total, 7, 9), " - ") << "line " << index + 2;
            EXPECT_EQ(columns(total, 4, 4), "-") << "line " << index + 2;
            // The group overview's heading follows at a fixed distance from the closing box. Its
            // own lines are not read as releases because in_rows is already false.
            EXPECT_EQ(lines[index + 4].text, "\xda" + std::string(24, '\xc4') + "\xbf");
            EXPECT_EQ(lines[index + 5].text,
                      "\xb3 GROUP MONTHLY OVERVIEW \xc0" + std::string(53, '\xc4') + "\xbf");
            continue;
        }
        // 218 and 179 are the bytes written \xda and \xb3 in the header strings above. This test
        // has to come after the one for a closing box top, which ends the rows.
        if (column_byte(line, 1) == 218 || column_byte(line, 1) == 179 || is_box_bottom(line)) {
            continue;  // the correction block's header box
        }
        // A release row or its continuation.
        EXPECT_EQ(column_byte(line, 1), ' ') << "line " << index;
        EXPECT_LE(line.text.size(), 79u) << "line " << index;
        // A new release has its date from column 2. A line with a blank there continues the title
        // above it and starts in column 10.
        const bool first_line = column_byte(line, 2) != ' ';
        if (first_line) {
            const std::string date = columns(line, 2, 6);
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[0])) && date[2] == '-')
                << "line " << index;
            EXPECT_EQ(columns(line, 7, 9), " - ") << "line " << index;
            EXPECT_NE(column_byte(line, 10), ' ') << "line " << index;
        } else {
            EXPECT_EQ(first_column(line), 10) << "line " << index;
            // The title may be broken only in front of one of these four characters, so a
            // continuation begins with one of them.
            EXPECT_NE(std::string(".-_*").find(static_cast<char>(column_byte(line, 10))),
                      std::string::npos)
                << "line " << index;
        }
        // A colon in column 75 marks a line that carries points. A release spread over several
        // lines is therefore counted once, on the line with its figure.
        if (column_byte(line, 75) == ':') {
            EXPECT_EQ(line.colours[74], 'M') << "line " << index;
            int points = 0;
            const bool minus = column_byte(line, 76) == '-';
            EXPECT_TRUE(minus || column_byte(line, 76) == ' ') << "line " << index;
            EXPECT_TRUE(parse_tenths(columns(line, 77, 79), points)) << "line " << index;
            // Minus points lower the sum but are no release: rows of 8.0, 5.0 and -1.0 give a sum
            // of 120 tenths and 2 releases.
            sections.back().summed += minus ? -points : points;
            if (!minus) ++sections.back().releases;
        }
        // Goes through every star in the line, as one line can hold more than one remark.
        for (std::size_t star = line.text.find('*'); star != std::string::npos;
             star = line.text.find('*', star + 1)) {
            EXPECT_EQ(line.colours[star], '4') << "remark colour, line " << index;
        }
    }
    return sections;
}

TEST(ChartPages, StatisticsTotalsAreTheMonthsPointsInAlphabeticalOrder) {
    auto month = chart(1);
    // The sections carry no names, so they are matched to the chart by place alone. Sorting
    // without regard to case puts the month's groups in the order the page has to follow.
    std::sort(month.begin(), month.end(),
              [](const ChartRow& a, const ChartRow& b) { return lower(a.name) < lower(b.name); });
    const auto sections = statistics_sections();
    // The loop uses one index for both lists, so their sizes have to agree first.
    ASSERT_EQ(sections.size(), month.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].summed, sections[i].total) << "section " << i + 1;
        EXPECT_EQ(sections[i].total, month[i].points) << month[i].name;
        EXPECT_EQ(sections[i].releases, month[i].releases) << month[i].name;
    }
}

TEST(ChartPages, ReleasePointsAreThoseOfTheScoringRules) {
    std::set<int> category_points;
    for (const PageLine& line : page_lines(12)) {
        // The last " : " is taken, so a category title may contain one itself.
        const auto colon = line.text.rfind(" : ");
        if (line.colours[1] != 'G' || colon == std::string::npos ||
            !line.text.ends_with(" points")) {
            continue;
        }
        int tenths = 0;
        // The 10 taken off are the 3 characters of " : " and the 7 of " points". For " ABC : 8.0
        // points" the size is 17 and colon is 4, which leaves the 3 characters "8.0".
        const std::string figure = line.text.substr(colon + 3, line.text.size() - colon - 10);
        ASSERT_TRUE(parse_tenths(figure, tenths)) << line.text;
        category_points.insert(tenths);
    }
    // Guards against a page where hardly any category was recognised, which would make the check
    // below meaningless.
    ASSERT_GE(category_points.size(), 5u);
    for (const PageLine& line : page_lines(4)) {
        if (column_byte(line, 75) != ':') continue;
        int tenths = 0;
        ASSERT_TRUE(parse_tenths(trimmed(columns(line, 76, 79)), tenths));
        EXPECT_TRUE(category_points.count(tenths)) << line.text;
    }
}

TEST(ChartPages, YearAndAllTimeHoldEveryGroupOfTheShorterPeriod) {
    // Each pair is the page of the shorter period and the page that must contain it: the month in
    // the year, the year in all time.
    const std::vector<std::pair<int, int>> periods = {{1, 5}, {5, 8}};
    for (const auto& [shorter, longer] : periods) {
        std::map<std::string, ChartRow> held;
        for (const ChartRow& row : chart(longer)) held[row.name] = row;
        for (const ChartRow& row : chart(shorter)) {
            const auto it = held.find(row.name);
            // The iterator is used right below, so a missing group has to end the test here. Equal
            // figures are accepted, as a group may have no earlier releases.
            ASSERT_NE(it, held.end()) << row.name << " of page " << shorter << " not on " << longer;
            EXPECT_GE(it->second.points, row.points) << row.name;
            EXPECT_GE(it->second.releases, row.releases) << row.name;
        }
    }
}

// A history row: period, winner and runner-up at the columns of its page.
void check_history_row(const PageLine& line, bool by_year, std::string& winner,
                       std::string& runner) {
    // Both history pages share one row layout shifted to different columns. With runner_at at 48,
    // "Runner up" fills columns 48 to 56, its colon is in 58 and the name starts in 60.
    const int colon = by_year ? 21 : 27, name = by_year ? 23 : 29, runner_at = by_year ? 43 : 48;
    EXPECT_EQ(column_byte(line, colon), ':');
    EXPECT_EQ(line.colours[colon - 1], 'M');
    EXPECT_EQ(columns(line, runner_at, runner_at + 8), "Runner up");
    EXPECT_TRUE(colour_run(line, runner_at, runner_at + 5, 'R'));
    EXPECT_TRUE(colour_run(line, runner_at + 7, runner_at + 8, 'Q'));
    EXPECT_EQ(column_byte(line, runner_at + 10), ':');
    EXPECT_EQ(column_byte(line, runner_at - 1), ' ');
    winner = trimmed(columns(line, name, runner_at - 1));
    runner = trimmed(columns(line, runner_at + 12, 80));
    // The name was trimmed, so this comparison proves that it starts in exactly this column.
    EXPECT_EQ(column_byte(line, name), static_cast<unsigned char>(winner[0]));
    if (by_year) {
        EXPECT_TRUE(colour_run(line, 16, 19, 'R'));
    } else {
        EXPECT_TRUE(std::isupper(column_byte(line, 12)));
        EXPECT_EQ(line.colours[11], 'R');
    }
}

TEST(ChartPages, HistoriesStartWithTheChartsWinners) {
    std::set<std::string> alltime, year;
    for (const ChartRow& row : chart(8)) alltime.insert(row.name);
    for (const ChartRow& row : chart(5)) year.insert(row.name);
    // Each history page is paired with the chart that its newest row repeats: page 3 with the
    // month's, page 7 with the year's.
    for (const auto& [page, table] : {std::pair{3, 1}, std::pair{7, 5}}) {
        const auto lines = page_lines(page);
        const auto rows = chart(table);
        ASSERT_GE(lines.size(), 25u);
        EXPECT_TRUE(is_box_top(lines[14]) && is_box_bottom(lines[15])) << "page " << page;
        EXPECT_EQ(first_column(lines[12]), 30) << "page " << page;
        for (int banner = 3; banner <= 10; ++banner) {
            EXPECT_TRUE(is_blank(lines[banner]) || first_column(lines[banner]) >= 16);
            // No code different from the first may be found, so every banner line has a single
            // colour.
            EXPECT_EQ(lines[banner].colours.find_first_not_of(lines[banner].colours[0]),
                      std::string::npos)
                << "banner line " << banner << " of page " << page;
        }
        std::size_t index = 17;
        for (; !is_blank(lines[index]); ++index) {
            std::string winner, runner;
            check_history_row(lines[index], page == 7, winner, runner);
            // Every winner and runner-up of the histories is a group of the all-time chart, and
            // those of this year's months are in the year's chart too.
            const std::string first = winner.substr(0, winner.find(" (")),
                              second = runner.substr(0, runner.find(" ("));
            // Names are compared without a note in brackets: "Group (note)" becomes "Group". Where
            // there is no note, find gives npos and substr keeps the whole name.
            EXPECT_TRUE(alltime.count(first) && alltime.count(second)) << lines[index].text;
            if (lines[index].text.find("2010") != std::string::npos) {
                EXPECT_TRUE(year.count(first) && year.count(second)) << lines[index].text;
            }
            // The first row is the newest period, so its two names must be the first two rows of
            // the paired chart.
            if (index == 17) {
                // The year's names carry a note while the year runs.
                EXPECT_EQ(winner.substr(0, winner.find(" (")), rows[0].name);
                EXPECT_EQ(runner.substr(0, runner.find(" (")), rows[1].name);
            }
        }
        EXPECT_TRUE(is_box_top(lines[index + 1]) && is_box_bottom(lines[index + 2]));
        EXPECT_EQ(lines.size(), index + 7) << "page " << page;
    }
}

}  // namespace
