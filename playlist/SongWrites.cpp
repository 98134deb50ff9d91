#include "playlist/SongWrites.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <QThread>

#include "app/GlobalState.h"
#include "platform/Clock.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "platform/Mailbox.h"
#include "platform/ModuleState.h"
#include "platform/Notice.h"
#include "platform/TextStreams.h"
#include "platform/WorkQueue.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SongDatabase.h"

namespace DatabaseModule {

namespace {

constexpr int kHandedReferenceColumn = 6;
constexpr int kHandedTypeColumn = 31;

QString RowCell(const QStringList& row, int column) {
  return column >= 0 && column < row.size() ? row.at(column) : QString();
}

// Whether a whole row's write holds the position: the button views' layouts
// are kept in columns of their own that no row writes.
bool RowWrites(int position) { return position >= 1 && position <= kRowWrittenColumnCount; }

// A write as it was handed over: the cells; the song's key once the writer
// has resolved its reference (once: a write kept through a lock or a full
// disk is not looked for on the disk again at every try).
struct Handed {
  std::shared_ptr<SongStore> store;
  platform::FolderItem audioFolder;
  QString reference;
  QString type;
  bool wholeRow = false;
  bool keepStored = false;                       // as KeptWrite::keepStored
  // The play count it holds is the row's, counted from a row made unread
  // whose stored record has been kept since (see Writer::leads): the
  // stored count's lead is added to it before it is written.
  bool countUnread = false;
  qint64 countBase = 0;                          // as KeptWrite::countBase
  QStringList rowCells;                          // whole row
  std::vector<std::pair<int, QString>> columns;  // otherwise, or written since a keepStored row
  // No record: a try of the file itself (opened while another program held
  // it), which also brings the table's columns up to date.
  bool fileOnly = false;
  bool resolved = false;
  QString key;
  // Left by an earlier run (read from the kept writes' file; each such write
  // its own number, 0 for this run's). Its counts belong to rows of that run:
  // it is written as it was kept, before this run's writes of the record and
  // never merged with them (a row of this run counts from its own base), and
  // no row of this run is told a lead from it.
  int carried = 0;
  // The kept writes' file it was read from (KeptWrite::keptFileId).
  qint32 keptFileId = 0;
  // A move of every record's name (the audio folder changed), from and to
  // in FolderBasePath form: no record of its own, never merged.
  QString rebaseFrom;
  QString rebaseTo;
  bool IsRebase() const { return !rebaseTo.isEmpty(); }
  // The emptying of a library view's layout column (27-30) in every record
  // (KeptWrite::clearColumn); 0 for none.
  int clearsColumn = 0;
  // A write of every record, not of one: nothing is merged across it.
  bool IsWholeFile() const { return IsRebase() || clearsColumn != 0; }

