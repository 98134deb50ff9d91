// testsupport::DiskSyncs and testsupport::FileCalls: the C library's calls
// that reach the file system (open, read and write of a regular file, by
// descriptor or through a stdio stream, the waits for the disk, stat, a
// folder's listing) and that sleep (the song database's busy wait sleeps in
// them) are defined here, so that the test program's own, Qt's, SQLite's,
// FluidSynth's and the standard library's calls come here first (a
// definition in the program takes the place of the shared library's); each
// is noted for the thread that made it and passed on to the C library. The
// C library's own calls inside itself (fopen's open, fread's read, scandir's
// opendir) do not come here: each entry point is defined for itself. Only
// programs that use them link this file (quorvane_test_threadfilecalls).
// Each call below keeps the C library's own declaration: no redirection to
// another name, no checking wrapper in its place.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <execinfo.h>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <link.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

// The record lives as long as the process: a recording arms it for one
// thread and Stop disarms it, and every other thread may be inside a call
// below meanwhile (the song database's writer reading its file while the
// next recording starts), so what they read of it is read and written
// through the compiler's atomic built-ins, also before or after any static
// object's life. The thread armed is held as its id, 0 when none is.
static_assert(std::is_integral_v<pthread_t>, "a thread's id is kept in an atomic word");
pthread_t syncThread = 0;
int syncs = 0;
// What usleep was asked for by every thread, in microseconds.
long long usleptMicroseconds = 0;

bool IsArmed(const pthread_t& armed) {
  const pthread_t thread = __atomic_load_n(&armed, __ATOMIC_ACQUIRE);
  return thread != 0 && pthread_equal(pthread_self(), thread);
}

void NoteSync() {
  if (IsArmed(syncThread)) __atomic_add_fetch(&syncs, 1, __ATOMIC_RELAXED);
}

// The calls of the recorded thread, in a fixed store: a call is noted where
// nothing may be allocated (inside malloc's own file reads, for one). Only
// the recorded thread writes the calls; the counts are atomic, since a
// thread recorded before may still be finishing a note.
constexpr int kKept = 2048;
constexpr int kFrames = 28;
struct Noted {
  testsupport::FileCalls::Kind kind;
  char path[240];
  void* frames[kFrames];
  int depth;
};
pthread_t recordThread = 0;
Noted noted[kKept];
int notedCount = 0;  // every call, also those past kKept
int kindCounts[testsupport::FileCalls::kKinds] = {};
// Each thread's own: a call made while one is being noted (the stack walk's
// own loading) is passed on unnoted.
thread_local bool noting = false;

bool Recording() { return IsArmed(recordThread) && !noting; }

// A sanitizer's runtime makes calls of its own on whichever thread it
// reports from: the first stack it symbolizes (a race it reports, or only
// matches against a suppression) opens the program, each library and their
// debug files. Those are the runtime's, not the thread's: a call whose caller
// lies in the runtime's code is passed on unnoted, and only counted. The
// runtime's code is found once, before anything is recorded, as the loaded
// object that holds one of its functions (none in a program built without a
// sanitizer, nor one whose runtime is linked into the program itself). Only
// the objects' segments are read, never their names: another thread's
// dlopen writes those where the sanitizer cannot see the loader's lock.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

struct Span {
  uintptr_t from, to;
};
struct RuntimeCode {
  Span spans[8];
  int count = 0;
};

const RuntimeCode& SanitizerRuntime() {
  static const RuntimeCode code = [] {
    struct Search {
      uintptr_t runtime, program;
      RuntimeCode found;
    } search{reinterpret_cast<uintptr_t>(&__sanitizer_print_stack_trace), reinterpret_cast<uintptr_t>(&Recording), {}};
    if (search.runtime == 0) return search.found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
          auto& search = *static_cast<Search*>(data);
          RuntimeCode code;
          bool runtime = false, program = false;
          for (int i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& segment = info->dlpi_phdr[i];
            if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
            const Span span{info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz};
            runtime = runtime || (search.runtime >= span.from && search.runtime < span.to);
            program = program || (search.program >= span.from && search.program < span.to);
            if (code.count < 8) code.spans[code.count++] = span;
          }
          if (!runtime) return 0;
          if (!program) search.found = code;
          return 1;
        },
        &search);
    return search.found;
  }();
  return code;
}

