#pragma once
// The event files an editor's library lists, one file an event: how a row's
// name finds its file, what the
// file prepares for the time line and how the messages name them. The
// window layer reads and reports them alike (timeline/ui/LibraryEvent).
// Saving an event to its file says what the editor does next (SavedEvent).
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"

namespace timeline {

struct EventFileLibrary {
  QString kind;                                            // its word in "Could not open the <kind> event file ..."
  QString (*extension)();                                  // ".mev"
  platform::FolderItem (*eventFile)(const QString& name);  // the file a row's name gives
  // The event a file prepares (its lines as the rows take them); none when
  // it does not read.
  std::optional<QStringList> (*component)(const platform::FolderItem& file);
};

// What saving an event of the library gave, as its editor acts on it
// (TimelineEditorWindow::EventSaved). Only a written event has the rest:
// the file under its final name, whether it replaced an event of that name
// (the uses of the event are then offered the new one: the open document's
// rows, then the saved sequences) and the event as the saved sequences'
// rows take it (none: those are not offered it).
struct SavedEvent {
  platform::SaveOutcome outcome = platform::SaveOutcome::Cancelled();
  platform::FolderItem file{};
  bool replaced = false;
  std::optional<QStringList> eventRow{};
};

// The `component` of a library whose reader `Read` gives an optional
// contents with EventComponent().
template <auto Read>
std::optional<QStringList> ComponentRead(const platform::FolderItem& file) {
  const auto contents = Read(file);
  if (!contents) return std::nullopt;
  return contents->EventComponent();
}

}  // namespace timeline
