// The lyrics editor's timed rows made from its field: slices at the caret or
// the selection, adds of the whole field, the rows it opens with, deletion
// and the marker ids that follow every change.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <memory>

#include "app/util/TextRoutines.h"
#include "lyrics/LyricSlicing.h"
#include "lyrics/LyricsSchema.h"
#include "platform/NumberText.h"
#include "platform/Rtf.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

namespace {

const QString kText = QStringLiteral("Line one\nLine two\nLine three");

QString PlainOf(const QString& rtf) {
  QTextDocument doc;
  platform::Rtf::ReadInto(rtf, doc);
  return doc.toPlainText();
}

// Every row names its own marker, the ids are 0 .. n-1, and each marker
// stands at its row's time with its row's colour.
void ExpectRowsAndMarkersAgree(const timeline::TimelineRows& rows) {
  ASSERT_EQ(rows.MarkerCount(), rows.RowCount());
  std::vector<bool> seen(static_cast<size_t>(rows.RowCount()), false);
  for (int r = 0; r < rows.RowCount(); ++r) {
    const int id = rows.MarkerOfRow(r);
    ASSERT_GE(id, 0);
    ASSERT_LT(id, rows.MarkerCount());
    EXPECT_FALSE(seen[static_cast<size_t>(id)]) << "id " << id << " twice";
    seen[static_cast<size_t>(id)] = true;
    EXPECT_EQ(rows.Cell(r, 4), platform::Str(id));
    EXPECT_DOUBLE_EQ(rows.Marker(id).time, rows.Time(r));
    EXPECT_EQ(rows.Marker(id).colour, platform::ValInt(rows.Cell(r, 3)));
  }
}

class LyricSlicingTest : public ::testing::Test {
 protected:
  timeline::TimelineRows rows{LyricsSchema::Rows()};
  QTextDocument field;
  QTextCursor cursor{&field};

  void SetUp() override { field.setPlainText(kText); }

  LyricSlicing::SliceResult Slice(double at, int colour = 0) {
    return LyricSlicing::SliceAtInsertionPoint(rows, field, cursor, at, colour);
  }
  void AddRowAt(double time, const QString& lyric = QStringLiteral("x")) {
    rows.AddRow(time, LyricSlicing::LyricCells(lyric, 0), false, false);
  }
};

}  // namespace

