// Presses on the button canvas: the hit test on a button's shape, the
// announced selection, which presses count as a double press (on the hand
// clock), dragging a button to another cell while positions are movable,
// and the contextual menu's page moves and colours, with the layout written
// back into the playlist rows.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMouseEvent>

#include "platform/Clock.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "playlist/ButtonViewGrid.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SongButtonLook.h"
#include "ui/buttonview/ButtonViewCanvas.h"

namespace {

// Sends hand-made mouse events to a ButtonViewCanvas and checks what it reports through its
// callbacks and writes into the playlist rows and the directory. PointerCanvas makes the mouse
// handlers callable, and the fixture hangs counters on the callbacks and lends the canvas its two
// lists. A test calls Build first, which fills the rows and the buttons from the same positions,
// then plays presses, moves and releases. Time stands still until a test advances the hand clock.
// Buttons count from 1 and rows from 0, so button n belongs to row n - 1.
class PointerCanvas : public ButtonViewCanvas {
 public:
  using ButtonViewCanvas::mouseMoveEvent;
  using ButtonViewCanvas::mousePressEvent;
  using ButtonViewCanvas::mouseReleaseEvent;
};

// GoogleTest makes a new fixture for each test, so the lists and counters start empty. The clock
// and the menu chooser are set through static calls and outlive the fixture, so TearDown has to
// put them back.
struct PointerFixture : ::testing::Test {
  PointerCanvas canvas;
  platform::ListBox rows{nullptr, PlaylistRow::ColumnCount};
  platform::ListBox directory{nullptr, 4};
  platform::HandClock* clock = nullptr;
  QList<qint32> pressed;
  int doubles = 0;
  int saves = 0;
  int marks = 0;

  void SetUp() override {
    clock = &platform::Clock::InstallHandClock(5'000'000);
    canvas.resize(300, 120);  // 3 rows x 2 columns of 40 px buttons a page
    canvas.SongButtonPressed = [this](qint32 n) { pressed << n; };
    canvas.DoubleClick = [this] { ++doubles; };
    canvas.SaveLayout = [this] { ++saves; };
    canvas.MarkToBeSaved = [this] { ++marks; };
    canvas.PlaylistRows = &rows;
    canvas.Directory = &directory;
  }
  void TearDown() override {
    // The chooser a test installs may capture that test's locals by reference, so it must not stay
    // in place once the test has ended.
    platform::ContextualMenu::SetChooser({});
    platform::Clock::UseRealClock();
  }

  // One playlist row per position with the layout "40,2,position,0".
  void Build(const QList<qint32>& positions) {
    QStringList titles;
    for (qsizetype i = 0; i < positions.size(); ++i) {
      QStringList cells(PlaylistRow::ColumnCount);
      cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(i + 1);
      cells[PlaylistRow::ButtonViewConfig] = QStringLiteral("40,2,%1,0").arg(positions.at(i));
      rows.AddRow(cells);
      titles << cells[PlaylistRow::Song];
    }
    // The canvas gets the same titles and positions as the rows, with colour 0 for each button.
    // The check pins the page size the tests count on: 120 / 40 = 3 rows, times 2 columns, is 6.
    // ASSERT_EQ returns from the function it stands in, so Build must stay void.
    canvas.SetupButtons(titles, positions, QList<qint32>(positions.size(), 0), 40, 2);
    ASSERT_EQ(canvas.Grid().PerPage(), 6);
  }
  // Looks the button up at each call, so the result follows a drag or a move. A test that needs
  // the earlier place must store it beforehand. The number must name an existing button, since the
  // pointer is used directly.
  QRect RectOf(qint32 n) const {
    const auto* b = canvas.Grid().Button(n);
    return ButtonViewGrid::PictureRect(b->x, b->y, canvas.Grid().ButtonWidth, canvas.Grid().ButtonHeight);
  }
  QPoint BodyOf(qint32 n) const { return RectOf(n).center(); }

  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
    // Qt leaves the button just let go out of the held buttons of a release event, so a release
    // carries none here.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(at), button, held, modifiers);
    if (type == QEvent::MouseButtonPress)
      canvas.mousePressEvent(&event);
    else if (type == QEvent::MouseMove)
      canvas.mouseMoveEvent(&event);
    else
      canvas.mouseReleaseEvent(&event);
  }
  void Click(QPoint at) {
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
  }
  // Goes through the midpoint before the target, so the canvas sees the pointer under way and not
  // just a jump to the end.
  void Drag(QPoint from, QPoint to) {
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton);
  }
  QStringList Layouts() const {
    QStringList out;
    for (int r = 0; r < rows.RowCount(); ++r) out << rows.Cell(r, PlaylistRow::ButtonViewConfig);
    return out;
  }
  // Listed by button number, not by cell: {1, 6, 2} says that button 2 sits at position 6 and
  // button 3 at position 2.
  QList<qint32> Positions() const {
    QList<qint32> out;
    for (qint32 n = 1; n <= canvas.Grid().ButtonCount(); ++n) out << canvas.Grid().Button(n)->ButtonPositionNumber;
    return out;
  }
};

