#!/usr/bin/env python3
"""Sorts a library's source files into unity batches (cmake/Layers.cmake).

A unity batch compiles several files as one, so the names each file keeps to
itself (the contents of its anonymous namespaces, its static functions and
variables, its namespace-scope `const`/`constexpr` variables, which have
internal linkage unless `extern` or `inline`, its macros) must not reach
another file of its batch: most of our
files keep a `State`, a `state` and a `ModuleReset reset` of their own, and a
helper of one file could become a better match for a call in another. This
reads those names from every file and packs the files first-fit, in the order
given, into batches of at most <size> files none of which names (itself or
through the project headers it includes) a name that another one keeps to
itself; files with using-directives of different namespaces stay apart too. A file that includes
the X11 headers (whose macros and type names, `Window`, `None`, `Bool`, would
reach the files after it) is compiled alone.

Usage: unity_batches.py <size> <file>...   prints "<group> <file>" lines, the
group "-" for a file compiled alone.
"""
import os
import re
import sys

WORD = re.compile(r"[A-Za-z_]\w*")


def strip(text):
    """The text without comments, string and character literals."""
    out = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    out = re.sub(r'R"(\w*)\(.*?\)\1"', '""', out, flags=re.S)
    out = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', out)
    return re.sub(r"'(?:\\.|[^'\\\n])+'", "' '", out)


def anonymous_regions(text):
    """The bodies of the text's anonymous namespaces, as (start, end) pairs."""
    regions, stack = [], []
    for m in re.finditer(r"\bnamespace\s*\{|\bnamespace\s+[\w:]+\s*\{|\{|\}", text):
        token = m.group(0)
        if token == "}":
            if stack:
                anonymous, start = stack.pop()
                if anonymous:
                    regions.append((start, m.start()))
        else:
            stack.append((bool(re.match(r"namespace\s*\{", token)), m.end()))
    return regions


def top_level_statements(body):
    """The declarations at the outer level of a namespace body."""
    flat, depth = [], 0
    for ch in body:
        if ch == "{":
            depth += 1
            if depth == 1:
                flat.append("{")
        elif ch == "}":
            depth -= 1
            if depth == 0:
                flat.append("};")
        elif depth == 0:
            flat.append(ch)
    return "".join(flat).split(";")


def declared_name(statement):
    statement = re.sub(r"^\s*template\s*<[^{}]*?>\s*", "", statement.strip())
    statement = re.sub(r"^\s*\[\[[^\]]*\]\]\s*", "", statement)
    if not statement or statement.startswith(("using namespace", "namespace", "static_assert")):
        return None
    m = re.match(r"(?:struct|class|union|enum\s+class|enum\s+struct|enum)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)", statement)
    if m:
        return m.group(1)
    m = re.match(r"using\s+(\w+)\s*=", statement)
    if m:
        return m.group(1)
    if statement.startswith("using "):
        return None  # a using-declaration may be repeated
    head = re.split(r"[(={\[]", statement, maxsplit=1)[0]
    if "operator" in head:
        return None
    words = WORD.findall(head)
    # A lone name before the parenthesis is a macro's use (TEST(...)).
    return words[-1] if len(words) >= 2 else None


def namespace_scope_statements(text):
    """The declarations at namespace scope (the file's own, of every named or
    anonymous namespace, of an extern "C" block), not those in a class or
    function body."""
    text = re.sub(r"^\s*#[^\n]*(?:\\\n[^\n]*)*", " ", text, flags=re.M)
    flat, stack = [], []  # stack: True for a brace that opens a namespace scope
    token = re.compile(r'\bnamespace(?:\s+[\w:]+)?\s*\{|\bextern\s*""\s*\{|\{|\}')
    pos = 0
    for m in token.finditer(text):
        if all(stack):
            flat.append(text[pos:m.start()])
        kind = m.group(0)
        if kind == "}":
            opened = stack.pop() if stack else True
            if all(stack):
                flat.append(";" if opened else "};")
        else:
            scope = kind != "{"
            if all(stack):
                flat.append(";" if scope else "{")
            stack.append(scope)
        pos = m.end()
    if all(stack):
        flat.append(text[pos:])
    return "".join(flat).split(";")


