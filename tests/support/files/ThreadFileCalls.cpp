// testsupport::DiskSyncs and testsupport::FileCalls: the C library's calls
// that reach the file system (open, read and write of a regular file, the
// waits for the disk, stat, a folder's listing) and that sleep (the song
// database's busy wait sleeps in them) are defined here, so that the test
// program's own, Qt's, SQLite's and the standard library's calls come here
// first (a definition in the program takes the place of the shared
// library's); each is noted for the thread that made it and passed on to the
// C library. Only programs that use them link this file
// (quorvane_test_threadfilecalls).
// Each call below keeps the C library's own declaration: no redirection to
// another name, no checking wrapper in its place.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <execinfo.h>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

// Read and written through the compiler's atomic built-ins: the calls below
// may come on any thread, before or after any static object's life.
int syncThreadSet = 0;
pthread_t syncThread;
int syncs = 0;

void NoteSync() {
  if (__atomic_load_n(&syncThreadSet, __ATOMIC_ACQUIRE) && pthread_equal(pthread_self(), syncThread))
    __atomic_add_fetch(&syncs, 1, __ATOMIC_RELAXED);
}

// The calls of the recorded thread, in a fixed store: a call is noted where
// nothing may be allocated (inside malloc's own file reads, for one).
constexpr int kKept = 2048;
constexpr int kFrames = 28;
struct Noted {
  testsupport::FileCalls::Kind kind;
  char path[240];
  void* frames[kFrames];
  int depth;
};
int recordThreadSet = 0;
pthread_t recordThread;
Noted noted[kKept];
int notedCount = 0;  // every call, also those past kKept
int kindCounts[testsupport::FileCalls::kKinds] = {};
// Only the recorded thread reads and writes it: a call made while one is
// being noted (the stack walk's own loading) is passed on unnoted.
bool noting = false;

bool Recording() {
  return __atomic_load_n(&recordThreadSet, __ATOMIC_ACQUIRE) && pthread_equal(pthread_self(), recordThread) && !noting;
}

void Note(testsupport::FileCalls::Kind kind, const char* path) {
  noting = true;
  ++kindCounts[kind];
  if (notedCount < kKept) {
    Noted& n = noted[notedCount];
    n.kind = kind;
    std::snprintf(n.path, sizeof n.path, "%s", path ? path : "");
    n.depth = backtrace(n.frames, kFrames);
  }
  ++notedCount;
  noting = false;
}

