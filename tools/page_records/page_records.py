#!/usr/bin/env python3
"""Turns the issue's page files into the built-in line records (a generated C++ source).

Usage: page_records.py --output OUT.cpp PAGE_FILE...

Each page file gives one page as line records (format: docs/pages.md). Every page 1..20 must be
given exactly once. Any error is reported as FILE:LINE: message, nothing is written and the exit
status is 1; a usage error exits with status 2.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))

from cp437 import BYTE_OF  # noqa: E402
import tool_errors  # noqa: E402
from tool_output import banner, write_atomically  # noqa: E402

PAGES = 20
LAST_MARKER_LINE = 4999  # load_page looks at the lines 0..4999 only
COLUMNS = 80
END_MARKER = "<END>"
COLOUR_CODES = set("123456789ABCDEFGHIJKLMNOPQRSTUV")
FONT_CODES = set("0123456789")
RULE_CODES = set("0123456789")
DIGITS = re.compile(r"[0-9]+")  # ASCII digits only: str.isdigit() also takes "²"



class PageError(tool_errors.BadInput):
    def __init__(self, where, message):
        super().__init__(message, where)


def parse_codes(field, alphabet, kind, where):
    """A code field: exactly 80 literal codes, or runs like 2*10+G*5+2*65 that add up to 80."""
    if len(field) == COLUMNS:
        codes = field
    else:
        runs = []
        for run in field.split("+"):
            code, star, count = run.partition("*")
            significant = count.lstrip("0")
            if len(code) != 1 or star != "*" or not DIGITS.fullmatch(count) or not significant:
                raise PageError(where, f"{kind} codes {field!r}: expected 80 codes or runs like "
                                       f"'1*80' or '2*10+G*5+2*65'")
            # Bounded by the line before anything is built: a huge count is simply too many.
            if len(significant) > 2:
                raise PageError(where, f"{kind} codes {field!r}: a run of more than {COLUMNS} "
                                       f"codes")
            runs.append((code, int(significant)))
        total = sum(count for _, count in runs)
        if total != COLUMNS:
            raise PageError(where, f"{kind} codes {field!r} give {total} codes, not 80")
        codes = "".join(code * count for code, count in runs)
        if len(codes) != COLUMNS:
            raise PageError(where, f"{kind} codes {field!r} give {len(codes)} codes, not 80")
    bad = sorted(set(codes) - alphabet)
    if bad:
        raise PageError(where, f"{kind} codes {field!r}: {''.join(bad)!r} is not a {kind} code")
    return codes


def encode_text(text, where):
    out = bytearray()
    for char in text:
        if char not in BYTE_OF:
            raise PageError(where, f"character {char!r} (U+{ord(char):04X}) is not in code "
                                   f"page 437")
        out.append(BYTE_OF[char])
    return bytes(out)


def parse_record(line, where):
    """One record: RULE COLOURS FONTS |TEXT| -> (text bytes, colours, fonts, rule)."""
    bar = line.find("|")
    last_bar = line.rfind("|")
    if bar < 0 or last_bar == bar:
        raise PageError(where, "expected 'RULE COLOURS FONTS |TEXT|' (text between two '|')")
    if line[last_bar + 1:].strip():
        raise PageError(where, "nothing may follow the text's closing '|'")
    fields = line[:bar].split()
    if len(fields) != 3:
        raise PageError(where, f"expected rule code, colour codes and font codes before the "
                               f"text, found {len(fields)} field(s)")
    rule, colour_field, font_field = fields
    if len(rule) != 1:
        raise PageError(where, f"rule code {rule!r} must be exactly one character")
    if rule not in RULE_CODES:
        raise PageError(where, f"rule code {rule!r} is not a digit")
    colours = parse_codes(colour_field, COLOUR_CODES, "colour", where)
    fonts = parse_codes(font_field, FONT_CODES, "font", where)
    text = encode_text(line[bar + 1:last_bar], where)
    return text, colours, fonts, rule


def read_lines(path):
    """The file's lines as text. Only "\n" ends a line (a "\r" before it is dropped, a "\r"
    anywhere else is a character of the line); a line that is not UTF-8 is an error there."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        raise PageError(path, f"cannot read: {error.strerror}") from error
    lines = []
    for number, raw in enumerate(data.split(b"\n"), 1):
        if raw.endswith(b"\r"):
            raw = raw[:-1]
        try:
            lines.append(raw.decode("utf-8"))
        except UnicodeDecodeError as error:
            raise PageError(f"{path}:{number}", f"not UTF-8 text ({error.reason}, byte "
                                                f"0x{raw[error.start]:02X} in column "
                                                f"{error.start + 1})") from error
    if data.endswith(b"\n"):
        lines.pop()  # the end of the last line, not a line of its own
    return lines


