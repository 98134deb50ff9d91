#pragma once
// Carrying a re-saved hotkey event into the sequences that use it, with the
// user's side: the two questions (AlertReplaceEvent) and the message that
// names the saved sequences that could not be updated. The work itself is
// HotkeyEventUpdate's.
#include <QStringList>
#include <optional>

#include "hotkeys/HotkeyEventUpdate.h"
#include "platform/FolderItem.h"
#include "timeline/TimelineRows.h"

namespace HotkeyEventUpdateWindows {

// Asks `question` in the event question window; true for "Update".
bool Ask(const QString& question);

// timeline::UpdateRowsNamingEvent of HotkeyEventUpdate::Kind(), asked in
// that window.
std::optional<timeline::Edit> UpdateEventInTimeCodeList(timeline::TimelineRows& rows,
                                                        const platform::FolderItem& eventFile,
                                                        qint32 selectedMarkerColor);

// timeline::UpdateEventInAllSavedSequences of HotkeyEventUpdate::Kind(),
// asked in that window;
// the files that could not be read or written are named in one message once
// all the others were done: "Could not update the hotkey sequence file
// <name>." over "A disk error has occurred." and the system's reason, or for
// several "Could not update <n> hotkey sequence files." over "They were left
// as they were: <names>.".
HotkeyEventUpdate::SavedSequencesResult UpdateEventInAllSavedSequences(const QStringList& eventArray);

}  // namespace HotkeyEventUpdateWindows
