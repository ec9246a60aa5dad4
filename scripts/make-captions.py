#!/usr/bin/env python3
"""Writes the English caption files of data/Lang/ENG from the caption table.

src/ui/lang/captions.tsv holds every line of every caption file, file by file:
the file, the control the line captions, its Polish caption and its English one.
The program takes its Polish captions and its loading plan from the same
table, and the widget tests check both columns against the window; this script
writes the English column out, one file per caption file, one line per row.
Edit the table, run this script and commit both.

    scripts/make-captions.py           write the files
    scripts/make-captions.py --check   only say whether the files are current
"""
import os
import sys

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TABLE = os.path.join(REPO, "src", "ui", "lang", "captions.tsv")
OUT = os.path.join(REPO, "data", "Lang", "ENG")


def read_table():
    """The English lines of every caption file, and a message per malformed row."""
    files = {}
    problems = []
    last = None
    with open(TABLE, encoding="utf-8") as table:
        for number, row in enumerate(table.read().split("\n"), start=1):
            if not row or row.startswith("#"):
                continue
            cells = row.split("\t")
            if len(cells) != 4:
                problems.append("captions.tsv line %d: %d cells, 4 needed (file, control, Polish, English)"
                                % (number, len(cells)))
                continue
            name, _, _, english = cells
            if name != last and name in files:
                problems.append("captions.tsv line %d: the rows of %s are not together" % (number, name))
            last = name
            files.setdefault(name, []).append(english)
    return files, problems


def encoded(lines):
    return ("\n".join(lines) + "\n").encode("utf-8")


def main():
    check_only = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check_only:
        sys.exit("usage: scripts/make-captions.py [--check]")
    contents, problems = read_table()
    if problems:
        sys.exit("\n".join(problems))
    stale = []
    os.makedirs(OUT, exist_ok=True)
    for name, lines in sorted(contents.items()):
        path = os.path.join(OUT, name)
        wanted = encoded(lines)
        current = open(path, "rb").read() if os.path.exists(path) else None
        if current == wanted:
            continue
        stale.append(name)
        if not check_only:
            with open(path + ".new", "wb") as out:
                out.write(wanted)
            os.replace(path + ".new", path)
    extra = sorted(set(os.listdir(OUT)) - set(contents))
    if check_only:
        if stale or extra:
            sys.exit("out of date: " + ", ".join(stale + extra))
        print("%d caption files are current" % len(contents))
    else:
        for name in extra:
            os.remove(os.path.join(OUT, name))
        print("wrote %d of %d caption files into %s" % (len(stale), len(contents), os.path.relpath(OUT)))


if __name__ == "__main__":
    main()
