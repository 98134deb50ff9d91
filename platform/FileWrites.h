#pragma once
// The program's own completed writes of text files (the cue files, lyric
// files and the rest written through TextOutputStream), so that what keeps a
// file's contents in memory can tell that it was written since: a save of
// an editor reaches the next Play without anyone looking at the disk.
#include <QString>
#include <cstdint>
#include <functional>

namespace platform {

// The mark now: every later write has a larger one. Any thread.
std::uint64_t FileWriteMark();
// Notes a completed write of the file at `path` (absolute). Any thread.
void NoteFileWritten(const QString& path);
// Whether a file whose path `names` takes in was written after `mark`.
bool WrittenSince(std::uint64_t mark, const std::function<bool(const QString& path)>& names);

}  // namespace platform
