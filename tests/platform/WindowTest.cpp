#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QGuiApplication>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtWidgets/qtestsupport_widgets.h>

#include "platform/widgets/Canvas.h"
#include "platform/MenuModel.h"
#include "platform/widgets/Window.h"
#include "tests/support/TestSupport.h"

using platform::Anchors;

namespace {

class TestWindow : public platform::Window {
 public:
  std::vector<QString> events;
  bool keepOpen = false;

 protected:
  void Event_Close() override { events.push_back("Close"); }
  bool CancelClose(bool) override {
    events.push_back("CancelClose");
    return keepOpen;
  }
  void Event_Resized() override { events.push_back("Resized"); }
};

}  // namespace

// A window's least width on a screen with less room than its design's
// minimum: a design with a narrower form of its own takes the room, down to
// that form's least width, and does not scroll; one without (or one whose
// narrowest form is still wider than the room) scrolls its content across,
// the window no wider than the room.
TEST(Window, ANarrowerFormTakesTheRoomOfANarrowScreenInsteadOfScrolling) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_TRUE(screen);
  // The room across: the screen's free area less the frame a shown window gets.
  int room = 0;
  {
    TestWindow probe;
    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    room = screen->availableGeometry().width() - (probe.frameGeometry().width() - probe.width());
  }
  struct Case {
    const char* name;
    int minimum;    // the design's least content width
    int narrowest;  // its narrower form's, 0 for none
    int leastWidth;
    bool scrolls;
  };
  const Case cases[] = {
      {"no narrower form: scrolled across", room + 400, 0, room, true},
      {"a narrower form that fits: the room, unscrolled", room + 400, room - 200, room, false},
      {"a narrower form wider than the room: scrolled", room + 400, room + 100, room, true},
      {"a minimum the screen holds: it stands", room - 100, room - 300, room - 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow w;
    w.SetContentSize(c.minimum, 300);
    w.SetNarrowestContentWidth(c.narrowest);
    w.SetMinimumContentSize(c.minimum, 280);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.minimumWidth(), c.leastWidth);
    EXPECT_EQ(w.ContentScroller() != nullptr, c.scrolls);
    // Laid out for the width it has: the content no wider than the window
    // unless it scrolls.
    w.resize(c.leastWidth, w.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ContentScrolled(), c.scrolls) << "content " << w.Width() << " in a window " << w.width() << " wide";
  }
}

// Each control keeps its distance to the edges it is anchored to.
TEST(Window, AnchorsFollowResize) {
  TestWindow w;
  w.SetContentSize(400, 300);
  struct Case {
    const char* name;
    Anchors anchors;
    QRect start;
    QRect after;  // after growing the content by 100 x 50
  };
  const Case cases[] = {
      {"none", Anchors::None(), {10, 10, 20, 20}, {10, 10, 20, 20}},
      {"lefttop", Anchors::LeftTop(), {10, 10, 20, 20}, {10, 10, 20, 20}},
      {"lefttopbottom", Anchors::LeftTopBottom(), {10, 10, 20, 200}, {10, 10, 20, 250}},
      {"leftbottom", Anchors::LeftBottom(), {10, 270, 30, 22}, {10, 320, 30, 22}},
      {"rightbottom", Anchors::RightBottom(), {370, 270, 30, 22}, {470, 320, 30, 22}},
      {"leftrightbottom", Anchors::LeftRightBottom(), {100, 270, 300, 22}, {100, 320, 400, 22}},
      {"all", Anchors::All(), {200, 10, 200, 260}, {200, 10, 300, 310}},
      {"bottom", Anchors::Bottom(), {50, 270, 40, 22}, {50, 320, 40, 22}},
  };
  std::vector<QWidget*> controls;
  for (const Case& c : cases) {
    auto* control = new QWidget;
    w.PlaceControl(control, c.name, c.start, c.anchors);
    controls.push_back(control);
  }
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_EQ(w.Width(), 400);
  w.SetContentSize(500, 350);
  QTest::qWait(20);
  ASSERT_EQ(w.Width(), 500);
  ASSERT_EQ(w.Height(), 350);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(controls[i]->geometry(), cases[i].after) << cases[i].name;
  EXPECT_NE(std::find(w.events.begin(), w.events.end(), "Resized"), w.events.end());
}

TEST(Window, NestedControlUsesWindowCoordinates) {
  TestWindow w;
  w.SetContentSize(400, 300);
  auto* panel = new QWidget;
  w.PlaceControl(panel, "panel", QRect(50, 0, 300, 84), Anchors::Top());
  auto* inner = new QWidget;
  w.PlaceControl(inner, "inner", QRect(100, 10, 40, 20), Anchors::None(), panel);
  EXPECT_EQ(inner->parentWidget(), panel);
  EXPECT_EQ(inner->geometry(), QRect(50, 10, 40, 20));
  EXPECT_EQ(w.Control("inner"), inner);
  EXPECT_EQ(w.Control("missing"), nullptr);
}

