"""The prose pages: the three chart overviews and the articles (help, editorial, credits,
letters, music, the naming rule set and the placeholders)."""

from . import art
from .line import Line, Page, LayoutError
from .source import one, every
from .text import prose, paragraph, marked_line, cells

# Each framed banner: the word, its first column, the ten line codes, the font, and for pages 10
# and 13 the codes of the frame's sides (per line) and bars (cycling along the columns).
BANNERS = {
    10: ("Q R O N M M N O R Q", "2", "I I I I I I I I I I", "G H I H"),
    11: ("R Q P Q R R Q P Q R", "2", None, None),
    13: ("N Q R Q P P Q R Q N", "1", "M M M M M M M M M M", "N O M O"),
    14: ("F E D E F F E D E F", "2", None, None),
    15: ("U T S T U U T S T U", "2", None, None),
}


def banner(number, block):
    """@banner WORD FIRST_COLUMN."""
    colours, font, sides, bars = BANNERS[number]
    word, _, first = block.argument.rpartition(" ")
    if not first.isdigit():
        block.fail("a framed banner names its word and its first column")
    first = int(first)
    return art.framed_banner(word, first, colours.split(), font,
                             sides.split() if sides else None, bars.split() if bars else None)


def banner_colour(number):
    colours, font, _, _ = BANNERS[number]
    return colours.split()[-1], font


def banner_page(number, blocks, above=2, below=2):
    """A page that opens with its framed banner between blank lines."""
    page = Page(number)
    page.blank(above)
    page.extend(banner(number, one(blocks, "banner")))
    page.blank(below)
    return page


def closing_rule(page, rule):
    """One blank line, a blank line carrying the rule, one blank line, the end marker."""
    page.blank()
    page.blank(rule=rule)
    page.blank()
    page.end()
    return page


def centred(text):
    """First column that puts the text's middle on column 41 (or between 40 and 41)."""
    return 41 - len(text) // 2


# --- overviews (pages 2, 6 and 9) -------------------------------------------------------------

def coming_release(raw):
    """' 3 September - Title and the rest': day to column 3, month from column 5."""
    day, month, rest = raw.split(None, 2)
    if not rest.startswith("- "):
        raise LayoutError(f"coming release needs 'day month - title': {raw!r}")
    line = Line("2", "2")
    line.put_right(3, day, "K")
    end = line.put(5, month, "E")
    line.put(end + 1, "-", "M")
    line.put(end + 3, rest[2:], "9")
    return line


def overview(number, blocks):
    page = Page(number)
    if number == 6:
        page.blank()
        page.blank(rule="8")
        page.blank()
    else:
        page.blank(2)
        page.blank(rule="8")
    heading = Line()
    end = heading.put(2, "-- " + one(blocks, "heading").argument + " ")
    heading.put(end, "-" * (80 - end))
    page.add(heading)
    page.blank(rule="8")
    page.blank()
    for index, block in enumerate(b for b in blocks if b.name in ("prose", "coming")):
        if index:
            page.blank(colour="2", font="2")
        if block.name == "prose":
            page.extend(prose(block.body(), "2", "2", gap_colour="2", gap_font="2"))
        else:
            for raw in block.lines:
                if raw.strip():
                    page.add(coming_release(raw.strip()))
    return closing_rule(page, "8")


# --- help (page 10) ---------------------------------------------------------------------------

def item_line(raw, explanation_colour):
    """'    NAME - explanation': commas and slashes of a name stay in the text colour."""
    name, sep, explanation = raw.partition(" - ")
    if not sep:
        raise LayoutError(f"an item reads 'NAME - explanation': {raw!r}")
    line = Line("Q")
    end = line.put(5, name, "G")
    for offset, char in enumerate(name):
        if char in ",/":
            line.paint(5 + offset, 5 + offset, "Q")
    line.put(end + 1, "-", "3")
    line.put(end + 3, explanation, explanation_colour)
    return line


def help_page(number, blocks):
    page = Page(number)
    colour, font = banner_colour(number)
    page.blank(2)
    page.extend(banner(number, one(blocks, "banner")))
    page.blank(colour=colour, font=font)
    first = True
    for block in blocks:
        if block.name == "section":
            if not first:
                page.blank(2)
            else:
                page.blank()
            first = False
            page.blank(rule="2")
            heading = page.add(Line("S", "2", "4"))
            heading.put(centred(block.argument), block.argument)
            page.blank(rule="2")
            page.blank()
        elif block.name == "text":
            if page.lines[-1].length():
                page.blank()
            page.extend(prose(block.body(), "Q", "1"))
        elif block.name in ("buttons", "keys"):
            if page.lines[-1].length():
                page.blank()
            items = [raw for raw in block.lines if raw.strip()]
            for index, raw in enumerate(items):
                if index:
                    page.blank()
                page.add(item_line(raw.strip(), "P" if block.name == "buttons" else "Q"))
    page.blank()
    page.end()
    return page


# --- editorial (page 11) ----------------------------------------------------------------------

def editorial(number, blocks):
    page = banner_page(number, blocks)
    page.extend(prose(one(blocks, "prose").body(), "2", "2"))
    return closing_rule(page, "1")


# --- credits (page 13) ------------------------------------------------------------------------

def credits(number, blocks):
    page = banner_page(number, blocks)
    for index, block in enumerate(every(blocks, "section")):
        if index:
            page.blank()
        page.blank(rule="2")
        heading = block.argument
        plain = "".join(chr(c.byte) for c in cells(heading, "P", "1"))
        page.add(marked_line(centred(plain), heading, "P", "1"))
        page.blank(rule="2")
        page.blank()
        page.extend(prose(block.body(), "T", "2"))
    page.blank()
    page.end()
    return page