  bool SameRecord(const Handed& other) const {
    if (IsWholeFile() || other.IsWholeFile()) return false;
    return store == other.store && fileOnly == other.fileOnly && carried == other.carried &&
           reference == other.reference && type == other.type && audioFolder.Path() == other.audioFolder.Path();
  }
  bool HoldsCount() const {
    if (wholeRow) return true;
    return std::any_of(columns.begin(), columns.end(), [](const auto& c) { return c.first == ColCount; });
  }
  // Takes a newer write of the same record into this one.
  void Merge(const Handed& newer) {
    // A keepStored row counts its plays from its own base.
    if (newer.HoldsCount()) countUnread = newer.countUnread && !(wholeRow && keepStored) && !newer.keepStored;
    if (newer.wholeRow && newer.keepStored) {
      // A row of the record's own values stands against one made unread.
      if (wholeRow && !keepStored) return;
      const std::vector<std::pair<int, QString>> since = std::exchange(columns, {});
      wholeRow = true;
      keepStored = true;
      rowCells = newer.rowCells;
      countBase = newer.countBase;
      Handed older;
      older.columns = since;
      Merge(older);
      return;
    }
    if (newer.wholeRow) {
      // The newer row holds every column this one would write but a view's
      // layout, which stays to be written with it.
      wholeRow = true;
      keepStored = false;
      rowCells = newer.rowCells;
      columns.erase(std::remove_if(columns.begin(), columns.end(), [](const auto& c) { return RowWrites(c.first); }),
                    columns.end());
      return;
    }
    for (const auto& [position, value] : newer.columns) {
      if (wholeRow) {
        const int column = RowColumnForPosition(position);
        if (column >= 0) {
          while (rowCells.size() <= column) rowCells.append(QString());
          rowCells[column] = value;
        }
        // A row written as it is holds the column; a view's layout it does
        // not hold is written beside it.
        if (!keepStored && RowWrites(position)) continue;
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

// Adds `lead` to the play count a write holds.
void AddCountLead(Handed& write, qint64 lead) {
  write.countUnread = false;
  auto raised = [lead](const QString& count) { return QString::number(count.toLongLong() + lead); };
  for (auto& [position, value] : write.columns)
    if (position == ColCount) value = raised(value);
  const int column = RowColumnForPosition(ColCount);
  if (write.wholeRow && column < write.rowCells.size()) write.rowCells[column] = raised(write.rowCells.at(column));
}

void Append(std::deque<Handed>& queue, Handed write) {
  // Never into a write made before a move of the names (this one names its
  // record as the file holds it after the move), nor before a view's column
  // is emptied (it would be emptied with it).
  for (auto kept = queue.rbegin(); kept != queue.rend(); ++kept) {
    if (kept->IsWholeFile() && kept->store == write.store) break;
    if (kept->SameRecord(write)) {
      kept->Merge(write);
      return;
    }
  }
  queue.push_back(std::move(write));
}

// The writer: its writes, the work queue its passes run on and the lock it
// may be waiting out.
struct Writer {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Handed> queue;
  bool writing = false;         // a pass is under way (its writes out of the queue)
  // The records the pass under way writes (SongStore::FoldedKey), and whether
  // some of its songs were not yet resolved when it began.
  QStringList passingKeys;
  bool passingUnresolved = false;
  bool passingCarried = false;  // and whether it writes some an earlier run left
  // Passes begun and ended, for FlushSongWrites to wait for one that began
  // after it; the ends of the worker, for it not to wait for a pass dropped.
  quint64 passesStarted = 0;
  quint64 passesDone = 0;
  // The passes that took a write of each record (SongStore::FoldedKey), and
  // those that brought the whole file's table up to date: what a reading of
  // one record is weighed against, not the passes for other songs' writes.
  QHash<QString, quint64> recordPasses;
  quint64 filePasses = 0;
  quint64 shutdowns = 0;
  // Flushers waiting now that asked for a lock to be waited out: while one
  // waits, a pass waits out another program's lock (the busy timeout); a
  // flush that returned asks no later pass for it.
  int flushLockWaiters = 0;
  bool flushWanted = false;      // a flush waits: the next pass is not put off
  // When the last pass ended: writes handed over soon after it wait for the
  // next, so that a run of them (a playlist's new songs) shares its commits.
  std::optional<std::chrono::steady_clock::time_point> lastPassAt;
  // The lock met last: since when (platform::Clock), and whether told.
  std::optional<qint64> lockedSinceMs;
  bool lockTold = false;
  // A failure other than a lock (a full disk, a file read-only, moved or
  // gone) told since the writes last went through; when the last pass met
  // one (retries then come less often).
  bool failureTold = false;
  std::optional<std::chrono::steady_clock::time_point> failedAt;
  // The last pass waited out another program's lock and the lock outlasted
  // it, nothing handed over since: the writer's last try at the program's
  // end tries once more without waiting again.
  bool lockOutlastedWait = false;
  // The records whose row was made unread and whose kept record has been
  // written (or is being written: no lead yet), while the rows still count
  // from the unread row's count: how far the stored count leads it. Each is
  // dropped on the user interface's thread once its rows show the stored
  // count; the counts handed until then have the lead added.
  struct Lead {
    Handed record;  // the keepStored write: its store, folder, reference, type
    std::optional<qint64> lead;
  };
  std::vector<Lead> leads;
  // The writes an earlier run left taken so far (Handed::carried).
  int carriedWrites = 0;
  // The move of the names the pass under way begins with, if any: until it
  // is written the records keep the names of the folder it moves from.
  std::shared_ptr<SongStore> passingRebaseStore;
  QString passingRebaseFrom;
  // Moves of the names written, and given up (a rule of the file refused one).
  quint64 rebasesDone = 0;
  quint64 rebasesGivenUp = 0;
  // Kept writes' files taken at a start that could not remove them: their
  // writes carry the file's id, which the database keeps with them, and the
  // file is removed once they are written and it can be.
  struct TakenFile {
    QString path;
    qint32 id = 0;
  };
  std::vector<TakenFile> takenFiles;

  Lead* LeadFor(const Handed& write) {
    for (Lead& kept : leads)
      if (kept.record.SameRecord(write)) return &kept;
    return nullptr;
  }

  // Declared last: ended first, while the rest is still there for its jobs.
  platform::WorkQueue work{platform::WorkQueue::Options{"quorvane-songdb", false}};
  const platform::WorkQueue::Key passKey = platform::WorkQueue::NewKey();

  // An end that skipped the application's clean-up (StopSongWriter) tries
  // nothing more: the database's connections may be gone already.
  ~Writer() { work.Shutdown(platform::WorkQueue::Leftover::Drop); }
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

// Where the writes the program's end could not make are kept for the next start.
QString LeftUnwrittenPath(const QString& databasePath) { return databasePath + QStringLiteral(".unwritten"); }

QString LockedText(const QString& reason) {
  return platform::WithReason(
      QStringLiteral("The song database is locked by another program. Play counts and song settings are kept and "
                     "written once it is free."),
      reason);
}

QString FailedText(const QString& reason) {
  return platform::WithReason(
      QStringLiteral("The song database cannot be written. Play counts and song settings are kept and written once "
                     "it can be."),
      reason);
}

// What a pass left: nothing, writes kept back by a lock, or writes kept back
// by another failure (tried again less often).
enum class PassOutcome { Written, Busy, Failed };

platform::Notice<>& WritesHandedHook() {
  static platform::Notice<> hook;
  return hook;
}

platform::Notice<const StoredCounts&>& StoredCountsNotice() {
  static platform::Notice<const StoredCounts&> notice;
  return notice;
}

// Tells the rows of a kept record its stored count, on the user interface's
// thread, and from then on lets the counts handed from them be written as
// they are: the ones handed before have the lead added.
void TellStoredCounts(const Handed& record, const StoredCounts& counts) {
  // With no application there are no rows to tell: the lead stays added.
  platform::Mailbox::ToProgram([record, counts] {
    Writer& w = TheWriter();
    {
      std::lock_guard<std::mutex> lock(w.mutex);
      Writer::Lead* lead = w.LeadFor(record);
      // A newer kept row of the record is under way: its own lead follows.
      if (!lead || lead->lead != counts.countLead) return;
    }
    StoredCountsNotice()(counts);
    std::lock_guard<std::mutex> lock(w.mutex);
    Writer::Lead* lead = w.LeadFor(record);
    if (!lead) return;
    for (Handed& queued : w.queue)
      if (queued.countUnread && queued.SameRecord(record)) AddCountLead(queued, counts.countLead);
    w.leads.erase(w.leads.begin() + (lead - w.leads.data()));
  });
}

// One pass: every write of the queue, resolved (once) and written; the ones a
// lock or a failure kept back go to the front of the queue again, the newer
// writes merged in.
PassOutcome WritePass(Writer& w, std::unique_lock<std::mutex>& lock) {
  std::deque<Handed> taken;
  taken.swap(w.queue);
  const bool waitForLock = w.flushLockWaiters > 0;
  const std::vector<Writer::TakenFile> takenFiles = w.takenFiles;
  w.flushWanted = false;
  const quint64 pass = ++w.passesStarted;
  w.writing = true;
  w.passingKeys.clear();
  w.passingUnresolved = false;
  w.passingCarried = false;
  for (Handed& handed : taken) {
    if (handed.fileOnly) continue;
    if (handed.carried) w.passingCarried = true;
    // A view's column emptied changes no record's settings or counts: what
    // is read of them meanwhile is not behind for it.
    if (handed.clearsColumn != 0) continue;
    if (handed.IsRebase()) {
      // It may change any record's name.
      w.passingUnresolved = true;
      if (!w.passingRebaseStore) {
        w.passingRebaseStore = handed.store;
        w.passingRebaseFrom = handed.rebaseFrom;
      }
      continue;
    }
    if (Writer::Lead* lead = w.LeadFor(handed)) {
      if (handed.wholeRow && handed.keepStored)
        lead->lead.reset();
      else if (handed.countUnread && lead->lead)
        AddCountLead(handed, *lead->lead);
    } else if (handed.wholeRow && handed.keepStored && !handed.carried) {
      w.leads.push_back({handed, std::nullopt});
    }
    if (handed.resolved)
      w.passingKeys.append(SongStore::FoldedKey(handed.key, handed.type));
    else
      w.passingUnresolved = true;
  }
  lock.unlock();

  // Resolved here, off the user interface's thread: the reference's file is
  // looked for on the disk, once for each write.
  struct Group {
    std::shared_ptr<SongStore> store;
    std::vector<KeptWrite> writes;
    std::vector<size_t> handed;  // each write's place in `kept`
    bool fileOnly = false;
  };
  std::vector<Group> byStore;
  std::deque<Handed> kept;
  for (Handed& handed : taken) {
    if (!handed.store) continue;
    if (!handed.fileOnly && !handed.IsWholeFile()) {
      if (handed.audioFolder.IsNull()) continue;
      if (!handed.resolved) {
        const platform::FolderItem file = ResolveSongReference(handed.reference);
        if (file.IsNull()) continue;  // as before: a song not found is not written
        handed.key = SongKeyIn(handed.audioFolder, file);
        handed.resolved = true;
      }
    }
    auto group = std::find_if(byStore.begin(), byStore.end(), [&](const Group& g) { return g.store == handed.store; });
    if (group == byStore.end()) group = byStore.insert(byStore.end(), Group{handed.store, {}, {}, false});
    if (handed.fileOnly) {
      group->fileOnly = true;
    } else {
      KeptWrite write;
      write.key = handed.key;
      write.type = handed.type;
      write.wholeRow = handed.wholeRow;
      write.keepStored = handed.keepStored;
      write.countBase = handed.countBase;
      write.rebaseFrom = handed.rebaseFrom;
      write.rebaseTo = handed.rebaseTo;
      write.clearColumn = handed.clearsColumn;
      write.keptFileId = handed.keptFileId;
      if (handed.wholeRow) write.values = RecordValuesFromRow(handed.rowCells, write.key);
      write.columns = handed.columns;
      group->writes.push_back(std::move(write));
      group->handed.push_back(kept.size());
    }
    kept.push_back(std::move(handed));
  }
  bool busy = false;
  bool failed = false;
  bool lockedByAnother = false;
  bool fileWritten = false;
  QString busyReason, failedReason;
  std::vector<std::shared_ptr<SongStore>> keptStores;
  std::vector<bool> givenUp(kept.size(), false);
  // The keepStored writes written: their place in `kept` and the stored
  // count and date now (none: the record was added from the row).
  std::vector<std::pair<size_t, std::optional<SongRecord>>> keptStoredWritten;
  quint64 rebasesWritten = 0, rebasesRefused = 0;
  std::vector<std::shared_ptr<SongStore>> writtenStores;
  for (const Group& group : byStore) {
    QString reason;
    std::vector<size_t> refused;
    std::vector<std::pair<size_t, SongRecord>> stored;
    const WriteOutcome outcome =
        group.store->WriteKept(group.writes, waitForLock, &reason, group.fileOnly, &refused, &stored);
    // A record the file refuses on its own was told and is not tried again.
    for (const size_t index : refused) givenUp[group.handed[index]] = true;
    switch (outcome) {
      case WriteOutcome::Written:
        fileWritten = fileWritten || group.fileOnly;
        writtenStores.push_back(group.store);
        for (size_t index = 0; index < group.writes.size(); ++index)
          if (group.writes[index].IsRebase()) ++(givenUp[group.handed[index]] ? rebasesRefused : rebasesWritten);
        for (size_t index = 0; index < group.writes.size(); ++index) {
          if (!group.writes[index].keepStored) continue;
          auto found = std::find_if(stored.begin(), stored.end(), [&](const auto& s) { return s.first == index; });
          keptStoredWritten.emplace_back(group.handed[index], found == stored.end()
                                                                  ? std::nullopt
                                                                  : std::optional<SongRecord>(found->second));
        }
        break;
      case WriteOutcome::Busy:
        busy = true;
        keptStores.push_back(group.store);
        // No reason: this program's own writer had the file for a moment.
        if (!reason.isEmpty()) {
          lockedByAnother = true;
          busyReason = reason;
        }
        break;
      case WriteOutcome::Failed:
        failed = true;
        failedReason = reason;
        keptStores.push_back(group.store);
        break;
    }
  }

  // A kept writes' file left at the start whose writes have all gone in now
  // is removed, before the pass is seen to end.
  QStringList spent;
  for (const Writer::TakenFile& file : takenFiles) {
    bool written = false, left = false;
    for (const Handed& handed : kept) {
      if (handed.keptFileId != file.id) continue;
      const bool storeWritten = std::find(writtenStores.begin(), writtenStores.end(), handed.store) != writtenStores.end();
      (storeWritten ? written : left) = true;
    }
    if (written && !left && (QFile::remove(file.path) || !QFileInfo::exists(file.path))) spent.append(file.path);
  }

  lock.lock();
  w.takenFiles.erase(std::remove_if(w.takenFiles.begin(), w.takenFiles.end(),
                                    [&](const Writer::TakenFile& f) { return spent.contains(f.path); }),
                     w.takenFiles.end());
  // The rows of a record kept are told its stored count; one added from its
  // row (or given up) already counts from what is stored.
  std::vector<std::pair<Handed, StoredCounts>> told;
  for (const auto& [index, record] : keptStoredWritten) {
    const Handed& write = kept[index];
    Writer::Lead* lead = w.LeadFor(write);
    if (!lead) continue;
    if (!record || givenUp[index]) {
      w.leads.erase(w.leads.begin() + (lead - w.leads.data()));
      continue;
    }
    auto counted = std::find_if(write.columns.begin(), write.columns.end(),
                                [](const auto& c) { return c.first == ColCount; });
    const qint64 rowCount = counted != write.columns.end() ? counted->second.toLongLong() : write.countBase;
    lead->lead = record->Value(ColCount).toLongLong() - rowCount;
    told.emplace_back(write, StoredCounts{write.reference, write.type, *lead->lead,
                                          RowCell(write.rowCells, RowColumnForPosition(ColLast)), record->Value(ColLast)});
  }
  for (size_t i = 0; i < kept.size(); ++i)
    if (givenUp[i] && kept[i].wholeRow && kept[i].keepStored)
      if (Writer::Lead* lead = w.LeadFor(kept[i])) w.leads.erase(w.leads.begin() + (lead - w.leads.data()));
  if (!told.empty()) {
    lock.unlock();
    for (const auto& [record, counts] : told) TellStoredCounts(record, counts);
    lock.lock();
  }
  // Counted with the end of the pass, under the same lock: a reading that no
  // longer finds the write handed over finds its pass.
  for (const Handed& handed : kept)
    if (!handed.fileOnly && !handed.IsWholeFile()) ++w.recordPasses[SongStore::FoldedKey(handed.key, handed.type)];
  // A move of the names changes every record.
  if (fileWritten || rebasesWritten > 0) ++w.filePasses;
  w.rebasesDone += rebasesWritten;
  w.rebasesGivenUp += rebasesRefused;
  w.passingRebaseStore.reset();
  w.passingRebaseFrom.clear();
  w.writing = false;
  w.passingKeys.clear();
  w.passingUnresolved = false;
  w.passingCarried = false;
  w.passesDone = pass;
  w.lastPassAt = std::chrono::steady_clock::now();
  if (failed)
    w.failedAt = std::chrono::steady_clock::now();
  else
    w.failedAt.reset();
  if (lockedByAnother)
    w.lockOutlastedWait = w.lockOutlastedWait || waitForLock;
  else if (!busy)
    w.lockOutlastedWait = false;
  if (busy || failed) {
    // Kept, in their order, before what was handed over meanwhile.
    std::deque<Handed> newer;
    newer.swap(w.queue);
    for (size_t i = 0; i < kept.size(); ++i)
      if (!givenUp[i] && std::find(keptStores.begin(), keptStores.end(), kept[i].store) != keptStores.end())
        Append(w.queue, std::move(kept[i]));
    for (Handed& handed : newer) Append(w.queue, std::move(handed));
  }
  // Only once nothing is kept back: a batch's lookups give way to the writer
  // while its writes wait for their next try too.
  if (w.queue.empty()) NoteSongWritesWaiting(false);
  // What to tell, said outside the lock.
  QString tell;
  bool allWritten = false;
  if (lockedByAnother) {
    const qint64 now = platform::Clock::NowMilliseconds();
    if (!w.lockedSinceMs) w.lockedSinceMs = now;
    if (!w.lockTold && !w.failureTold && now - *w.lockedSinceMs >= kLockNoticeMs) {
      w.lockTold = true;
      tell = LockedText(busyReason);
    }
  } else if (!busy) {
    w.lockedSinceMs.reset();
  }
  if (failed && !w.failureTold && !w.lockTold) {
    // A full disk or a file gone does not end within a moment: told at once.
    w.failureTold = true;
    tell = FailedText(failedReason);
  }
  if (!busy && !failed && w.queue.empty() && (w.lockTold || w.failureTold)) {
    w.lockTold = w.failureTold = false;
    allWritten = true;
  }
  if (!tell.isEmpty() || allWritten) {
    lock.unlock();
    if (!tell.isEmpty()) TellWritesKept(tell);
    if (allWritten) TellKeptWritesWritten();
    lock.lock();
  }
  w.changed.notify_all();
  return failed ? PassOutcome::Failed : busy ? PassOutcome::Busy : PassOutcome::Written;
}

// The writer's job on its work queue: a pass, and while writes stay kept,
// another after kLockRetryMs (kFailedRetryMs after a failure other than a
// lock). A newer job (a write handed over, a flush) takes the place of one
// waiting out its delay and runs at once.
platform::WorkQueue::Outcome PassJob() {
  Writer& w = TheWriter();
  std::unique_lock<std::mutex> lock(w.mutex);
  if (w.queue.empty()) return platform::WorkQueue::Outcome::Done;
  if (!w.flushWanted) {
    // Put off (parked for kLockRetryMs): a retry after a failure until
    // kFailedRetryMs have passed, and any pass until kLockRetryMs after the
    // last, so that writes handed over in a run share a commit.
    const auto now = std::chrono::steady_clock::now();
    if (w.failedAt && now - *w.failedAt < std::chrono::milliseconds(kFailedRetryMs))
      return platform::WorkQueue::Outcome::TryAgain;
    if (w.lastPassAt && now - *w.lastPassAt < std::chrono::milliseconds(kLockRetryMs))
      return platform::WorkQueue::Outcome::TryAgain;
  }
  WritePass(w, lock);
  return w.queue.empty() ? platform::WorkQueue::Outcome::Done : platform::WorkQueue::Outcome::TryAgain;
}

// Under w.mutex.
void PostPass(Writer& w, bool flush = false) {
  if (flush) w.flushWanted = true;
  w.work.PostRetrying(w.passKey, std::chrono::milliseconds(kLockRetryMs), &PassJob);
  // The program's last moment: what is kept is written (or given up) and
  // the worker ends before the statics it uses go.
  static const bool atExit = (qAddPostRoutine([] { StopSongWriter(); }), true);
  (void)atExit;
}

// Under w.mutex; the caller posts the pass.
void Queue(Writer& w, Handed write) {
  NoteSongWritesWaiting(true);
  w.lockOutlastedWait = false;
  if (!(write.wholeRow && write.keepStored) && w.LeadFor(write)) write.countUnread = true;
  Append(w.queue, std::move(write));
}

void Hand(Handed write) {
  Writer& w = TheWriter();
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    Queue(w, std::move(write));
    PostPass(w);
  }
  WritesHandedHook()();
}

// Ends the worker, dropping the job that waits (the writes stay queued).
void EndWorker(Writer& w) {
  w.work.Shutdown(platform::WorkQueue::Leftover::Drop);
  std::lock_guard<std::mutex> lock(w.mutex);
  ++w.shutdowns;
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

// Outside a show the song is resolved where it is handed over (the disk may
// be read there), so that a later lookup of another song need not wait for
// the writer; during one, the show's thread reads the row's cells only and
// the writer resolves it. False for a song whose file is not found: it is
// not written, as the writer would not write it.
bool ResolveWhereHanded(Handed& write) {
  const QCoreApplication* app = QCoreApplication::instance();
  const bool showThread = app && QThread::currentThread() == app->thread() && PerformanceIsRunning &&
                          PerformanceIsRunning();
  if (showThread || write.audioFolder.IsNull()) return true;
  const platform::FolderItem file = ResolveSongReference(write.reference);
  if (file.IsNull()) return false;
  write.key = SongKeyIn(write.audioFolder, file);
  write.resolved = true;
  return true;
}

// A fresh start: nothing kept, no worker, no lock met.
platform::ModuleReset writesReset("DatabaseModule.SongWrites", [] {
  Writer& w = TheWriter();
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    w.queue.clear();
  }
  EndWorker(w);
  std::lock_guard<std::mutex> lock(w.mutex);
  w.queue.clear();
  w.writing = false;
  w.passingKeys.clear();
  w.passingUnresolved = false;
  w.passingCarried = false;
  NoteSongWritesWaiting(false);
  w.lockedSinceMs.reset();
  w.lockTold = false;
  w.failureTold = false;
  w.failedAt.reset();
  w.lockOutlastedWait = false;
  w.leads.clear();
  w.carriedWrites = 0;
  w.lastPassAt.reset();
  w.passesStarted = w.passesDone = 0;
  w.recordPasses.clear();
  w.filePasses = 0;
  w.flushLockWaiters = 0;
  w.flushWanted = false;
  w.passingRebaseStore.reset();
  w.passingRebaseFrom.clear();
  w.rebasesDone = w.rebasesGivenUp = 0;
  w.takenFiles.clear();
});

}  // namespace

void KeepSongColumns(const QStringList& row, const std::vector<int>& positions) {
  std::vector<std::pair<int, QString>> cells;
  for (int position : positions) cells.emplace_back(position, RowCell(row, RowColumnForPosition(position)));
  KeepSongCells(row, std::move(cells));
}

void KeepSongCells(const QStringList& row, std::vector<std::pair<int, QString>> cells) {
  Handed write = FromRow(row);
  if (!write.store || write.reference.isEmpty() || !ResolveWhereHanded(write)) return;
  write.columns = std::move(cells);
  Hand(std::move(write));
}

void KeepSongRow(const QStringList& row, bool keepStored) {
  Handed write = FromRow(row);
  if (!write.store || write.reference.isEmpty() || !ResolveWhereHanded(write)) return;
  write.wholeRow = true;
  write.keepStored = keepStored;
  if (keepStored) write.countBase = RowCell(row, RowColumnForPosition(ColCount)).toLongLong();
  write.rowCells = row;
  Hand(std::move(write));
}

void KeepViewLayout(int libraryRow, const std::vector<QStringList>& rows) {
  constexpr int kButtonViewConfigColumn = 22;
  if (libraryRow < 0 || libraryRow > 3 || GlobalMethods::TheAudioFolder.IsNull()) return;
  const int position = ColAllSongsBVConfig + libraryRow;
  Handed clear;
  clear.store = SongDatabase();
  if (!clear.store) return;
  clear.clearsColumn = position;
  Hand(std::move(clear));
  for (const QStringList& row : rows) KeepSongCells(row, {{position, RowCell(row, kButtonViewConfigColumn)}});
}

void KeepPathRebase(const QString& oldBase, const QString& newBase) {
  Handed write;
  write.store = SongDatabase();
  if (!write.store || oldBase.isEmpty() || newBase.isEmpty()) return;
  write.rebaseFrom = oldBase;
  write.rebaseTo = newBase;
  Hand(std::move(write));
}

QString PendingRebaseBase(const SongStore* store) {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> lock(w.mutex);
  // The pass under way holds the oldest; the queue's are newer.
  if (w.passingRebaseStore.get() == store && !w.passingRebaseFrom.isEmpty()) return w.passingRebaseFrom;
  for (const Handed& handed : w.queue)
    if (handed.IsRebase() && handed.store.get() == store) return handed.rebaseFrom;
  return {};
}

quint64 SongPathRebasesDone() {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.rebasesDone;
}

quint64 SongPathRebasesGivenUp() {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.rebasesGivenUp;
}

void WatchLockedFile() {
  Handed write;
  write.store = SongDatabase();
  if (!write.store) return;
  write.fileOnly = true;
  Hand(std::move(write));
}

std::function<void(const StoredCounts&)> InstallStoredCountsNotice(std::function<void(const StoredCounts&)> notice) {
  return StoredCountsNotice().Install(std::move(notice));
}

quint64 SongWritePassesDone() {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.passesDone;
}

quint64 SongWritePassesFor(const QString& key, const QString& type) {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.filePasses + w.recordPasses.value(SongStore::FoldedKey(key, type));
}

bool SongWritesPending() {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> lock(w.mutex);
  return !w.queue.empty() || w.writing;
}

namespace {
// Whether the record of `key` and `type` (null: any type) may be the one a
// write kept in `queue` goes to (only those `carriedOnly` asks for, when set).
// Under w.mutex.
bool QueueMayWrite(const Writer& w, const QString& key, const QString* type, bool carriedOnly) {
  const QString folded = SongStore::FoldedKey(key, QString());
  const QString wanted = type ? SongStore::FoldedKey(key, *type) : QString();
  // A record's folded key and type, against the asked key (any type when
  // none is asked for).
  auto matches = [&](const QString& record) {
    return type ? record == wanted : record.startsWith(folded);
  };
  if (!carriedOnly || w.passingCarried) {
    if (w.passingUnresolved) return true;
    for (const QString& record : std::as_const(w.passingKeys))
      if (matches(record)) return true;
  }
  for (const Handed& handed : w.queue) {
    if (handed.fileOnly || handed.clearsColumn != 0 || (carriedOnly && !handed.carried)) continue;
    if (!handed.resolved || matches(SongStore::FoldedKey(handed.key, handed.type))) return true;
  }
  return false;
}
}  // namespace

bool SongWritesPendingFor(const QString& key, const QString* type) {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> lock(w.mutex);
  return QueueMayWrite(w, key, type, false);
}

bool EarlierRunWritesPendingFor(const QString& key, const QString* type) {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.carriedWrites > 0 && QueueMayWrite(w, key, type, true);
}

bool FlushSongWrites(bool waitForLock) {
  Writer& w = TheWriter();
  if (w.work.OnWorker()) {
    std::lock_guard<std::mutex> lock(w.mutex);
    return w.queue.empty();
  }
  std::unique_lock<std::mutex> lock(w.mutex);
  if (w.queue.empty() && !w.writing) return true;
  // A pass that began before this call may have left out what it did not
  // take: this waits for one that begins after it, or for an empty queue.
  const quint64 target = w.passesStarted + 1;
  const quint64 shutdowns = w.shutdowns;
  if (waitForLock) ++w.flushLockWaiters;
  if (!w.queue.empty()) PostPass(w, true);
  w.changed.wait(lock, [&] {
    return (w.queue.empty() && !w.writing) || w.passesDone >= target || w.shutdowns != shutdowns;
  });
  if (waitForLock && w.flushLockWaiters > 0) --w.flushLockWaiters;
  return w.queue.empty() && !w.writing;
}

namespace {
// --- what the program's end could not write ---------------------------------
//
// Kept in a file beside the database, so that the next start hands them to
// the writer again: a lock that outlasts the quit (a backup running at the
// end of the evening) does not cost the evening's play counts.

QJsonObject ToJson(const Handed& h) {
  if (h.clearsColumn != 0) return QJsonObject{{QStringLiteral("clearsColumn"), h.clearsColumn}};
  if (h.IsRebase())
    return QJsonObject{{QStringLiteral("rebaseFrom"), h.rebaseFrom}, {QStringLiteral("rebaseTo"), h.rebaseTo}};
  QJsonArray columns;
  for (const auto& [position, value] : h.columns) columns.append(QJsonArray{position, value});
  return QJsonObject{{QStringLiteral("audioFolder"), h.audioFolder.Path()},
                     {QStringLiteral("reference"), h.reference},
                     {QStringLiteral("type"), h.type},
                     {QStringLiteral("wholeRow"), h.wholeRow},
                     {QStringLiteral("keepStored"), h.keepStored},
                     {QStringLiteral("countBase"), QString::number(h.countBase)},
                     {QStringLiteral("rowCells"), QJsonArray::fromStringList(h.rowCells)},
                     {QStringLiteral("columns"), columns},
                     {QStringLiteral("resolved"), h.resolved},
                     {QStringLiteral("key"), h.key}};
}

// The write a kept entry holds; none when the entry is no write as ToJson
// makes them (a file damaged or edited): such an entry is not guessed at.
std::optional<Handed> FromJson(const QJsonValue& entry) {
  if (!entry.isObject()) return std::nullopt;
  const QJsonObject o = entry.toObject();
  if (o.contains(QStringLiteral("clearsColumn"))) {
    Handed h;
    h.clearsColumn = o.value(QStringLiteral("clearsColumn")).toInt();
    if (h.clearsColumn < ColAllSongsBVConfig || h.clearsColumn > ColTopSongsBVConfig) return std::nullopt;
    return h;
  }
  if (o.contains(QStringLiteral("rebaseTo"))) {
    Handed h;
    h.rebaseFrom = o.value(QStringLiteral("rebaseFrom")).toString();
    h.rebaseTo = o.value(QStringLiteral("rebaseTo")).toString();
    if (h.rebaseFrom.isEmpty() || h.rebaseTo.isEmpty()) return std::nullopt;
    return h;
  }
  auto text = [&](const char* name, QString* to) {
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isUndefined()) return true;
    *to = v.toString();
    return v.isString();
  };
  auto flag = [&](const char* name, bool* to) {
    const QJsonValue v = o.value(QLatin1String(name));
    *to = v.toBool();
    return v.isUndefined() || v.isBool();
  };
  Handed h;
  QString folder, countBase;
  if (!text("audioFolder", &folder) || !text("reference", &h.reference) || !text("type", &h.type) ||
      !text("countBase", &countBase) || !text("key", &h.key) || !flag("wholeRow", &h.wholeRow) ||
      !flag("keepStored", &h.keepStored) || !flag("resolved", &h.resolved))
    return std::nullopt;
  if (folder.isEmpty() || h.reference.isEmpty() || (h.resolved && h.key.isEmpty())) return std::nullopt;
  h.audioFolder = platform::FolderItem(folder);
  bool numeric = true;
  h.countBase = countBase.isEmpty() ? 0 : countBase.toLongLong(&numeric);
  if (!numeric) return std::nullopt;
  for (const QJsonValue cell : o.value(QStringLiteral("rowCells")).toArray()) {
    if (!cell.isString()) return std::nullopt;
    h.rowCells.append(cell.toString());
  }
  if (h.wholeRow && h.rowCells.isEmpty()) return std::nullopt;
  for (const QJsonValue column : o.value(QStringLiteral("columns")).toArray()) {
    const QJsonArray pair = column.toArray();
    if (pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isString()) return std::nullopt;
    h.columns.emplace_back(pair.at(0).toInt(), pair.at(1).toString());
  }
  if (!h.wholeRow && h.columns.empty()) return std::nullopt;
  return h;
}

// What a kept writes' file holds: the writes that can be read, and what is
// wrong with the rest ("" when nothing is).
struct KeptFile {
  std::vector<Handed> writes;
  QString damage;
  // Its id, from what it holds: the same file found again has the same.
  qint32 id = 0;
};

qint32 KeptFileId(const QByteArray& bytes) {
  const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
  const quint32 id = (quint32(quint8(digest[0])) << 24 | quint32(quint8(digest[1])) << 16 |
                      quint32(quint8(digest[2])) << 8 | quint32(quint8(digest[3]))) &
                     0x7fffffffu;
  return id == 0 ? 1 : qint32(id);
}

KeptFile ReadKeptFile(const QString& path) {
  KeptFile kept;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    kept.damage = file.errorString();
    return kept;
  }
  const QByteArray bytes = file.readAll();
  kept.id = KeptFileId(bytes);
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    kept.damage = QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset);
    return kept;
  }
  if (!document.isArray()) {
    kept.damage = QStringLiteral("no list of writes");
    return kept;
  }
  const QJsonArray entries = document.array();
  int unreadable = 0;
  for (const QJsonValue entry : entries) {
    if (std::optional<Handed> write = FromJson(entry))
      kept.writes.push_back(std::move(*write));
    else
      ++unreadable;
  }
  if (unreadable > 0) kept.damage = QStringLiteral("%1 of its %2 entries are no write").arg(unreadable).arg(entries.size());
  return kept;
}

// Moves a damaged kept writes' file out of the way under a name beside it
// that nothing has yet: the name it has now, "" when it could not be moved.
QString SetAside(const QString& path) {
  const QString base = path + QStringLiteral(" (damaged ") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
  QString aside = base + QLatin1Char(')');
  for (int n = 2; QFileInfo::exists(aside); ++n) aside = base + QStringLiteral(" %1)").arg(n);
  return QFile::rename(path, aside) ? aside : QString();
}

QString DamagedText(const QString& damage, const QString& aside) {
  return platform::WithReason(QStringLiteral("Some play counts and song settings an earlier run could not write to "
                                             "the song database cannot be read; those that can are written. The "
                                             "file is kept as ") +
                                  aside + QLatin1Char('.'),
                              damage);
}

// Writes the kept writes of each database to its file, and lets go of the
// ones written there; under no lock: the worker has ended. What a file that
// could not be written holds stays as it was (it is written whole beside
// itself and renamed over, or not at all), and those writes stay kept. The
// outcome is the first failure's, and `keptFile` the file it was to be.
platform::SaveOutcome KeepForNextStart(Writer& w, QString* keptFile) {
  std::vector<std::pair<std::shared_ptr<SongStore>, QJsonArray>> byStore;
  for (const Handed& kept : w.queue) {
    if (kept.fileOnly || !kept.store) continue;
    auto group = std::find_if(byStore.begin(), byStore.end(), [&](const auto& g) { return g.first == kept.store; });
    if (group == byStore.end()) group = byStore.insert(byStore.end(), {kept.store, QJsonArray()});
    // A count of a row still told nothing of its record's lead goes with the
    // lead added: no row of the next run counts from it.
    Handed write = kept;
    if (write.countUnread)
      if (const Writer::Lead* lead = w.LeadFor(write); lead && lead->lead) AddCountLead(write, *lead->lead);
    group->second.append(ToJson(write));
  }
  std::optional<platform::SaveOutcome> failure;
  for (const auto& group : byStore) {
    // A named copy: the lambda below may not capture a structured binding on every compiler.
    const std::shared_ptr<SongStore>& store = group.first;
    const QJsonArray& writes = group.second;
    const platform::FolderItem file(LeftUnwrittenPath(store->FilePath()));
    if (keptFile && (keptFile->isEmpty() || !failure)) *keptFile = file.Path();
    // Those a run before left and this one did not take stay too, first:
    // they are older. A damaged file is not written over but kept aside.
    QJsonArray all;
    QString aside;
    if (file.Exists()) {
      const KeptFile left = ReadKeptFile(file.Path());
      // Taken at this start and left there, as it could not be removed: its
      // writes are written, or still kept among this run's.
      const bool taken = std::any_of(w.takenFiles.begin(), w.takenFiles.end(), [&](const Writer::TakenFile& t) {
        return t.path == file.Path() && t.id == left.id;
      });
      if (!left.damage.isEmpty()) {
        aside = SetAside(file.Path());
        if (aside.isEmpty()) {
          if (!failure)
            failure = platform::SaveOutcome::Failed(
                platform::WithReason(QStringLiteral("A damaged file of that name cannot be moved aside."), left.damage));
          continue;
        }
        qWarning("%s", qPrintable(DamagedText(left.damage, aside)));
      }
      if (!taken)
        for (const Handed& write : left.writes) all.append(ToJson(write));
    }
    for (const QJsonValue write : writes) all.append(write);
    if (!platform::SaveBytes(file, QJsonDocument(all).toJson(QJsonDocument::Compact))) {
      if (!failure) failure = platform::SaveOutcome::Failed();
      // The damaged file goes back where the next start looks for it and
      // takes what it can read of it.
      if (!aside.isEmpty() && !QFile::rename(aside, file.Path()))
        qWarning("Song database: %s stays as %s", qPrintable(file.Path()), qPrintable(aside));
      continue;
    }
    w.queue.erase(std::remove_if(w.queue.begin(), w.queue.end(),
                                 [&](const Handed& h) { return !h.fileOnly && h.store == store; }),
                  w.queue.end());
  }
  return failure.value_or(platform::SaveOutcome::Written());
}

// The name of a kept write's song file, as the user knows it.
QString SongFileName(const Handed& write) {
  if (write.clearsColumn != 0) return QStringLiteral("(a library view's layout)");
  if (write.IsRebase()) return QStringLiteral("(the song names' move to the audio folder ") + write.rebaseTo + QLatin1Char(')');
  const platform::FolderItem file = ResolveSongReference(write.reference);
  if (!file.IsNull()) return file.Name();
  return write.key.isEmpty() ? write.reference : write.key.section(QLatin1Char(':'), -1);
}

// Said on the way out when writes are still kept (the lock or failure did
// not end in time): the user learns which songs' counts and settings did not
// reach the file rather than losing them without a word. Those that cannot
// be kept for the next start either are named in what is returned, for the
// window layer to tell.
WritesLeft TellUnwritten(Writer& w) {
  QStringList songs;
  std::vector<Handed> unwritten;
  WritesLeft left;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    for (const Handed& kept : w.queue)
      if (!kept.fileOnly) {
        songs.append(kept.IsWholeFile() ? SongFileName(kept) : kept.key.isEmpty() ? kept.reference : kept.key);
        unwritten.push_back(kept);
      }
    left.locked = w.lockedSinceMs.has_value();
    if (!songs.isEmpty()) left.kept = KeepForNextStart(w, &left.keptFile);
    // Those still here were not kept either: they are the ones to name.
    if (left.kept.IsFailed()) {
      unwritten.clear();
      for (const Handed& kept : w.queue)
        if (!kept.fileOnly) unwritten.push_back(kept);
    }
  }
  if (songs.isEmpty()) return left;
  // Nothing new kept: the writes taken from an earlier run's file that could
  // not be removed are still in it, as it was, for the next start.
  std::vector<Writer::TakenFile> stillThere;
  if (left.kept.IsFailed()) {
    {
      std::lock_guard<std::mutex> lock(w.mutex);
      stillThere = w.takenFiles;
    }
    stillThere.erase(std::remove_if(stillThere.begin(), stillThere.end(),
                                    [](const Writer::TakenFile& t) {
                                      return !QFileInfo::exists(t.path) || ReadKeptFile(t.path).id != t.id;
                                    }),
                     stillThere.end());
  }
  for (const Handed& write : unwritten) {
    const QString name = SongFileName(write);
    const auto file = std::find_if(stillThere.begin(), stillThere.end(), [&](const Writer::TakenFile& t) {
      return write.keptFileId != 0 && t.id == write.keptFileId;
    });
    if (file == stillThere.end()) {
      if (!left.songs.contains(name)) left.songs.append(name);
      continue;
    }
    if (!left.stillKeptSongs.contains(name)) left.stillKeptSongs.append(name);
    left.stillKeptFile = file->path;
  }
  const char* cause = left.locked ? "locked by another program" : "the file cannot be written";
  if (left.kept.IsWritten()) {
    qWarning("Song database: the play counts and settings of %lld song(s) were not written (%s); they are written at "
             "the next start: %s",
             static_cast<long long>(songs.size()), cause, qPrintable(songs.join(QStringLiteral("; "))));
    return left;
  }
  const QString lost = left.songs.isEmpty()
                           ? QStringLiteral("; none of this run's is lost")
                           : QStringLiteral("; those of %1 are lost").arg(left.songs.join(QStringLiteral("; ")));
  const QString still = left.stillKeptSongs.isEmpty()
                            ? QString()
                            : QStringLiteral("; those an earlier run left of %1 are still kept in %2 for the next start")
                                  .arg(left.stillKeptSongs.join(QStringLiteral("; ")), left.stillKeptFile);
  qWarning("Song database: the play counts and settings of %lld song(s) were not written (%s), nor kept for the next "
           "start in %s (%s)%s%s",
           static_cast<long long>(songs.size()), cause, qPrintable(left.keptFile), qPrintable(left.kept.reason),
           qPrintable(lost), qPrintable(still));
  return left;
}
}  // namespace