TEST(Window, CancelCloseKeepsTheWindowOpen) {
  TestWindow w;
  w.show();
  w.events.clear();
  w.keepOpen = true;
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.events, (std::vector<QString>{"CancelClose"}));
  w.keepOpen = false;
  w.events.clear();
  EXPECT_TRUE(w.close());
  EXPECT_EQ(w.events, (std::vector<QString>{"CancelClose", "Close"}));
}

TEST(Canvas, OnlyAClaimedPressGetsDragAndUp) {
  platform::Canvas c;
  c.resize(100, 50);
  std::vector<QString> seen;
  bool claim = false;
  c.MouseDown = [&](int x, int y) {
    seen.push_back(QString("down %1,%2").arg(x).arg(y));
    return claim;
  };
  c.MouseDrag = [&](int x, int y) { seen.push_back(QString("drag %1,%2").arg(x).arg(y)); };
  c.MouseUp = [&](int x, int y) { seen.push_back(QString("up %1,%2").arg(x).arg(y)); };
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));

  QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(5, 6));
  QTest::mouseMove(&c, QPoint(20, 21));
  QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(20, 21));
  EXPECT_EQ(seen, (std::vector<QString>{"down 5,6"}));

  seen.clear();
  claim = true;
  QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(5, 6));
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 31), QPointF(30, 31), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&c, &move);
  QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(40, 41));
  EXPECT_EQ(seen, (std::vector<QString>{"down 5,6", "drag 30,31", "up 40,41"}));
}

TEST(Canvas, ExceptionInPaintOrMouseHandlerIsContained) {
  platform::Canvas c;
  c.resize(20, 20);
  c.MouseDown = [](int, int) -> bool { throw std::runtime_error("boom"); };
  c.Paint = [](QPainter&) { throw std::logic_error("paint"); };
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(3, 3));
  c.repaint();
  EXPECT_FALSE(c.MouseIsDown());
}

TEST(MenuModel, CommandGoesToFrontWindowThenApplication) {
  platform::MenuModel model;
  model.Root().Append("FileMenu", "&File")->Append("FileSave", "&Save", QKeySequence("Ctrl+S"));
  std::vector<QString> calls;
  model.SetApplicationHandler("FileSave", [&](int) {
    calls.push_back("app");
    return true;
  });

  TestWindow w;
  w.InstallMenuBar(model);
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

  EXPECT_TRUE(model.Dispatch("filesave"));  // names compare without case
  EXPECT_EQ(calls, (std::vector<QString>{"app"}));

  w.AddMenuHandler("FileSave", [&](int) {
    calls.push_back("window");
    return true;
  });
  EXPECT_TRUE(model.Dispatch("FileSave"));
  EXPECT_EQ(calls.back(), "window");

  // A window handler that declines passes the command on.
  w.AddMenuHandler("FileSave", [&](int) { return false; });
  EXPECT_TRUE(model.Dispatch("FileSave"));
  EXPECT_EQ(calls.back(), "app");
  EXPECT_FALSE(model.Dispatch("Unknown"));
}

TEST(MenuModel, EnablingPassUpdatesTheMenuBar) {
  platform::MenuModel model;
  platform::MenuItem* file = model.Root().Append("FileMenu", "&File");
  file->Append("FileSave", "&Save");
  bool saveEnabled = false;
  model.EnableMenuItems = [&] { model.SetEnabled("FileSave", saveEnabled); };
  TestWindow w;
  w.InstallMenuBar(model);
  auto actionFor = [&](const QString& text) -> QAction* {
    for (QAction* top : w.menuBar()->actions())
      if (top->menu())
        for (QAction* a : top->menu()->actions())
          if (a->text() == text) return a;
    return nullptr;
  };
  model.UpdateMenus();
  ASSERT_NE(actionFor("&Save"), nullptr);
  EXPECT_FALSE(actionFor("&Save")->isEnabled());
  saveEnabled = true;
  model.UpdateMenus();
  EXPECT_TRUE(actionFor("&Save")->isEnabled());

  // A structure change rebuilds the bar.
  file->Append("FileQuit", "&Quit");
  model.Changed();
  EXPECT_NE(actionFor("&Quit"), nullptr);
}

