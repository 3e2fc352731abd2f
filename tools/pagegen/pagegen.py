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
from pagelib.line import LayoutError  # noqa: E402
from pagelib import records  # noqa: E402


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
    try:
        pages = issue.build_all(arguments.content, arguments.music)
    except LayoutError as error:
        # Every error names the content file and line it is about: FILE:LINE: reason.
        print(f"pagegen: {error}", file=sys.stderr)
        return 1
    if arguments.show:
        records.show(pages[arguments.show], sys.stdout)
    if arguments.out:
        try:
            records.write(pages, arguments.out)
        except OSError as error:
            print(f"pagegen: {arguments.out}: cannot write the pages: {error.strerror}",
                  file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
