"""The whole issue: which content file and which layout make each page."""

import os

from . import articles, chart_pages, scoring
from .charts import Charts, load_groups, load_standings
from .line import LayoutError, located
from .source import read_blocks, read_lines, whole_number, is_comment, ARGUMENT as A, BODY as B

# The blocks each content file may hold, and whether each takes an argument, lines or both.
BLOCKS = {
    1: {"title": B}, 5: {"title": B}, 8: {"title": B},
    2: {"heading": A, "prose": B}, 6: {"heading": A, "prose": B},
    9: {"heading": A, "prose": B, "coming": B},
    3: {"banner": A, "subtitle": A, "rows": B}, 7: {"banner": A, "subtitle": A, "rows": B},
    4: {"totals": B},
    10: {"banner": A, "section": A, "text": B, "buttons": B, "keys": B},
    11: {"banner": A, "prose": B},
    12: {"logo": A, "note": A, "subtitle": A, "glossary-heading": B, "term": A + B, "groups": B,
         "category": A + B, "sub": A + B, "closing": A + B, "table": B, "after": B},
    13: {"banner": A, "section": A + B},
    14: {"banner": A, "subheading": A, "invitation": B, "letter": B, "letter-text": B,
         "reply": B, "reply-text": B, "notes": B},
    15: {"banner": A, "intro": A, "module": A + B, "tunes-heading": A, "tunes-by": A},
    16: {"text": B}, 20: {"text": B},
    17: {"title": A, "preamble": B, "rule": A + B, "closing": A},
}


def read_titles(path):
    """[("FILE:LINE", text)] of a title file's lines that are neither blank nor comments."""
    return [(f"{path}:{number}", raw.strip()) for number, raw in read_lines(path)
            if raw.strip() and not is_comment(raw)]


def music_titles(folder):
    """The twelve tune titles, the four (number, title, composer) modules and the tunes'
    composer, from the music assets (their one source)."""
    tunes_path = os.path.join(folder, "tunes.txt")
    tunes = [title for _, title in read_titles(tunes_path)]
    modules_path = os.path.join(folder, "modules.txt")
    modules = []
    for where, raw in read_titles(modules_path):
        with located(where):
            parts = raw.split("|")
            if len(parts) != 3 or not all(p.strip() for p in parts):
                raise LayoutError("a module reads 'NUMBER|TITLE|COMPOSER'")
            modules.append((whole_number(parts[0].strip(), 1, 4, "a module number"),
                            parts[1].strip(), parts[2].strip()))
    if len(modules) != 4:
        raise LayoutError(f"the music page describes four modules, {modules_path} lists "
                          f"{len(modules)}", f"{modules_path}:1")
    if len(tunes) != 12:
        raise LayoutError(f"the intro has twelve tunes, {tunes_path} lists {len(tunes)}",
                          f"{tunes_path}:1")
    composer = None
    for _, raw in read_lines(tunes_path):
        if raw.startswith("# Composer of all twelve tunes:"):
            composer = raw.split(":", 1)[1].strip()
    if not composer:
        raise LayoutError("does not name the tunes' composer ('# Composer of all twelve "
                          "tunes: NAME')", f"{tunes_path}:1")
    return tunes, modules, composer


def build_all(content, music=None):
    """Page number -> Page for pages 1..20."""
    read = {}

    def blocks(number):
        if number not in read:
            read[number] = read_blocks(os.path.join(content, f"page{number:02}.txt"),
                                       BLOCKS[number])
        return read[number]

    def page(number, build, *arguments):
        # An error that no block or line claims is about the page's file as a whole.
        with located(blocks(number).end):
            return build(number, *arguments)

    rules = blocks(12)
    points = page(12, lambda _, r: scoring.points_table(r), rules)
    groups = load_groups(os.path.join(content, "groups.txt"), points)
    charts = Charts(groups, load_standings(os.path.join(content, "standings.txt")))
    pages = {
        1: page(1, chart_pages.chart_page, charts.month, blocks(1), "2", "1"),
        2: page(2, articles.overview, blocks(2)),
        3: page(3, chart_pages.history_page, blocks(3),
                [(charts.month[0].name, charts.month[1].name),
                 (charts.july[0].name, charts.july[1].name)], False),
        4: page(4, chart_pages.statistics_page, groups, blocks(4)),
        5: page(5, chart_pages.chart_page, charts.year, blocks(5), "1"),
        6: page(6, articles.overview, blocks(6)),
        7: page(7, chart_pages.history_page, blocks(7),
                [(charts.year[0].name, charts.year[1].name)], True),
        8: page(8, chart_pages.chart_page, charts.alltime, blocks(8), "1"),
        9: page(9, articles.overview, blocks(9)),
        10: page(10, articles.help_page, blocks(10)),
        11: page(11, articles.editorial, blocks(11)),
        12: page(12, scoring.build, rules),
        13: page(13, articles.credits, blocks(13)),
        14: page(14, articles.letters_page, blocks(14)),
        16: page(16, articles.placeholder, blocks(16)),
        17: page(17, articles.naming_rules, blocks(17)),
        20: page(20, articles.placeholder, blocks(20)),
    }
    # Page 18 repeats page 16's words; page 19 has none.
    pages[18] = page(16, lambda _, b: articles.placeholder(18, b), blocks(16))
    pages[19] = articles.placeholder(19, [])
    tunes, modules, composer = music_titles(music or os.path.join(
        os.path.dirname(os.path.abspath(content)), "..", "assets", "music"))
    pages[15] = page(15, articles.music_page, blocks(15), modules, tunes, composer)
    missing = set(range(1, 21)) - set(pages)
    if missing:
        raise LayoutError(f"pages without a layout: {sorted(missing)}")
    return pages
