// The time-code list as a view of the timeline rows, without an editor: the
// list reads its cells through the rows and follows each edit row by row,
// one selection both ways, the retyped time code and the contextual click.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QtTest/qtestkeyboard.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <functional>
#include <vector>

#include "platform/widgets/ListBox.h"
#include "platform/widgets/Window.h"
#include "tests/support/timeline/TestRowsDocument.h"
#include "tests/support/timeline/TestSchemas.h"
#include "tests/support/windows/DropOnList.h"
#include "tests/timeline/TimelineTestRows.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DocumentBinding.h"
#include "timeline/ui/TimeCodeListView.h"
#include "ui/controls/SkinnedButtons.h"

using timeline::TimeCodeListView;
using timeline::TimelineRows;

namespace {

QStringList ListNames(const platform::ListBox& list) {
  QStringList names;
  for (int r = 0; r < list.RowCount(); ++r) names << list.Cell(r, 0);
  return names;
}

std::vector<int> ListSelection(const platform::ListBox& list) {
  std::vector<int> rows;
  for (int r = 0; r < list.RowCount(); ++r)
    if (list.Selected(r)) rows.push_back(r);
  return rows;
}

// Rows E0-E2 at 10, 20 and 30 s, held by a binding, in a shown list; the
// view's signals and the keys it leaves to the window are logged.
class TimeCodeListViewTest : public ::testing::Test, public TimeCodeListView::WindowKeys {
 protected:
  void SetUp() override {
    rows = &timeline::test::BindTestRows(binding, timeline::test::FineTolerances());
    *rows = timeline::test::MakeRows(timeline::test::FineTolerances(), {10, 20, 30});
    view = std::make_unique<TimeCodeListView>(binding, *this);
    QObject::connect(view.get(), &TimeCodeListView::currentRowChanged, [this] { ++currentRows; });
    QObject::connect(view.get(), &TimeCodeListView::menuAsked, [this] { ++menus; });
    QObject::connect(view.get(), &TimeCodeListView::selectionTaken, [this](const timeline::Edit&) { log << "taken"; });
    QObject::connect(view.get(), &TimeCodeListView::timeCodeEdited, [this](const TimelineRows::CellEditResult& r) {
      log << QStringLiteral("edited %1").arg(r.time);
      view->ShowRows(r.edit, true);
    });
    QObject::connect(view.get(), &TimeCodeListView::editingEnded, [this] { log << "ended"; });
    list = new platform::ListBox(nullptr, rows->Schema().columnCount);
    list->SetSelectionType(platform::ListBox::SelectionMultiple);
    list->resize(300, 300);
    view->Attach(list);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    model = list->View()->model();
  }
  void TearDown() override {
    view.reset();
    delete list;
  }
  void Show(const timeline::Edit& edit) { listChanged = view->ShowRows(edit, false); }
  bool WindowKey(int code) override {
    log << QStringLiteral("key %1").arg(code);
    return true;
  }

