"""The issue's figures: the month's groups and releases, the standings before this month, and the
three charts worked out from them, so that every page quotes the same numbers."""

import re

from .line import LayoutError
from .source import read_blocks, every, points_tenths

RELEASE = re.compile(r"^(\d\d-\d\d) (\S+) (\S+)(?: (\*.*\*))?$")


class Release:
    def __init__(self, date, kind, name, remark, correction):
        self.date, self.kind, self.name, self.remark = date, kind, name, remark
        self.correction = correction
        self.points = None  # tenths, or None for a release that scores nothing


class Group:
    def __init__(self, name):
        self.name = name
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
    for block in every(read_blocks(path), "group"):
        group = Group(block.argument)
        in_comment = in_correction = False
        for raw in block.lines:
            if in_comment:
                if raw.strip():
                    group.comment.append(raw.strip())
                continue
            if not raw.strip():
                continue
            match = RELEASE.match(raw)
            if match:
                date, kind, name, remark = match.groups()
                release = Release(date, kind, name + "-" + group.tag, remark, in_correction)
                if kind != "-":
                    if kind not in scoring:
                        block.fail(f"unknown kind of release {kind!r}")
                    release.points = scoring[kind]
                group.releases.append(release)
                continue
            key, _, value = raw.partition(":")
            key, value = key.strip(), value.strip()
            if key == "tag":
                group.tag = value
            elif key == "logo":
                group.logo = value
            elif key == "colour":
                group.colour = value
            elif key == "slogan":
                group.slogan = value
            elif key == "space":
                group.space = int(value)
            elif key == "correction":
                group.correction_heading, in_correction = value, True
            elif key == "comment":
                in_comment = True
            else:
                block.fail(f"unknown line {raw!r}")
        if not group.tag or not group.releases:
            block.fail(f"group {group.name} needs a tag and at least one release")
        if not 1 <= len(group.comment) <= 4:
            block.fail(f"group {group.name} needs one to four comment lines")
        group.total = sum(r.points or 0 for r in group.releases)
        groups.append(group)
    return groups


class Standing:
    def __init__(self, name, july, year, year_releases, alltime, alltime_releases):
        self.name = name
        self.july, self.year, self.year_releases = july, year, year_releases
        self.alltime, self.alltime_releases = alltime, alltime_releases


def load_standings(path):
    out = {}
    with open(path, encoding="utf-8") as source:
        for raw in source:
            if raw.startswith("#") or not raw.strip():
                continue
            fields = [f.strip() for f in raw.split("|")]
            if len(fields) != 6:
                raise LayoutError(f"standings: bad line {raw!r}")

            def tenths(text):
                return None if text == "-" else points_tenths(text)

            def count(text):
                return None if text == "-" else int(text)

            name = fields[0]
            if name in out:
                raise LayoutError(f"standings: {name} twice")
            out[name] = Standing(name, tenths(fields[1]), tenths(fields[2]), count(fields[3]),
                                 tenths(fields[4]), count(fields[5]))
    for s in out.values():
        # A longer period holds a shorter one: last month within the year, the year within all
        # time.
        if s.july is not None and (s.year is None or s.year < s.july):
            raise LayoutError(f"standings: {s.name} has fewer points in 2010 than in July")
        if s.year is not None and (s.alltime < s.year or s.alltime_releases < s.year_releases):
            raise LayoutError(f"standings: {s.name} has fewer all-time figures than in 2010")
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
        for name in month_points:
            if name not in standings:
                raise LayoutError(f"{name} is missing from the standings")
        july = rank([(s.name, s.july, 0) for s in standings.values() if s.july is not None])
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
