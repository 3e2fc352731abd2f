#!/usr/bin/env python3
"""Builds one of our tune scores into a PSID file for our 6502 player (player.a).

    sid_build.py SCORE TUNES_LIST NUMBER ACME OUT.sid

The score has three channels (voices 1..3). Its notes become the voices' byte streams, its
instruments the player's instrument and wave tables; acme assembles player and data at $1000
(the first two data bytes are that load address) and the PSID v2 header goes in front: one song,
speed 0 (vertical blank), flags 0x0014 (PAL, 6581), header load address 0, data offset 0x7C.
The title is line NUMBER of the tunes list. Instrument keys:

    wave=pulse|saw|tri|noise     one waveform, held (or table= for a sequence of frames)
    table=E,E,...                wave table entries CC:+N (N semitones above the note) or
                                 CC:=NOTE (absolute, e.g. =c4), CC the control byte in hex
    loop=I                       the table loops to entry I (default: its last entry holds)
    ad=HH sr=HH                  attack/decay and sustain/release
    pw=HHH pwspeed=N             pulse width (12 bits, hex) and its sweep per frame
    vib=N vibdelay=F             vibrato of frequency/2^N after F frames (0: none)
    arpspeed=N                   frames per arpeggio note when a note carries ^xy (default 1)

Options: cutoff=HH (filter cutoff, high byte), resonance=H, route=N (voices 1/2/4 through the
filter), mode=lp|bp|hp, volume=N (0..15).
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # the build runs us from the source tree: leave it clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
import score as score_mod  # noqa: E402
import tool_errors  # noqa: E402
from tool_output import write_atomically  # noqa: E402

PLAYER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "player.a")
LOAD = 0x1000
PAL_CLOCK = 985248.0
AUTHOR = "VELLISAR"
RELEASED = "2010 VELLISAR"
WAVES = {"pulse": 0x41, "saw": 0x21, "tri": 0x11, "noise": 0x81}
MIN_SECONDS, MAX_SECONDS = 60.0, 120.0


def sid_note(xm_note):
    """XM note number (C-4 = 49) to the player's semitone index (A-4 = 57)."""
    return xm_note - 1


def freq_table():
    regs = []
    for i in range(96):
        hz = 440.0 * 2 ** ((i - 57) / 12.0)
        regs.append(min(0xFFFF, int(round(hz * 16777216 / PAL_CLOCK))))
    return regs


def _table_entries(sc, name):
    """[(control, note byte)] and loop index of an instrument's own wave table."""
    keys = sc.instruments[name]
    where = "%s: instrument %s" % (sc.instrument_where[name], name)
    if "table" in keys:
        entries = []
        for item in keys["table"].split(","):
            ctl, _, note = item.partition(":")
            if note.startswith("+"):
                value = score_mod.read_number(note[1:], "%s, table entry %s" % (where, item))
            elif note.startswith("="):
                n = score_mod.note_number(note[1:])
                if n is None:
                    raise score_mod.ScoreError("%s: bad note %s" % (where, note))
                value = 0x80 | sid_note(n)
            else:
                raise score_mod.ScoreError("%s: bad table entry %s" % (where, item))
            entries.append((score_mod.read_number(ctl, "%s, table entry %s" % (where, item),
                                                  score_mod.hex_number), value))
    else:
        wave = keys.get("wave", "pulse")
        if wave not in WAVES:
            raise score_mod.ScoreError("%s: unknown wave %s" % (where, wave))
        entries = [(WAVES[wave], 0)]
    loop = sc.instrument_number(name, "loop", str(len(entries) - 1))
    if not 0 <= loop < len(entries):
        raise score_mod.ScoreError("%s: loop outside its table" % where)
    return entries, loop


class Instruments:
    """The player's instruments: the score's own and one per (instrument, arpeggio) used."""

    def __init__(self, sc):
        self.sc = sc
        self.rows = []  # (ad, sr, pw, pwspeed, vib, vibdelay, entries, loop)
        self.index = {}
        self.reach = []  # highest semitone offset of each instrument's table
        self.wave = [(0x00, 0x80), (0xFF, 0)]  # entry 0 is silence, held

    def get(self, name, arp):
        key = (name, arp)
        if key in self.index:
            return self.index[key]
        sc = self.sc
        entries, loop = _table_entries(sc, name)
        if arp:
            step = sc.instrument_number(name, "arpspeed", "1")
            ctl = entries[0][0]
            entries = [(ctl, off) for off in (0, arp[0], arp[1]) for _ in range(step)]
            loop = 0
        start = len(self.wave)
        self.wave.extend(entries)
        self.wave.append((0xFF, start + loop))
        hex_number = score_mod.hex_number
        self.rows.append((sc.instrument_number(name, "ad", "09", hex_number),
                          sc.instrument_number(name, "sr", "a0", hex_number),
                          sc.instrument_number(name, "pw", "800", hex_number),
                          sc.instrument_number(name, "pwspeed", "0"),
                          sc.instrument_number(name, "vib", "0"),
                          sc.instrument_number(name, "vibdelay", "10"), start))
        if len(self.rows) > 32 or len(self.wave) > 256:
            raise score_mod.ScoreError("%s: too many instruments or wave table entries"
                                       % sc.source)
        self.reach.append(max([x for _, x in entries if x < 0x80], default=0))
        self.index[key] = len(self.rows) - 1
        return self.index[key]


