"""Code page 437 as the page files write it: every byte but 0 as exactly one Unicode character.
The control bytes 1..31 and 127 stand for their graphic glyphs, the upper half for the standard
mapping. Shared by tools/pagegen (which writes page files) and tools/page_records (which reads
them), so both agree on every character."""

_LOW_GLYPHS = ("\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a"
               "\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192"
               "\u2190\u221f\u2194\u25b2\u25bc")


def char_of(byte):
    """The character that stands for `byte` (1..255)."""
    if not 1 <= byte <= 255:
        raise ValueError(f"byte {byte} has no page file character")
    if byte < 32:
        return _LOW_GLYPHS[byte - 1]
    if byte == 127:
        return "\u2302"
    return bytes([byte]).decode("cp437")


def _byte_table():
    table = {}
    for byte in range(1, 256):
        char = char_of(byte)
        assert char not in table
        table[char] = byte
    return table


# Character -> byte, for every byte 1..255.
BYTE_OF = _byte_table()
