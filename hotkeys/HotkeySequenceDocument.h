#pragma once
// The hotkey events editor's document: the rows of the open hotkey sequence
// (the editor's timeline::TimelineRows of the hotkey schema, fields 0-7 of a
// HotkeySequenceRow and the marker id in 8) and whether, and where, it is
// saved. The editor window is wiring over it: its File commands and question
// windows call in here, show the one message an outcome calls for, and are
// told back through its host (the binding).
#include <vector>

#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "timeline/SequenceDocument.h"

// Rows() gives its rows as HotkeySequenceRow values; SequenceDocument's
// SaveToOwnFile and SaveToFile write them with HotkeySequenceFile::Write.
class HotkeySequenceDocument : public timeline::RowFormDocument<HotkeySequenceRow, &HotkeySequenceFile::Write> {
 public:
  // `rows` are the editor's rows (of the hotkey schema); they must outlive
  // the document.
  explicit HotkeySequenceDocument(timeline::TimelineRows& rows, timeline::DocumentHost* host = nullptr);

  // --- document state (kept up by the shared saves and opens) -------------
  platform::FolderItem CurrentlyOpenedHotkey;  // last opened or saved with a dialog
  bool HotkeyEventFileExists = false;          // Save writes to CurrentlyOpenedHotkey

  // Replaces the rows by the file's, each with a new marker in file order,
  // and ties the document to the file; the opened sequence counts as saved,
  // File > Save is disabled and Save As enabled. A missing file, one that
  // cannot be read or one that is no hotkey sequence gives false and changes
  // nothing: the rows, markers, file and saved state stay as they were.
  bool OpenHotkeySequence(const platform::FolderItem& file);

  // File > New: no rows and no file tied (CurrentlyOpenedHotkey is kept, but
  // the next Save asks for a name); counts as saved.
  void NewHotkeySequence();

  // The File commands' read and New: OpenHotkeySequence and NewHotkeySequence.
  bool ReadFile(const platform::FolderItem& file) override { return OpenHotkeySequence(file); }
  void Clear() override { NewHotkeySequence(); }
};
