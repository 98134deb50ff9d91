#include "playlist/SongWrites.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/GlobalState.h"
#include "platform/Clock.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "platform/ModuleState.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SongDatabase.h"

namespace DatabaseModule {

namespace {

constexpr int kHandedReferenceColumn = 6;
constexpr int kHandedTypeColumn = 31;

QString RowCell(const QStringList& row, int column) {
  return column >= 0 && column < row.size() ? row.at(column) : QString();
}

// A write as it was handed over: the cells, nothing resolved.
struct Handed {
  std::shared_ptr<SongStore> store;
  platform::FolderItem audioFolder;
  QString reference;
  QString type;
  bool wholeRow = false;
  QStringList rowCells;                          // whole row
  std::vector<std::pair<int, QString>> columns;  // otherwise

  bool SameRecord(const Handed& other) const {
    return store == other.store && reference == other.reference && type == other.type &&
           audioFolder.Path() == other.audioFolder.Path();
  }
  // Takes a newer write of the same record into this one.
  void Merge(const Handed& newer) {
    if (newer.wholeRow) {
      // The newer row holds every column this one would write.
      wholeRow = true;
      rowCells = newer.rowCells;
      columns.clear();
      return;
    }
    for (const auto& [position, value] : newer.columns) {
      if (wholeRow) {
        const int column = RowColumnForPosition(position);
        if (column >= 0) {
          while (rowCells.size() <= column) rowCells.append(QString());
          rowCells[column] = value;
        }
        continue;
      }
      bool replaced = false;
      for (auto& kept : columns)
        if (kept.first == position) {
          kept.second = value;
          replaced = true;
        }
      if (!replaced) columns.emplace_back(position, value);
    }
  }
};

void Append(std::deque<Handed>& queue, Handed write) {
  for (Handed& kept : queue)
    if (kept.SameRecord(write)) {
      kept.Merge(write);
      return;
    }
  queue.push_back(std::move(write));
}

// The writer: its queue, its thread and the lock it may be waiting out.
struct Writer {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Handed> queue;
  std::thread thread;
  std::thread::id threadId;
  bool stopping = false;
  bool writing = false;         // a pass is under way (its writes out of the queue)
  // Flushing passes: the last one a waiting FlushSongWrites needs, the last
  // begun, the last ended.
  quint64 flushWanted = 0;
  bool flushWaitWanted = false;  // a waiting flusher lets the pass wait out a lock
  quint64 flushPassesStarted = 0;
  quint64 flushPassesDone = 0;
  // The lock met last: since when (platform::Clock), and whether told.
  std::optional<qint64> lockedSinceMs;
  bool lockTold = false;

