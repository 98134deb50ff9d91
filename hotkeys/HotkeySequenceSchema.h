#pragma once
// How the hotkey events editor lays out its list: a HotkeySequenceRow
// (cells 0-7) and the marker id in 8; how its adds, stops and pastes select.
#include "timeline/RowSchema.h"

namespace HotkeySequenceSchema {

timeline::RowSchema Rows();

}  // namespace HotkeySequenceSchema
