"""Tests of how the python tools end (tools/pylib/tool_errors.py): bad input is one line
`TOOL: FILE:LINE: reason` and status 1, a fault of a tool itself its traceback and status 70."""

import contextlib
import importlib.util
import io
import os
import sys
import tempfile
import unittest
from unittest import mock

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOLS = os.path.join(ROOT, "tools")
MUSIC = os.path.join(ROOT, "assets", "music")
sys.path.insert(0, os.path.join(TOOLS, "pylib"))
sys.path.insert(0, os.path.join(TOOLS, "music"))

import tool_errors  # noqa: E402
import embed  # noqa: E402
import sid_build  # noqa: E402
import xm_writer  # noqa: E402


def load_script(path):
    """A tool's script as a module (their names are not importable from one folder)."""
    spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


pagegen = load_script(os.path.join(TOOLS, "pagegen", "pagegen.py"))
page_records = load_script(os.path.join(TOOLS, "page_records", "page_records.py"))


def ended(call):
    """(exit status, stderr) of call(), which must end by sys.exit."""
    errors = io.StringIO()
    with contextlib.redirect_stderr(errors):
        try:
            call()
        except SystemExit as end:
            return end.code, errors.getvalue()
    raise AssertionError("the call did not exit; stderr: " + errors.getvalue())


def pagegen_main(argv):
    with mock.patch.object(sys, "argv", ["pagegen.py"] + argv):
        return pagegen.main()


def raising(error):
    def work():
        raise error
    return work


def a_fault(*arguments, **keywords):
    raise ValueError("a fault of the tool itself")


class Helper(unittest.TestCase):
    def test_bad_input_is_one_line_with_status_1(self):
        cases = [
            # (error, the one line it is reported as)
            (tool_errors.BadInput("unknown block @pros", "page02.txt:7"),
             "tool: page02.txt:7: unknown block @pros"),
            (tool_errors.BadInput("no tune 13", "tunes.txt"), "tool: tunes.txt: no tune 13"),
            (FileNotFoundError(2, "No such file or directory", "gone.txt"),
             "tool: gone.txt: No such file or directory"),
        ]
        for error, line in cases:
            with self.subTest(line=line):
                self.assertEqual(ended(lambda: tool_errors.run("tool", raising(error))),
                                 (1, line + "\n"))

    def test_an_os_error_inside_os_errors_says_what_failed(self):
        def work():
            with tool_errors.os_errors("out.cpp", "write"):
                raise PermissionError(13, "Permission denied", "out.cpp.tmp")
        self.assertEqual(ended(lambda: tool_errors.run("tool", work)),
                         (1, "tool: out.cpp: cannot write: Permission denied\n"))

    def test_a_fault_of_the_tool_is_its_traceback_with_status_70(self):
        for error in (ValueError("int() of the tool's own text"), KeyError("mode"),
                      UnicodeDecodeError("utf-8", b"\xff", 0, 1, "invalid start byte")):
            with self.subTest(error=type(error).__name__):
                status, errors = ended(lambda: tool_errors.run("tool", raising(error)))
                self.assertEqual(status, 70)
                self.assertTrue(errors.startswith("Traceback (most recent call last):\n"), errors)
                self.assertIn(f"{type(error).__name__}: ", errors.splitlines()[-1])
                self.assertNotIn("tool: ", errors)

    def test_work_that_ends_well_gives_its_value(self):
        self.assertEqual(tool_errors.run("tool", lambda: (3184, 70.4)), (3184, 70.4))


class Tools(unittest.TestCase):
    """Every tool ends through the helper: with bad input as its one line, and with a bug
    planted in its own code as a traceback."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.tmp = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def path(self, name):
        return os.path.join(self.tmp, name)

    def cases(self):
        """(tool, its main, its arguments up to the broken part, (module, function) to break,
        arguments with bad input, the line they end in)."""
        missing = self.path("missing")
        content = os.path.join(ROOT, "issue", "content")
        tune = [os.path.join(MUSIC, "tunes", "tune1.txt"), os.path.join(MUSIC, "tunes.txt")]
        return [
            ("xm_writer", xm_writer.main,
             [os.path.join(MUSIC, "modules", "module1.txt"), os.path.join(MUSIC, "modules.txt"),
              "1", self.path("out.xm")], (xm_writer, "build"),
             [missing, os.path.join(MUSIC, "modules.txt"), "1", self.path("out.xm")],
             f"xm_writer: {missing}: No such file or directory"),
            ("sid_build", sid_build.main, tune + ["1", "acme", self.path("out.sid")],
             (sid_build, "build"), tune + ["13", "acme", self.path("out.sid")],
             f"sid_build: {tune[1]}: no tune 13"),
            ("embed", embed.main, [self.path("out.cpp"), "--tunes", tune[1], "--modules"],
             (embed, "_array"), [self.path("out.cpp"), "--tunes", missing, "--modules"],
             f"embed: {missing}: cannot read: No such file or directory"),
            ("pagegen", pagegen_main, [content, "--music", MUSIC, "--out", self.path("pages")],
             (pagegen.issue, "build_all"), [missing, "--out", self.path("pages")],
             f"pagegen: {missing}/page12.txt: cannot read: No such file or directory"),
            ("page_records", page_records.main, ["--output", self.path("out.cpp"), tune[1]],
             (page_records, "parse_page_file"), ["--output", self.path("out.cpp"), missing],
             f"page_records: {missing}: cannot read: No such file or directory"),
        ]

    def test_bad_input_ends_in_the_tools_one_line(self):
        for tool, main, _, _, bad, line in self.cases():
            with self.subTest(tool=tool):
                self.assertEqual(ended(lambda: main(bad)), (1, line + "\n"))

    def test_a_bug_in_a_tool_is_a_traceback_not_bad_input(self):
        for tool, main, arguments, (module, function), _, _ in self.cases():
            with self.subTest(tool=tool), mock.patch.object(module, function, a_fault):
                status, errors = ended(lambda: main(arguments))
                self.assertEqual(status, 70, errors)
                self.assertIn("Traceback (most recent call last):", errors)
                self.assertEqual(errors.splitlines()[-1], "ValueError: a fault of the tool itself")
                self.assertFalse(os.listdir(self.tmp))  # nothing written


if __name__ == "__main__":
    unittest.main()