  // An end that skipped the application's clean-up (StopSongWriter) must
  // not abort the program.
  ~Writer() {
    if (thread.joinable()) thread.detach();
  }
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

QString LockedText(const QString& reason) {
  return platform::WithReason(
      QStringLiteral("The song database is locked by another program. Play counts and song settings are kept and "
                     "written once it is free."),
      reason);
}

// One pass: every write of the queue, resolved and written; the ones a lock
// kept back go to the front of the queue again, the newer writes merged in.
// True when some were kept back.
bool WritePass(Writer& w, std::unique_lock<std::mutex>& lock) {
  std::deque<Handed> taken;
  taken.swap(w.queue);
  const bool flushing = w.flushWanted > w.flushPassesStarted;
  const bool waitForLock = flushing && w.flushWaitWanted;
  if (flushing) w.flushWaitWanted = false;
  const quint64 flushPass = flushing ? ++w.flushPassesStarted : 0;
  w.writing = true;
  lock.unlock();

  // Resolved here, off the user interface's thread: the reference's file is
  // looked for on the disk.
  std::vector<std::pair<std::shared_ptr<SongStore>, std::vector<KeptWrite>>> byStore;
  for (const Handed& handed : taken) {
    if (!handed.store || handed.audioFolder.IsNull()) continue;
    const platform::FolderItem file = ResolveSongReference(handed.reference);
    if (file.IsNull()) continue;  // as before: a song not found is not written
    KeptWrite write;
    write.key = SongKeyIn(handed.audioFolder, file);
    write.type = handed.type;
    write.wholeRow = handed.wholeRow;
    if (handed.wholeRow)
      write.values = RecordValuesFromRow(handed.rowCells, write.key);
    else
      write.columns = handed.columns;
    auto group = std::find_if(byStore.begin(), byStore.end(), [&](const auto& g) { return g.first == handed.store; });
    if (group == byStore.end()) group = byStore.insert(byStore.end(), {handed.store, {}});
    group->second.push_back(std::move(write));
  }
  bool busy = false;
  bool lockedByAnother = false;
  QString busyReason;
  std::vector<std::shared_ptr<SongStore>> busyStores;
  for (const auto& [store, writes] : byStore) {
    QString reason;
    if (store->WriteKept(writes, waitForLock, &reason) == WriteOutcome::Busy) {
      busy = true;
      busyStores.push_back(store);
      // No reason: this program's own writer had the file for a moment.
      if (!reason.isEmpty()) {
        lockedByAnother = true;
        busyReason = reason;
      }
    }
  }

  lock.lock();
  w.writing = false;
  if (flushing) w.flushPassesDone = flushPass;
  if (busy) {
    // Kept, in their order, before what was handed over meanwhile.
    std::deque<Handed> newer;
    newer.swap(w.queue);
    for (Handed& handed : taken)
      if (std::find(busyStores.begin(), busyStores.end(), handed.store) != busyStores.end())
        Append(w.queue, std::move(handed));
    for (Handed& handed : newer) Append(w.queue, std::move(handed));
  }
  if (lockedByAnother) {
    const qint64 now = platform::Clock::NowMilliseconds();
    if (!w.lockedSinceMs) w.lockedSinceMs = now;
    if (!w.lockTold && now - *w.lockedSinceMs >= kLockNoticeMs) {
      w.lockTold = true;
      lock.unlock();
      TellDatabaseLocked(LockedText(busyReason));
      lock.lock();
    }
  } else if (!busy) {
    w.lockedSinceMs.reset();
    w.lockTold = false;
  }
  w.changed.notify_all();
  return busy;
}

void RunWriter(Writer& w) {
  std::unique_lock<std::mutex> lock(w.mutex);
  while (true) {
    if (w.stopping && w.queue.empty()) break;
    if (w.queue.empty()) {
      w.changed.wait(lock);
      continue;
    }
    // A file still locked is tried again a little later, or at once for a
    // flush; a stop lets the last pass (a flush's) stand.
    if (WritePass(w, lock) && !w.queue.empty()) {
      if (w.stopping) break;
      w.changed.wait_for(lock, std::chrono::milliseconds(kLockRetryMs),
                         [&] { return w.stopping || w.flushWanted > w.flushPassesStarted; });
    }
  }
  // Its connections close as the thread ends.
}

void StartIfNeeded(Writer& w) {
  if (w.thread.joinable()) return;
  w.stopping = false;
  w.thread = std::thread([&w] {
    RunWriter(w);
  });
  w.threadId = w.thread.get_id();
  // The program's last moment: what is kept is written (or given up) and
  // the thread ends before the statics it uses go.
  static const bool atExit = (qAddPostRoutine([] { StopSongWriter(); }), true);
  (void)atExit;
}

void Hand(Handed write) {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> lock(w.mutex);
  Append(w.queue, std::move(write));
  StartIfNeeded(w);
  w.changed.notify_all();
}

Handed FromRow(const QStringList& row) {
  Handed write;
  write.store = SongDatabase();
  write.audioFolder = GlobalMethods::TheAudioFolder;
  write.reference = RowCell(row, kHandedReferenceColumn);
  write.type = RowCell(row, kHandedTypeColumn);
  return write;
}

// A fresh start: nothing kept, no thread, no lock met.
platform::ModuleReset writesReset("DatabaseModule.SongWrites", [] {
  Writer& w = TheWriter();
  std::thread ending;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    w.queue.clear();
    w.stopping = true;
    w.changed.notify_all();
    ending.swap(w.thread);
  }
  if (ending.joinable()) ending.join();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.queue.clear();
  w.stopping = false;
  w.writing = false;
  w.threadId = {};
  w.lockedSinceMs.reset();
  w.lockTold = false;
  w.flushWanted = w.flushPassesStarted = w.flushPassesDone = 0;
  w.flushWaitWanted = false;
});

}  // namespace

void KeepSongColumns(const QStringList& row, const std::vector<int>& positions) {
  Handed write = FromRow(row);
  if (!write.store || write.reference.isEmpty()) return;
  for (int position : positions) write.columns.emplace_back(position, RowCell(row, RowColumnForPosition(position)));
  Hand(std::move(write));
}

void KeepSongRow(const QStringList& row) {
  Handed write = FromRow(row);
  if (!write.store || write.reference.isEmpty()) return;
  write.wholeRow = true;
  write.rowCells = row;
  Hand(std::move(write));
}

bool SongWritesPending() {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> lock(w.mutex);
  return !w.queue.empty() || w.writing;
}

bool FlushSongWrites(bool waitForLock) {
  Writer& w = TheWriter();
  std::unique_lock<std::mutex> lock(w.mutex);
  if (std::this_thread::get_id() == w.threadId) return w.queue.empty();
  if (w.queue.empty() && !w.writing) return true;
  // A pass that began before this call may have left out what it did not
  // take: this waits for one that begins after it, or for an empty queue.
  const quint64 target = w.flushPassesStarted + 1;
  w.flushWanted = std::max(w.flushWanted, target);
  if (waitForLock) w.flushWaitWanted = true;
  w.changed.notify_all();
  w.changed.wait(lock, [&] {
    return (w.queue.empty() && !w.writing) || w.flushPassesDone >= target || !w.thread.joinable();
  });
  return w.queue.empty() && !w.writing;
}

void StopSongWriter() {
  FlushSongWrites();
  Writer& w = TheWriter();
  std::thread ending;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    if (std::this_thread::get_id() == w.threadId) return;
    w.stopping = true;
    w.changed.notify_all();
    ending.swap(w.thread);
  }
  if (ending.joinable()) ending.join();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.stopping = false;
  w.threadId = {};
}

}  // namespace DatabaseModule
