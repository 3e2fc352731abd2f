"""The chart's scoring rules (page 12): the glossary, the categories with their points, the
closing table. The categories are also the points table of the release statistics."""

from . import art
from .line import Line, Page, LayoutError, located
from .source import one, every, points_tenths
from .text import prose, marked_line

BAND = "654"


class Category:
    def __init__(self, block):
        self.block = block
        parts = block.argument.split()
        if len(parts) not in (2, 3):
            block.fail("a category needs a key, points and optionally an underline colour")
        with located(block):
            self.key, self.points = parts[0], points_tenths(parts[1], limit=999)
        self.underline = parts[2] if len(parts) == 3 else "O"
        head, sep, rest = block.body().partition("\n---\n")
        if not sep:
            block.fail("a category's title ends with a line '---'")
        self.title = [t.strip() for t in head.split("\n") if t.strip()]
        self.description, self.subs = rest, []
        if not self.title or not self.title[-1].endswith(f"{parts[1]} points"):
            block.fail(f"title must end with '{parts[1]} points'")
        if not rest.strip():
            block.fail("a category needs its description below the '---'")


def categories(blocks):
    """Category blocks with their @sub blocks attached, in page order."""
    out = []
    for block in blocks:
        if block.name == "category":
            out.append(Category(block))
        elif block.name == "sub":
            if not out:
                block.fail("@sub before the first category")
            out[-1].subs.append((block, block.argument, block.body()))
    return out


def points_table(blocks):
    """key -> points in tenths, for the release statistics."""
    table = {}
    for category in categories(blocks):
        if category.key in table:
            category.block.fail(f"category {category.key} twice")
        table[category.key] = category.points
    return table


def separator(page):
    page.blank()
    page.blank(rule="8")
    page.blank()


def underline(length, colour):
    line = Line(colour)
    line.put(2, "-" * length)
    return line


def logo_lines(word, note):
    lines = []
    if not word.strip() or 14 + art.letters.width(word) - 1 > 80:
        raise LayoutError(f"the logo's word {word!r} does not fit from column 14")
    for index, row in enumerate(art.reflected_rows(word)):
        line = art.art_line(14, row, "6", "2")
        for column in range(1, 81):
            line.paint(column, column, BAND[((column + 2 * index) // 6) % 3])
        lines.append(line)
    # Two cells of a cooler colour as a glint on the letters: the first block of the top row
    # and the last block of the letters' bottom row (a blank cell would show nothing).
    top, bottom = lines[0], lines[5]
    first = next(i for i, byte in enumerate(top.text, 1) if byte != 32)
    top.paint(first, first, "A")
    bottom.paint(bottom.length(), bottom.length(), "A")
    if len(note) > 13:
        raise LayoutError("the logo's note takes columns 65-77 only")
    if lines[-1].length() >= 65:
        raise LayoutError(f"the logo's word {word!r} runs into its note")
    lines[-1].put(65, note, font="1")
    return lines


def build(number, blocks):
    page = Page(number)
    page.blank(2)
    logo, note = one(blocks, "logo"), one(blocks, "note")
    with located(logo):
        page.extend(logo_lines(logo.argument, note.argument))
    page.blank(rule="8")
    subtitle = Line()
    subtitle_block = one(blocks, "subtitle")
    with located(subtitle_block):
        column = subtitle.put(24, ".:", "O")
        for index, word in enumerate(subtitle_block.argument.split() + [":."]):
            column = subtitle.put(column + 1, word, "ONM"[index % 3])
    page.add(subtitle)
    page.blank(rule="8")
    heading = one(blocks, "glossary-heading")
    with located(heading):
        page.add(marked_line(2, heading.body(), "S", "1"))
    page.blank()
    terms = every(blocks, "term")
    if [t.argument for t in terms] != sorted(t.argument for t in terms):
        raise LayoutError("glossary terms must be in alphabetical order",
                          next(t for t, s in zip(terms, sorted(terms, key=lambda t: t.argument))
                               if t is not s).where)
    for term in terms:
        with located(term):
            line = Line()
            line.put(2, "*", "6")
            end = line.put(4, term.argument, "4")
            line.put(end + 1, "*", "6")
            page.add(line)
            page.add(underline(line.length() - 1, "M"))
            page.extend(prose(term.body(), "U", "1"))
        page.blank()
    page.blank(rule="8")
    page.blank()
    groups = one(blocks, "groups")
    with located(groups):
        page.extend(prose(groups.body(), "Q", "1"))
    for category in categories(blocks):
        separator(page)
        with located(category.block):
            category_lines(page, category)
        for block, heading, text in category.subs:
            with located(block):
                page.blank()
                page.add(Line("H")).put(2, heading)
                page.add(underline(len(heading), category.underline))
                page.blank()
                page.extend(prose(text, "U", "1"))
    separator(page)
    closing = one(blocks, "closing")
    with located(closing):
        page.add(Line("G")).put(2, closing.argument)
        page.add(underline(len(closing.argument), "O"))
        page.blank()
        page.extend(prose(closing.body(), "U", "1"))
    page.blank()
    for where, raw in one(blocks, "table").numbered():
        with located(where):
            parts = [p.strip() for p in raw.split("|")]
            if len(parts) != 2 or not all(parts) or len(parts[1]) > 3:
                raise LayoutError("a table line reads 'kind of release | points' (the points "
                                  "in at most three characters)")
            kind, figure = parts
            line = Line()
            end = line.put(2, kind + " ", "U")
            if end > 68:
                raise LayoutError(f"the kind {kind!r} leaves no room for its leader dots")
            line.put(end, "." * (69 - end), "U")
            line.put(70, figure, "1")
            line.put(74, "points", "G")
            page.add(line)
    page.blank()
    page.extend(prose_of(one(blocks, "after")))
    separator(page)
    page.end()
    return page


def prose_of(block):
    with located(block):
        return prose(block.body(), "U", "1")


def category_lines(page, category):
    """A category's title lines, their underline and its description."""
    for title in category.title:
        line = page.add(Line("G"))
        if " : " in title:
            kind, tail = title.rsplit(" : ", 1)
            figure = tail.split()[0]
            end = line.put(2, kind + " : ")
            end = line.put(end, figure, "1")
            line.put(end, " points")
        else:
            line.put(2, title)
    width = max(len(t) for t in category.title)
    page.add(underline(width, category.underline))
    page.blank()
    page.extend(prose(category.description, "U", "1"))
