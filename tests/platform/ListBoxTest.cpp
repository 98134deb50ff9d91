// The list control: clicks through the view, column widths, sorting by the
// headings, painting hooks, editing and the rows of a source.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/EventGuard.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/windows/DropOnList.h"
#include "tests/support/TableRows.h"

using platform::ListBox;

namespace {

using testsupport::Column0Of;
using testsupport::FillRows;
using testsupport::SelectedRowsOf;

// A shown list with a laid-out view.
class ShownList {
 public:
  explicit ShownList(int columns = 2, int rows = 5) : list(nullptr, columns) {
    list.SetHasHeading(true);
    list.SetDefaultRowHeight(24);
    FillRows(list, rows);
    list.resize(300, 240);
    list.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    view = list.View();
    QApplication::processEvents();
  }
  QPoint CellCenter(int row, int column) const {
    return view->visualRect(view->model()->index(row, column)).center();
  }
  void Click(int row, int column, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, CellCenter(row, column));
  }
  void ClickHeading(int column) {
    QHeaderView* h = view->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
  }
  QImage Grab() { return view->viewport()->grab().toImage(); }

  ListBox list;
  QTableView* view = nullptr;
};

// The Change rules, the cells and the sort order are the table's own
// (CellTableTest.cpp); these tests take the list as a window shows it.

// --- column widths --------------------------------------------------------------------

struct WidthCase {
  const char* name;
  const char* widths;
  int columns;
  int total;
  std::vector<int> expected;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class ListBoxColumnWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ListBoxColumnWidths, ComputesPixels) {
  const WidthCase& c = GetParam();
  EXPECT_EQ(ListBox::ComputeColumnWidths(QString::fromUtf8(c.widths), c.columns, c.total), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListBoxColumnWidths,
    ::testing::Values(
        WidthCase{"Mixed", "40,*,0,25%", 4, 400, {40, 260, 0, 100}},
        WidthCase{"EmptyTextSharesEqually", "", 3, 300, {100, 100, 100}},
        WidthCase{"WeightedShares", "*,2*", 2, 300, {100, 200}},
        WidthCase{"LibraryList", "100%,0%", 2, 188, {188, 0}},
        WidthCase{"PlaylistDesign", "32,0,125,32", 4, 682, {32, 0, 125, 32}},
        WidthCase{"BlanksAroundEntries", " 40 , * ", 2, 300, {40, 260}},
        WidthCase{"BlankEntriesAreShares", ",,", 3, 90, {30, 30, 30}},
        WidthCase{"MissingEntriesAreShares", "50", 3, 250, {50, 100, 100}},
        WidthCase{"ExtraEntriesIgnored", "10,20,30", 2, 500, {10, 20}},
        WidthCase{"MalformedIsAShare", "abc,50", 2, 200, {150, 50}},
        WidthCase{"NegativeIsAShare", "-5,50", 2, 200, {150, 50}},
        WidthCase{"JunkSuffixesAreShares", "10px,%,*x,x*", 4, 400, {100, 100, 100, 100}},
        WidthCase{"NotFiniteIsAShare", "nan,inf%,1e999", 3, 90, {30, 30, 30}},
        WidthCase{"FractionsTruncate", "12.7,50%", 2, 101, {12, 50}},
        WidthCase{"FixedBeyondTotalLeavesSharesNothing", "300,*", 2, 200, {300, 0}},
        WidthCase{"HalvesOfFiftyPercentWithHiddenRest", "50%,50%", 4, 300, {150, 150, 0, 0}},
        WidthCase{"NoWidth", "*,50%", 2, 0, {0, 0}},
        WidthCase{"NegativeWidth", "*,20", 2, -50, {0, 20}},
        WidthCase{"HugeNumbersAreCapped", "99999999999,*", 2, 100, {100000, 0}}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST(ListBoxColumnWidthsRounding, SharesFillTheRestExactly) {
  for (int total : {100, 101, 7, 999}) {
    const std::vector<int> w = ListBox::ComputeColumnWidths(QStringLiteral("*,*,*,10"), 4, total);
    EXPECT_EQ(w[0] + w[1] + w[2], std::max(0, total - 10)) << total;
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(w[i] - (total - 10) / 3), 1) << total;
  }
}

TEST(ListBoxColumnWidthsView, ViewUsesTheWidthsAndHidesZeroColumns) {
  ShownList s(4);
  s.list.SetColumnWidths(QStringLiteral("40,*,0,25%"));
  QApplication::processEvents();
  const int inner = s.view->viewport()->width();
  const std::vector<int> expected = ListBox::ComputeColumnWidths(QStringLiteral("40,*,0,25%"), 4, inner);
  EXPECT_EQ(s.list.ColumnWidthsFor(inner), expected);
  EXPECT_EQ(s.view->columnWidth(0), 40);
  EXPECT_EQ(s.view->columnWidth(1), expected[1]);
  EXPECT_TRUE(s.view->isColumnHidden(2));
  EXPECT_EQ(s.view->columnWidth(3), expected[3]);
  EXPECT_EQ(s.list.ColumnWidthActual(3), expected[3]);

  s.list.resize(500, 240);
  QApplication::processEvents();
  const int wider = s.view->viewport()->width();
  EXPECT_EQ(s.view->columnWidth(1), ListBox::ComputeColumnWidths(QStringLiteral("40,*,0,25%"), 4, wider)[1]);
}

// --- sorting ----------------------------------------------------------------------

TEST(ListBoxSort, HeadingClickSortsReversesAndCanBeStopped) {
  ShownList s(2, 0);
  for (const char* t : {"b", "c", "a"}) s.list.AddRow(QString::fromUtf8(t));
  QApplication::processEvents();
  std::vector<std::string> log;
  bool stopHeading = false;
  bool handlerSorts = false;
  s.list.HeaderPressed = [&](int column) {
    log.push_back("pressed " + std::to_string(column));
    return stopHeading;
  };
  s.list.SortColumn = [&](int column) {
    log.push_back("sort " + std::to_string(column));
    return handlerSorts;
  };

  s.ClickHeading(0);
  EXPECT_EQ(s.list.SortedColumn(), 0);
  EXPECT_EQ(Column0Of(s.list), (QStringList{"a", "b", "c"}));
  s.ClickHeading(0);  // the sort column again: reversed
  EXPECT_EQ(s.list.ColumnSortDirection(0), ListBox::SortDescending);
  EXPECT_EQ(Column0Of(s.list), (QStringList{"c", "b", "a"}));
  EXPECT_EQ(log, (std::vector<std::string>{"pressed 0", "sort 0", "pressed 0", "sort 0"}));

  stopHeading = true;
  s.ClickHeading(0);
  EXPECT_EQ(s.list.ColumnSortDirection(0), ListBox::SortDescending);
  EXPECT_EQ(Column0Of(s.list), (QStringList{"c", "b", "a"}));

  stopHeading = false;
  handlerSorts = true;  // the handler claims the sort: the list leaves the rows
  s.ClickHeading(0);
  EXPECT_EQ(s.list.ColumnSortDirection(0), ListBox::SortAscending);
  EXPECT_EQ(Column0Of(s.list), (QStringList{"c", "b", "a"}));
}

TEST(ListBoxSort, MouseDownCanClaimAHeadingPress) {
  ShownList s;
  int pressed = 0;
  QPoint at;
  s.list.MouseDown = [&](int x, int y) {
    at = QPoint(x, y);
    return y < 18 + 4;  // the heading strip, as the library list claims it
  };
  s.list.HeaderPressed = [&](int) {
    ++pressed;
    return true;
  };
  s.ClickHeading(0);
  EXPECT_EQ(pressed, 0);
  EXPECT_LT(at.y(), s.list.HeaderHeight() + 2);
}

// --- clicks through the view ----------------------------------------------------------

TEST(ListBoxView, UserClickRaisesCellClickBeforeChange) {
  ShownList s;
  std::vector<std::string> log;
  QPoint inCell;
  s.list.CellClick = [&](int row, int column, int x, int y) {
    log.push_back("click " + std::to_string(row) + "," + std::to_string(column) + " selected " +
                  std::to_string(s.list.ListIndex()));
    inCell = QPoint(x, y);
    return false;
  };
  s.list.Change = [&] { log.push_back("change " + std::to_string(s.list.ListIndex())); };
  s.Click(2, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"click 2,1 selected -1", "change 2"}));
  const QRect cell = s.view->visualRect(s.view->model()->index(2, 1));
  EXPECT_EQ(inCell, s.CellCenter(2, 1) - cell.topLeft());

  log.clear();
  s.Click(2, 0);  // the row already selected
  EXPECT_EQ(log, (std::vector<std::string>{"click 2,0 selected 2"}));
}