def parse_page_file(path):
    """-> (page number, "FILE:LINE" of its header, list of records). The page ends with its one
    "<END>" record."""
    page = header = None
    records = []
    end_line = None
    lines = read_lines(path)
    last = f"{path}:{max(1, len(lines))}"
    for number, line in enumerate(lines, 1):
        where = f"{path}:{number}"
        if not line.strip() or line.startswith("#"):
            continue
        if page is None:
            head = line.split()
            if len(head) != 2 or head[0] != "page" or not DIGITS.fullmatch(head[1]) or \
                    len(head[1]) > 2:
                raise PageError(where, "a page file starts with 'page N' (N from 1 to 20)")
            page, header = int(head[1]), where
            if not 1 <= page <= PAGES:
                raise PageError(where, f"page number {page} is out of range 1..{PAGES}")
            continue
        record = parse_record(line, where)
        is_marker = record[0].startswith(END_MARKER.encode())
        if end_line is not None:
            if is_marker:
                raise PageError(where, f"second end marker (the first is line {end_line})")
            raise PageError(where, f"line record after the end marker of line {end_line}; "
                                   f"the end marker must be the page's last record")
        if is_marker:
            if record[0] != END_MARKER.encode():
                raise PageError(where, f"the end marker's text must be exactly {END_MARKER}")
            end_line = len(records)
            if end_line > LAST_MARKER_LINE:
                raise PageError(where, f"end marker on line {end_line}: a page ends by line "
                                       f"{LAST_MARKER_LINE}")
        records.append(record)
    if page is None:
        raise PageError(last, "no 'page N' line")
    if end_line is None:
        raise PageError(last, f"page {page} has no end marker line (text {END_MARKER})")
    return page, header, records


def c_string(data):
    """A C++ string literal holding exactly these bytes."""
    out = ['"']
    for b in data:
        if 32 <= b < 127 and chr(b) not in '"\\?':
            out.append(chr(b))
        else:
            out.append(f"\\{b:03o}")
    out.append('"')
    return "".join(out)


def generate(pages):
    out = [banner("tools/page_records/page_records.py", "the page files"),
           '#include "issue/page_records.h"', "", "namespace {", ""]
    for page in range(1, PAGES + 1):
        out.append(f"constexpr PageLineRecord page_{page:02d}[] = {{")
        for text, colours, fonts, rule in pages[page]:
            out.append(f"    {{{c_string(text)}, {c_string(colours.encode())}, "
                       f"{c_string(fonts.encode())}, {c_string(rule.encode())}}},")
        out.append("};")
    out += ["", "}  // namespace", "",
            "const std::array<std::span<const PageLineRecord>, 21> built_in_pages = {{",
            "    {},"]
    out += [f"    page_{page:02d}," for page in range(1, PAGES + 1)]
    out += ["}};", ""]
    return "\n".join(out)


def convert(output, paths):
    pages = {}
    origin = {}
    for path in paths:
        page, header, records = parse_page_file(path)
        if page in pages:
            raise PageError(header, f"page {page} is already given by {origin[page]}")
        pages[page] = records
        origin[page] = header
    missing = [str(p) for p in range(1, PAGES + 1) if p not in pages]
    if missing:
        # No one file is at fault: the error names every file that was read.
        raise PageError(", ".join(paths), f"no page file gives page(s) {', '.join(missing)}")
    with tool_errors.os_errors(output, "write"):
        write_atomically(output, generate(pages))


def main(argv):
    parser = argparse.ArgumentParser(prog="page_records.py", description=__doc__.splitlines()[0])
    parser.add_argument("--output", required=True, metavar="OUT.cpp")
    parser.add_argument("pages", nargs="+", metavar="PAGE_FILE")
    arguments = parser.parse_args(argv)  # a usage error exits with status 2
    tool_errors.run("page_records", lambda: convert(arguments.output, arguments.pages))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
