#pragma once
// The song writer: every write of a song record the user interface's thread
// makes (the play count and date at every song start, the settings changed,
// in a show and out) is handed over to it and made on a worker thread of its
// own with its own connection. The thread that hands one over reads the row's
// cells and nothing else: the song's reference is resolved (once), its key
// formed and its record written on the worker, which never waits for another
// program's lock. A write that cannot be made, whatever the cause (the file
// locked by another program, a full disk, the file read-only, moved or gone),
// is kept (the writes of one record merge, the newer cells winning) and tried
// again. The user is told once, by a notice that does not wait: at once for a
// failure, after kLockNoticeMs for a lock, which often ends by itself; and
// told when every kept write has gone through, so that the notice comes down.
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <utility>
#include <vector>

#include "platform/FileErrors.h"

namespace DatabaseModule {

class SongStore;

// How long a lock may stay before the user hears of it, on platform::Clock.
inline constexpr int kLockNoticeMs = 3000;
// How often a locked file is tried again.
inline constexpr int kLockRetryMs = 100;
// How often a file that failed otherwise (a full disk, a file gone) is.
inline constexpr int kFailedRetryMs = 1000;

// Hands over a write of the given table positions of an existing record from
// the row's cells (33 columns, as PlaylistRowCells gives them); never adds a
// record. Nothing is kept when no database is open.
void KeepSongColumns(const QStringList& row, const std::vector<int>& positions);
// The same with the values given for the positions (a value the row keeps in
// no column of its own, such as a view's button layout).
void KeepSongCells(const QStringList& row, std::vector<std::pair<int, QString>> cells);
// Hands over the whole row's write: positions 1-26 from its cells (the record
// added when it is missing). `keepStored`: the row was made while the file could not
// be read, so a record found when it is written keeps its values (only the
// column writes handed since go into it).
void KeepSongRow(const QStringList& row, bool keepStored = false);

// A song whose row was made while the file could not be read, its stored
// record now kept: what its rows are to show. Told on the user interface's
// thread, once the record has been written: the rows of `reference` and
// `type` add `countLead` to the play count they show (the plays counted on
// them since stay counted), and show `storedLast` as the last played date if
// theirs is still `madeLast` (the row's own when it was written).
struct StoredCounts {
  QString reference;
  QString type;
  qint64 countLead = 0;
  QString madeLast;
  QString storedLast;
};
// Installed once by the window layer; returns the handler it replaces.
std::function<void(const StoredCounts&)> InstallStoredCountsNotice(std::function<void(const StoredCounts&)> notice);

// Hands over a library view's layout (library row 0-3: All Songs, All Audio,
// All MIDI, Top 25) from the rows of its playlist: the view's column emptied
// in every record, then each row's layout cell (column 22) written into its
// song's record; in their place among the writes handed before and after, so
// that the column describes only the songs in the view when it was saved.
// Nothing is handed when no database is open or no audio folder is set.
void KeepViewLayout(int libraryRow, const std::vector<QStringList>& rows);

// Hands over a move of every record's name from one folder base to another
// (FolderBasePath forms: the audio folder changed), written in its place
// among the writes handed before and after it, kept and told as any write.
void KeepPathRebase(const QString& oldBase, const QString& newBase);
// While such a move of the records of `store` is not yet written, the base
// their names are still relative to (that of the folder the oldest move
// leaves); "" when none waits.
QString PendingRebaseBase(const SongStore* store);
// How many moves of the names were written, and how many given up (a rule
// of the file's own refused one).
quint64 SongPathRebasesDone();
quint64 SongPathRebasesGivenUp();

// Has the writer try the open database until it can write it: for a file
// opened while another program held its lock, so that the user hears of that
// lock and of its end as of a write kept through it, and the table's columns
// are brought up to date once it can be written.
void WatchLockedFile();

// How many passes the writer has made.
quint64 SongWritePassesDone();
// How many of them took a write of the record of `key` and `type` (in the
// stored key form), or brought the whole file's table up to date: a reading
// of that record made before the latest may be older than the file. Passes
// that only retried other records' writes do not count.
quint64 SongWritePassesFor(const QString& key, const QString& type);
// Whether writes are handed over and not yet written.
bool SongWritesPending();
// Whether one of them may be of the record of `key` and `type` (null: any
// type), in the stored key form: one whose song is not yet resolved may be.
bool SongWritesPendingFor(const QString& key, const QString* type);
// Whether a write an earlier run left (TakeWritesLeftUnwritten) may still be
// waiting for the record of `key` and `type` (null: any type): what the file
// holds of it is then not what its rows are to count from.
bool EarlierRunWritesPendingFor(const QString& key, const QString* type);
// Waits until every write handed over so far has been written, or was tried
// once more: true when none is left. That try waits for another program's
// lock up to the busy timeout when `waitForLock` (before the database is
// closed and before the program ends), otherwise not at all (before what the
// user interface reads of the records outside a show). Returns at once on
// the writer's own thread.
bool FlushSongWrites(bool waitForLock = true);
// What the writer's end left unwritten (StopSongWriter): nothing, or the
// songs whose play counts and settings did not reach the file, and how
// keeping them beside the database for the next start went: Written, or
// Failed with the system's reason (a full disk), when they are lost with the
// program's end. A file kept by an earlier run stays as it was then.
struct WritesLeft {
  QStringList songs;  // their files' names (when not kept: those lost)
  bool locked = false;  // another program held the file
  QString keptFile;     // where they were to be kept
  platform::SaveOutcome kept = platform::SaveOutcome::Written();
  // When not kept: the songs whose writes an earlier run left in a file that
  // could not be removed once taken, and that file, which still holds them:
  // they are not lost but written at the next start. A song also named in
  // `songs` has writes of this run that are.
  QStringList stillKeptSongs;
  QString stillKeptFile;
  bool Lost() const { return !songs.isEmpty() && kept.IsFailed(); }
};
// Flushes, then ends the writer's thread (and its connection); the next
// write handed over starts it again. What is still kept then (another
// program held the file past the flush, or it cannot be written) is named on
// stderr and kept in a file beside the database for the next start; the
// window layer tells the user of what could not be kept at all.
WritesLeft StopSongWriter();
// Hands the writes an earlier run's end could not make to the writer, for
// the database just opened: written as they were kept, before this run's
// writes of the same records and apart from them. A file that cannot be read
// in full is moved aside (the user told where), what can be read of it taken.
void TakeWritesLeftUnwritten();
// For tests: called on the handing thread each time writes have been handed
// to the writer (queued and its pass posted), outside the writer's lock.
// Returns the one installed before.
std::function<void()> InstallWritesHandedHook(std::function<void()> hook);

}  // namespace DatabaseModule
