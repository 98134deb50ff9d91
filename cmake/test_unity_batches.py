#!/usr/bin/env python3
"""Checks that cmake/unity_batches.py keeps apart two files that keep the same
name to themselves or give one name two meanings, and only those (run by
.ci/run)."""
import os
import subprocess
import sys
import re
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import unity_batches  # noqa: E402


def batches(*sources, headers=None):
    """The packer's groups for files with these texts, one set per group (a
    file compiled alone is a group of its own); headers: the texts of the
    headers beside them, by name."""
    with tempfile.TemporaryDirectory() as folder:
        for name, text in (headers or {}).items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
        paths = []
        for number, text in enumerate(sources):
            path = os.path.join(folder, f"f{number}.cpp")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            paths.append(path)
        out = subprocess.run([sys.executable, os.path.join(HERE, "unity_batches.py"), "8", *paths],
                             check=True, capture_output=True, text=True).stdout
    groups = {}
    for line in out.splitlines():
        group, path = line.split(" ", 1)
        key = path if group == "-" else group
        groups.setdefault(key, set()).add(os.path.basename(path))
    return sorted(groups.values(), key=sorted)


# Each text keeps `kLimit` to itself: two such files must not share a batch.
INTERNAL = {
    "constexpr at file scope": "constexpr int kLimit = 1;\n",
    "constexpr in a namespace": "namespace a::b {\nconstexpr int kLimit = 1;\n}\n",
    "const in a namespace": "namespace quorvane {\nconst int kLimit = 1;\n}\n",
    "const object from a literal": '#include <QString>\nconst QString kLimit("x");\n',
    "const array": "static_assert(true);\nconst int kLimit[] = {1, 2};\n",
    "const after a function": "int f() { return 0; }\nconst double kLimit = 0.5;\n",
    "in extern C": 'extern "C" {\nconst int kLimit = 1;\n}\n',
    "static function": "static int kLimit() { return 1; }\n",
    "static variable": "static int kLimit = 1;\n",
    "anonymous namespace": "namespace {\nint kLimit = 1;\n}\n",
    "anonymous namespace function": "namespace {\nvoid kLimit() {}\n}\n",
    "second constant of a declaration": "constexpr int kOther = 1, kLimit = 2;\n",
    "static in an indented namespace": "namespace a {\n  static int kLimit = 1;\n}\n",
    "after a string holding //": 'namespace {\nconst char* kUrl = "https://x";\nint kLimit() { return 1; }\n}\n',
    "after a macro's use with no ;": "namespace {\nDECLARE_THING(x)\nint kLimit() { return 1; }\n}\n",
    "enumerator of an unnamed enum": "enum { kOther, kLimit = 2 };\n",
    "enumerator of a named enum": "namespace a {\nenum Mode : int { kOther, kLimit };\n}\n",
    "enumerator in an anonymous namespace": "namespace {\nenum Column { kOther = 0, kLimit = 1 };\n}\n",
    "enumerator of a typedef's enum": "typedef enum { kLimit } Mode;\n",
}

# None of these gives `kLimit` internal linkage at namespace scope.
NOT_INTERNAL = {
    "constexpr in a class": "struct S {\n    static constexpr int kLimit = 1;\n};\n",
    "constexpr in a function": "int f() {\n    constexpr int kLimit = 1;\n    return kLimit;\n}\n",
    "const in a lambda": "auto g = [] { const int kLimit = 1; return kLimit; };\n",
    "extern const": "extern const int kLimit = 1;\n",
    "inline constexpr": "inline constexpr int kLimit = 1;\n",
    "function returning const": "#include <QString>\nconst QString& kLimit() { static QString s; return s; }\n",
    "member defined outside": "struct S { int kLimit() const; };\nint S::kLimit() const { return 1; }\n",
    "const parameter": "int f(const int kLimit) { return kLimit; }\n",
    "constexpr function": "constexpr int kLimit(int x) { return x; }\n",
}

USER = "int use() { return sizeof(kLimit); }\n"


def user_of(text):
    """A file that uses `kLimit` where the text's declaration is seen: in the
    namespace the text declares it in."""
    m = re.search(r"namespace\s+([\w:]+)\s*\{", text)
    return f"namespace {m.group(1)} {{\n{USER}}}\n" if m else USER