bool InSanitizerRuntime(const void* caller) {
  const auto at = reinterpret_cast<uintptr_t>(caller);
  const RuntimeCode& code = SanitizerRuntime();
  for (int i = 0; i < code.count; ++i)
    if (at >= code.spans[i].from && at < code.spans[i].to) return true;
  return false;
}

int sanitizerCalls = 0;

// Each call below hands over its own return address: the caller of the
// call, whose code tells whether the program or a sanitizer's runtime made it.
#define CALLER __builtin_return_address(0)

void Note(const void* caller, testsupport::FileCalls::Kind kind, const char* path) {
  if (InSanitizerRuntime(caller)) {
    __atomic_add_fetch(&sanitizerCalls, 1, __ATOMIC_RELAXED);
    return;
  }
  noting = true;
  __atomic_add_fetch(&kindCounts[kind], 1, __ATOMIC_RELAXED);
  const int at = __atomic_fetch_add(&notedCount, 1, __ATOMIC_RELAXED);
  if (at < kKept) {
    Noted& n = noted[at];
    n.kind = kind;
    std::snprintf(n.path, sizeof n.path, "%s", path ? path : "");
    n.depth = backtrace(n.frames, kFrames);
  }
  noting = false;
}

// A call on `fd` is noted when it names a regular file.
void NoteOnFile(const void* caller, testsupport::FileCalls::Kind kind, int fd) {
  if (!Recording()) return;
  struct stat info;
  if (syscall(SYS_fstat, fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[240] = {};
  const ssize_t n = syscall(SYS_readlinkat, AT_FDCWD, link, path, sizeof path - 1);
  if (n > 0) path[n] = '\0';
  Note(caller, kind, path);
}

void NoteOnPath(const void* caller, testsupport::FileCalls::Kind kind, const char* path) {
  if (Recording()) Note(caller, kind, path);
}

// A call on `stream` is noted when it names a regular file. The standard
// streams are the program's console, not a file the show reads or writes
// (a message printed while stderr is sent to a file would count otherwise).
void NoteOnStream(const void* caller, testsupport::FileCalls::Kind kind, FILE* stream) {
  if (stream == nullptr || stream == stdin || stream == stdout || stream == stderr || !Recording()) return;
  NoteOnFile(caller, kind, fileno_unlocked(stream));
}

// The files whose opens are counted by every thread (testsupport::FileOpenings),
// told apart by the file itself, whatever path or folder names it, and the
// function an open must be made within ("" for any). A slot is armed (1) once
// its file is written; a watch that ends closes it (-1) and frees it (0) only
// once no thread is still looking at it, so that the next watch cannot write
// the slot under a thread reading it. This file is built without the thread
// sanitizer, which would not see these atomics: the slot's name is copied and
// compared by hand, not by the C library's string calls that it checks.
constexpr int kWatched = 8;
constexpr int kWithin = 160;
struct Watched {
  dev_t device;
  ino_t inode;
  char within[kWithin];
  int opens;
  int armed;
  int lookers;
};
Watched watched[kWatched];
int watchesArmed = 0;

// Whether the calling thread's stack holds the function named `within`.
bool CalledWithin(const char* within) {
  void* frames[48];
  const int depth = backtrace(frames, 48);
  for (int f = 0; f < depth; ++f) {
    Dl_info info{};
    if (!dladdr(frames[f], &info) || !info.dli_sname) continue;
    int status = 0;
    char* name = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    bool found = status == 0 && name;
    int i = 0;
    for (; found && within[i]; ++i) found = name[i] == within[i];
    found = found && name[i] == '(';
    std::free(name);
    if (found) return true;
  }
  return false;
}

// A descriptor (or stream) just opened: counted for the watched file it is.
void NoteOpened(int fd) {
  if (fd < 0 || noting || __atomic_load_n(&watchesArmed, __ATOMIC_SEQ_CST) == 0) return;
  const int savedErrno = errno;
  struct stat info;
  if (syscall(SYS_fstat, fd, &info) == 0) {
    noting = true;
    for (Watched& w : watched) {
      __atomic_add_fetch(&w.lookers, 1, __ATOMIC_SEQ_CST);
      if (__atomic_load_n(&w.armed, __ATOMIC_SEQ_CST) == 1 && w.device == info.st_dev && w.inode == info.st_ino &&
          (!w.within[0] || CalledWithin(w.within)))
        __atomic_add_fetch(&w.opens, 1, __ATOMIC_RELAXED);
      __atomic_sub_fetch(&w.lookers, 1, __ATOMIC_SEQ_CST);
    }
    noting = false;
  }
  errno = savedErrno;
}

FILE* NoteOpened(FILE* stream) {
  if (stream) NoteOpened(fileno_unlocked(stream));
  return stream;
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
  NoteOnFile(CALLER, testsupport::FileCalls::Sync, fd);
  static const auto next = Next<int (*)(int)>("fsync");
  return next(fd);
}

int fdatasync(int fd) {
  NoteSync();
  NoteOnFile(CALLER, testsupport::FileCalls::Sync, fd);
  static const auto next = Next<int (*)(int)>("fdatasync");
  return next(fd);
}

int syncfs(int fd) noexcept {
  NoteSync();
  NoteOnPath(CALLER, testsupport::FileCalls::Sync, "(syncfs)");
  static const auto next = Next<int (*)(int)>("syncfs");
  return next(fd);
}

void sync() noexcept {
  NoteSync();
  NoteOnPath(CALLER, testsupport::FileCalls::Sync, "(sync)");
  static const auto next = Next<void (*)()>("sync");
  next();
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  NoteOnPath(CALLER, testsupport::FileCalls::Open, path);
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  const int fd = next(path, flags, mode);
  NoteOpened(fd);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  NoteOnPath(CALLER, testsupport::FileCalls::Open, path);
  static const auto next = Next<int (*)(const char*, int, ...)>("open64");
  const int fd = next(path, flags, mode);
  NoteOpened(fd);
  return fd;
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  NoteOnPath(CALLER, testsupport::FileCalls::Open, path);
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  const int fd = next(dirfd, path, flags, mode);
  NoteOpened(fd);
  return fd;
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  NoteOnPath(CALLER, testsupport::FileCalls::Open, path);
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
  const int fd = next(dirfd, path, flags, mode);
  NoteOpened(fd);
  return fd;
}

ssize_t read(int fd, void* buffer, size_t size) {
  NoteOnFile(CALLER, testsupport::FileCalls::Read, fd);
  static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
  return next(fd, buffer, size);
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  NoteOnFile(CALLER, testsupport::FileCalls::Read, fd);
  static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  return next(fd, buffer, size, offset);
}

ssize_t pread64(int fd, void* buffer, size_t size, off64_t offset) {
  NoteOnFile(CALLER, testsupport::FileCalls::Read, fd);
  static const auto next = Next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
  return next(fd, buffer, size, offset);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  NoteOnFile(CALLER, testsupport::FileCalls::Write, fd);
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return next(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
  NoteOnFile(CALLER, testsupport::FileCalls::Write, fd);
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return next(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
  NoteOnFile(CALLER, testsupport::FileCalls::Write, fd);
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  return next(fd, buffer, size, offset);
}

int stat(const char* path, struct stat* info) noexcept {
  NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, struct stat*)>("stat");
  return next(path, info);
}

int lstat(const char* path, struct stat* info) noexcept {
  NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, struct stat*)>("lstat");
  return next(path, info);
}

int stat64(const char* path, struct stat64* info) noexcept {
  NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, struct stat64*)>("stat64");
  return next(path, info);
}

int lstat64(const char* path, struct stat64* info) noexcept {
  NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, struct stat64*)>("lstat64");
  return next(path, info);
}

