#pragma once
// The song database file's health, checked when the program opens it: the
// engine reads a damaged file on without a word, and a lookup through a
// damaged index or table gives another song's record, or none. A damaged
// file is kept aside as a copy and rebuilt from what can be read, so that no
// saved setting goes to the wrong song.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace platform {
class WorkQueue;
}

namespace DatabaseModule {

// What the engine's whole check (every page, every record, every index
// against its table) found in a file.
struct FileHealth {
  enum class Kind {
    Sound,
    Damaged,
    // The file could not be read through (locked by another process, no
    // permission): nothing is known of its health.
    Unreadable,
  };
  Kind kind = Kind::Unreadable;
  // Damaged: the engine's findings, one a line; Unreadable: its reason.
  QString finding;
  // Damaged, and every finding is about an index: the table itself is whole.
  bool indexOnly = false;
  // Damaged: the file is no database at all (random bytes, another kind of
  // file); nothing in it can be read, so it is kept aside and a new one made.
  bool notADatabase = false;
  // Damaged: a sound database, or an empty file, without the song table: it
  // would take no song's record. It is kept aside and a new one made with
  // the table (and the rest of what it holds).
  bool noSongTable = false;
  // Unreadable because another program holds the file's lock: it may well
  // be sound, and is used as it is once the lock ends.
  bool locked = false;
};

// Checks the file at `path` over a connection of its own (any thread; it
// waits for another process's write at most as long as every connection).
// The connection's page cache is sized for the file (CheckCacheKiBForFile),
// so that the check's time grows with the file rather than faster.
FileHealth CheckFile(const QString& path);
// The page cache the check gives itself for a file of that many bytes: the
// whole file and the cache's overhead, up to a cap.
qint64 CheckCacheKiBForFile(qint64 fileBytes);

// What became of a damaged file.
struct Rebuild {
  bool rebuilt = false;  // the file at the path is now sound
  bool indexOnly = false;  // only the indexes were made again: no record lost
  qint64 records = 0;  // records the rebuilt file holds
  QString keptCopy;  // where the damaged file was kept (also when rebuilding failed)
  QString reason;  // why it could not be rebuilt, in the system's or the engine's words
};

// Keeps the damaged file aside under a name of its own beside it (an
// earlier kept copy is never overwritten), then rebuilds it: only the indexes
// when the health says they alone are damaged, otherwise every table read
// record by record into a new file written beside it, which then replaces
// the damaged one. No connection of this process may have the file open.
Rebuild RebuildFile(const QString& path, const FileHealth& health);

// The file made ready for opening: checked, and rebuilt when damaged (a
// file that is no database is kept aside the same way and replaced by an
// empty database).
struct FileOpening {
  FileHealth health;
  Rebuild rebuild;  // when damaged
};
FileOpening PrepareFile(const QString& path);
// The same for a file whose health is known already.
FileOpening PrepareChecked(const QString& path, const FileHealth& health);

// The whole check of a large file takes a noticeable time, so the main
// window starts it on a worker thread before its splash stands. One ahead
// at a time; a later call replaces it.
void PrepareFileAhead(const QString& path);
// When the check made ahead for the path has ended (or none was made, or
// `late` is null: the file is then prepared on the spot): true, with
// `opening` as PrepareFile gives it. While that check still runs: false at
// once, and `late` gets its outcome on the program's thread when it ends;
// nothing is rebuilt then, since the caller may have opened the file
// meanwhile (RebuildFile is the caller's, once no connection has it open).
bool TakePreparedFile(const QString& path, FileOpening* opening, std::function<void(const FileHealth&)> late);
// Whether a check made ahead for the path waits to be taken.
bool IsPreparedAhead(const QString& path);
// The queue the checks made ahead run on: tests hold it to have a check end
// where they want it.
platform::WorkQueue& CheckAheadJobs();

}  // namespace DatabaseModule
