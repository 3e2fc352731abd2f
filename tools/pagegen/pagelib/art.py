"""Box lines, block-letter banners and text-art logos."""

from . import letters
from .line import (Line, LayoutError, FULL_BLOCK, SHADE_LIGHT, SHADE_MEDIUM, SHADE_DARK,
                   BOX_UL, BOX_H, BOX_UR, BOX_LL, BOX_LR, BOX_V)  # noqa: F401 (re-exported)

UPPER_HALF, LOWER_HALF, LEFT_HALF, RIGHT_HALF = 223, 220, 221, 222
SMALL_SQUARE, MIDDLE_DOT = 254, 250
D_V, D_H, D_UL, D_UR, D_LL, D_LR, D_DOWN_RIGHT = 186, 205, 201, 187, 200, 188, 183


def box_top(font, colour="2"):
    line = Line(colour, font)
    line.put(1, bytes([BOX_UL] + [BOX_H] * 78 + [BOX_UR]))
    return line


def box_bottom(font, colour="2"):
    line = Line(colour, font)
    line.put(1, bytes([BOX_LL] + [BOX_H] * 78 + [BOX_LR]))
    return line


def box_pair(font, bottom_font=None):
    return [box_top(font), box_bottom(bottom_font or font)]


def pixels(word, gap=1):
    """The word's block letters as rows of booleans."""
    return [[c == "#" for c in row] for row in letters.rows(word, gap)]


def framed_banner(word, first_column, colours, font, side_colours=None, bar_colours=None):
    """Ten lines: a bar of full blocks in columns 4-78, the frame's sides in 4 and 78, and the
    word in block letters from `first_column` on lines 3-8. `colours` gives each line's code;
    `side_colours` (per line) and `bar_colours` (per column) recolour the frame."""
    grid = pixels(word)
    if first_column < 6 or first_column + len(grid[0]) - 1 > 76:
        raise LayoutError(f"banner word {word!r} does not fit inside the frame")
    lines = []
    for index in range(10):
        line = Line(colours[index], font)
        if index in (0, 9):
            line.put(4, bytes([FULL_BLOCK] * 75))
            if bar_colours:
                for column in range(4, 79):
                    line.paint(column, column, bar_colours[(column - 4) % len(bar_colours)])
        else:
            line.put(4, bytes([FULL_BLOCK]))
            line.put(78, bytes([FULL_BLOCK]))
            if 2 <= index <= 7:
                row = grid[index - 2]
                for offset, on in enumerate(row):
                    if on:
                        line.put(first_column + offset, bytes([FULL_BLOCK]))
            if side_colours:
                line.paint(4, 4, side_colours[index])
                line.paint(78, 78, side_colours[index])
        lines.append(line)
    return lines


def reflected_rows(word, lower_rows=None):
    """Six rows of letters and two reflection rows in shades, as rows of code page 437 bytes
    (0 where empty): the letters' last two rows mirrored below them, fading out. `lower_rows`
    maps a letter to its own last row and two shade rows ('#' and '.'), for a letter whose
    mirror would read as another one."""
    grid = pixels(word)
    last, dark, fading = list(grid[5]), list(grid[5]), list(grid[4])
    for index, letter in enumerate(word.upper()):
        start = index * (letters.WIDTH + 1)
        for row, pattern in zip((last, dark, fading), (lower_rows or {}).get(letter, ())):
            row[start:start + letters.WIDTH] = [c == "#" for c in pattern]
    rows = [[FULL_BLOCK if on else 0 for on in row] for row in grid[:5] + [last]]
    rows.append([SHADE_DARK if on else 0 for on in dark])
    rows.append([(SHADE_MEDIUM if i % 2 == 0 else SHADE_LIGHT) if on else 0
                 for i, on in enumerate(fading)])
    return rows


def art_line(first_column, row, colour, font):
    """One art row placed from first_column; the line's code covers all 80 columns."""
    line = Line(colour, font)
    last = max((i for i, b in enumerate(row) if b), default=-1)
    if last >= 0:
        line.put(first_column, bytes(b if b else 32 for b in row[:last + 1]))
    return line


# --- text-art logos of the release statistics -------------------------------------------------

def _words_rows(name, limit):
    """Splits a name into rows of words whose block letters fit in `limit` letters."""
    rows, current = [], ""
    for word in name.upper().split():
        candidate = (current + " " + word).strip()
        if len(candidate) <= limit:
            current = candidate
        else:
            if current:
                rows.append(current)
            current = word
    rows.append(current)
    for row in rows:
        if len(row) > limit:
            raise LayoutError(f"logo word {row!r} is too long")
    return rows


def _logo_solid(name, limit=13):
    out = []
    for number, text in enumerate(_words_rows(name, limit)):
        if number:
            out.append([])
        out.extend([[FULL_BLOCK if on else 0 for on in row] for row in pixels(text)])
    return out


