#pragma once
// What the timeline editors' documents (the MIDI event sequence, the light
// show, the hotkey sequence) have in common: the saved state of the rows an
// editor edits, the end of a save and the end of an open, and the hooks
// through which they tell the window around them. Each document keeps its
// own file, its own file format and its own names for the file it is tied to.
#include <functional>
#include <optional>
#include <vector>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "timeline/TimelineRows.h"

namespace timeline {

// What a document asks of the editor window around it.
struct DocumentHooks {
  // The rows were replaced (an opened file's, or none): the window shows them.
  std::function<void(const Edit& edit)> ShowRows;
  // Puts the file at the head of the editor's recent files.
  std::function<void(const platform::FolderItem& file)> TidyRecent;
  // Sets or clears the window's modified mark.
  std::function<void(bool modified)> SetWindowModifiedMark;
  // Sets the application's File menu states (nothing: left as it is) and
  // runs the menu enabling.
  std::function<void(std::optional<bool> fileSave, std::optional<bool> fileSaveAs)> SetFileMenuStates;
};

class SequenceDocument {
 public:
  bool WindowNeedsSaving = false;
  bool SaveWasCancelled = false;  // the last save's dialog was cancelled

  // The rows have unsaved changes: File > Save on, the modified mark set.
  void WindowModified();
  // The rows are as their file holds them: the modified mark cleared.
  void WindowSaved();
  // A save dialog or replace question was cancelled.
  void SaveCancelled() { SaveWasCancelled = true; }

 protected:
  // `rows` are the editor's rows; they must outlive the document.
  SequenceDocument(TimelineRows& rows, DocumentHooks hooks);

  // The end of a write to `file` that gave `written`: a failure (the
  // calling thread's LastFileError its reason) changes nothing; a write
  // puts the file first among the recent ones, marks the rows saved, sets
  // `fileExists` and clears SaveWasCancelled.
  platform::SaveOutcome Written(const platform::FolderItem& file, bool written, bool& fileExists);
  // The rows replaced by an opened file's `cells` in file order (marker i
  // is the file's row i) and shown; the file put first among the recent
  // ones and tied (`current`, `fileExists`); File > Save off and Save As on.
  // WindowNeedsSaving is left as it is.
  void ShowOpened(const platform::FolderItem& file, std::vector<Row> cells, platform::FolderItem& current,
                  bool& fileExists);
  // File > New: the rows emptied and shown, no file tied (`fileExists`
  // cleared; the last file's name is kept, but the next Save asks).
  void ShowEmptied(bool& fileExists);

  TimelineRows& rows_;
  DocumentHooks hooks_;
};

}  // namespace timeline
