#!/usr/bin/env python3
"""Writes one of our module scores as an XM file (version 0x0104, Amiga frequency table).

    xm_writer.py SCORE MODULES_LIST NUMBER OUT.xm

The title comes from line NUMBER of the modules list ("<n>|<title>|<composer>"). Every score
pattern becomes one XM pattern, the song order becomes the order table (restart at 0), and every
instrument is synthesised here (see synth.py). Instrument keys:

    wave=saw|square|pulse|pwm|tri|sine|organ|supersaw|pad   a pitched loop
    wave=kick|snare|hat|openhat|clap|tom|zap                a one-shot drum
    env=A,D,S,R     volume envelope: attack and decay in ticks, sustain 0..64, release ticks
    vol=N           sample volume 0..64 (default 48)
    pan=N           panning 0..255 (default 128)
    shift=N         the file holds each note N semitones higher than it sounds
    root=NOTE       a drum's natural pitch is at NOTE
    vib=T,S,D,R     auto-vibrato type, sweep, depth, rate
    bright=N        harmonics of saw, square and pulse waves (default 16)
    duty=F          pulse duty 0..1 (default 0.5)
"""

import argparse
import os
import struct
import sys

sys.dont_write_bytecode = True  # the build runs us from the source tree: leave it clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
import score as score_mod  # noqa: E402
import synth  # noqa: E402
import tool_errors  # noqa: E402
from tool_output import write_atomically  # noqa: E402

KEY_OFF = 97
SPEED = 6
BPM = 125


def _quantise(samples):
    """Floats to 8-bit delta-coded sample bytes."""
    out = bytearray()
    prev = 0
    for s in samples:
        v = max(-127, min(127, int(round(s * 127))))
        out.append((v - prev) & 0xFF)
        prev = v
    return bytes(out)


def _four_numbers(sc, name, key, default):
    """The four whole numbers of an instrument key written 'A,B,C,D' (env=, vib=)."""
    parts = sc.instruments[name].get(key, default).split(",")
    if len(parts) != 4:
        raise score_mod.ScoreError("%s: four numbers wanted, not %d" % (sc.key_where(name, key),
                                                                        len(parts)))
    return [score_mod.read_number(part, sc.key_where(name, key)) for part in parts]


