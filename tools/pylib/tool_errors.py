"""How every python tool under tools/ ends: bad input as one line on stderr,

    TOOL: FILE:LINE: reason        (TOOL: FILE: reason where no line applies)

and exit status 1; a fault of the tool itself as its traceback and status 70, so neither the
build nor a test can take a bug for a bad input file.

A tool raises BadInput (or a subclass of its own) where it finds the fault, and runs its work
through `run`, the one place that catches it."""

import contextlib
import sys
import traceback

BAD_INPUT_STATUS = 1
TOOL_FAULT_STATUS = 70  # EX_SOFTWARE of sysexits.h: an internal error


class BadInput(Exception):
    """Input the tool refuses. `where` is "FILE:LINE" or "FILE"; None when the reason already
    starts with its place."""

    def __init__(self, reason, where=None):
        super().__init__(reason)
        self.reason, self.where = reason, where

    def __str__(self):
        return f"{self.where}: {self.reason}" if self.where else self.reason


def error_line(tool, error):
    """The one line (without its newline) that reports a BadInput, or an OSError of a file the
    tool could not read or write."""
    if isinstance(error, OSError) and error.filename:
        return f"{tool}: {error.filename}: {error.strerror}"
    return f"{tool}: {error}"


def run(tool, work):
    """Returns work(). Bad input ends the tool with its one line and status 1; any other
    exception is a fault of the tool: its traceback, status 70."""
    try:
        return work()
    except (BadInput, OSError) as error:
        sys.stderr.write(error_line(tool, error) + "\n")
        sys.exit(BAD_INPUT_STATUS)
    except Exception:  # reported in full, never as bad input
        traceback.print_exc()
        sys.exit(TOOL_FAULT_STATUS)


@contextlib.contextmanager
def os_errors(where, doing):
    """An OSError inside becomes bad input: "WHERE: cannot DOING: why"."""
    try:
        yield
    except OSError as error:
        raise BadInput(f"cannot {doing}: {error.strerror}", where) from error
