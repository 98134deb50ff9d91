#pragma once
// The MIDI events editor's File menu over its sequence document: its files
// for the document binding (the dialogs' folder and file type, the
// extension, the messages), and the saves and the open over it, with the
// save dialog, the replace question and the messages of app/ui/SaveFlow.
#include <QString>

#include "midievents/MIDISequenceFile.h"
#include "timeline/ui/DocumentBinding.h"

namespace MIDISequenceEditorFile {

// The sequence's files: "MIDISequencesFolder", the MIDI sequence file type,
// ".mds"; a failed write says "Could not save the MIDI sequence file." over
// "A disk error has occurred." and the system's reason; a file that cannot
// be read, "Could not open the MIDI sequence file <name>." ("Could not open
// the MIDI sequence." for no file) over the damaged-file text.
timeline::DocumentFiles Files();

// The saves return true when the sequence was written. A failed save is
// reported and changes no document state.
bool SaveMIDInoDialog(MIDISequenceDocument& document);
// Asks for a file in the "MIDISequencesFolder" folder, suggesting
// `songTitle` + ".mds" ("Untitled.mds" for no title). The sequence is
// written to the chosen name with ".mds" added when it lacks it (any letter
// case), after asking about replacing that longer name when it is taken.
// A cancelled dialog or replace question sets SaveWasCancelled.
bool SaveMIDIwithDialog(MIDISequenceDocument& document, const QString& songTitle);

// MIDISequenceDocument::LoadMIDISequence, a file that cannot be read
// reported as damaged.
bool OpenMIDISequence(MIDISequenceDocument& document, const platform::FolderItem& file);

}  // namespace MIDISequenceEditorFile
