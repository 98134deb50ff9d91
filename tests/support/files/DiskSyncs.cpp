// testsupport::DiskSyncs: the C library's calls that wait for the disk
// (fsync, fdatasync, syncfs, sync) are defined here, so that the test
// program's own, Qt's and the standard library's calls come here first (a
// definition in the program takes the place of the shared library's); each
// is counted for the thread that made it and passed on to the C library.
// Only programs that use DiskSyncs link this file (quorvane_test_disksyncs).
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"

namespace {

// Read and written through the compiler's atomic built-ins: the calls below
// may come on any thread, before or after any static object's life.
int countedThreadSet = 0;
pthread_t countedThread;
int counted = 0;

void Note() {
  if (__atomic_load_n(&countedThreadSet, __ATOMIC_ACQUIRE) && pthread_equal(pthread_self(), countedThread))
    __atomic_add_fetch(&counted, 1, __ATOMIC_RELAXED);
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fsync(int fd) {
  Note();
  static const auto next = Next<int (*)(int)>("fsync");
  return next(fd);
}

int fdatasync(int fd) {
  Note();
  static const auto next = Next<int (*)(int)>("fdatasync");
  return next(fd);
}

int syncfs(int fd) {
  Note();
  static const auto next = Next<int (*)(int)>("syncfs");
  return next(fd);
}

void sync() {
  Note();
  static const auto next = Next<void (*)()>("sync");
  next();
}

}  // extern "C"

namespace testsupport {

DiskSyncs::DiskSyncs() {
  __atomic_store_n(&counted, 0, __ATOMIC_RELAXED);
  countedThread = pthread_self();
  __atomic_store_n(&countedThreadSet, 1, __ATOMIC_RELEASE);
}

DiskSyncs::~DiskSyncs() { __atomic_store_n(&countedThreadSet, 0, __ATOMIC_RELEASE); }

int DiskSyncs::OnThisThread() const { return __atomic_load_n(&counted, __ATOMIC_RELAXED); }

}  // namespace testsupport