int fstatat(int dirfd, const char* path, struct stat* info, int flags) noexcept {
  if (*path) NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  return next(dirfd, path, info, flags);
}

int fstatat64(int dirfd, const char* path, struct stat64* info, int flags) noexcept {
  if (*path) NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
  return next(dirfd, path, info, flags);
}

int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* info) noexcept {
  // A statx of an open file (an empty path) asks the kernel, not the disk.
  if (*path) NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
  return next(dirfd, path, flags, mask, info);
}

DIR* opendir(const char* path) {
  NoteOnPath(CALLER, testsupport::FileCalls::List, path);
  static const auto next = Next<DIR* (*)(const char*)>("opendir");
  return next(path);
}

// A folder opened by its descriptor (its open was noted as an open).
DIR* fdopendir(int fd) {
  NoteOnPath(CALLER, testsupport::FileCalls::List, "(fdopendir)");
  static const auto next = Next<DIR* (*)(int)>("fdopendir");
  return next(fd);
}

int scandir(const char* path, struct dirent*** names, int (*take)(const struct dirent*),
            int (*order)(const struct dirent**, const struct dirent**)) {
  NoteOnPath(CALLER, testsupport::FileCalls::List, path);
  static const auto next = Next<decltype(&scandir)>("scandir");
  return next(path, names, take, order);
}

