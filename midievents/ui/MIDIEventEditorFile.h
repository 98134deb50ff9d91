#pragma once
// The MIDI events editor's event operations that show a dialog or a message:
// saving the sub-event panel as an event file through the shared save dialog
// flow (app/ui/SaveFlow), and opening an event into it.
#include <QString>

#include "midievents/MIDIEventFile.h"

namespace MIDIEventEditorFile {

// Asks for a file in the events folder (suggesting "New Event.mev") and
// writes the panel's event to it, with ".mev" added when the chosen name
// lacks it (asking about replacing that longer name when it is taken). A
// name that cannot be an event's name, or a destination that cannot be a
// line of the file ("Could not save the MIDI event." over "The destination
// may not contain a tab, a line break or another control character."), is
// refused with a message before anything is written; a failed write is reported ("Could not write the file
// <chosen name> to disk." over "Check the disk storage media." and the
// system's reason). What the save gave, for the editor to act on
// (TimelineEditorWindow::EventSaved): a re-save only when both the name
// chosen and the file written existed before.
timeline::SavedEvent SaveMIDIEvent(MIDIEventLibrary& library, const MIDIEventPanel& panel);

// MIDIEventLibrary::LoadMIDIEvent, a file that is missing or cannot be read
// reported as damaged ("Could not open the MIDI event file <name>.mev.").
bool OpenMIDIEvent(MIDIEventLibrary& library, const QString& name, MIDIEventPanel& panel);

}  // namespace MIDIEventEditorFile
