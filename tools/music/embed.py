#!/usr/bin/env python3
"""Writes the generated source that embeds the built tunes and modules (see assets/music.h).

    embed.py OUT.cpp --tunes T1.sid ... --modules M1.xm ...
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))

import tool_errors  # noqa: E402
from tool_output import banner, write_atomically  # noqa: E402


def _array(name, data):
    lines = ["alignas(4) const std::uint8_t %s[%d] = {" % (name, len(data))]
    for i in range(0, len(data), 24):
        lines.append("    " + ",".join("0x%02x" % b for b in data[i:i + 24]) + ",")
    lines.append("};")
    return "\n".join(lines)


def write_source(out, groups):
    """Writes the source that embeds the files of `groups` (kind -> paths)."""
    parts = [banner("tools/music/embed.py", "the scores in assets/music"),
             '#include "assets/music.h"', "", "namespace {"]
    for kind, files in groups.items():
        for i, path in enumerate(files, 1):
            with tool_errors.os_errors(path, "read"), open(path, "rb") as f:
                parts.append(_array("%s_%d" % (kind, i), f.read()))
    parts.append("}  // namespace")
    for kind, table, size_table in (("tune", "music_sid_tunes", "music_sid_tune_sizes"),
                                    ("module", "music_modules", "music_module_sizes")):
        files = groups[kind]
        names = ", ".join("%s_%d" % (kind, i) for i in range(1, len(files) + 1))
        sizes = ", ".join("sizeof(%s_%d)" % (kind, i) for i in range(1, len(files) + 1))
        count = "music_tune_count" if kind == "tune" else "music_module_count"
        parts.append("const std::uint8_t* const %s[%s + 1] = {nullptr, %s};"
                     % (table, count, names))
        parts.append("const std::size_t %s[%s + 1] = {0, %s};" % (size_table, count, sizes))
    with tool_errors.os_errors(out, "write"):
        write_atomically(out, "\n".join(parts) + "\n")


def main(argv):
    parser = argparse.ArgumentParser(prog="embed.py", description=__doc__.splitlines()[0])
    parser.add_argument("output", metavar="OUT.cpp")
    parser.add_argument("--tunes", nargs="*", required=True, default=[], metavar="TUNE.sid")
    parser.add_argument("--modules", nargs="*", required=True, default=[], metavar="MODULE.xm")
    arguments = parser.parse_args(argv)  # a usage error exits with status 2
    groups = {"tune": arguments.tunes, "module": arguments.modules}
    tool_errors.run("embed", lambda: write_source(arguments.output, groups))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
