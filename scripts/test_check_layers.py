#!/usr/bin/env python3
"""The window-reach rules of cmake/window-reach.txt as scripts/check-layers.py
applies them: each case is one include in a small tree of files that holds
the repository's tables and scripts, checked as the repository is."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (the including file, the header it includes, whether the check refuses it)
CASES = [
    ("midievents/ui/MIDIEventEdit.cpp", "ui/mainwindow/RunWindowControls.h", True),
    ("hotkeys/ui/HotkeyEventEdit.cpp", "ui/mainwindow/EditorEntry.h", True),
    ("lighting/ui/DeviceEditor.cpp", "ui/mainwindow/RunWindow.h", True),
    ("lyrics/ui/LyricEditRows.cpp", "lyrics/ui/RunWindowLyrics.h", True),
    ("lyrics/ui/LyricEdit.h", "engine/ui/RunWindowShowEngine.h", True),
    ("timeline/ui/FrameMenus.cpp", "ui/mainwindow/RunWindow.h", True),
    ("timeline/ui/FrameMenus.cpp", "lighting/ui/DeviceEditor.h", True),
    # A new file is no main-window file by its name alone.
    ("lighting/ui/RunWindowLightExtra.cpp", "ui/mainwindow/RunWindowControls.h", True),
    ("lyrics/ui/RunWindowLyricsExtra.cpp", "ui/mainwindow/RunWindow.h", True),
    ("hotkeys/ui/RunWindowHotkeys.cpp", "engine/ui/RunWindowShowEngine.h", True),
    # The main window's pointer, its timers and the quit are out of an
    # editor's and the frame's reach; the song folder and the Window menu
    # are not.
    ("timeline/ui/TimelineEditorWindow.cpp", "app/GlobalState.h", True),
    ("lyrics/ui/LyricEdit.cpp", "app/GlobalState.h", True),
    ("lighting/ui/LightShowEditor.cpp", "app/ui/WindowUtilities.h", True),
    ("midievents/ui/MIDITracks.h", "app/ui/WindowUtilities.h", True),
    ("midievents/ui/MIDIEventEdit.cpp", "app/AudioFolder.h", False),
    ("lighting/ui/DeviceEditor.cpp", "app/ui/WindowMenu.h", False),
    # The main window's own files in the editors' folders, and what an
    # editor may reach.
    ("lyrics/ui/RunWindowLyrics.cpp", "ui/mainwindow/RunWindow.h", False),
    ("lyrics/ui/LyricDisplayWindow.cpp", "ui/mainwindow/RunWindow.h", False),
    ("lyrics/ui/RunWindowLyricCommands.cpp", "app/GlobalState.h", False),
    ("hotkeys/ui/HotkeyMessages.cpp", "app/ui/WindowUtilities.h", False),
    ("ui/mainwindow/EditorEntry.cpp", "lighting/ui/DeviceEditor.h", False),
    ("midievents/ui/MIDIEventEdit.cpp", "lighting/ui/DeviceEditor.h", False),
    ("midievents/ui/MIDIEventEdit.cpp", "timeline/ui/TimelineEditorWindow.h", False),
]


def check(including, header):
    """check-layers.py's exit status and output on a tree of the tables and
    the scripts and one file that includes `header`."""
    with tempfile.TemporaryDirectory() as tree:
        for part in ("scripts", "cmake"):
            shutil.copytree(os.path.join(ROOT, part), os.path.join(tree, part),
                            ignore=shutil.ignore_patterns("__pycache__"))
        for path, text in ((including, f'#include "{header}"\n'), (header, "#pragma once\n")):
            os.makedirs(os.path.join(tree, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(tree, path), "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, os.path.join(tree, "scripts", "check-layers.py")],
                             capture_output=True, text=True)
        return run.returncode, run.stdout


class WindowReach(unittest.TestCase):
    def test_each_include_is_refused_or_let_through_as_its_folder_says(self):
        for including, header, refused in CASES:
            with self.subTest(including=including, header=header):
                status, output = check(including, header)
                self.assertEqual(status != 0, refused, output)
                if refused:
                    self.assertIn(f"{including}:1: includes {header}", output)


if __name__ == "__main__":
    unittest.main()
