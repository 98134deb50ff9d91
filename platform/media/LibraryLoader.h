#pragma once
// Tables of functions from libraries opened when they are first needed
// rather than with the program (see FFmpegLibrary.h): every function a table
// needs is found, or the table is not given at all.
#include <atomic>
#include <mutex>
#include <span>

namespace platform::media {

// One function of a table: its name, the file (of the loader's list) it is
// looked up in, and where its address goes. A look-up through a library's
// handle also searches the libraries it brought with it. An optional one may
// be missing: the table is given with it left nullptr.
struct LibraryFunction {
  const char* name;
  int file;
  bool optional;
  void (*store)(void* table, void* address);
};

// Loads the files of a list, in their order (by the names given, as dlopen
// takes them), and fills a table with their functions. The files stay open
// for the life of the program once the table is complete (its functions may
// be called until the end); when a file does not open or a function that is
// not optional is missing, nothing is kept: each slot of the table is
// nullptr again and each file opened is closed.
class LibraryLoader {
 public:
  constexpr LibraryLoader(std::span<const char* const> files, std::span<const LibraryFunction> functions, void* table)
      : files_(files), functions_(functions), table_(table) {}
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;

  // Whether the table is complete. The first call loads (by any thread; a
  // second caller waits for the first); every later one gives the same
  // answer and takes no lock and opens no file, so that an audio callback
  // may ask.
  bool Loaded() {
    if (done_.load(std::memory_order_acquire)) return complete_;
    return LoadOnce();
  }

 private:
  bool LoadOnce();
  bool Load();

  std::span<const char* const> files_;
  std::span<const LibraryFunction> functions_;
  void* table_;
  std::mutex loading_;
  bool complete_ = false;
  std::atomic<bool> done_{false};
};

// A loader with the table it fills: Get() is the table, or nullptr when a
// file or a function is missing (and then on every later call).
template <typename Table>
class LibraryTable {
 public:
  constexpr LibraryTable(std::span<const char* const> files, std::span<const LibraryFunction> functions)
      : loader_(files, functions, &table_) {}

  const Table* Get() { return loader_.Loaded() ? &table_ : nullptr; }

 private:
  Table table_{};
  LibraryLoader loader_;
};

}  // namespace platform::media

// The entry of a LibraryTable's function list for its member `name`, the
// function of that name in the list's file number `file`.
#define QUORVANE_LIBRARY_FUNCTION_(Table, file, name, optional)                                                  \
  ::platform::media::LibraryFunction {                                                                           \
    #name, file, optional, [](void* table, void* address) {                                                      \
      static_cast<Table*>(table)->name = reinterpret_cast<decltype(Table::name)>(address);                       \
    }                                                                                                            \
  }
#define QUORVANE_LIBRARY_FUNCTION(Table, file, name) QUORVANE_LIBRARY_FUNCTION_(Table, file, name, false)
#define QUORVANE_LIBRARY_OPTIONAL_FUNCTION(Table, file, name) QUORVANE_LIBRARY_FUNCTION_(Table, file, name, true)
