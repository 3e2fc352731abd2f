"""The prose pages: the three chart overviews and the articles (help, editorial, credits,
letters, music, the naming rule set and the placeholders)."""

from . import art
from .line import Line, Page, LayoutError, located
from .source import one, every, whole_number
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
    with located(block):
        if not word.strip():
            raise LayoutError("a framed banner names its word and its first column")
        first = whole_number(first, 6, 76, "the banner's first column")
        return art.framed_banner(word, first, colours.split(), font,
                                 sides.split() if sides else None,
                                 bars.split() if bars else None)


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
    parts = raw.split(None, 2)
    if len(parts) != 3 or not parts[2].startswith("- ") or not parts[2][2:].strip():
        raise LayoutError(f"coming release needs 'day month - title': {raw!r}")
    day, month, rest = parts
    whole_number(day, 1, 31, "the day of a coming release")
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
    heading_block = one(blocks, "heading")
    with located(heading_block):
        end = heading.put(2, "-- " + heading_block.argument + " ")
        if end > 79:
            raise LayoutError("the heading leaves no room for its dashes")
        heading.put(end, "-" * (80 - end))
    page.add(heading)
    page.blank(rule="8")
    page.blank()
    if not every(blocks, "prose"):
        raise LayoutError("an overview needs its @prose", blocks.end)
    for index, block in enumerate(b for b in blocks if b.name in ("prose", "coming")):
        if index:
            page.blank(colour="2", font="2")
        if block.name == "prose":
            with located(block):
                page.extend(prose(block.body(), "2", "2", gap_colour="2", gap_font="2"))
        else:
            for where, raw in block.numbered():
                with located(where):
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
        with located(block):
            first = help_block(page, block, first)
    page.blank()
    page.end()
    return page


def help_block(page, block, first):
    """One block of the help page; returns whether the first section is still to come."""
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
        for index, (where, raw) in enumerate(block.numbered()):
            if index:
                page.blank()
            with located(where):
                page.add(item_line(raw.strip(), "P" if block.name == "buttons" else "Q"))
    return first


def argument_line(blocks, name, column, colour="1", font="1"):
    """A line holding the words of the block's own line from `column`."""
    block = one(blocks, name)
    with located(block):
        line = Line(colour, font)
        line.put(column, block.argument)
        return line


def block_prose(blocks, name, colour, font, justify=True):
    block = one(blocks, name) if isinstance(name, str) else name
    with located(block):
        return prose(block.body(), colour, font, justify=justify)


# --- editorial (page 11) ----------------------------------------------------------------------

def editorial(number, blocks):
    page = banner_page(number, blocks)
    page.extend(block_prose(blocks, "prose", "2", "2"))
    return closing_rule(page, "1")


# --- credits (page 13) ------------------------------------------------------------------------

def credits(number, blocks):
    page = banner_page(number, blocks)
    sections = every(blocks, "section")
    if not sections:
        raise LayoutError("the credits need a @section", blocks.end)
    for index, block in enumerate(sections):
        if index:
            page.blank()
        page.blank(rule="2")
        heading = block.argument
        with located(block):
            plain = "".join(chr(c.byte) for c in cells(heading, "P", "1"))
            page.add(marked_line(centred(plain), heading, "P", "1"))
        page.blank(rule="2")
        page.blank()
        page.extend(block_prose(blocks, block, "T", "2"))
    page.blank()
    page.end()
    return page


# --- letters (page 14) ------------------------------------------------------------------------

