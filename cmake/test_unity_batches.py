#!/usr/bin/env python3
"""Checks that cmake/unity_batches.py keeps apart two files that keep the same
name to themselves, and only those (run by .ci/run)."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import unity_batches  # noqa: E402


def batches(*sources):
    """The packer's groups for files with these texts, one set per group."""
    with tempfile.TemporaryDirectory() as folder:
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


class Packer(unittest.TestCase):
    def test_internal_names_keep_files_apart(self):
        for case, text in INTERNAL.items():
            with self.subTest(case):
                self.assertIn("kLimit", unity_batches.local_names(unity_batches.strip(text)))
                self.assertEqual(batches(text, text), [{"f0.cpp"}, {"f1.cpp"}])
                # Nor may a file that names it share the batch.
                self.assertEqual(batches(text, USER), [{"f0.cpp"}, {"f1.cpp"}])

    def test_other_names_share_a_batch(self):
        for case, text in NOT_INTERNAL.items():
            with self.subTest(case):
                self.assertNotIn("kLimit", unity_batches.local_names(unity_batches.strip(text)))
                self.assertEqual(batches(text, USER), [{"f0.cpp", "f1.cpp"}])

    def test_unrelated_constants_share_a_batch(self):
        self.assertEqual(batches("constexpr int kA = 1;\n", "constexpr int kB = 2;\n"),
                         [{"f0.cpp", "f1.cpp"}])


if __name__ == "__main__":
    unittest.main()
