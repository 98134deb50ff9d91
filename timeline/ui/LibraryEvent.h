#pragma once
// The event an editor's library prepares for the time line and the rows an
// event re-saved from the library changed, as the editors whose library
// lists event files show them.
#include <QString>
#include <QStringList>

#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "timeline/EventFileLibrary.h"

class QWidget;
class TimelineEditorWindow;
namespace timeline {
class DragCanvas;
struct Edit;

// Whether a library row is selected: the add button is on, and the marker
// track places the prepared event, only while one is.
void ShowLibraryRowSelected(bool selected, QWidget* addButton, DragCanvas* track);

// The one message about the library's selected event file that gives no
// event: "Could not open the <kind> event file <name><extension>."
void ReportLibraryEventFile(const platform::ListBox& library, const EventFileLibrary& files);

// The library's selection changed: ShowLibraryRowSelected; with a row, the
// event it prepares (`component`) is emptied and read again from the event
// file its name gives; a file that gives none leaves it empty and is
// reported (ReportLibraryEventFile). With no row the last event read stays.
void PrepareLibraryEvent(const platform::ListBox& library, QWidget* addButton, DragCanvas* track,
                         const EventFileLibrary& files, QStringList& component);

// The rows an event re-saved from the library changed in the open document
// (timeline::UpdateRowsNamingEvent): Save and Save As on, then the edit
// shown, list and markers rewritten, which marks the document modified.
void ShowResavedEventEdit(TimelineEditorWindow& editor, const Edit& edit);

}  // namespace timeline
