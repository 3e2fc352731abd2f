"""Unit tests of the page layout converter (tools/pagegen): justification, highlights, chart
ranking and movement, release-name breaking, and the errors it reports instead of writing a
page that breaks its layout."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "pagegen"))

from pagelib import art, charts, chart_pages, text  # noqa: E402
from pagelib.line import Line, LayoutError  # noqa: E402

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


if __name__ == "__main__":
    unittest.main()