// A state written between two menu openings reaches the window's shortcut
// at once; a batch of writes tells the menu bars once, at its end.
TEST(MenuModel, AChangedStateReachesItsShortcutAtOnceAndABatchTellsTheBarsOnce) {
  platform::MenuModel model;
  platform::MenuItem* file = model.Root().Append("FileMenu", "&File");
  file->Append("FileSave", "&Save", QKeySequence("Ctrl+S"))->Enabled = false;
  file->Append("FileOpen", "&Open", QKeySequence("Ctrl+O"))->Enabled = false;
  TestWindow w;
  w.InstallMenuBar(model);
  int saves = 0;
  w.AddMenuHandler("FileSave", [&](int) { return ++saves > 0; });
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(saves, 0);

  QSignalSpy told(&model, &platform::MenuModel::ModelChanged);
  model.SetEnabled("FileSave", true);
  EXPECT_EQ(told.count(), 1);
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);
  // Writing the state an item already has tells nobody.
  model.SetEnabled("FileSave", true);
  EXPECT_EQ(told.count(), 1);
  {
    platform::MenuModel::Batch outer(model);
    model.SetEnabled("FileSave", false);
    {
      platform::MenuModel::Batch inner(model);
      model.SetEnabled("FileOpen", true);
      model.SetCaption(model.Find("FileOpen"), "&Open Show");
    }
    EXPECT_EQ(told.count(), 1);
    model.SetChecked("FileOpen", true);
  }
  EXPECT_EQ(told.count(), 2);
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);
}

// An enabling pass sets every item afresh; the menu bars hear of it only
// when an item ends up otherwise than they show it, and a shortcut follows
// its item right after the pass that changed it, no menu opened.
TEST(MenuModel, AnEnablingPassThatChangesNothingTellsTheBarsNothing) {
  platform::MenuModel model;
  platform::MenuItem* file = model.Root().Append("FileMenu", "&File");
  platform::MenuItem* save = file->Append("FileSave", "&Save", QKeySequence("Ctrl+S"));
  save->AutoEnable = false;
  bool saveEnabled = false;
  model.EnableMenuItems = [&] { model.SetEnabled("FileSave", saveEnabled); };
  TestWindow w;
  w.InstallMenuBar(model);
  int saves = 0;
  w.AddMenuHandler("FileSave", [&](int) { return ++saves > 0; });
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  model.UpdateMenus();

  QSignalSpy told(&model, &platform::MenuModel::ModelChanged);
  // The pass disables Save on its way and enables nothing: no change in the end.
  for (int pass = 0; pass < 3; ++pass) model.UpdateMenus();
  model.Changed();
  EXPECT_EQ(told.count(), 0);
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 0);

  saveEnabled = true;
  model.UpdateMenus();
  EXPECT_EQ(told.count(), 1);
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);

  // Fields written directly reach the bar with the next pass or Changed().
  save->Caption = "&Save Show";
  model.UpdateMenus();
  EXPECT_EQ(told.count(), 2);
  file->Append("FileQuit", "&Quit");
  model.Changed();
  EXPECT_EQ(told.count(), 3);
  ASSERT_EQ(w.menuBar()->actions().size(), 1);
  QStringList texts;
  for (QAction* a : w.menuBar()->actions()[0]->menu()->actions()) texts << a->text();
  EXPECT_EQ(texts, QStringList({"&Save Show", "&Quit"}));
}

// With a window in front, a command that neither it nor the application
// handles is disabled; a menu stays a menu while its submenu is empty.
TEST(MenuModel, ACommandNoHandlerTakesIsDisabled) {
  platform::MenuModel model;
  platform::MenuItem* file = model.Root().Append("FileMenu", "&File");
  file->Append("FileSave", "&Save");
  file->Append("FileQuit", "&Quit");
  file->AppendSeparator();
  file->Append("FilePrint", "&Print");
  platform::MenuItem* recent = file->Append("FileRecent", "Open &Recent");
  recent->Append("RecentEntry", "Show.lsh");
  recent->Append("RecentGone", "Old.lsh");
  platform::MenuItem* empty = file->Append("FileEmpty", "&Empty");
  empty->Append("EmptyEntry", "x");
  empty->RemoveAll();
  model.SetApplicationHandler("FileQuit", [](int) { return true; });
  TestWindow w;
  w.AddMenuHandler("FileSave", [](int) { return true; });
  w.AddMenuHandler("RecentEntry", [](int) { return true; });
  const struct {
    const char* item;
    bool enabled;
  } cases[] = {
      {"FileSave", true},    // the window's
      {"FileQuit", true},    // the application's
      {"FilePrint", false},  // nobody's
      {"FileRecent", true},  {"RecentEntry", true}, {"RecentGone", false},
      {"FileEmpty", true},   // emptied, still a menu
      {"FileMenu", true},
  };
  model.DisableUnhandled(&w);
  for (const auto& c : cases) EXPECT_EQ(model.Find(c.item)->Enabled, c.enabled) << c.item;
  EXPECT_TRUE(model.Handles("filesave", &w));
  EXPECT_TRUE(model.Handles("FileQuit", nullptr));
  EXPECT_FALSE(model.Handles("FileSave", nullptr));
  // The auto-enable step gives the items back.
  model.ApplyAutoEnable();
  EXPECT_TRUE(model.Find("FilePrint")->Enabled);
}

