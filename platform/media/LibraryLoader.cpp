/*
 * Fills a function table from shared libraries in a single attempt, whose outcome, failure
 * included, is kept and not retried.
 */
#include "platform/media/LibraryLoader.h"

#include <dlfcn.h>

#include <vector>

namespace platform::media {

bool LibraryLoader::LoadOnce() {
  std::lock_guard lock(loading_);
  // A caller that waited for the lock finds the work done here.
  if (!done_.load(std::memory_order_relaxed)) {
    complete_ = Load();
    // Set last: the release pairs with Loaded()'s acquire, so whoever sees true also sees
    // complete_ and the table's slots.
    done_.store(true, std::memory_order_release);
  }
  return complete_;
}

bool LibraryLoader::Load() {
  std::vector<void*> opened;
  opened.reserve(files_.size());
  bool complete = true;
  for (const char* file : files_) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      complete = false;
      break;
    }
    opened.push_back(library);
  }
  if (complete) {
    for (const LibraryFunction& function : functions_) {
      void* address = dlsym(opened[size_t(function.file)], function.name);
      function.store(table_, address);
      if (address == nullptr && !function.optional) complete = false;
    }
  }
  if (complete) return true;
  // Slots already filled would otherwise point into libraries closed below.
  for (const LibraryFunction& function : functions_) function.store(table_, nullptr);
  for (auto library = opened.rbegin(); library != opened.rend(); ++library) dlclose(*library);
  return false;
}

}  // namespace platform::media
