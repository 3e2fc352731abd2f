"""One page line as the page store holds it: text bytes (code page 437), 80 colour codes,
80 font codes and one rule code. Columns count from 1, as on screen."""

import contextlib

from tool_errors import BadInput

WIDTH = 80
COLOUR_CODES = "123456789ABCDEFGHIJKLMNOPQRSTUV"
FONT_CODES = "12"
RULE_CODES = "012345678"

# Code page 437 bytes the layouts use by name.
FULL_BLOCK = 219
SHADE_LIGHT, SHADE_MEDIUM, SHADE_DARK = 176, 177, 178
BOX_UL, BOX_H, BOX_UR, BOX_LL, BOX_LR, BOX_V = 218, 196, 191, 192, 217, 179


# The last line a page's end marker may stand on: the page loader looks no further.
LAST_MARKER_LINE = 4999


class LayoutError(BadInput):
    """Content that cannot be laid out as asked (too long, a bad code). `where` is the content
    file and line it comes from, "FILE:LINE"; `located` fills it in on the way out."""


@contextlib.contextmanager
def located(where):
    """Errors raised inside get `where` (a "FILE:LINE" or anything with a .where) unless they
    already name a place of their own."""
    try:
        yield
    except LayoutError as error:
        if error.where is None:
            error.where = where if isinstance(where, str) else where.where
        raise


def to_bytes(text):
    """Text of the content files is Unicode; the page store holds code page 437 bytes. Control
    characters (a tab, a stray NUL) are refused: they would draw nothing or end a string."""
    if isinstance(text, (bytes, bytearray)):
        return bytes(text)
    for char in text:
        if ord(char) < 32 or ord(char) == 127:
            raise LayoutError(f"control character U+{ord(char):04X} in the text {text!r}")
    try:
        return text.encode("cp437")
    except UnicodeEncodeError as error:
        raise LayoutError(f"not in code page 437: {text!r}") from error


class Line:
    def __init__(self, colour="1", font="1", rule="0"):
        self.text = bytearray()
        self.colours = [colour] * WIDTH
        self.fonts = [font] * WIDTH
        self.rule = rule
        self.check_codes(colour, font)
        if rule not in RULE_CODES:
            raise LayoutError(f"bad rule code {rule!r}")

    @staticmethod
    def check_codes(colour, font):
        if colour is not None and colour not in COLOUR_CODES:
            raise LayoutError(f"bad colour code {colour!r}")
        if font is not None and font not in FONT_CODES:
            raise LayoutError(f"bad font code {font!r}")

    def put(self, column, text, colour=None, font=None):
        """Writes text from `column`, extending the line with blanks as needed; colour and font,
        when given, cover exactly the written columns. Returns the column after the text."""
        data = to_bytes(text)
        if column < 1:
            raise LayoutError(f"column {column} is left of column 1")
        end = column - 1 + len(data)
        if end > WIDTH:
            raise LayoutError(f"text reaches column {end}: {data!r}")
        if len(self.text) < end:
            self.text.extend(b" " * (end - len(self.text)))
        self.text[column - 1:end] = data
        self.paint(column, end, colour, font)
        return end + 1

    def put_right(self, last_column, text, colour=None, font=None):
        """Writes text so that its last character stands in `last_column`."""
        data = to_bytes(text)
        return self.put(last_column - len(data) + 1, data, colour, font)

    def paint(self, first, last, colour=None, font=None):
        """Sets the colour and/or font code of the columns first..last (inclusive)."""
        self.check_codes(colour, font)
        for index in range(first - 1, last):
            if colour is not None:
                self.colours[index] = colour
            if font is not None:
                self.fonts[index] = font

    def length(self):
        return len(self.text)

    def record(self):
        return (bytes(self.text), "".join(self.colours), "".join(self.fonts), self.rule)


class Page:
    """The lines of one page in order, closed by its end-marker line."""

    def __init__(self, number):
        self.number = number
        self.lines = []
        self.closed = False

    def add(self, line, marker=False):
        if self.closed:  # a fault of the layout's code, not of the content
            raise RuntimeError(f"page {self.number}: line after the end marker")
        if not marker and len(self.lines) >= LAST_MARKER_LINE:
            raise LayoutError(f"page {self.number} runs past its {LAST_MARKER_LINE:,} lines: the "
                              f"end marker must stand on line {LAST_MARKER_LINE} at the latest")
        self.lines.append(line)
        return line

    def blank(self, count=1, colour="1", font="1", rule="0"):
        for _ in range(count):
            self.add(Line(colour, font, rule))

    def extend(self, lines):
        for line in lines:
            self.add(line)

    def end(self, rule="0"):
        line = self.add(Line(rule=rule), marker=True)
        line.put(1, "<END>")
        self.closed = True

    def here(self):
        """Index of the next line to be added."""
        return len(self.lines)

    def records(self):
        if not self.closed:  # a fault of the layout's code, not of the content
            raise RuntimeError(f"page {self.number} has no end marker")
        return [line.record() for line in self.lines]