TEST(ListBoxView, CellClickAnsweringTrueKeepsTheSelection) {
  ShownList s;
  s.list.SetListIndex(1);
  int changes = 0;
  s.list.Change = [&] { ++changes; };
  s.list.CellClick = [](int, int column, int, int) { return column == 1; };
  s.Click(3, 1);
  EXPECT_EQ(s.list.ListIndex(), 1);
  EXPECT_EQ(changes, 0);
  s.Click(3, 0);
  EXPECT_EQ(s.list.ListIndex(), 3);
  EXPECT_EQ(changes, 1);
}

TEST(ListBoxView, MouseDownClaimsThePressBeforeCellClick) {
  ShownList s;
  int clicks = 0;
  std::vector<std::pair<QPoint, bool>> downs;
  s.list.MouseDown = [&](int x, int y) {
    downs.push_back({QPoint(x, y), s.list.IsContextualClick()});
    return true;
  };
  s.list.CellClick = [&](int, int, int, int) {
    ++clicks;
    return false;
  };
  s.Click(1, 0);
  QTest::mouseClick(s.view->viewport(), Qt::RightButton, {}, s.CellCenter(1, 0));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(s.list.ListIndex(), -1);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_FALSE(downs[0].second);
  EXPECT_TRUE(downs[1].second);
  // List coordinates: the row found from them is the clicked row.
  EXPECT_EQ(s.list.RowFromXY(downs[0].first.x(), downs[0].first.y()), 1);
  EXPECT_FALSE(s.list.IsContextualClick());
}

TEST(ListBoxView, ClickBelowTheLastRowClearsUnlessASelectionIsRequired) {
  ShownList s(2, 3);
  s.list.SetListIndex(1);
  int changes = 0;
  s.list.Change = [&] { ++changes; };
  const QPoint below(20, s.view->viewport()->height() - 5);
  s.list.SetRequiresSelection(true);
  QTest::mouseClick(s.view->viewport(), Qt::LeftButton, {}, below);
  EXPECT_EQ(s.list.ListIndex(), 1);
  s.list.SetRequiresSelection(false);
  QTest::mouseClick(s.view->viewport(), Qt::LeftButton, {}, below);
  EXPECT_EQ(s.list.ListIndex(), -1);
  EXPECT_EQ(changes, 1);
}

TEST(ListBoxView, MultipleSelectionWithModifiers) {
  ShownList s(2, 6);
  s.list.SetSelectionType(ListBox::SelectionMultiple);
  int changes = 0;
  s.list.Change = [&] { ++changes; };
  s.Click(3, 0);
  s.Click(1, 0, Qt::ControlModifier);
  EXPECT_EQ(SelectedRowsOf(s.list), (std::vector<int>{1, 3}));
  EXPECT_EQ(s.list.ListIndex(), 1);
  s.Click(4, 0, Qt::ShiftModifier);  // from the last clicked row
  EXPECT_EQ(SelectedRowsOf(s.list), (std::vector<int>{1, 2, 3, 4}));
  s.Click(2, 0, Qt::ControlModifier);
  EXPECT_EQ(SelectedRowsOf(s.list), (std::vector<int>{1, 3, 4}));
  s.Click(3, 0);  // a plain click on a selected row narrows to it
  EXPECT_EQ(SelectedRowsOf(s.list), (std::vector<int>{3}));
  EXPECT_EQ(changes, 5);
}

TEST(ListBoxView, DoubleClickAndKeys) {
  ShownList s;
  int doubles = 0;
  s.list.DoubleClick = [&] { ++doubles; };
  QTest::mouseDClick(s.view->viewport(), Qt::LeftButton, {}, s.CellCenter(1, 0));
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(s.list.ListIndex(), 1);

  int changes = 0;
  s.list.Change = [&] { ++changes; };
  QTest::keyClick(s.view, Qt::Key_Down);
  EXPECT_EQ(s.list.ListIndex(), 2);
  bool handle = true;
  s.list.KeyDown = [&](QKeyEvent& key) { return handle && key.key() == Qt::Key_Down; };
  QTest::keyClick(s.view, Qt::Key_Down);
  EXPECT_EQ(s.list.ListIndex(), 2);
  handle = false;
  QTest::keyClick(s.view, Qt::Key_Up);
  EXPECT_EQ(s.list.ListIndex(), 1);
  EXPECT_EQ(changes, 2);
}

