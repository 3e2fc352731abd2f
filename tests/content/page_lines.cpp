// page_lines.cpp - the built-in pages as lines of strings for the content checks.
#include "tests/content/page_lines.h"

#include "issue/page_records.h"

// Copies every record into strings of its own, so a test can repaint or shift its lines without
// touching the built-in data. `page` is used directly as the index and has to be in range.
std::vector<PageLine> page_lines(int page) {
    std::vector<PageLine> out;
    for (const PageLineRecord& record : built_in_pages[page]) {
        out.push_back({std::string(record.text), std::string(record.colours),
                       std::string(record.fonts), std::string(record.rule)});
    }
    return out;
}

// The cast matters for bytes above 127: where char is signed, 218 would read as -38 and never
// equal the box codes.
unsigned char column_byte(const PageLine& line, int column) {
    if (column < 1 || column > static_cast<int>(line.text.size())) return ' ';
    return static_cast<unsigned char>(line.text[column - 1]);
}

// The result is last - first + 1 long whatever the text's length: "ABC" with columns 2 to 5 gives
// "BC" and two blanks.
std::string columns(const PageLine& line, int first, int last) {
    std::string out;
    for (int column = first; column <= last; ++column) {
        out += static_cast<char>(column_byte(line, column));
    }
    return out;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    // Without this return, substr would be called with npos and throw.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool is_blank(const PageLine& line) { return trimmed(line.text).empty(); }

namespace {

bool run_of(const std::string& codes, int first, int last, char code) {
    // A range that is empty or leaves the string counts as no run, so a code string shorter than
    // 80 fails a check of columns 1 to 80.
    if (first < 1 || last > static_cast<int>(codes.size()) || first > last) return false;
    for (int column = first; column <= last; ++column) {
        if (codes[column - 1] != code) return false;
    }
    return true;
}

}  // namespace

bool colour_run(const PageLine& line, int first, int last, char code) {
    return run_of(line.colours, first, last, code);
}

bool font_run(const PageLine& line, int first, int last, char code) {
    return run_of(line.fonts, first, last, code);
}

int last_column(const PageLine& line) {
    for (int column = static_cast<int>(line.text.size()); column >= 1; --column) {
        if (line.text[column - 1] != ' ') return column;
    }
    return 0;
}

int first_column(const PageLine& line) {
    for (int column = 1; column <= static_cast<int>(line.text.size()); ++column) {
        if (line.text[column - 1] != ' ') return column;
    }
    return 0;
}

bool parse_tenths(const std::string& text, int& tenths) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const auto dot = digits.find('.');
    // Requires a digit position before the dot and exactly one character after it: "12.5" has its
    // dot at 2 and size 4, while ".5", "3" and "1.25" are refused.
    if (dot == std::string::npos || dot == 0 || dot + 2 != digits.size()) return false;
    int value = 0;
    // Dropping the dot turns "12.5" into 125 and "-1.0" into -10. `tenths` is written only on
    // success.
    for (char c : digits.substr(0, dot) + digits.substr(dot + 1)) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    tenths = negative ? -value : value;
    return true;
}

namespace {

bool box_line(const PageLine& line, unsigned char left, unsigned char right) {
    // Exactly 80 bytes, so a box line with a trailing blank isn't recognised.
    if (line.text.size() != 80) return false;
    if (column_byte(line, 1) != left || column_byte(line, 80) != right) return false;
    for (int column = 2; column <= 79; ++column) {
        if (column_byte(line, column) != 196) return false;
    }
    return true;
}

}  // namespace

bool is_box_top(const PageLine& line) { return box_line(line, 218, 191); }
bool is_box_bottom(const PageLine& line) { return box_line(line, 192, 217); }