// A slice is the lines as the field shows them, with no empty line added at
// either end; the rest of the field starts with its next line.
TEST_F(LyricSlicingTest, SliceCutsFromTheStartToTheCaretOrTheSelection) {
  struct Case {
    const char* name;
    int anchor, position;  // the cursor: equal for a caret alone
    const char* row;       // the new row's text
    const char* left;      // the field afterwards
    int caret = -1;        // where the caret ends; -1: where the slice began
    const char* text = nullptr;  // the field before; kText when none
  };
  const Case cases[] = {
      {"caret at the end", 28, 28, "Line one\nLine two\nLine three", ""},
      {"caret at the start", 0, 0, "", "Line one\nLine two\nLine three"},
      {"caret at the end of line one", 8, 8, "Line one", "Line two\nLine three"},
      {"caret at the start of line two", 9, 9, "Line one", "Line two\nLine three"},
      {"caret inside line one", 4, 4, "Line", " one\nLine two\nLine three"},
      {"a selection in the middle", 5, 14, "one\nLine ", "Line two\nLine three"},
      {"whole lines selected", 9, 18, "Line two", "Line one\nLine three"},
      {"a selection made backwards", 18, 9, "Line two", "Line one\nLine three"},
      {"a whole line without its break", 9, 17, "Line two", "Line one\nLine three"},
      {"the last line", 18, 28, "Line three", "Line one\nLine two", 17},
      {"only the break between two lines", 8, 9, "", "Line oneLine two\nLine three", 8},
      {"blank lines before the caret's line", 10, 10, "Line one", "Line two", 0, "\n\nLine one\nLine two"},
      {"a blank line after the slice stays", 8, 8, "Line one", "\nLine two", 0, "Line one\n\nLine two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rows.Clear();
    field.setPlainText(c.text ? QString::fromUtf8(c.text) : kText);
    cursor = QTextCursor(&field);
    cursor.setPosition(c.anchor);
    cursor.setPosition(c.position, QTextCursor::KeepAnchor);
    const int start = std::min(c.anchor, c.position);
    const bool selection = c.anchor != c.position;

    const LyricSlicing::SliceResult slice = Slice(3.0, 7);

    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(PlainOf(rows.Cell(0, 0)), QString::fromUtf8(c.row));
    EXPECT_EQ(rows.Cell(0, 0), slice.rtf);
    EXPECT_EQ(rows.Cell(0, 3), QStringLiteral("7"));
    EXPECT_EQ(field.toPlainText(), QString::fromUtf8(c.left));
    EXPECT_FALSE(cursor.hasSelection());
    EXPECT_EQ(cursor.position(), c.caret >= 0 ? c.caret : selection ? start : 0);
    EXPECT_EQ(rows.ListIndex(), 0);
    ExpectRowsAndMarkersAgree(rows);
  }
}

// Ten lines pasted into the centred field and sliced one by one, the caret
// at the end of each line in turn: every row is its one line, centred, with
// no empty line before it, as the stage shows it.
TEST_F(LyricSlicingTest, LinesSlicedOneByOneAreCentredWithNoEmptyLineBefore) {
  QTextOption centred = field.defaultTextOption();
  centred.setAlignment(Qt::AlignHCenter);
  field.setDefaultTextOption(centred);
  QStringList lines;
  for (int i = 1; i <= 10; ++i) lines << QStringLiteral("Line %1").arg(i);
  field.clear();
  QTextCursor(&field).insertText(lines.join(u'\n'));
  for (int i = 0; i < 10; ++i) {
    // The caret at the end of the field's first line.
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::EndOfBlock);
    Slice(i + 1.0);
  }
  ASSERT_EQ(rows.RowCount(), 10);
  EXPECT_TRUE(field.isEmpty());
  for (int r = 0; r < 10; ++r) {
    SCOPED_TRACE(r);
    const QString rtf = rows.Cell(r, 0);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\qc"))) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\ql"))) << rtf.toStdString();
    QTextDocument back;  // a reader whose own default is left
    platform::Rtf::ReadInto(rtf, back);
    ASSERT_EQ(back.blockCount(), 1) << rtf.toStdString();
    EXPECT_EQ(back.toPlainText(), lines[r]);
    EXPECT_EQ(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  }
}

// Each line of a slice keeps the alignment it showed, its own or the
// field's, also when the slice begins inside a line.
TEST_F(LyricSlicingTest, ASliceKeepsEachLinesAlignment) {
  QTextOption centred = field.defaultTextOption();
  centred.setAlignment(Qt::AlignHCenter);
  field.setDefaultTextOption(centred);
  const Qt::Alignment own[] = {Qt::AlignRight, Qt::Alignment(), Qt::AlignLeft};  // none: the field's
  int i = 0;
  for (QTextBlock b = field.begin(); b.isValid(); b = b.next(), ++i) {
    if (!own[i]) continue;
    QTextBlockFormat f = b.blockFormat();
    f.setAlignment(own[i]);
    QTextCursor(b).setBlockFormat(f);
  }
  cursor.setPosition(5);  // inside "Line one"
  cursor.setPosition(23, QTextCursor::KeepAnchor);  // inside "Line three"
  const LyricSlicing::SliceResult slice = Slice(1.0);
  QTextDocument back;
  platform::Rtf::ReadInto(slice.rtf, back);
  ASSERT_EQ(back.blockCount(), 3) << slice.rtf.toStdString();
  EXPECT_EQ(back.toPlainText(), QStringLiteral("one\nLine two\nLine "));
  const Qt::Alignment shown[] = {Qt::AlignRight, Qt::AlignHCenter, Qt::AlignLeft};
  i = 0;
  for (QTextBlock b = back.begin(); b.isValid(); b = b.next(), ++i)
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, shown[i]) << "line " << i;
}

