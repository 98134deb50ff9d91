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

#include "hotkeys/HotkeyEventFile.h"
#include "timeline/SavedSequenceUpdate.h"

namespace HotkeyEventUpdate {

// The hotkey event as a re-saved event, its two questions those the program
// asks:
// - the saved sequences: every ".hks" file of the "HotkeySequencesFolder"
//   folder, whose lines naming the event take the event array
//   (CreateEventArray) with their own fields 2, 3 and 9
//   (timeline::UpdateEventInAllSavedSequences, which the window layer's
//   HotkeyEventUpdateWindows asks through and reports);
// - the open sequence (the editor's rows, of the hotkey schema), through
//   timeline::UpdateRowsNamingEvent: after "Update" every row named after the
//   event file takes the application, key text, return flag and window title
//   of the file and the colour the event was saved with, on its marker too.
//   When the file could not be read, or holds a value a sequence file cannot
//   keep as it is, the rows stay as they were (colour included) and the
//   sequence still counts as changed.
const timeline::ResavedEventKind& Kind();

// The nine fields a refreshed line gets: 0 the event name (`fileName` less
// its last four characters), 1 and 2 empty (each line's own time code and
// seconds go there), 3 application, 4 key text, 5 "Yes"/"No", 6 window
// title, 7 colour, 8 empty (each line's own ninth field).
QStringList CreateEventArray(const QString& fileName, const HotkeyEventDefinition& definition);

// What became of one saved sequence file, and of the walk over all of them
// (the walk is shared with the other event editors, timeline/SavedSequenceUpdate).
using SequenceUpdate = timeline::SequenceUpdate;
using SavedSequencesResult = timeline::SavedSequencesResult;

}  // namespace HotkeyEventUpdate
