#include "timeline/SequenceDocument.h"

#include "timeline/TimelineRows.h"

namespace timeline {

SequenceDocument::SequenceDocument(TimelineRows& rows, DocumentHooks hooks) : rows_(rows), hooks_(std::move(hooks)) {}

void SequenceDocument::WindowModified() {
  if (hooks_.SetFileMenuStates) hooks_.SetFileMenuStates(true, std::nullopt);
  WindowNeedsSaving = true;
  if (hooks_.SetWindowModifiedMark) hooks_.SetWindowModifiedMark(true);
}

void SequenceDocument::WindowSaved() {
  WindowNeedsSaving = false;
  if (hooks_.SetWindowModifiedMark) hooks_.SetWindowModifiedMark(false);
}

platform::SaveOutcome SequenceDocument::Written(const platform::FolderItem& file, bool written, bool& fileExists) {
  const platform::SaveOutcome outcome = platform::SaveOutcome::Of(written);
  if (!outcome.IsWritten()) return outcome;
  if (hooks_.TidyRecent) hooks_.TidyRecent(file);
  WindowSaved();
  fileExists = true;
  SaveWasCancelled = false;
  return outcome;
}

void SequenceDocument::ShowOpened(const platform::FolderItem& file, std::vector<Row> cells,
                                  platform::FolderItem& current, bool& fileExists) {
  const Edit shown = rows_.Load(std::move(cells));
  if (hooks_.ShowRows) hooks_.ShowRows(shown);
  if (hooks_.TidyRecent) hooks_.TidyRecent(file);
  current = file;
  fileExists = true;
  if (hooks_.SetFileMenuStates) hooks_.SetFileMenuStates(false, true);
}

void SequenceDocument::ShowEmptied(bool& fileExists) {
  const Edit emptied = rows_.Clear();
  if (hooks_.ShowRows) hooks_.ShowRows(emptied);
  fileExists = false;
}

}  // namespace timeline
