#pragma once
// How the MIDI events editor lays out its list: a MIDISequenceRow (columns
// 0-33) and the marker id in 34, with the time line's default traits.
#include "timeline/RowSchema.h"

namespace MIDISequenceSchema {

timeline::RowSchema Rows();

}  // namespace MIDISequenceSchema
