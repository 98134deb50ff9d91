#!/usr/bin/env python3
"""scripts/check-conflict-markers.py on a small repository: a file left with
a merge's markers fails the check, lines that only look alike pass."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-conflict-markers.py")

CONFLICT = "intro\n<<<<<<< HEAD\nmine\n=======\ntheirs\n>>>>>>> s81-libhooks\nend\n"

# (the file's text, whether the check refuses it)
CASES = [
    (CONFLICT, True),
    ("a\n||||||| merged common ancestors\nb\n", True),
    ("a\r\n<<<<<<<\r\n", True),
    ("Heading\n=======\ntext\n", False),
    ("x <<<<<<< y\n>>>>>>>> eight\n<<<<<<<<\n", False),
    ("// shifts: a <<<<<<< b is no marker inside a line\n", False),
]


class ConflictMarkers(unittest.TestCase):
    def run_on(self, text):
        with tempfile.TemporaryDirectory() as root:
            subprocess.run(["git", "init", "-q", root], check=True)
            with open(os.path.join(root, "README.md"), "w", newline="") as f:
                f.write(text)
            subprocess.run(["git", "-C", root, "add", "README.md"], check=True)
            return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)

    def test_cases(self):
        for text, refused in CASES:
            with self.subTest(text=text):
                result = self.run_on(text)
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout)
                if refused:
                    self.assertIn("README.md:", result.stdout)

    def test_names_every_line(self):
        result = self.run_on(CONFLICT)
        self.assertIn("README.md:2:", result.stdout)
        self.assertIn("README.md:6:", result.stdout)


if __name__ == "__main__":
    unittest.main()
