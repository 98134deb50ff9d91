#!/usr/bin/env python3
"""Fails when a library that must run without windows uses Qt Widgets.

The show engine (libquorvane_engine.a) is driven by the main window but keeps
no widget of its own: it is tested without a window and could run under
another front end. So are the libraries it builds on, down to platform and
app: the MIDI, playlist and lyrics libraries, and the preferences' rules, keep
the playlist's and the editors' rows in a table without a window
(platform::CellTable) and leave the lyric fields to window code; the menu
model and its enabling pass see the window in front as a platform::MenuTarget.
Every library of cmake/layers.txt but those cmake/Layers.cmake builds with
widgets (the widget classes of platform/widgets, the controls and the window
code) is such a library. This reads what the build made (the first argument,
else $BUILD_DIR, else build/): each such library's objects may need no symbol
that Qt Widgets defines, and no symbol that names a widget class of ours (one
whose moc output, in the build folder, has Qt Widgets among its base
classes), such as a method of a hidden list control.
"""
import glob
import os
import re
import subprocess
import sys

from built_symbols import demangle, symbols
from layers import read_layers, read_widget_libraries

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The libraries whose own code uses no widgets, bottom up.
WIDGET_FREE = [name for name in read_layers()[1] if name not in read_widget_libraries()]

# moc's "X::staticMetaObject = { {\n    QMetaObject::SuperData::link<Y::staticMetaObject>()".
MOC_BASE = re.compile(r"^(?:Q_CONSTINIT )?const QMetaObject ([\w:]+)::staticMetaObject = \{ \{\s*"
                      r"QMetaObject::SuperData::link<([\w:]+)::staticMetaObject>\(\)", re.M)
# What c++filt puts before the name of a class's tables and thunks.
PREFIXES = ("vtable for ", "typeinfo for ", "typeinfo name for ", "VTT for ", "construction vtable for ",
            "non-virtual thunk to ", "virtual thunk to ", "guard variable for ")


def nm(path, *flags):
    out = subprocess.run(["nm", *flags, path], check=True, capture_output=True, text=True).stdout
    return out.splitlines()


def qt_widgets_library(build):
    """libQt6Widgets as the build found it (its CMake package folder)."""
    override = os.environ.get("QT_WIDGETS_LIBRARY")
    if override:
        return override
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("Qt6Widgets_DIR:"):
                folder = line.split("=", 1)[1].strip()
                # <libdir>/cmake/Qt6Widgets
                libdir = os.path.dirname(os.path.dirname(folder))
                found = sorted(glob.glob(os.path.join(libdir, "libQt6Widgets.so*")))
                if found:
                    return found[0]
    return None


def qt_widgets_symbols(library):
    names = set()
    for line in nm(library, "-D", "--defined-only"):
        parts = line.split()
        if len(parts) == 3 and parts[1] != "A":
            names.add(parts[2].split("@")[0])
    return names


def widget_classes(build, qt_classes):
    """Our classes built on Qt Widgets, from the moc output of the build."""
    bases = {}
    for path in glob.glob(os.path.join(build, "**", "moc_*.cpp"), recursive=True):
        with open(path, encoding="utf-8", errors="replace") as f:
            for cls, base in MOC_BASE.findall(f.read()):
                bases[cls] = base
    widgets = set()
    for cls in bases:
        seen, at = set(), cls
        while at in bases and at not in seen:
            seen.add(at)
            at = bases[at]
        if at in qt_classes:
            widgets.add(cls)
    return widgets


def names_a_class(readable, classes):
    name = readable
    for prefix in PREFIXES:
        if name.startswith(prefix):
            name = name[len(prefix):]
    for cls in classes:
        if re.search(r"(?<![\w:])" + re.escape(cls) + r"(?![\w])", name):
            return cls
    return None


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("BUILD_DIR", "build")
    if not os.path.isabs(build):
        build = os.path.join(ROOT, build)
    library = qt_widgets_library(build)
    if not library or not os.path.exists(library):
        print(f"check-widget-free: Qt Widgets not found for the build in {build}", file=sys.stderr)
        return 2
    qt_defined = qt_widgets_symbols(library)
    # The QObject classes of Qt Widgets: the widgets and what they build on.
    qt_classes = {s[:-len("::staticMetaObject")] for s in demangle(
        [n for n in qt_defined if n.endswith("16staticMetaObjectE")]).values()}
    ours = widget_classes(build, qt_classes)

    problems = []
    for name in WIDGET_FREE:
        archive = os.path.join(build, f"libquorvane_{name}.a")
        if not os.path.exists(archive):
            print(f"check-widget-free: not built in {build}: libquorvane_{name}.a", file=sys.stderr)
            return 2
        needed = symbols(archive, "--undefined-only") - symbols(archive, "--defined-only")
        readable = demangle(needed)
        for symbol in sorted(needed, key=lambda s: readable[s]):
            if symbol in qt_defined:
                problems.append((name, readable[symbol], "Qt Widgets defines it"))
            elif cls := names_a_class(readable[symbol], ours):
                problems.append((name, readable[symbol], f"{cls} is a widget"))
    if problems:
        for name, symbol, why in problems:
            print(f"libquorvane_{name}.a needs {symbol} ({why})")
        print(f"check-widget-free: {len(problems)} widget symbol(s) needed by libraries without windows",
              file=sys.stderr)
        return 1
    print(f"check-widget-free: {', '.join(WIDGET_FREE)} need(s) nothing of Qt Widgets "
          f"({len(ours)} widget classes of ours looked for)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