int scandir64(const char* path, struct dirent64*** names, int (*take)(const struct dirent64*),
              int (*order)(const struct dirent64**, const struct dirent64**)) {
  NoteOnPath(CALLER, testsupport::FileCalls::List, path);
  static const auto next = Next<decltype(&scandir64)>("scandir64");
  return next(path, names, take, order);
}

int scandirat(int dirfd, const char* path, struct dirent*** names, int (*take)(const struct dirent*),
              int (*order)(const struct dirent**, const struct dirent**)) {
  NoteOnPath(CALLER, testsupport::FileCalls::List, path);
  static const auto next = Next<decltype(&scandirat)>("scandirat");
  return next(dirfd, path, names, take, order);
}

int scandirat64(int dirfd, const char* path, struct dirent64*** names, int (*take)(const struct dirent64*),
                int (*order)(const struct dirent64**, const struct dirent64**)) {
  NoteOnPath(CALLER, testsupport::FileCalls::List, path);
  static const auto next = Next<decltype(&scandirat64)>("scandirat64");
  return next(dirfd, path, names, take, order);
}

int nftw(const char* path, __nftw_func_t visit, int descriptors, int flags) {
  NoteOnPath(CALLER, testsupport::FileCalls::List, path);
  static const auto next = Next<decltype(&nftw)>("nftw");
  return next(path, visit, descriptors, flags);
}

int nftw64(const char* path, __nftw64_func_t visit, int descriptors, int flags) {
  NoteOnPath(CALLER, testsupport::FileCalls::List, path);
  static const auto next = Next<decltype(&nftw64)>("nftw64");
  return next(path, visit, descriptors, flags);
}

// The C library's streams: its opens and the calls that move bytes between
// a stream and its file.
FILE* fopen(const char* path, const char* mode) {
  NoteOnPath(CALLER, testsupport::FileCalls::Open, path);
  static const auto next = Next<decltype(&fopen)>("fopen");
  return NoteOpened(next(path, mode));
}

FILE* fopen64(const char* path, const char* mode) {
  NoteOnPath(CALLER, testsupport::FileCalls::Open, path);
  static const auto next = Next<decltype(&fopen64)>("fopen64");
  return NoteOpened(next(path, mode));
}

// A null path reopens the stream's own file in another mode.
FILE* freopen(const char* path, const char* mode, FILE* stream) {
  NoteOnPath(CALLER, testsupport::FileCalls::Open, path ? path : "(freopen)");
  static const auto next = Next<decltype(&freopen)>("freopen");
  return NoteOpened(next(path, mode, stream));
}

FILE* freopen64(const char* path, const char* mode, FILE* stream) {
  NoteOnPath(CALLER, testsupport::FileCalls::Open, path ? path : "(freopen)");
  static const auto next = Next<decltype(&freopen64)>("freopen64");
  return NoteOpened(next(path, mode, stream));
}

size_t fread(void* buffer, size_t size, size_t count, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Read, stream);
  static const auto next = Next<decltype(&fread)>("fread");
  return next(buffer, size, count, stream);
}

size_t fread_unlocked(void* buffer, size_t size, size_t count, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Read, stream);
  static const auto next = Next<decltype(&fread_unlocked)>("fread_unlocked");
  return next(buffer, size, count, stream);
}

// The checked forms a library built with _FORTIFY_SOURCE calls in their place.
size_t __fread_chk(void* buffer, size_t room, size_t size, size_t count, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Read, stream);
  static const auto next = Next<decltype(&__fread_chk)>("__fread_chk");
  return next(buffer, room, size, count, stream);
}

char* fgets(char* buffer, int size, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Read, stream);
  static const auto next = Next<decltype(&fgets)>("fgets");
  return next(buffer, size, stream);
}

char* __fgets_chk(char* buffer, size_t room, int size, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Read, stream);
  static const auto next = Next<decltype(&__fgets_chk)>("__fgets_chk");
  return next(buffer, room, size, stream);
}