def _logo_shadow(name):
    out = []
    for number, text in enumerate(_words_rows(name, 12)):
        grid = pixels(text)
        height, width = len(grid), len(grid[0]) + 1
        art = [[0] * width for _ in range(height + 1)]
        for y in range(height):
            for x in range(width - 1):
                if grid[y][x]:
                    art[y][x] = FULL_BLOCK
        for y in range(height):
            for x in range(width - 1):
                if grid[y][x] and not art[y + 1][x + 1]:
                    art[y + 1][x + 1] = SHADE_MEDIUM
        if number:
            out.append([])
        out.extend(art)
    return out


def _logo_half(name):
    """Letters twice as tall, drawn with half blocks: two pixel rows per line, shifted by one
    pixel row so that the letters' edges fall on half blocks."""
    out = []
    for number, text in enumerate(_words_rows(name, 13)):
        grid = pixels(text)
        blank = [False] * len(grid[0])
        tall = [blank] + [row for row in grid for _ in (0, 1)] + [blank]
        if number:
            out.append([])
        for y in range(0, len(tall), 2):
            top, bottom = tall[y], tall[y + 1]
            out.append([FULL_BLOCK if t and b else UPPER_HALF if t else LOWER_HALF if b else 0
                        for t, b in zip(top, bottom)])
    return out


def _logo_narrow(name):
    """Letters at half width: two pixel columns per character with the side half blocks."""
    grid = pixels(name.upper(), gap=1)
    out = []
    for row in grid:
        if len(row) % 2:
            row = row + [False]
        out.append([FULL_BLOCK if a and b else LEFT_HALF if a else RIGHT_HALF if b else 0
                    for a, b in zip(row[0::2], row[1::2])])
    return [[SMALL_SQUARE if i % 4 == 0 else 0 for i in range(len(out[0]))]] + out + \
        [[SMALL_SQUARE if i % 4 == 2 else 0 for i in range(len(out[0]))]]


def _logo_boxed(name):
    inner = _logo_solid(name, 12)
    width = max(len(r) for r in inner) + 4
    out = [[D_UL] + [D_H] * (width - 2) + [D_UR, 0]]
    out.append([D_V] + [0] * (width - 2) + [D_V, D_DOWN_RIGHT])
    for row in inner:
        padded = [0, 0] + row + [0] * (width - 4 - len(row)) + [0, 0]
        out.append([D_V] + padded[1:-1] + [D_V, D_V])
    out.append([D_V] + [0] * (width - 2) + [D_V, D_V])
    out.append([D_LL] + [D_H] * (width - 2) + [D_LR, D_V])
    out.append([0, D_LL] + [D_H] * (width - 2) + [D_LR])
    return out


def _logo_dotted(name):
    """Block letters on a field of middle dots, between two rows of small squares."""
    inner = _logo_solid(name)
    letters_width = max(len(r) for r in inner)
    width = min(80, letters_width + 8)
    left = (width - letters_width) // 2
    edge = [SMALL_SQUARE if x % 2 == 0 else MIDDLE_DOT for x in range(width)]
    out = [edge]
    for row in inner:
        line = [MIDDLE_DOT] * width
        for x in range(letters_width):
            if x < len(row) and row[x]:
                line[left + x] = FULL_BLOCK
            elif row:
                line[left + x] = 0
        out.append(line)
    out.append(edge)
    return out


def _logo_tall(name):
    """Letters twice as tall, full blocks fading into shades towards the bottom."""
    out = []
    for number, text in enumerate(_words_rows(name, 13)):
        grid = pixels(text)
        if number:
            out.append([])
        for y, row in enumerate(grid):
            for half in (0, 1):
                level = 2 * y + half
                shade = FULL_BLOCK if level < 8 else SHADE_DARK if level < 10 else \
                    SHADE_MEDIUM if level < 11 else SHADE_LIGHT
                out.append([shade if on else 0 for on in row])
    return out


LOGO_STYLES = {
    "solid": _logo_solid, "shadow": _logo_shadow, "half": _logo_half, "narrow": _logo_narrow,
    "boxed": _logo_boxed, "dotted": _logo_dotted, "tall": _logo_tall,
}


def logo(name, style, colour, slogan=None):
    """A group's logo: its lines, every column in the one colour code, font 1."""
    if style not in LOGO_STYLES:
        raise LayoutError(f"unknown logo style {style!r}")
    lines = []
    for row in LOGO_STYLES[style](name):
        # Each row is centred on its own; the rows of one word share their length.
        if len(row) > 80:
            raise LayoutError(f"logo of {name} is wider than 80 columns")
        lines.append(art_line((80 - len(row)) // 2 + 1, row, colour, "1"))
    if slogan:
        lines.append(Line(colour, "1"))
        lines.append(slogan_line(slogan, colour))
    return lines


def slogan_line(text, colour):
    """A spaced-out slogan between two diamonds (byte 4, which draws no glyph) in columns 15
    and 64."""
    spaced = "   ".join(" ".join(word) for word in text.upper().split())
    if len(spaced) > 46:
        raise LayoutError(f"slogan {text!r} is too long")
    line = Line(colour, "1")
    line.put(15, bytes([4]))
    line.put(16 + (48 - len(spaced)) // 2, spaced)
    line.put(64, bytes([4]))
    return line
