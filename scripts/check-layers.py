#!/usr/bin/env python3
"""Fails when a source file includes a header of a library it may not use.

The libraries and what each may use are listed in cmake/layers.txt (the same
table the build reads; a folder is one library): model code never reaches the
windows library (every ui/ folder), platform/ includes nothing of ours above
it, and each model library uses only what it builds on. Within the windows
library, cmake/window-reach.txt narrows what some files may include (the
editors' shared frame reaches no subsystem above the timeline; no editor or
frame file reaches a header of the main window or of its facets)."""
import fnmatch
import os
import re
import sys

from layers import ROOT, reach_of, read_layers, read_window_reach


def rule_names(pattern, path):
    """Whether a rule's files (patterns separated by commas, one with "!"
    before it leaving its files out) take in `path`."""
    patterns = pattern.split(",")
    taken = [p for p in patterns if not p.startswith("!")]
    left_out = [p[1:] for p in patterns if p.startswith("!")]
    return (any(fnmatch.fnmatchcase(path, p) for p in taken)
            and not any(fnmatch.fnmatchcase(path, p) for p in left_out))


def main():
    layers, order = read_layers()
    folder_of = {}
    for name in order:
        for folder in layers[name][0]:
            folder_of[folder] = name
            # The tests of a folder mirror it and may use what it may use.
            folder_of[f"tests/{folder}"] = name

    def library_of(path):
        return folder_of.get(os.path.dirname(path))

    reach = reach_of(layers, order)

    window_rules = read_window_reach()

    def narrower(path, header):
        """Why a window rule refuses `header` in `path`, or None."""
        for pattern, rule, words in window_rules:
            if not rule_names(pattern, path):
                continue
            if rule == "never" and any(fnmatch.fnmatchcase(header, w) for w in words):
                return f"{pattern} never includes {header}"
            if rule == "reaches":
                folder = os.path.dirname(header)
                theirs = library_of(header)
                if theirs is None or folder in words:
                    continue
                if any(w in reach and theirs in reach[w] for w in words):
                    continue
                return f"{pattern} reaches only {', '.join(words)}"
        return None

    problems = []
    # A folder of sources that no line names would build into nothing.
    outside = ("tests", "bench", "fuzz", "cmake", "resources", "scripts")
    for directory, subdirs, names in os.walk(ROOT):
        rel = os.path.relpath(directory, ROOT)
        subdirs[:] = [d for d in subdirs if not d.startswith((".", "build"))
                      and (rel != "." or d not in outside)]
        if rel == "." or rel in folder_of:
            continue
        if any(n.endswith((".cpp", ".h")) for n in names):
            problems.append(f"{rel}/: a folder of sources that cmake/layers.txt gives no library")

    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    for folder in sorted(folder_of):
        directory = os.path.join(ROOT, folder)
        if not os.path.isdir(directory):
            continue
        for name in sorted(os.listdir(directory)):
            if not name.endswith((".cpp", ".h")):
                continue
            path = f"{folder}/{name}"
            mine = library_of(path)
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    header = m.group(1)
                    why = narrower(path, header)
                    if why:
                        problems.append(f"{path}:{number}: includes {header}: {why}")
                    theirs = library_of(header)
                    if theirs is None or theirs in reach[mine]:
                        continue
                    # The tests run in an application with windows: a test of
                    # any folder may make a widget of platform/widgets to see
                    # what the model does (a list control showing its table).
                    if path.startswith("tests/") and theirs in reach.get("widgets", ()):
                        continue
                    problems.append(f"{path}:{number}: includes {header}: the {mine} library "
                                    f"may not use the {theirs} library")
    if problems:
        print("Includes that break the layering of cmake/layers.txt or cmake/window-reach.txt:")
        print("\n".join(problems))
        return 1
    print(f"Layering: every include follows cmake/layers.txt ({len(order)} libraries) "
          f"and cmake/window-reach.txt ({len(window_rules)} rules).")
    return 0


if __name__ == "__main__":
    sys.exit(main())
