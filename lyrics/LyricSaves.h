#pragma once
// Lyric rows written back to their file (Bigger, Smaller) on a worker of
// their own: the window's thread neither opens nor writes the file, also
// while a show plays. A later save of the same file replaces one not yet
// started. How each save went is told back on the thread that asked, once
// the window's thread is free (or at once by Finish).
#include <functional>
#include <vector>

#include "lyrics/LyricLines.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"

namespace LyricSaves {

// What is told of a save: how it went (LyricLoading::SaveRowsToLyricFile).
using Told = std::function<void(const platform::SaveOutcome&)>;

// Saves the rows as LyricLoading::SaveRowsToLyricFile does, on the worker,
// and returns at once. Rows with no file to go back to write and tell
// nothing. `told` runs on the window's thread.
void Save(const platform::FolderItem& lyricFile, std::vector<LyricRow> rows, Told told);

// Every save asked for is finished (or was replaced by a later one), and
// what is left to tell is told here, now. The window's thread, when it may
// wait: outside a show, and at quit.
void Finish();

}  // namespace LyricSaves