TEST(ListBoxView, DraggingRowsReordersThemWithoutChange) {
  ShownList s(2, 5);
  s.list.SetEnableDragReorder(true);
  int changes = 0;
  s.list.Change = [&] { ++changes; };
  std::vector<int> positions;
  bool handled = false;
  s.list.DragReorderRows = [&](int newPosition, int parent) {
    EXPECT_EQ(parent, -1);
    positions.push_back(newPosition);
    return handled;
  };
  auto drag = [&](int from, int toRowBottomHalf, QPoint shift = QPoint()) {
    QWidget* vp = s.view->viewport();
    const QPoint start = s.CellCenter(from, 0);
    const QRect target = s.view->visualRect(s.view->model()->index(toRowBottomHalf, 0));
    const QPoint end = QPoint(target.center().x(), target.bottom() - 2) + shift;
    QTest::mousePress(vp, Qt::LeftButton, {}, start);
    QMouseEvent move1(QEvent::MouseMove, QPointF(start + QPoint(0, 10)), vp->mapToGlobal(QPointF(start + QPoint(0, 10))),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move1);
    QMouseEvent move2(QEvent::MouseMove, QPointF(end), vp->mapToGlobal(QPointF(end)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(vp, &move2);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, end);
  };
  drag(1, 3);  // row 1 dropped below row 3
  EXPECT_EQ(positions, std::vector<int>{3});
  EXPECT_EQ(Column0Of(s.list), (QStringList{"r0", "r2", "r3", "r1", "r4"}));
  EXPECT_EQ(s.list.ListIndex(), 3);  // the dragged row, still selected
  EXPECT_EQ(changes, 1);             // only its selection at the press

  handled = true;  // the handler takes over: nothing moves
  drag(3, 4);
  EXPECT_EQ(positions, (std::vector<int>{3, 4}));
  EXPECT_EQ(Column0Of(s.list), (QStringList{"r0", "r2", "r3", "r1", "r4"}));

  // Released outside the list (over another control): nothing is reordered.
  handled = false;
  drag(1, 3, QPoint(-s.view->viewport()->width() - 20, 0));
  EXPECT_EQ(positions, (std::vector<int>{3, 4}));
  EXPECT_EQ(Column0Of(s.list), (QStringList{"r0", "r2", "r3", "r1", "r4"}));
}

// --- painting ----------------------------------------------------------------------

TEST(ListBoxPaint, HooksPaintCellsAndTheRowsBelowTheLast) {
  ShownList s(2, 2);
  s.list.SetColumnWidths(QStringLiteral("*,*"));
  s.list.SetListIndex(1);
  std::vector<int> backgroundRows;
  QSize cellSize;
  s.list.CellBackgroundPaint = [&](QPainter& g, int row, int column) {
    backgroundRows.push_back(row);
    if (row == 0 && column == 0) cellSize = ListBox::CellSize(g);
    if (row == 1) return true;  // the selected row: no list highlight
    g.fillRect(QRect(QPoint(0, 0), ListBox::CellSize(g)), row % 2 ? QColor(0, 0, 255) : QColor(255, 0, 0));
    return false;
  };
  std::vector<QPoint> textAt;
  s.list.CellTextPaint = [&](QPainter& g, int row, int column, int x, int y) {
    if (row == 0 && column == 1) textAt.push_back(QPoint(x, y));
    g.setPen(QColor(0, 255, 0));  // the list draws the text in this colour
    return column == 0;
  };
  s.list.SetCell(0, 1, QStringLiteral("WWWW"));
  const QImage image = s.Grab();

  const QRect r0 = s.view->visualRect(s.view->model()->index(0, 0));
  const QRect r1 = s.view->visualRect(s.view->model()->index(1, 0));
  EXPECT_EQ(cellSize, r0.size());
  EXPECT_EQ(image.pixelColor(r0.left() + 2, r0.top() + 2), QColor(255, 0, 0));
  // Selected row 1: painted by no one, so the list's base, not its highlight.
  EXPECT_NE(image.pixelColor(r1.left() + 2, r1.top() + 2), s.view->palette().color(QPalette::Highlight));
  // Rows below the last one are offered to the hook: row 2 is red, row 3 blue.
  const int h = r0.height();
  EXPECT_EQ(image.pixelColor(r0.left() + 2, r1.top() + h + 2), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(r0.left() + 2, r1.top() + 2 * h + 2), QColor(0, 0, 255));
  EXPECT_NE(std::find(backgroundRows.begin(), backgroundRows.end(), 3), backgroundRows.end());

  // Column 1's text was left to the list: drawn green, from the hook's pen.
  ASSERT_FALSE(textAt.empty());
  const QRect c01 = s.view->visualRect(s.view->model()->index(0, 1));
  int green = 0;
  for (int x = c01.left(); x <= c01.right(); ++x)
    for (int y = c01.top(); y <= c01.bottom(); ++y) {
      const QColor c = image.pixelColor(x, y);
      if (c.green() > 150 && c.red() < 100 && c.blue() < 100) ++green;
    }
  EXPECT_GT(green, 5);
  EXPECT_GT(textAt.back().y(), 0);
  EXPECT_LT(textAt.back().y(), h);
}

// A text hook that leaves the text to the list may have changed the font or
// the cell's text: the list places and draws what the cell then shows.
TEST(ListBoxPaint, TheTextIsPlacedAgainOnlyForTheFontOrTextTheHookChanged) {
  ShownList s(1, 3);
  s.list.SetColumnWidths(QStringLiteral("*"));
  s.list.SetColumnAlignment(0, ListBox::AlignRight);
  for (int row = 0; row < 3; ++row) s.list.SetCell(row, 0, QStringLiteral("WW"));
  s.list.CellTextPaint = [&](QPainter& g, int row, int column, int, int) {
    g.setPen(QColor(0, 0, 0));
    if (row == 1) {
      QFont wide = g.font();
      wide.setPixelSize(20);
      g.setFont(wide);
    }
    const QString longer = QStringLiteral("WWWWWW");
    if (row == 2 && s.list.Cell(row, column) != longer) s.list.SetCell(row, column, longer);
    return false;
  };
  const QImage image = s.Grab();
  // The leftmost dark pixel of each row's text.
  const auto textLeft = [&](int row) {
    const QRect cell = s.view->visualRect(s.view->model()->index(row, 0));
    for (int x = cell.left(); x <= cell.right(); ++x)
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        if (image.pixelColor(x, y).lightness() < 100) return x;
    return cell.right() + 1;
  };
  const QRect cell = s.view->visualRect(s.view->model()->index(0, 0));
  ASSERT_LT(textLeft(0), cell.right());
  // Right-aligned: the wider font and the longer text both start further left.
  EXPECT_LT(textLeft(1), textLeft(0) - 4);
  EXPECT_LT(textLeft(2), textLeft(0) - 4);
}

TEST(ListBoxPaint, PaintHookThatDeletesRowsDoesNotCrash) {
  ShownList s(2, 5);
  s.list.CellBackgroundPaint = [&](QPainter&, int, int) {
    if (s.list.RowCount() > 0) s.list.DeleteAllRows();
    return false;
  };
  s.Grab();
  QApplication::processEvents();
  s.Grab();
  EXPECT_EQ(s.list.RowCount(), 0);
}

// --- checkboxes and editing ------------------------------------------------------------

TEST(ListBoxEdit, CheckboxToggledByUserRaisesCellActionButNotByCode) {
  ShownList s(2, 3);
  s.list.SetColumnType(0, ListBox::TypeCheckbox);
  std::vector<std::pair<int, int>> actions;
  s.list.CellAction = [&](int row, int column) { actions.push_back({row, column}); };
  s.list.SetCellCheck(0, 0, true);
  EXPECT_TRUE(actions.empty());
  const QRect cell = s.view->visualRect(s.view->model()->index(1, 0));
  QTest::mouseClick(s.view->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
  EXPECT_TRUE(s.list.CellCheck(1, 0));
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0], std::make_pair(1, 0));
  // Clicking the text part of the cell selects instead.
  QTest::mouseClick(s.view->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
  EXPECT_TRUE(s.list.CellCheck(1, 0));
  EXPECT_EQ(s.list.ListIndex(), 1);
}

TEST(ListBoxEdit, EditingRaisesFocusTextChangeActionInOrder) {
  ShownList s(2, 3);
  std::vector<std::string> log;
  s.list.CellGotFocus = [&](int r, int c) { log.push_back("got " + std::to_string(r) + "," + std::to_string(c)); };
  s.list.CellTextChange = [&](int r, int c) {
    log.push_back("text " + std::to_string(r) + "," + std::to_string(c) + " " + s.list.Cell(r, c).toStdString());
  };
  s.list.CellAction = [&](int r, int) { log.push_back("action " + s.list.Cell(r, 1).toStdString()); };
  s.list.CellLostFocus = [&](int, int) { log.push_back("lost"); };

  s.list.SetColumnType(1, ListBox::TypeEditable);
  s.Click(2, 1);  // selects the row and opens the editor
  EXPECT_EQ(s.list.ListIndex(), 2);
  ASSERT_TRUE(s.list.IsEditing());
  QLineEdit* editor = s.list.CellEditor();
  EXPECT_EQ(editor->selectedText(), QStringLiteral("2"));
  QTest::keyClicks(editor, QStringLiteral("ab"));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(s.list.IsEditing());
  EXPECT_EQ(s.list.Cell(2, 1), QStringLiteral("ab"));
  EXPECT_EQ(log, (std::vector<std::string>{"got 2,1", "text 2,1 a", "text 2,1 ab", "action ab", "lost"}));

  // Escape puts the old text back and raises no CellAction.
  log.clear();
  s.list.EditCell(0, 1);
  QTest::keyClicks(s.list.CellEditor(), QStringLiteral("z"));
  QTest::keyClick(s.list.CellEditor(), Qt::Key_Escape);
  EXPECT_EQ(s.list.Cell(0, 1), QStringLiteral("0"));
  EXPECT_EQ(log, (std::vector<std::string>{"got 0,1", "text 0,1 z", "lost"}));
}

TEST(ListBoxEdit, EditedRowFollowsInsertsAndItsRemovalClosesTheEditor) {
  ShownList s(2, 3);
  s.list.EditCell(1, 1);
  ASSERT_TRUE(s.list.IsEditing());
  s.list.InsertRow(0, {QStringLiteral("new")});
  QTest::keyClicks(s.list.CellEditor(), QStringLiteral("x"));
  EXPECT_EQ(s.list.Cell(2, 1), QStringLiteral("x"));  // the same row, now at 2
  s.list.RemoveRow(2);
  EXPECT_FALSE(s.list.IsEditing());
  EXPECT_EQ(Column0Of(s.list), (QStringList{"new", "r0", "r2"}));
}

TEST(ListBoxEdit, HiddenListDoesNotEdit) {
  ListBox list;
  FillRows(list, 2);
  list.EditCell(0, 0);
  EXPECT_FALSE(list.IsEditing());
}

// --- geometry ---------------------------------------------------------------------------

TEST(ListBoxGeometry, HitTestsWithAndWithoutAView) {
  ListBox hidden(nullptr, 2);
  FillRows(hidden, 10);
  hidden.SetHasHeading(true);
  hidden.SetDefaultRowHeight(24);
  hidden.SetColumnWidths(QStringLiteral("50,*"));
  hidden.resize(152, 200);
  const int top = 1 + hidden.HeaderHeight();
  EXPECT_EQ(hidden.RowFromXY(10, top - 2), -1);  // the heading
  EXPECT_EQ(hidden.RowFromXY(10, top + 2 * 24 + 5), 2);
  EXPECT_EQ(hidden.ColumnFromXY(10, top + 5), 0);
  EXPECT_EQ(hidden.ColumnFromXY(60, top + 5), 1);
  EXPECT_EQ(hidden.CellBounds(2, 1), QRect(51, top + 48, 100, 24));
  hidden.SetScrollPosition(3);
  EXPECT_EQ(hidden.ScrollPosition(), 3);
  EXPECT_EQ(hidden.RowFromXY(10, top + 5), 3);
  hidden.SetScrollPosition(99);
  EXPECT_EQ(hidden.ScrollPosition(), 9);

  ShownList s(2, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) {
      const QRect b = s.list.CellBounds(r, c);
      ASSERT_FALSE(b.isEmpty());
      EXPECT_EQ(s.list.RowFromXY(b.center().x(), b.center().y()), r);
      EXPECT_EQ(s.list.ColumnFromXY(b.center().x(), b.center().y()), c);
    }
  EXPECT_EQ(s.list.RowFromXY(20, 5), -1);                    // heading
  EXPECT_EQ(s.list.RowFromXY(20, s.list.height() - 4), -1);  // below the last row
}

TEST(ListBoxGeometry, ScrollPositionAndSelectionKeepsTheRowInSight) {
  ShownList s(2, 100);
  s.list.SetScrollPosition(10);
  EXPECT_EQ(s.list.ScrollPosition(), 10);
  s.list.SetListIndex(80);
  const QRect b = s.list.CellBounds(80, 0);
  ASSERT_FALSE(b.isEmpty());
  EXPECT_EQ(s.list.RowFromXY(b.center().x(), b.center().y()), 80);
  EXPECT_GT(s.list.ScrollPosition(), 10);
}

TEST(ListBoxGeometry, ScrollPositionSetWhileHiddenAppliesWhenShown) {
  ListBox list(nullptr, 1);
  list.SetDefaultRowHeight(20);
  for (int i = 0; i < 50; ++i) list.AddRow(QString::number(i));
  list.SetScrollPosition(20);
  list.resize(200, 200);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  QApplication::processEvents();
  EXPECT_EQ(list.ScrollPosition(), 20);
}

}  // namespace

