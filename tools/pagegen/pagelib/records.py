"""Output of the built pages: page files of the page store's record format (docs/pages.md), one
per page, and a readable dump for looking at a page."""

import os

# Code page 437 bytes 1..31 as the glyphs the page files write them with.
_LOW_GLYPHS = ("\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a"
               "\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192"
               "\u2190\u221f\u2194\u25b2\u25bc")


def text_chars(data):
    out = []
    for byte in data:
        if byte == 0:
            raise ValueError("byte 0 cannot stand in a page line")
        out.append(_LOW_GLYPHS[byte - 1] if byte < 32 else
                   "\u2302" if byte == 127 else bytes([byte]).decode("cp437"))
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
        with open(os.path.join(directory, f"page{number:02}.page"), "w", encoding="utf-8") as out:
            out.write(page if isinstance(page, str) else page_file(page))


def show(page, out):
    """Each line as: index, rule code, text; then its colour and font codes under it."""
    for index, line in enumerate(page.lines):
        text, colours, fonts, rule = line.record()
        out.write(f"{index:4} {rule} |{text_chars(text) if text else ''}\n")
        out.write(f"       c|{colours}\n       f|{fonts}\n")