int fgetc(FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Read, stream);
  static const auto next = Next<decltype(&fgetc)>("fgetc");
  return next(stream);
}

int getc(FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Read, stream);
  static const auto next = Next<decltype(&getc)>("getc");
  return next(stream);
}

ssize_t getdelim(char** line, size_t* size, int delimiter, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Read, stream);
  static const auto next = Next<decltype(&getdelim)>("getdelim");
  return next(line, size, delimiter, stream);
}

ssize_t getline(char** line, size_t* size, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Read, stream);
  static const auto next = Next<decltype(&getline)>("getline");
  return next(line, size, stream);
}

size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Write, stream);
  static const auto next = Next<decltype(&fwrite)>("fwrite");
  return next(buffer, size, count, stream);
}

size_t fwrite_unlocked(const void* buffer, size_t size, size_t count, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Write, stream);
  static const auto next = Next<decltype(&fwrite_unlocked)>("fwrite_unlocked");
  return next(buffer, size, count, stream);
}

int fputs(const char* text, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Write, stream);
  static const auto next = Next<decltype(&fputs)>("fputs");
  return next(text, stream);
}

int fputc(int c, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Write, stream);
  static const auto next = Next<decltype(&fputc)>("fputc");
  return next(c, stream);
}

int putc(int c, FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Write, stream);
  static const auto next = Next<decltype(&putc)>("putc");
  return next(c, stream);
}

// Where a stream's buffered bytes (its printf's among them) reach the file.
int fflush(FILE* stream) {
  NoteOnStream(CALLER, testsupport::FileCalls::Write, stream);
  static const auto next = Next<decltype(&fflush)>("fflush");
  return next(stream);
}

int access(const char* path, int mode) noexcept {
  NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, int)>("access");
  return next(path, mode);
}

int faccessat(int dirfd, const char* path, int mode, int flags) noexcept {
  NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(int, const char*, int, int)>("faccessat");
  return next(dirfd, path, mode, flags);
}

int euidaccess(const char* path, int mode) noexcept {
  NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, int)>("euidaccess");
  return next(path, mode);
}

int eaccess(const char* path, int mode) noexcept {
  NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<int (*)(const char*, int)>("eaccess");
  return next(path, mode);
}

// Looks at each folder of the path on the disk.
char* realpath(const char* path, char* resolved) noexcept {
  NoteOnPath(CALLER, testsupport::FileCalls::Stat, path);
  static const auto next = Next<char* (*)(const char*, char*)>("realpath");
  return next(path, resolved);
}

int usleep(useconds_t microseconds) {
  NoteOnPath(CALLER, testsupport::FileCalls::Sleep, "");
  __atomic_add_fetch(&usleptMicroseconds, static_cast<long long>(microseconds), __ATOMIC_RELAXED);
  static const auto next = Next<int (*)(useconds_t)>("usleep");
  return next(microseconds);
}

int nanosleep(const struct timespec* wanted, struct timespec* left) {
  NoteOnPath(CALLER, testsupport::FileCalls::Sleep, "");
  static const auto next = Next<int (*)(const struct timespec*, struct timespec*)>("nanosleep");
  return next(wanted, left);
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* wanted, struct timespec* left) {
  NoteOnPath(CALLER, testsupport::FileCalls::Sleep, "");
  static const auto next = Next<int (*)(clockid_t, int, const struct timespec*, struct timespec*)>("clock_nanosleep");
  return next(clock, flags, wanted, left);
}

}  // extern "C"

