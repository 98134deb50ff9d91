#pragma once
// Counts the times a file is opened, by any code of the process, as the
// kernel tells them through inotify: what the user waits for when a song is
// opened again, seen without a counter in the code that opens it.
#include <QString>

namespace testsupport {

class FileOpens {
 public:
  explicit FileOpens(const QString& path);  // a failed watch leaves IsWatching() false
  ~FileOpens();
  FileOpens(const FileOpens&) = delete;
  FileOpens& operator=(const FileOpens&) = delete;

  bool IsWatching() const { return watch_ >= 0; }
  // The openings since the watch began; the kernel queues each at the open
  // itself, so one made before this call is counted.
  int Count();

 private:
  int fd_ = -1;
  int watch_ = -1;
  int count_ = 0;
};

}  // namespace testsupport
