#pragma once
// The song database file and its table "songinfo", as plain data: a store
// that owns the file's path and gives every thread its own connection, the
// song key, the one keyed lookup and the one writer of records. DatabaseModule wires these
// to the main window's playlist and to the module's record values.
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

class QSqlError;

namespace platform {
class FolderItem;
}

namespace DatabaseModule {

// Column positions of "songinfo", counted from 1 in the order the program
// makes the table. Every statement names its columns, so a file whose table
// has them in another order, or has others besides, reads the same.
enum SongColumn : int {
  ColSongName = 1,
  ColSongFileName,
  ColLength,
  ColDurationDisplay,
  ColType,
  ColCount,
  ColLast,
  ColCategory,
  ColArtist,
  ColTuning,
  ColVolume,
  ColStop,
  ColLightshowFile,
  ColHotkeyFile,
  ColMIDIFile,
  ColTrackEnabled,
  ColOriginalMIDIInstrument,
  ColMIDIInstrument,
  ColTranspose,
  ColLyricTrack,
  ColChordTrack,
  ColEndingLightScene,
  ColEndingMIDIEvent,
  ColEndingHotkey,
  ColMIDITrackVolume,
  ColSongRating,
  ColAllSongsBVConfig,
  ColAllAudioBVConfig,
  ColAllMIDIBVConfig,
  ColTopSongsBVConfig,
};
inline constexpr int kSongColumnCount = 30;
// The whole-row writer stores positions 1 to 26; the rest are button layouts.
inline constexpr int kRowWrittenColumnCount = 26;

// The 30 column names in table order.
const QStringList& SongColumnNames();
// The statements that make a new table and its index. Every column is TEXT
// so that "007", "+3" or "1.50" come back as they were written; the index
// folds ASCII case like the lookup does, so the lookup can use it.
QString CreateTableStatement();
QString CreateIndexStatement();

// --- the song key ---------------------------------------------------------

// A folder as the base of relative song paths: its colon path without the
// volume "/" and with the closing ":" ("/home/me/Audio" -> ":home:me:Audio:").
QString FolderBasePath(const platform::FolderItem& folder);
// A file in the same form (":home:me:Audio:Set 1:Song.mp3").
QString FileBasePath(const platform::FolderItem& file);
// The stored key form: the file's path relative to the audio folder with
// single quotes doubled ("Set 1:Song.mp3", "..:Other:It''s.mp3").
QString SongKey(const platform::FolderItem& audioFolder, const platform::FolderItem& file);

// --- playlist rows --------------------------------------------------------

// The PlaylistRow column that a table position mirrors; -1 for SongFileName
// (the key) and for the four button-view columns.
int RowColumnForPosition(int position);
// The 26 values the whole-row writer stores, in table order: each cell as
// the row holds it (missing cells read as ""), position 2 the key.
QStringList RecordValuesFromRow(const QStringList& row, const QString& key);
// The row's cells as plain data (33 columns, "" beyond the row).
inline constexpr int kPlaylistColumnCount = 33;

// --- lookup results -------------------------------------------------------

enum class Lookup { Failed, NotFound, Found };

// One stored record: its row id and the 30 texts by position (index 0 is
// position 1), each read from the column of that name wherever the table
// has it; NULL and a missing column read as "".
struct SongRecord {
  qint64 rowId = -1;
  QStringList values;
  QString Value(int position) const {
    return position >= 1 && position <= values.size() ? values.at(position - 1) : QString();
  }
};

// --- the writes kept for the song writer (playlist/SongWrites.h) ----------

// One write of a record: columns of an existing record (never adding one),
// or the whole row (positions 1-26, the record added when it is missing).
struct KeptWrite {
  QString key;
  QString type;
  bool wholeRow = false;
  // A whole row made while the file could not be read (another program's
  // lock): it only makes a record the file lacks; a stored record keeps its
  // values and takes only `columns`, the writes made to the row since.
  bool keepStored = false;
  // The play count such a row was made with: the plays counted on it since
  // are added to the stored count, not put in its place.
  qint64 countBase = 0;
  QStringList values;                            // whole row: RecordValuesFromRow
  std::vector<std::pair<int, QString>> columns;  // otherwise: (position, text)
  // A move of every record's SongFileName from one folder base to another
  // (both in FolderBasePath form): the audio folder changed. It is written
  // in its place among the other writes, which name their records as the
  // file holds them there; the fields above are then unused.
  QString rebaseFrom;
  QString rebaseTo;
  bool IsRebase() const { return !rebaseTo.isEmpty(); }
  // The emptying of a library view's layout column (27-30) in every record,
  // before the layouts of the songs now in the view are written (0: none).
  int clearColumn = 0;
  // The id of the kept writes' file an earlier run left it in (0: this
  // run's write); see WriteKept.
  qint32 keptFileId = 0;
};

enum class WriteOutcome { Written, Busy, Failed };

// --- the store ------------------------------------------------------------

// For its life, the calling thread's statements wait for no other program's
// lock (they fail at once, busy): for lookups that only spare work, such as
// the library scan's, whose rows are looked up again where they are made.
class NoLockWaitOnThisThread {
 public:
  NoLockWaitOnThisThread();
  ~NoLockWaitOnThisThread();
  NoLockWaitOnThisThread(const NoLockWaitOnThisThread&) = delete;
  NoLockWaitOnThisThread& operator=(const NoLockWaitOnThisThread&) = delete;

