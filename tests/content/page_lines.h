// page_lines.h - read access to the built-in pages for the content checks: lines as strings,
// columns counted from 1 as on screen, and the few parsers the checks share.
#pragma once

#include <string>
#include <vector>

struct PageLine {
    std::string text;     // code page 437 bytes, column k from character k
    std::string colours;  // 80 colour codes
    std::string fonts;    // 80 font codes
    std::string rule;     // one rule code
};

// The written lines of a built-in page 1..20, its end marker last.
std::vector<PageLine> page_lines(int page);

// The byte shown in column 1..80, or a blank past the end of the text.
unsigned char column_byte(const PageLine& line, int column);

// Columns first..last (inclusive) of the text, padded with blanks.
std::string columns(const PageLine& line, int first, int last);

// Without leading and trailing blanks.
std::string trimmed(const std::string& text);

// True when the text holds nothing but blanks (or nothing).
bool is_blank(const PageLine& line);

// True when every colour code of the columns first..last is `code`.
bool colour_run(const PageLine& line, int first, int last, char code);

// True when every font code of the columns first..last is `code`.
bool font_run(const PageLine& line, int first, int last, char code);

// The last column holding a non-blank character (0 for a blank line).
int last_column(const PageLine& line);

// The first column holding a non-blank character (0 for a blank line).
int first_column(const PageLine& line);

// Points with one decimal ("12.5", "-1.0") as whole tenths; false when the text is not one.
bool parse_tenths(const std::string& text, int& tenths);

// The box lines of a box pair: a top line (218, 78 x 196, 191) and a bottom line
// (192, 78 x 196, 217), 80 characters from column 1.
bool is_box_top(const PageLine& line);
bool is_box_bottom(const PageLine& line);
