/*
 * Keeps the add button, the marker track and the prepared event in step with the library's
 * selection, and shows the rows that a re-saved event changed. The prepared event is the caller's
 * `component`, which is empty after a file that could not be read.
 */
#include "timeline/ui/LibraryEvent.h"

#include <QWidget>

#include "app/Main.h"
#include "app/ui/SaveFlow.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/TimelineEditorWindow.h"

namespace timeline {

void ShowLibraryRowSelected(bool selected, QWidget* addButton, DragCanvas* track) {
  if (addButton) addButton->setEnabled(selected);
  if (track) track->EventIsSelectedForInsertion = selected;
}

void PrepareLibraryEvent(const platform::ListBox& library, QWidget* addButton, DragCanvas* track,
                         const EventFileLibrary& files, QStringList& component) {
  const int row = library.ListIndex();
  // Done before the early return, so that losing the selection also turns the button and the
  // track's placing off.
  ShowLibraryRowSelected(row >= 0, addButton, track);
  if (row < 0) return;
  component.clear();
  const platform::FolderItem file = files.eventFile(library.Cell(row, 0));
  // The file is parsed only when it was found; a null file and an unreadable one end in the same
  // report.
  const std::optional<QStringList> prepared = file.IsNull() ? std::nullopt : files.component(file);
  if (!prepared) {
    ReportLibraryEventFile(library, files);
    return;
  }
  component = *prepared;
}

void ReportLibraryEventFile(const platform::ListBox& library, const EventFileLibrary& files) {
  const int row = library.ListIndex();
  const QString name = row >= 0 ? library.Cell(row, 0) + files.extension() : QString();
  SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the ") + files.kind + QStringLiteral(" event file ") +
                              name + QStringLiteral("."));
}

void ShowResavedEventEdit(TimelineEditorWindow& editor, const Edit& edit) {
  // Without an application object the menu states are skipped, but the edit is still shown.
  if (Main* app = App()) {
    app->FileSaveMenuState = true;
    app->FileSavePlaylistAsMenuState = true;
  }
  editor.ShowEdit(edit, true);
}

}  // namespace timeline