def letters_page(number, blocks):
    page = Page(number)
    letter_block, reply_block = one(blocks, "letter"), one(blocks, "reply")
    letter = letter_block.fields(("greeting", "signature"))
    reply = reply_block.fields(("replier", "greeting", "closing", "signature"))

    def field(block, text, colour):
        with located(block):
            line = Line(colour, "2")
            line.put(2, text)
            return line

    page.blank(2)
    page.extend(banner(number, one(blocks, "banner")))
    page.blank(2)
    page.add(argument_line(blocks, "subheading", 11))
    page.blank()
    page.extend(block_prose(blocks, "invitation", "1", "1"))
    page.blank()
    page.blank(rule="8")
    page.blank()
    page.add(field(letter_block, letter["greeting"], "7"))
    page.blank(colour="7", font="2")
    page.extend(block_prose(blocks, "letter-text", "7", "2", justify=False))
    page.blank(colour="7", font="2")
    page.add(field(letter_block, letter["signature"], "7"))
    page.blank()
    page.blank(rule="1")
    page.blank()
    for key in ("replier", "greeting"):
        page.add(field(reply_block, reply[key], "P"))
        page.blank(colour="P", font="2")
    page.extend(block_prose(blocks, "reply-text", "P", "2"))
    for key in ("closing", "signature"):
        page.blank(colour="P", font="2")
        page.add(field(reply_block, reply[key], "P"))
    page.blank()
    page.blank(rule="8")
    page.blank()
    page.extend(block_prose(blocks, "notes", "1", "1"))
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
    page.add(argument_line(blocks, "intro", 15, "2", "2"))
    page.blank()
    page.blank(rule="1")
    page.blank()
    descriptions = every(blocks, "module")
    if len(descriptions) != 4 or len(modules) != 4:
        raise LayoutError("the music page describes exactly the four modules",
                          descriptions[4].where if len(descriptions) > 4 else blocks.end)
    for index, ((module, title, author), block) in enumerate(zip(modules, descriptions)):
        if block.argument != str(module):
            block.fail(f"module descriptions go in module order, expected {module}")
        heading = f"Tune {module}: {title} - Composed by {author}"
        with located(block):
            page.add(Line()).put(centred(heading), heading)
        page.blank()
        page.extend(block_prose(blocks, block, ENTRY_COLOURS[index], "2"))
        page.blank()
        if index < 3:
            page.blank(rule="1")
            page.blank()
    page.add(Line()).put(5, "-" * 73)
    page.blank(2)
    page.add(argument_line(blocks, "tunes-heading", 9, "9", "2"))
    page.blank()
    by_block = one(blocks, "tunes-by")
    with located(by_block):
        page.add(marked_line(19, by_block.argument.replace("@", "{E:" + composer + "}"),
                             "9", "2"))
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

def split_items(block):
    """The block's example lines ('= ...') and its items ('- ...' with continuation lines);
    any other line would be lost, so it is an error."""
    examples, items = [], []
    for where, raw in block.numbered():
        if raw.startswith("= ") and not items:
            examples.append(raw)
        elif raw.startswith("- "):
            items.append((where, raw))
        elif items and raw.startswith(" "):
            items[-1] = (items[-1][0], items[-1][1] + " " + raw.strip())
        else:
            raise LayoutError("a rule holds example lines '= ...', then items '- ...' whose "
                              "further lines are indented", where)
    return examples, items


def naming_rules(number, blocks):
    page = Page(number)
    page.blank(4)
    page.blank(rule="8")
    page.blank()
    page.add(argument_line(blocks, "title", 25, "H", "2"))
    page.blank()
    page.extend(block_prose(blocks, "preamble", "2", "2"))
    rule_blocks = every(blocks, "rule")
    for block in rule_blocks:
        page.blank(1 if block.argument.startswith("!") else 2)
        pattern = block.argument.lstrip("!").strip()
        examples, items = split_items(block)
        with located(block):
            if not pattern:
                raise LayoutError("a rule names its pattern")
            page.add(Line("1", "2")).put(2, pattern)
        page.blank()
        for index, raw in enumerate(examples):
            line = page.add(Line("1", "2"))
            if index == 0:
                line.put(2, "Example:")
            with located(block):
                line.put(12, raw[2:].strip())
        if examples:
            page.blank()
        for where, text in items:
            with located(where):
                lines = paragraph(text[1:].strip(), "2", "2", first=4, justify=False)
                if not lines:
                    raise LayoutError("an item without words")
                lines[0].put(2, "-")
            page.extend(lines)
    page.blank(2)
    page.add(argument_line(blocks, "closing", 2, "2", "1"))
    return closing_rule(page, "8")


# --- placeholders (pages 16, 18, 19 and 20) ---------------------------------------------------

def placeholder(number, blocks):
    """Pages 16 and 18 hold one line of text, page 20 two, page 19 none."""
    page = Page(number)
    if number == 19:
        page.blank(3)
        page.end()
        return page
    block = one(blocks, "text")
    lines = block.numbered()
    wanted = 2 if number == 20 else 1
    if len(lines) != wanted:
        block.fail(f"page {number} holds {wanted} line(s) of text, found {len(lines)}")
    column = 1 if number == 20 else 2
    placed = []
    for where, raw in lines:
        with located(where):
            line = Line()
            line.put(column, raw)
            placed.append(line)
    if number in (16, 18):
        page.blank()
        page.blank(2, rule="8")
        page.add(placed[0])
        page.blank(2, rule="8")
        page.blank()
        page.end()
    else:
        page.blank(rule="8")
        page.add(placed[0])
        page.blank(rule="8")
        page.add(placed[1])
        page.blank(rule="8")
        page.end(rule="8")
    return page