  timeline::DocumentBinding binding{timeline::BindingHost{}};
  TimelineRows* rows = nullptr;
  std::unique_ptr<TimeCodeListView> view;
  platform::ListBox* list = nullptr;
  QAbstractItemModel* model = nullptr;
  QStringList log;
  bool listChanged = false;
  int currentRows = 0, menus = 0;  // currentRowChanged and menuAsked so far
};

TEST_F(TimeCodeListViewTest, TheListReadsTheRowsAndAnAddIsOneRowInserted) {
  EXPECT_EQ(ListNames(*list), (QStringList{"E0", "E1", "E2"}));
  EXPECT_EQ(list->Cell(1, rows->Schema().timeCodeColumn), "00:00:20:000");
  EXPECT_EQ(list->Cell(2, rows->Schema().markerIdColumn), "2");
  std::vector<std::pair<int, int>> inserted;
  int resets = 0;
  QObject::connect(model, &QAbstractItemModel::rowsInserted,
                   [&](const QModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
  QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  int changes = 0;
  list->Change = [&] { ++changes; };

  const timeline::AddResult added =
      rows->AddRow(15, timeline::test::MakeRow(rows->Schema(), "New", 15), false, false);
  Show(added.edit);
  EXPECT_EQ(ListNames(*list), (QStringList{"E0", "New", "E1", "E2"}));
  EXPECT_EQ(inserted, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(resets, 0);
  // The stopped add selects the new row: one change, the list's and the rows' alike.
  EXPECT_EQ(ListSelection(*list), rows->SelectedRows());
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(listChanged);
}

TEST_F(TimeCodeListViewTest, ASelectionStaysWithItsRowWhenARowComesAboveIt) {
  Show(rows->SelectOnly(1));  // E1
  int changes = 0;
  list->Change = [&] { ++changes; };
  const timeline::AddResult added =
      rows->AddRow(5, timeline::test::MakeRow(rows->Schema(), "Early", 5), false, /*playing=*/true);
  Show(added.edit);
  EXPECT_EQ(list->ListIndex(), 2);
  EXPECT_EQ(list->Cell(list->ListIndex(), 0), "E1");
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(listChanged);
}

TEST_F(TimeCodeListViewTest, RemovingSelectedRowsIsOneChangeAndTheRowsTakeTheUsersSelection) {
  list->ReplaceSelection({0, 2});  // as the user's clicks: the rows take it
  view->TakeSelection();
  EXPECT_EQ(rows->SelectedRows(), (std::vector<int>{0, 2}));
  EXPECT_EQ(log, QStringList{"taken"});
  int changes = 0;
  list->Change = [&] { ++changes; };
  Show(rows->RemoveSelected());
  EXPECT_EQ(ListNames(*list), QStringList{"E1"});
  EXPECT_EQ(list->SelCount(), 0);
  EXPECT_EQ(changes, 1);
  // The marker ids were renumbered: the cell reads the new one.
  EXPECT_EQ(list->Cell(0, rows->Schema().markerIdColumn), "0");
}

TEST_F(TimeCodeListViewTest, ARetypedTimeCodeGoesIntoItsRowWhereverItStandsByThen) {
  const int tc = rows->Schema().timeCodeColumn;
  Show(rows->SelectOnly(0));
  list->EditCell(0, tc);
  ASSERT_TRUE(list->IsEditing());
  EXPECT_EQ(view->PreviousTimeCode(), "00:00:10:000");
  QTest::keyClicks(list->CellEditor(), QStringLiteral("000025000"));
  EXPECT_TRUE(view->CellHasBeenEdited());
  // A row comes above while the cell is edited (the follow, a paste).
  Show(rows->AddRow(1, timeline::test::MakeRow(rows->Schema(), "Early", 1), false, true).edit);
  EXPECT_EQ(list->Cell(1, tc), "00:00:25:000");  // the typed text stays with E0
  QTest::keyClick(list->CellEditor(), Qt::Key_Return);
  EXPECT_EQ(ListNames(*list), (QStringList{"Early", "E1", "E0", "E2"}));
  EXPECT_EQ(rows->Cell(2, tc), "00:00:25:000");
  EXPECT_EQ(log, (QStringList{"edited 25", "ended"}));
}

TEST_F(TimeCodeListViewTest, ARefusedTimeCodeLeavesTheRowsAndShowsTheirsAgain) {
  const int tc = rows->Schema().timeCodeColumn;
  view->CellGotFocus(1, tc);
  list->SetCell(1, tc, "00:61:00:000");  // typed, as the cell editor writes it
  view->CellTextChange(1, tc);
  EXPECT_EQ(list->Cell(1, tc), "00:61:00:000");
  view->CellAction(1, tc);
  EXPECT_EQ(rows->Cell(1, tc), "00:00:20:000");
  EXPECT_EQ(list->Cell(1, tc), "00:00:20:000");
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(TimeCodeListViewTest, KeysGoToTheWindowUnlessACellIsEdited) {
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  EXPECT_TRUE(view->KeyDown(space));
  EXPECT_EQ(log, QStringList{"key 32"});
  list->EditCell(0, rows->Schema().timeCodeColumn);
  QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  EXPECT_TRUE(view->KeyDown(digit));
  EXPECT_FALSE(view->KeyDown(letter));
  EXPECT_EQ(log, QStringList{"key 32"});
}

TEST_F(TimeCodeListViewTest, TheContextualClickSelectsAsTheEditorsRuleSays) {
  struct Case {
    TimeCodeListView::ContextualSelect rule;
    int row;
    std::vector<int> selected;
  };
  using Rule = TimeCodeListView::ContextualSelect;
  const Case cases[] = {
      {Rule::ClearsBelowRows, 1, {1}},   {Rule::ClearsBelowRows, 2, {0, 2}}, {Rule::ClearsBelowRows, -1, {}},
      {Rule::KeepsBelowRows, 1, {1}},    {Rule::KeepsBelowRows, 2, {0, 2}},  {Rule::KeepsBelowRows, -1, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    menus = 0;
    view->Wire({true, c.rule});
    Show(rows->SelectRows({0, 2}));
    list->ContextualClick(c.row, 0, 0);
    EXPECT_EQ(ListSelection(*list), c.selected);
    EXPECT_EQ(rows->SelectedRows(), c.selected);  // the rows took it
    EXPECT_EQ(menus, 1);
  }
}

// The two buttons under the list and a drop on it reach the editor as the
// view's signals; a list whose editor takes no drop refuses dropped text.
TEST_F(TimeCodeListViewTest, TheButtonsAndADropAreTheViewsSignals) {
  int adds = 0, drops = 0;
  QObject::connect(view.get(), &TimeCodeListView::addClicked, [&] { ++adds; });
  QObject::connect(view.get(), &TimeCodeListView::textDropped, [&] { ++drops; });
  platform::Window window;
  const TimeCodeListView::Buttons buttons = view->BuildButtons(window, QPoint(0, 300));
  EXPECT_EQ(window.Control(QStringLiteral("AddToTimeCodeListButton")), buttons.add);
  EXPECT_EQ(window.Control(QStringLiteral("TimeCodeListActionButton")), buttons.actions);
  buttons.add->Action();
  EXPECT_EQ(adds, 1);
  EXPECT_EQ(menus, 0);
  buttons.actions->Action();
  EXPECT_EQ(menus, 1);

  const QPoint onRow(10, list->View()->rowViewportPosition(1) + 5);
  QMimeData text;
  text.setText(QStringLiteral("event"));
  for (const bool takesDrop : {false, true, false}) {
    SCOPED_TRACE(takesDrop);
    drops = 0;
    view->Wire({true, TimeCodeListView::ContextualSelect::ClearsBelowRows, takesDrop});
    EXPECT_EQ(testsupport::DropOnList(list->View(), text, onRow), std::make_pair(takesDrop, takesDrop));
    EXPECT_EQ(drops, takesDrop ? 1 : 0);
    EXPECT_EQ(rows->RowCount(), 3);  // the text itself places nothing
  }
  EXPECT_EQ(adds, 1);
}

TEST_F(TimeCodeListViewTest, TheCurrentRowRunsAgainOnlyForAnEditorThatAsksForIt) {
  for (const bool againOnEdit : {true, false}) {
    SCOPED_TRACE(againOnEdit);
    view->Wire({againOnEdit, TimeCodeListView::ContextualSelect::ClearsBelowRows});
    Show(rows->SelectOnly(1));
    currentRows = 0;
    // The stop re-selects the row already selected: the list sees no change.
    const timeline::Edit again = rows->SelectAtStop(20.5);
    Show(again);
    EXPECT_FALSE(listChanged);
    view->RunCurrentRowAgain(again, listChanged);
    EXPECT_EQ(currentRows, againOnEdit ? 1 : 0);
  }
}

// Showing an edit puts the rows' selection into the list; the change the
// list raises for it gives nothing back to the rows (they hold it already),
// which would cost a look at every row of the list. The user's selection,
// and a list that cannot hold all of the rows' selection, are taken.
TEST_F(TimeCodeListViewTest, AnEditsSelectionShownIsNotTakenBackFromTheList) {
  view->Wire({true, TimeCodeListView::ContextualSelect::ClearsBelowRows});
  const timeline::AddResult added = rows->AddRow(15, timeline::test::MakeRow(rows->Schema(), "New", 15), false, false);
  Show(added.edit);
  EXPECT_TRUE(listChanged);
  EXPECT_EQ(currentRows, 1);
  EXPECT_EQ(ListSelection(*list), rows->SelectedRows());
  Show(rows->SelectRows({0, 2}));
  EXPECT_EQ(currentRows, 2);
  EXPECT_EQ(ListSelection(*list), (std::vector<int>{0, 2}));
  EXPECT_EQ(log, QStringList{});

  list->SetListIndex(3);  // the user's
  EXPECT_EQ(log, QStringList{"taken"});
  EXPECT_EQ(rows->SelectedRows(), std::vector<int>{3});

  // One row at a time: the list keeps the lowest, and the rows follow it.
  log.clear();
  list->SetSelectionType(platform::ListBox::SelectionSingle);
  Show(rows->SelectRows({1, 2}));
  EXPECT_EQ(ListSelection(*list), std::vector<int>{1});
  EXPECT_EQ(rows->SelectedRows(), std::vector<int>{1});
  EXPECT_EQ(log, QStringList{"taken"});
}

}  // namespace

namespace {

// What the list's model tells its view for each edit shown: the rows that
// came and went where they did, never the whole list anew, and every cell
// the rows' (the marker ids renumbered after a removal too).
struct ModelLog {
  std::vector<std::pair<int, int>> inserted, removed;
  int resets = 0;
  explicit ModelLog(QAbstractItemModel* model) {
    QObject::connect(model, &QAbstractItemModel::rowsInserted,
                     [this](const QModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved,
                     [this](const QModelIndex&, int first, int last) { removed.emplace_back(first, last); });
    QObject::connect(model, &QAbstractItemModel::modelReset, [this] { ++resets; });
  }
};

::testing::AssertionResult ListIsTheRows(const platform::ListBox& list, const TimelineRows& rows) {
  if (list.RowCount() != rows.RowCount())
    return ::testing::AssertionFailure() << list.RowCount() << " rows for " << rows.RowCount();
  for (int r = 0; r < rows.RowCount(); ++r)
    for (int c = 0; c < rows.Schema().columnCount; ++c)
      if (list.Cell(r, c) != rows.Cell(r, c)) return ::testing::AssertionFailure() << "row " << r << " column " << c;
  return ::testing::AssertionSuccess();
}

TEST_F(TimeCodeListViewTest, EachEditIsFollowedAsItTellsTheRowsThatCameAndWent) {
  ModelLog told(model);
  const auto add = [&](const char* name, double time, bool playing) {
    return rows->AddRow(time, timeline::test::MakeRow(rows->Schema(), name, time), false, playing).edit;
  };
  const struct {
    const char* what;
    std::function<timeline::Edit()> edit;
    std::vector<std::pair<int, int>> inserted, removed;
  } cases[] = {
      {"an add", [&] { return add("A", 25, false); }, {{2, 2}}, {}},
      {"an add above it, playing", [&] { return add("B", 15, true); }, {{1, 1}}, {}},
      {"a selection", [&] { return rows->SelectOnly(4); }, {}, {}},
      {"an add that replaces", [&] { return rows->AddRow(15, timeline::test::MakeRow(rows->Schema(), "R", 15), true, false).edit; },
       {{1, 1}}, {{1, 1}}},
      {"a removal of two apart", [&] { return rows->RemoveRows({0, 3}); }, {}, {{3, 3}, {0, 0}}},
      {"a re-time", [&] { return rows->RetimeMarkers({{rows->MarkerOfRow(0), 40}}); }, {}, {}},
      {"a paste", [&] { return rows->PasteRows({{11, timeline::test::MakeRow(rows->Schema(), "P", 11)}}); }, {{0, 0}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    told.inserted.clear();
    told.removed.clear();
    Show(c.edit());
    EXPECT_EQ(told.inserted, c.inserted);
    EXPECT_EQ(told.removed, c.removed);
    EXPECT_EQ(told.resets, 0);
    EXPECT_TRUE(ListIsTheRows(*list, *rows));
    EXPECT_EQ(ListSelection(*list), rows->SelectedRows());
  }
}

// Rows that come next to each other are one insert of the list, so that
// its view (whose row header keeps a record of every row and sums their
// heights again after each insert) takes them at once; a row that comes
// apart from them is an insert of its own.
TEST_F(TimeCodeListViewTest, RowsThatComeTogetherAreOneInsertOfTheList) {
  ModelLog told(model);
  int headerInserts = 0;
  QObject::connect(list->View()->verticalHeader(), &QHeaderView::sectionCountChanged, [&] { ++headerInserts; });
  std::vector<std::pair<double, timeline::Row>> pasted;
  for (const auto& [name, time] : {std::pair{"A", 11.0}, {"C", 13.0}, {"B", 12.0}, {"D", 25.0}})
    pasted.emplace_back(time, timeline::test::MakeRow(rows->Schema(), name, time));
  Show(rows->PasteRows(pasted));
  EXPECT_EQ(ListNames(*list), (QStringList{"E0", "A", "B", "C", "E1", "D", "E2"}));
  EXPECT_EQ(told.inserted, (std::vector<std::pair<int, int>>{{1, 3}, {5, 5}}));
  EXPECT_EQ(headerInserts, 2);
  EXPECT_EQ(told.resets, 0);
  EXPECT_TRUE(ListIsTheRows(*list, *rows));
}

// Many adds here and there, each shown, then removals: the list is the rows
// all along. Edits that were not shown (the list cannot follow them) bring
// the list back to the rows anew.
TEST_F(TimeCodeListViewTest, ManyEditsKeepTheListTheRowsAndAnEditMissedStartsItAgain) {
  ModelLog told(model);
  for (int i = 0; i < 150; ++i) {
    const double time = 0.5 + (i * 37 % 150) * 0.2;
    Show(rows->AddRow(time, timeline::test::MakeRow(rows->Schema(), QStringLiteral("M%1").arg(i), time), false, false)
             .edit);
    ASSERT_TRUE(ListIsTheRows(*list, *rows)) << i;
  }
  EXPECT_EQ(told.inserted.size(), 150u);
  told.removed.clear();
  Show(rows->RemoveRows({3, 100}));
  EXPECT_EQ(told.removed, (std::vector<std::pair<int, int>>{{100, 100}, {3, 3}}));
  EXPECT_TRUE(ListIsTheRows(*list, *rows));
  EXPECT_EQ(told.resets, 0);

  rows->AddRow(7, timeline::test::MakeRow(rows->Schema(), "Unshown", 7), false, false);
  Show(rows->AddRow(8, timeline::test::MakeRow(rows->Schema(), "Shown", 8), false, false).edit);
  EXPECT_EQ(told.resets, 1);
  EXPECT_TRUE(ListIsTheRows(*list, *rows));
  EXPECT_EQ(ListSelection(*list), rows->SelectedRows());
}

TEST(TimeCodeListMenu, OffersWhatTheListAndTheClipboardAllow) {
  using Command = TimeCodeListView::MenuCommand;
  const struct {
    bool library, rowSelected, clipboard;
    std::vector<Command> commands;
  } cases[] = {
      {false, false, false, {}},
      {true, false, false, {Command::Add}},
      {false, true, false, {Command::Cut, Command::Copy, Command::Delete}},
      {false, false, true, {Command::Paste}},
      {true, true, true, {Command::Add, Command::Cut, Command::Copy, Command::Paste, Command::Delete}},
  };
  for (const auto& c : cases) {
    const std::vector<TimeCodeListView::MenuItem> items =
        TimeCodeListView::MenuItems(QStringLiteral("  Add Scene"), c.library, c.rowSelected, c.clipboard);
    std::vector<Command> commands;
    for (const auto& item : items) commands.push_back(item.command);
    EXPECT_EQ(commands, c.commands);
  }
  const auto all = TimeCodeListView::MenuItems(QStringLiteral("  Add Scene"), true, true, true);
  QStringList captions;
  for (const auto& item : all) captions << item.caption;
  EXPECT_EQ(captions, (QStringList{"  Add Scene", "  Cut", "  Copy", "  Paste", "  Delete"}));
}

}  // namespace
