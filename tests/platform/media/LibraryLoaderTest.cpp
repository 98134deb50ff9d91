// The loader of the libraries opened at run time (FFmpeg's, FluidSynth,
// JACK, PortAudio), on small libraries of the tests' own: a table is given
// complete or not at all, a library of a table that is not given is closed
// again, and a table asked for by many threads at once is loaded once.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/LibraryLoader.h"

namespace {

using platform::media::LibraryFunction;
using platform::media::LibraryLoader;
using platform::media::LibraryTable;

struct LoadableTable {
  int (*quorvane_loadable_answer)() = nullptr;
  int (*quorvane_loadable_double)(int) = nullptr;
};

std::string LoadableCopy(const char* name) { return std::string(QUORVANE_LOADABLE_DIR "/libquorvane_loadable_") + name + ".so"; }

const std::string kNoSuchLoadable = "libquorvane-no-such-library.so.0";

// Whether the process has the library loaded (without loading it).
bool IsLoadedNow(const std::string& path) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library != nullptr) dlclose(library);
  return library != nullptr;
}

struct LoaderCase {
  const char* what;
  std::vector<std::string> files;
  // The file each function is looked up in; the second may be optional.
  int answerFile;
  int doubleFile;
  bool doubleOptional;
  bool complete;
  bool doubleFound;
  // The copies loaded and not loaded afterwards.
  std::vector<std::string> kept;
  std::vector<std::string> closed;
};

void PrintTo(const LoaderCase& c, std::ostream* out) { *out << c.what; }

class LibraryLoaderCases : public testing::TestWithParam<LoaderCase> {};

TEST_P(LibraryLoaderCases, GivesTheTableCompleteOrNothingAndClosesWhatItDoesNotKeep) {
  const LoaderCase& c = GetParam();
  std::vector<const char*> files;
  for (const std::string& file : c.files) files.push_back(file.c_str());
  const LibraryFunction functions[] = {
      QUORVANE_LIBRARY_FUNCTION(LoadableTable, c.answerFile, quorvane_loadable_answer),
      QUORVANE_LIBRARY_FUNCTION_(LoadableTable, c.doubleFile, quorvane_loadable_double, c.doubleOptional),
  };
  LoadableTable table;
  LibraryLoader loader(files, functions, &table);

  EXPECT_EQ(loader.Loaded(), c.complete);
  EXPECT_EQ(loader.Loaded(), c.complete) << "the second answer";
  if (c.complete) {
    ASSERT_NE(table.quorvane_loadable_answer, nullptr);
    EXPECT_EQ(table.quorvane_loadable_answer(), 42);
    EXPECT_EQ(table.quorvane_loadable_double != nullptr, c.doubleFound);
    if (table.quorvane_loadable_double != nullptr) {
      EXPECT_EQ(table.quorvane_loadable_double(21), 42);
    }
  } else {
    // Nothing of what was found is kept.
    EXPECT_EQ(table.quorvane_loadable_answer, nullptr);
    EXPECT_EQ(table.quorvane_loadable_double, nullptr);
  }
  for (const std::string& path : c.kept) EXPECT_TRUE(IsLoadedNow(path)) << path << " was closed";
  for (const std::string& path : c.closed) EXPECT_FALSE(IsLoadedNow(path)) << path << " was left open";
}

// The cases that keep a copy open and those that close one never share it:
// "whole" and "optional" stay open, "short" is closed.
INSTANTIATE_TEST_SUITE_P(
    Tables, LibraryLoaderCases,
    testing::Values(
        LoaderCase{"EveryFunctionFound", {LoadableCopy("whole")}, 0, 0, false, true, true, {LoadableCopy("whole")}, {}},
        LoaderCase{"OneFunctionMissing", {LoadableCopy("short")}, 0, 0, false, false, false, {}, {LoadableCopy("short")}},
        LoaderCase{"AnOptionalFunctionMissing", {LoadableCopy("optional")}, 0, 0, true, true, false,
                   {LoadableCopy("optional")}, {}},
        LoaderCase{"NoLibraryOfTheName", {kNoSuchLoadable}, 0, 0, false, false, false, {}, {}},
        // The libraries opened before the missing one are closed again
        // (without it the table would be complete).
        LoaderCase{"ALaterLibraryMissing", {LoadableCopy("short"), kNoSuchLoadable}, 0, 0, true, false, false, {},
                   {LoadableCopy("short")}},
        // Each function is looked up in the library it is listed with:
        // "optional" lacks the second, which "whole" after it has.
        LoaderCase{"EachFunctionFromItsOwnLibrary", {LoadableCopy("optional"), LoadableCopy("whole")}, 0, 1, false, true,
                   true, {LoadableCopy("optional"), LoadableCopy("whole")}, {}},
        LoaderCase{"AFunctionMissingFromItsLibraryButInAnother", {LoadableCopy("short"), LoadableCopy("whole")}, 1, 0,
                   false, false, false, {}, {LoadableCopy("short")}}),
    [](const testing::TestParamInfo<LoaderCase>& info) { return std::string(info.param.what); });

TEST(LibraryLoader, ATableAskedForByManyThreadsAtOnceIsLoadedOnceAndEachGetsIt) {
  const std::string path = LoadableCopy("threads");
  ASSERT_FALSE(IsLoadedNow(path));
  const char* files[] = {path.c_str()};
  static constexpr LibraryFunction functions[] = {
      QUORVANE_LIBRARY_FUNCTION(LoadableTable, 0, quorvane_loadable_answer),
      QUORVANE_LIBRARY_FUNCTION(LoadableTable, 0, quorvane_loadable_double),
  };
  LibraryTable<LoadableTable> library(files, functions);

  constexpr int kThreads = 8;
  std::latch start(kThreads);
  std::vector<const LoadableTable*> seen(kThreads, nullptr);
  std::vector<const LoadableTable*> again(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[size_t(i)] = library.Get();
      again[size_t(i)] = library.Get();
    });
  for (std::thread& thread : threads) thread.join();

  ASSERT_NE(seen.front(), nullptr);
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(seen[size_t(i)], seen.front()) << "thread " << i;
    EXPECT_EQ(again[size_t(i)], seen.front()) << "thread " << i;
  }
  EXPECT_EQ(seen.front()->quorvane_loadable_double(21), 42);

  // Opened once: after our own reference and one more are let go, it is
  // gone. (The table is not used after this.)
  void* ours = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(ours, nullptr);
  dlclose(ours);
  dlclose(ours);
  EXPECT_FALSE(IsLoadedNow(path)) << "opened more than once";
}

}  // namespace
