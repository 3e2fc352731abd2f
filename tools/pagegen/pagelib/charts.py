"""The issue's figures: the month's groups and releases, the standings before this month, and the
three charts worked out from them, so that every page quotes the same numbers."""

import re

from .art import LOGO_STYLES
from .line import LayoutError, located, COLOUR_CODES
from .source import (read_blocks, read_lines, every, points_tenths, whole_number, is_comment,
                     ARGUMENT, BODY)

RELEASE = re.compile(r"^(\d\d-\d\d) (\S+) (\S+)(?: (\*.*\*))?$")
# A chart row leaves columns 10..31 for the name, before at least two leader dots.
LONGEST_NAME = 22


def group_name(name):
    if not name.strip() or len(name) > LONGEST_NAME or name != name.strip():
        raise LayoutError(f"a group name has 1 to {LONGEST_NAME} characters without blanks "
                          f"around them: {name!r}")
    return name


class Release:
    def __init__(self, date, kind, name, remark, correction, where=None):
        self.date, self.kind, self.name, self.remark = date, kind, name, remark
        self.correction, self.where = correction, where
        self.points = None  # tenths, or None for a release that scores nothing


class Group:
    def __init__(self, name, where):
        self.name, self.where = name, where
        self.tag = self.logo = self.colour = self.slogan = None
        self.space = 1  # blank lines before the section
        self.releases = []
        self.correction_heading = None
        self.comment = []
        self.total = 0

    def counted(self):
        """The month's scored releases (the correction rows only change earlier points)."""
        return [r for r in self.releases if not r.correction and r.points is not None]


def load_groups(path, scoring):
    """The month's groups in file order, their release points looked up in the scoring rules."""
    groups = []
    blocks = read_blocks(path, {"group": ARGUMENT + BODY})
    for block in every(blocks, "group"):
        with located(block):
            group = Group(group_name(block.argument), block.where)
            if any(g.name == group.name for g in groups):
                block.fail(f"a second @group {group.name}")
        in_comment = in_correction = False
        for where, raw in block.numbered():
            with located(where):
                in_comment, in_correction = group_line(group, raw, scoring, in_comment,
                                                       in_correction, where)
        for key in ("tag", "logo", "colour"):
            if getattr(group, key) is None:
                block.fail(f"group {group.name} needs a line '{key}: ...'")
        if not group.releases:
            block.fail(f"group {group.name} needs at least one release")
        if not 1 <= len(group.comment) <= 4:
            block.fail(f"group {group.name} needs one to four comment lines")
        group.total = sum(r.points or 0 for r in group.releases)
        groups.append(group)
    if not groups:
        raise LayoutError("no @group block", blocks.end)
    return groups


def group_line(group, raw, scoring, in_comment, in_correction, where):
    """One line of a @group block; returns whether the comment and the correction rows have
    begun."""
    if in_comment:
        group.comment.append(raw.strip())
        return in_comment, in_correction
    match = RELEASE.match(raw)
    if match:
        date, kind, name, remark = match.groups()
        if group.tag is None:
            raise LayoutError("a release comes before its group's 'tag:' line")
        release = Release(date, kind, name + "-" + group.tag, remark, in_correction, where)
        if kind != "-":
            if kind not in scoring:
                raise LayoutError(f"unknown kind of release {kind!r}")
            release.points = scoring[kind]
        group.releases.append(release)
        return in_comment, in_correction
    key, colon, value = raw.partition(":")
    key, value = key.strip(), value.strip()
    if not colon:
        raise LayoutError(f"expected a release 'MM-DD kind Name' or 'key: value': {raw!r}")
    if key in ("tag", "logo", "colour", "slogan", "space") and \
            getattr(group, key) not in (None, 1 if key == "space" else None):
        raise LayoutError(f"{key}: given twice")
    if key in ("tag", "logo", "colour") and not value:
        raise LayoutError(f"{key}: needs a value")
    if key == "tag":
        if not re.fullmatch(r"[A-Za-z0-9]+", value):
            raise LayoutError(f"a tag is letters and digits: {value!r}")
        group.tag = value
    elif key == "logo":
        # Checked here, where the style is written, not when the logo is drawn.
        if value not in LOGO_STYLES:
            raise LayoutError(f"unknown logo style {value!r} (the styles: "
                              f"{', '.join(LOGO_STYLES)})")
        group.logo = value
    elif key == "colour":
        if len(value) != 1 or value not in COLOUR_CODES:
            raise LayoutError(f"colour: takes one colour code, not {value!r}")
        group.colour = value
    elif key == "slogan":
        group.slogan = value
    elif key == "space":
        group.space = whole_number(value, 1, 2, "space: (blank lines before the section)")
    elif key == "correction":
        if in_correction or not value:
            raise LayoutError("one 'correction: HEADING' per group, with its heading")
        group.correction_heading, in_correction = value, True
    elif key == "comment":
        if value:
            raise LayoutError("the comment's lines go below 'comment:'")
        in_comment = True
    else:
        raise LayoutError(f"unknown line {raw!r}")
    return in_comment, in_correction


