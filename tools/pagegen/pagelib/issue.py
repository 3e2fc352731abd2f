"""The whole issue: which content file and which layout make each page."""

import os

from . import articles, chart_pages, scoring
from .charts import Charts, load_groups, load_standings
from .line import LayoutError
from .source import read_blocks


def read_titles(path):
    with open(path, encoding="utf-8") as source:
        return [raw.strip() for raw in source if raw.strip() and not raw.startswith("#")]


def music_titles(folder):
    """The twelve tune titles, the four (number, title, composer) modules and the tunes'
    composer, from the music assets (their one source)."""
    tunes_path = os.path.join(folder, "tunes.txt")
    tunes = read_titles(tunes_path)
    modules = []
    for raw in read_titles(os.path.join(folder, "modules.txt")):
        number, title, composer = raw.split("|")
        modules.append((int(number), title, composer))
    composer = None
    with open(tunes_path, encoding="utf-8") as source:
        for raw in source:
            if raw.startswith("# Composer of all twelve tunes:"):
                composer = raw.split(":", 1)[1].strip()
    if composer is None:
        raise LayoutError(f"{tunes_path} does not name the tunes' composer")
    return tunes, modules, composer


def build_all(content, music=None):
    """Page number -> Page for pages 1..20."""
    def blocks(number):
        return read_blocks(os.path.join(content, f"page{number:02}.txt"))

    rules = blocks(12)
    points = scoring.points_table(rules)
    groups = load_groups(os.path.join(content, "groups.txt"), points)
    charts = Charts(groups, load_standings(os.path.join(content, "standings.txt")))
    pages = {
        1: chart_pages.chart_page(1, charts.month, blocks(1), "2", "1"),
        2: articles.overview(2, blocks(2)),
        3: chart_pages.history_page(3, blocks(3), [(charts.month[0].name, charts.month[1].name),
                                                   (charts.july[0].name, charts.july[1].name)],
                                    by_year=False),
        4: chart_pages.statistics_page(4, groups, blocks(4)),
        5: chart_pages.chart_page(5, charts.year, blocks(5), "1"),
        6: articles.overview(6, blocks(6)),
        7: chart_pages.history_page(7, blocks(7), [(charts.year[0].name, charts.year[1].name)],
                                    by_year=True),
        8: chart_pages.chart_page(8, charts.alltime, blocks(8), "1"),
        9: articles.overview(9, blocks(9)),
        10: articles.help_page(10, blocks(10)),
        11: articles.editorial(11, blocks(11)),
        12: scoring.build(12, rules),
        13: articles.credits(13, blocks(13)),
        14: articles.letters_page(14, blocks(14)),
        16: articles.placeholder(16, blocks(16)),
        17: articles.naming_rules(17, blocks(17)),
        18: articles.placeholder(18, blocks(16)),
        19: articles.placeholder(19, []),
        20: articles.placeholder(20, blocks(20)),
    }
    tunes, modules, composer = music_titles(music or os.path.join(
        os.path.dirname(os.path.abspath(content)), "..", "assets", "music"))
    pages[15] = articles.music_page(15, blocks(15), modules, tunes, composer)
    missing = set(range(1, 21)) - set(pages)
    if missing:
        raise LayoutError(f"pages without a layout: {sorted(missing)}")
    return pages
