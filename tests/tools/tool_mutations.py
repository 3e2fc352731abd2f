#!/usr/bin/env python3
"""Feeds the page tools seeded mutations of the issue's content and of the page files they make,
and sorts every run by how it ended.

    tool_mutations.py --content DIR --music DIR [--count N] [--seed S] [--jobs J] [--check]

For each of N mutated content trees, tools/pagegen lays it out; for each of N mutated page
files, tools/page_records converts the twenty pages. A run ends in one of:

  traceback    the tool crashed (a Python traceback, or an exit status other than 0 and 1)
  located      exit 1 with "TOOL: FILE:LINE: reason" naming a file of the input
  unlocated    exit 1 with a message that names no input file and line
  accepted     exit 0, and the output holds what the input asks for
  lost         exit 0, but text of the content is missing from the pages, the pages fail in
               page_records, or the records differ from what the page file says

With --check the exit status is 1 unless every run is "located" or "accepted".
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PAGEGEN = os.path.join(ROOT, "tools", "pagegen", "pagegen.py")
PAGE_RECORDS = os.path.join(ROOT, "tools", "page_records", "page_records.py")

WORD = re.compile(r"[A-Za-z]{3,}")
MARKUP = re.compile(r"\{[1-9A-V][12]?:")
LOCATED = re.compile(r"^(?:pagegen|page_records): (?P<file>[^\n]+?):(?P<line>\d+): \S")
NAMED_FILE = re.compile(r"^(?:pagegen|page_records): (?P<file>[^\n]+?): \S")

# ------------------------------------------------------------------------------- running


def run(command):
    done = subprocess.run(command, capture_output=True, timeout=120)
    return done.returncode, done.stderr.decode("utf-8", "replace")


def outcome(status, errors, inputs):
    """traceback / located / unlocated for a failed run; None for exit 0."""
    if "Traceback (most recent call last)" in errors or status not in (0, 1):
        return "traceback"
    if status == 0:
        return None
    last = errors.strip().splitlines()[-1] if errors.strip() else ""
    names = {os.path.basename(path) for path in inputs}
    match = LOCATED.match(last)
    if match and (os.path.abspath(match.group("file")) in inputs or
                  match.group("file") in names):
        return "located"
    match = NAMED_FILE.match(last)
    if match:
        # A file that is not there has no line to name.
        named = os.path.abspath(match.group("file"))
        if named in inputs and not os.path.exists(named):
            return "located"
    return "unlocated"


def tree_files(folder):
    out = set()
    for base, _, names in os.walk(folder):
        for name in names:
            out.add(os.path.abspath(os.path.join(base, name)))
    return out


# ----------------------------------------------------------------- what the content shows


def content_words(folder):
    """Word -> count over the content files' non-comment lines."""
    counts = {}
    for path in sorted(tree_files(folder)):
        if not path.endswith(".txt"):
            continue
        with open(path, "rb") as source:
            text = source.read().decode("utf-8", "replace")
        for raw in text.split("\n"):
            if raw == "#" or raw.startswith("# "):
                continue
            # Highlight markup draws nothing of its own ({M:name} shows as name), but only the
            # prose reads it: a word counts when it is a word with and without the markup.
            plain = WORD.findall(MARKUP.sub("", raw).replace("}", ""))
            for word in set(plain) & set(WORD.findall(raw)):
                counts[word] = counts.get(word, 0) + plain.count(word)
    return counts


def page_words(folder):
    words = set()
    for name in os.listdir(folder):
        if name.endswith(".page"):
            with open(os.path.join(folder, name), encoding="utf-8") as page:
                for raw in page:
                    bar = raw.find("|")
                    words.update(WORD.findall(raw[bar + 1:]) if bar >= 0 else [])
    return words


# ------------------------------------------------------------------ page-file reference