TEST_F(PointerFixture, APressOnTheShapeSelectsAndAnnouncesTheButton) {
  Build({1, 2, 3, 4, 5, 6, 7});
  Click(BodyOf(4));
  EXPECT_EQ(pressed, QList<qint32>{4});
  EXPECT_EQ(canvas.SelectedButtonNumber(), 4);

  // The corner of the rectangle lies outside the rounded shape.
  const QRect r = RectOf(2);
  Click(r.topLeft());
  // The transparent gap at the button's right end is no hit either.
  Click(QPoint(r.left() + SongButtonLook::TransparentFrom(r.width(), r.height()) + 1, r.center().y()));
  EXPECT_EQ(pressed, QList<qint32>{4}) << "no press reported off the shape";
  EXPECT_EQ(canvas.SelectedButtonNumber(), 4) << "the selection stays";

  // Button 7 is on page 2, under the cell of button 1: it never hits here.
  Click(BodyOf(1));
  EXPECT_EQ(pressed, (QList<qint32>{4, 1}));
}

TEST_F(PointerFixture, OnlyAnOrdinaryPressOnAButtonSoonAfterAReleaseIsADoublePress) {
  Build({1, 2, 3, 4});
  const struct {
    const char* name;
    qint64 pauseMicroseconds;
    bool onButton;
    bool contextual;
    int doubles;
  } cases[] = {
      {"0.25 s later on the button", 250'000, true, false, 1},
      {"0.35 s later on the button", 350'000, true, false, 0},
      {"just under 0.3 s", 299'999, true, false, 1},
      {"exactly 0.3 s", 300'000, true, false, 0},
      {"soon, but on empty space", 100'000, false, false, 0},
      {"soon, but contextual", 100'000, true, true, 0},
  };
  platform::ContextualMenu::SetChooser([](QMenu&) -> QAction* { return nullptr; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Five seconds part the cases, so the opening click cannot pair with the release of the case
    // before. That click is on button 1 and the timed press on button 2, so a double press does
    // not need the same button twice.
    clock->Advance(5'000'000);
    Click(BodyOf(1));
    doubles = 0;
    clock->Advance(c.pauseMicroseconds);
    // Button 4 heads column 2, and a point 20 px below it falls in the cell of position 5, which
    // is empty with four buttons.
    const QPoint at = c.onButton ? BodyOf(2) : QPoint(RectOf(4).center().x(), RectOf(4).bottom() + 20);
    if (c.contextual)
      Send(QEvent::MouseButtonPress, at, Qt::RightButton);
    else
      Click(at);
    EXPECT_EQ(doubles, c.doubles);
  }
  // A press on empty space records no release: the next press is no double.
  clock->Advance(5'000'000);
  const QPoint empty(RectOf(4).center().x(), RectOf(4).bottom() + 20);
  Click(empty);
  doubles = 0;
  clock->Advance(100'000);
  Click(BodyOf(2));
  EXPECT_EQ(doubles, 0);
}

TEST_F(PointerFixture, WithPositionsLockedADragMovesNothing) {
  Build({1, 2, 3, 4, 5});
  // Build leaves PositionEditingEnabled alone, so this test rests on its being off by default.
  const QRect home = RectOf(2);
  Drag(BodyOf(2), RectOf(5).center());
  EXPECT_EQ(Positions(), (QList<qint32>{1, 2, 3, 4, 5}));
  EXPECT_EQ(saves + marks, 0);
  EXPECT_EQ(RectOf(2), home) << "the button did not follow the pointer";
  EXPECT_EQ(pressed, QList<qint32>{2}) << "the press still selects";
}

TEST_F(PointerFixture, ADropOnAnotherCellInsertsTheButtonAndWritesTheLayoutBack) {
  Build({1, 2, 3, 4, 5});
  canvas.PositionEditingEnabled = true;
  int layoutPasses = 0;
  canvas.ButtonLayoutChanged = [&] { ++layoutPasses; };
  // Cell 6 (row 3 of column 2) is empty.
  const QRect cell6 = canvas.Grid().CellRect(2, 3);
  Drag(BodyOf(2), cell6.center());
  // Taking button 2 out of position 2 moves buttons 3, 4 and 5 down to 2, 3 and 4. Button 2 then
  // takes position 6, and position 5 stays empty. Four positions changed, hence the four marks
  // below.
  EXPECT_EQ(Positions(), (QList<qint32>{1, 6, 2, 3, 4}));
  EXPECT_EQ(Layouts(), (QStringList{"40,2,1,0", "40,2,6,0", "40,2,2,0", "40,2,3,0", "40,2,4,0"}));
  EXPECT_EQ(layoutPasses, 1);
  EXPECT_EQ(saves, 1) << "the layout is kept once, after the whole move";
  EXPECT_EQ(marks, 4) << "every changed position marks the playlist";
  EXPECT_EQ(directory.Cell(1, 1), "6") << "the directory follows the move";
  const QRect placed = RectOf(2);
  EXPECT_EQ(placed.topLeft(), cell6.topLeft()) << "the dropped button sits in its new cell";
}

TEST_F(PointerFixture, AReleaseOutsideTheGridOrOnItsOwnCellPutsTheButtonBack) {
  Build({1, 2, 3, 4, 5});
  canvas.PositionEditingEnabled = true;
  const QPoint home = RectOf(3).center();
  // The points lie left of, above, right of and below the 300 x 120 canvas, and the last is a few
  // pixels off the start within the same cell. The rounds share one canvas, so each also needs the
  // button back home from the round before.
  for (const QPoint& to : {QPoint(-20, 10), QPoint(10, -20), QPoint(400, 10), QPoint(10, 300), home + QPoint(5, 3)}) {
    SCOPED_TRACE(testing::Message() << to.x() << "," << to.y());
    Drag(home, to);
    EXPECT_EQ(Positions(), (QList<qint32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(RectOf(3).center(), home);
  }
  EXPECT_EQ(saves + marks, 0) << "nothing written";
}

TEST_F(PointerFixture, ButtonsBuiltAnewWhileOneIsHeldAreNotMoved) {
  Build({1, 2, 3});
  canvas.PositionEditingEnabled = true;
  Send(QEvent::MouseButtonPress, BodyOf(1), Qt::LeftButton);
  // The rebuild falls between press and release. The release over the cell of button 3 would
  // otherwise be a drop that moves button 1.
  canvas.SetupButtons({"x", "y", "z"}, {1, 2, 3}, {0, 0, 0}, 40, 2);
  Send(QEvent::MouseButtonRelease, RectOf(3).center(), Qt::LeftButton);
  EXPECT_EQ(Positions(), (QList<qint32>{1, 2, 3}));
  EXPECT_EQ(saves + marks, 0);
}

TEST_F(PointerFixture, TheContextualMenuMovesAButtonAcrossPagesAndColoursIt) {
  Build({1, 2, 3, 4, 5, 6, 7, 8});  // pages of 6: two pages
  QStringList offered;
  QString choose;
  int pick = -1;
  // Stands in for the user's choice: it records the item texts, then picks by text if choose is
  // set, else by index. A negative pick returns null, which dismisses the menu.
  platform::ContextualMenu::SetChooser([&](QMenu& menu) -> QAction* {
    offered.clear();
    const QList<QAction*> items = menu.actions();
    for (QAction* a : items) offered << a->text();
    if (!choose.isEmpty()) return platform::ContextualMenu::FindItem(menu, {choose});
    return pick >= 0 ? items.value(pick) : nullptr;
  });

  choose = "Send to Next Page";
  Send(QEvent::MouseButtonPress, BodyOf(2), Qt::RightButton);
  EXPECT_EQ(offered, (QStringList{"Send to Next Page", "", "", "", "", "", ""}));
  EXPECT_EQ(pressed, QList<qint32>{2}) << "the press selects its button before the menu opens";
  // Button 2 goes to position 7, the first of page 2. Buttons 3 to 7 close the gap by moving from
  // 3..7 to 2..6, and button 8 keeps its place.
  EXPECT_EQ(Positions(), (QList<qint32>{1, 7, 2, 3, 4, 5, 6, 8}));
  EXPECT_EQ(rows.Cell(6, PlaylistRow::ButtonViewConfig), "40,2,6,0") << "the first of page 2 ends page 1";
  EXPECT_EQ(saves, 1);

  canvas.Grid().DisplayedPage = 2;
  canvas.ShowButtonsAppropriateForPage();
  choose = "Send to Previous Page";
  Send(QEvent::MouseButtonPress, BodyOf(8), Qt::RightButton);  // position 8
  EXPECT_EQ(offered.first(), "Send to Previous Page");
  // Button 8 takes position 6, the last of page 1. Button 7 is pushed from 6 to 7 and button 2
  // from 7 to 8.
  EXPECT_EQ(Positions(), (QList<qint32>{1, 8, 2, 3, 4, 5, 7, 6}));

  // The third colour of a teal button on page 1 (Ctrl+press counts too).
  canvas.Grid().DisplayedPage = 1;
  canvas.ShowButtonsAppropriateForPage();
  choose.clear();
  // Item 0 is the page move, so item 3 is the swatch of colour 2, counting colours from 0. The
  // colour is the last number of the layout text.
  pick = 2 + 1;  // one page item, then the swatches
  saves = 0;
  Send(QEvent::MouseButtonPress, BodyOf(3), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(canvas.Grid().Button(3)->ButtonColor, 2);
  EXPECT_EQ(rows.Cell(2, PlaylistRow::ButtonViewConfig), "40,2,2,2");
  EXPECT_EQ(saves, 1);

  // Dismissed, or on empty space: nothing changes.
  pick = -1;
  const QStringList before = Layouts();
  Send(QEvent::MouseButtonPress, BodyOf(1), Qt::RightButton);
  // Emptied after the first menu, so a list still empty after the next press proves that the
  // chooser was not called.
  offered.clear();
  const QRect left = RectOf(1);
  Send(QEvent::MouseButtonPress, QPoint(left.right() + 5, left.center().y()), Qt::RightButton);  // between columns
  EXPECT_TRUE(offered.isEmpty()) << "no menu off the buttons";
  EXPECT_EQ(Layouts(), before);
}

TEST_F(PointerFixture, SelectionAndPlayingMarksAreEachOnOneButton) {
  Build({1, 2, 3});
  canvas.SetButtonSelected(2);
  canvas.SetButtonPlaying(3);
  canvas.SetButtonSelected(1);
  EXPECT_EQ(canvas.SelectedButtonNumber(), 1);
  EXPECT_FALSE(canvas.Grid().Button(2)->Selected);
  // Number 0 names no button, so this takes the playing mark off without setting another.
  canvas.SetButtonPlaying(0);
  for (qint32 n = 1; n <= 3; ++n) EXPECT_FALSE(canvas.Grid().Button(n)->PlayingSong) << n;
  // With three buttons, 4 is out of range: the old selection is dropped and -1 reports none.
  canvas.SetButtonSelected(4);
  EXPECT_EQ(canvas.SelectedButtonNumber(), -1);
}

}  // namespace
