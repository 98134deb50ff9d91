#pragma once
// Helpers shared by every test program.
#include <QString>
#include <functional>
#include <string>
#include <QStringList>

#include <ostream>

// Lets GoogleTest print texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace testsupport {

// The private home folder of the running test (HOME, XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_CACHE_HOME and the Documents folder lie inside it).
QString TestHome();

// A third-party file of tests/fixtures/third_party, named by its kind and
// name ("midi/x.mid", "audio/y.mp3"); read only.
QString SharedFixture(const QString& relativePath);
// A file of tests/fixtures (small files we made).
QString TestFixture(const QString& relativePath);

// Writes bytes to a file below the test home, creating folders; returns its path.
QString WriteFile(const QString& relativePath, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// Column `column` of the song line of a playlist fixture of tests/fixtures
// (its last line; the stored columns start at column 2); "" when it has none.
QString SongLineCell(const QString& fixture, int column);

// Makes every write that grows a file past `bytes` fail (EFBIG), even for
// root, for as long as it lives: a real disk error for save tests.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long oldSoft_ = 0;
  void (*oldHandler_)(int) = nullptr;
};

// Makes the system refuse every change inside `folder` (EACCES), even for
// root, for as long as it lives: a file created, opened for writing,
// deleted, renamed or linked into or out of it, a folder made in it. A real
// refusal for the tests of a read-only folder, which chmod cannot give the
// superuser. Changes elsewhere, and reading, go on as usual. One at a time.
// (tests/support/files/RefusedFolder.cpp: the file calls of the test
// program pass through it; a program that uses it links
// quorvane_test_refusedfolder, see tests/CMakeLists.txt.)
class RefusedFolder {
 public:
  explicit RefusedFolder(const QString& folder);
  ~RefusedFolder();
  RefusedFolder(const RefusedFolder&) = delete;
  RefusedFolder& operator=(const RefusedFolder&) = delete;
};

// Makes `folder` unchangeable in the file system itself for as long as it
// lives (the immutable attribute, as chattr +i sets it): no file can be
// created, renamed, linked or deleted in it, by any process, root included
// (EPERM), while the files already in it can still be read. What a
// read-only settings folder does to a safe write, which first creates a
// file beside its target. Given a file, that file can be neither written,
// renamed nor deleted. Held() is false where the file system or the user
// cannot set the attribute; the test then skips.
class ImmutableFolder {
 public:
  explicit ImmutableFolder(const QString& folder);
  ~ImmutableFolder();
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;
  bool Held() const { return held_; }

 private:
  QString folder_;
  bool held_ = false;
};

// The microseconds every thread of the process has asked usleep to sleep,
// in all: the song database's waits for another program's lock sleep there
// (SQLite's busy handler), in steps that add up to its busy timeout. (As
// DiskSyncs, in quorvane_test_threadfilecalls.)
long long UsleptMicroseconds();

// Counts the waits for the disk (fsync, fdatasync, syncfs, sync) that the
// thread which made it makes, by any code of the process, for as long as it
// lives: what holds that thread for as long as the disk is busy. One at a time.
// (tests/support/files/ThreadFileCalls.cpp; a program that uses it links
// quorvane_test_threadfilecalls, see tests/CMakeLists.txt.)
class DiskSyncs {
 public:
  DiskSyncs();
  ~DiskSyncs();
  DiskSyncs(const DiskSyncs&) = delete;
  DiskSyncs& operator=(const DiskSyncs&) = delete;
  int OnThisThread() const;
};

// Notes every call of the thread which made it, by any code of the process,
// that reaches the file system or waits, for as long as it lives or until
// Stop(): an open of any path, a read or write of a regular file, a wait for
// the disk, a stat, a sleep (where the song database waits out another
// connection's lock) and a folder's listing. What a show's thread must not do
// while the show plays.
// One at a time; the file as DiskSyncs.
class FileCalls {
 public:
  enum Kind { Open, Read, Write, Sync, Stat, Sleep, List, kKinds };
  FileCalls();
  ~FileCalls();
  FileCalls(const FileCalls&) = delete;
  FileCalls& operator=(const FileCalls&) = delete;
  void Stop();
  int Count() const;
  int Count(Kind kind) const;
  // The calls that reach the disk: all but the sleeps (a test's own pauses
  // for another thread are no wait of the show's).
  int OnDisk() const;
  // The calls a sanitizer's runtime made on the thread (its symbolizer
  // reading the program's debug information for a report): passed on, never
  // noted.
  int SanitizerCalls() const;
  // The first calls noted, each with its path and its caller's stack.
  std::string Report() const;
  // The same of the calls whose path `only` takes ("" when there is none).
  std::string Report(const std::function<bool(const std::string& path)>& only) const;
};

// Counts the opens of one file by every thread of the process, by any code
// (the C library's open and fopen calls), for as long as it lives: the file
// told by itself, whatever path names it; with `within`, only the opens made
// inside that function (its qualified name, as "platform::media::Movie::Open":
// the openings of a song, not the decoding of it a player starts). Exact,
// where the kernel's notices are not (two alike in a row, unread, read as
// one). Up to eight at a time; a file that does not exist leaves
// IsWatching() false. (As FileCalls; the program exports its symbols.)
class FileOpenings {
 public:
  explicit FileOpenings(const std::string& path, const std::string& within = std::string());
  ~FileOpenings();
  FileOpenings(const FileOpenings&) = delete;
  FileOpenings& operator=(const FileOpenings&) = delete;
  bool IsWatching() const { return slot_ >= 0; }
  int Count() const;

 private:
  int slot_ = -1;
};

// How many of the calls a FileCalls report names opened `path` with `frame`
// among their callers ("" for any caller).
int OpensWithin(const std::string& report, const std::string& path, const std::string& frame = std::string());

}  // namespace testsupport
