#!/usr/bin/env python3
"""Builds the issue's twenty pages from the readable content in issue/content and writes them
as page line records.

    pagegen.py CONTENT_DIR --out DIR      write page01.page .. page20.page into DIR
    pagegen.py CONTENT_DIR --show PAGE    print one page as text with its codes (for a look)
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))

from pagelib import issue  # noqa: E402
from pagelib import records  # noqa: E402
import tool_errors  # noqa: E402


def lay_out(arguments):
    """Lays out the pages, then shows or writes them. An error of the content names the file
    and line it is about."""
    pages = issue.build_all(arguments.content, arguments.music)
    if arguments.show:
        records.show(pages[arguments.show], sys.stdout)
    if arguments.out:
        with tool_errors.os_errors(arguments.out, "write the pages"):
            records.write(pages, arguments.out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("content")
    parser.add_argument("--music", help="folder of tunes.txt and modules.txt")
    parser.add_argument("--out")
    parser.add_argument("--show", type=int)
    arguments = parser.parse_args()  # a usage error exits with status 2
    if arguments.show is not None and not 1 <= arguments.show <= 20:
        parser.error(f"no page {arguments.show} (pages 1 to 20)")
    if arguments.out is None and arguments.show is None:
        parser.error("nothing to do: give --out DIR or --show PAGE")
    tool_errors.run("pagegen", lambda: lay_out(arguments))
    return 0


if __name__ == "__main__":
    sys.exit(main())
