"""Running text: inline highlights and justified or ragged paragraphs.

Inline markup in the content files: {X:words} draws `words` in colour code X, {XF:words} also in
font code F. A highlight of several words may be broken between lines like any other words; its
characters keep their code wherever they land."""

import re

from .line import Line, LayoutError, to_bytes

SPAN = re.compile(r"\{([1-9A-V])([12]?):([^{}]*)\}")


class Cell:
    __slots__ = ("byte", "colour", "font", "breakable")

    def __init__(self, byte, colour, font, breakable):
        self.byte, self.colour, self.font, self.breakable = byte, colour, font, breakable


def cells(markup, colour, font):
    """Splits marked-up text into cells; blanks outside highlights are the places to break."""
    out = []
    position = 0

    def plain(text):
        for byte in to_bytes(text):
            out.append(Cell(byte, colour, font, byte == 32))

    for match in SPAN.finditer(markup):
        plain(markup[position:match.start()])
        span_colour, span_font, words = match.group(1), match.group(2) or font, match.group(3)
        for byte in to_bytes(words):
            out.append(Cell(byte, span_colour, span_font, byte == 32))
        position = match.end()
    rest = markup[position:]
    if "{" in rest or "}" in rest:
        raise LayoutError(f"unbalanced highlight in {markup!r}")
    plain(rest)
    return out


def words(markup, colour, font):
    """The words of a paragraph, each a list of cells."""
    result, current = [], []
    for cell in cells(markup, colour, font):
        if cell.breakable:
            if current:
                result.append(current)
            current = []
        else:
            current.append(cell)
    if current:
        result.append(current)
    return result


def fill_lines(word_list, width):
    """Greedy fill: lists of words whose single-blank length fits in width."""
    lines, current, length = [], [], 0
    for word in word_list:
        if len(word) > width:
            raise LayoutError("word longer than the line: "
                              + bytes(c.byte for c in word).decode("cp437"))
        needed = len(word) if not current else length + 1 + len(word)
        if needed > width:
            lines.append(current)
            current, length = [word], len(word)
        else:
            current.append(word)
            length = needed
    if current:
        lines.append(current)
    return lines


def gap_widths(word_count, slack, max_gap=3):
    """Blanks between the words of a justified line: one each, widened evenly from the left so
    that `slack` extra blanks are used up."""
    gaps = word_count - 1
    if gaps == 0:
        return []
    base, remainder = 1 + slack // gaps, slack % gaps
    # The remainder goes to gaps spread evenly along the line, not piled up on one side.
    widths = [base + ((i + 1) * remainder // gaps - i * remainder // gaps) for i in range(gaps)]
    if max(widths) > max_gap:
        raise LayoutError(f"justified gap of {max(widths)} blanks")
    return widths


def paragraph(markup, colour, font, first=2, last=79, justify=True, indent=None):
    """Lays out one paragraph from column `first`; every line but the last ends exactly in
    column `last` when justified. `indent` is the first column of continuation lines."""
    indent = first if indent is None else indent
    word_list = words(markup, colour, font)
    if not word_list:
        return []
    # The first line and the continuation lines may start in different columns.
    first_width = last - first + 1
    rest_width = last - indent + 1
    groups = fill_lines(word_list, first_width)
    if len(groups) > 1 and rest_width != first_width:
        head = groups[0]
        groups = [head] + fill_lines([w for g in groups[1:] for w in g], rest_width)
    out = []
    for number, group in enumerate(groups):
        start = first if number == 0 else indent
        width = last - start + 1
        used = sum(len(w) for w in group) + len(group) - 1
        is_last = number == len(groups) - 1
        try:
            gaps = gap_widths(len(group), width - used) if justify and not is_last else \
                [1] * (len(group) - 1)
        except LayoutError as error:
            text = " ".join(bytes(c.byte for c in w).decode("cp437") for w in group)
            raise LayoutError(f"{error} in the line {text!r}") from error
        line = Line(colour, font)
        column = start
        for index, word in enumerate(group):
            for cell in word:
                line.put(column, bytes([cell.byte]), cell.colour, cell.font)
                column += 1
            if index < len(gaps):
                column += gaps[index]
        out.append(line)
    return out


def split_paragraphs(block):
    """Paragraphs of a text block are separated by blank lines; lines within one are joined."""
    result, current = [], []
    for raw in block.split("\n"):
        if raw.strip():
            current.append(raw.strip())
        elif current:
            result.append(" ".join(current))
            current = []
    if current:
        result.append(" ".join(current))
    return result


def prose(block, colour, font, first=2, last=79, justify=True, gap_lines=1,
          gap_colour=None, gap_font=None):
    """Paragraphs separated by `gap_lines` blank lines."""
    out = []
    for number, text in enumerate(split_paragraphs(block)):
        if number:
            for _ in range(gap_lines):
                out.append(Line(gap_colour or colour, gap_font or font))
        out.extend(paragraph(text, colour, font, first, last, justify))
    return out


def marked_line(column, markup, colour, font, line=None):
    """One line of marked-up text from `column`, no wrapping."""
    line = line or Line(colour, font)
    for offset, cell in enumerate(cells(markup, colour, font)):
        line.put(column + offset, bytes([cell.byte]), cell.colour, cell.font)
    return line
