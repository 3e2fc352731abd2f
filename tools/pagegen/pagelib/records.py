"""Output of the built pages: page files of the page store's record format (docs/pages.md), one
per page, and a readable dump for looking at a page."""

import os

from cp437 import char_of
from tool_output import write_atomically


def text_chars(data):
    out = []
    for byte in data:
        if byte == 0:
            raise ValueError("byte 0 cannot stand in a page line")
        out.append(char_of(byte))
    return "".join(out)


def runs(codes):
    """'1111GG' -> '1*4+G*2': the short form of a code field."""
    parts, start = [], 0
    for index in range(1, len(codes) + 1):
        if index == len(codes) or codes[index] != codes[start]:
            parts.append(f"{codes[start]}*{index - start}")
            start = index
    return "+".join(parts)


def page_file(page):
    lines = [f"# Generated from issue/content by tools/pagegen; edit the content, not this file.",
             f"page {page.number}"]
    for text, colours, fonts, rule in page.records():
        lines.append(f"{rule} {runs(colours)} {runs(fonts)} |{text_chars(text)}|")
    return "\n".join(lines) + "\n"


def write(pages, directory):
    """Writes page01.page .. page20.page."""
    os.makedirs(directory, exist_ok=True)
    for number, page in sorted(pages.items()):
        write_atomically(os.path.join(directory, f"page{number:02}.page"),
                         page if isinstance(page, str) else page_file(page))


def show(page, out):
    """Each line as: index, rule code, text; then its colour and font codes under it."""
    for index, line in enumerate(page.lines):
        text, colours, fonts, rule = line.record()
        out.write(f"{index:4} {rule} |{text_chars(text) if text else ''}\n")
        out.write(f"       c|{colours}\n       f|{fonts}\n")
