"""The block format of the content files.

A file is a list of blocks. A block starts with a line "@name arguments" and holds the lines up
to the next block. Lines that are "#" alone or start with "# " are comments. Blank lines inside a
block are kept (they separate paragraphs)."""

import os

from .line import LayoutError


class Block:
    def __init__(self, name, argument, lines, where):
        self.name, self.argument, self.lines, self.where = name, argument, lines, where

    def body(self):
        """The block's lines as one text, leading and trailing blank lines dropped."""
        return "\n".join(self.lines).strip("\n")

    def fields(self):
        """'key: value' lines of the block (other lines are ignored)."""
        out = {}
        for raw in self.lines:
            if ":" in raw and not raw.startswith(" "):
                key, value = raw.split(":", 1)
                out[key.strip()] = value.strip()
        return out

    def fail(self, message):
        raise LayoutError(f"{self.where}: {message}")


def read_blocks(path):
    blocks, current = [], None
    with open(path, encoding="utf-8") as source:
        for number, raw in enumerate(source, 1):
            raw = raw.rstrip("\n")
            if raw == "#" or raw.startswith("# "):
                continue
            if raw.startswith("@"):
                name, _, argument = raw[1:].partition(" ")
                current = Block(name, argument.strip(), [], f"{os.path.basename(path)}:{number}")
                blocks.append(current)
            elif current is not None:
                current.lines.append(raw)
            elif raw.strip():
                raise LayoutError(f"{path}:{number}: text before the first block")
    return blocks


def one(blocks, name):
    found = [b for b in blocks if b.name == name]
    if len(found) != 1:
        raise LayoutError(f"expected one @{name} block, found {len(found)}")
    return found[0]


def every(blocks, name):
    return [b for b in blocks if b.name == name]


def points_tenths(text):
    """'12.5' -> 125, '-1.0' -> -10: points are kept as whole tenths to stay exact."""
    negative = text.startswith("-")
    whole, _, tenth = text.lstrip("-").partition(".")
    if len(tenth) != 1 or not whole.isdigit() or not tenth.isdigit():
        raise LayoutError(f"points must have one decimal: {text!r}")
    value = int(whole) * 10 + int(tenth)
    return -value if negative else value


def tenths_text(value):
    sign = "-" if value < 0 else ""
    return f"{sign}{abs(value) // 10}.{abs(value) % 10}"
