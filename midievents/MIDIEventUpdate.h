#pragma once
// Carrying a re-saved MIDI event into the sequences that use it. A sequence
// row holds a copy of its event's six sub-events and colour, found again by
// the event's name (letter case ignored); when an event is saved over its old
// file, the user is asked, once for the sequence open in the editor and once
// for all saved sequences, whether those copies should take the new event.
// The rows keep their own time code, seconds and marker.
#include <optional>

#include "platform/FolderItem.h"
#include "timeline/SavedSequenceUpdate.h"
#include "timeline/TimelineRows.h"

namespace MIDIEventUpdate {

// The MIDI event's two questions and its sequence files: every ".mds" file of
// the "MIDISequencesFolder" folder, whose lines naming the event take the
// event row (CreateEventArray) with their own time code (field 2), seconds
// (field 33) and 35th field (timeline::UpdateEventInAllSavedSequences).
const timeline::ResavedEventKind& Kind();

// The open sequence (the editor's rows, in MIDISequenceRow form), through
// timeline::UpdateRowsNamingFile: when a row is named after the event file,
// asks the kind's OpenRowsQuestion through `ask`; after "Update" every such
// row takes the file's lines 1-30 as its sub-events (left as they were when
// the file cannot be read, or holds a line a sequence file cannot keep as it
// is) and `selectedMarkerColor` as its colour, its marker too, in either
// case. Gives the edit to show; nothing when no row uses the event or the
// answer was "Cancel".
std::optional<timeline::Edit> UpdateEventInTimeCodeList(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& eventFile,
                                                        qint32 selectedMarkerColor, const timeline::AskUpdate& ask);

}  // namespace MIDIEventUpdate
