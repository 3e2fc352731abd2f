"""Reads our music score notation into per-channel note events.

One score describes one piece: its step speed, its channels, its instruments (with keys that
only the XM writer or the SID compiler reads), reusable phrases, patterns of a fixed number of
steps and the song order. The notation, line by line:

    # comment                       (also after a blank on any line)
    speed 6                         ticks (XM) or frames (SID) per step
    channels lead bass arp drums    channel names in output order
    options key=value ...           piece-wide settings read by the output format's writer
    instrument NAME key=value ...   keys are read by the writer of the output format
    drum NAME = INSTRUMENT NOTE     a drum token: plays INSTRUMENT at NOTE
    phrase NAME = TOKENS            tokens reused as $NAME, $NAME+N or $NAME-N (transposed)
    pattern NAME STEPS              starts a pattern; its channel lines follow
      CHANNEL: TOKENS               a channel's steps (several lines of one channel join up)
    song NAME NAME ...              order of patterns (several song lines join up)

Tokens of a channel line:

    c4 f#5 bb3                      a note (c4 is middle C), lasting the default length
    a4*3                            ... lasting 3 steps
    a4^37                           ... with an arpeggio of +3 and +7 semitones (hex digits)
    r  r*4                          rest: the channel falls silent
    k*2                             a drum token
    @NAME                           later notes use instrument NAME
    v40                             later notes have volume 40 (0..64)
    l2                              the default length becomes 2 steps
    [ TOKENS ]*4                    the group, four times
    $riff  $riff+5                  a phrase, as written or transposed by semitones

Every channel of a pattern must fill exactly the pattern's steps; anything else is an error that
names the line, so a miscounted bar is caught when the piece is built.
"""

import re

from tool_errors import BadInput

NOTE_RE = re.compile(r"^([a-g])([#b]?)(-?\d)(?:\^([0-9a-fA-F]{2}))?(?:\*(\d+))?$")
COMMENT_RE = re.compile(r"(?:^|\s)#")  # '#' after a letter is a sharp, not a comment
SEMITONES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


class ScoreError(BadInput):
    """A fault of a score or a titles list; the message starts with its FILE:LINE or FILE."""


def read_number(text, what, read=int):
    """read(text) of a number that a score or a list writes (read: int, float or hex_number);
    text it cannot read is bad input, reported as `what` (which says where) and the text."""
    try:
        return read(text)
    except ValueError:
        raise ScoreError("%s: not a number: %r" % (what, text)) from None


def hex_number(text):
    return int(text, 16)


def note_number(name):
    """Note name such as 'c#4' to the XM note number (C-4 = 49); None if it is not a note."""
    m = NOTE_RE.match(name)
    if not m:
        return None
    return _note_from_match(m)


def _note_from_match(m):
    value = SEMITONES[m.group(1)] + int(m.group(3)) * 12 + 1
    if m.group(2) == "#":
        value += 1
    elif m.group(2) == "b":
        value -= 1
    return value


class Event:
    """One note or rest of a channel: starts at step `start` and lasts `length` steps."""

    def __init__(self, start, length, note, instrument, volume, arp, drum=False):
        self.start = start
        self.length = length
        self.note = note  # XM note number, or None for a rest
        self.instrument = instrument
        self.volume = volume
        self.arp = arp  # (low, high) semitone offsets, or None
        self.drum = drum

    def __repr__(self):
        return "Event(%d,%d,%r,%r)" % (self.start, self.length, self.note, self.instrument)


class Pattern:
    def __init__(self, name, steps):
        self.name = name
        self.steps = steps
        self.lines = {}  # channel -> list of (line number, token text)
        self.events = {}  # channel -> list of Event


class Score:
    def __init__(self):
        self.source = "score"  # the file, for errors that no one line is at fault for
        self.speed = 6
        self.channels = []
        self.options = {}
        self.option_where = {}  # key -> "FILE:LINE" of the options line that sets it
        self.instruments = {}  # name -> dict of keys (in definition order: self.instrument_order)
        self.instrument_order = []
        self.instrument_where = {}  # name -> "FILE:LINE" of its instrument line
        self.drums = {}  # token -> (instrument, note)
        self.phrases = {}
        self.patterns = {}
        self.pattern_order = []
        self.song = []

    def instrument_index(self, name):
        """1-based number of an instrument in definition order."""
        return self.instrument_order.index(name) + 1

    def key_where(self, name, key):
        """Where an instrument key stands, for its errors: "FILE:LINE: instrument NAME, KEY"."""
        return "%s: instrument %s, %s" % (self.instrument_where[name], name, key)

    def instrument_number(self, name, key, default, read=int):
        """The number an instrument key gives (`default` where the instrument has no such key)."""
        return read_number(self.instruments[name].get(key, default), self.key_where(name, key),
                           read)

    def option_number(self, key, default, read=int):
        """The number a piece-wide option gives (`default` where no options line sets it)."""
        return read_number(self.options.get(key, default),
                           "%s: option %s" % (self.option_where.get(key, self.source), key), read)