WritesLeft StopSongWriter() {
  Writer& w = TheWriter();
  if (w.work.OnWorker()) return {};
  // A quit has already waited out the lock once for what is kept (its own
  // flush): a musician quitting does not wait on the other program twice.
  bool waitForLock = true;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    waitForLock = !w.lockOutlastedWait;
  }
  const bool written = FlushSongWrites(waitForLock);
  EndWorker(w);
  return written ? WritesLeft{} : TellUnwritten(w);
}

void TakeWritesLeftUnwritten() {
  const std::shared_ptr<SongStore> store = SongDatabase();
  if (!store) return;
  const QString path = LeftUnwrittenPath(store->FilePath());
  if (!QFileInfo::exists(path)) return;
  KeptFile kept = ReadKeptFile(path);
  // Taken only once the file is out of the way: writes taken while it stays
  // would be taken again at the next start and counted twice.
  if (!kept.damage.isEmpty()) {
    const QString aside = SetAside(path);
    if (aside.isEmpty()) {
      ReportDatabaseProblem(platform::WithReason(
          QStringLiteral("Play counts and song settings an earlier run could not write are kept in ") + path +
              QStringLiteral(", which can neither be read in full nor moved aside."),
          kept.damage));
      return;
    }
    ReportDatabaseProblem(DamagedText(kept.damage, aside));
  } else if (!QFile::remove(path)) {
    // Taken all the same: its writes carry its id, which the database keeps
    // with them, so that a later start that finds the file again passes them
    // over; the writer removes it once they are written.
    qWarning("Song database: %s cannot be removed once taken; its writes are written once", qPrintable(path));
    std::lock_guard<std::mutex> lock(TheWriter().mutex);
    TheWriter().takenFiles.push_back({path, kept.id});
  }
  Writer& w = TheWriter();
  if (kept.writes.empty()) return;
  // Handed over together: the pass that writes them writes them all, with
  // the file's id.
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    for (Handed& handed : kept.writes) {
      handed.store = store;
      handed.carried = ++w.carriedWrites;
      handed.keptFileId = kept.id;
      Queue(w, std::move(handed));
    }
    PostPass(w);
  }
  WritesHandedHook()();
}

std::function<void()> InstallWritesHandedHook(std::function<void()> hook) {
  return WritesHandedHook().Install(std::move(hook));
}

}  // namespace DatabaseModule