TEST_F(LyricSlicingTest, ASliceKeepsTheStyleOfItsTextAndWritesNoTab) {
  field.setPlainText(QStringLiteral("Verse\tone\nnext"));
  QTextCursor bold(&field);
  bold.setPosition(0);
  bold.setPosition(5, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  bold.mergeCharFormat(format);
  cursor.setPosition(10);

  const LyricSlicing::SliceResult slice = Slice(1.0);

  EXPECT_FALSE(slice.rtf.contains(u'\t'));
  EXPECT_TRUE(slice.rtf.contains(QStringLiteral("\\tab")));
  QTextDocument back;
  platform::Rtf::ReadInto(slice.rtf, back);
  EXPECT_EQ(back.toPlainText(), QStringLiteral("Verse\tone"));
  EXPECT_EQ(back.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

// The cut is one change of the field, undone in one step; the caret's column
// is left to be found when a move up or down needs it, so the slice shapes
// no line of the laid-out field for it, and such a move lands as before.
TEST_F(LyricSlicingTest, ASliceIsOneUndoableChangeAndShapesNoLineForTheCaret) {
  field.setTextWidth(400);  // laid out, as the editor's field is
  ASSERT_GT(field.documentLayout()->documentSize().height(), 0);
  const QString before = LyricSlicing::DocumentRtf(field);
  const int steps = field.availableUndoSteps();
  int changes = 0;
  QObject::connect(&field, &QTextDocument::contentsChange, [&](int, int, int) { ++changes; });
  cursor.setPosition(9);

  Slice(2.0);

  EXPECT_EQ(field.toPlainText(), QStringLiteral("Line two\nLine three"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(cursor.verticalMovementX(), -1);
  QTextCursor computed(&field);
  computed.setPosition(cursor.position());
  ASSERT_GE(computed.verticalMovementX(), 0);
  QTextCursor down = cursor;
  down.movePosition(QTextCursor::Down);
  computed.movePosition(QTextCursor::Down);
  EXPECT_EQ(down.position(), computed.position());
  field.undo();  // one step
  EXPECT_EQ(field.availableUndoSteps(), steps);
  EXPECT_EQ(LyricSlicing::DocumentRtf(field), before);
}

// The line that came up to the cut keeps its shaped glyphs: where the caret
// and every character of it stand is where a fresh layout of the same text
// puts them.
TEST_F(LyricSlicingTest, TheLineThatComesUpToTheCutStandsAsAFreshLayoutPutsIt) {
  field.setHtml(QStringLiteral("<p>Sing <b>it all</b></p><p align=right><i>night</i> long, "
                               "<span style='font-size:30pt'>caf\u00e9</span></p><p>three</p>"));
  field.setTextWidth(300);
  ASSERT_GT(field.documentLayout()->documentSize().height(), 0);
  cursor = QTextCursor(&field);
  cursor.setPosition(field.begin().next().position());  // the start of line two: line one is cut

  Slice(1.0);

  QTextCursor fieldCaret(&field);  // as the field finds its caret right after
  fieldCaret.setPosition(cursor.position());
  std::unique_ptr<QTextDocument> fresh(field.clone());
  fresh->setTextWidth(300);
  ASSERT_GT(fresh->documentLayout()->documentSize().height(), 0);
  const QTextBlock cut = field.begin();
  const QTextBlock other = fresh->begin();
  ASSERT_EQ(cut.text(), QStringLiteral("night long, caf\u00e9"));
  ASSERT_EQ(other.text(), cut.text());
  EXPECT_EQ(field.documentLayout()->blockBoundingRect(cut), fresh->documentLayout()->blockBoundingRect(other));
  ASSERT_EQ(cut.layout()->lineCount(), other.layout()->lineCount());
  for (int i = 0; i < cut.layout()->lineCount(); ++i) {
    const QTextLine a = cut.layout()->lineAt(i), b = other.layout()->lineAt(i);
    EXPECT_EQ(a.naturalTextWidth(), b.naturalTextWidth());
    for (int at = a.textStart(); at <= a.textStart() + a.textLength(); ++at)
      EXPECT_EQ(a.cursorToX(at), b.cursorToX(at)) << "character " << at;
  }
  EXPECT_EQ(fieldCaret.block().layout()->lineAt(0).cursorToX(0), other.layout()->lineAt(0).cursorToX(0));
}

TEST_F(LyricSlicingTest, SliceKeepsTheUnroundedPositionAndShowsItToTheMillisecond) {
  cursor.setPosition(9);
  Slice(12.3456789);
  ASSERT_EQ(rows.RowCount(), 1);
  EXPECT_EQ(rows.Cell(0, 1), QStringLiteral("00:00:12:346"));
  EXPECT_EQ(rows.Cell(0, 2), platform::Str(12.3456789));
  EXPECT_DOUBLE_EQ(platform::Val(rows.Cell(0, 2)), 12.3456789);
  EXPECT_DOUBLE_EQ(rows.Marker(rows.MarkerOfRow(0)).time, 12.3456789);
}

TEST_F(LyricSlicingTest, SliceReplacesTheRowsLessThanHalfAMillisecondAway) {
  struct Case {
    const char* name;
    std::vector<double> offsets;  // of the rows there before, from the playhead
    int replaced;
  };
  const Case cases[] = {
      {"0.4 ms after", {0.0004}, 1},
      {"0.6 ms after", {0.0006}, 0},
      {"0.4 ms before", {-0.0004}, 1},
      {"0.3 ms before and after", {-0.0003, 0.0003}, 2},
      {"0.3 ms before and after among others", {-1.0, -0.0003, 0.0003, 2.0}, 2},
  };
  const double playhead = 10.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rows.Clear();
    for (double offset : c.offsets) AddRowAt(playhead + offset);
    rows.ClearSelection();
    field.setPlainText(kText);
    cursor = QTextCursor(&field);
    cursor.setPosition(9);

    const LyricSlicing::SliceResult slice = Slice(playhead);

    EXPECT_EQ(slice.add.replaced, c.replaced);
    EXPECT_EQ(rows.RowCount(), static_cast<int>(c.offsets.size()) - c.replaced + 1);
    // The new row is the one selected, found by its seconds text.
    ASSERT_EQ(rows.SelectedRows().size(), 1u);
    EXPECT_EQ(rows.Cell(rows.ListIndex(), 2), platform::Str(playhead));
    ExpectRowsAndMarkersAgree(rows);
  }
}

// Where a slice lands among the rows there: the rows it replaces (within
// half a millisecond, compared on the stored doubles, however the rows
// stand in the list) give their lyrics to it in list order, and the new row
// is the one selected, at its place in the list.
TEST_F(LyricSlicingTest, ASliceReplacesAndSelectsWhereverItLands) {
  const auto row = [](const char* lyric, double seconds, const char* timeCode = nullptr) {
    return LyricRow{QString::fromLatin1(lyric),
                    timeCode ? QString::fromLatin1(timeCode) : GlobalMethods::TimeCode(seconds),
                    platform::Str(seconds), QStringLiteral("1")};
  };
  // Listed by time code, so 9 s stands before 3 s.
  const std::vector<LyricRow> outOfOrder = {row("nine", 9.0, "00:00:01:000"), row("three", 3.0),
                                            row("late nine", 9.0003, "00:00:04:000")};
  struct Case {
    const char* name;
    std::vector<LyricRow> before;
    double playhead;
    int replaced;
    int selected;  // the new row's place
    int rowsAfter;
    const char* lyric;  // the new row's
  };
  const Case cases[] = {
      {"a row within the tolerance", {row("near", 10.0004), row("far", 12.0)}, 10.0, 1, 0, 2, "near\nLine one"},
      // 10.0005 - 10 is just above half a millisecond as doubles.
      {"a row the tolerance away", {row("after", 10.0005)}, 10.0, 0, 0, 2, "Line one"},
      {"at the very start", {row("zero", 0.0), row("one", 1.0)}, 0.0, 1, 0, 2, "zero\nLine one"},
      {"before every row", {row("one", 1.0), row("two", 2.0)}, 0.5, 0, 0, 3, "Line one"},
      {"at the very end", {row("one", 1.0), row("two", 2.0)}, 2.0004, 1, 1, 2, "two\nLine one"},
      {"after every row", {row("one", 1.0), row("two", 2.0)}, 3.0, 0, 2, 3, "Line one"},
      {"rows of equal times", {row("first", 5.0), row("second", 5.0), row("later", 6.0)}, 5.0, 2, 0, 2,
       "first\nsecond\nLine one"},
      {"rows out of time order", outOfOrder, 9.0, 2, 1, 2, "nine\nlate nine\nLine one"},
      {"out of time order, none near", outOfOrder, 5.0, 0, 3, 4, "Line one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rows.Clear();
    LyricSlicing::CreateInitialMarkers(rows, c.before);
    rows.SelectOnly(0);
    field.setPlainText(kText);
    cursor = QTextCursor(&field);
    cursor.setPosition(9);

    const LyricSlicing::SliceResult slice = Slice(c.playhead);

    EXPECT_EQ(slice.add.replaced, c.replaced);
    ASSERT_EQ(rows.RowCount(), c.rowsAfter);
    EXPECT_EQ(slice.add.row, c.selected);
    EXPECT_EQ(rows.SelectedRows(), std::vector<int>{c.selected});
    EXPECT_EQ(slice.add.edit.listIndex, c.selected);
    EXPECT_TRUE(slice.add.edit.selectionChanged);
    EXPECT_TRUE(slice.add.edit.fireCurrentRow);
    EXPECT_EQ(rows.Cell(c.selected, 2), platform::Str(c.playhead));
    EXPECT_EQ(PlainOf(rows.Cell(c.selected, 0)), QString::fromLatin1(c.lyric));
    ExpectRowsAndMarkersAgree(rows);
  }
}

TEST_F(LyricSlicingTest, TwoSlicesWhileTheSongStandsStillKeepBothTexts) {
  cursor.setPosition(9);
  Slice(4.0);
  cursor.setPosition(9);  // the start of "Line three", now the second line
  Slice(4.0);

  ASSERT_EQ(rows.RowCount(), 1);
  EXPECT_EQ(PlainOf(rows.Cell(0, 0)), QStringLiteral("Line one\nLine two"));
  EXPECT_EQ(field.toPlainText(), QStringLiteral("Line three"));
  ExpectRowsAndMarkersAgree(rows);
}

TEST_F(LyricSlicingTest, AddTakesTheWholeFieldAtTheMillisecondAndLeavesTheField) {
  AddRowAt(12.346 + 0.0004);  // replaced: within half a millisecond of 12.346
  AddRowAt(12.3456789 + 0.01);
  const timeline::AddResult added = LyricSlicing::AddEventToList(rows, field, 12.3456789, 5, false);

  EXPECT_EQ(added.replaced, 1);
  ASSERT_EQ(rows.RowCount(), 2);
  ASSERT_EQ(rows.ListIndex(), 0);
  EXPECT_EQ(rows.Cell(0, 1), QStringLiteral("00:00:12:346"));
  EXPECT_EQ(rows.Cell(0, 2), QStringLiteral("12.346"));
  EXPECT_EQ(rows.Cell(0, 3), QStringLiteral("5"));
  EXPECT_DOUBLE_EQ(rows.Marker(rows.MarkerOfRow(0)).time, 12.346);
  EXPECT_EQ(PlainOf(rows.Cell(0, 0)), kText);
  EXPECT_EQ(field.toPlainText(), kText);
  ExpectRowsAndMarkersAgree(rows);
}

TEST_F(LyricSlicingTest, AddSelectsTheLastRowNotAfterItsTime) {
  AddRowAt(1.0);
  AddRowAt(9.0);
  LyricSlicing::AddEventToList(rows, field, 5.0, 0, true);  // also while playing
  EXPECT_EQ(rows.ListIndex(), 1);
  EXPECT_EQ(rows.Cell(1, 2), QStringLiteral("5"));
}

TEST_F(LyricSlicingTest, InitialMarkersFollowTheFileOrder) {
  const std::vector<LyricRow> file = {
      {QStringLiteral("five"), QStringLiteral("00:00:05:000"), QStringLiteral("5.0"), QStringLiteral("3")},
      {QStringLiteral("two"), QStringLiteral("00:00:02:000"), QStringLiteral("2.0"), QString()},
  };
  LyricSlicing::CreateInitialMarkers(rows, file);

  ASSERT_EQ(rows.MarkerCount(), 2);
  EXPECT_DOUBLE_EQ(rows.Marker(0).time, 5.0);
  EXPECT_EQ(rows.Marker(0).colour, 3);
  EXPECT_DOUBLE_EQ(rows.Marker(1).time, 2.0);
  EXPECT_EQ(rows.Marker(1).colour, 0);
  EXPECT_EQ(rows.ListIndex(), -1);
  ExpectRowsAndMarkersAgree(rows);
  // The file's rows come back with their own cells (the empty colour too).
  std::vector<LyricRow> back = LyricSlicing::LyricRows(rows);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], file[1]);
  EXPECT_EQ(back[1], file[0]);
}

TEST_F(LyricSlicingTest, DeletionRenumbersTheRemainingMarkers) {
  // Loaded in this order, the rows sorted by time carry the ids 2, 0, 4, 1, 3.
  const auto Row = [](double s) {
    return LyricRow{QStringLiteral("l"), QString(), platform::Str(s), QStringLiteral("1")};
  };
  std::vector<LyricRow> file = {Row(1), Row(3), Row(0), Row(4), Row(2)};
  for (LyricRow& row : file) row.TimeCode = QStringLiteral("00:00:0") + row.Seconds + QStringLiteral(":000");
  LyricSlicing::CreateInitialMarkers(rows, file);
  std::vector<int> ids;
  for (int r = 0; r < rows.RowCount(); ++r) ids.push_back(rows.MarkerOfRow(r));
  ASSERT_EQ(ids, (std::vector<int>{2, 0, 4, 1, 3}));

  rows.SelectRows({1, 3});
  const timeline::Edit edit = rows.RemoveSelected();

  EXPECT_TRUE(edit.rowsChanged);
  ids.clear();
  for (int r = 0; r < rows.RowCount(); ++r) ids.push_back(rows.MarkerOfRow(r));
  EXPECT_EQ(ids, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(rows.MarkerCount(), 3);
  ExpectRowsAndMarkersAgree(rows);
  // The remaining markers are the former 2, 4 and 3: rows at 0, 2 and 4 s.
  EXPECT_DOUBLE_EQ(rows.Marker(0).time, 0.0);
  EXPECT_DOUBLE_EQ(rows.Marker(2).time, 2.0);
  EXPECT_DOUBLE_EQ(rows.Marker(1).time, 4.0);
}

TEST(LyricSlicingDeletion, TheFieldIsEmptiedOnlyWhenAnUnlockedDeletionRemovedARow) {
  struct Case {
    bool rowDeleted, locked, empties;
  };
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                       Case{false, true, false}})
    EXPECT_EQ(LyricSlicing::DeletionEmptiesField(c.rowDeleted, c.locked), c.empties)
        << "deleted " << c.rowDeleted << " locked " << c.locked;
}
