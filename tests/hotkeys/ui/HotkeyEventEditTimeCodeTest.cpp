// The hotkey events editor's time-code cell over its own schema: the time
// code in column 1, the seconds in column 2, the marker id in column 8. A
// typed time re-times the edited row and its marker, and puts the row in
// order; a text the mask would not give is refused.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/qtestkeyboard.h>

#include "app/util/TextRoutines.h"
#include "tests/hotkeys/ui/HotkeyEventEditFixture.h"
#include "timeline/TimeCodeEdit.h"
#include "timeline/ui/DragCanvas.h"

namespace {

class HotkeyEventEditTimeCodeTest : public HotkeyEditFixture {
 public:
  void SetUp() override {
    HotkeyEditFixture::SetUp();
    Open();
    GiveSong(60);
  }
  // Rows "A", "S", "D" at 10, 20 and 30 s (markers 0, 1, 2), as a saved sequence.
  void Reload() {
    std::vector<timeline::Row> cells;
    const std::pair<const char*, double> rows[] = {{"A", 10}, {"S", 20}, {"D", 30}};
    for (const auto& [name, seconds] : rows) {
      timeline::Row row(9);
      row[0] = QString::fromLatin1(name);
      row[1] = GlobalMethods::TimeCode(seconds);
      row[2] = QString::number(seconds);
      row[3] = QStringLiteral("Target");
      row[4] = QString::fromLatin1(name).toLower();
      row[5] = QStringLiteral("No");
      row[7] = QStringLiteral("3");
      cells.push_back(row);
    }
    editor->ShowEdit(editor->Rows()->Load(std::move(cells)), true);
    editor->WindowSaved();
  }
  // Each row as "name|time code|seconds|marker id", in list order.
  QString ListRows() const {
    QStringList rows;
    for (int r = 0; r < editor->TimeCodeList->ListCount(); ++r)
      rows << editor->TimeCodeList->Cell(r, 0) + "|" + editor->TimeCodeList->Cell(r, 1) + "|" + editor->TimeCodeList->Cell(r, 2) +
                  "|" + editor->TimeCodeList->Cell(r, 8);
    return rows.join(", ");
  }
};

TEST_F(HotkeyEventEditTimeCodeTest, ATypedTimeReTimesTheEditedRowAndItsMarker) {
  const struct {
    const char* what;
    std::vector<int> selected;  // the rows selected when the cell of row 1 is edited
    QString typed;
    QString rowsAfter;  // empty: refused, the rows as they were
  } cases[] = {
      {"later than the last", {1}, "00:00:45:500", "A|00:00:10:000|10|0, D|00:00:30:000|30|2, S|00:00:45:500|45.5|1"},
      {"before the first", {1}, "00:00:02:250", "S|00:00:02:250|2.25|1, A|00:00:10:000|10|0, D|00:00:30:000|30|2"},
      // The edited row takes the time, not the lowest selected one.
      {"with a lower row selected too", {0, 1}, "00:00:40:000",
       "A|00:00:10:000|10|0, D|00:00:30:000|30|2, S|00:00:40:000|40|1"},
      {"eleven characters", {1}, "00:00:40:00", ""},
      {"seventy seconds", {1}, "00:00:70:000", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reload();
    app.FileSaveMenuState = false;  // as a save leaves it
    const QString before = ListRows();
    editor->ShowEdit(editor->Rows()->SelectRows(c.selected));
    editor->TimeCodeList->EditCell(1, 1);
    QLineEdit* cell = editor->TimeCodeList->CellEditor();
    ASSERT_TRUE(cell);
    cell->setInputMask(QString());  // the text as typed, past the mask
    cell->selectAll();
    QTest::keyClicks(cell, c.typed);
    QTest::keyClick(cell, Qt::Key_Return);
    EXPECT_FALSE(editor->TimeCodeList->IsEditing());
    EXPECT_EQ(ListRows(), c.rowsAfter.isEmpty() ? before : c.rowsAfter);
    // Marker 1 belongs to row "S" and stands at its time.
    const double seconds = c.rowsAfter.isEmpty() ? 20 : timeline::CheckTimeCode(c.typed).value_or(-1);
    EXPECT_DOUBLE_EQ(editor->Rows()->Marker(1).time, seconds);
    ASSERT_EQ(editor->EventTrack1->Markers().size(), 3u);
    EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[1].EventTime, seconds);
    // Only an accepted time changes the sequence: a refused one leaves
    // it saved, Save off and the title without its mark.
    const bool accepted = !c.rowsAfter.isEmpty();
    EXPECT_EQ(editor->WindowNeedsSaving, accepted);
    EXPECT_EQ(editor->isWindowModified(), accepted);
    EXPECT_EQ(app.FileSaveMenuState, accepted);
  }
}

}  // namespace