def constant_name(statement):
    """The variable a namespace-scope `const`/`constexpr` declaration defines
    (internal linkage unless `extern` or `inline`), else None."""
    statement = re.sub(r"^\s*\[\[[^\]]*\]\]\s*", "", statement.strip())
    if re.match(r"(?:template|using|typedef|friend)\b", statement):
        return None
    depth, cut = 0, len(statement)
    for i, ch in enumerate(statement):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif depth <= 0 and ch in "=({[":
            cut = i
            break
    head = statement[:cut].rstrip()
    m = re.search(r"\b(\w+)$", head)
    if not m:
        return None
    specifiers = set(WORD.findall(head[:m.start()]))
    if not {"const", "constexpr"} & specifiers or {"extern", "inline"} & specifiers:
        return None
    if head[:m.start()].rstrip().endswith("::"):
        return None  # a member defined outside its class
    if statement[cut:cut + 1] == "(":
        # A function (`const Foo& name(...)`), unless it is a constant
        # initialised in parentheses from a literal.
        if not re.match(r'(?:""|\d|-\d|\' \'|\{|true\b|false\b)', statement[cut + 1:].lstrip()):
            return None
    return m.group(1)


def local_names(text):
    """The names a file keeps to itself."""
    names = set()
    for statement in namespace_scope_statements(text):
        name = constant_name(statement)
        if name:
            names.add(name)
    for start, end in anonymous_regions(text):
        for statement in top_level_statements(text[start:end]):
            name = declared_name(statement)
            if name:
                names.add(name)
    names |= set(re.findall(r"\bnamespace\s+(\w+)\s*=", text))  # aliases
    for m in re.finditer(r"^static\s+(?!_assert)[^;{(=]*?\b(\w+)\s*[(=\[{;]", text, flags=re.M):
        names.add(m.group(1))
    return names


def macros(text):
    """The macros a file defines and leaves defined."""
    defined = set(re.findall(r"^\s*#\s*define\s+(\w+)", text, flags=re.M))
    return defined - set(re.findall(r"^\s*#\s*undef\s+(\w+)", text, flags=re.M))


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HARMLESS_DIRECTIVES = re.compile(r"(::)?(std|testing)(::\w+)*$")


def project_headers(path, text, seen):
    """The words of the project's headers that a file includes, in turn."""
    words = set()
    for name in re.findall(r'^\s*#\s*include\s*"([^"]+)"', text, flags=re.M):
        for candidate in (os.path.join(ROOT, name), os.path.join(os.path.dirname(path), name)):
            candidate = os.path.normpath(candidate)
            if os.path.isfile(candidate):
                if candidate not in seen:
                    seen.add(candidate)
                    with open(candidate, encoding="utf-8", errors="replace") as f:
                        header = strip(f.read())
                    words |= set(WORD.findall(header)) | project_headers(candidate, header, seen)
                break
    return words


def main():
    size = int(sys.argv[1])
    files = sys.argv[2:]
    batches = []  # [files, names kept, macros left defined, words used, using-directives]
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        if re.search(r"^\s*#\s*include\s*<X11/", raw, flags=re.M):
            print("-", path)
            continue
        text = strip(raw)
        names, defines = local_names(text), macros(text)
        # The names a file uses, also through the project's headers it includes.
        words = set(WORD.findall(text)) | project_headers(path, text, set())
        # A using-directive lets the rest of the batch see a namespace's names:
        # two of them could bring the same name.
        directives = {d for d in re.findall(r"\busing\s+namespace\s+([\w:]+)\s*;", text)
                      if not HARMLESS_DIRECTIVES.match(d)}
        for batch in batches:
            if (len(batch[0]) < size and not (names | defines) & batch[3]
                    and not (batch[1] | batch[2]) & words
                    and not (directives and batch[4] and directives != batch[4])):
                break
        else:
            batch = [[], set(), set(), set(), set()]
            batches.append(batch)
        batch[0].append(path)
        batch[1] |= names
        batch[2] |= defines
        batch[3] |= words
        batch[4] |= directives
    for number, batch in enumerate(batches):
        for path in batch[0]:
            print(number, path)


if __name__ == "__main__":
    main()
