#pragma once
// Carrying a re-saved MIDI event into the sequences that use it. A sequence
// row holds a copy of its event's six sub-events and colour, found again by
// the event's name (letter case ignored); when an event is saved over its old
// file, the user is asked, once for the sequence open in the editor and once
// for all saved sequences, whether those copies should take the new event.
// The rows keep their own time code, seconds and marker.
#include "timeline/SavedSequenceUpdate.h"

namespace MIDIEventUpdate {

// The MIDI event as a re-saved event, its two questions those the program
// asks:
// - the saved sequences: every ".mds" file of the "MIDISequencesFolder"
//   folder, whose lines naming the event take the event row
//   (MIDIEventLibrary::CreateEventArray) with their own time code (field 2),
//   seconds (field 33) and 35th field (timeline::UpdateEventInAllSavedSequences);
// - the open sequence (the editor's rows, in MIDISequenceRow form), through
//   timeline::UpdateRowsNamingEvent: after "Update" every row named after the
//   event file takes the file's lines 1-30 as its sub-events (left as they
//   were when the file cannot be read, or holds a line a sequence file cannot
//   keep as it is) and the colour the event was saved with, its marker too,
//   in either case.
const timeline::ResavedEventKind& Kind();

}  // namespace MIDIEventUpdate