// --- contextual clicks and dropped data --------------------------------------------

namespace {

struct ContextualCall {
  int row;
  QPoint at;
  bool contextual;
};

// A shown multiple-selection list that records its contextual clicks and changes.
struct ContextualList : ShownList {
  ContextualList() : ShownList(2, 5) {
    list.SetSelectionType(ListBox::SelectionMultiple);
    list.ContextualClick = [this](int row, int x, int y) {
      calls.push_back({row, QPoint(x, y), list.IsContextualClick()});
      if (onContextual) onContextual(row);
    };
    list.Change = [this] { ++changes; };
  }
  void RightClick(QPoint at) { QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at); }

  std::vector<ContextualCall> calls;
  std::function<void(int row)> onContextual;
  int changes = 0;
};

}  // namespace

TEST(ListBoxContextual, RightClickRaisesOnceWithTheRowUnderItAndLeavesTheSelection) {
  ContextualList s;
  s.list.ReplaceSelection({1, 3});
  s.changes = 0;
  std::vector<bool> downs;
  s.list.MouseDown = [&](int, int) {
    downs.push_back(s.list.IsContextualClick());
    return false;
  };

  s.RightClick(s.CellCenter(2, 1));
  ASSERT_EQ(s.calls.size(), 1u);
  EXPECT_EQ(s.calls[0].row, 2);
  EXPECT_TRUE(s.calls[0].contextual);
  // The point is in the list's coordinates, like MouseDown's.
  EXPECT_EQ(s.list.RowFromXY(s.calls[0].at.x(), s.calls[0].at.y()), 2);
  EXPECT_EQ(downs, std::vector<bool>{true});
  EXPECT_EQ(SelectedRowsOf(s.list), (std::vector<int>{1, 3}));
  EXPECT_EQ(s.changes, 0);
  EXPECT_FALSE(s.list.IsContextualClick());

  // Below the last row: row -1, still nothing selected or cleared.
  s.RightClick(QPoint(10, s.view->viewport()->height() - 3));
  ASSERT_EQ(s.calls.size(), 2u);
  EXPECT_EQ(s.calls[1].row, -1);
  EXPECT_EQ(SelectedRowsOf(s.list), (std::vector<int>{1, 3}));

  // The heading and a claimed press raise no contextual click; left clicks never do.
  QHeaderView* h = s.view->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::RightButton, {}, QPoint(5, h->height() / 2));
  s.Click(0, 0);
  s.list.MouseDown = [](int, int) { return true; };
  s.RightClick(s.CellCenter(2, 0));
  EXPECT_EQ(s.calls.size(), 2u);
}

