#!/usr/bin/env python3
"""Fails when a tracked file still holds the markers of a merge left half
done: a README that prints both sides of a conflict, or code that does not
build only where the conflict is. A marker is a line that begins with seven
'<', '|' or '>' and a space (or ends there); the '=======' between them is
left out, since a Markdown heading can be underlined with exactly that."""
import re
import subprocess
import sys

MARKER = re.compile(rb"^(<{7}|\|{7}|>{7})( |\r?$)")


def tracked_files(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True, capture_output=True).stdout
    return [name.decode() for name in out.split(b"\0") if name]


def markers_in(path):
    found = []
    try:
        with open(path, "rb") as f:
            for number, line in enumerate(f, 1):
                if MARKER.match(line):
                    found.append((number, line.rstrip(b"\r\n").decode("utf-8", "replace")))
    except (IsADirectoryError, FileNotFoundError):
        pass  # a submodule or a file deleted but not yet staged
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else "."
    bad = 0
    for name in tracked_files(root):
        for number, line in markers_in(f"{root}/{name}"):
            print(f"{name}:{number}: a merge conflict's marker: {line}")
            bad += 1
    if bad:
        print(f"Conflict markers: {bad} line(s) left by a merge; resolve them.")
        return 1
    print("Conflict markers: none in the tracked files.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