# Each text gives `Kind` a meaning at namespace scope that another file could
# give again: a file that gives it another one, or uses it unqualified, must
# not share its batch.
ALIASES = {
    "type alias at file scope": "using Kind = int;\n",
    "type alias in a namespace": "namespace a {\nusing Kind = int;\n}\n",
    "alias template": "template <class T>\nusing Kind = T*;\n",
    "typedef": "typedef unsigned Kind;\n",
    "typedef's second name": "typedef int Other, *Kind;\n",
    "typedef of a function pointer": "typedef void (*Kind)(int);\n",
    "typedef of a struct": "typedef struct {\n  int x;\n} Kind;\n",
    "using-declaration": "namespace a {\nstruct Kind {};\n}\nusing a::Kind;\n",
    "using-declaration in a namespace": "namespace b {\nusing ::a::Kind;\n}\n",
    "using-declarations in one": "using a::Other, a::Kind;\n",
    "using-declaration in an anonymous namespace": "namespace {\nusing a::Kind;\n}\n",
}

OTHER_KIND = "using Kind = long;\n"
KIND_USER = "int use() { return sizeof(Kind); }\n"


class Packer(unittest.TestCase):
    def test_internal_names_keep_files_apart(self):
        for case, text in INTERNAL.items():
            with self.subTest(case):
                self.assertIn("kLimit", unity_batches.local_names(unity_batches.strip(text)))
                self.assertEqual(batches(text, text), [{"f0.cpp"}, {"f1.cpp"}])
                # Nor may a file that names it share the batch.
                self.assertEqual(batches(text, user_of(text)), [{"f0.cpp"}, {"f1.cpp"}])

    def test_other_names_share_a_batch(self):
        for case, text in NOT_INTERNAL.items():
            with self.subTest(case):
                self.assertNotIn("kLimit", unity_batches.local_names(unity_batches.strip(text)))
                self.assertEqual(batches(text, USER), [{"f0.cpp", "f1.cpp"}])

    def test_aliases_keep_apart_another_meaning_and_unqualified_uses(self):
        for case, text in ALIASES.items():
            with self.subTest(case):
                self.assertIn("Kind", unity_batches.local_names(unity_batches.strip(text)))
                self.assertEqual(batches(text, OTHER_KIND), [{"f0.cpp"}, {"f1.cpp"}])
                self.assertEqual(batches(text, KIND_USER), [{"f0.cpp"}, {"f1.cpp"}])

    def test_the_same_alias_again_or_a_qualified_use_shares_a_batch(self):
        for case, text in ALIASES.items():
            with self.subTest(case):
                self.assertEqual(batches(text, text), [{"f0.cpp", "f1.cpp"}])
                qualified = "int use(const S& s) { return sizeof(c::Kind) + s.Kind; }\n"
                self.assertEqual(batches(text, qualified), [{"f0.cpp", "f1.cpp"}])

    def test_a_name_meets_the_headers_the_other_file_brings(self):
        headers = {"uses.h": "#pragma once\nstruct Holder { Kind kind; };\n", "other.h": "#pragma once\n"}
        user = '#include "uses.h"\n'
        for case, declaration in (("alias", "using Kind = int;\n"),
                                  ("kept", "namespace {\nstruct Kind {};\n}\n")):
            with self.subTest(case):
                # A header the declaring file includes comes before the
                # declaration, as when that file is compiled alone.
                self.assertEqual(batches(user + declaration, user, headers=headers), [{"f0.cpp", "f1.cpp"}])
                self.assertEqual(batches('#include "other.h"\n' + declaration, user, headers=headers),
                                 [{"f0.cpp"}, {"f1.cpp"}])

    def test_a_using_enum_declaration_is_compiled_alone(self):
        text = "namespace a {\nenum class Mode { kLimit };\n}\nusing enum a::Mode;\n"
        self.assertEqual(batches(text, "int f() { return 0; }\n"), [{"f0.cpp"}, {"f1.cpp"}])

    def test_a_using_directive_meets_a_global_name_its_namespace_declares(self):
        headers = {"x.h": "#pragma once\nnamespace X {\nint Limit();\nstruct Kind {};\n}\n"}
        user = '#include "x.h"\nusing namespace X;\nint a() { return Limit(); }\n'
        own = "namespace X {\nint Mine();\n}\nusing namespace X;\nint a() { return Mine(); }\n"
        for case, directive, declaration, apart in (
                ("a function of the header", user, "int Limit() { return 2; }\n", True),
                ("a type of the header", user, "struct Kind { int k; };\n", True),
                ("an extern variable", user, "extern int Limit;\n", True),
                ("a name the file's own namespace gives", own, "void Mine() {}\n", True),
                ("another name", user, "int Other() { return 2; }\n", False),
                ("the name in a namespace of its own", user, "namespace y {\nint Limit() { return 2; }\n}\n", False),
                ("a name of an anonymous namespace in the directive's",
                 "namespace X {\nnamespace {\nint Hidden();\n}\n}\nusing namespace X;\n",
                 "int Hidden() { return 1; }\n", True)):
            with self.subTest(case):
                expected = [{"f0.cpp"}, {"f1.cpp"}] if apart else [{"f0.cpp", "f1.cpp"}]
                self.assertEqual(batches(directive, declaration, headers=headers), expected)
                self.assertEqual(batches(declaration, directive, headers=headers),
                                 [{"f0.cpp"}, {"f1.cpp"}] if apart else [{"f0.cpp", "f1.cpp"}])

    def test_files_with_other_using_directives_meet_only_over_a_name_brought(self):
        headers = {"x.h": "#pragma once\nnamespace X {\nint Limit();\n}\n",
                   "x2.h": "#pragma once\nnamespace X {\nint Late();\n}\n",
                   "y.h": "#pragma once\nnamespace Y {\nint Other();\n}\n"}
        x = '#include "x.h"\nusing namespace X;\nint a() { return Limit(); }\n'
        # A third file brings more of X's names into the batch.
        third = '#include "x2.h"\nint c() { return X::Late(); }\n'
        for case, y, apart in (
                ("names of their own", '#include "y.h"\nusing namespace Y;\nint b() { return Other(); }\n', False),
                ("a name the other directive brings",
                 '#include "y.h"\nusing namespace Y;\nint Limit(int);\nint b() { return Limit(1) + Other(); }\n', True),
                ("a name a third file's header gives the namespace",
                 '#include "y.h"\nusing namespace Y;\nint Late(int);\nint b() { return Late(1); }\n', True),
                ("without a directive, a name the directive brings", "int Late(int);\nint b() { return Late(1); }\n",
                 True)):
            with self.subTest(case):
                expected = [{"f0.cpp", "f1.cpp"}, {"f2.cpp"}] if apart else [{"f0.cpp", "f1.cpp", "f2.cpp"}]
                self.assertEqual(batches(x, third, y, headers=headers), expected)

    def test_a_name_kept_in_a_namespace_meets_only_files_that_enter_it(self):
        kept = "namespace a::b {\nnamespace {\nint kLimit() { return 1; }\n}\n}\n"
        headers = {"brings.h": "#pragma once\nnamespace a::b {\nstruct Type { int f(); };\n}\nusing a::b::Type;\n",
                   "enters.h": "#pragma once\nnamespace a::b {\nint g();\n}\nusing namespace a::b;\n"}
        for case, other, apart in (
                ("the same name kept in the same namespace", kept, True),
                ("the same name kept in an enclosing namespace", "namespace a {\nstatic int kLimit = 1;\n}\n", True),
                ("the same name kept at file scope", "static int kLimit = 1;\n", True),
                ("the same name kept in another namespace", "namespace c {\nstatic int kLimit = 1;\n}\n", False),
                ("a use in the namespace", "namespace a::b {\nint use() { return kLimit(); }\n}\n", True),
                ("a use in a nested namespace", "namespace a {\nnamespace b::c {\nint u() { return kLimit(); }\n}\n}\n",
                 True),
                ("a use qualified by the namespace", "int use() { return a::b::kLimit(); }\n", True),
                ("a member defined outside its namespace", "int a::b::S::f() { return kLimit(); }\n", True),
                ("a member of a class a header brings", '#include "brings.h"\nint Type::f() { return kLimit(); }\n',
                 True),
                ("a use after a header's using-directive", '#include "enters.h"\nint u() { return kLimit(); }\n', True),
                ("a use after a using-directive", "using namespace other;\nint use() { return kLimit(); }\n", True),
                ("a use in another namespace", "namespace c {\nint use() { return kLimit(); }\n}\n", False),
                ("a member of that name", "struct S { int kLimit; };\nint use(S* s) { return s->kLimit; }\n", False)):
            with self.subTest(case):
                expected = [{"f0.cpp"}, {"f1.cpp"}] if apart else [{"f0.cpp", "f1.cpp"}]
                self.assertEqual(batches(kept, other, headers=headers), expected)
                self.assertEqual(batches(other, kept, headers=headers), expected)

    def test_a_member_access_does_not_meet_a_kept_name(self):
        kept = "namespace {\nint kLimit = 1;\n}\n"
        headers = {"s.h": "#pragma once\nnamespace c {\nstruct S { static int kLimit; };\n}\n"}
        for access, apart in (("s.kLimit", False), ("p->kLimit", False), ("c::S::kLimit", False),
                              ("::kLimit", True), ("kLimit", True)):
            with self.subTest(access):
                other = f'#include "s.h"\nint use(c::S s, c::S* p) {{ return {access}; }}\n'
                expected = [{"f0.cpp"}, {"f1.cpp"}] if apart else [{"f0.cpp", "f1.cpp"}]
                self.assertEqual(batches(kept, other, headers=headers), expected)

    def test_a_kept_function_bound_to_a_kept_aggregate_shares_a_batch(self):
        # The other file prints a class of its own with a printer of its own.
        other = "namespace {\nstruct Row {\n  int y;\n};\nvoid PrintTo(const Row& r, std::ostream* os) {}\n}\n"
        for case, text, apart in (
                ("a printer of a kept class", "namespace {\nstruct Case {\n  int x;\n};\n"
                 "void PrintTo(const Case& c, std::ostream* os) {}\n}\n", False),
                ("a kept class in a named namespace", "namespace a {\nnamespace {\nstruct Case {\n  int x;\n};\n"
                 "void PrintTo(const Case& c, std::ostream* os) {}\n}\n}\n", False),
                ("taken by value", "namespace {\nstruct Case {\n  int x;\n};\nint PrintTo(Case c) { return c.x; }\n}\n",
                 False),
                ("a static function", "struct Case {\n  int x;\n};\nstatic void PrintTo(Case& c, std::ostream*) {}\n",
                 True),
                ("a class with a constructor", "namespace {\nstruct Case {\n  Case(int v) : x(v) {}\n  int x;\n};\n"
                 "void PrintTo(const Case& c, std::ostream* os) {}\n}\n", True),
                ("a class with inherited constructors", "namespace {\nstruct Case : QString {\n  using QString::QString;\n};\n"
                 "void PrintTo(const Case& c, std::ostream* os) {}\n}\n", True),
                ("a class of the program", "namespace {\nvoid PrintTo(const QString& s, std::ostream* os) {}\n}\n", True),
                ("a template parameter", "namespace {\ntemplate <class T>\nvoid PrintTo(const T& t, std::ostream* os) {}\n}\n",
                 True),
                ("an overload for another class", "namespace {\nstruct Case {\n  int x;\n};\n"
                 "void PrintTo(const Case& c, std::ostream* os) {}\nvoid PrintTo(const QString& s, std::ostream* os) {}\n}\n",
                 True),
                ("the class's name met too", "namespace {\nstruct Row {\n  int x;\n};\n"
                 "void PrintTo(const Row& c, std::ostream* os) {}\n}\n", True)):
            with self.subTest(case):
                expected = [{"f0.cpp"}, {"f1.cpp"}] if apart else [{"f0.cpp", "f1.cpp"}]
                self.assertEqual(batches(text, other), expected)
                self.assertEqual(batches(other, text), expected)

    def test_unrelated_constants_share_a_batch(self):
        self.assertEqual(batches("constexpr int kA = 1;\n", "constexpr int kB = 2;\n"),
                         [{"f0.cpp", "f1.cpp"}])


if __name__ == "__main__":
    unittest.main()
