#include "hotkeys/HotkeySequenceDocument.h"

#include "hotkeys/HotkeySequenceFile.h"
#include "timeline/TimelineRows.h"

HotkeySequenceDocument::HotkeySequenceDocument(timeline::TimelineRows& rows, HotkeySequenceHooks hooks)
    : rows_(rows), hooks_(std::move(hooks)) {}

void HotkeySequenceDocument::WindowModified() {
  WindowNeedsSaving = true;
  if (hooks_.SetWindowModifiedMark) hooks_.SetWindowModifiedMark(true);
  if (hooks_.SetFileMenuStates) hooks_.SetFileMenuStates(true, std::nullopt);
}

void HotkeySequenceDocument::WindowSaved() {
  WindowNeedsSaving = false;
  if (hooks_.SetWindowModifiedMark) hooks_.SetWindowModifiedMark(false);
}

std::vector<HotkeySequenceRow> HotkeySequenceDocument::Rows() const {
  std::vector<HotkeySequenceRow> out;
  out.reserve(static_cast<size_t>(rows_.RowCount()));
  for (int r = 0; r < rows_.RowCount(); ++r) {
    const timeline::Row cells = rows_.RowCells(r);
    out.emplace_back(QStringList(cells.begin(), cells.begin() + HotkeySequenceRow::FieldCount));
  }
  return out;
}

platform::SaveOutcome HotkeySequenceDocument::WriteTo(const platform::FolderItem& file) {
  // Written beside the old file and put in its place only when complete.
  if (file.IsNull()) return platform::SaveOutcome::Failed(QString());
  const platform::SaveOutcome outcome = platform::SaveOutcome::Of(HotkeySequenceFile::Write(file, Rows()));
  if (!outcome.IsWritten()) return outcome;
  WindowSaved();
  HotkeyEventFileExists = true;
  SaveWasCancelled = false;
  if (hooks_.TidyRecentHotkey) hooks_.TidyRecentHotkey(file);
  return outcome;
}

platform::SaveOutcome HotkeySequenceDocument::SaveToOwnFile() { return WriteTo(CurrentlyOpenedHotkey); }

platform::SaveOutcome HotkeySequenceDocument::SaveToFile(const platform::FolderItem& file) {
  const platform::SaveOutcome outcome = WriteTo(file);
  if (outcome.IsWritten()) CurrentlyOpenedHotkey = file;
  return outcome;
}

bool HotkeySequenceDocument::OpenHotkeySequence(const platform::FolderItem& file) {
  const HotkeySequenceFile::Reading reading =
      file.IsNull() ? HotkeySequenceFile::Reading{} : HotkeySequenceFile::Load(file);
  if (reading.outcome != platform::FileReading::Read) {
    const timeline::Edit emptied = rows_.Clear();
    if (hooks_.ShowRows) hooks_.ShowRows(emptied);
    return false;
  }
  std::vector<timeline::Row> rows;
  rows.reserve(reading.rows.size());
  for (const HotkeySequenceRow& row : reading.rows) {
    timeline::Row cells(row.Fields().begin(), row.Fields().end());
    cells.resize(static_cast<size_t>(rows_.Schema().columnCount));
    rows.push_back(std::move(cells));
  }
  // In file order: marker i is the file's row i.
  const timeline::Edit shown = rows_.Load(std::move(rows));
  if (hooks_.ShowRows) hooks_.ShowRows(shown);
  CurrentlyOpenedHotkey = file;
  HotkeyEventFileExists = true;
  // An opened sequence is as its file holds it.
  WindowSaved();
  if (hooks_.SetFileMenuStates) hooks_.SetFileMenuStates(false, true);
  if (hooks_.TidyRecentHotkey) hooks_.TidyRecentHotkey(file);
  return true;
}

void HotkeySequenceDocument::NewHotkeySequence() {
  const timeline::Edit emptied = rows_.Clear();
  if (hooks_.ShowRows) hooks_.ShowRows(emptied);
  HotkeyEventFileExists = false;
  WindowSaved();
}
