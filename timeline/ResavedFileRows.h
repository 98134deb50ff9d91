#pragma once
// Carrying a re-saved event into the
// rows of the document open in its editor. A row holds a copy of the event's
// cells under the event's name (the file's name without its extension),
// nothing more ties the two: every row of that name (letter case ignored) is
// a use. When the event is saved over its old file, the user is asked once
// whether those copies should take the new event. A row keeps its own name,
// time code, seconds and marker; the editor says which cells the event gives
// and when the rows take its colour (ResavedFileMapping).
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/FolderItem.h"
#include "timeline/SavedSequenceUpdate.h"
#include "timeline/TimelineRows.h"

namespace timeline {

struct ResavedFileMapping {
  int nameColumn = 0;  // the cell naming the event's file
  // Reads the re-saved event once the user said "Update": the cells every
  // naming row takes; nothing when the file no longer reads or holds what a
  // row could not keep, and the rows keep their cells.
  std::function<std::optional<ResavedCells>()> readCells;
  // The MarkerColorIndex the event was saved with (the editor's current
  // marker colour); a row takes it on its own marker.
  qint32 colour = 0;
  ResavedColour colourRule = ResavedColour::Always;
};

// When a row names `eventFile`, asks `question` through `ask`; after "Update"
// every such row takes the mapping's cells and, by its colour rule, the
// colour. Gives the one edit to show, which marks the document modified also
// when the file no longer reads (the user chose to update it); nothing when
// no row names the file or the answer was "Cancel". No row moves and the
// selection stays.
std::optional<Edit> UpdateRowsNamingFile(TimelineRows& rows, const platform::FolderItem& eventFile,
                                         const ResavedFileMapping& mapping, const QString& question,
                                         const AskUpdate& ask);

// The same for an event re-saved to `eventFile` with marker colour
// `colour`, as its kind says: the kind's OpenRowsQuestion, and the rows
// take the cells its OpenRows rule reads from the file and, by the rule's
// colour rule, the colour. Nothing when the kind reads no file.
std::optional<Edit> UpdateRowsNamingEvent(TimelineRows& rows, const platform::FolderItem& eventFile, qint32 colour,
                                          const ResavedEventKind& kind, const AskUpdate& ask);

}  // namespace timeline