 private:
  int before_;
};

class SongStore {
 public:
  // Create: the one store that may make a new file (and reports nothing);
  // the others refuse a missing file.
  enum class Access { ReadWrite, ReadOnly, Create };
  // Names the file; nothing is opened until a thread asks for its connection.
  explicit SongStore(const QString& filePath, Access access = Access::ReadWrite);
  ~SongStore();
  SongStore(const SongStore&) = delete;
  SongStore& operator=(const SongStore&) = delete;

  const QString& FilePath() const { return path_; }

  // Opens the calling thread's connection (with a busy timeout) and checks
  // that the file is a database that can be read (a file another program
  // holds locked counts as one: its statements meet the lock, and the lock
  // ends by itself). False otherwise, with the
  // reason: the system's when the file is missing or cannot be made, else the
  // engine's; the problem is then reported ("Song Database file is missing."
  // or "Unable to open <path>.", each with the reason). The file's health is
  // OpenDatabase's to check (playlist/SongDatabaseCheck.h).
  bool Connect(QString* reason = nullptr) const;

  // Creates the table and its index in one transaction: false, with the
  // engine's reason, when either could not be made (then neither is).
  bool CreateTable(QString* reason = nullptr) const;
  // The column names of "songinfo" in table order; empty when there is none
  // or they cannot be read (`error` then says why).
  QStringList FieldNames(QSqlError* error = nullptr) const;
  // Appends the five columns that files of older versions lack.
  void AddMissingFields() const;

  // The one keyed lookup: the first record (in storage order) whose
  // SongFileName equals `key` and, unless `type` is null, whose Type equals
  // *type, both ignoring ASCII case. The key is compared in its stored form.
  // Failed with the engine's or the system's reason in `reason`, and `busy`
  // set when another program's lock was the cause.
  Lookup Find(const QString& key, const QString* type, SongRecord* found, QString* reason = nullptr,
              bool* busy = nullptr) const;

  // At least the number of records (the highest row id; deleted records
  // may have left gaps), read without walking the table; -1 when it cannot
  // be read.
  qint64 RecordCountBound() const;
  // Every record in one pass, each under FoldedKey of its key and type,
  // keeping the first record (in storage order) of each: what Find gives
  // for every key and type at once, but with only the given positions filled
  // (the others read as ""). Records whose key or type is not text are left
  // out (Find's comparison never matches them). False when the table cannot
  // be read.
  bool ReadAll(const std::vector<int>& positions, QHash<QString, SongRecord>* records) const;
  // The form in which Find compares a key and a type: ASCII letters folded
  // to lower case, nothing else changed; joined by a NUL.
  static QString FoldedKey(const QString& key, const QString& type);

  // The one writer of records (the song writer's, playlist/SongWrites.h):
  // writes the kept writes in one transaction, each with one lookup of its
  // record, then one update of it, or for a whole row whose record is
  // missing one insert (a column write never adds a record). A write its record alone
  // is refused (a rule of the file's own) is given up, reported and its index
  // put in `givenUp`; the others are written. Busy when
  // another connection holds the file (the engine's words in `reason`) or
  // another writer of this process does (`reason` empty); Failed for any
  // other cause (a full disk, the file read-only, moved or gone: the reason
  // in `reason`). Nothing is written then and nothing reported: the caller
  // keeps the writes, tries again and tells the user. A file moved or
  // replaced since the thread connected is connected afresh, so that no write
  // goes into a file that is no longer the database. It waits for a lock up
  // to the busy timeout when `waitForLock`, otherwise not at all. With no
  // writes it still takes and ends the write lock: whether the file can be
  // written; `addMissingFields` brings the table's columns up to date first.
  // When written, `keptStored` holds each keepStored write whose record was
  // found: its index and the record's values as now stored. The writes of a
  // kept writes' file (keptFileId) are passed over when the file's header
  // (its user version) holds that id already, and otherwise leave it there,
  // in the same commit: a kept file that could not be removed once taken is
  // never written a second time over newer writes. A move of the names is
  // given up (told, in `givenUp`) only when a rule of the file's own refuses
  // a record.
  
