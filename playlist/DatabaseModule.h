#pragma once
// The song database: per-song settings, play counts and dates, and the
// button layouts of the library views, kept in the file "Song Database" of
// the document tree root. The data work lives in playlist/SongDatabase.h;
// the routines here read the main window's playlist and fill the module's
// record values.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <vector>

#include "playlist/SongDatabase.h"

namespace platform {
class FolderItem;
}

namespace DatabaseModule {

// --- the file and the connection ----------------------------------------

// The open song database, or null while none is open. Every thread that
// uses it gets a connection of its own to the same file, opened at its first
// use with a busy timeout; a worker thread (the MIDI song player) may call
// Connect() when its run begins to learn whether it can read, and
// CloseThisThread() when it ends. Its lookups and writes go through the same
// routines as the user interface's (FindSong, ReadSongRecord,
// SaveCountAndDateToDatabase), so every caller keys a song the same way.
std::shared_ptr<SongStore> SongDatabase();
// The file "Song Database" in the document tree root (none when the root
// cannot be formed).
platform::FolderItem SongDatabaseFile();

// Column names of "songinfo" as GetDatabaseFields last found them.
extern QStringList& DatabaseFields;

// Makes sure the file exists with its table and index; an existing file is
// left as it is (and not opened).
void CreateNewDatabase();
// Opens the file as the new SongDatabase (the old one stays when this
// fails) and brings the table up to date.
void OpenDatabase();
// Starts the check OpenDatabase makes of an existing file on a worker thread,
// for the main window to call before its splash stands: OpenDatabase then
// takes its outcome.
void PrepareDatabaseAhead();
void GetDatabaseFields();
void AddNewFieldsToDatabase();
// Drops the open database (tests; the program keeps it until it ends), once
// the writes handed to the song writer (playlist/SongWrites.h) are written.
// A check made for it that ends later is of no use to a later opening: its
// outcome is dropped.
void CloseDatabase();

// --- key and lookup -------------------------------------------------------

// The song's key relative to GlobalMethods::TheAudioFolder, in the stored
// form; "" when no audio folder is set or there is no file.
QString SongKeyOf(const platform::FolderItem& file);
// The same relative to the given audio folder (for a thread other than the
// user interface's, which reads the folder where it hands a write over).
QString SongKeyIn(const platform::FolderItem& audioFolder, const platform::FolderItem& file);
// The one lookup every caller uses: the first record of the key and type
// (type null: any type) in the open database.
Lookup FindSong(const QString& key, const QString* type, SongRecord* found);
// The song a SavedFileReference text names, resolved without fall-backs.
platform::FolderItem ResolveSongReference(const QString& reference);

// Record values of the song read last (positions 1-30). One buffer shared by
// the user interface and the MIDI song player: hold RecordLock() while
// reading them when another thread may fill them.
extern QString &SongName, &SongFileName, &Length, &DurationDisplay, &SongFileType, &Count, &Last, &Category,
    &Artist, &Tuning, &VolumeLevel, &StopAfter, &LightshowFile, &HotkeyFile, &MIDIFile, &TrackEnabled,
    &OriginalMIDIInstrument, &MIDIInstrument, &Transpose, &EndingLightScene, &EndingMIDIEvent, &EndingHotkey,
    &MIDITrackVolume, &SongRating, &AllSongsButtonViewConfig, &AllAudioButtonViewConfig, &AllMIDIButtonViewConfig,
    &TopSongsButtonViewConfig;
extern qint32 &LyricTrack, &ChordTrack;
// Whether the last GetDatabaseInfo statement failed.
extern std::atomic<bool> LastError;
QRecursiveMutex& RecordLock();
// Copies a record's first `columns` positions into the record values (under
// the lock); the MIDI song player reads 25.
void SetRecordValues(const SongRecord& record, int columns = kSongColumnCount);
// Empties every record value (numbers 0).
void ClearRecordValues();

// Reads the song of the reference into the record values: a found record
// fills them, a failed statement empties them, no record leaves them.
void GetDatabaseInfo(const QString& savedFileReference);

// One look for a song's record, made on any thread (a read-ahead's worker):
// what GetDatabaseInfo reads, kept until it is put into the record values.
struct RecordReading {
  // NotFound also when no database is open, or there is no file or audio folder.
  Lookup outcome = Lookup::NotFound;
  SongRecord record;
  // Another connection held the file: nothing was read (the outcome says
  // Failed), and a look later may read it.
  bool busy = false;
  // The record's key and type, for the writes handed for it since.
  QString key;
  QString type;
  // The song writer's passes of this record made before it was read
  // (SongWritePassesFor).
  quint64 writerPasses = 0;
};
// The look GetDatabaseInfo makes, relative to `audioFolder` (read where the
// look is asked for). On a thread other than the user interface's it waits
// for no other connection's lock: it tells `busy` at once.
RecordReading ReadRecordOf(const QString& savedFileReference, const platform::FolderItem& audioFolder);
// The same for a song file already resolved (a scan's worker).
RecordReading ReadRecordOfFile(const platform::FolderItem& file, const platform::FolderItem& audioFolder);
// The same for many song files at once (a library scan's worker): where the
// table is not much larger than the number of files, every record is read in
// one pass, so that the reader holds the file once rather than at every song
// (each hold keeps the song writer's commit out); otherwise song by song.
std::vector<RecordReading> ReadRecordsOfFiles(const std::vector<platform::FolderItem>& files,
                                              const platform::FolderItem& audioFolder);
// Puts a reading into the record values as GetDatabaseInfo does; a busy
// one empties them, as a failed statement does, until the record is read.
void AdoptRecordReading(const RecordReading& reading);
// Whether the reading may be older than the record: writes of it are still
// handed to the song writer or were made since it was read, or it could
// not be read for a lock.
bool RecordReadingBehind(const RecordReading& reading);
// Plain-data form: the song's record, or nothing (with the outcome).
Lookup ReadSongRecord(const QString& savedFileReference, SongRecord* record);
bool IsSongInDatabase(const platform::FolderItem& file);
// The one lookup behind IsSongInDatabase and GetDatabaseInfo for a song file
// already resolved, with `type` as GlobalMethods::GetFileType gives it: for
// callers that need both answers (opening a playlist) and so look once.
// NotFound when no database is open or there is no file or audio folder.
Lookup FindSongRecord(const platform::FolderItem& file, const QString& type, SongRecord* record);

// True when both are none or both name the same file: the same name without
// regard to letter case, in the same folder (Linux has one volume).
bool Equal(const platform::FolderItem& a, const platform::FolderItem& b);

// Every write of a record goes to the song writer (playlist/SongWrites.h);
// the forms that take a row number of the main window's list are in
// playlist/ui/MainWindowDatabase.h.

// The lookups of many songs in a row (opening a playlist), for callers that
// need only some positions of each record. When the table is not much larger
// than the number of songs to look up, those positions of every record are
// read in one pass at the start, which costs far less than a query per song;
// otherwise each song is looked up as FindSongRecord does. A song not among
// the records read (one entered since) is always looked up in the database.
// Records read at the start are not read again: use it for one task.
class SongLookups {
 public:
  SongLookups(qsizetype expectedLookups, const std::vector<int>& positions);
  // As FindSongRecord, except that a record may hold only the positions
  // asked for (the others then read as "").
  Lookup Find(const platform::FolderItem& file, const QString& type, SongRecord* record);
  // The song's record among those read at the start, without asking the
  // database; null when none was read for it.
  const SongRecord* ReadAtStart(const platform::FolderItem& file, const QString& type) const;