def reference_records(path):
    """The records a page file gives, read independently from the format's description;
    None when the file breaks the format."""
    from_glyphs = {}
    low = ("\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a"
           "\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192"
           "\u2190\u221f\u2194\u25b2\u25bc")
    for byte in range(1, 256):
        char = low[byte - 1] if byte < 32 else "\u2302" if byte == 127 else \
            bytes([byte]).decode("cp437")
        from_glyphs[char] = byte

    def codes(field, alphabet):
        if len(field) == 80:
            out = field
        else:
            out = ""
            for part in field.split("+"):
                code, star, count = part.partition("*")
                if len(code) != 1 or star != "*" or not re.fullmatch(r"[0-9]+", count):
                    return None
                if int(count) < 1 or len(out) + int(count) > 80:
                    return None
                out += code * int(count)
        return out if len(out) == 80 and set(out) <= set(alphabet) else None

    try:
        with open(path, "rb") as source:
            text = source.read().decode("utf-8")
    except UnicodeDecodeError:
        return None
    page, records = None, []
    for raw in text.split("\n"):
        if raw.endswith("\r"):
            raw = raw[:-1]
        if not raw.strip() or raw.startswith("#"):
            continue
        if page is None:
            match = re.fullmatch(r"page ([0-9]+)", raw.strip())
            if not match or not 1 <= int(match.group(1)) <= 20:
                return None
            page = int(match.group(1))
            continue
        first, last = raw.find("|"), raw.rfind("|")
        if first < 0 or last == first or raw[last + 1:].strip():
            return None
        fields = raw[:first].split()
        if len(fields) != 3 or len(fields[0]) != 1 or fields[0] not in "0123456789":
            return None
        colours = codes(fields[1], "123456789ABCDEFGHIJKLMNOPQRSTUV")
        fonts = codes(fields[2], "0123456789")
        if colours is None or fonts is None:
            return None
        try:
            data = bytes(from_glyphs[c] for c in raw[first + 1:last])
        except KeyError:
            return None
        if records and records[-1][0] == b"<END>":
            return None
        if data.startswith(b"<END>") and data != b"<END>":
            return None
        records.append((data, colours, fonts, fields[0]))
    if page is None or not records or records[-1][0] != b"<END>" or len(records) > 5000:
        return None
    return page, records


CPP_RECORD = re.compile(r'^    \{"((?:[^"\\]|\\.)*)", "([^"]*)", "([^"]*)", "([^"]*)"\},$')


def generated_records(path):
    """Page -> records, read back from the generated C++ source."""
    pages, current = {}, None
    with open(path, encoding="ascii") as source:
        for raw in source:
            match = re.match(r"constexpr PageLineRecord page_(\d\d)\[\]", raw)
            if match:
                current = pages.setdefault(int(match.group(1)), [])
                continue
            match = CPP_RECORD.match(raw.rstrip("\n"))
            if match and current is not None:
                data = re.sub(rb"\\([0-7]{3})", lambda m: bytes([int(m.group(1), 8)]),
                              match.group(1).encode())
                current.append((data, match.group(2), match.group(3), match.group(4)))
    return pages


# ------------------------------------------------------------------------- mutations

NUMBER = re.compile(rb"-?\d+(?:\.\d+)?")
BAD_NUMBERS = [b"x", b"-1", b"-7", b"0", b"99999", b"1.", b".5", b"1.55", b"1e3", "\u00b2".encode(),
               b"", b"999999999999999999999", b"6000", b"1.x"]
MISSPELT = {b"prose": b"pros", b"text": b"txt", b"section": b"sektion", b"rule": b"rul"}
JUNK = ["{", "}", "\u20ac", "\t", "|", ":", "@", "*", "\u2013", "#", "{M:", "\u00b2", "\x00"]


def mutate_text(rng, data):
    """One mutation of a text file's bytes; returns (kind, new bytes)."""
    lines = data.split(b"\n")
    index = rng.randrange(len(lines))
    kind = rng.choice(["non_utf8", "bad_number", "delete_line", "duplicate_line", "move_line",
                       "truncate", "misspell_block", "empty_block", "drop_block", "separators",
                       "junk", "long_line", "blow_up", "no_at", "upper"])
    if kind == "non_utf8":
        at = rng.randrange(len(data) + 1)
        return kind, data[:at] + bytes([rng.randrange(0x80, 0x100)]) + data[at:]
    if kind == "bad_number":
        found = list(NUMBER.finditer(data))
        if found:
            match = rng.choice(found)
            return kind, data[:match.start()] + rng.choice(BAD_NUMBERS) + data[match.end():]
        kind = "delete_line"
    if kind in ("misspell_block", "empty_block", "drop_block", "no_at"):
        heads = [i for i, raw in enumerate(lines) if raw.startswith(b"@")]
        if heads:
            head = rng.choice(heads)
            end = next((i for i in range(head + 1, len(lines)) if lines[i].startswith(b"@")),
                       len(lines))
            name = lines[head][1:].split(b" ")[0]
            if kind == "misspell_block":
                new = MISSPELT.get(name) or (name[:-1] if len(name) > 1 else name + b"x")
                lines[head] = b"@" + new + lines[head][1 + len(name):]
            elif kind == "empty_block":
                del lines[head + 1:end]
            elif kind == "drop_block":
                del lines[head:end]
            else:
                lines[head] = lines[head][1:]
            return kind, b"\n".join(lines)
        kind = "junk"
    if kind == "delete_line":
        del lines[index]
    elif kind == "duplicate_line":
        lines.insert(index, lines[index])
    elif kind == "move_line":
        moved = lines.pop(index)
        lines.insert(rng.randrange(len(lines) + 1), moved)
    elif kind == "truncate":
        return kind, data[:rng.randrange(len(data) + 1)]
    elif kind == "separators":
        separator = rng.choice([b"|", b":", b" - ", b" "])
        lines[index] = lines[index].replace(separator, b"")
    elif kind == "junk":
        at = rng.randrange(len(lines[index]) + 1)
        lines[index] = lines[index][:at] + rng.choice(JUNK).encode() + lines[index][at:]
    elif kind == "long_line":
        lines[index] += b" " + b"x" * rng.choice([30, 90, 200])
    elif kind == "blow_up":
        lines[index + 1:index + 1] = [lines[index]] * rng.choice([500, 3000, 6000])
    elif kind == "upper":
        lines[index] = lines[index].upper() if rng.random() < 0.5 else lines[index].lower()
    return kind, b"\n".join(lines)