def _tokenize(text):
    return text.replace("[", " [ ").replace("]", " ] ").split()


class _ChannelState:
    def __init__(self):
        self.instrument = None
        self.volume = 64
        self.length = 1


def _expand(score, tokens, where, state, transpose, out, depth=0):
    """Appends (note, length, instrument, volume, arp, drum) items for tokens to out."""
    if depth > 16:
        raise ScoreError("%s: phrases nest too deeply" % where)
    i = 0
    while i < len(tokens):
        tok = tokens[i]
        i += 1
        if tok == "[":
            level, j = 1, i
            while j < len(tokens) and level:
                if tokens[j] == "[":
                    level += 1
                elif tokens[j] == "]":
                    level -= 1
                j += 1
            if level:
                raise ScoreError("%s: '[' without ']'" % where)
            body = tokens[i:j - 1]
            count = 1
            if j < len(tokens) and re.match(r"^\*\d+$", tokens[j]):
                count = read_number(tokens[j][1:], "%s: repeat count" % where)
                j += 1
            for _ in range(count):
                _expand(score, body, where, state, transpose, out, depth + 1)
            i = j
        elif tok == "]":
            raise ScoreError("%s: ']' without '['" % where)
        elif tok.startswith("$"):
            m = re.match(r"^\$(\w+)([+-]\d+)?$", tok)
            if not m or m.group(1) not in score.phrases:
                raise ScoreError("%s: unknown phrase %s" % (where, tok))
            shift = read_number(m.group(2), "%s: transposition" % where) if m.group(2) else 0
            _expand(score, score.phrases[m.group(1)], where, state, transpose + shift, out,
                    depth + 1)
        elif tok.startswith("@"):
            if tok[1:] not in score.instruments:
                raise ScoreError("%s: unknown instrument %s" % (where, tok))
            state.instrument = tok[1:]
        elif re.match(r"^v\d+$", tok):
            state.volume = read_number(tok[1:], "%s: volume" % where)
            if state.volume > 64:
                raise ScoreError("%s: volume above 64: %s" % (where, tok))
        elif re.match(r"^l\d+$", tok):
            state.length = read_number(tok[1:], "%s: length" % where)
        else:
            m = re.match(r"^(\w+?)(?:\*(\d+))?$", tok)
            base = m.group(1) if m else None
            length = read_number(m.group(2), "%s: length" % where) if m and m.group(2) else \
                state.length
            note_m = NOTE_RE.match(tok)
            if base == "r":
                out.append((None, length, None, 0, None, False))
            elif base in score.drums:
                inst, note = score.drums[base]
                out.append((note, length, inst, state.volume, None, True))
            elif note_m:
                if state.instrument is None:
                    raise ScoreError("%s: note %s before any @instrument" % (where, tok))
                note = _note_from_match(note_m) + transpose
                arp = None
                if note_m.group(4):
                    arp = (int(note_m.group(4)[0], 16), int(note_m.group(4)[1], 16))
                length = read_number(note_m.group(5), "%s: length" % where) if note_m.group(5) \
                    else state.length
                out.append((note, length, state.instrument, state.volume, arp, False))
            else:
                raise ScoreError("%s: cannot read token '%s'" % (where, tok))
            if length < 1:
                raise ScoreError("%s: zero length in '%s'" % (where, tok))


