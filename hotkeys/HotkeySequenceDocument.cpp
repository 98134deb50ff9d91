/*
 * Puts a sequence file's rows, or none, into the editor; WindowSaved comes last on both paths, so
 * the saved state describes the new rows.
 */
#include "hotkeys/HotkeySequenceDocument.h"

#include "hotkeys/HotkeySequenceFile.h"
#include "timeline/TimelineRows.h"

HotkeySequenceDocument::HotkeySequenceDocument(timeline::TimelineRows& rows, timeline::DocumentHost* host)
    : RowFormDocument(rows, host, CurrentlyOpenedHotkey, HotkeyEventFileExists) {}

bool HotkeySequenceDocument::OpenHotkeySequence(const platform::FolderItem& file) {
  // A null item is never loaded: it keeps Reading's default CannotOpen outcome and no rows.
  const HotkeySequenceFile::Reading reading =
      file.IsNull() ? HotkeySequenceFile::Reading{} : HotkeySequenceFile::Load(file);
  if (!ShowRead(file, reading.outcome, reading.rows, &HotkeySequenceRow::Fields)) return false;
  // An opened sequence is as its file holds it.
  WindowSaved();
  return true;
}

void HotkeySequenceDocument::NewHotkeySequence() {
  ShowEmptied();
  WindowSaved();
}
