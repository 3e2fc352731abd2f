"""Tests of our music tools: the score notation, the XM writer and the SID tune builder."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

MUSIC_TOOLS = os.environ["MUSIC_TOOLS_DIR"]
PYLIB = os.path.join(MUSIC_TOOLS, "..", "pylib")
sys.path[:0] = [MUSIC_TOOLS, PYLIB]
import score  # noqa: E402
import sid_build  # noqa: E402
import xm_writer  # noqa: E402

HEAD = """speed 6
channels a b
instrument lead wave=pulse
instrument kick wave=kick table=81:=c6,11:=c3
drum k = kick c4
"""


def events(sc, pattern, channel):
    return [(e.start, e.length, e.note, e.instrument, e.arp)
            for e in sc.patterns[pattern].events[channel]]


class ScoreNotation(unittest.TestCase):
    def test_notes_lengths_groups_and_transposed_phrases(self):
        sc = score.parse(HEAD + """
phrase up = c4 e4*2
pattern p 12
  a: @lead l2 [ $up+2 ]*2 r*4   # a comment after the tokens
  b: k*3 @lead a#3^37*9
song p
""")
        # l2 gives c4 two steps, e4*2 keeps its own; +2 makes them d4 and f#4.
        self.assertEqual([(s, l, n) for s, l, n, _, _ in events(sc, "p", "a")],
                         [(0, 2, 51), (2, 2, 55), (4, 2, 51), (6, 2, 55), (8, 4, None)])
        # The '#' of a sharp is not a comment.
        self.assertEqual(events(sc, "p", "b"),
                         [(0, 3, 49, "kick", None), (3, 9, 47, "lead", (3, 7))])

    def test_pattern_steps_must_add_up(self):
        with self.assertRaisesRegex(score.ScoreError,
                                    r"score:7: channel a of pattern p has 3 steps, not 4"):
            score.parse(HEAD + "pattern p 4\n  a: @lead c4*3\n  b: r*4\nsong p\n")

    def test_drums_are_not_transposed_and_arpeggios_are_read(self):
        sc = score.parse(HEAD + """
phrase d = k*2 @lead a4^37*2
pattern p 4
  a: $d+5
  b: r*4
song p
""")
        self.assertEqual(events(sc, "p", "a"),
                         [(0, 2, 49, "kick", None), (2, 2, 63, "lead", (3, 7))])

    def test_mistakes_are_named(self):
        cases = {
            "pattern p 2\n  a: c4*2\n  b: r*2\nsong p\n": "before any @instrument",
            "pattern p 2\n  a: @pad c4*2\n  b: r*2\nsong p\n": "unknown instrument @pad",
            "pattern p 2\n  a: $nope\n  b: r*2\nsong p\n": "unknown phrase",
            "pattern p 2\n  a: [ r*2\n  b: r*2\nsong p\n": "without ']'",
            "pattern p 2\n  a: r*2\n  b: r*2\nsong q\n": "unknown pattern q",
            "pattern p 2\n  a: x9\n  b: r*2\nsong p\n": "cannot read token 'x9'",
        }
        for text, message in cases.items():
            with self.subTest(message=message):
                with self.assertRaisesRegex(score.ScoreError, message):
                    score.parse(HEAD + text)


class XmWriter(unittest.TestCase):
    def test_cells_hold_notes_keyoffs_and_arpeggios(self):
        sc = score.parse("""speed 6
channels a b c d
instrument lead wave=square shift=12
instrument kick wave=kick root=c4
drum k = kick c4
pattern p 4
  a: @lead c4^47*2 r*2
  b: k*1 r*3
