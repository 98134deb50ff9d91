#pragma once
// What the timeline editors' documents have in common: the rows an editor
// edits and the host through which the document tells the window around it
// (EditorDocument); and for a document of the File commands, the saved state
// of its rows, the end of a save and the end of an open, and what those
// commands ask of it (its tied file, its read, its New) (SequenceDocument).
// Each document keeps its own file format and its own names for the file it
// is tied to; the saves to that file are shared.
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "platform/TextFileChecks.h"
#include "timeline/TimelineRows.h"

namespace timeline {

// What a document asks of the editor window around it (the editor's
// document binding); a document without one tells nobody.
class DocumentHost {
 public:
  // The rows were replaced (an opened file's, or none): the window shows them.
  virtual void ShowRows(const Edit& edit) = 0;
  // Puts the file at the head of the editor's recent files.
  virtual void TidyRecent(const platform::FolderItem& file) = 0;
  // Sets or clears the window's modified mark.
  virtual void SetWindowModifiedMark(bool modified) = 0;
  // Sets the application's File menu states (nothing: left as it is) and
  // runs the menu enabling.
  virtual void SetFileMenuStates(std::optional<bool> fileSave, std::optional<bool> fileSaveAs) = 0;

 protected:
  ~DocumentHost() = default;
};

// A document over an editor's rows, as the editors' binding holds it.
class EditorDocument {
 public:
  // Whether the document goes to its file by a rule of its own as its editor
  // closes: nothing of it is ever unsaved and the File commands leave it
  // alone. A document that is not is a SequenceDocument.
  static constexpr bool writtenOnClose = false;

  virtual ~EditorDocument() = default;
  EditorDocument(const EditorDocument&) = delete;
  EditorDocument& operator=(const EditorDocument&) = delete;

 protected:
  // `rows` are the editor's rows; they must outlive the document. `host`
  // (none: nobody is told) must outlive it too.
  EditorDocument(TimelineRows& rows, DocumentHost* host) : rows_(rows), host_(host) {}

  TimelineRows& rows_;
  DocumentHost* host_;
};

// A document of the File commands: saved to a file it is tied to, opened
// from one, emptied by New.
class SequenceDocument : public EditorDocument {
 public:
  bool WindowNeedsSaving = false;
  bool SaveWasCancelled = false;  // the last save's dialog was cancelled

  // The rows have unsaved changes: File > Save on, the modified mark set.
  virtual void WindowModified();
  // The rows are as their file holds them: the modified mark cleared.
  void WindowSaved();
  // A save dialog or replace question was cancelled.
  void SaveCancelled() { SaveWasCancelled = true; }

  // The saves say how they went and show nothing: the editor's File menu
  // reports a failure. A failed save changes no document state,
  // SaveWasCancelled included, so a question that goes on after a save must
  // look at the outcome, not at SaveWasCancelled alone. Each writes beside
  // the old file and puts the new one in its place only when complete: the
  // old file is never deleted before the new one exists.
  //
  // Writes the rows to the tied file (none: failed, no reason).
  platform::SaveOutcome SaveToOwnFile();
  // Writes the rows to `file` (its final name, the extension already on it)
  // and ties the document to it.
  platform::SaveOutcome SaveToFile(const platform::FolderItem& file);

  // The file last opened or saved with a dialog, and whether Save writes to
  // it without one.
  const platform::FolderItem& TiedFile() const { return tiedFile_; }
  bool TiedFileExists() const { return tiedFileExists_; }

  // File > Open: replaces the rows by the file's in the document's format;
  // false (nothing changed) when it cannot be read.
  virtual bool ReadFile(const platform::FolderItem& file) = 0;
  // The lines of the file last read that could not be read and were left
  // out of the rows (numbers from 1); none for a format that reads a file
  // whole or not at all.
  virtual std::vector<int> LinesLeftOut() const { return {}; }
  // File > New: no rows and no file tied.
  virtual void Clear() = 0;

 protected:
  // `rows` and `host` as EditorDocument's. `tiedFile` (last opened or saved
  // with a dialog) and `tiedFileExists` (Save writes to it without a dialog)
  // are the document's own members, under the names its editor gives them;
  // the base only keeps them up.
  SequenceDocument(TimelineRows& rows, DocumentHost* host, platform::FolderItem& tiedFile, bool& tiedFileExists);

  // Writes the rows in the document's file format; false with the calling
  // thread's LastFileError its reason when the file is not complete.
  virtual bool WriteRows(const platform::FolderItem& file) = 0;

  // The rows in their order in the document's row form, each made from
  // its cells (the marker id last).
  template <class RowType>
  std::vector<RowType> RowsAs() const {
    std::vector<RowType> out;
    out.reserve(static_cast<size_t>(rows_.RowCount()));
    for (int r = 0; r < rows_.RowCount(); ++r) {
      const Row cells = rows_.RowCells(r);
      out.emplace_back(QStringList(cells.begin(), cells.end()));
    }
    return out;
  }

  // A file read in full as `outcome` (its rows `read`, in file order): when
  // it was read, the rows replaced by `read` (each one's `fields` its cells,
  // marker i the file's row i) and shown; the file put first among the
  // recent ones and tied; File > Save off and Save As on. Otherwise false,
  // and nothing changed: a file that cannot be read must not leave an empty
  // list tied to the file open before, which the next Save would write over
  // it. WindowNeedsSaving is left as it is.
  template <class RowType>
  bool ShowRead(const platform::FolderItem& file, platform::FileReading outcome, const std::vector<RowType>& read,
                const QStringList& (RowType::*fields)() const) {
    if (outcome != platform::FileReading::Read) return false;
    std::vector<Row> cells;
    cells.reserve(read.size());
    for (const RowType& row : read) {
      const QStringList& f = (row.*fields)();
      cells.emplace_back(f.begin(), f.end());
    }
    ShowOpened(file, std::move(cells));
    return true;
  }
  // File > New: the rows emptied and shown, no file tied (the last file's
  // name is kept, but the next Save asks).
  void ShowEmptied();

 private:
  void ShowOpened(const platform::FolderItem& file, std::vector<Row> cells);
  // A write of the rows to `file`: a failure changes nothing; a write puts
  // the file first among the recent ones, marks the rows saved, says the
  // tied file exists and clears SaveWasCancelled.
  platform::SaveOutcome WriteTo(const platform::FolderItem& file);

  platform::FolderItem& tiedFile_;
  bool& tiedFileExists_;
};

// A document whose rows the program reads in one row form, made from a
// row's cells (the marker id last), and whose file format writes them in
// that form (`Write`).
template <class RowType, bool (*Write)(const platform::FolderItem& file, const std::vector<RowType>& rows)>
class RowFormDocument : public SequenceDocument {
 public:
  // The rows in their order, in that form.
  std::vector<RowType> Rows() const { return RowsAs<RowType>(); }

 protected:
  using SequenceDocument::SequenceDocument;

 private:
  bool WriteRows(const platform::FolderItem& file) final { return Write(file, Rows()); }
};

}  // namespace timeline
