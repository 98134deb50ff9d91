#pragma once
// The song writer: writes of the song database that the user interface's
// thread hands over rather than makes (the play count and date at every song
// start of a show, the settings changed while one plays), made on a worker
// thread of its own with its own connection. The thread that hands one over
// reads the row's cells and nothing else: the song's reference is resolved,
// its key formed and its record written on the worker, which never waits for
// another program's lock. While the file is locked the writes are kept (the
// writes of one record merge, the newer cells winning) and tried again; when
// the lock has stayed kLockNoticeMs, the user is told once, by a notice that
// does not wait, and told again only for a later lock.
#include <QStringList>
#include <vector>

namespace DatabaseModule {

// How long a lock may stay before the user hears of it, on platform::Clock.
inline constexpr int kLockNoticeMs = 3000;
// How often a locked file is tried again.
inline constexpr int kLockRetryMs = 100;

// Hands over a write of the given table positions of an existing record from
// the row's cells (33 columns, as PlaylistRowCells gives them); never adds a
// record. Nothing is kept when no database is open.
void KeepSongColumns(const QStringList& row, const std::vector<int>& positions);
// Hands over the whole row's write, as SaveSongRow makes it (the record added
// when it is missing).
void KeepSongRow(const QStringList& row);

// Whether writes are handed over and not yet written.
bool SongWritesPending();
// Waits until every write handed over so far has been written, or was tried
// once more: true when none is left. That try waits for another program's
// lock up to the busy timeout when `waitForLock` (before the database is
// closed and before the program ends), otherwise not at all (before what the
// user interface reads of the records outside a show). Returns at once on
// the writer's own thread.
bool FlushSongWrites(bool waitForLock = true);
// Flushes, then ends the writer's thread (and its connection); the next
// write handed over starts it again.
void StopSongWriter();

}  // namespace DatabaseModule
