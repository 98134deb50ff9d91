#pragma once
// Checks the cue-file cells (light show, MIDI event sequence, hotkey
// sequence) of a playlist row just built for a library view, repairs each one
// that no longer leads to a file, or empties it, and stores each change.
#include <functional>

#include "playlist/SavedFileReference.h"

namespace platform {
class CellTable;
}

// The work on a given list: `store(row)` is called after each cell that was
// repaired or emptied. Row -1 (or any row out of range) does nothing.
void ValidateEventFiles(platform::CellTable& playlist, int row, const FileRepairContext& context,
                        const std::function<void(int row)>& store);
