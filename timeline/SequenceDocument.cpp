/*
 * Moves a document between modified, saved, opened and emptied, telling the host when there is
 * one; both saves run through WriteTo, which changes state only after WriteRows succeeds.
 */
#include "timeline/SequenceDocument.h"

#include "timeline/TimelineRows.h"

namespace timeline {

// The references are bound before the derived document's own members are constructed, so this
// constructor must not read them.
SequenceDocument::SequenceDocument(TimelineRows& rows, DocumentHost* host, platform::FolderItem& tiedFile,
                                   bool& tiedFileExists)
    : EditorDocument(rows, host), tiedFile_(tiedFile), tiedFileExists_(tiedFileExists) {}

void SequenceDocument::WindowModified() {
  if (host_) host_->SetFileMenuStates(true, std::nullopt);
  WindowNeedsSaving = true;
  if (host_) host_->SetWindowModifiedMark(true);
}

void SequenceDocument::WindowSaved() {
  WindowNeedsSaving = false;
  if (host_) host_->SetWindowModifiedMark(false);
}

platform::SaveOutcome SequenceDocument::WriteTo(const platform::FolderItem& file) {
  if (file.IsNull()) return platform::SaveOutcome::Failed(QString());
  const platform::SaveOutcome outcome = platform::SaveOutcome::Of(WriteRows(file));
  if (!outcome.IsWritten()) return outcome;
  // During SaveToFile, TiedFile() still names the previous file here, so the host must go by the
  // argument.
  if (host_) host_->TidyRecent(file);
  WindowSaved();
  tiedFileExists_ = true;
  SaveWasCancelled = false;
  return outcome;
}

platform::SaveOutcome SequenceDocument::SaveToOwnFile() { return WriteTo(tiedFile_); }

platform::SaveOutcome SequenceDocument::SaveToFile(const platform::FolderItem& file) {
  const platform::SaveOutcome outcome = WriteTo(file);
  if (outcome.IsWritten()) tiedFile_ = file;
  return outcome;
}

void SequenceDocument::ShowOpened(const platform::FolderItem& file, std::vector<Row> cells) {
  // Load clears first and returns an edit with `anew` set, which covers the whole replacement.
  const Edit shown = rows_.Load(std::move(cells));
  if (host_) host_->ShowRows(shown);
  if (host_) host_->TidyRecent(file);
  tiedFile_ = file;
  tiedFileExists_ = true;
  if (host_) host_->SetFileMenuStates(false, true);
}

void SequenceDocument::ShowEmptied() {
  const Edit emptied = rows_.Clear();
  if (host_) host_->ShowRows(emptied);
  // WindowNeedsSaving stays as it was.
  tiedFileExists_ = false;
}

}  // namespace timeline
