#!/usr/bin/env python3
"""Sorts a library's source files into unity batches (cmake/Layers.cmake).

A unity batch compiles several files as one, so the names each file keeps to
itself (the contents of its anonymous namespaces, its static functions and
variables, its namespace-scope `const`/`constexpr` variables, which have
internal linkage unless `extern` or `inline`, the enumerators of its unscoped
enums, its macros) must not reach another file of its batch: most of our
files keep a `State`, a `state` and a `ModuleReset reset` of their own, and a
helper of one file could become a better match for a call in another. Nor may
a name that a file gives at namespace scope with a type alias, a typedef or a
using-declaration meet another file that gives it another meaning or uses it
unqualified for something else; the same declaration in two files may share a
batch. This reads those names from every file and packs the files
first-fit, in the order given, into batches of at most <size> files none of
which names a name that another one keeps to itself (in its own text, or
unqualified outside the namespaces of a project header it includes that the
other does not); a file with a using-directive stays apart from a file
without it that uses unqualified a name the directive's namespace declares
(in any header or file of the target), and from one that declares in the
global namespace a name the directive's namespace declares (in the first
file's text or its headers), which batched would be ambiguous. A file that includes the X11 headers (whose macros and type names,
`Window`, `None`, `Bool`, would reach the files after it) or declares `using
enum` (whose enumerators the packer does not list) is compiled alone.

Usage: unity_batches.py <size> <file>...   prints "<group> <file>" lines, the
group "-" for a file compiled alone; unity_batches.py <size> --targets <list>
packs the files of every "<target> <file>" line of the list, target by target
(the headers read once for all), and prints "<target> <group> <file>" lines.
"""
import os
import re
import sys

WORD = re.compile(r"[A-Za-z_]\w*")