  WriteOutcome WriteKept(const std::vector<KeptWrite>& writes, bool waitForLock, QString* reason,
                         bool addMissingFields = false, std::vector<size_t>* givenUp = nullptr,
                         std::vector<std::pair<size_t, SongRecord>>* keptStored = nullptr) const;

  // Closes the calling thread's connection (others close when their thread
  // ends); a batch of the thread is ended first.
  void CloseThisThread() const;

  // Batches: the lookups the calling thread makes between BeginBatch and
  // EndBatch share one read transaction, so that looking up thousands of
  // songs does not take and drop the file's lock at each. It holds off the
  // commits of the other connections (the song writer's among them), so it
  // is ended by FlushBatch, by EndBatch, at a lookup once it has been open
  // for kBatchSpanMs, and at a lookup while the song writer waits to commit
  // (then none is begun until the writer has written). Batches nest; the
  // outermost EndBatch ends it. A caller that is about to wait for the user
  // flushes first.
  static constexpr int kBatchSpanMs = 250;
  void BeginBatch() const;
  // Ends the read transaction, if any (true: a batch holds nothing to commit).
  bool FlushBatch() const;
  // FlushBatch when the read transaction has run for kBatchSpanMs or more:
  // for callers that spend long between lookups.
  bool FlushBatchIfDue() const;
  bool EndBatch() const;
  bool InBatch() const;

 private:
  QString ConnectionName() const;
  Lookup FindOnce(const QString& key, const QString* type, SongRecord* found, QString* reason, bool* busy) const;
  WriteOutcome WriteKeptOnce(const std::vector<KeptWrite>& writes, bool waitForLock, QString* reason,
                             bool addMissingFields, std::vector<size_t>* givenUp,
                             std::vector<std::pair<size_t, SongRecord>>* keptStored, bool writeLockHeld) const;
  // Reports a write given up, past the song writer's own telling.
  void WriteFailedLater(const QString& reason) const;
  void WriteFailed(const QString& reason) const;

  QString path_;
  Access access_;
  quint64 serial_;
  // Bumped by each column AddMissingFields adds: every thread's lookups are
  // then prepared again, so that they read the new columns.
  mutable std::atomic<quint64> columnsAdded_{0};
};

// Set by the song writer while it has writes to make: a batch of another
// thread then holds no read transaction between its lookups, which would
// keep the writer's commit from going through.
void NoteSongWritesWaiting(bool waiting);

// --- problems the user must hear of ---------------------------------------

// Tells the user once per run of each problem (the text's first line; the
// reason follows on the next), through the notice the window layer installs
// (the stage notice, which does not wait, in a show and out:
// playlist/ui/SongDatabaseMessage), from the user interface's event loop:
// never inside the operation that met the problem, never on another thread.
// Every problem also goes to the log. Safe from any thread.
void ReportDatabaseProblem(const QString& text);
// How a problem reaches the user. The window layer installs it once at
// start-up, from the user interface's thread; it is wiring, not state, so
// the module reset keeps it. Returns the notice it replaces.
using ProblemNotice = std::function<void(const QString& text)>;
ProblemNotice InstallProblemNotice(ProblemNotice notice);
// Whether a song is being performed; the main window installs the question
// (without it no show is running). The user interface's thread waits for no
// other process's lock on the file, in a show or out: a statement it meets
// fails at once (a write is told, a lookup gives what is known).
extern std::function<bool()>& PerformanceIsRunning;
// Forgets which problems were reported (tests).
void ForgetReportedProblems();
// Tells the user that writes are kept because the file cannot be written
// (locked by another program, a full disk, gone), through the notice the
// window layer installs (one that does not wait), from the user interface's
// event loop; every call is told (the caller says it once). Safe from any
// thread.
void TellWritesKept(const QString& text);
ProblemNotice InstallKeptWritesNotice(ProblemNotice notice);
// Tells that the kept writes have all been written: the window layer takes
// its notice down. Safe from any thread; from the event loop, after any
// TellWritesKept before it.
void TellKeptWritesWritten();
using EndedNotice = std::function<void()>;
EndedNotice InstallKeptWritesWrittenNotice(EndedNotice notice);

}  // namespace DatabaseModule