TEST(MenuModel, ClearLeavesAnEmptyModelThatTheMenuBarStillFollows) {
  platform::MenuModel model;
  model.Root().Append("FileMenu", "&File")->Append("FileSave", "&Save");
  int handled = 0;
  int enablingPasses = 0;
  model.SetApplicationHandler("FileSave", [&](int) { return ++handled > 0; });
  model.EnableMenuItems = [&] { ++enablingPasses; };
  TestWindow w;
  w.InstallMenuBar(model);
  ASSERT_EQ(w.menuBar()->actions().size(), 1);

  model.Clear();
  EXPECT_EQ(model.Root().Count(), 0);
  EXPECT_EQ(model.Find("FileSave"), nullptr);
  EXPECT_FALSE(model.Dispatch("FileSave"));
  EXPECT_EQ(handled, 0);
  model.UpdateMenus();
  EXPECT_EQ(enablingPasses, 0);
  EXPECT_TRUE(w.menuBar()->actions().isEmpty());

  // Filled again, the same model drives the same bar.
  model.Root().Append("EditMenu", "&Edit")->Append("EditCopy", "&Copy");
  model.Changed();
  ASSERT_EQ(w.menuBar()->actions().size(), 1);
  EXPECT_EQ(w.menuBar()->actions().front()->text(), "&Edit");
}

// A key typed into a text field of a window whose menu keys come first runs
// the menu's command when an enabled command has that key, even one the field
// binds itself (Ctrl+A selects all in a line edit and a text edit on every
// platform); the field keeps the key of a command it answers itself, of a
// command that is off or in a menu that is off, and every key of a window
// that leaves its text fields their bindings.
TEST(Window, MenuKeysComeBeforeATextFieldsOwnBindingsWhereTheWindowAsks) {
  platform::MenuModel model;
  platform::MenuItem* lists = model.Root().Append("ListMenu", "&List");
  lists->Append("ListAdd", "&Add", QKeySequence("Ctrl+A"));
  lists->Append("ListCopy", "&Copy", QKeySequence("Ctrl+C"))->FieldCommand = true;
  lists->Append("ListUndo", "&Undo", QKeySequence("Ctrl+Z"))->Enabled = false;
  platform::MenuItem* off = model.Root().Append("OffMenu", "&Off");
  off->Append("OffNext", "&Next", QKeySequence("Ctrl+Right"));
  off->Enabled = false;

  const struct {
    const char* name;
    bool menuKeysFirst;
    int key;
    const char* command;  // the command the key runs; "" when the field keeps it
  } cases[] = {
      {"an enabled command the field also binds", true, Qt::Key_A, "ListAdd"},
      {"a command the field answers itself", true, Qt::Key_C, ""},
      {"a command that is off", true, Qt::Key_Z, ""},
      {"a command in a menu that is off", true, Qt::Key_Right, ""},
      {"a window that leaves its fields their keys", false, Qt::Key_A, ""},
  };
  for (const auto& c : cases) {
    for (const bool rich : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (rich ? " (text edit)" : " (line edit)"));
      TestWindow w;
      w.InstallMenuBar(model);
      w.SetMenuKeysBeforeTextFields(c.menuKeysFirst);
      QStringList ran;
      for (const char* name : {"ListAdd", "ListCopy", "ListUndo", "OffNext"})
        w.AddMenuHandler(name, [&ran, name](int) {
          ran << QString::fromUtf8(name);
          return true;
        });
      QWidget* field = rich ? static_cast<QWidget*>(new QTextEdit) : new QLineEdit;
      w.PlaceControl(field, "Field", QRect(10, 10, 200, 60), platform::Anchors::LeftTop());
      w.show();
      QApplication::setActiveWindow(&w);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
      field->setFocus();
      QTest::keyClicks(field, "abc");
      QTest::keyClick(field, static_cast<Qt::Key>(c.key), Qt::ControlModifier);
      EXPECT_EQ(ran.join(","), QString::fromUtf8(c.command));
      // What the field did with a key it kept: Ctrl+A selected its text.
      const QString selected = rich ? static_cast<QTextEdit*>(field)->textCursor().selectedText()
                                    : static_cast<QLineEdit*>(field)->selectedText();
      EXPECT_EQ(selected, c.key == Qt::Key_A && !*c.command ? QStringLiteral("abc") : QString());
    }
  }
}
