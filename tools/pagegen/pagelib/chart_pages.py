"""The charts menu's tables: the month, year and all-time charts, the two histories and the
month's release statistics."""

import re

from . import art
from .line import Line, Page, LayoutError, located
from .source import one, tenths_text
from .text import marked_line, paragraph

COLUMN_HEADINGS = (" POSITIONS ---- GROUPNAMES ---- POINTS AMOUNT ---- RELEASE AMOUNT ---- "
                   "MOVEMENT")
MOVEMENT_COLOURS = {"UP": "7", "DOWN": "4", "SAME": "P", "BACK": "M"}
# The title's first column on each chart page: fixed, whatever the title's length.
TITLE_COLUMNS = {1: 6, 5: 9, 8: 13}


def chart_row(row):
    if len(row.name) > 22:
        raise LayoutError(f"group name longer than 22 characters: {row.name}")
    line = Line()
    line.put_right(7, str(row.position))
    line.put(8, ".", "M")
    end = line.put(10, row.name)
    line.put(end, "." * (34 - end), "3")
    line.put_right(41, tenths_text(row.points))
    line.put(43, "." * 6, "3")
    line.put_right(59, str(row.releases))
    line.put(61, "." * 6, "3")
    line.put_right(69, "-" if row.moved is None else str(row.moved))
    line.put(71, row.word, MOVEMENT_COLOURS[row.word])
    return line


def chart_page(number, rows, blocks, box_font, last_bottom_font=None):
    """Box pair, title, box pair, column headings, one row per group, box pair."""
    page = Page(number)
    title = one(blocks, "title")
    page.blank()
    page.extend(art.box_pair(box_font))
    page.blank()
    with located(title):
        if len(title.numbered()) != 1:
            raise LayoutError("a chart title is one line")
        page.add(marked_line(TITLE_COLUMNS[number], title.body().strip(), "1", "1"))
    page.blank()
    page.extend(art.box_pair(box_font))
    page.blank()
    page.add(Line()).put(1, COLUMN_HEADINGS)
    page.blank()
    for row in rows:
        page.add(chart_row(row))
    page.blank()
    page.extend(art.box_pair(box_font, last_bottom_font))
    page.blank(3)
    page.end()
    return page


# --- histories --------------------------------------------------------------------------------

# Mirrored, the O's closed bottom stands on two shaded feet and reads as an omega; on the
# histories' banner its sides run on into the shades and close there.
HISTORY_LOWER_ROWS = {"O": ("#...#", "#...#", ".###.")}


def history_banner(word, colours):
    lines = []
    for index, row in enumerate(art.reflected_rows(word, HISTORY_LOWER_ROWS)):
        lines.append(art.art_line(16, row, colours[index], "2"))
    return lines


def history_page(number, blocks, newest, by_year):
    """Banner, subtitle, box pair, one row per month or year (newest first), box pair.
    `newest` lists the (winner, runner-up) pairs the charts give for the newest rows."""
    colours = ["U", "T"] + ["S"] * 6 if not by_year else ["I", "H"] + ["G"] * 6
    text_colour = colours[-1]
    page = Page(number)
    page.blank(3)
    banner = one(blocks, "banner")
    with located(banner):
        page.extend(history_banner(banner.argument, colours))
    page.blank(colour=text_colour, font="2")
    subtitle = Line()
    subtitle_block = one(blocks, "subtitle")
    words = subtitle_block.argument
    with located(subtitle_block):
        if by_year:
            subtitle.put(30, f".: {words} :.", "I", "1")
        else:
            subtitle.put(30, f".: {words} :.", "S", "2")
            subtitle.paint(31, 31, "M", "1")
            subtitle.paint(30 + len(words) + 4, 30 + len(words) + 4, "M", "1")
    page.add(subtitle)
    page.blank()
    box_font = "1" if by_year else "2"
    page.extend(art.box_pair(box_font))
    page.blank()
    rows_block = one(blocks, "rows")
    rows = []
    for where, raw in rows_block.numbered():
        with located(where):
            parts = [part.strip() for part in raw.split("|")]
            if len(parts) != 3 or not all(parts):
                raise LayoutError("a history row reads 'period | winner | runner-up'")
            if not by_year and (len(parts[0].split()) != 2 or
                                not re.fullmatch(r"[0-9]{4}", parts[0].split()[1])):
                raise LayoutError(f"a month reads 'Month YYYY': {parts[0]!r}")
            rows.append((where, parts))
    if len(rows) < len(newest):
        rows_block.fail(f"the history needs its {len(newest)} newest rows from the charts")
    for (where, row), expected in zip(rows, newest):
        names = (row[1].split(" (")[0], row[2].split(" (")[0])
        if names != expected:
            raise LayoutError(f"page {number}: {row[0]} should read {expected}, the charts give "
                              f"it", where)
    for where, (when, winner, runner) in rows:
        with located(where):
            page.add(history_row(number, by_year, when, winner, runner))
    page.blank()
    page.extend(art.box_pair(box_font))
    page.blank(3)
    page.end()
    return page


