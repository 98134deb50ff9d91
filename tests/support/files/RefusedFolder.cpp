// testsupport::RefusedFolder: the calls of the C library that change files
// are defined here, so that the test program's own, Qt's and the standard
// library's calls come here first (a definition in the program takes the
// place of the shared library's); each refuses a change inside the refused
// folder and otherwise passes the call on to the C library. Only programs
// that use RefusedFolder link this file (quorvane_test_refusedfolder).
// Each call below keeps the C library's own declaration: no redirection to
// another name, no checking wrapper in its place.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

// Read and written through the compiler's atomic built-ins rather than
// std::atomic: mkdir below reads it where no sanitized code may run, and at
// -O0 std::atomic's members are out-of-line (instrumented) calls.
bool refusing = false;
std::mutex folderMutex;
std::string refusedFolder;  // under folderMutex; absolute, no trailing "/"

// The absolute form of a path as a call of `dirfd` names it (without
// resolving "..": the tests name their folders plainly).
std::string Absolute(int dirfd, const char* path) {
  if (!path) return {};
  if (path[0] == '/') return path;
  char base[4096] = {};
  if (dirfd == AT_FDCWD) {
    if (!getcwd(base, sizeof base - 1)) return path;
  } else {
    const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
    const ssize_t n = readlink(link.c_str(), base, sizeof base - 1);
    if (n <= 0) return path;
    base[n] = '\0';
  }
  return std::string(base) + '/' + path;
}

bool Refused(int dirfd, const char* path) {
  if (!__atomic_load_n(&refusing, __ATOMIC_ACQUIRE)) return false;
  const std::string absolute = Absolute(dirfd, path);
  std::lock_guard<std::mutex> lock(folderMutex);
  if (refusedFolder.empty()) return false;
  return absolute == refusedFolder ||
         (absolute.size() > refusedFolder.size() && absolute.compare(0, refusedFolder.size(), refusedFolder) == 0 &&
          absolute[refusedFolder.size()] == '/');
}

int Refuse() {
  errno = EACCES;
  return -1;
}

bool Changes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// A function the sanitizers leave wholly alone: no entry hook, no checked
// access. The thread sanitizer's start-up creates its log folder through
// mkdir, before its runtime can take the entry hook of a checked function.
#if defined(__clang__) && __has_attribute(disable_sanitizer_instrumentation)
#define UNCHECKED_BEFORE_RUNTIME __attribute__((disable_sanitizer_instrumentation))
#else
#define UNCHECKED_BEFORE_RUNTIME __attribute__((no_sanitize("address", "thread", "undefined")))
#endif

}  // namespace

namespace testsupport {

RefusedFolder::RefusedFolder(const QString& folder) {
  std::lock_guard<std::mutex> lock(folderMutex);
  refusedFolder = QFile::encodeName(QDir::cleanPath(QDir(folder).absolutePath())).toStdString();
  __atomic_store_n(&refusing, true, __ATOMIC_RELEASE);
}

RefusedFolder::~RefusedFolder() {
  std::lock_guard<std::mutex> lock(folderMutex);
  __atomic_store_n(&refusing, false, __ATOMIC_RELEASE);
  refusedFolder.clear();
}

}  // namespace testsupport

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (Changes(flags) && Refused(AT_FDCWD, path)) return Refuse();
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (Changes(flags) && Refused(AT_FDCWD, path)) return Refuse();
  static const auto next = Next<int (*)(const char*, int, ...)>("open64");
  return next(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (Changes(flags) && Refused(dirfd, path)) return Refuse();
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  return next(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (Changes(flags) && Refused(dirfd, path)) return Refuse();
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
  return next(dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
  if (Refused(AT_FDCWD, path)) return Refuse();
  static const auto next = Next<int (*)(const char*, mode_t)>("creat");
  return next(path, mode);
}

int unlink(const char* path) noexcept {
  if (Refused(AT_FDCWD, path)) return Refuse();
  static const auto next = Next<int (*)(const char*)>("unlink");
  return next(path);
}

int unlinkat(int dirfd, const char* path, int flags) noexcept {
  if (Refused(dirfd, path)) return Refuse();
  static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
  return next(dirfd, path, flags);
}

int remove(const char* path) noexcept {
  if (Refused(AT_FDCWD, path)) return Refuse();
  static const auto next = Next<int (*)(const char*)>("remove");
  return next(path);
}

int rmdir(const char* path) noexcept {
  if (Refused(AT_FDCWD, path)) return Refuse();
  static const auto next = Next<int (*)(const char*)>("rmdir");
  return next(path);
}

// Also called before main and before the sanitizers' runtimes are ready (see
// UNCHECKED_BEFORE_RUNTIME): it calls a checked function only while a folder
// is refused, and passes the call on through the system call itself, with no
// dlsym (which may allocate) and no guarded static.
UNCHECKED_BEFORE_RUNTIME int mkdir(const char* path, mode_t mode) noexcept {
  if (__atomic_load_n(&refusing, __ATOMIC_ACQUIRE) && Refused(AT_FDCWD, path)) return Refuse();
  return static_cast<int>(syscall(SYS_mkdirat, AT_FDCWD, path, mode));
}

int rename(const char* from, const char* to) noexcept {
  if (Refused(AT_FDCWD, from) || Refused(AT_FDCWD, to)) return Refuse();
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

int renameat(int fromfd, const char* from, int tofd, const char* to) noexcept {
  if (Refused(fromfd, from) || Refused(tofd, to)) return Refuse();
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return next(fromfd, from, tofd, to);
}

int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned int flags) noexcept {
  if (Refused(fromfd, from) || Refused(tofd, to)) return Refuse();
  static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  return next(fromfd, from, tofd, to, flags);
}

int link(const char* from, const char* to) noexcept {
  if (Refused(AT_FDCWD, to)) return Refuse();
  static const auto next = Next<int (*)(const char*, const char*)>("link");
  return next(from, to);
}

int linkat(int fromfd, const char* from, int tofd, const char* to, int flags) noexcept {
  if (Refused(tofd, to)) return Refuse();
  static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  return next(fromfd, from, tofd, to, flags);
}

}  // extern "C"
