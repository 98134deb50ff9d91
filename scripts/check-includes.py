#!/usr/bin/env python3
"""Compiles every source file of the project on its own (-fsyntax-only), with
the flags the build gives it, and fails naming each file that does not: in a
unity batch a file can lean on an include of the file before it.

Usage: check-includes.py [build dir] [-j jobs] [--only file...]   the build dir defaults to
$BUILD_DIR, else build/; it must have been built (the precompiled headers) and
configured with CMAKE_EXPORT_COMPILE_COMMANDS (the top CMakeLists.txt sets it).
A batch's command (CMake's unity_*.cxx) stands for each file the batch
includes; the precompiled header stays, as every file of the target gets it.
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def compiler_args(entry):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    # Drop the launcher (env VAR=... ccache) in front of the compiler.
    while args and (os.path.basename(args[0]) in ("env", "ccache") or "=" in args[0]):
        args = args[1:]
    out, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg in ("-c", "-MD", "-MMD") or arg == entry["file"]:
            continue
        else:
            out.append(arg)
    return out


def sources(build):
    """(source file, compiler arguments, folder) for every project file."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    found = {}
    for entry in entries:
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        args = compiler_args(entry)
        if re.search(r"unity_\w+\.cxx$", path):
            with open(path, encoding="utf-8") as f:
                members = re.findall(r'^\s*#\s*include\s*"([^"]+\.cpp)"', f.read(), flags=re.M)
        else:
            members = [path]
        for member in members:
            member = os.path.normpath(member)
            inside = os.path.relpath(member, ROOT)
            if inside.startswith("..") or os.path.commonpath([member, os.path.abspath(build)]) == os.path.abspath(build):
                continue  # generated (moc, resources) or outside the project
            found.setdefault(member, (args, entry["directory"]))
    return found


def check(item):
    path, (args, folder) = item
    result = subprocess.run(args + ["-fsyntax-only", path], cwd=folder,
                            capture_output=True, text=True)
    return path, result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.environ.get("BUILD_DIR", "build"))
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--only", nargs="*", default=[], help="check only these files (paths in the project)")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    if not os.path.isfile(os.path.join(build, "compile_commands.json")):
        sys.exit(f"{build}/compile_commands.json is missing: configure and build first")
    files = sorted(sources(build).items())
    if options.only:
        wanted = {os.path.normpath(os.path.join(ROOT, path)) for path in options.only}
        files = [item for item in files if item[0] in wanted]
    start = time.monotonic()
    failed = []
    with ThreadPoolExecutor(options.jobs) as pool:
        for path, code, errors in pool.map(check, files):
            if code:
                failed.append(os.path.relpath(path, ROOT))
                print(errors, file=sys.stderr)
    print(f"{len(files)} files compiled alone in {time.monotonic() - start:.0f} s")
    if failed:
        print("These files do not compile on their own includes:", *failed, sep="\n  ", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
