#!/usr/bin/env python3
"""Fails when a library leaves undefined a symbol that only a library it may
not use defines.

The include check (check-layers.py) reads the sources; this one reads what
the build made of them: the static libraries in the build folder (the first
argument, else $BUILD_DIR, else build/). For each library of cmake/layers.txt
it lists the symbols its objects need and do not define themselves (nm
--undefined-only) and looks for each among the symbols the libraries of the
program define (nm --defined-only). A symbol that none of the libraries it may
use defines, but another of ours does (the windows library, or a model
library above it), is a declaration whose body lives in the wrong layer: the
model would not link without the windows. Symbols of Qt, the C++ library and
the other system libraries are defined by none of ours and are not looked at.
"""
import os
import sys

from built_symbols import demangle, symbols
from layers import ROOT, reach_of, read_layers


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("BUILD_DIR", "build")
    if not os.path.isabs(build):
        build = os.path.join(ROOT, build)
    layers, order = read_layers()
    reach = reach_of(layers, order)

    archives = {}
    missing = []
    for name in order:
        path = os.path.join(build, f"libquorvane_{name}.a")
        if os.path.exists(path):
            archives[name] = path
        else:
            missing.append(name)
    if missing:
        print(f"check-links: not built in {build}: "
              + ", ".join(f"libquorvane_{n}.a" for n in missing)
              + " (build first: bash scripts/build.sh)", file=sys.stderr)
        return 2

    defined = {name: symbols(path, "--defined-only") for name, path in archives.items()}
    problems = []
    for name in order:
        if layers[name][1] == ["*"]:
            continue
        # What its own objects need from outside themselves, less what another
        # object of the same library defines.
        needed = symbols(archives[name], "--undefined-only") - defined[name]
        allowed = set()
        for use in reach[name]:
            allowed |= defined[use]
        for symbol in sorted(needed - allowed):
            owners = [other for other in order if symbol in defined[other]]
            if owners:
                problems.append((name, symbol, owners))

    if problems:
        readable = demangle(sorted({s for _, s, _ in problems}))
        for name, symbol, owners in problems:
            print(f"libquorvane_{name}.a needs {readable[symbol]}, "
                  f"which only {', '.join(owners)} defines (not among what {name} may use)")
        print(f"check-links: {len(problems)} symbol(s) the model libraries need "
              "from libraries they may not use", file=sys.stderr)
        return 1
    print(f"check-links: {len(order)} libraries link only to what they may use")
    return 0


if __name__ == "__main__":
    sys.exit(main())
