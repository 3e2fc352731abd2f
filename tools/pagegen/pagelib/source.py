"""The block format of the content files.

A file is a list of blocks. A block starts with a line "@name arguments" and holds the lines up
to the next block. Lines that are "#" alone or start with "# " are comments. Blank lines inside a
block are kept (they separate paragraphs).

Every error names the content file and line it is about ("FILE:LINE: reason"): each block
and each of its lines knows where it stands."""

import re

from .line import LayoutError, located, to_bytes

DIGITS = re.compile(r"[0-9]+")
# No figure of the issue comes near this many digits. A longer number is refused by its length
# before int() reads it: int() itself gives up past 4,300 digits, and not with a FILE:LINE.
MOST_DIGITS = 9


def read_lines(path):
    """[(number, text)] of a UTF-8 text file; a line that is not UTF-8 is an error on that line.
    Only "\\n" ends a line (a "\\r" before it is dropped)."""
    try:
        with open(path, "rb") as source:
            data = source.read()
    except OSError as error:
        raise LayoutError(f"cannot read: {error.strerror}", where=path) from error
    out = []
    for number, raw in enumerate(data.split(b"\n"), 1):
        if raw.endswith(b"\r"):
            raw = raw[:-1]
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as error:
            raise LayoutError(f"not UTF-8 text (byte 0x{raw[error.start]:02X} in column "
                              f"{error.start + 1})", where=f"{path}:{number}") from error
        with located(f"{path}:{number}"):
            to_bytes(text)  # every line must be page text: code page 437, no control characters
        out.append((number, text))
    if out and out[-1][1] == "" and data.endswith(b"\n"):
        out.pop()
    return out


def is_comment(raw):
    """"#" alone or "# ..." at the start of a line: any other "#" is text, so a stray one never
    hides a line."""
    return raw == "#" or raw.startswith("# ")


class Block:
    def __init__(self, name, argument, where, path):
        self.name, self.argument, self.where, self.path = name, argument, where, path
        self.lines, self.numbers = [], []

    def at(self, index):
        """"FILE:LINE" of the block's line `index`."""
        return f"{self.path}:{self.numbers[index]}"

    def numbered(self):
        """[("FILE:LINE", text)] of the block's non-blank lines."""
        return [(self.at(i), raw) for i, raw in enumerate(self.lines) if raw.strip()]

    def body(self):
        """The block's lines as one text, leading and trailing blank lines dropped."""
        return "\n".join(self.lines).strip("\n")

    def fields(self, required, optional=()):
        """The block's 'key: value' lines: every key of `required` once, those of `optional` at
        most once, and no other line."""
        out = {}
        for where, raw in self.numbered():
            key, colon, value = raw.partition(":")
            key = key.strip()
            if not colon or key not in required and key not in optional:
                raise LayoutError(f"expected one of {', '.join(k + ':' for k in required)} "
                                  f"in @{self.name}, found {raw.strip()!r}", where)
            if key in out:
                raise LayoutError(f"{key}: given twice in @{self.name}", where)
            out[key] = value.strip()
        for key in required:
            if key not in out:
                self.fail(f"@{self.name} needs a line '{key}: ...'")
        return out

    def fail(self, message):
        raise LayoutError(message, self.where)


class Blocks(list):
    """A file's blocks in order; `end` is "FILE:LINE" of its last line, the place of errors
    about something the file lacks."""

    def __init__(self, path, end):
        super().__init__()
        self.path, self.end = path, end


# What each kind of block holds: "a" an argument after its name, "b" lines of its own.
ARGUMENT, BODY = "a", "b"


def read_blocks(path, kinds):
    """The blocks of a content file. `kinds` maps every block name the file may use to what it
    holds (ARGUMENT, BODY or both); an unknown name, a missing argument, an empty block and lines
    in a block that takes none are errors."""
    lines = read_lines(path)
    blocks = Blocks(path, f"{path}:{lines[-1][0] if lines else 1}")
    current = None
    for number, raw in lines:
        if is_comment(raw):
            continue
        where = f"{path}:{number}"
        if raw.startswith("@"):
            name, _, argument = raw[1:].partition(" ")
            if name not in kinds:
                known = ", ".join("@" + k for k in sorted(kinds))
                raise LayoutError(f"unknown block @{name} (this file has {known})", where)
            current = Block(name, argument.strip(), where, path)
            if ARGUMENT in kinds[name] and not current.argument:
                current.fail(f"@{name} needs its words on the same line")
            if ARGUMENT not in kinds[name] and current.argument:
                current.fail(f"@{name} takes nothing on its own line; its text goes below it")
            blocks.append(current)
        elif current is not None:
            if raw.strip() and BODY not in kinds[current.name]:
                raise LayoutError(f"@{current.name} takes no lines below it "
                                  f"(a misplaced line or a missing block name?)", where)
            current.lines.append(raw)
            current.numbers.append(number)
        elif raw.strip():
            raise LayoutError("text before the first block", where)
    for block in blocks:
        if BODY in kinds[block.name] and not block.body().strip():
            block.fail(f"@{block.name} is empty")
    return blocks


def one(blocks, name):
    found = [b for b in blocks if b.name == name]
    if len(found) != 1:
        raise LayoutError(f"expected one @{name} block, found {len(found)}",
                          found[1].where if found else blocks.end)
    return found[0]


def every(blocks, name):
    return [b for b in blocks if b.name == name]


def digits_value(digits, what):
    """The value of a run of ASCII digits, once its length shows it is a figure at all."""
    if len(digits) > MOST_DIGITS:
        raise LayoutError(f"{what} has {len(digits):,} digits, more than any figure here "
                          f"({MOST_DIGITS} at most)")
    return int(digits)


def whole_number(text, low, high, what):
    """A count written in ASCII digits, within low..high."""
    if not DIGITS.fullmatch(text) or not low <= digits_value(text, what) <= high:
        raise LayoutError(f"{what} must be a whole number from {low} to {high}: {text!r}")
    return int(text)


def points_tenths(text, limit=999999):
    """'12.5' -> 125, '-1.0' -> -10: points are kept as whole tenths to stay exact; at most
    `limit` tenths either way."""
    negative = text.startswith("-")
    whole, _, tenth = text[1:].partition(".") if negative else text.partition(".")
    if not DIGITS.fullmatch(whole) or not re.fullmatch(r"[0-9]", tenth):
        raise LayoutError(f"points must have one decimal: {text!r}")
    value = digits_value(whole, "a figure of points") * 10 + int(tenth)
    if value > limit:
        raise LayoutError(f"points {text} are more than {tenths_text(limit)}")
    return -value if negative else value


def tenths_text(value):
    sign = "-" if value < 0 else ""
    return f"{sign}{abs(value) // 10}.{abs(value) % 10}"
