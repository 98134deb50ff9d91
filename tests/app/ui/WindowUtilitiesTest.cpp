/*
 * Checks the window helpers of GlobalMethods against real widgets, menu models and an offscreen
 * image: the Window menu, closing all windows, the choice alert, the ending ticks, fitting a frame
 * to the screens and the gradient. The window tests work on state shared by the whole process,
 * namely the main menu, Qt's top-level widgets and the WindowsAreClosing flag, so what is open or
 * listed beforehand matters to them. Alerts are answered by a ScriptedResponder, which also
 * records what was shown. The ending and frame rules are tested on a private menu and on made-up
 * screens, so their expected values do not depend on the machine.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <functional>
#include <memory>

#include "app/MainMenu.h"
#include "app/ui/WindowUtilities.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/controls/WindowMenuItem.h"

namespace {

using GlobalMethods::ScreenArea;

// --- Window menu -----------------------------------------------------------

platform::MenuItem& WindowMenu() { return *MainMenu::Menu().Find(QStringLiteral("WindowMenu")); }

QStringList Captions() {
  QStringList captions;
  for (int i = 0; i < WindowMenu().Count(); ++i) captions << WindowMenu().Item(i)->Caption;
  return captions;
}

// Widgets are matched by pointer, which tells apart windows whose captions are equal. A null
// result means either that the item is no WindowMenuItem or that it belongs to none of the
// candidates.
QWidget* BoundWindow(int index, const std::vector<QWidget*>& candidates) {
  WindowMenuItem* entry = WindowMenuItem::From(WindowMenu().Item(index));
  if (!entry) return nullptr;
  for (QWidget* w : candidates)
    if (entry->IsWindow(w)) return w;
  return nullptr;
}

// The tests compare the menu's whole content, so each counts on finding the menu empty when it
// begins.
class WindowMenuTest : public ::testing::Test {
 protected:
  // The window is returned hidden and is owned by the test; a widget must be shown or chosen from
  // the menu before it becomes visible.
  static std::unique_ptr<QWidget> Window(const QString& title) {
    auto w = std::make_unique<QWidget>();
    w->setWindowTitle(title);
    return w;
  }
};

TEST_F(WindowMenuTest, EntriesFollowTheWindowsByIdentity) {
  auto a = Window("Set List"), b = Window("Set List"), c = Window("Lyrics Editor");
  GlobalMethods::AddToWindowMenu(a.get());
  GlobalMethods::AddToWindowMenu(b.get());
  GlobalMethods::AddToWindowMenu(c.get());
  EXPECT_EQ(Captions(), QStringList({"Set List", "Set List", "Lyrics Editor"}));

  // Two windows with one title: the entry of the window that closes goes.
  GlobalMethods::RemoveFromWindowMenu(b.get());
  // Asserted rather than expected, because the next checks read items 0 and 1.
  ASSERT_EQ(WindowMenu().Count(), 2);
  // The captions alone could not show which "Set List" went. The closed window b stays among the
  // candidates, so removing the wrong entry would show up as b here.
  EXPECT_EQ(BoundWindow(0, {a.get(), b.get(), c.get()}), a.get());
  EXPECT_EQ(BoundWindow(1, {a.get(), b.get(), c.get()}), c.get());

  // A window that never added itself changes nothing.
  auto stranger = Window("Set List");
  // The stranger bears the same title as the entry left for a; removal by title would bring the
  // count down to 1.
  GlobalMethods::RemoveFromWindowMenu(stranger.get());
  GlobalMethods::RemoveFromWindowMenu(nullptr);
  EXPECT_EQ(WindowMenu().Count(), 2);
}

TEST_F(WindowMenuTest, RetitledWindowHasOneEntryAtTheEnd) {
  auto main = Window("Quorvane"), editor = Window("Lightshow Editor");
  GlobalMethods::AddToWindowMenu(main.get());
  GlobalMethods::AddToWindowMenu(editor.get());
  // Starting from main, editor, the first round gives editor, Friday and the second editor, Rock &
  // Roll: each removal and re-adding moves the main window behind the editor.
  for (const QString& title : {QStringLiteral("Quorvane - Friday"), QStringLiteral("Quorvane - Rock & Roll")}) {
    GlobalMethods::RemoveFromWindowMenu(main.get());
    main->setWindowTitle(title);
    GlobalMethods::AddToWindowMenu(main.get());
  }
  // A title's "&" is a character of the name, not an access key.
  EXPECT_EQ(Captions(), QStringList({"Lightshow Editor", "Quorvane - Rock && Roll"}));
  EXPECT_EQ(BoundWindow(1, {main.get(), editor.get()}), main.get());
}

TEST_F(WindowMenuTest, WindowAddedTwiceLosesOnlyTheUpperEntry) {
  auto a = Window("A"), b = Window("B");
  GlobalMethods::AddToWindowMenu(a.get());
  GlobalMethods::AddToWindowMenu(b.get());
  GlobalMethods::AddToWindowMenu(a.get());
  // The menu reads A, B, A here. One removal takes index 0 and leaves the later entry for a at
  // index 1.
  GlobalMethods::RemoveFromWindowMenu(a.get());
  EXPECT_EQ(Captions(), QStringList({"B", "A"}));
  EXPECT_EQ(BoundWindow(1, {a.get(), b.get()}), a.get());
}

TEST_F(WindowMenuTest, ChoosingAnEntryShowsItsWindow) {
  auto a = Window("A"), b = Window("B");
  GlobalMethods::AddToWindowMenu(a.get());
  GlobalMethods::AddToWindowMenu(b.get());
  ASSERT_FALSE(b->isVisible());
  // The command is reported as not handled.
  EXPECT_FALSE(MainMenu::Menu().Dispatch(QString::fromLatin1(WindowMenuItem::ItemName), 1));
  EXPECT_TRUE(b->isVisible());
  EXPECT_FALSE(a->isVisible());

  // An entry whose window is gone does nothing.
  a.reset();
  EXPECT_FALSE(MainMenu::Menu().Dispatch(QString::fromLatin1(WindowMenuItem::ItemName), 0));
}

// --- Closing all windows ------------------------------------------------------

class RecordingWindow : public QWidget {
 public:
  // The log is held by reference and must outlive the window, so the tests declare it first. The
  // name goes to the log only and is not set as the window's title.
  RecordingWindow(QString name, QStringList& log, bool refuse = false)
      : name_(std::move(name)), log_(log), refuse_(refuse) {}

 protected:
  // The name is logged before the answer is given, so a refused close counts as asked too. An
  // accepted close merely hides the widget, which is why windows on the stack can still be queried
  // afterwards.
  void closeEvent(QCloseEvent* event) override {
    log_ << name_;
    if (refuse_)
      event->ignore();
    else
      event->accept();
  }

 private:
  QString name_;
  QStringList& log_;
  bool refuse_;
};

class CloseAllWindowsTest : public ::testing::Test {
 protected:
  // Leftover windows would turn up in WindowList and be asked to close. They are hidden, not
  // closed, so that no close handler runs.
  void SetUp() override {
    // Only this test's windows are open.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->hide();
  }
};

TEST_F(CloseAllWindowsTest, ClosesEveryWindowBackMostFirst) {
  QStringList log;
  RecordingWindow a("A", log), b("B", log), c("C", log);
  for (QWidget* w : {static_cast<QWidget*>(&a), static_cast<QWidget*>(&b), static_cast<QWidget*>(&c)}) w->show();
  // B comes to the front last.
  b.activateWindow();
  // Activation depends on the window system, so the active window is also set directly, and the
  // pending events are processed before the order is read.
  QApplication::setActiveWindow(&b);
  QCoreApplication::processEvents();
  const std::vector<QWidget*> order = GlobalMethods::WindowList();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], &b);

  EXPECT_TRUE(GlobalMethods::CloseAllWindows());
  EXPECT_TRUE(GlobalMethods::WindowsAreClosing);
  // The list runs from front to back as B, C, A, and closing walks it from its end.
  EXPECT_EQ(log, QStringList({"A", "C", "B"}));
  EXPECT_FALSE(a.isVisible() || b.isVisible() || c.isVisible());
}

TEST_F(CloseAllWindowsTest, ARefusingWindowIsAskedOnceAndEndsTheClosing) {
  struct Case {
    const char* name;
    bool editorModified;
    QStringList asked;  // in the order asked
    bool aStaysOpen;
  } cases[] = {
      // Back-most first: A closes, the editor refuses, C is never asked.
      {"no unsaved work", false, {"A", "Editor"}, false},
      // The window with unsaved work is asked before the others: its Cancel
      // has closed nothing else.
      {"unsaved work", true, {"Editor"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList log;
    RecordingWindow a("A", log), editor("Editor[*]", log, true), c3("C", log);
    a.show();
    editor.show();
    c3.show();  // front-most
    // This flag is what marks unsaved work. With it set, the editor is asked ahead of A although A
    // lies further back.
    editor.setWindowModified(c.editorModified);
    EXPECT_FALSE(GlobalMethods::CloseAllWindows());
    for (QString& name : log) name.remove(QStringLiteral("[*]"));
    // Comparing the whole log also catches a second question to the editor, which would add
    // another entry.
    EXPECT_EQ(log, c.asked);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(c3.isVisible());
    EXPECT_EQ(a.isVisible(), c.aStaysOpen);
    // The quit has ended: the status palette hides again on its close box.
    EXPECT_FALSE(GlobalMethods::WindowsAreClosing);
    // Hiding sends no close event, so it works on the refusing editor and adds nothing to the log.
    c3.hide();
    editor.hide();
    a.hide();
  }
}

TEST_F(CloseAllWindowsTest, TheSparedWindowIsNeitherAskedNorClosed) {
  QStringList log;
  RecordingWindow main("Main", log), a("A", log);
  main.show();
  a.show();
  // The result is true although the spared window is still open: it does not count as a refusal.
  EXPECT_TRUE(GlobalMethods::CloseAllWindows(&main));
  EXPECT_EQ(log, QStringList({"A"}));
  EXPECT_TRUE(main.isVisible());
  main.hide();
}

// --- The question -------------------------------------------------------------

TEST(ShowChoice, OnlyTheChoiceButtonAnswersTrue) {
  platform::Dialogs::SetAlertSound([] {});
  struct Case {
    QString press;
    bool expected;
  };
  for (const Case& c : {Case{"Cancel", false}, Case{"Save", true}, Case{"", false}}) {
    // A new responder for each case keeps its record to this one alert, as the size check below
    // requires.
    auto responder = testsupport::ScriptedResponder::Install();
    responder->answers = {c.press};
    EXPECT_EQ(GlobalMethods::showChoice("Message", "Explanation", "Save"), c.expected) << c.press.toStdString();
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].texts, QStringList({"Message", "Explanation"}));
    EXPECT_EQ(responder->shown[0].buttons, QStringList({"Save", "Cancel"}));
  }
}

// --- Ending menu ticks ---------------------------------------------------------

const char* const kEndingItems[] = {"EndingStop",        "EndingContinue",
                                    "EndingLoopAndContinue", "EndingLoopAndStop",
                                    "EndingPartialLoopAndContinue", "EndingPartialLoopAndStop"};

// The names come back in the order of kEndingItems, so the expected lists must follow that order.
QStringList Ticked(platform::MenuModel& menu) {
  QStringList ticked;
  for (const char* name : kEndingItems)
    if (menu.Find(name)->Checked) ticked << name;
  return ticked;
}

TEST(CheckEndingMenu, TicksTheItemOfTheCurrentRowOnly) {
  platform::MenuModel menu;
  platform::MenuItem* ending = menu.Root().Append("AudioEnding", "&Ending");
  for (const char* name : kEndingItems) ending->Append(name, name);
  platform::ListBox playlist(nullptr, 33);
  for (const char* mode : {"On", "Off", "LoopGo", "LoopStop", "LoopPartialGo", "LoopPartialStop", "loopstop", "",
                           "Bogus"}) {
    QStringList cells;
    for (int i = 0; i < 33; ++i) cells << QString();
    // Column 9 holds the ending mode; the other 32 cells stay empty. The row numbers in the cases
    // below follow the order of the modes above.
    cells[9] = mode;
    playlist.AddRow(cells);
  }
  struct Case {
    int row;
    QStringList ticked;
  };
  const Case cases[] = {
      {0, {"EndingStop"}},
      {1, {"EndingContinue"}},
      {2, {"EndingLoopAndContinue"}},
      {3, {"EndingLoopAndStop"}},
      {4, {"EndingPartialLoopAndContinue"}},
      {5, {"EndingPartialLoopAndStop"}},
      {6, {"EndingLoopAndStop"}},  // compared without case
      {7, {}},
      {8, {}},
      {-1, {}},  // no row selected
      {9, {}},   // past the last row
  };
  for (const Case& c : cases) {
    // Start from every item ticked: the other five must lose their tick.
    for (const char* name : kEndingItems) menu.SetChecked(name, true);
    GlobalMethods::CheckEndingMenuIn(menu, playlist, c.row);
    EXPECT_EQ(Ticked(menu), c.ticked) << "row " << c.row;
  }

  // During a show the performed row counts, not the selection.
  EXPECT_EQ(GlobalMethods::EndingMenuRow(true, 4, 1), 4);
  EXPECT_EQ(GlobalMethods::EndingMenuRow(false, 4, 1), 1);
  // Outside a show the performed row is ignored, even a negative one, and the selection's -1
  // passes through; CheckEndingMenuIn then ticks nothing.
  EXPECT_EQ(GlobalMethods::EndingMenuRow(false, -2, -1), -1);
}

// --- Fitting a window to the screens --------------------------------------------

TEST(FitWindowToScreens, EdgesAreTestedOneByOneAgainstEveryScreen) {
  // A main screen with a 23-pixel panel on top and a second screen to its right.
  const std::vector<ScreenArea> screens = {{QRect(0, 23, 1440, 877), 1440}, {QRect(1440, 0, 1920, 1080), 1920}};
  const int m = 22;
  // A moved frame starts below the panel and title bar at y 45, is half the main screen's full
  // width, 1440 / 2 = 720, and half the height left, (877 - 22) / 2 = 427 in whole pixels.
  const QRect moved(0, 23 + m, 720, (877 - m) / 2);
  struct Case {
    const char* name;
    QRect frame;
    std::optional<QRect> expected;
  };
  // An edge passes when at least one screen accepts it, and different edges may pass on different
  // screens. The right limit is 1440 + 1920 = 3360, which 2960 + 400 just meets. A top of 44
  // misses the main screen's 45 but passes the second screen's 0 + 22. A bottom of 1200 lies past
  // both 900 and 1080.
  const Case cases[] = {
      {"inside the main screen", QRect(100, 100, 600, 400), std::nullopt},
      {"left edge on one screen, right edge on the other", QRect(1300, 100, 400, 300), std::nullopt},
      {"10 pixels left of every screen", QRect(-10, 100, 400, 300), moved},
      {"right edge exactly at the screens' end", QRect(2960, 100, 400, 300), std::nullopt},
      {"right edge one pixel past it", QRect(2961, 100, 400, 300), moved},
      {"top exactly below the title bar", QRect(100, 23 + m, 400, 300), std::nullopt},
      {"top under the panel", QRect(100, 23 + m - 1, 400, 300), std::nullopt /* passes on screen 2 */},
      {"top above every screen", QRect(100, -1, 400, 300), moved},
      {"bottom past every screen", QRect(100, 900, 400, 300), moved},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlobalMethods::FittedFrame(c.frame, m, screens), c.expected) << c.name;
  }
  EXPECT_EQ(GlobalMethods::FittedFrame(QRect(-500, -500, 10, 10), m, {}), std::nullopt) << "no screen";
}