def mutate_page_file(rng, data):
    """One mutation of a page file; some keep it valid (other line ends, literal codes)."""
    lines = data.split(b"\n")
    records = [i for i, raw in enumerate(lines) if b"|" in raw]
    index = rng.choice(records)
    kind = rng.choice(["non_utf8", "bare_cr", "superscript", "huge_count", "delete_line",
                       "duplicate_line", "truncate", "no_bar", "bad_code", "page_number",
                       "zero_count", "crlf", "trailing_blanks", "literal_codes", "comment",
                       "junk", "negative_count", "plus"])
    line = lines[index]
    head, bar, text = line.partition(b"|")
    fields = head.split()
    if kind == "non_utf8":
        at = rng.randrange(len(line) + 1)
        lines[index] = line[:at] + bytes([rng.randrange(0x80, 0x100)]) + line[at:]
    elif kind == "bare_cr":
        at = rng.randrange(len(line) + 1)
        lines[index] = line[:at] + b"\r" + line[at:]
    elif kind == "superscript":
        if rng.random() < 0.3:
            lines = [re.sub(rb"^page \d+", "page \u00b2".encode(), raw) for raw in lines]
        else:
            fields[1] = re.sub(rb"\*\d+", "*\u00b2".encode(), fields[1], count=1)
            lines[index] = b" ".join(fields) + b" " + bar + text
    elif kind in ("huge_count", "zero_count", "negative_count", "plus"):
        count = {"huge_count": str(rng.choice([10 ** 9, 10 ** 12, 10 ** 30, 2 ** 63])).encode(),
                 "zero_count": b"0", "negative_count": b"-5", "plus": b"80+"}[kind]
        fields[rng.choice([1, 2])] = b"1*" + count
        lines[index] = b" ".join(fields) + b" " + bar + text
    elif kind == "delete_line":
        del lines[index]
    elif kind == "duplicate_line":
        lines.insert(index, line)
    elif kind == "truncate":
        return kind, data[:rng.randrange(len(data) + 1)]
    elif kind == "no_bar":
        lines[index] = line.replace(b"|", b"", 1)
    elif kind == "bad_code":
        column = rng.randrange(len(line))
        lines[index] = line[:column] + rng.choice([b"W", b"a", b"0", b" ", b"*", b"+"]) + \
            line[column + 1:]
    elif kind == "page_number":
        number = rng.choice([b"0", b"21", b"-1", b"x", b"3 4", b"007"])
        lines = [re.sub(rb"^page \d+", b"page " + number, raw) for raw in lines]
    elif kind == "crlf":
        return kind, data.replace(b"\n", b"\r\n")
    elif kind == "trailing_blanks":
        lines[index] = line + b"   "
    elif kind == "literal_codes":
        def expand(field):
            return b"".join(code * int(count) for code, count in
                            (part.split(b"*") for part in field.split(b"+")))
        lines[index] = b" ".join([fields[0], expand(fields[1]), expand(fields[2])]) + b" " + \
            bar + text
    elif kind == "comment":
        lines.insert(index, b"# a note")
    elif kind == "junk":
        at = rng.randrange(len(line) + 1)
        lines[index] = line[:at] + rng.choice(JUNK).encode() + line[at:]
    return kind, b"\n".join(lines)


# ---------------------------------------------------------------------------- trials


