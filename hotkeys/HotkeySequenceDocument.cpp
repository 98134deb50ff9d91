#include "hotkeys/HotkeySequenceDocument.h"

#include "hotkeys/HotkeySequenceFile.h"
#include "timeline/TimelineRows.h"

HotkeySequenceDocument::HotkeySequenceDocument(timeline::TimelineRows& rows, HotkeySequenceHooks hooks)
    : SequenceDocument(rows, std::move(hooks), CurrentlyOpenedHotkey, HotkeyEventFileExists) {}

std::vector<HotkeySequenceRow> HotkeySequenceDocument::Rows() const {
  std::vector<HotkeySequenceRow> out;
  out.reserve(static_cast<size_t>(rows_.RowCount()));
  for (int r = 0; r < rows_.RowCount(); ++r) {
    const timeline::Row cells = rows_.RowCells(r);
    out.emplace_back(QStringList(cells.begin(), cells.begin() + HotkeySequenceRow::FieldCount));
  }
  return out;
}

bool HotkeySequenceDocument::WriteRows(const platform::FolderItem& file) {
  return HotkeySequenceFile::Write(file, Rows());
}

bool HotkeySequenceDocument::OpenHotkeySequence(const platform::FolderItem& file) {
  const HotkeySequenceFile::Reading reading =
      file.IsNull() ? HotkeySequenceFile::Reading{} : HotkeySequenceFile::Load(file);
  // The whole file is read before anything changes: a file that cannot be
  // read must not leave an empty list tied to the sequence open before,
  // which the next Save would write over it.
  if (reading.outcome != platform::FileReading::Read) return false;
  std::vector<timeline::Row> rows;
  rows.reserve(reading.rows.size());
  for (const HotkeySequenceRow& row : reading.rows) {
    timeline::Row cells(row.Fields().begin(), row.Fields().end());
    cells.resize(static_cast<size_t>(rows_.Schema().columnCount));
    rows.push_back(std::move(cells));
  }
  ShowOpened(file, std::move(rows));
  // An opened sequence is as its file holds it.
  WindowSaved();
  return true;
}

void HotkeySequenceDocument::NewHotkeySequence() {
  ShowEmptied();
  WindowSaved();
}
