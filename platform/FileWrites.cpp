/*
 * Counts the program's own writes and compares stats of files, to tell whether something read
 * earlier still matches the disk. Each noted write raises one counter and stores its value under
 * the path; one mutex guards both. A reader calls FilesAsRead::Begin, adds its files, and later
 * asks Changed, which checks the noted writes first and stats the files only if none matches.
 */
#include "platform/FileWrites.h"

#include <QFile>
#include <QHash>
#include <mutex>
#include <sys/stat.h>

#include "platform/ModuleState.h"

namespace platform {

namespace {

struct State {
  std::uint64_t mark = 0;
  QHash<QString, std::uint64_t> lastWrite;  // path -> mark of its last write
};

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

State& Written() {
  static State state;
  return state;
}

ModuleReset reset("platform.FileWrites", [] {
  const std::lock_guard<std::mutex> hold(Lock());
  Written() = State();
});

}  // namespace

std::uint64_t FileWriteMark() {
  const std::lock_guard<std::mutex> hold(Lock());
  return Written().mark;
}

void NoteFileWritten(const QString& path) {
  const std::lock_guard<std::mutex> hold(Lock());
  State& state = Written();
  // Raised before it is stored, so a write noted after mark 4 gets 5 and passes the > test in
  // WrittenSince.
  state.lastWrite.insert(path, ++state.mark);
}

// `names` runs with the mutex held, so it must not call a function here that takes it again.
bool WrittenSince(std::uint64_t mark, const std::function<bool(const QString& path)>& names) {
  const std::lock_guard<std::mutex> hold(Lock());
  for (auto it = Written().lastWrite.cbegin(); it != Written().lastWrite.cend(); ++it)
    if (it.value() > mark && names(it.key())) return true;
  return false;
}

FileStamp StampOf(const QString& path) {
  FileStamp stamp;
  struct stat info;
  // A path that cannot be reached gives the default stamp, so a file missing both times counts as
  // unchanged.
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.size = info.st_size;
  stamp.modifiedNanoseconds = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  return stamp;
}

FilesAsRead FilesAsRead::Begin() {
  FilesAsRead read;
  read.mark = FileWriteMark();
  return read;
}

void FilesAsRead::Add(const QString& path) {
  if (!path.isEmpty()) stamps.emplace_back(path, StampOf(path));
}

bool FilesAsRead::Changed(const std::function<bool(const QString& path)>& alsoNames) const {
  const bool written = WrittenSince(mark, [&](const QString& path) {
    for (const auto& [read, stamp] : stamps)
      if (read == path) return true;
    return alsoNames && alsoNames(path);
  });
  if (written) return true;
  for (const auto& [path, stamp] : stamps)
    if (StampOf(path) != stamp) return true;
  return false;
}

}  // namespace platform