// A call on `fd` is noted when it names a regular file.
void NoteOnFile(testsupport::FileCalls::Kind kind, int fd) {
  if (!Recording()) return;
  struct stat info;
  if (syscall(SYS_fstat, fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[240] = {};
  const ssize_t n = syscall(SYS_readlinkat, AT_FDCWD, link, path, sizeof path - 1);
  if (n > 0) path[n] = '\0';
  Note(kind, path);
}

void NoteOnPath(testsupport::FileCalls::Kind kind, const char* path) {
  if (Recording()) Note(kind, path);
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

const char* KindName(testsupport::FileCalls::Kind kind) {
  switch (kind) {
    case testsupport::FileCalls::Open:
      return "open";
    case testsupport::FileCalls::Read:
      return "read";
    case testsupport::FileCalls::Write:
      return "write";
    case testsupport::FileCalls::Sync:
      return "sync";
    case testsupport::FileCalls::Stat:
      return "stat";
    case testsupport::FileCalls::Sleep:
      return "sleep";
    case testsupport::FileCalls::List:
      return "list";
    default:
      return "?";
  }
}

// A frame as "function (file+offset)", demangled where the symbol is known.
std::string FrameName(void* frame) {
  Dl_info info{};
  if (!dladdr(frame, &info)) return "?";
  std::string name = "?";
  if (info.dli_sname) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    name = status == 0 && demangled ? demangled : info.dli_sname;
    std::free(demangled);
  }
  char where[64];
  std::snprintf(where, sizeof where, "+0x%lx",
                static_cast<unsigned long>(static_cast<char*>(frame) - static_cast<char*>(info.dli_fbase)));
  return name + " (" + (info.dli_fname ? info.dli_fname : "?") + where + ")";
}

}  // namespace

extern "C" {

int fsync(int fd) {
  NoteSync();
  NoteOnFile(testsupport::FileCalls::Sync, fd);
  static const auto next = Next<int (*)(int)>("fsync");
  return next(fd);
}

int fdatasync(int fd) {
  NoteSync();
  NoteOnFile(testsupport::FileCalls::Sync, fd);
  static const auto next = Next<int (*)(int)>("fdatasync");
  return next(fd);
}

int syncfs(int fd) noexcept {
  NoteSync();
  NoteOnPath(testsupport::FileCalls::Sync, "(syncfs)");
  static const auto next = Next<int (*)(int)>("syncfs");
  return next(fd);
}

void sync() noexcept {
  NoteSync();
  NoteOnPath(testsupport::FileCalls::Sync, "(sync)");
  static const auto next = Next<void (*)()>("sync");
  next();
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  NoteOnPath(testsupport::FileCalls::Open, path);
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  NoteOnPath(testsupport::FileCalls::Open, path);
  static const auto next = Next<int (*)(const char*, int, ...)>("open64");
  return next(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  NoteOnPath(testsupport::FileCalls::Open, path);
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  return next(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  NoteOnPath(testsupport::FileCalls::Open, path);
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
  return next(dirfd, path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t size) {
  NoteOnFile(testsupport::FileCalls::Read, fd);
  static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
  return next(fd, buffer, size);
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  NoteOnFile(testsupport::FileCalls::Read, fd);
  static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  return next(fd, buffer, size, offset);
}

ssize_t pread64(int fd, void* buffer, size_t size, off64_t offset) {
  NoteOnFile(testsupport::FileCalls::Read, fd);
  static const auto next = Next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
  return next(fd, buffer, size, offset);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  NoteOnFile(testsupport::FileCalls::Write, fd);
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return next(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
  NoteOnFile(testsupport::FileCalls::Write, fd);
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return next(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
  NoteOnFile(testsupport::FileCalls::Write, fd);
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  return next(fd, buffer, size, offset);
}

int stat(const char* path, struct stat* info) noexcept {
  NoteOnPath(testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, struct stat*)>("stat");
  return next(path, info);
}

int lstat(const char* path, struct stat* info) noexcept {
  NoteOnPath(testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, struct stat*)>("lstat");
  return next(path, info);
}

int stat64(const char* path, struct stat64* info) noexcept {
  NoteOnPath(testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, struct stat64*)>("stat64");
  return next(path, info);
}

int lstat64(const char* path, struct stat64* info) noexcept {
  NoteOnPath(testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, struct stat64*)>("lstat64");
  return next(path, info);
}

int fstatat(int dirfd, const char* path, struct stat* info, int flags) noexcept {
  if (*path) NoteOnPath(testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  return next(dirfd, path, info, flags);
}

int fstatat64(int dirfd, const char* path, struct stat64* info, int flags) noexcept {
  if (*path) NoteOnPath(testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
  return next(dirfd, path, info, flags);
}

int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* info) noexcept {
  // A statx of an open file (an empty path) asks the kernel, not the disk.
  if (*path) NoteOnPath(testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
  return next(dirfd, path, flags, mask, info);
}

DIR* opendir(const char* path) {
  NoteOnPath(testsupport::FileCalls::List, path);
  static const auto next = Next<DIR* (*)(const char*)>("opendir");
  return next(path);
}

int access(const char* path, int mode) noexcept {
  NoteOnPath(testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, int)>("access");
  return next(path, mode);
}

int usleep(useconds_t microseconds) {
  NoteOnPath(testsupport::FileCalls::Sleep, "");
  static const auto next = Next<int (*)(useconds_t)>("usleep");
  return next(microseconds);
}

int nanosleep(const struct timespec* wanted, struct timespec* left) {
  NoteOnPath(testsupport::FileCalls::Sleep, "");
  static const auto next = Next<int (*)(const struct timespec*, struct timespec*)>("nanosleep");
  return next(wanted, left);
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* wanted, struct timespec* left) {
  NoteOnPath(testsupport::FileCalls::Sleep, "");
  static const auto next = Next<int (*)(clockid_t, int, const struct timespec*, struct timespec*)>("clock_nanosleep");
  return next(clock, flags, wanted, left);
}

}  // extern "C"

namespace testsupport {

DiskSyncs::DiskSyncs() {
  __atomic_store_n(&syncs, 0, __ATOMIC_RELAXED);
  syncThread = pthread_self();
  __atomic_store_n(&syncThreadSet, 1, __ATOMIC_RELEASE);
}

DiskSyncs::~DiskSyncs() { __atomic_store_n(&syncThreadSet, 0, __ATOMIC_RELEASE); }

int DiskSyncs::OnThisThread() const { return __atomic_load_n(&syncs, __ATOMIC_RELAXED); }

FileCalls::FileCalls() {
  // The first stack walk loads its unwinder (file calls of its own): done
  // here, before anything is noted.
  void* frames[2];
  backtrace(frames, 2);
  notedCount = 0;
  for (int& count : kindCounts) count = 0;
  recordThread = pthread_self();
  __atomic_store_n(&recordThreadSet, 1, __ATOMIC_RELEASE);
}

FileCalls::~FileCalls() { Stop(); }

void FileCalls::Stop() { __atomic_store_n(&recordThreadSet, 0, __ATOMIC_RELEASE); }

int FileCalls::Count() const { return notedCount; }

int FileCalls::Count(Kind kind) const { return kindCounts[kind]; }

std::string FileCalls::Report() const { return Report([](const std::string&) { return true; }); }

std::string FileCalls::Report(const std::function<bool(const std::string& path)>& only) const {
  // The calls grouped by kind, path and the program's own callers (the
  // frames of the program's code, from the caller of the call noted up), in
  // the order first made; each with how often it was made.
  Dl_info self{};
  dladdr(reinterpret_cast<void*>(&KindName), &self);
  std::vector<std::pair<std::string, int>> groups;
  const int shown = notedCount < kKept ? notedCount : kKept;
  for (int i = 0; i < shown; ++i) {
    const Noted& n = noted[i];
    if (!only(n.path)) continue;
    std::string group = std::string(KindName(n.kind)) + " " + n.path + "\n";
    int callers = 0;
    // Frames 0 to 2 are Note, the noting helper and the call defined here.
    for (int f = 3; f < n.depth && callers < 8; ++f) {
      Dl_info info{};
      if (!dladdr(n.frames[f], &info) || info.dli_fname != self.dli_fname) continue;
      const std::string name = FrameName(n.frames[f]);
      if (name.rfind("testing::", 0) == 0) break;
      group += "    " + name + "\n";
      ++callers;
    }
    auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == group; });
    if (found == groups.end())
      groups.emplace_back(group, 1);
    else
      ++found->second;
  }
  std::string report;
  for (const auto& [group, times] : groups) report += std::to_string(times) + " x " + group;
  if (notedCount > shown) report += "... and " + std::to_string(notedCount - shown) + " more\n";
  return report;
}

}  // namespace testsupport
