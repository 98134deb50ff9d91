#!/usr/bin/env python3
"""The size of the main window's facets: methods, fields and body lines.

Usage: scripts/facet-sizes.py [tree]   (the repository root; default: here)

A facet is a class of the main window's chain (RunWindow and the classes it
is built from, found by their `class RunWindow... :` lines in the headers).
For each one, from its class body in its header (comments and strings
left out):
  - a method is a member declaration at class level that declares a function
    (a name followed by its parameters), inline or not, static or not,
    constructors and `using` of a base's constructors left out;
  - a field is every other member declaration at class level (static
    constants included; nested types, `using`, `friend` left out), each
    declarator of a comma list counted once;
  - body lines are the non-blank lines inside the braces of the facet's
    function bodies: the inline ones in the header and the definitions
    `Facet::Name(...) {...}` in any .cpp file of the tree.
Then the writes of the show's state: the assignments `ShowIsRunning = ...`
outside the tests and benchmarks (a declaration's initializer is none), and
the show engine's own (`running_ = ...` in engine/ShowEngine.*).
"""
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
SKIP_DIRS = {"build", "tests", "bench", "fuzz", ".git"}


def strip_comments(text):
    # Keeps line breaks, so that lines can still be counted.
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def sources(root):
    for d, dirs, files in os.walk(root):
        dirs[:] = [x for x in dirs if x not in SKIP_DIRS and not x.startswith("build")]
        for f in files:
            if f.endswith((".h", ".cpp")):
                yield os.path.join(d, f)


def matching(text, i, open_c, close_c):
    depth = 0
    for j in range(i, len(text)):
        if text[j] == open_c:
            depth += 1
        elif text[j] == close_c:
            depth -= 1
            if depth == 0:
                return j
    return len(text) - 1


def body_lines(body):
    # The lines between a body's braces that hold code.
    inner = body[1:-1]
    return sum(1 for line in inner.split("\n") if line.strip())


def drop_templates(s):
    # std::function<void(int)> holds parentheses that declare nothing.
    prev = None
    while prev != s:
        prev = s
        s = re.sub(r"<[^<>;{}]*>", "", s)
    return s


def class_members(text, name):
    m = re.search(r"\bclass\s+" + name + r"\b[^;{]*\{", text)
    if not m:
        return None
    start = m.end() - 1
    end = matching(text, start, "{", "}")
    body = text[start + 1:end]
    methods = fields = inline_lines = 0
    i, n, stmt = 0, len(body), ""
    while i < n:
        c = body[i]
        if c == "{":
            j = matching(body, i, "{", "}")
            head = drop_templates(stmt).strip()
            if re.match(r"(struct|class|enum|union)\b", head):
                # A nested type: its members are not the facet's.
                k = body.find(";", j)
                i = (k if k >= 0 else j) + 1
                stmt = ""
                continue
            if "(" in head.split("=")[0] and not re.search(r"=\s*$", head):
                # An inline function's body.
                inline_lines += body_lines(body[i:j + 1])
                stmt += "{}"
                i = j + 1
                methods += count_statement(stmt, name)[0]
                stmt = ""
                continue
            stmt += body[i:j + 1]  # a brace initializer
            i = j + 1
            continue
        if c == ";":
            mm, ff = count_statement(stmt, name)
            methods += mm
            fields += ff
            stmt = ""
            i += 1
            continue
        stmt += c
        i += 1
        # Access specifiers end where their colon is.
        s = stmt.strip()
        if re.fullmatch(r"(public|protected|private)\s*(slots|Q_SLOTS)?\s*:", s) or re.fullmatch(
            r"(signals|Q_SIGNALS)\s*:", s
        ):
            stmt = ""
    return methods, fields, inline_lines


def count_statement(stmt, name):
    s = " ".join(stmt.split())
    if not s or s.startswith(("using ", "friend ", "typedef ", "Q_OBJECT", "static_assert", "enum ", "struct ", "class ")):
        return 0, 0
    s = drop_templates(s)
    head = s.split("=")[0].split("{")[0]
    if "(" in head:
        # A constructor or destructor of the facet is no routine of the show.
        if re.match(r"(explicit\s+)?~?" + name + r"\s*\(", head.strip()):
            return 0, 0
        return 1, 0
    # A field: one for each declarator of a comma list (at top level).
    depth, count = 0, 1
    for ch in s:
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        elif ch == "," and depth == 0:
            count += 1
    return 0, count


def definitions(text, name):
    # Out-of-class definitions Facet::Name(...) ... { body }.
    total = 0
    for m in re.finditer(r"\b" + name + r"::~?[A-Za-z_]\w*\s*\(", text):
        i = matching(text, m.end() - 1, "(", ")") + 1
        # Up to the body: qualifiers, a trailing return, an initializer list.
        k = i
        while k < len(text) and text[k] not in "{;":
            if text[k] == "(":
                k = matching(text, k, "(", ")")
            k += 1
        if k >= len(text) or text[k] != "{":
            continue
        # A definition starts at the start of a line (a call does not).
        line_start = text.rfind("\n", 0, m.start()) + 1
        before = text[line_start:m.start()]
        if "=" in before or "return" in before or "(" in before:
            continue
        j = matching(text, k, "{", "}")
        total += body_lines(text[k:j + 1])
    return total


def main():
    files = {p: strip_comments(open(p, encoding="utf-8", errors="replace").read()) for p in sources(ROOT)}
    facets = []
    for p, text in files.items():
        if p.endswith(".h"):
            for m in re.finditer(r"^class\s+(RunWindow\w*)\s*:", text, re.M):
                facets.append((m.group(1), p))
    rows = []
    for name, header in sorted(facets):
        methods, fields, inline_lines = class_members(files[header], name)
        lines = inline_lines + sum(definitions(t, name) for p, t in files.items() if p.endswith(".cpp"))
        rows.append((name, methods, fields, lines))
    width = max(len(r[0]) for r in rows)
    print(f"{'facet':<{width}}  methods  fields  body lines")
    for name, m, f, l in rows:
        print(f"{name:<{width}}  {m:7d}  {f:6d}  {l:10d}")
    print(f"{'all facets':<{width}}  {sum(r[1] for r in rows):7d}  {sum(r[2] for r in rows):6d}  "
          f"{sum(r[3] for r in rows):10d}")

    # The writers of the show's state: assignments of the window's flag, and
    # of the engine's own where there is one.
    writes = {}
    window_flag = r"(?<!bool )(?<!bool& )\bShowIsRunning\s*=[^=]"
    engine_flag = r"(?<!bool )\brunning_\s*=[^=]"
    for p, text in files.items():
        rel = os.path.relpath(p, ROOT)
        n = len(re.findall(window_flag, text))
        if rel.startswith(os.path.join("engine", "ShowEngine.")):
            n += len(re.findall(engine_flag, text))
        if n:
            writes[rel] = n
    print(f"writes of the show's state: {sum(writes.values())} in {len(writes)} files")
    for p in sorted(writes):
        print(f"  {p}: {writes[p]}")


if __name__ == "__main__":
    main()