// The editors' rule: a contextual click on an unselected row makes it the only
// selection; on a selected row the whole selection stays for the menu. The
// handler does that and the press changes nothing after it.
struct ContextualSelectCase {
  const char* name;
  std::vector<int> initial;
  int clicked;
  std::vector<int> selected;
  int changes;
};

void PrintTo(const ContextualSelectCase& c, std::ostream* os) { *os << c.name; }

class ListBoxContextualSelect : public ::testing::TestWithParam<ContextualSelectCase> {};

TEST_P(ListBoxContextualSelect, HandlerSelectsAndThePressAddsNothing) {
  const ContextualSelectCase& c = GetParam();
  ContextualList s;
  s.list.ReplaceSelection(c.initial);
  s.changes = 0;
  std::vector<int> seenByMenu;
  s.onContextual = [&](int row) {
    if (row >= 0 && !s.list.Selected(row)) s.list.SetListIndex(row);
    seenByMenu = SelectedRowsOf(s.list);
  };
  s.RightClick(s.CellCenter(c.clicked, 0));
  ASSERT_EQ(s.calls.size(), 1u);
  EXPECT_EQ(seenByMenu, c.selected);
  EXPECT_EQ(SelectedRowsOf(s.list), c.selected);
  EXPECT_EQ(s.changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListBoxContextualSelect,
    ::testing::Values(ContextualSelectCase{"UnselectedRowBecomesTheOnlyOne", {1, 3}, 2, {2}, 1},
                      ContextualSelectCase{"SelectedRowKeepsTheWholeSelection", {1, 3}, 3, {1, 3}, 0},
                      ContextualSelectCase{"RowOfAnEmptySelection", {}, 4, {4}, 1}),
    [](const ::testing::TestParamInfo<ContextualSelectCase>& info) { return std::string(info.param.name); });

TEST(ListBoxContextual, MenuKeyRaisesItForTheCurrentRow) {
  ContextualList s;
  s.view->setFocus();
  QTest::keyClick(s.view, Qt::Key_Menu);
  ASSERT_EQ(s.calls.size(), 1u);
  EXPECT_EQ(s.calls[0].row, -1);
  EXPECT_EQ(s.calls[0].at, QPoint(0, 0));
  EXPECT_TRUE(s.calls[0].contextual);

  s.list.ReplaceSelection({2, 4});
  s.changes = 0;
  QTest::keyClick(s.view, Qt::Key_Menu);
  ASSERT_EQ(s.calls.size(), 2u);
  EXPECT_EQ(s.calls[1].row, 2);
  EXPECT_EQ(s.list.RowFromXY(s.calls[1].at.x(), s.calls[1].at.y()), 2);
  EXPECT_EQ(SelectedRowsOf(s.list), (std::vector<int>{2, 4}));
  EXPECT_EQ(s.changes, 0);
  EXPECT_FALSE(s.list.IsContextualClick());

  // A KeyDown handler that takes the key keeps the menu shut.
  s.list.KeyDown = [](QKeyEvent& key) { return key.key() == Qt::Key_Menu; };
  QTest::keyClick(s.view, Qt::Key_Menu);
  EXPECT_EQ(s.calls.size(), 2u);
}

namespace {

// Sends a whole drag of `mime` over the list's rows ending in a drop at `at`
// (viewport coordinates); answers whether the list accepted the drag and the drop.
std::pair<bool, bool> DragAndDrop(QTableView* view, const QMimeData& mime, QPoint at) {
  return testsupport::DropOnList(view, mime, at, Qt::CopyAction | Qt::MoveAction);
}

}  // namespace

TEST(ListBoxDrop, DroppedTextReachesDropObjectWithTheRowUnderIt) {
  ShownList s(2, 3);
  std::vector<std::pair<QString, int>> drops;
  s.list.DropObject = [&](const QString& text, int row) { drops.push_back({text, row}); };
  QMimeData text;
  text.setText(QStringLiteral("event\tone"));

  // Off by default: the drag is refused and nothing arrives.
  EXPECT_FALSE(s.list.AcceptTextDrop());
  EXPECT_EQ(DragAndDrop(s.view, text, s.CellCenter(1, 0)), std::make_pair(false, false));
  EXPECT_TRUE(drops.empty());

  s.list.SetAcceptTextDrop(true);
  EXPECT_EQ(DragAndDrop(s.view, text, s.CellCenter(1, 0)), std::make_pair(true, true));
  EXPECT_EQ(DragAndDrop(s.view, text, QPoint(10, s.view->viewport()->height() - 3)), std::make_pair(true, true));
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0], std::make_pair(QStringLiteral("event\tone"), 1));
  EXPECT_EQ(drops[1], std::make_pair(QStringLiteral("event\tone"), -1));
  EXPECT_EQ(s.list.ListIndex(), -1);  // a drop selects nothing

  // Data without text is refused.
  QMimeData picture;
  picture.setImageData(QImage(2, 2, QImage::Format_RGB32));
  EXPECT_EQ(DragAndDrop(s.view, picture, s.CellCenter(0, 0)), std::make_pair(false, false));
  EXPECT_EQ(drops.size(), 2u);
}

TEST(ListBoxDrop, AcceptingSetBeforeTheListIsShownHolds) {
  ListBox list(nullptr, 1);
  FillRows(list, 2);
  list.SetAcceptTextDrop(true);
  list.resize(200, 120);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  EXPECT_TRUE(list.View()->viewport()->acceptDrops());
  list.SetAcceptTextDrop(false);
  EXPECT_FALSE(list.View()->viewport()->acceptDrops());
}

