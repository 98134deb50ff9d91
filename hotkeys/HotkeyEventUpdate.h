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

// The hotkey event's two questions and its sequence files: every ".hks" file
// of the "HotkeySequencesFolder" folder, whose lines naming the event take
// the event array (CreateEventArray) with their own fields 2, 3 and 9
// (timeline::UpdateEventInAllSavedSequences, which the window layer's
// HotkeyEventUpdateWindows asks through and reports).
const timeline::ResavedEventKind& Kind();

// The open sequence (the editor's rows, of the hotkey schema), through
// timeline::UpdateRowsNamingFile: when a row is named after the event file,
// asks the kind's OpenRowsQuestion through `ask`; after "Update" every such
// row takes the application, key text, return flag and window title of the
// file and `selectedMarkerColor`, on its marker too. When the file could not
// be read, or holds a value a sequence file cannot keep as it is, the rows
// stay as they were (colour included) and the sequence still counts as
// changed. Gives the edit to show; nothing when no row uses the event or the
// answer was "Cancel".
std::optional<timeline::Edit> UpdateEventInTimelineRows(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& eventFile,
                                                        qint32 selectedMarkerColor, const timeline::AskUpdate& ask);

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
