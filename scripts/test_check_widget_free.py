#!/usr/bin/env python3
"""scripts/check-widget-free.py on small builds: one of the libraries it checks
made of one object that needs the given symbols (the others of an empty one),
beside moc output for a few classes of ours, checked against the Qt Widgets
the real build found. Run after a build (it reads $BUILD_DIR, else build/, for
where Qt is)."""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = os.path.join(ROOT, "scripts", "check-widget-free.py")


def checked_libraries():
    spec = importlib.util.spec_from_file_location("check_widget_free", SCRIPT)
    module = importlib.util.module_from_spec(spec)
    sys.path.insert(0, os.path.dirname(SCRIPT))
    spec.loader.exec_module(module)
    return module.WIDGET_FREE

# moc output for: a list control built on a panel of ours built on QWidget,
# and a timer that is a plain QObject.
MOCS = {
    "moc_ListBox.cpp": "Q_CONSTINIT const QMetaObject platform::ListBox::staticMetaObject = { {\n"
                       "    QMetaObject::SuperData::link<platform::Panel::staticMetaObject>(),\n",
    "moc_Panel.cpp": "Q_CONSTINIT const QMetaObject platform::Panel::staticMetaObject = { {\n"
                     "    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),\n",
    "moc_Timer.cpp": "Q_CONSTINIT const QMetaObject platform::Timer::staticMetaObject = { {\n"
                     "    QMetaObject::SuperData::link<QObject::staticMetaObject>(),\n",
}

DECLARATIONS = """
class QWidget { public: void show(); };
class QObject { public: QObject(QObject* parent); };
namespace platform {
class ListBox { public: int RowCount() const; };
class Timer { public: void Start(); };
class FolderItem { public: bool Exists() const; };
void Place(ListBox* list);
void Keep(Timer* timer);
}
"""

# (what the engine's object does, its code, whether the check refuses it)
CASES = [
    ("uses nothing of ours", "int f() { return 1; }", False),
    ("a plain QObject of Qt and a timer of ours",
     "void f(platform::Timer& t) { QObject o(nullptr); t.Start(); platform::Keep(&t); }", False),
    ("a model class of ours", "bool f(const platform::FolderItem& i) { return i.Exists(); }", False),
    ("a method of Qt Widgets", "void f(QWidget& w) { w.show(); }", True),
    ("a method of a widget of ours, two bases down", "int f(const platform::ListBox& l) { return l.RowCount(); }",
     True),
    ("a function that takes a widget of ours", "void f(platform::ListBox* l) { platform::Place(l); }", True),
]


def qt_cache_line():
    build = os.environ.get("BUILD_DIR", os.path.join(ROOT, "build"))
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("Qt6Widgets_DIR:"):
                return line
    raise RuntimeError(f"no Qt6Widgets_DIR in {build}/CMakeCache.txt: build first")


def archive(build, library, code):
    source = os.path.join(build, f"{library}.cpp")
    with open(source, "w", encoding="utf-8") as f:
        f.write(DECLARATIONS + code + "\n")
    obj = os.path.join(build, f"{library}.o")
    subprocess.run(["c++", "-c", "-O0", source, "-o", obj], check=True)
    subprocess.run(["ar", "rcs", os.path.join(build, f"libquorvane_{library}.a"), obj], check=True)


def check(code, library="engine"):
    with tempfile.TemporaryDirectory() as build:
        with open(os.path.join(build, "CMakeCache.txt"), "w", encoding="utf-8") as f:
            f.write(qt_cache_line())
        autogen = os.path.join(build, "quorvane_platform_autogen", "X")
        os.makedirs(autogen)
        for name, text in MOCS.items():
            with open(os.path.join(autogen, name), "w", encoding="utf-8") as f:
                f.write(text)
        # The libraries that need nothing share one empty object.
        archive(build, "empty", "")
        for name in checked_libraries():
            if name == library:
                archive(build, name, code)
            else:
                shutil.copy(os.path.join(build, "libquorvane_empty.a"), os.path.join(build, f"libquorvane_{name}.a"))
        run = subprocess.run([sys.executable, SCRIPT, build], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr


class CheckWidgetFree(unittest.TestCase):
    def test_cases(self):
        for what, code, refused in CASES:
            with self.subTest(what):
                status, output = check(code)
                self.assertEqual(status, 1 if refused else 0, output)

    def test_the_refusal_names_the_symbol_and_the_widget(self):
        status, output = check("int f(const platform::ListBox& l) { return l.RowCount(); }")
        self.assertEqual(status, 1)
        self.assertIn("platform::ListBox::RowCount() const (platform::ListBox is a widget)", output)

    def test_the_playlists_library_is_checked_too(self):
        # Its rows are a table without a window; a list control is a widget.
        status, output = check("int f(const platform::ListBox& l) { return l.RowCount(); }", "playlist")
        self.assertEqual(status, 1)
        self.assertIn("libquorvane_playlist.a needs platform::ListBox::RowCount() const", output)
        status, output = check("bool f(const platform::FolderItem& i) { return i.Exists(); }", "midi")
        self.assertEqual(status, 0, output)

    def test_the_libraries_below_the_engine_down_to_platform_are_checked(self):
        # The engine links whatever they need: a widget used in platform or in
        # app (the menus' window in front, say) would bring Qt Widgets to it.
        for library in ["platform", "app", "timeline", "lighting"]:
            with self.subTest(library):
                status, output = check("int f(const platform::ListBox& l) { return l.RowCount(); }", library)
                self.assertEqual(status, 1, output)
                self.assertIn(f"libquorvane_{library}.a needs platform::ListBox::RowCount() const", output)
                status, output = check("void f(QWidget& w) { w.show(); }", library)
                self.assertEqual(status, 1, output)
                self.assertIn(f"libquorvane_{library}.a needs QWidget::show() (Qt Widgets defines it)", output)

    def test_every_library_the_engine_builds_on_is_checked(self):
        sys.path.insert(0, os.path.join(ROOT, "scripts"))
        from layers import reach_of, read_layers
        layers, order = read_layers()
        self.assertEqual(sorted(reach_of(layers, order)["engine"] - set(checked_libraries())), [])


if __name__ == "__main__":
    if not shutil.which("c++"):
        sys.exit("test_check_widget_free: no C++ compiler")
    unittest.main()