TEST(ListBoxDrop, DataThatTheDataTestTakesReachesDataDropAndNotDropObject) {
  ShownList s(1, 3);
  std::vector<std::pair<QByteArray, int>> data;
  int texts = 0;
  s.list.DataDrop = [&](const QMimeData& mime, int row) { data.push_back({mime.data("application/x-own"), row}); };
  s.list.DropObject = [&](const QString&, int) { ++texts; };
  QMimeData own;
  own.setData("application/x-own", "scene");
  own.setText(QStringLiteral("scene"));
  QMimeData other;
  other.setData("application/x-other", "scene");

  // No test: refused, as text is while text drops are off.
  EXPECT_EQ(DragAndDrop(s.view, own, s.CellCenter(1, 0)), std::make_pair(false, false));
  s.list.SetAcceptsData([](const QMimeData& mime) { return mime.hasFormat("application/x-own"); });
  EXPECT_TRUE(s.view->viewport()->acceptDrops());
  EXPECT_EQ(DragAndDrop(s.view, own, s.CellCenter(1, 0)), std::make_pair(true, true));
  EXPECT_EQ(DragAndDrop(s.view, own, QPoint(10, s.view->viewport()->height() - 3)), std::make_pair(true, true));
  EXPECT_EQ(DragAndDrop(s.view, other, s.CellCenter(0, 0)), std::make_pair(false, false));
  // With text drops on as well, data the test takes still goes to DataDrop.
  s.list.SetAcceptTextDrop(true);
  EXPECT_EQ(DragAndDrop(s.view, own, s.CellCenter(2, 0)), std::make_pair(true, true));
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0], std::make_pair(QByteArray("scene"), 1));
  EXPECT_EQ(data[1], std::make_pair(QByteArray("scene"), -1));
  EXPECT_EQ(data[2], std::make_pair(QByteArray("scene"), 2));
  EXPECT_EQ(texts, 0);
}

// --- cells from a source -------------------------------------------------------------

namespace {

// A store of rows the list shows without holding them: cells "name", "value".
struct SourceStore {
  std::vector<QStringList> rows;
  std::vector<std::tuple<int, int, QString>> written;  // setCell calls
  ListBox::CellSource Source() {
    return {[this] { return static_cast<int>(rows.size()); },
            [this](int row, int column) { return rows[size_t(row)].value(column); },
            [this](int row, int column, const QString& text) {
              written.emplace_back(row, column, text);
              rows[size_t(row)][column] = text;
            }};
  }
  void Insert(int at, const QString& name) { rows.insert(rows.begin() + at, QStringList{name, name + "!"}); }
};

SourceStore StoreOf(std::initializer_list<const char*> names) {
  SourceStore store;
  for (const char* n : names) store.Insert(static_cast<int>(store.rows.size()), QString::fromLatin1(n));
  return store;
}

}  // namespace

TEST(ListBoxSource, TheViewFollowsTheOwnersNotificationsRowByRow) {
  struct Case {
    const char* name;
    std::function<void(SourceStore&, ListBox&)> edit;
    QStringList shown;
    // What the view's model announced: rows inserted, rows removed (first,
    // last each), changed rows (first, last), resets.
    std::vector<std::pair<int, int>> inserted, removed, changed;
    int resets;
  };
  const Case cases[] = {
      {"two rows inserted at the top",
       [](SourceStore& s, ListBox& l) {
         s.Insert(0, "x");
         s.Insert(1, "y");
         l.SourceRowsInserted(0, 2);
       },
       {"x", "y", "a", "b", "c"}, {{0, 1}}, {}, {}, 0},
      {"one row removed in the middle",
       [](SourceStore& s, ListBox& l) {
         s.rows.erase(s.rows.begin() + 1);
         l.SourceRowsRemoved(1, 1);
       },
       {"a", "c"}, {}, {{1, 1}}, {}, 0},
      {"rows changed in place",
       [](SourceStore& s, ListBox& l) {
         s.rows[1][0] = "B";
         s.rows[2][0] = "C";
         l.SourceRowsChanged(1, 2);
       },
       {"a", "B", "C"}, {}, {}, {{1, 2}}, 0},
      {"everything anew",
       [](SourceStore& s, ListBox& l) {
         s = StoreOf({"p"});
         l.SourceReset();
       },
       {"p"}, {}, {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownList shown(2, 0);
    ListBox& list = shown.list;
    SourceStore store = StoreOf({"a", "b", "c"});
    list.SetCellSource(store.Source());
    QAbstractItemModel* model = shown.view->model();
    std::vector<std::pair<int, int>> inserted, removed, changed;
    int resets = 0;
    QObject::connect(model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) { removed.emplace_back(first, last); });
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
      changed.emplace_back(from.row(), to.row());
    });
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    c.edit(store, list);
    EXPECT_EQ(Column0Of(list), c.shown);
    EXPECT_EQ(model->rowCount(), c.shown.size());
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), c.shown[0] + (c.shown[0] == "B" ? "" : "!"));
    EXPECT_EQ(inserted, c.inserted);
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(resets, c.resets);
  }
}

// The rows of a source keep nothing of their own until they are selected
// or get a tag or a look: rows coming and going among 50,000, above, between
// and below such rows, leave every selection, tag and look with its row.
TEST(ListBoxSource, RowsComingAndGoingLeaveEverySelectionTagAndLookWithItsRow) {
  constexpr int kRows = 50000;
  int rows = kRows;
  ListBox list(nullptr, 2);
  list.SetCellSource({[&] { return rows; }, [](int row, int column) { return QStringLiteral("%1/%2").arg(row).arg(column); },
                      nullptr});
  list.SetSelectionType(ListBox::SelectionMultiple);
  list.ReplaceSelection({10, 40000});
  list.SetRowTag(45000, QStringLiteral("tagged"));
  list.SetCellBold(20, 1, true);
  int changes = 0;
  list.Change = [&] { ++changes; };
  struct Step {
    const char* what;
    bool insert;
    int first, count;
    std::vector<int> selected;              // afterwards
    int tagged, bold;                       // where the tag and the bold cell are afterwards
  };
  const Step steps[] = {
      {"one row in between the selected rows", true, 30000, 1, {10, 40001}, 45001, 20},
      {"three rows at the top", true, 0, 3, {13, 40004}, 45004, 23},
      {"below every entry", true, 49000, 1, {13, 40004}, 45004, 23},
      {"at the end", true, kRows + 5, 2, {13, 40004}, 45004, 23},
      {"two plain rows removed", false, 100, 2, {13, 40002}, 45002, 23},
      {"the selected row at the top removed", false, 13, 1, {40001}, 45001, 22},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    rows += step.insert ? step.count : -step.count;
    if (step.insert) list.SourceRowsInserted(step.first, step.count);
    else list.SourceRowsRemoved(step.first, step.count);
    EXPECT_EQ(list.RowCount(), rows);
    EXPECT_EQ(SelectedRowsOf(list), step.selected);
    EXPECT_EQ(list.ListIndex(), step.selected.front());
    EXPECT_EQ(list.RowTag(step.tagged).toString(), QStringLiteral("tagged"));
    EXPECT_FALSE(list.RowTag(step.tagged - 1).isValid());
    EXPECT_TRUE(list.CellBold(step.bold, 1));
    EXPECT_FALSE(list.CellBold(step.bold + 1, 1));
  }
  EXPECT_EQ(changes, 1);  // the removed selected row
  EXPECT_EQ(list.SelCount(), 1);

  // A list that holds its cells moves them, each with its row.
  ListBox plain(nullptr, 1);
  FillRows(plain, 1000);
  plain.InsertRow(0, {QStringLiteral("top")});
  EXPECT_EQ(plain.RowCount(), 1001);
  EXPECT_EQ(plain.Cell(0, 0), "top");
  EXPECT_EQ(plain.Cell(1, 0), "r0");
  EXPECT_EQ(plain.Cell(1000, 0), "r999");
}