def history_row(number, by_year, when, winner, runner):
    line = Line()
    if by_year:
        line.put(16, when, "R")
        columns = (21, 23, 43, 50, 53, 55)
    else:
        month, year = when.split()
        line.put(12, month, "R")
        line.put(12 + len(month) + 1, year, "Q")
        columns = (27, 29, 48, 55, 58, 60)
    colon, name_at, runner_at, up_at, colon2, second_at = columns
    if line.length() >= colon:
        raise LayoutError(f"page {number}: the period {when!r} runs into the colon")
    line.put(colon, ":", "M")
    if name_at + len(winner) >= runner_at:
        raise LayoutError(f"page {number}: {winner} runs into the runner-up field")
    line.put(name_at, winner)
    line.put(runner_at, "Runner", "R")
    line.put(up_at, "up", "Q")
    line.put(colon2, ":", "M")
    line.put(second_at, runner)
    return line


# --- release statistics -----------------------------------------------------------------------

def header_box():
    top, middle = Line("2"), Line("2")
    top.put(1, bytes([art.BOX_UL] + [art.BOX_H] * 14 + [art.BOX_UR]))
    top.put(71, bytes([art.BOX_UL] + [art.BOX_H] * 8 + [art.BOX_UR]))
    middle.put(1, bytes([art.BOX_V]) + b" DATE " + bytes([art.BOX_H]) + b" TITLE "
               + bytes([art.BOX_LL] + [art.BOX_H] * 54 + [art.BOX_LR]) + b" POINTS "
               + bytes([art.BOX_V]))
    return [top, middle, art.box_bottom("1")]


def correction_box(heading):
    top, middle = Line("2"), Line("2")
    top.put(1, bytes([art.BOX_UL] + [art.BOX_H] * 75 + [art.BOX_UR]))
    middle.put(1, bytes([art.BOX_V]))
    if 3 + len(heading) > 76:
        raise LayoutError(f"correction heading too long: {heading}")
    middle.put(3, heading)
    middle.put(77, bytes([art.BOX_LL, art.BOX_H, art.BOX_H, art.BOX_UR]))
    return [top, middle, art.box_bottom("1")]


def comment_box():
    top, middle = Line("2"), Line("2")
    top.put(1, bytes([art.BOX_UL] + [art.BOX_H] * 24 + [art.BOX_UR]))
    middle.put(1, bytes([art.BOX_V]) + b" GROUP MONTHLY OVERVIEW "
               + bytes([art.BOX_LL] + [art.BOX_H] * 53 + [art.BOX_UR]))
    return [top, middle, art.box_bottom("1")]


def break_name(name, room):
    """Splits a release name that does not fit in `room` columns before a full stop, a dash or
    an underscore; the second part begins with that character."""
    for index in range(min(room, len(name) - 1), 0, -1):
        if name[index] in ".-_":
            return name[:index], name[index:]
    raise LayoutError(f"release name cannot be broken: {name}")


def points_field(line, points):
    line.put(75, ":", "M")
    if points < 0:
        line.put(76, "-")
    line.put(77, tenths_text(abs(points)))


def release_rows(release):
    """The lines of one release: date, dash, name from column 10, remark, colon and points."""
    lines = [Line()]
    lines[0].put(2, release.date)
    lines[0].put(8, "-")
    name, column = release.name, 10
    room = 74 - column + 1
    while len(name) > room:
        head, name = break_name(name, room)
        lines[-1].put(column, head)
        lines.append(Line())
    end = lines[-1].put(column, name)
    if release.remark:
        if end + len(release.remark) > 74:
            lines.append(Line())
            end = 10
        lines[-1].put(end + (1 if end > 10 else 0), release.remark, "4")
    if release.points is not None:
        points_field(lines[-1], release.points)
    return lines


def total_row(date, label, total):
    if not re.fullmatch(r"[0-9]{2}-[0-9]{2}", date):
        raise LayoutError(f"the totals' date reads 'MM-DD': {date!r}")
    line = Line()
    line.put(2, date)
    end = line.put(7, " - " + label)
    figure = tenths_text(total)
    if end > 79 - len(figure) - 2:
        raise LayoutError(f"the label {label!r} runs into the total {figure}")
    line.put(79 - len(figure) - 1, "= ")
    line.put_right(79, figure)
    return line


def statistics_page(number, groups, blocks):
    totals = one(blocks, "totals")
    settings = totals.fields(("date", "label"))
    with located(totals):
        total_row(settings["date"], settings["label"], 0)
    page = Page(number)
    page.blank(5)
    for index, group in enumerate(groups):
        if group.colour in [g.colour for g in groups[:index]]:
            raise LayoutError(f"{group.name} has the logo colour of another group", group.where)
    for index, group in enumerate(sorted(groups, key=lambda g: g.name.lower())):
        if index:
            page.blank(group.space)
        with located(group):
            page.extend(art.logo(group.name, group.logo, group.colour, group.slogan))
            page.blank()
            page.extend(header_box())
        for release in group.releases:
            if not release.correction:
                with located(release):
                    page.extend(release_rows(release))
        corrections = [r for r in group.releases if r.correction]
        with located(group):
            if corrections:
                page.extend(correction_box(group.correction_heading))
        for release in corrections:
            with located(release):
                page.extend(release_rows(release))
        with located(group):
            page.extend(art.box_pair("1"))
            page.add(total_row(settings["date"], settings["label"], group.total))
            page.blank()
            page.extend(comment_box())
            comment = paragraph(" ".join(group.comment), "1", "1", justify=False)
            if not 1 <= len(comment) <= 4:
                raise LayoutError(f"comment of {group.name} takes {len(comment)} lines")
            page.extend(comment)
            page.blank()
            page.blank(rule="8")
    page.blank()
    page.end()
    return page