song p
""")
        rows = xm_writer._cells(sc, sc.patterns["p"], {"lead": 1, "kick": 2})
        self.assertEqual(rows[0][0], [61, 1, 0, 0, 0x47])  # shifted an octave up in the file
        self.assertEqual(rows[1][0], [0, 0, 0, 0, 0x47])   # the arpeggio lasts the note
        self.assertEqual(rows[2][0], [97, 0, 0, 0, 0])     # the rest keys the note off
        self.assertEqual(rows[0][1], [49, 2, 0, 0, 0])
        self.assertEqual(rows[1][1], [0, 0, 0, 0, 0])      # a drum rings out: no key-off
        data = xm_writer.build(sc, "Title")
        self.assertEqual(data[17:37], b"Title".ljust(20))
        self.assertEqual(struct.unpack_from("<HIHHHHHHHH", data, 58),
                         (0x0104, 276, 1, 0, 4, 1, 2, 0, 6, 125))

    def test_a_module_keeps_to_speed_six_and_four_channels(self):
        with self.assertRaisesRegex(score.ScoreError, "speed 6"):
            xm_writer.build(score.parse("speed 5\nchannels a b c d\npattern p 1\nsong p\n"), "x")
        with self.assertRaisesRegex(score.ScoreError, "four channels"):
            xm_writer.build(score.parse("speed 6\nchannels a b\npattern p 1\nsong p\n"), "x")


class BadNumbers(unittest.TestCase):
    """Text the tools cannot read as a number is bad input on its line, never a ValueError
    that only a catch-all would turn into an error message."""

    def test_faults_name_their_line(self):
        many = "9" * 5000  # int() refuses more than 4,300 digits even where a regex took them
        module = ("speed 6\nchannels a b c d\ninstrument lead %s\npattern p 1\n  a: @lead c4\n"
                  "song p\n")
        tune = ("speed 50\nchannels a b c\noptions %s\ninstrument lead wave=pulse %s\n"
                "pattern p 80\n  a: @lead [ c4*1 r*1 ]*40\nsong p\n")

        def xm(keys):
            return lambda: xm_writer.build(score.parse(module % keys), "T")

        def sid(options, keys=""):
            return lambda: sid_build.data_source(score.parse(tune % (options, keys)))

        cases = [
            # (what builds it, the error it must start with)
            (lambda: score.parse(HEAD.replace("speed 6", "speed x")),
             "score:1: speed: not a number: 'x'"),
            (lambda: score.parse(HEAD + "pattern p 2\n  a: @lead c4*%s\nsong p\n" % many),
             "score:7: length: not a number"),
            (lambda: score.parse(HEAD + "pattern p 1\n  a: @lead v%s c4\nsong p\n" % many),
             "score:7: volume: not a number"),
            (lambda: score.parse(HEAD + "pattern p %s\n" % many),
             "score:6: step count: not a number"),
            (xm("wave=saw vib=1,2,3,300"), "score:3: instrument lead, vib: each number is 0..255"),
            (xm("wave=saw env=1,2,3"), "score:3: instrument lead, env: four numbers wanted, not 3"),
            (xm("wave=saw duty=half"), "score:3: instrument lead, duty: not a number: 'half'"),
            (xm("wave=buzz"), "score:3: instrument lead, wave: unknown wave buzz"),
            (sid("", "ad=zz"), "score:4: instrument lead, ad: not a number: 'zz'"),
            (sid("", "table=81:+q"), "score:4: instrument lead, table entry 81:+q: not a number"),
            (sid("mode=xx"), "score:3: option mode: xx is not one of lp, bp, hp, none"),
            (sid("volume=loud"), "score:3: option volume: not a number: 'loud'"),
        ]
        for build, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(score.ScoreError) as caught:
                    build()
                self.assertTrue(str(caught.exception).startswith(message), str(caught.exception))

    def test_list_lines_are_named(self):
        cases = [
            # (list file, what reads it, the error after the file's name)
            (b"1|One|A\nx|Two|B\n", lambda path: xm_writer.module_title(path, 2),
             ":2: module number: not a number: 'x'"),
            (b"# modules\n1|One\n", lambda path: xm_writer.module_title(path, 1),
             ":2: a module reads 'NUMBER|TITLE|COMPOSER'"),
            (b"# tunes\nOne\r\nT\xffwo\n", score.read_list, ":3: not UTF-8 text (byte 0xFF)"),
        ]
        for data, read, message in cases:
            with self.subTest(message=message):
                with tempfile.TemporaryDirectory() as tmp:
                    path = os.path.join(tmp, "list.txt")
                    with open(path, "wb") as f:
                        f.write(data)
                    with self.assertRaises(score.ScoreError) as caught:
                        read(path)
                    self.assertEqual(str(caught.exception), path + message)


@unittest.skipUnless(shutil.which("acme"), "acme is not installed")
class SidBuild(unittest.TestCase):
    def build(self, body):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "t.txt")
            with open(path, "w") as f:
                f.write(body)
            return sid_build.build(path, "A Title", shutil.which("acme"))

    def tune(self, steps):
        # speed 50 frames a step: one second a step.
        return ("speed 50\nchannels a b c\ninstrument lead wave=pulse\n"
                "pattern p %d\n  a: @lead [ c4*1 r*1 ]*%d\nsong p\n" % (steps, steps // 2))

    def test_psid_header_and_load_address(self):
        data, seconds = self.build(self.tune(80))
        self.assertEqual(seconds, 80.0)
        self.assertEqual(data[:4], b"PSID")
        self.assertEqual(struct.unpack_from(">HHHHHHHI", data, 4),
                         (2, 0x7C, 0, 0x1000, 0x1003, 1, 1, 0))
        self.assertEqual(data[0x16:0x16 + 8], b"A Title\0")
        self.assertEqual(data[0x36:0x36 + 9], b"VELLISAR\0")
        self.assertEqual(struct.unpack_from(">H", data, 0x76)[0], 0x0014)
        self.assertEqual(data[0x7C:0x7E], b"\x00\x10")
        self.assertEqual(data[0x7E], 0x4C)  # init begins with a jump

    def test_length_must_be_one_to_two_minutes(self):
        for steps in (50, 130):
            with self.subTest(steps=steps):
                with self.assertRaisesRegex(score.ScoreError, "before it loops"):
                    self.build(self.tune(steps))

    def test_streams_split_long_rests_and_refuse_long_notes(self):
        sc = score.parse("speed 6\nchannels a b c\ninstrument lead wave=pulse\n"
                         "pattern p 140\n  a: @lead a4*4 r*136\nsong p\n")
        data, _ = sid_build.voice_stream(sc, "a", sid_build.Instruments(sc))
        self.assertEqual(list(data), [0xC0, 0x83, 57, 0xBF, 0x60, 0x60, 0x87, 0x60, 0xFF])
        sc = score.parse("speed 6\nchannels a b c\ninstrument lead wave=pulse\n"
                         "pattern p 65\n  a: @lead a4*65\nsong p\n")
        with self.assertRaisesRegex(score.ScoreError, "64 at most"):
            sid_build.voice_stream(sc, "a", sid_build.Instruments(sc))

    def test_an_acme_error_is_one_line_at_its_place(self):
        with open(sid_build.PLAYER) as f:
            player = f.read().split("\n")
        broken_line = player.index("        jmp play") + 2
        player.insert(broken_line - 1, "        lda #$123")
        with tempfile.TemporaryDirectory() as tmp:
            broken = os.path.join(tmp, "player.a")
            with open(broken, "w") as f:
                f.write("\n".join(player))
            tune, bad_data = os.path.join(tmp, "tune.txt"), os.path.join(tmp, "bad_data.txt")
            with open(tune, "w") as f:
                f.write(self.tune(80))
            with open(bad_data, "w") as f:
                f.write(self.tune(80).replace("wave=pulse", "wave=pulse sr=1ff"))
            titles = os.path.join(tmp, "tunes.txt")
            with open(titles, "w") as f:
                f.write("A Title\n")
            cases = [
                # (the player, the score, the one line)
                (broken, tune, "sid_build: %s:%d: acme: Number does not fit in 8 bits.\n"
                 % (broken, broken_line)),
                (sid_build.PLAYER, bad_data, "sid_build: %s: acme: Number does not fit in 8 bits. "
                 "(in the note data made from it, at ins_sr)\n" % bad_data),
            ]
            out = os.path.join(tmp, "out.sid")
            for player_path, score_path, line in cases:
                with self.subTest(line=line):
                    program = ("import sys; sys.path[:0] = %r; import sid_build; "
                               "sid_build.PLAYER = %r; sid_build.main(%r)"
                               % ([MUSIC_TOOLS, PYLIB], player_path,
                                  [score_path, titles, "1", shutil.which("acme"), out]))
                    done = subprocess.run([sys.executable, "-c", program], capture_output=True,
                                          text=True)
                    self.assertEqual((done.returncode, done.stderr), (1, line))
                    self.assertFalse(os.path.exists(out))

    def test_pal_frequency_of_concert_a(self):
        self.assertEqual(sid_build.freq_table()[57], round(440 * 16777216 / 985248))


if __name__ == "__main__":
    unittest.main()