# --- letters (page 14) ------------------------------------------------------------------------

def letters_page(number, blocks):
    page = Page(number)

    def text(name, colour, font, justify=True):
        return prose(one(blocks, name).body(), colour, font, justify=justify)

    page.blank(2)
    page.extend(banner(number, one(blocks, "banner")))
    page.blank(2)
    page.add(Line()).put(11, one(blocks, "subheading").argument)
    page.blank()
    page.extend(text("invitation", "1", "1"))
    page.blank()
    page.blank(rule="8")
    page.blank()
    letter = one(blocks, "letter").fields()
    page.add(Line("7", "2")).put(2, letter["greeting"])
    page.blank(colour="7", font="2")
    page.extend(text("letter-text", "7", "2", justify=False))
    page.blank(colour="7", font="2")
    page.add(Line("7", "2")).put(2, letter["signature"])
    page.blank()
    page.blank(rule="1")
    page.blank()
    reply = one(blocks, "reply").fields()
    for key in ("replier", "greeting"):
        page.add(Line("P", "2")).put(2, reply[key])
        page.blank(colour="P", font="2")
    page.extend(text("reply-text", "P", "2"))
    for key in ("closing", "signature"):
        page.blank(colour="P", font="2")
        page.add(Line("P", "2")).put(2, reply[key])
    page.blank()
    page.blank(rule="8")
    page.blank()
    page.extend(prose(one(blocks, "notes").body(), "1", "1"))
    page.blank()
    page.blank(rule="8")
    page.blank()
    page.end()
    return page


# --- music (page 15) --------------------------------------------------------------------------

ENTRY_COLOURS = "EHNK"


def music_page(number, blocks, modules, tunes, composer):
    page = Page(number)
    page.blank(3)
    page.extend(banner(number, one(blocks, "banner")))
    page.blank(3)
    page.add(Line("2", "2")).put(15, one(blocks, "intro").argument)
    page.blank()
    page.blank(rule="1")
    page.blank()
    descriptions = every(blocks, "module")
    if len(descriptions) != 4 or len(modules) != 4:
        raise LayoutError("the music page describes exactly the four modules")
    for index, ((module, title, author), block) in enumerate(zip(modules, descriptions)):
        if block.argument != str(module):
            block.fail(f"module descriptions go in module order, expected {module}")
        heading = f"Tune {module}: {title} - Composed by {author}"
        page.add(Line()).put(centred(heading), heading)
        page.blank()
        page.extend(prose(block.body(), ENTRY_COLOURS[index], "2"))
        page.blank()
        if index < 3:
            page.blank(rule="1")
            page.blank()
    page.add(Line()).put(5, "-" * 73)
    page.blank(2)
    page.add(Line("9", "2")).put(9, one(blocks, "tunes-heading").argument)
    page.blank()
    by = marked_line(19, one(blocks, "tunes-by").argument.replace("@", "{E:" + composer + "}"),
                     "9", "2")
    page.add(by)
    page.blank()
    if len(tunes) != 12:
        raise LayoutError("the intro has twelve tunes")
    for number_, title in enumerate(tunes, 1):
        line = page.add(Line())
        column = 19
        for word in ("SID", "Tune", f"{number_:02}"):
            column = line.put(column, word, "2", "2") + 1
        line.put(column - 1, ":", "M", "2")
        column += 1
        for word in title.split():
            column = line.put(column, word, "Q", "2") + 1
    return closing_rule(page, "1")


# --- the naming rule set (page 17) ------------------------------------------------------------

def split_items(lines):
    items = []
    for raw in lines:
        if raw.startswith("- "):
            items.append(raw)
        elif raw.strip() and items:
            items[-1] += " " + raw.strip()
    return items


def naming_rules(number, blocks):
    page = Page(number)
    page.blank(4)
    page.blank(rule="8")
    page.blank()
    page.add(Line("H", "2")).put(25, one(blocks, "title").argument)
    page.blank()
    page.extend(prose(one(blocks, "preamble").body(), "2", "2"))
    rule_blocks = every(blocks, "rule")
    for block in rule_blocks:
        page.blank(1 if block.argument.startswith("!") else 2)
        pattern = block.argument.lstrip("!").strip()
        page.add(Line("1", "2")).put(2, pattern)
        page.blank()
        examples = [raw for raw in block.lines if raw.startswith("= ")]
        for index, raw in enumerate(examples):
            line = page.add(Line("1", "2"))
            if index == 0:
                line.put(2, "Example:")
            line.put(12, raw[2:].strip())
        if examples:
            page.blank()
        items = split_items([raw for raw in block.lines if not raw.startswith("= ")])
        for text in items:
            lines = paragraph(text[1:].strip(), "2", "2", first=4, justify=False)
            lines[0].put(2, "-")
            page.extend(lines)
    page.blank(2)
    page.add(Line("2", "1")).put(2, one(blocks, "closing").argument)
    return closing_rule(page, "8")


# --- placeholders (pages 16, 18, 19 and 20) ---------------------------------------------------

def placeholder(number, blocks):
    lines = [raw for raw in one(blocks, "text").lines if raw.strip()] if blocks else []
    page = Page(number)
    if number in (16, 18):
        page.blank()
        page.blank(2, rule="8")
        page.add(Line()).put(2, lines[0])
        page.blank(2, rule="8")
        page.blank()
        page.end()
    elif number == 19:
        page.blank(3)
        page.end()
    else:
        page.blank(rule="8")
        page.add(Line()).put(1, lines[0])
        page.blank(rule="8")
        page.add(Line()).put(1, lines[1])
        page.blank(rule="8")
        page.end(rule="8")
    return page
