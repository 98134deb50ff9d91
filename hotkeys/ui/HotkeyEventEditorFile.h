#pragma once
// The hotkey events editor's file operations that show a dialog or a
// message: saving the definition strip as an event file through the shared
// save dialog flow (app/ui/SaveFlow), opening an event into it, and the
// sequence document's files for the document binding.
#include <QString>

#include "hotkeys/HotkeyEventFile.h"
#include "hotkeys/HotkeySequenceDocument.h"
#include "timeline/ui/DocumentBinding.h"

namespace HotkeyEventEditorFile {

// The sequence's files: "HotkeySequencesFolder", the hotkey sequence file
// type, ".hks"; a failed write says "Could not write the file <name> to
// disk." over "A disk error has occurred." and the system's reason; a file
// that cannot be read, "Could not open the hotkey sequence file <name>."
// ("Could not open the hotkey sequence." for no file) over the damaged-file
// text.
timeline::DocumentFiles SequenceFiles();

// Loads the event `name` into `definition` (HotkeyEventLibrary::
// LoadHotkeyEvent); a file that is missing or cannot be read is reported as
// damaged ("Could not open the Hotkey event file <name>.htk.") and changes
// nothing.
bool OpenHotkeyEvent(HotkeyEventLibrary& library, const QString& name, HotkeyEventDefinition& definition);

// Saves the definition as an event file chosen in a save dialog in the
// events folder, with ".htk" added when the chosen name lacks it (asking
// about replacing that longer name when it is taken). A value or name that
// a file line cannot carry is refused with a message before anything is
// written ("Could not save the Hotkey event."); a failed write is reported
// ("Could not write the file <chosen name> to disk." over "Check the disk
// storage media." and the system's reason). What the save gave, for the
// editor to act on (TimelineEditorWindow::EventSaved): a re-save when the
// file written existed before (HotkeyEventLibrary::SaveEventTo).
timeline::SavedEvent CreateHotkeyEvent(HotkeyEventLibrary& library, const HotkeyEventDefinition& definition);

}  // namespace HotkeyEventEditorFile