def content_trial(seed, content, music, hapax, scratch):
    rng = random.Random(seed)
    work = tempfile.mkdtemp(dir=scratch)
    tree, tunes, out = (os.path.join(work, name) for name in ("content", "music", "pages"))
    shutil.copytree(content, tree)
    os.makedirs(tunes)
    for name in ("tunes.txt", "modules.txt"):
        shutil.copy(os.path.join(music, name), tunes)
    files = sorted(tree_files(tree) | tree_files(tunes))
    target = rng.choice(files)
    if rng.random() < 0.03:
        os.remove(target)
        kind = "missing_file"
    else:
        with open(target, "rb") as source:
            kind, data = mutate_text(rng, source.read())
        with open(target, "wb") as sink:
            sink.write(data)
    status, errors = run([sys.executable, PAGEGEN, tree, "--music", tunes, "--out", out])
    result = outcome(status, errors, set(files))
    detail = errors.strip().splitlines()[-1] if errors.strip() else ""
    if result is None:
        pages = sorted(os.path.join(out, name) for name in os.listdir(out))
        status, errors = run([sys.executable, PAGE_RECORDS, "--output",
                              os.path.join(work, "records.cpp")] + pages)
        if status != 0:
            result, detail = "lost", "page_records refuses the pages: " + errors.strip()[-200:]
        else:
            asked, shown = content_words(tree), page_words(out)
            missing = sorted(w for w in hapax if asked.get(w) and w not in shown)
            result = "lost" if missing else "accepted"
            detail = "missing " + " ".join(missing[:8]) if missing else ""
    shutil.rmtree(work)
    return "content", kind, os.path.basename(target), result, detail


def page_trial(seed, pages, scratch):
    rng = random.Random(seed)
    work = tempfile.mkdtemp(dir=scratch)
    copies = []
    for path in pages:
        copies.append(os.path.join(work, os.path.basename(path)))
        shutil.copy(path, copies[-1])
    target = rng.choice(copies)
    with open(target, "rb") as source:
        kind, data = mutate_page_file(rng, source.read())
    with open(target, "wb") as sink:
        sink.write(data)
    output = os.path.join(work, "records.cpp")
    status, errors = run([sys.executable, PAGE_RECORDS, "--output", output] + copies)
    result = outcome(status, errors, {os.path.abspath(p) for p in copies})
    detail = errors.strip().splitlines()[-1] if errors.strip() else ""
    if result is None:
        expected = reference_records(target)
        got = generated_records(output)
        if expected is None:
            result, detail = "lost", "accepted a page file that breaks the format"
        elif got.get(expected[0]) != expected[1]:
            result, detail = "lost", f"records of page {expected[0]} differ from the file"
        else:
            result = "accepted"
    shutil.rmtree(work)
    return "pages", kind, os.path.basename(target), result, detail


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", required=True)
    parser.add_argument("--music", required=True)
    parser.add_argument("--count", type=int, default=150)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--show", type=int, default=3, help="examples to print per outcome")
    arguments = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="tool_mutations_")
    try:
        pristine = os.path.join(scratch, "pristine")
        status, errors = run([sys.executable, PAGEGEN, arguments.content, "--music",
                              arguments.music, "--out", pristine])
        if status != 0:
            print(f"the unchanged content does not build:\n{errors}", file=sys.stderr)
            return 1
        pages = sorted(os.path.join(pristine, name) for name in os.listdir(pristine))
        # Words the content names once and the pages show: each must still show while the
        # mutated content names it.
        shown = page_words(pristine)
        hapax = {w for w, n in content_words(arguments.content).items() if n == 1 and w in shown}
        with ThreadPoolExecutor(arguments.jobs) as pool:
            jobs = [pool.submit(content_trial, arguments.seed * 1000003 + i, arguments.content,
                                arguments.music, hapax, scratch)
                    for i in range(arguments.count)]
            jobs += [pool.submit(page_trial, arguments.seed * 1000003 + i, pages, scratch)
                     for i in range(arguments.count)]
            results = [job.result() for job in jobs]
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    bad = 0
    for domain in ("content", "pages"):
        mine = [r for r in results if r[0] == domain]
        tally = {}
        for r in mine:
            tally.setdefault(r[3], []).append(r)
        summary = ", ".join(f"{name} {len(tally.get(name, []))}" for name in
                            ("traceback", "located", "unlocated", "accepted", "lost"))
        print(f"{domain}: {len(mine)} inputs: {summary}")
        for name in ("traceback", "unlocated", "lost"):
            bad += len(tally.get(name, []))
            for _, kind, target, _, detail in tally.get(name, [])[:arguments.show]:
                print(f"  {name}: {kind} in {target}: {detail[:160]}")
    print(f"{len(results) - bad} passed, {bad} failed")
    return 1 if arguments.check and bad else 0


if __name__ == "__main__":
    sys.exit(main())