def parse(text, source="score"):
    score = Score()
    current = None
    score.source = source
    for number, raw in enumerate(text.splitlines(), 1):
        line = COMMENT_RE.split(raw, 1)[0].strip()
        if not line:
            continue
        where = "%s:%d" % (source, number)
        words = line.split()
        key = words[0]
        if key == "speed":
            if len(words) != 2:
                raise ScoreError("%s: speed takes one number" % where)
            score.speed = read_number(words[1], "%s: speed" % where)
        elif key == "channels":
            score.channels = words[1:]
        elif key == "options":
            for w in words[1:]:
                if "=" not in w:
                    raise ScoreError("%s: option without '=': %s" % (where, w))
                k, v = w.split("=", 1)
                score.options[k] = v
                score.option_where[k] = where
        elif key == "instrument":
            if len(words) < 2:
                raise ScoreError("%s: instrument needs a name" % where)
            name = words[1]
            keys = {}
            for w in words[2:]:
                if "=" not in w:
                    raise ScoreError("%s: instrument key without '=': %s" % (where, w))
                k, v = w.split("=", 1)
                keys[k] = v
            score.instruments[name] = keys
            score.instrument_order.append(name)
            score.instrument_where[name] = where
        elif key == "drum":
            m = re.match(r"^drum\s+(\w+)\s*=\s*(\w+)\s+(\S+)$", line)
            if not m or m.group(2) not in score.instruments or note_number(m.group(3)) is None:
                raise ScoreError("%s: bad drum line" % where)
            score.drums[m.group(1)] = (m.group(2), note_number(m.group(3)))
        elif key == "phrase":
            m = re.match(r"^phrase\s+(\w+)\s*=\s*(.*)$", line)
            if not m:
                raise ScoreError("%s: bad phrase line" % where)
            score.phrases[m.group(1)] = _tokenize(m.group(2))
        elif key == "pattern":
            if len(words) != 3:
                raise ScoreError("%s: pattern needs a name and a step count" % where)
            current = Pattern(words[1], read_number(words[2], "%s: step count" % where))
            if current.name in score.patterns:
                raise ScoreError("%s: pattern %s defined twice" % (where, current.name))
            score.patterns[current.name] = current
            score.pattern_order.append(current.name)
        elif key == "song":
            score.song.extend(words[1:])
        elif key.endswith(":"):
            if current is None:
                raise ScoreError("%s: channel line outside a pattern" % where)
            channel = key[:-1]
            if channel not in score.channels:
                raise ScoreError("%s: unknown channel %s" % (where, channel))
            current.lines.setdefault(channel, []).append((where, " ".join(words[1:])))
        else:
            raise ScoreError("%s: cannot read line" % where)
    if not score.channels:
        raise ScoreError("%s: no channels line" % source)
    for name in score.song:
        if name not in score.patterns:
            raise ScoreError("%s: song names unknown pattern %s" % (source, name))
    if not score.song:
        raise ScoreError("%s: empty song" % source)
    _build_events(score)
    return score


def _build_events(score):
    # Instrument, volume and length carry on from pattern to pattern in song order of definition.
    states = {c: _ChannelState() for c in score.channels}
    for pname in score.pattern_order:
        pattern = score.patterns[pname]
        for channel in score.channels:
            items = []
            lines = pattern.lines.get(channel, [])
            for where, text in lines:
                _expand(score, _tokenize(text), where, states[channel], 0, items)
            where = lines[0][0] if lines else "pattern %s" % pname
            total = sum(it[1] for it in items)
            if not lines:
                items = [(None, pattern.steps, None, 0, None, False)]
            elif total != pattern.steps:
                raise ScoreError("%s: channel %s of pattern %s has %d steps, not %d"
                                 % (where, channel, pname, total, pattern.steps))
            events, step = [], 0
            for note, length, inst, vol, arp, drum in items:
                events.append(Event(step, length, note, inst, vol, arp, drum))
                step += length
            pattern.events[channel] = events


def song_events(score, channel):
    """The channel's events over the whole song, with starts counted from the song's first step."""
    out, offset = [], 0
    for name in score.song:
        pattern = score.patterns[name]
        for e in pattern.events[channel]:
            out.append(Event(e.start + offset, e.length, e.note, e.instrument, e.volume, e.arp,
                             e.drum))
        offset += pattern.steps
    return out, offset


def _read_text(path):
    """A UTF-8 file's text with its line ends as "\n"; a byte that is not UTF-8 is an error on
    its line."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        raise ScoreError("%s:%d: not UTF-8 text (byte 0x%02X)"
                         % (path, data.count(b"\n", 0, error.start) + 1, data[error.start])) \
            from None
    return text.replace("\r\n", "\n").replace("\r", "\n")


def load(path):
    return parse(_read_text(path), path)


def read_list(path):
    """[("FILE:LINE", line)] of a titles file's lines without comments and blank lines."""
    return [("%s:%d" % (path, number), line.strip())
            for number, line in enumerate(_read_text(path).split("\n"), 1)
            if line.strip() and not line.startswith("#")]
