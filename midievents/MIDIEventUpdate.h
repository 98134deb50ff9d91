#pragma once
// Carrying a re-saved MIDI event into the sequences that use it. A sequence
// row holds a copy of its event's six sub-events and colour, found again by
// the event's name (letter case ignored); when an event is saved over its old
// file, the user is asked, once for the sequence open in the editor and once
// for all saved sequences, whether those copies should take the new event.
// The rows keep their own time code, seconds and marker.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/FolderItem.h"
#include "timeline/SavedSequenceUpdate.h"
#include "timeline/TimelineRows.h"

namespace MIDIEventUpdate {

// The two questions, as the program asks them.
QString TimeCodeListQuestion();
QString SavedSequencesQuestion();

// Asks the user a question (one of the two above); true for "Update". The
// window layer supplies it.
using AskUpdate = timeline::AskUpdate;

// The open sequence (the editor's rows, in MIDISequenceRow form), through
// timeline::UpdateRowsNamingFile: when a row is named after the event file,
// asks TimeCodeListQuestion through `ask`; after "Update" every such row
// takes the file's lines 1-30 as its sub-events (left as they were when the
// file cannot be read, or holds a line a sequence file cannot keep as it is)
// and `selectedMarkerColor` as its colour, its marker too, in either case.
// Gives the edit to show; nothing when no row uses the event or the answer
// was "Cancel".
std::optional<timeline::Edit> UpdateEventInTimeCodeList(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& eventFile,
                                                        qint32 selectedMarkerColor, const AskUpdate& ask);

// Asks SavedSequencesQuestion through `ask` (every time); after "Update"
// rewrites every sequence file of the "MIDISequencesFolder" folder that uses
// the event, each safely. Files that could not be read or written are left
// as they were and listed, and the walk goes on; nothing is shown.
timeline::SavedSequencesResult UpdateEventInAllSavedSequences(QStringList eventRow, const AskUpdate& ask);

// One sequence file: its lines naming the event take `eventRow` with their
// own time code (field 2), seconds (field 33) and 35th field.
timeline::SequenceUpdate UpdateEventInSavedSequence(const platform::FolderItem& file, QStringList& eventRow);

}  // namespace MIDIEventUpdate
