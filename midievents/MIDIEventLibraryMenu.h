#pragma once
// The deletion of a MIDI event file from the MIDI events editor's library
// (its menu is every library's: timeline/LibraryMenu): the question, removing
// the event's file from the events folder and the failure message. Nothing
// is shown here; the window asks before deleting and reports a failure.
#include <QString>

#include "platform/FileErrors.h"

namespace MIDIEventLibraryMenu {

// The question asked before an event file is deleted.
QString DeleteQuestion(const QString& name);
QString DeleteDetail();  // "This action can not be undone."

// Deletes the event `name`'s file (name + ".mev" in the events folder).
// Written when the file is gone afterwards (a file already missing counts
// as gone); Failed, with the system's reason, when it is still there or the
// name is a folder's.
platform::SaveOutcome DeleteEventFile(const QString& name);

// The failure message for a file that could not be deleted.
QString DeleteFailureText(const QString& name);
QString DeleteFailureDetail();

}  // namespace MIDIEventLibraryMenu
