"""Block letters 5 columns wide and 6 lines high, read from letters5x6.txt."""

import os

from .line import LayoutError

HEIGHT = 6
WIDTH = 5


def _load():
    glyphs, name, rows = {}, None, []
    path = os.path.join(os.path.dirname(__file__), "letters5x6.txt")
    with open(path, encoding="ascii") as source:
        for raw in source:
            raw = raw.rstrip("\n")
            if raw.startswith("#") and name is None:
                continue
            if raw.startswith("="):
                name, rows = raw[1], []
                glyphs[name] = rows
            elif name is not None:
                if len(raw) != WIDTH:
                    raise LayoutError(f"glyph {name!r}: row {raw!r} is not {WIDTH} wide")
                rows.append(raw)
    for key, rows in glyphs.items():
        if len(rows) != HEIGHT:
            raise LayoutError(f"glyph {key!r} has {len(rows)} rows")
    return glyphs


GLYPHS = _load()


def rows(word, gap=1):
    """The six rows of `word` as strings of '#' and '.', letters `gap` columns apart."""
    out = [""] * HEIGHT
    for index, letter in enumerate(word.upper()):
        if letter not in GLYPHS:
            raise LayoutError(f"no block letter for {letter!r}")
        for row in range(HEIGHT):
            if index:
                out[row] += "." * gap
            out[row] += GLYPHS[letter][row]
    return out


def width(word, gap=1):
    return len(word) * (WIDTH + gap) - gap
