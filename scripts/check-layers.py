#!/usr/bin/env python3
"""Fails when a source file includes a header of a library it may not use.

The libraries and what each may use are listed in cmake/layers.txt (the same
table the build reads): model code never reaches the windows library (window
classes, RunWindow*, ui/mainwindow, ...), platform/ includes nothing of ours
above it, and each model library uses only what it builds on."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read_layers():
    layers, order, placed = {}, [], {}
    with open(os.path.join(ROOT, "cmake", "layers.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split()
            if words[0] == "place":
                for stem in words[2:]:
                    placed[stem] = words[1]
                continue
            name, folders, uses = words[0], words[1:-1], words[-1]
            layers[name] = (folders, [] if uses == "-" else uses.split(","))
            order.append(name)
    return layers, order, placed


def main():
    layers, order, placed = read_layers()
    folder_of = {}
    for name in order:
        for folder in layers[name][0]:
            folder_of[folder] = name

    def library_of(path):
        stem, _ = os.path.splitext(path)
        if stem in placed:
            return placed[stem]
        if os.path.basename(path).startswith("RunWindow"):
            return "windows"
        return folder_of.get(os.path.dirname(path))

    # What each library may use: itself and, transitively, what it names.
    reach = {}
    for name in order:
        uses = layers[name][1]
        if uses == ["*"]:
            reach[name] = set(order)
            continue
        allowed = {name}
        for use in uses:
            allowed |= reach[use]
        reach[name] = allowed

    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    problems = []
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
                    theirs = library_of(header)
                    if theirs is None or theirs in reach[mine]:
                        continue
                    problems.append(f"{path}:{number}: includes {header}: the {mine} library "
                                    f"may not use the {theirs} library")
    if problems:
        print("Includes that break the layering of cmake/layers.txt:")
        print("\n".join(problems))
        return 1
    print(f"Layering: every include follows cmake/layers.txt ({len(order)} libraries).")
    return 0


if __name__ == "__main__":
    sys.exit(main())
