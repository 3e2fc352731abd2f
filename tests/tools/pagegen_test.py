"""Unit tests of the page layout converter (tools/pagegen): justification, highlights, chart
ranking and movement, release-name breaking, and the errors it reports instead of writing a
page that breaks its layout."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "pagegen"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "pylib"))

from pagelib import art, charts, chart_pages, issue, text  # noqa: E402
from pagelib.line import Line, LayoutError, Page  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "issue", "content")
MUSIC = os.path.join(ROOT, "assets", "music")

WORDS = ("The chart counts every release of the month once, and the points of each kind of "
         "release are those of the scoring rules, so a group can check its own figures at any "
         "time against the release statistics page of the magazine.")


def plain(line):
    return line.text.decode("cp437")


class Justification(unittest.TestCase):
    def test_every_line_but_the_last_ends_in_column_79(self):
        lines = text.paragraph(WORDS, "2", "2")
        self.assertGreater(len(lines), 2)
        for line in lines[:-1]:
            self.assertEqual(line.length(), 79)
            self.assertTrue(plain(line).startswith(" ") and plain(line)[1] != " ")
            self.assertNotIn("    ", plain(line))
        self.assertLess(lines[-1].length(), 79)
        self.assertEqual(" ".join(" ".join(plain(l).split()) for l in lines), WORDS)

    def test_ragged_lines_keep_single_blanks(self):
        for line in text.paragraph(WORDS, "2", "2", justify=False):
            self.assertNotIn("  ", plain(line).strip())
            self.assertLessEqual(line.length(), 79)

    def test_extra_blanks_are_spread_evenly(self):
        self.assertEqual(text.gap_widths(5, 2), [1, 2, 1, 2])
        self.assertEqual(text.gap_widths(3, 4), [3, 3])
        with self.assertRaises(LayoutError):
            text.gap_widths(2, 5)

    def test_a_highlight_colours_exactly_its_characters(self):
        line = text.marked_line(2, "the {M:Zelvanix} crew", "2", "2")
        self.assertEqual(plain(line), " the Zelvanix crew")
        self.assertEqual("".join(line.colours[:19]), "22222" + "M" * 8 + "222222")

    def test_unbalanced_markup_is_an_error(self):
        with self.assertRaises(LayoutError):
            text.cells("a {M:name without end", "2", "2")


class ChartFigures(unittest.TestCase):
    def test_ties_share_a_position_and_the_next_counts_the_groups_before_it(self):
        rows = charts.rank([("a", 90, 1), ("b", 50, 1), ("c", 50, 1), ("d", 50, 1), ("e", 10, 1)])
        self.assertEqual([r.position for r in rows], [1, 2, 2, 2, 5])

    def test_movement_words_follow_last_months_places(self):
        rows = charts.set_movement(charts.rank([("a", 90, 1), ("b", 80, 1), ("c", 70, 1),
                                                ("d", 60, 1)]),
                                   {"a": 3, "b": 2, "c": 1})
        self.assertEqual([(r.word, r.moved) for r in rows],
                         [("UP", 2), ("SAME", None), ("DOWN", 2), ("BACK", None)])

    def test_chart_row_puts_every_field_in_its_columns(self):
        row = charts.Row(8, "Halcyon Driftworks Inc", 45, 7)
        row.moved, row.word = 2, "UP"
        line = chart_pages.chart_row(row)
        self.assertEqual(plain(line),
                         "      8. Halcyon Driftworks Inc..     4.5 ......          7 ......  2 UP")
        self.assertEqual(line.colours[7], "M")
        self.assertEqual("".join(line.colours[31:33]), "33")
        self.assertEqual("".join(line.colours[70:72]), "77")

    def test_a_group_name_over_22_characters_is_refused(self):
        row = charts.Row(1, "A Group Name Far Too Long", 10, 1)
        row.word = "SAME"
        with self.assertRaises(LayoutError):
            chart_pages.chart_row(row)


class ReleaseRows(unittest.TestCase):
    def release(self, name, points=10, remark=None):
        release = charts.Release("08-17", "addon", name, remark, False)
        release.points = points
        return release

    def test_a_long_name_breaks_before_a_full_stop_with_points_on_the_last_line(self):
        name = "Zandor.Lighthouse.Deluxe.The.Forgotten.Harbours.Of.The.Northern.Reach.Addon-GRP"
        first, second = chart_pages.release_rows(self.release(name))
        self.assertNotIn(":", plain(first))
        self.assertTrue(plain(second).startswith(" " * 9 + "."))
        self.assertEqual(plain(first).strip()[8:] + plain(second).strip()[:-6].strip(), name)
        self.assertEqual(plain(second)[74:], ": 1.0")

    def test_a_deduction_has_its_minus_sign_in_column_76(self):
        (line,) = chart_pages.release_rows(self.release("Brellow.Skyline-GRP", -10))
        self.assertEqual(plain(line)[74:], ":-1.0")
        self.assertEqual(line.colours[74], "M")

    def test_a_remark_that_does_not_fit_takes_its_own_line_with_the_points(self):
        lines = chart_pages.release_rows(self.release(
            "Orrin.Convoy.2.MULTi6-NOCFER", 12, "*INSTALLER FAILS ON SOME SYSTEMS, FIX PENDING*"))
        self.assertEqual(len(lines), 2)
        self.assertTrue(plain(lines[1]).startswith(" " * 9 + "*INSTALLER"))
        self.assertEqual(lines[1].colours[9], "4")
        self.assertEqual(plain(lines[1])[74:], ": 1.2")

    def test_total_row_moves_its_equals_sign_with_the_figure(self):
        self.assertEqual(plain(chart_pages.total_row("09-01", "Total", 95)).index("="), 74)
        self.assertEqual(plain(chart_pages.total_row("09-01", "Total", 145)).index("="), 73)


class Art(unittest.TestCase):
    def test_framed_banner_lines_are_78_columns_with_the_word_inside(self):
        lines = art.framed_banner("HELP", 30, list("QRONMMNORQ"), "2")
        self.assertEqual([l.length() for l in lines], [78] * 10)
        self.assertTrue(all(l.text[3] == 219 and l.text[77] == 219 for l in lines))
        self.assertEqual(lines[2].text[29], 219)  # the H's first column
        with self.assertRaises(LayoutError):
            art.framed_banner("INSTRUCTIONS", 10, list("QRONMMNORQ"), "2")

    def test_the_history_banners_o_closes_below_its_shaded_sides(self):
        # Mirrored, the O closes in its sixth row and stands on two shaded feet: an omega.
        def cells(line, first):  # the five cells of a letter from column `first`
            return line.text.ljust(80)[first - 1:first + 4]

        lines = chart_pages.history_banner("MO", list("UTSSSSSS"))
        o_rows = ["".join("." if byte == 32 else "#" for byte in cells(line, 22))
                  for line in lines[5:]]
        self.assertEqual(o_rows, ["#...#", "#...#", ".###."])
        self.assertEqual(cells(lines[5], 22)[0], art.FULL_BLOCK)
        self.assertEqual(cells(lines[6], 22)[0], art.SHADE_DARK)
        self.assertEqual(set(cells(lines[7], 22)[1:4]), {art.SHADE_MEDIUM, art.SHADE_LIGHT})
        # The letter beside it keeps its mirror.
        alone = chart_pages.history_banner("M", list("UTSSSSSS"))
        self.assertEqual([cells(line, 16) for line in lines], [cells(line, 16) for line in alone])

    def test_logos_fill_their_lines_in_one_colour(self):
        for style in art.LOGO_STYLES:
            lines = art.logo("Cobalt Tortoise", style, "K")
            self.assertGreaterEqual(len(lines), 6, style)
            for line in lines:
                self.assertEqual(set(line.colours), {"K"}, style)
                self.assertLessEqual(line.length(), 80, style)

    def test_text_past_column_80_is_refused(self):
        with self.assertRaises(LayoutError):
            Line().put(75, "too long")


class LayoutFaults(unittest.TestCase):
    def test_a_page_closed_wrongly_is_a_fault_of_the_layout_not_of_the_content(self):
        # A LayoutError would end pagegen as a content error at the page's file and line.
        closed = Page(3)
        closed.end()
        for misuse in (lambda: closed.add(Line()), lambda: Page(4).records()):
            with self.assertRaises(RuntimeError):
                misuse()


class BadContent(unittest.TestCase):
    """A fault in a content file stops the build with that file's name and line and the reason,
    never with a page that lost its words."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.content = os.path.join(self.folder, "content")
        self.music = os.path.join(self.folder, "music")
        self.copy()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def copy(self):
        """Fresh copies of the content and of the music titles."""
        for source, copy in ((CONTENT, self.content), (MUSIC, self.music)):
            shutil.rmtree(copy, ignore_errors=True)
            shutil.copytree(source, copy)

    def path(self, name):
        """A content file by its name; a music title file as music/NAME."""
        return os.path.join(self.folder if name.startswith("music/") else self.content, name)

    def edit(self, name, old, new, count=1):
        """Replaces `old` in a content file; returns the line number where it stood."""
        path = self.path(name)
        with open(path, "rb") as source:
            data = source.read()
        at = data.index(old)
        with open(path, "wb") as sink:
            sink.write(data.replace(old, new, count))
        return data[:at].count(b"\n") + 1

    def expect_error(self, name, line, reason):
        with self.assertRaises(LayoutError) as caught:
            issue.build_all(self.content, self.music)
        message = str(caught.exception)
        self.assertTrue(message.startswith(f"{self.path(name)}:{line}: "), message[:300])
        self.assertIn(reason, message)

    def test_faults_name_their_file_and_line(self):
        cases = [
            # (file, text, replacement, line offset from the text's line, reason)
            ("page02.txt", b"@prose", b"@pros", 0, "unknown block @pros"),
            ("page10.txt", b"@text", b"@txt", 0, "unknown block @txt"),
            ("page13.txt", b"\n@section", b"\n@sektion", 1, "unknown block @sektion"),
            ("page17.txt", b"\n@rule", b"\n@rul", 1, "unknown block @rul"),
            ("groups.txt", b"space: 2", b"space: -1", 0, "from 1 to 2"),
            ("groups.txt", b"space: 2", "space: \u00b2".encode(), 0, "whole number"),
            ("page11.txt", b"Welcome", b"Wel\xe9come", 0, "not UTF-8"),
            ("page11.txt", b"Welcome", b"Wel\rcome", 0, "control character U+000D"),
            ("groups.txt", b"tag: ZELVANIX\nlogo: tall\ncolour: 4\n08-02 iso Ulmfield.Circuit.3",
             b"08-02 iso Ulmfield.Circuit.3\ntag: ZELVANIX\nlogo: tall\ncolour: 4", 0,
             "before its group's 'tag:'"),
            ("page14.txt", b"greeting: Dear editor,\n", b"", -1, "needs a line 'greeting: ...'"),
            ("page03.txt", b"June 2010 | Zelvanix | Quornfeld Division",
             b"June 2010 Zelvanix | Quornfeld Division", 0, "history row reads"),
            ("page12.txt", b"@glossary-heading\n", b"@glossary-heading\n\n", 0, ""),
            ("page09.txt", b"1 October - Halbrook", b"1 October Halbrook", 0, "day month - title"),
            ("page02.txt", b"@heading THE MONTH OF AUGUST 2010\n",
             b"@heading THE MONTH OF AUGUST 2010\nA line the heading would drop.\n", 1,
             "takes no lines below it"),
            # The style is a fault of the logo line, not of the @group line above it.
            ("groups.txt", b"logo: tall", b"logo: tallest", 0, "unknown logo style 'tallest'"),
        ]
        for name, old, new, offset, reason in cases:
            with self.subTest(name=name, new=new[:60]):
                self.copy()
                line = self.edit(name, old, new) + offset
                if reason:
                    self.expect_error(name, line, reason)
                else:
                    issue.build_all(self.content, self.music)  # a blank line changes nothing

    def test_a_number_of_thousands_of_digits_is_an_error_on_its_line(self):
        # Past 4,300 digits int() gives up with a traceback of its own; leading zeros count.
        many = b"9" * 5000
        cases = [
            # (file, text, replacement)
            ("standings.txt", b"|  1385", b"|  " + many),
            ("standings.txt", b"|  1124.6", b"|  " + many + b".6"),
            ("standings.txt", b"|  11.0", b"|  -" + many + b".0"),
            ("page12.txt", b"@category dvd 1.5", b"@category dvd " + many + b".5"),
            ("groups.txt", b"space: 2", b"space: " + b"0" * 4999 + b"2"),
            ("page10.txt", b"@banner INSTRUCTIONS 6", b"@banner INSTRUCTIONS " + many),
            ("page09.txt", b"1 October - Halbrook", many + b" October - Halbrook"),
            ("music/modules.txt", b"1|Excalibur", b"0" * 4999 + b"1|Excalibur"),
        ]
        for name, old, new in cases:
            with self.subTest(name=name, old=old):
                self.copy()
                self.expect_error(name, self.edit(name, old, new), "has 5,000 digits")

    def test_an_empty_block_is_an_error(self):
        line = self.edit("page16.txt", b"@text\nWant your group", b"@text\n\n# Want your group")
        self.expect_error("page16.txt", line, "@text is empty")

    def test_a_page_past_its_last_line_is_an_error_on_the_block_that_overflows(self):
        paragraph = b"Dates move, as they always do. We will see in the next issue.\n\n"
        line = self.edit("page09.txt", b"@prose\nDates move", b"@prose\n" + paragraph * 2600 +
                         b"Dates move")
        self.expect_error("page09.txt", line, "runs past its 4,999 lines")

    def test_a_missing_file_is_named(self):
        os.remove(os.path.join(self.content, "page05.txt"))
        with self.assertRaises(LayoutError) as caught:
            issue.build_all(self.content, self.music)
        self.assertTrue(str(caught.exception).startswith(
            os.path.join(self.content, "page05.txt") + ": cannot read"), str(caught.exception))


if __name__ == "__main__":
    unittest.main()
