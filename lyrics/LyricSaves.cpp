#include "lyrics/LyricSaves.h"

#include <QString>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "lyrics/LyricLoading.h"
#include "platform/Mailbox.h"
#include "platform/ModuleState.h"
#include "platform/WorkQueue.h"

namespace LyricSaves {

namespace {

struct Done {
  Told told;
  platform::SaveOutcome outcome;
};

struct State {
  std::mutex mutex;
  // One key for each file written: a newer save of it drops an older one
  // still waiting.
  std::map<QString, platform::WorkQueue::Key> keys;
  std::vector<Done> toTell;
};

State& TheState() {
  static State state;
  return state;
}

// Dynamically initialised after TheState's first use: destroyed (its last
// saves written) before it.
platform::WorkQueue& Queue() {
  static platform::WorkQueue queue(platform::WorkQueue::Options{"quorvane-lyrsave", false});
  return queue;
}

// Tells what the worker has finished, on the window's thread.
void TellDone() {
  std::vector<Done> done;
  {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    done.swap(TheState().toTell);
  }
  for (const Done& d : done)
    if (d.told) d.told(d.outcome);
}

platform::WorkQueue::Key KeyOf(const QString& path) {
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto found = s.keys.find(path);
  if (found == s.keys.end()) found = s.keys.emplace(path, platform::WorkQueue::NewKey()).first;
  return found->second;
}

// A test starts with no save on its way and nothing left to tell.
platform::ModuleReset reset("LyricSaves", [] {
  Queue().Shutdown(platform::WorkQueue::Leftover::Drop);
  std::lock_guard<std::mutex> lock(TheState().mutex);
  TheState().toTell.clear();
  TheState().keys.clear();
});

}  // namespace

void Save(const platform::FolderItem& lyricFile, std::vector<LyricRow> rows, Told told) {
  if (lyricFile.IsNull() || rows.empty()) return;
  const platform::WorkQueue::Key key = KeyOf(LyricLoading::Version4FileFor(lyricFile).Path());
  Queue().Post(key, [lyricFile, rows = std::move(rows), told = std::move(told)] {
    const std::optional<platform::SaveOutcome> saved = LyricLoading::SaveRowsToLyricFile(lyricFile, rows);
    if (!saved) return;
    {
      std::lock_guard<std::mutex> lock(TheState().mutex);
      TheState().toTell.push_back(Done{told, *saved});
    }
    platform::Mailbox::ToProgram([] { TellDone(); });
  });
}

void Finish() {
  Queue().WaitUntilIdle();
  TellDone();
}

}  // namespace LyricSaves