 private:
  bool read_ = false;
  QHash<QString, SongRecord> records_;
};

// For long work that looks up many songs and hands their writes to the song
// writer (opening a playlist): this thread's lookups of the open database
// share read transactions while it lives (SongStore::BeginBatch), and the
// writes handed meanwhile are written when it ends. Does nothing when no
// database is open.
class WriteBatch {
 public:
  WriteBatch();
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;
  // Ends the lookups' read transaction and has the writes handed so far
  // written; call it before waiting for the user, so that the file holds
  // them meanwhile and no writer waits. True (nothing is committed here).
  bool Flush();
  // Ends the read transaction once it has run for the batch span: call it
  // between the steps of long work, so that no writer waits long.
  bool FlushIfDue();

 private:
  std::shared_ptr<SongStore> store_;
};

// --- re-basing --------------------------------------------------------------

// Re-expresses every stored song path relative to the new base. Both bases
// are folder paths in FolderBasePath form (":home:me:Audio:"). The song
// writer makes the move, in its place among the writes handed to it: at once
// outside a show, kept and tried again as any write while the file cannot
// take it (the user told once). False only when a rule of the file's own
// refused it (the records keep the old folder's names).
bool ChangeDatabasePathReferences(const QString& oldBasePath, const QString& newBasePath);
bool ChangeDatabasePathReferences(const platform::FolderItem& oldFolder, const platform::FolderItem& newFolder);

}  // namespace DatabaseModule
