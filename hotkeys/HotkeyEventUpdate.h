#pragma once
// Carrying a re-saved hotkey event into the sequences that use it. A
// sequence row holds a full copy of its event's values, found again by the
// event's name (letter case ignored); when an event is saved over its old
// file, the user is asked, once for the sequence open in the editor and once
// for all saved sequences, whether those copies should take the new values.
// The copies keep their own time code and seconds; their colour becomes the
// editor's current marker colour.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "hotkeys/HotkeyEventFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "platform/FolderItem.h"
#include "timeline/SavedSequenceUpdate.h"
#include "timeline/TimelineRows.h"

namespace HotkeyEventUpdate {

// The two questions, as the program asks them.
QString TimeCodeListQuestion();
QString SavedSequencesQuestion();

// Asks the user a question (one of the two above); true for "Update". The
// window layer supplies it (hotkeys/ui/HotkeyEventUpdateWindows).
using AskUpdate = timeline::AskUpdate;

// The open sequence (the editor's rows, of the hotkey schema), through
// timeline::UpdateRowsNamingFile: when a row is named after the event file,
// asks TimeCodeListQuestion through `ask`; after "Update" every such row
// takes the application, key text, return flag and window title of the file
// and `selectedMarkerColor`, on its marker too. When the file could not be
// read, or holds a value a sequence file cannot keep as it is, the rows stay
// as they were (colour included) and the sequence still counts as changed.
// Gives the edit to show; nothing when no row uses the event or the answer
// was "Cancel".
std::optional<timeline::Edit> UpdateEventInTimelineRows(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& eventFile,
                                                        qint32 selectedMarkerColor, const AskUpdate& ask);

QStringList CreateEventArray(const QString& fileName, const HotkeyEventDefinition& definition);

// What became of one saved sequence file, and of the walk over all of them
// (the walk is shared with the MIDI events editor, timeline/SavedSequenceUpdate).
using SequenceUpdate = timeline::SequenceUpdate;
using SavedSequencesResult = timeline::SavedSequencesResult;

// Asks SavedSequencesQuestion through `ask` (every time, whether any file
// uses the event or not); after "Update" rewrites every ".hks" file of the
// "HotkeySequencesFolder" folder that uses the event. No such folder: nothing
// is updated. The files that could not be read or written are left as they
// were and listed, after all the others were done; nothing is shown (the
// window layer names them in one message).
SavedSequencesResult UpdateEventInAllSavedSequences(QStringList eventArray, const AskUpdate& ask);

// Rewrites the lines of one sequence file whose first field is the event's
// name: the event's fields with the line's own fields 2, 3 and 9 (which are
// put into `eventArray` 1, 2 and 8). The file is read whole first and
// written safely; its lines are then separated by CR, with a CR at the end
// exactly when the old text ended with a line end. An empty event name
// matches nothing. The reason of a failure is left in platform::LastFileError.
SequenceUpdate UpdateEventInSavedSequence(const platform::FolderItem& file, QStringList& eventArray);

}  // namespace HotkeyEventUpdate
