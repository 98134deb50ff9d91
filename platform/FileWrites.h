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
#include <utility>
#include <vector>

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

// The files a reading came from, as they were when it began: the program's
// write mark then, and what the disk said of each. What keeps a reading
// tells from it whether the reading is still what the files hold.
struct FilesAsRead {
  std::uint64_t mark = 0;
  std::vector<std::pair<QString, FileStamp>> stamps;
  // One begun now, before the files are read: a write while they are read
  // counts as after it.
  static FilesAsRead Begin();
  // The file at `path` with a stat of it now (none for an empty path).
  void Add(const QString& path);
  // Whether a file of them changed since: the program wrote it (or a file
  // `alsoNames` takes in) after the mark, or the disk says otherwise of it
  // now (another program's write). A worker's call: it stats each.
  bool Changed(const std::function<bool(const QString& path)>& alsoNames = {}) const;
};

}  // namespace platform