def _envelope(sc, name):
    """(points, sustain index, fadeout) for 'env=A,D,S,R'."""
    a, d, s, r = _four_numbers(sc, name, "env", None)
    points = []
    if a > 0:
        points.append((0, 0))
    points.append((a, 64))
    points.append((a + max(d, 1), s))
    fade = 65535 if r <= 0 else min(4095, max(1, 32768 // r))
    return points, len(points) - 1, fade


def instrument_bytes(sc, name):
    keys = sc.instruments[name]
    wave = keys.get("wave", "saw")
    if wave in synth.DRUMS:
        samples, loop_start, loop_len = synth.drum(wave, seed=sum(map(ord, name)))
        root = score_mod.note_number(keys.get("root", "c5"))
        if root is None:
            raise score_mod.ScoreError("%s: bad root note" % sc.key_where(name, "root"))
        relnote = 61 - root  # at DRUM_RATE = 2 x 8363 Hz, file note 61 plays at that rate
    elif wave in synth.PITCHED:
        samples, loop_start, loop_len = synth.pitched(
            wave, bright=sc.instrument_number(name, "bright", "16"),
            duty=sc.instrument_number(name, "duty", "0.5", float))
        # A CYCLE-sample loop sounds two octaves too low at its note; the shift takes off more.
        relnote = 24 - sc.instrument_number(name, "shift", "0")
    else:
        raise score_mod.ScoreError("%s: unknown wave %s" % (sc.key_where(name, "wave"), wave))
    data = _quantise(samples)
    volume = sc.instrument_number(name, "vol", "48")
    pan = sc.instrument_number(name, "pan", "128")
    sample_type = 1 if loop_len else 0

    points, sustain, fade = ([], 0, 0)
    env_type = 0
    if "env" in keys:
        points, sustain, fade = _envelope(sc, name)
        env_type = 1 | 2  # on, with sustain
    vib = _four_numbers(sc, name, "vib", "0,0,0,0")
    if not all(0 <= v <= 255 for v in vib):
        raise score_mod.ScoreError("%s: each number is 0..255" % sc.key_where(name, "vib"))

    env_bytes = b"".join(struct.pack("<HH", t, v) for t, v in points)
    env_bytes += b"\0" * (48 - len(env_bytes))
    head = struct.pack("<I22sBH", 263, name.encode()[:22], 0, 1)
    head += struct.pack("<I", 40) + b"\0" * 96 + env_bytes + b"\0" * 48
    head += bytes([len(points), 0, sustain, 0, 0, 0, 0, 0, env_type, 0])
    head += bytes(vib) + struct.pack("<HH", fade, 0)
    head += b"\0" * (263 - len(head))
    sample_head = struct.pack("<IIIBbBBbB22s", len(data), loop_start or 0, loop_len or 0, volume,
                              0, sample_type, pan, relnote, 0, name.encode()[:22])
    return head + sample_head + data


def _cells(sc, pattern, inst_numbers):
    """rows x channels of (note, instrument, volume column, effect, parameter)."""
    rows = [[[0, 0, 0, 0, 0] for _ in sc.channels] for _ in range(pattern.steps)]
    for c, channel in enumerate(sc.channels):
        events = pattern.events[channel]
        only_drums = all(e.drum or e.note is None for e in events)
        prev = None
        for e in events:
            cell = rows[e.start][c]
            if e.note is None:
                after_drum = prev is not None and prev.drum
                if not only_drums and not after_drum:
                    cell[0] = KEY_OFF
            else:
                note = e.note + (0 if e.drum else sc.instrument_number(e.instrument, "shift", "0"))
                if not 1 <= note <= 96:
                    raise score_mod.ScoreError("%s: pattern %s channel %s: note %d out of range"
                                               % (sc.source, pattern.name, channel, note))
                cell[0] = note
                cell[1] = inst_numbers[e.instrument]
                if e.volume < 64:
                    cell[2] = 0x10 + e.volume
                if e.arp:
                    for r in range(e.start, e.start + e.length):
                        rows[r][c][3] = 0
                        rows[r][c][4] = (e.arp[0] << 4) | e.arp[1]
            prev = e
    return rows


def _pack_pattern(rows):
    data = bytearray()
    for row in rows:
        for cell in row:
            mask = sum(1 << i for i, v in enumerate(cell) if v)
            if mask == 0x1F:
                data.extend(cell)
            else:
                data.append(0x80 | mask)
                data.extend(v for v in cell if v)
    return struct.pack("<IBHH", 9, 0, len(rows), len(data)) + bytes(data)


def build(sc, title):
    if sc.speed != SPEED:
        raise score_mod.ScoreError("%s: a module runs at speed %d" % (sc.source, SPEED))
    if len(sc.channels) != 4:
        raise score_mod.ScoreError("%s: a module has four channels" % sc.source)
    inst_numbers = {name: i + 1 for i, name in enumerate(sc.instrument_order)}
    pattern_numbers = {name: i for i, name in enumerate(sc.pattern_order)}
    if len(sc.song) > 256:
        raise score_mod.ScoreError("%s: song longer than 256 orders" % sc.source)
    orders = bytes(pattern_numbers[n] for n in sc.song)
    out = bytearray(b"Extended Module: ")
    out += title.encode()[:20].ljust(20, b" ")
    out += b"\x1a" + b"musictext".ljust(20, b" ")
    out += struct.pack("<HI", 0x0104, 276)
    out += struct.pack("<HHHHHHHH", len(orders), 0, 4, len(sc.pattern_order),
                       len(sc.instrument_order), 0, SPEED, BPM)
    out += orders.ljust(256, b"\0")
    for name in sc.pattern_order:
        out += _pack_pattern(_cells(sc, sc.patterns[name], inst_numbers))
    for name in sc.instrument_order:
        out += instrument_bytes(sc, name)
    return bytes(out)


def module_title(list_path, number):
    for where, line in score_mod.read_list(list_path):
        fields = line.split("|")
        if len(fields) != 3:
            raise score_mod.ScoreError("%s: a module reads 'NUMBER|TITLE|COMPOSER'" % where)
        if score_mod.read_number(fields[0], "%s: module number" % where) == number:
            return fields[1]
    raise score_mod.ScoreError("%s: no module %d" % (list_path, number))


def write_module(arguments):
    sc = score_mod.load(arguments.score)
    data = build(sc, module_title(arguments.modules_list, arguments.number))
    write_atomically(arguments.output, data)


def main(argv):
    parser = argparse.ArgumentParser(prog="xm_writer.py", description="Writes one XM module.")
    parser.add_argument("score")
    parser.add_argument("modules_list")
    parser.add_argument("number", type=int)
    parser.add_argument("output", metavar="OUT.xm")
    arguments = parser.parse_args(argv)  # a usage error exits with status 2
    tool_errors.run("xm_writer", lambda: write_module(arguments))


if __name__ == "__main__":
    main(sys.argv[1:])
