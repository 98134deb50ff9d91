#include "timeline/ui/LibraryEvent.h"

#include <QWidget>

#include "app/Main.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/TimelineEditorWindow.h"

namespace timeline {

void ShowLibraryRowSelected(bool selected, QWidget* addButton, DragCanvas* track) {
  if (addButton) addButton->setEnabled(selected);
  if (track) track->EventIsSelectedForInsertion = selected;
}

void ShowResavedEventEdit(TimelineEditorWindow& editor, const Edit& edit) {
  if (Main* app = App()) {
    app->FileSaveMenuState = true;
    app->FileSavePlaylistAsMenuState = true;
  }
  editor.ShowEdit(edit, true);
}

}  // namespace timeline