namespace testsupport {

long long UsleptMicroseconds() { return __atomic_load_n(&usleptMicroseconds, __ATOMIC_RELAXED); }

DiskSyncs::DiskSyncs() {
  __atomic_store_n(&syncs, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&syncThread, pthread_self(), __ATOMIC_RELEASE);
}

DiskSyncs::~DiskSyncs() { __atomic_store_n(&syncThread, pthread_t(0), __ATOMIC_RELEASE); }

int DiskSyncs::OnThisThread() const { return __atomic_load_n(&syncs, __ATOMIC_RELAXED); }

FileCalls::FileCalls() {
  // The first stack walk loads its unwinder (file calls of its own): done
  // here, before anything is noted.
  void* frames[2];
  backtrace(frames, 2);
  SanitizerRuntime();
  __atomic_store_n(&sanitizerCalls, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&notedCount, 0, __ATOMIC_RELAXED);
  for (int& count : kindCounts) __atomic_store_n(&count, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&recordThread, pthread_self(), __ATOMIC_RELEASE);
}

FileCalls::~FileCalls() { Stop(); }

void FileCalls::Stop() { __atomic_store_n(&recordThread, pthread_t(0), __ATOMIC_RELEASE); }

int FileCalls::Count() const { return __atomic_load_n(&notedCount, __ATOMIC_ACQUIRE); }

int FileCalls::Count(Kind kind) const { return __atomic_load_n(&kindCounts[kind], __ATOMIC_RELAXED); }

int FileCalls::SanitizerCalls() const { return __atomic_load_n(&sanitizerCalls, __ATOMIC_RELAXED); }

int FileCalls::OnDisk() const {
  int count = 0;
  for (int kind = 0; kind < kKinds; ++kind)
    if (kind != Sleep) count += Count(Kind(kind));
  return count;
}

std::string FileCalls::Report() const { return Report([](const std::string&) { return true; }); }

std::string FileCalls::Report(const std::function<bool(const std::string& path)>& only) const {
  // The calls grouped by kind, path and the program's own callers (the
  // frames of the program's code, from the caller of the call noted up), in
  // the order first made; each with how often it was made.
  Dl_info self{};
  dladdr(reinterpret_cast<void*>(&KindName), &self);
  std::vector<std::pair<std::string, int>> groups;
  const int count = Count();
  const int shown = count < kKept ? count : kKept;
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
  if (count > shown) report += "... and " + std::to_string(count - shown) + " more\n";
  return report;
}

FileOpenings::FileOpenings(const std::string& path, const std::string& within) {
  // The first stack walk loads its unwinder: done here, not inside an open.
  void* frames[2];
  backtrace(frames, 2);
  struct stat info;
  if (syscall(SYS_stat, path.c_str(), &info) != 0) return;
  for (int i = 0; i < kWatched; ++i) {
    int expected = 0;
    // Taken by writing -1 first, so that no other watch takes the slot and no
    // open counts it before its file is written.
    if (!__atomic_compare_exchange_n(&watched[i].armed, &expected, -1, false, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED))
      continue;
    watched[i].device = info.st_dev;
    watched[i].inode = info.st_ino;
    int at = 0;
    for (; at < kWithin - 1 && at < int(within.size()); ++at) watched[i].within[at] = within[size_t(at)];
    watched[i].within[at] = '\0';
    __atomic_store_n(&watched[i].opens, 0, __ATOMIC_RELAXED);
    __atomic_store_n(&watched[i].armed, 1, __ATOMIC_SEQ_CST);
    __atomic_add_fetch(&watchesArmed, 1, __ATOMIC_SEQ_CST);
    slot_ = i;
    return;
  }
}

FileOpenings::~FileOpenings() {
  if (slot_ < 0) return;
  Watched& w = watched[slot_];
  __atomic_sub_fetch(&watchesArmed, 1, __ATOMIC_SEQ_CST);
  __atomic_store_n(&w.armed, -1, __ATOMIC_SEQ_CST);
  while (__atomic_load_n(&w.lookers, __ATOMIC_SEQ_CST) != 0) sched_yield();
  __atomic_store_n(&w.armed, 0, __ATOMIC_SEQ_CST);
}

int FileOpenings::Count() const { return slot_ < 0 ? 0 : __atomic_load_n(&watched[slot_].opens, __ATOMIC_RELAXED); }

int OpensWithin(const std::string& report, const std::string& path, const std::string& frame) {
  int opens = 0;
  const std::string head = " x open " + path + "\n";
  for (size_t at = 0; (at = report.find(head, at)) != std::string::npos; at += head.size()) {
    // Each group: "<times> x <kind> <path>" and its callers, up to the next group.
    const size_t start = report.rfind('\n', at);
    const int times = std::stoi(report.substr(start == std::string::npos ? 0 : start + 1));
    const size_t end = report.find(" x ", at + head.size());
    const std::string callers = report.substr(at + head.size(), end == std::string::npos ? std::string::npos : end - at - head.size());
    if (frame.empty() || callers.find(frame) != std::string::npos) opens += times;
  }
  return opens;
}

}  // namespace testsupport