def voice_stream(sc, channel, instruments):
    events, steps = score_mod.song_events(sc, channel)
    out = bytearray()
    inst, length, reach = None, None, 0
    for e in events:
        if e.note is None:
            # A long rest is several rests in a row: nothing sounds either way.
            left = e.length
            while left:
                part = min(left, 64)
                if part != length:
                    out.append(0x80 | (part - 1))
                    length = part
                out.append(0x60)
                left -= part
            continue
        if e.length > 64:
            raise score_mod.ScoreError("%s: channel %s: a note of %d steps (64 at most)"
                                       % (sc.source, channel, e.length))
        i = instruments.get(e.instrument, e.arp)
        if i != inst:
            out.append(0xC0 | i)
            inst = i
        reach = instruments.reach[i]
        if e.length != length:
            out.append(0x80 | (e.length - 1))
            length = e.length
        n = sid_note(e.note)
        if n < 0 or n + reach >= 96:
            raise score_mod.ScoreError("%s: channel %s: note out of range"
                                       % (sc.source, channel))
        out.append(n)
    out.append(0xFF)
    return bytes(out), steps


def _bytes(label, values):
    lines = ["%s:" % label]
    values = list(values)
    for i in range(0, len(values), 16):
        lines.append("    !byte " + ", ".join("$%02x" % v for v in values[i:i + 16]))
    if not values:
        lines.append("    !byte 0")
    return "\n".join(lines)


def data_source(sc):
    if len(sc.channels) != 3:
        raise score_mod.ScoreError("%s: a tune has three voices" % sc.source)
    instruments = Instruments(sc)
    streams, lengths = [], set()
    for channel in sc.channels:
        data, steps = voice_stream(sc, channel, instruments)
        streams.append(data)
        lengths.add(steps)
    assert len(lengths) == 1  # every channel fills every pattern, so the voices loop together
    seconds = lengths.pop() * sc.speed / 50.0
    if not MIN_SECONDS <= seconds <= MAX_SECONDS:
        raise score_mod.ScoreError("%s: the tune plays %.1f s before it loops (%d..%d s wanted)"
                                   % (sc.source, seconds, MIN_SECONDS, MAX_SECONDS))
    modes = {"lp": 0x10, "bp": 0x20, "hp": 0x40, "none": 0}
    mode = sc.options.get("mode", "none")
    if mode not in modes:
        raise score_mod.ScoreError("%s: option mode: %s is not one of %s"
                                   % (sc.option_where["mode"], mode, ", ".join(modes)))
    route = sc.option_number("route", "0")
    lines = [
        "tune_speed = %d" % sc.speed,
        "tune_cutoff = $%02x" % sc.option_number("cutoff", "00", score_mod.hex_number),
        "tune_resonance_route = $%02x"
        % ((sc.option_number("resonance", "0", score_mod.hex_number) << 4) | route),
        "tune_mode_volume = $%02x" % (modes[mode] | sc.option_number("volume", "15")),
    ]
    rows = instruments.rows
    lines.append(_bytes("ins_ad", (r[0] for r in rows)))
    lines.append(_bytes("ins_sr", (r[1] for r in rows)))
    lines.append(_bytes("ins_pw_lo", (r[2] & 0xFF for r in rows)))
    lines.append(_bytes("ins_pw_hi", (r[2] >> 8 for r in rows)))
    lines.append(_bytes("ins_pw_speed", (r[3] for r in rows)))
    lines.append(_bytes("ins_vib", (r[4] for r in rows)))
    lines.append(_bytes("ins_vib_delay", (r[5] for r in rows)))
    lines.append(_bytes("ins_wave", (r[6] for r in rows)))
    lines.append(_bytes("wt_ctl", (c for c, _ in instruments.wave)))
    lines.append(_bytes("wt_note", (n for _, n in instruments.wave)))
    regs = freq_table()
    lines.append(_bytes("freq_lo", (r & 0xFF for r in regs)))
    lines.append(_bytes("freq_hi", (r >> 8 for r in regs)))
    lines.append("stream_lo: !byte <stream0, <stream1, <stream2")
    lines.append("stream_hi: !byte >stream0, >stream1, >stream2")
    for i, data in enumerate(streams):
        lines.append(_bytes("stream%d" % i, data))
    return "\n".join(lines) + "\n", seconds