// A row that comes in is drawn with one paint of the list: the list lays
// itself out at once, so that its paint does not change the scroll bar and
// ask for another paint of the rows before the window's edit is done.
TEST(ListBoxSource, AnInsertedRowIsShownWithOnePaint) {
  ShownList shown(2, 0);
  ListBox& list = shown.list;
  SourceStore store;
  for (int i = 0; i < 40; ++i) store.Insert(i, QStringLiteral("r%1").arg(i));
  list.SetCellSource(store.Source());
  QApplication::processEvents();
  struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } count;
  shown.view->viewport()->installEventFilter(&count);

  store.Insert(3, "new");
  list.SourceRowsInserted(3, 1);
  // The rows painted now, with whatever else of the window waits for a
  // paint, then what the paint left for the event loop.
  shown.view->viewport()->repaint();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(count.paints, 1);
  EXPECT_EQ(list.Cell(3, 0), "new");
}

TEST(ListBoxSource, ASelectionStaysWithItsRowAndARemovedSelectedRowIsOneChange) {
  ListBox list(nullptr, 2);
  SourceStore store = StoreOf({"a", "b", "c", "d"});
  list.SetCellSource(store.Source());
  list.SetSelectionType(ListBox::SelectionMultiple);
  list.ReplaceSelection({1, 3});
  int changes = 0;
  list.Change = [&] { ++changes; };

  // Rows inserted above: the same rows stay selected, at their new places, no change.
  store.Insert(0, "x");
  store.Insert(2, "y");
  list.SourceRowsInserted(0, 1);
  list.SourceRowsInserted(2, 1);
  EXPECT_EQ(SelectedRowsOf(list), (std::vector<int>{3, 5}));
  EXPECT_EQ(list.ListIndex(), 3);
  EXPECT_EQ(list.Cell(list.ListIndex(), 0), "b");
  EXPECT_EQ(changes, 0);

  // Removing an unselected row is no change; removing a selected one is one.
  store.rows.erase(store.rows.begin());
  list.SourceRowsRemoved(0, 1);
  EXPECT_EQ(changes, 0);
  store.rows.erase(store.rows.begin() + 1, store.rows.begin() + 3);
  list.SourceRowsRemoved(1, 2);  // "y" and "b"
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(SelectedRowsOf(list), (std::vector<int>{2}));
  EXPECT_EQ(list.Cell(list.ListIndex(), 0), "d");

  // Inside an update the removal and the new selection are one change.
  list.BeginUpdate();
  store.rows.erase(store.rows.begin() + 2);
  list.SourceRowsRemoved(2, 1);
  list.ReplaceSelection({0});
  EXPECT_EQ(changes, 1);
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  // An update that changes nothing raises nothing.
  list.BeginUpdate();
  list.ReplaceSelection({0});
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
}

TEST(ListBoxSource, TheStoreKeepsItsOrderAndItsRows) {
  ListBox list(nullptr, 2);
  SourceStore store = StoreOf({"c", "a", "b"});
  list.SetCellSource(store.Source());
  list.AddRow(QStringList{"z"});
  list.InsertRow(0, QStringList{"z"});
  list.RemoveRow(0);
  list.DeleteAllRows();
  list.SetSortedColumn(0);
  list.Sort();
  EXPECT_EQ(Column0Of(list), (QStringList{"c", "a", "b"}));
  // Code's SetCell goes to the store.
  list.SetCell(1, 1, "typed");
  EXPECT_EQ(store.rows[1][1], "typed");
  EXPECT_EQ(list.Cell(1, 1), "typed");
}

TEST(ListBoxSource, CellEditingShowsTheTypedTextAndHandsTheFinishedTextToTheStore) {
  ShownList shown(2, 0);
  ListBox& list = shown.list;
  SourceStore store = StoreOf({"a", "b"});
  list.SetCellSource(store.Source());
  list.SetColumnType(1, ListBox::TypeEditable);
  std::vector<std::string> log;
  list.CellTextChange = [&](int r, int c) { log.push_back("text " + list.Cell(r, c).toStdString()); };
  list.CellAction = [&](int r, int c) { log.push_back("action " + store.rows[size_t(r)][c].toStdString()); };

  list.EditCell(1, 1);
  ASSERT_TRUE(list.IsEditing());
  QTest::keyClicks(list.CellEditor(), QStringLiteral("xy"));
  // The typed text shows in the cell; the store has nothing yet.
  EXPECT_EQ(list.Cell(1, 1), "xy");
  EXPECT_EQ(store.rows[1][1], "b!");
  // A row inserted above while editing: the editing stays with its row.
  store.Insert(0, "n");
  list.SourceRowsInserted(0, 1);
  EXPECT_EQ(list.Cell(2, 1), "xy");
  QTest::keyClick(list.CellEditor(), Qt::Key_Return);
  EXPECT_EQ(log, (std::vector<std::string>{"text x", "text xy", "action xy"}));
  EXPECT_EQ(store.written, (std::vector<std::tuple<int, int, QString>>{{2, 1, "xy"}}));

  // Escape: the store is not written and the cell shows its text again.
  list.EditCell(0, 1);
  QTest::keyClicks(list.CellEditor(), QStringLiteral("z"));
  QTest::keyClick(list.CellEditor(), Qt::Key_Escape);
  EXPECT_EQ(list.Cell(0, 1), "n!");
  EXPECT_EQ(store.written.size(), 1u);
}

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

}  // namespace

// The texts a paint measured are kept by text, width and font: a repaint
// of the same rows draws the same, and after a changed cell, the old text
// put back and a narrower column the list draws what a list made afresh
// in that state draws.
TEST(ListBoxPaint, ARepaintDrawsEachTextAsItNowStands) {
  ShownList s(2, 5);
  const QImage first = s.Grab();
  EXPECT_EQ(s.Grab(), first);
  const QString old = s.list.Cell(1, 0);
  const QString wide = QStringLiteral("a text far wider than twelve pixels");
  const struct {
    const char* what;
    std::function<void(ListBox&)> change;
  } steps[] = {
      {"a cell changed", [](ListBox& l) { l.SetCell(1, 0, QStringLiteral("changed")); }},
      {"the old text put back", [&](ListBox& l) { l.SetCell(1, 0, old); }},
      {"the column narrower", [](ListBox& l) {
         l.SetColumnWidths(QStringLiteral("12,*"));
         QApplication::processEvents();
       }},
      {"a wide text in the narrow column", [&](ListBox& l) { l.SetCell(2, 0, wide); }},
  };
  std::vector<const std::function<void(ListBox&)>*> done;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(s.list);
    done.push_back(&step.change);
    ShownList fresh(2, 5);
    for (const auto* change : done) (*change)(fresh.list);
    EXPECT_EQ(s.Grab(), fresh.Grab());
    EXPECT_EQ(s.Grab(), fresh.Grab());
  }
  EXPECT_EQ(s.list.Cell(2, 0), wide);
}