TEST(FitWindowToScreens, MovesALostWindowOntoTheMainScreen) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  QWidget window;
  window.setGeometry(-5000, -5000, 300, 200);
  // The margin depends on the platform's window frame and may be 0, so the expected geometry is
  // computed from it rather than fixed.
  const int m = GlobalMethods::GetWindowMarginTop(&window);
  EXPECT_GE(m, 0);
  GlobalMethods::FitWindowToScreens(&window);
  const QRect avail = screen->availableGeometry();
  // The width is halved from the full screen but the height from the available area, and x is 0
  // whatever the available area's left edge.
  EXPECT_EQ(window.geometry(), QRect(0, avail.y() + m, screen->geometry().width() / 2, (avail.height() - m) / 2));

  // A window on the screen stays where it is.
  const QRect inside(avail.x() + 10, avail.y() + m + 10, 100, 100);
  window.setGeometry(inside);
  GlobalMethods::FitWindowToScreens(&window);
  EXPECT_EQ(window.geometry(), inside);
}

// --- Gradient ------------------------------------------------------------------

TEST(FillGradientTopToBottom, LinesRunFromTheTopColourTowardsTheBottomColour) {
  QImage image(6, 5, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter g(&image);
  g.setRenderHint(QPainter::Antialiasing, true);
  // Antialiasing and a wide green pen would blur or recolour the lines, so the exact pixel checks
  // show that the function sets its own state, and the checks after the call that it puts this one
  // back.
  g.setPen(QPen(Qt::green, 3));
  // From x 1 to the right edge, 4 lines high.
  GlobalMethods::FillGradientTopToBottom(g, QColor(255, 0, 0), QColor(0, 0, 255), 1, 0, -1, 4);
  // The painter's state is left as it was.
  EXPECT_TRUE(g.testRenderHint(QPainter::Antialiasing));
  EXPECT_EQ(g.pen().color(), QColor(Qt::green));
  EXPECT_EQ(g.pen().widthF(), 3.0);
  // Nothing for a height of 0.
  GlobalMethods::FillGradientTopToBottom(g, Qt::black, Qt::black, 0, 4, 6, 0);
  g.end();

  const QColor expected[] = {QColor(255, 0, 0), QColor(191, 0, 63), QColor(127, 0, 127), QColor(63, 0, 191)};
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(image.pixelColor(0, y), QColor(Qt::white)) << "left of x";
    for (int x = 1; x < 6; ++x) EXPECT_EQ(image.pixelColor(x, y), expected[y]) << x << "," << y;
  }
  // Row 4 is also where the black gradient of height 0 was aimed, so white here proves that it
  // drew nothing.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(image.pixelColor(x, 4), QColor(Qt::white)) << "below the gradient";
}

}  // namespace
