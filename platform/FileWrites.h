#pragma once
// The program's own completed writes of files (the cue files, lyric files
// and the rest: every platform writer that puts a finished file in place
// notes it here), so that what keeps a file's contents in memory can tell
// that it was written since: a save of an editor reaches the next Play
// without anyone looking at the disk. And what the disk says of a file, to
// tell one another program changed since it was read.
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

// What the disk says of a file: another program's write (in place, or a new
// file renamed over it) changes one of these.
struct FileStamp {
  bool exists = false;
  std::int64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};
// A stat of the file at `path`: a worker's call, never the show's thread's.
FileStamp StampOf(const QString& path);

}  // namespace platform