class Standing:
    def __init__(self, name, july, year, year_releases, alltime, alltime_releases, where):
        self.name, self.where = name, where
        self.july, self.year, self.year_releases = july, year, year_releases
        self.alltime, self.alltime_releases = alltime, alltime_releases


def load_standings(path):
    out = {}
    for number, raw in read_lines(path):
        if is_comment(raw) or not raw.strip():
            continue
        where = f"{path}:{number}"
        with located(where):
            fields = [f.strip() for f in raw.split("|")]
            if len(fields) != 6:
                raise LayoutError(f"expected 6 fields 'name | July | 2010 | releases | all-time "
                                  f"| releases', found {len(fields)}")

            def tenths(text):
                return None if text == "-" else points_tenths(text)

            def count(text):
                return None if text == "-" else whole_number(text, 0, 99999, "a release count")

            name = group_name(fields[0])
            if name in out:
                raise LayoutError(f"{name} twice")
            standing = Standing(name, tenths(fields[1]), tenths(fields[2]), count(fields[3]),
                                tenths(fields[4]), count(fields[5]), where)
            if standing.alltime is None or standing.alltime_releases is None:
                raise LayoutError("every group has all-time points and releases")
            if (standing.year is None) != (standing.year_releases is None):
                raise LayoutError("the year's points and releases are both given or both '-'")
            if min(v for v in (standing.july, standing.year, standing.alltime)
                   if v is not None) < 0:
                raise LayoutError("points before the month are not negative")
            out[name] = standing
    for s in out.values():
        # A longer period holds a shorter one: last month within the year, the year within all
        # time.
        if s.july is not None and (s.year is None or s.year < s.july):
            raise LayoutError(f"{s.name} has fewer points in 2010 than in July", s.where)
        if s.year is not None and (s.alltime < s.year or s.alltime_releases < s.year_releases):
            raise LayoutError(f"{s.name} has fewer all-time figures than in 2010", s.where)
    if not out:
        raise LayoutError("no standings", f"{path}:1")
    return out


class Row:
    """One chart row: position (shared by ties), name, points, releases, movement."""

    def __init__(self, position, name, points, releases):
        self.position, self.name, self.points, self.releases = position, name, points, releases
        self.moved = None   # places, or None for "-"
        self.word = None


def rank(entries):
    """entries: (name, points, releases). Highest points first, ties in name order sharing a
    position; the next position counts the groups before it (8, 8, 8, then 11)."""
    ordered = sorted(entries, key=lambda e: (-e[1], e[0].lower()))
    rows = []
    for index, (name, points, releases) in enumerate(ordered):
        if rows and rows[-1].points == points:
            position = rows[-1].position
        else:
            position = index + 1
        rows.append(Row(position, name, points, releases))
    return rows


def set_movement(rows, previous):
    """previous: name -> position in the last chart. A group that was not on it comes BACK."""
    for row in rows:
        before = previous.get(row.name)
        if before is None:
            row.moved, row.word = None, "BACK"
        elif before > row.position:
            row.moved, row.word = before - row.position, "UP"
        elif before < row.position:
            row.moved, row.word = row.position - before, "DOWN"
        else:
            row.moved, row.word = None, "SAME"
    return rows


def positions(rows):
    return {row.name: row.position for row in rows}


class Charts:
    def __init__(self, groups, standings):
        self.groups = groups
        month_points = {g.name: g.total for g in groups}
        month_releases = {g.name: len(g.counted()) for g in groups}
        for group in groups:
            if group.name not in standings:
                raise LayoutError(f"{group.name} is missing from the standings", group.where)

        if len(groups) < 2:
            raise LayoutError("the month's chart needs two groups or more", groups[0].where)
        july = rank([(s.name, s.july, 0) for s in standings.values() if s.july is not None])
        if len(july) < 2:
            raise LayoutError("the standings need July's points of two groups or more",
                              next(iter(standings.values())).where)
        self.july = july
        self.month = set_movement(
            rank([(g.name, g.total, len(g.counted())) for g in groups]), positions(july))

        def later(old, old_count, name):
            return ((old or 0) + month_points.get(name, 0),
                    (old_count or 0) + month_releases.get(name, 0))

        year_before = rank([(s.name, s.year, 0) for s in standings.values() if s.year is not None])
        self.year = set_movement(rank([
            (s.name,) + later(s.year, s.year_releases, s.name)
            for s in standings.values() if s.year is not None or s.name in month_points]),
            positions(year_before))
        alltime_before = rank([(s.name, s.alltime, 0) for s in standings.values()])
        self.alltime = set_movement(rank([
            (s.name,) + later(s.alltime, s.alltime_releases, s.name)
            for s in standings.values()]), positions(alltime_before))