LITERAL_OR_COMMENT = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|(?<![\w\'])\'(?:\\.|[^\'\\\n])+\'', re.S)


def strip(text):
    """The text without comments, string and character literals (read from
    the left, so that a `//` in a string starts no comment)."""
    def blank(m):
        token = m.group(0)
        if token.startswith(("//", "/*")):
            return " "
        return "' '" if token[0] == "'" else '""'
    return LITERAL_OR_COMMENT.sub(blank, text)


def closing(text, start, opener, closer):
    """Where the closer that an opener just before start is closed by
    stands in text, else None."""
    depth = 1
    for i in range(start, len(text)):
        depth += {opener: 1, closer: -1}.get(text[i], 0)
        if depth == 0:
            return i
    return None


def skip_template_heads(statement):
    """The statement without its leading `template <...>` heads and attributes."""
    while True:
        statement = statement.strip()
        m = re.match(r"\[\[[^\]]*\]\]", statement)
        if m:
            statement = statement[m.end():]
            continue
        m = re.match(r"template\s*<", statement)
        end = closing(statement, m.end(), "<", ">") if m else None
        if end is None:
            return statement
        statement = statement[end + 1:]


def split_top(text, separator=","):
    """The text cut at the separators outside brackets of any kind."""
    parts, depth, start = [], 0, 0
    for i, ch in enumerate(text):
        if ch in "([{<":
            depth += 1
        elif ch in ")]}>":
            depth -= 1
        elif ch == separator and depth <= 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return parts


def without_parentheses(text):
    """The text with what its parentheses hold left out (default arguments)."""
    while True:
        shorter = re.sub(r"\([^()]*\)", " ", text)
        if shorter == text:
            return text
        text = shorter


def namespace_scope_statements(text):
    """The declarations at namespace scope (the file's own, of every named or
    anonymous namespace, of an extern "C" block), not those in a class or
    function body, each with the namespaces around it ("" for an anonymous
    one). The body of an unscoped enum is kept: its enumerators are names of
    the scope around it."""
    text = re.sub(r"^\s*#(?:\\\n|[^\n])*", " ", text, flags=re.M)
    # Per open brace: the namespace it opens (None for an extern "C" block),
    # False for a class's, a function's or an initialiser's.
    statements, current, stack, opened_at = [], [], [], []
    token = re.compile(r'\bnamespace(?:\s+([\w:]+))?\s*\{|\bextern\s*""\s*\{|\{|\}|;')

    def at_namespace_scope():
        return all(scope is not False for scope in stack)

    def end_statement():
        scopes = tuple(scope for scope in stack if scope is not None)
        statements.append(("".join(current).strip(), scopes))
        current.clear()

    pos = 0
    for m in token.finditer(text):
        kind = m.group(0)
        if at_namespace_scope():
            current.append(text[pos:m.start()])
        if kind == ";":
            if at_namespace_scope():
                end_statement()
        elif kind == "}":
            if stack and stack[-1] is not False and at_namespace_scope():
                end_statement()  # the last of a namespace's declarations
            opened = stack.pop() if stack else None
            start = opened_at.pop() if opened_at else m.start()
            if opened is False and at_namespace_scope():
                head = without_parentheses(skip_template_heads("".join(current)))
                if re.search(r"\benum\b(?!\s+(?:class|struct)\b)[^{}]*$", head):
                    current.append("{" + text[start:m.start()] + "}")
                else:
                    current.append("{}")
                # A function's definition ends at its brace, a type's or a
                # variable's at its `;`.
                if not re.match(r"(?:typedef|struct|class|union|enum)\b|[^=]*=", head):
                    end_statement()
        else:
            if kind == "{":
                stack.append(False)
            else:
                if at_namespace_scope():
                    end_statement()
                stack.append(None if kind.startswith("extern") else m.group(1) or "")
            opened_at.append(m.end())
        pos = m.end()
    if at_namespace_scope():
        current.append(text[pos:])
        end_statement()
    return [(statement, scopes) for statement, scopes in statements if statement]


def without_template_arguments(text):
    """The text without its template argument lists (`std::function<void()>`
    would otherwise look like a function named `void`)."""
    while True:
        plain = re.sub(r"<[^<>;{}=]*>", "", text)
        if plain == text:
            return text
        text = plain


def declarator_names(declarators):
    """The names the declarators (`a = 1, *b[2], (*c)(int)`) declare."""
    names = []
    for declarator in split_top(without_template_arguments(declarators)):
        declarator = split_top(declarator, "=")[0]
        declarator = re.sub(r"\{.*", "", declarator, flags=re.S)
        m = re.match(r"[^(]*\(\s*(?:[\w:]+::)?[*&^]+\s*(\w+)\s*\)", declarator)
        if m:
            names.append(m.group(1))  # a pointer to a function or an array
            continue
        declarator = declarator.split("(")[0]
        declarator = re.sub(r"\[.*", "", declarator, flags=re.S)
        words = WORD.findall(declarator)
        if words and "operator" not in words and not declarator.rstrip().endswith(">"):
            names.append(words[-1])
    return names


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


def enumerators(statement):
    """The enumerators of the unscoped enums a statement defines."""
    names = []
    for m in re.finditer(r"\benum\b(?!\s+(?:class|struct)\b)[^{};]*\{([^{}]*)\}", statement):
        for item in split_top(m.group(1)):
            words = WORD.findall(item.split("=")[0])
            if words:
                names.append(words[0])
    return names


def skip_macro_uses(statement):
    """The statement without the macro uses before it that end in no `;`
    (`QUORVANE_KIND_ENTRIES(MIDIEntries, "")`)."""
    while True:
        m = re.match(r"[A-Z][A-Z0-9_]*\s*\(", statement)
        end = closing(statement, m.end(), "(", ")") if m else None
        rest = statement[end + 1:].strip() if end is not None else ""
        if not rest or rest[0] in "{:;":
            return statement  # none, or a macro that opens a definition (TEST(a, b) {})
        statement = rest


class Declarations:
    """What a file's namespace-scope declarations mean for its batch-mates:
    `kept`, the names with internal linkage (anonymous namespaces, statics,
    constants, unscoped enumerators, namespace aliases), which no file that
    names them may meet; `aliases`, the names of using-declarations, type
    aliases and typedefs, each with the declarations that give it, which a
    second file may repeat word for word but not give another meaning nor
    use unqualified for something else."""

    def __init__(self):
        self.kept = {}  # name: the named namespaces around it (each a tuple)
        self.aliases = {}
        self.unknown = False  # a `using enum`: names the packer cannot list
        # The kept classes with no constructor of their own (aggregates), and
        # the kept functions with the type of each one's first parameter
        # (None where it is none of those): see bind_overloads.
        self.classes = set()
        self.functions = {}
        self.not_functions = set()

    def keep(self, names, scopes, first_parameter=False):
        named = tuple(part for scope in scopes if scope for part in scope.split("::"))
        for name in names:
            self.kept.setdefault(name, set()).add(named)
            if first_parameter is False:
                self.not_functions.add(name)
            else:
                self.functions.setdefault(name, []).append((named, first_parameter))

    def alias(self, name, statement, scopes):
        key = ("::".join(scopes), " ".join(statement.split()))
        self.aliases.setdefault(name, set()).add(key)

    def bind_overloads(self, text):
        """Lets go a kept function each of whose declarations takes first a
        class the file keeps that has no constructor: a call in another file
        can choose it only for an argument of that class, which no other file
        can name without meeting the class itself (the gtest printers, a
        `PrintTo(const Case&, std::ostream*)` in every file of tables)."""
        aggregates = {(scope, name) for scope, name in self.classes if is_aggregate(text, name)}
        for name, declarations in self.functions.items():
            if name in self.not_functions:
                continue
            if all(parameter is not None and (scope, parameter) in aggregates
                   for scope, parameter in declarations):
                del self.kept[name]


def is_aggregate(text, name):
    """Whether every definition of the class in the text declares no
    constructor (nor inherits one): nothing else converts to it."""
    for m in re.finditer(r"\b(?:struct|class)\s+" + name + r"\b[^;{()]*\{", text):
        end = closing(text, m.end(), "{", "}")
        body = text[m.end():end]
        if (end is None or re.search(r"(?<![\w~])" + name + r"\s*\(", body)
                or re.search(r"\busing\s+[\w:]*?(\w+)\s*::\s*\1\s*;", body)):
            return False
    return True


CLASS_HEAD = re.compile(r"\b(?:struct|class)\s+(\w+)\b[^;{()]*\{")
CALL = re.compile(r"\s*\(")
INHERITED_CONSTRUCTORS = re.compile(r"\busing\s+[\w:]*?(\w+)\s*::\s*\1\s*;")


def add_declarations(found, statement, scopes):
    """Adds the names one namespace-scope declaration gives."""
    anonymous = "" in scopes
    statement = skip_macro_uses(skip_template_heads(statement))
    if re.match(r"using\s+enum\b", statement):
        found.unknown = True
        return
    if re.match(r"(?:using\s+namespace|static_assert|namespace)\b", statement):
        # A namespace alias may be given again to the same namespace.
        for name in re.findall(r"^namespace\s+(\w+)\s*=", statement):
            found.alias(name, statement, scopes)
        return
    found.keep(enumerators(statement), scopes)
    flat = re.sub(r"\{[^{}]*\}", "{}", statement)
    m = re.match(r"using\s+(\w+)\s*(?:\[\[[^\]]*\]\]\s*)?=", flat)
    if m:
        found.alias(m.group(1), statement, scopes)
        return
    if re.match(r"using\b", flat):
        for target in split_top(flat[len("using"):]):
            words = WORD.findall(target.replace("typename", ""))
            if words and "operator" not in words:
                found.alias(words[-1], statement, scopes)
        return
    if re.match(r"typedef\b", flat):
        for name in declarator_names(re.sub(r"^typedef\b[^{]*\{\}", "typedef T", flat)[len("typedef"):]):
            found.alias(name, statement, scopes)
        return
    m = re.match(r"(?:struct|class|union|enum)\b(?:\s+(?:class|struct)\b)?\s*(?:\[\[[^\]]*\]\]\s*)?(\w*)", flat)
    if m:
        if anonymous and m.group(1):
            found.keep([m.group(1)], scopes)
            if re.match(r"(?:struct|class)\b", flat) and "{" in flat:
                named = tuple(part for scope in scopes if scope for part in scope.split("::"))
                found.classes.add((named, m.group(1)))
        return
    if "operator" in flat.split("(")[0]:
        return
    name = constant_name(flat)
    head = re.split(r"[=({\[]", without_template_arguments(flat), maxsplit=1)[0]
    # A lone name before the parenthesis is a macro's use (TEST(...)); a
    # qualified one is a member defined outside its class.
    if len(WORD.findall(head)) < 2 or re.search(r"::\s*~?\w+\s*$", head):
        return
    if name or anonymous or re.search(r"\bstatic\b", head):
        names = declarator_names(flat)
        if name or len(names) != 1:
            found.keep(names, scopes)
        else:
            found.keep(names, scopes, first_parameter_class(flat, names[0]))
        if name:
            found.keep([name], scopes)


FIRST_PARAMETER = re.compile(r"\s*\(\s*(?:const\s+)?(\w+)\s*(?:const\s*)?&?\s*\w*\s*[,)]")


def occurrences(text, name):
    """Where the word stands in the text (not inside a longer word before it)."""
    at = text.find(name)
    while at >= 0:
        if at == 0 or not (text[at - 1].isalnum() or text[at - 1] == "_"):
            yield at
        at = text.find(name, at + 1)


def first_parameter_class(statement, name):
    """The class a function declaration takes first, by value or reference
    (`void f(const Case& c, ...)`: Case), else None."""
    for at in occurrences(statement, name):
        m = FIRST_PARAMETER.match(statement, at + len(name))
        if m:
            return m.group(1)
    return None


def declarations(text, statements=None):
    """The namespace-scope declarations of a file (its text stripped, and
    its namespace_scope_statements when read already)."""
    found = Declarations()
    for statement, scopes in statements if statements is not None else namespace_scope_statements(text):
        add_declarations(found, statement, scopes)
    found.bind_overloads(text)
    return found


def declared_names(statement):
    """The names one namespace-scope declaration declares, whatever their
    linkage: types, functions, variables, aliases, enumerators."""
    statement = skip_macro_uses(skip_template_heads(statement))
    if re.match(r"(?:using\s+namespace|using\s+enum|static_assert)\b", statement):
        return []
    m = re.match(r"namespace\s+(\w+)\s*=", statement)
    if m:
        return [m.group(1)]
    if re.match(r"namespace\b", statement):
        return []
    names = enumerators(statement)
    flat = re.sub(r"\{[^{}]*\}", "{}", statement)
    m = re.match(r"using\s+(\w+)\s*(?:\[\[[^\]]*\]\]\s*)?=", flat)
    if m:
        return names + [m.group(1)]
    if re.match(r"using\b", flat):
        for target in split_top(flat[len("using"):]):
            words = WORD.findall(target.replace("typename", ""))
            if words and "operator" not in words:
                names.append(words[-1])
        return names
    if re.match(r"typedef\b", flat):
        return names + declarator_names(re.sub(r"^typedef\b[^{]*\{\}", "typedef T", flat)[len("typedef"):])
    m = re.match(r"(?:struct|class|union|enum)\b(?:\s+(?:class|struct)\b)?\s*(?:\[\[[^\]]*\]\]\s*)?(\w*)", flat)
    if m:
        return names + ([m.group(1)] if m.group(1) else [])
    if "operator" in flat.split("(")[0]:
        return names
    head = re.split(r"[=({\[]", without_template_arguments(flat), maxsplit=1)[0]
    if len(WORD.findall(head)) < 2 or re.search(r"::\s*~?\w+\s*$", head):
        return names
    return names + declarator_names(flat)


def names_in_namespace(statements, namespace):
    """The names the statements declare in `namespace` (a::b), with those of
    the anonymous namespaces in it, which a directive brings in as well."""
    inner = tuple(namespace.lstrip(":").split("::"))
    found = set()
    for statement, scopes in statements:
        named = tuple(part for scope in scopes if scope for part in scope.split("::"))
        if named[-len(inner):] == inner:
            found.update(declared_names(statement))
    return found


def local_names(text):
    """The names a file keeps to itself or may declare again."""
    found = declarations(text)
    return set(found.kept) | set(found.aliases)


TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|::|->|\.\.\.|\S")


# Words after which `::name` is the global name, not a member of a class or
# namespace of that word.
BEFORE_GLOBAL = {"return", "case", "throw", "else", "do", "sizeof", "new", "delete", "co_return",
                 "co_yield", "co_await", "typename", "const", "volatile", "static", "extern", "inline",
                 "constexpr", "friend", "using", "goto", "not", "and", "or"}


def unqualified_words(text):
    """The words of the text that a name declared at namespace scope could
    capture: neither after `name::` nor a member after `.`."""
    words, before = set(), ["", ""]
    for token in TOKEN.findall(text):
        if WORD.fullmatch(token):
            qualified = (before[1] == "::" and re.fullmatch(r"\w+|>|\)", before[0])
                         and before[0] not in BEFORE_GLOBAL)
            if not qualified and before[1] not in (".", "->"):
                words.add(token)
        before = [before[1], token]
    return words


def macros(text):
    """The macros a file defines and leaves defined."""
    defined = set(re.findall(r"^\s*#\s*define\s+(\w+)", text, flags=re.M))
    return defined - set(re.findall(r"^\s*#\s*undef\s+(\w+)", text, flags=re.M))


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HARMLESS_DIRECTIVES = re.compile(r"(::)?(std|testing)(::\w+)*$")
HEADERS = {}  # path: Header


def included_headers(path, raw):
    """The project headers the text (of the file at path, as written) includes."""
    found = []
    for name in re.findall(r'^\s*#\s*include\s*"([^"]+)"', raw, flags=re.M):
        for candidate in (os.path.join(ROOT, name), os.path.join(os.path.dirname(path), name)):
            candidate = os.path.normpath(candidate)
            if os.path.isfile(candidate):
                found.append(candidate)
                break
    return found


def outside_namespaces(text):
    """The parts of the text outside every named namespace."""
    parts, stack, pos = [], [], 0
    for m in re.finditer(r"\bnamespace\s+[\w:]+\s*\{|\{|\}", text):
        if not any(stack):
            parts.append(text[pos:m.start()])
        if m.group(0) == "}":
            if stack:
                stack.pop()
        else:
            stack.append(m.group(0) != "{")
        pos = m.end()
    if not any(stack):
        parts.append(text[pos:])
    return " ".join(parts)


class Header:
    """A project header as the packer sees it."""

    def __init__(self, path):
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        text = strip(raw)
        self.words = set(WORD.findall(text))
        self.unqualified_outside = unqualified_words(outside_namespaces(text))
        self.includes = included_headers(path, raw)
        self.statements = namespace_scope_statements(text)
        # The namespaces its using-directives, using-declarations and
        # typedefs name: through them a file that includes the header can
        # reach into a namespace without naming it (`void Type::f()` of a
        # class brought in by `using a::Type;` looks its names up in `a`).
        self.reaching = set(WORD.findall(" ".join(
            re.findall(r"\b(?:using|typedef)\b[^;]*;", text))))
        # What it declares in the global namespace, and the namespaces its
        # using-directives bring there.
        self.directives = {d for d in re.findall(r"\busing\s+namespace\s+([\w:]+)\s*;", text)
                           if not HARMLESS_DIRECTIVES.match(d)}
        self.global_names = set()
        for statement, scopes in self.statements:
            if not scopes:
                self.global_names.update(declared_names(statement))


def header(path):
    if path not in HEADERS:
        HEADERS[path] = Header(path)
    return HEADERS[path]


def project_headers(path, raw):
    """The project's headers that a file (its text as written) includes, in
    turn."""
    seen, pending = set(), included_headers(path, raw)
    while pending:
        candidate = pending.pop()
        if candidate not in seen:
            seen.add(candidate)
            pending.extend(header(candidate).includes)
    return seen


class Source:
    """One file as the packer sees it."""

    def __init__(self, path, raw):
        self.path = path
        text = strip(raw)
        statements = self.statements = namespace_scope_statements(text)
        found = declarations(text, statements)
        self.unknown = found.unknown
        self.kept, self.aliases, self.macros = found.kept, found.aliases, macros(text)
        self.headers = project_headers(path, raw)
        self.header_reaching = set()
        for h in self.headers:
            self.header_reaching |= header(h).reaching
        self.words = set(WORD.findall(text))
        # What a macro reaches: every word of the file and of its headers.
        self.macro_words = self.words.union(*(header(h).words for h in self.headers))
        self.unqualified = unqualified_words(text)
        # A using-directive lets the rest of the batch see a namespace's names:
        # two of them could bring the same name.
        self.directives = {d for d in re.findall(r"\busing\s+namespace\s+([\w:]+)\s*;", text)
                           if not HARMLESS_DIRECTIVES.match(d)}
        self._global = None
        # What this file declares in the global namespace, which another
        # file's using-directive would make ambiguous with a name of its own.
        self.global_names = set()
        for statement, scopes in statements:
            if not scopes:
                self.global_names.update(declared_names(statement))
        # What this file's using-directives bring into the global namespace.
        self.directed = set()
        for directive in self.directives:
            self.directed |= names_in_namespace(statements, directive)
            for h in self.headers:
                self.directed |= names_in_namespace(header(h).statements, directive)

    def in_new_headers(self, name, other):
        """Whether a header of other's that this file does not include uses
        the name unqualified outside its namespaces (the headers this file
        includes come before its declarations in the batch, as they do when
        it is compiled alone). A header's uses inside its namespaces are not
        read: they would keep apart a sixth more files, over the names of
        parameters and members."""
        return any(name in header(h).unqualified_outside for h in other.headers - self.headers)

    def captures(self, other):
        """Whether this file's macros or the names it keeps could reach a use
        in other, or one of its aliases could meet in other a declaration of
        its name that says something else or an unqualified use meant for
        something else."""
        if self.macros & other.macro_words:
            return True
        for name, scopes in self.kept.items():
            if any(self.reaches(name, scope, other) for scope in scopes):
                return True
        for name, keys in self.aliases.items():
            if other.aliases.get(name) == keys:
                continue  # the same declaration again
            if name in other.aliases or name in other.unqualified or self.in_new_headers(name, other):
                return True
        return False

    def reaches(self, name, scope, other):
        for theirs in other.kept.get(name, ()):
            n = min(len(scope), len(theirs))
            if scope[:n] == theirs[:n]:
                return True
        if not scope:
            return name in other.unqualified or self.in_new_headers(name, other)
        # A name in a namespace reaches only a file that enters the namespace
        # (`a::name` included: qualified lookup sees an anonymous namespace's
        # names too).
        return name in other.words and (bool(other.directives) or scope[0] in other.words
                                        or scope[0] in other.header_reaching)

    def directs_into(self, other):
        """Whether a using-directive of this file's that other lacks brings
        into the global namespace a name that other uses unqualified and finds
        there (declared at file scope in other or its headers, or brought by
        other's own directives): batched, its uses would be ambiguous, or one
        overload a better match than the one meant. The directive's namespace
        counts its names in every header and file of the target, as a third
        file of the batch may bring more of them."""
        brought = set().union(*(namespace_names(d) for d in self.directives - other.directives))
        return bool(brought & other.unqualified & other.found_globally())

    def found_globally(self):
        """The names this file's unqualified lookup may find in the global
        namespace."""
        if self._global is None:
            directives = self.directives.union(*(header(h).directives for h in self.headers))
            self._global = self.global_names.union(*(header(h).global_names for h in self.headers),
                                                   *(namespace_names(d) for d in directives))
        return self._global

    def meets(self, other):
        """Whether the two files must not share a batch."""
        return bool(self.directs_into(other) or other.directs_into(self)
                    or self.directed & other.global_names or other.directed & self.global_names
                    or self.captures(other) or other.captures(self))


SOURCES = []  # every Source of the target being packed
NAMESPACE_NAMES = {}  # namespace: the names its declarations in SOURCES and their headers give


def namespace_names(namespace):
    if namespace not in NAMESPACE_NAMES:
        found = set()
        headers = set().union(*(s.headers for s in SOURCES))
        for statements in [header(h).statements for h in sorted(headers)] + [s.statements for s in SOURCES]:
            found |= names_in_namespace(statements, namespace)
        NAMESPACE_NAMES[namespace] = found
    return NAMESPACE_NAMES[namespace]


def pack(size, paths):
    """The batches of one target's files: (group, path) pairs in the order
    given, the group None for a file compiled alone."""
    SOURCES.clear()
    NAMESPACE_NAMES.clear()
    out, batches = [], []
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        source = Source(path, raw)
        if re.search(r"^\s*#\s*include\s*<X11/", raw, flags=re.M) or source.unknown:
            out.append((None, path))
            continue
        SOURCES.append(source)
    # Every file is read before any is packed: a namespace's names are those
    # of every header of the target (see Source.directs_into).
    for source in SOURCES:
        for batch in batches:
            if len(batch) < size and not any(source.meets(other) for other in batch):
                break
        else:
            batch = []
            batches.append(batch)
        batch.append(source)
    for number, batch in enumerate(batches):
        out.extend((number, source.path) for source in batch)
    return out


def main():
    size = int(sys.argv[1])
    if sys.argv[2:3] == ["--targets"]:
        # "<target> <file>" lines: every target packed in this one run (the
        # project's headers read once), "<target> <group> <file>" printed.
        targets = {}
        with open(sys.argv[3], encoding="utf-8") as f:
            for line in f.read().splitlines():
                if line:
                    target, path = line.split(" ", 1)
                    targets.setdefault(target, []).append(path)
        for target, paths in targets.items():
            for group, path in pack(size, paths):
                print(target, "-" if group is None else group, path)
        return
    for group, path in pack(size, sys.argv[2:]):
        print("-" if group is None else group, path)


if __name__ == "__main__":
    main()