def psid_header(title, init, play):
    def text(s):
        return s.encode("latin-1")[:31].ljust(32, b"\0")
    head = b"PSID" + struct.pack(">HHHHHHHI", 2, 0x7C, 0, init, play, 1, 1, 0)
    head += text(title) + text(AUTHOR) + text(RELEASED)
    head += struct.pack(">HBBH", 0x0014, 0, 0, 0)
    assert len(head) == 0x7C
    return head


# acme reports an error on one line of stderr (its warnings alike, as "Warning - ..."):
#   Error - File /path/player.a, line 12 (Zone <untitled>): Syntax error.
ACME_ERROR = re.compile(r"^(?:Serious error|Error) - File (?P<file>.+?), line (?P<line>\d+) "
                        r"\([^)]*\): (?P<reason>.*)$")
DATA_LABEL = re.compile(r"^(\w+)(?::|\s*=)")


def acme_error(output, status, score_path, data_path, source):
    """(where, reason) of acme's first error: the player's own FILE:LINE, or the score for an
    error in the note data made from it (with the data's label there)."""
    for text in output.splitlines():
        m = ACME_ERROR.match(text)
        if not m:
            continue
        reason = "acme: " + m.group("reason")
        if m.group("file") == PLAYER:
            return "%s:%s" % (PLAYER, m.group("line")), reason
        if m.group("file") == data_path:
            above = source.splitlines()[:int(m.group("line"))]
            labels = [label.group(1) for label in map(DATA_LABEL.match, above) if label]
            return score_path, "%s (in the note data made from it, at %s)" % (reason, labels[-1])
        return score_path, reason
    first = next((text.strip() for text in output.splitlines() if text.strip()), "no message")
    return score_path, "acme failed with status %d: %s" % (status, first)


def build(score_path, title, acme):
    sc = score_mod.load(score_path)
    source, seconds = data_source(sc)
    with tempfile.TemporaryDirectory() as tmp:
        data_path = os.path.join(tmp, "data.a")
        top_path = os.path.join(tmp, "tune.a")
        prg_path = os.path.join(tmp, "tune.prg")
        with open(data_path, "w") as f:
            f.write(source)
        with open(top_path, "w") as f:
            f.write('!source "%s"\n!source "%s"\n' % (PLAYER, data_path))
        result = subprocess.run([acme, "-f", "cbm", "-o", prg_path, top_path],
                                capture_output=True, text=True, errors="replace")
        if result.returncode != 0:
            where, reason = acme_error(result.stderr + result.stdout, result.returncode,
                                       score_path, data_path, source)
            raise score_mod.ScoreError(reason, where)
        with open(prg_path, "rb") as f:
            prg = f.read()
    if prg[:2] != bytes([LOAD & 0xFF, LOAD >> 8]):
        raise score_mod.ScoreError("%s: the player is not at $1000" % PLAYER)
    return psid_header(title, LOAD, LOAD + 3) + prg, seconds


def write_tune(arguments):
    """Builds and writes the tune; returns its size and how long it plays before it loops."""
    titles = score_mod.read_list(arguments.tunes_list)
    number = arguments.number
    if not 1 <= number <= len(titles):
        raise score_mod.ScoreError("%s: no tune %d" % (arguments.tunes_list, number))
    where, title = titles[number - 1]
    try:
        title.encode("latin-1")
    except UnicodeEncodeError:
        raise score_mod.ScoreError("%s: a tune's title is Latin-1 text" % where) from None
    data, seconds = build(arguments.score, title, arguments.acme)
    write_atomically(arguments.output, data)
    return len(data), seconds


def main(argv):
    parser = argparse.ArgumentParser(prog="sid_build.py", description="Builds one PSID tune.")
    parser.add_argument("score")
    parser.add_argument("tunes_list")
    parser.add_argument("number", type=int)
    parser.add_argument("acme")
    parser.add_argument("output", metavar="OUT.sid")
    arguments = parser.parse_args(argv)  # a usage error exits with status 2
    size, seconds = tool_errors.run("sid_build", lambda: write_tune(arguments))
    print("tune %d: %d bytes, %.1f s before it loops" % (arguments.number, size, seconds))


if __name__ == "__main__":
    main(sys.argv[1:])