// Rows shown from a source and changed in one update are laid out with it:
// the window's next paint draws the list once, and a paint of another of
// the window's controls does not draw it again.
TEST(ListBoxSource, AnUpdatePaintsTheListOnce) {
  QWidget window;
  window.resize(400, 300);
  auto* list = new ListBox(&window, 2);
  list->setGeometry(0, 0, 300, 200);
  list->SetDefaultRowHeight(20);
  auto* other = new QWidget(&window);
  other->setGeometry(300, 0, 100, 100);
  SourceStore store;
  for (int i = 0; i < 40; ++i) store.Insert(i, QStringLiteral("row %1").arg(i));
  list->SetCellSource(store.Source());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
  PaintCounter counter(list->View()->viewport());
  for (int i = 0; i < 3; ++i) {
    counter.paints = 0;
    list->BeginUpdate();
    store.Insert(0, QStringLiteral("new %1").arg(i));
    list->SourceRowsInserted(0, 1);
    list->ReplaceSelection({0});
    list->EndUpdate();
    window.update();  // the edit changed other controls of the window too
    list->View()->viewport()->repaint();
    other->repaint();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(counter.paints, 1) << i;
  }
}

// Rows that came, went or flipped their selection are drawn again where
// they are in sight, and only they: an add below the rows in sight (its
// row selected, the one selected before out of sight too) draws none, an
// add among them draws from its row down.
TEST(ListBoxSource, AnEditDrawsOnlyTheRowsInSightThatChanged) {
  ListBox list(nullptr, 2);
  list.SetDefaultRowHeight(20);
  list.resize(300, 200);
  SourceStore store;
  for (int i = 0; i < 100; ++i) store.Insert(i, QStringLiteral("row %1").arg(i));
  list.SetCellSource(store.Source());
  list.SetSelectionType(ListBox::SelectionMultiple);
  list.ReplaceSelection({60});
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  QApplication::processEvents();
  QWidget* port = list.View()->viewport();
  struct Painted : QObject {
    std::vector<QRect> areas;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) areas.push_back(static_cast<QPaintEvent*>(event)->region().boundingRect());
      return false;
    }
  } painted;
  port->installEventFilter(&painted);
  const auto add = [&](int at) {
    painted.areas.clear();
    list.BeginUpdate();
    store.Insert(at, QStringLiteral("new"));
    list.SourceRowsInserted(at, 1);
    list.ReplaceSelection({at});
    list.EndUpdate();
    QApplication::processEvents();
  };
  add(50);
  EXPECT_EQ(painted.areas, std::vector<QRect>{});
  add(3);
  ASSERT_EQ(painted.areas.size(), 1u);
  const QRect row3 = list.View()->visualRect(list.View()->model()->index(3, 0));
  EXPECT_EQ(painted.areas[0].top(), row3.top());
  EXPECT_EQ(painted.areas[0].bottom(), port->height() - 1);
  // A selection moved between two rows in sight draws those two.
  painted.areas.clear();
  list.ReplaceSelection({1});
  QApplication::processEvents();
  ASSERT_EQ(painted.areas.size(), 1u);
  const QRect row1 = list.View()->visualRect(list.View()->model()->index(1, 0));
  EXPECT_EQ(painted.areas[0].top(), row1.top());
  EXPECT_EQ(painted.areas[0].bottom(), row3.bottom());
}

// A source that takes the list's own edits: AddRow, InsertRow, RemoveRow and
// DeleteAllRows change the source's rows, and the view and the selection
// follow as they follow a change the owner tells of; a source without them
// is left alone.
TEST(ListBoxSource, AddInsertRemoveAndDeleteAllGoToASourceThatTakesThem) {
  struct Case {
    const char* name;
    std::function<void(ListBox&)> edit;
    QStringList shown;  // column 0 afterwards
    int selected;       // ListIndex afterwards (row 1, "b", selected before)
    int changes;        // Change raised
    int lastIndex;
  };
  const Case cases[] = {
      {"added at the end", [](ListBox& l) { l.AddRow(QStringList{"d", "d!"}); }, {"a", "b", "c", "d"}, 1, 0, 3},
      {"inserted above the selection", [](ListBox& l) { l.InsertRow(0, QStringList{"z"}); }, {"z", "a", "b", "c"}, 2,
       0, 0},
      {"inserted past the end", [](ListBox& l) { l.InsertRow(9, QStringList{"y"}); }, {"a", "b", "c", "y"}, 1, 0, 3},
      {"a row above removed", [](ListBox& l) { l.RemoveRow(0); }, {"b", "c"}, 0, 0, -1},
      {"the selected row removed", [](ListBox& l) { l.RemoveRow(1); }, {"a", "c"}, -1, 1, -1},
      {"a row out of range", [](ListBox& l) { l.RemoveRow(3); }, {"a", "b", "c"}, 1, 0, -1},
      {"everything", [](ListBox& l) { l.DeleteAllRows(); }, {}, -1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownList shown(2, 0);
    ListBox& list = shown.list;
    SourceStore store = StoreOf({"a", "b", "c"});
    ListBox::SourceEdits edits;
    edits.insertRow = [&](int row, const QStringList& cells) {
      store.rows.insert(store.rows.begin() + row, QStringList{cells.value(0), cells.value(1)});
    };
    edits.removeRow = [&](int row) { store.rows.erase(store.rows.begin() + row); };
    edits.clear = [&] { store.rows.clear(); };
    list.SetCellSource(store.Source(), edits);
    list.SetListIndex(1);
    int changes = 0, contentChanges = 0;
    list.Change = [&] { ++changes; };
    QObject::connect(&list, &ListBox::ContentChanged, [&] { ++contentChanges; });
    c.edit(list);
    QApplication::processEvents();
    EXPECT_EQ(Column0Of(list), c.shown);
    EXPECT_EQ(static_cast<int>(store.rows.size()), c.shown.size());
    EXPECT_EQ(shown.view->model()->rowCount(), c.shown.size());
    for (int r = 0; r < c.shown.size(); ++r)
      EXPECT_EQ(shown.view->model()->data(shown.view->model()->index(r, 0)).toString(), c.shown[r]);
    EXPECT_EQ(list.ListIndex(), c.selected);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(list.LastIndex(), c.lastIndex);
    EXPECT_EQ(contentChanges, (c.shown == QStringList{"a", "b", "c"} ? 0 : 1));
  }
  // Without them the list's own edits change nothing.
  ListBox list(nullptr, 2);
  SourceStore store = StoreOf({"a", "b"});
  list.SetCellSource(store.Source());
  list.AddRow(QStringList{"x"});
  list.RemoveRow(0);
  list.DeleteAllRows();
  EXPECT_EQ(Column0Of(list), (QStringList{"a", "b"}));
}
