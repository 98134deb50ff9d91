/*
 * Backs a hidden list box with a shared block of lyric lines: the cell source reads and writes
 * that block, and rows inserted or removed through the list change it too. Replacing the lines
 * swaps the block's contents first and then notifies the list, so the list asks for counts and
 * cells that are already the new ones.
 */
#include "lyrics/QRVNLyricList.h"

#include <utility>

namespace {

LyricRow RowOfCells(const QStringList& cells) {
  // A short row is padded with empty strings: one cell "a" gives Text "a" and three empty fields.
  const auto cell = [&](int c) { return c < cells.size() ? cells[c] : QString(); };
  return LyricRow{cell(LyricLines::kText), cell(LyricLines::kTimeCode), cell(LyricLines::kSeconds),
                  cell(LyricLines::kColor)};
}

}  // namespace

void QRVNLyricList::Held::Replace(LyricLines next) {
  LyricLines gone = std::exchange(lines, std::move(next));
  // The task body is empty because the captured lines are freed with the task itself.
  if (!gone.empty()) releases.Post([gone = std::move(gone)] {});
}

QRVNLyricList::QRVNLyricList(QWidget* parent) : platform::ListBox(parent, kColumns) {
  hide();
  CellSource source;
  const std::shared_ptr<Held> held = held_;
  source.rowCount = [held] { return held->lines.Count(); };
  source.cell = [held](int row, int column) { return held->lines.Cell(row, column); };
  source.setCell = [held](int row, int column, const QString& text) { held->lines.SetCell(row, column, text); };
  SourceEdits edits;
  edits.insertRow = [held](int row, const QStringList& cells) { held->lines.Insert(row, RowOfCells(cells)); };
  edits.removeRow = [held](int row) { held->lines.Remove(row); };
  edits.clear = [held] { held->Replace(LyricLines()); };
  SetCellSource(std::move(source), std::move(edits));
}

void QRVNLyricList::SetLines(LyricLines lines) {
  held_->Replace(std::move(lines));
  SourceReset();
}

void QRVNLyricList::ChangeLines(LyricLines lines) {
  // Compared before the move below, which gives the new lines away.
  if (lines.Count() != held_->lines.Count()) {
    SetLines(std::move(lines));
    return;
  }
  held_->Replace(std::move(lines));
  // With no lines on either side the range is 0 to -1, which holds no row.
  SourceRowsChanged(0, held_->lines.Count() - 1);
}

std::vector<LyricRow> LyricListRows(const platform::ListBox& list) {
  if (const auto* lyrics = qobject_cast<const QRVNLyricList*>(&list)) return lyrics->Lines().Rows();
  std::vector<LyricRow> rows;
  rows.reserve(list.ListCount());
  for (int r = 0; r < list.ListCount(); ++r)
    rows.push_back(LyricRow{list.Cell(r, 0), list.Cell(r, 1), list.Cell(r, 2), list.Cell(r, 3)});
  return rows;
}

void SetLyricListRows(platform::ListBox& list, const std::vector<LyricRow>& rows) {
  if (auto* lyrics = qobject_cast<QRVNLyricList*>(&list)) {
    lyrics->SetLines(LyricLines(rows));
    return;
  }
  // A plain list box takes the fields in the column order LyricListRows reads them back.
  list.DeleteAllRows();
  for (const LyricRow& row : rows) list.AddRow(QStringList{row.Text, row.TimeCode, row.Seconds, row.Color});
}
