#include "playlist/DatabaseModule.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlError>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <optional>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/util/FileLists.h"
#include "app/util/MediaFacts.h"
#include "app/util/TextRoutines.h"
#include "platform/FileErrors.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "platform/ModuleState.h"
#include "playlist/SongDatabaseCheck.h"
#include "playlist/SongWrites.h"

namespace DatabaseModule {

namespace {

// The module's values, as a fresh start has them: no database open, no
// fields read, every record value empty (numbers 0).
struct State {
  std::shared_ptr<SongStore> store;  // under databaseMutex
  QStringList DatabaseFields;
  // Under RecordLock().
  QString SongName, SongFileName, Length, DurationDisplay, SongFileType, Count, Last, Category, Artist, Tuning,
      VolumeLevel, StopAfter, LightshowFile, HotkeyFile, MIDIFile, TrackEnabled, OriginalMIDIInstrument,
      MIDIInstrument, Transpose, EndingLightScene, EndingMIDIEvent, EndingHotkey, MIDITrackVolume, SongRating,
      AllSongsButtonViewConfig, AllAudioButtonViewConfig, AllMIDIButtonViewConfig, TopSongsButtonViewConfig;
  qint32 LyricTrack = 0;
  qint32 ChordTrack = 0;
};
State state;

QMutex databaseMutex;
std::shared_ptr<SongStore>& OpenStore() { return state.store; }

void SetSongDatabase(std::shared_ptr<SongStore> store) {
  QMutexLocker lock(&databaseMutex);
  OpenStore().swap(store);
}  // the old store, if any, is released here

QString CannotOpen(const QString& path) { return QStringLiteral("Unable to open ") + path + QLatin1Char('.'); }

// The engine's first finding: enough to say what was wrong.
QString FirstFinding(const FileHealth& health) { return health.finding.section(QLatin1Char('\n'), 0, 0); }

QString NotRebuiltReason(const FileOpening& opening) {
  QString text = QStringLiteral("The file is damaged (") + FirstFinding(opening.health) +
                 QStringLiteral(") and could not be rebuilt: ") + opening.rebuild.reason;
  if (!opening.rebuild.keptCopy.isEmpty()) text += QStringLiteral(". A copy is kept as ") + opening.rebuild.keptCopy;
  return text + QLatin1Char('.');
}

QString RebuiltMessage(const FileOpening& opening) {
  const Rebuild& rebuild = opening.rebuild;
  if (opening.health.noSongTable)
    return platform::WithReason(QStringLiteral("The song database file held no table of songs; a new, empty one has "
                                               "been made. The file that was there is kept as ") +
                                    rebuild.keptCopy + QLatin1Char('.'),
                                FirstFinding(opening.health));
  if (opening.health.notADatabase)
    return platform::WithReason(QStringLiteral("The song database file was not a database; a new, empty one has been "
                                               "made. The file that was there is kept as ") +
                                    rebuild.keptCopy + QLatin1Char('.'),
                                FirstFinding(opening.health));
  const QString text =
      rebuild.indexOnly
          ? QStringLiteral("The song database's index was damaged and has been rebuilt; no song's settings were lost.")
          : QStringLiteral("The song database was damaged and has been rebuilt from the %1 song records that could "
                           "be read; the settings of other songs are lost.")
                .arg(rebuild.records);
  return platform::WithReason(text + QStringLiteral(" The damaged file is kept as ") + rebuild.keptCopy +
                                  QLatin1Char('.'),
                              FirstFinding(opening.health));
}

// The audio folder as the key base; none when it is not set.
const platform::FolderItem& AudioFolder() { return GlobalMethods::TheAudioFolder; }

}  // namespace

QStringList& DatabaseFields = state.DatabaseFields;

QString& SongName = state.SongName;
QString& SongFileName = state.SongFileName;
QString& Length = state.Length;
QString& DurationDisplay = state.DurationDisplay;
QString& SongFileType = state.SongFileType;
QString& Count = state.Count;
QString& Last = state.Last;
QString& Category = state.Category;
QString& Artist = state.Artist;
QString& Tuning = state.Tuning;
QString& VolumeLevel = state.VolumeLevel;
QString& StopAfter = state.StopAfter;
QString& LightshowFile = state.LightshowFile;
QString& HotkeyFile = state.HotkeyFile;
QString& MIDIFile = state.MIDIFile;
QString& TrackEnabled = state.TrackEnabled;
QString& OriginalMIDIInstrument = state.OriginalMIDIInstrument;
QString& MIDIInstrument = state.MIDIInstrument;
QString& Transpose = state.Transpose;
QString& EndingLightScene = state.EndingLightScene;
QString& EndingMIDIEvent = state.EndingMIDIEvent;
QString& EndingHotkey = state.EndingHotkey;
QString& MIDITrackVolume = state.MIDITrackVolume;
QString& SongRating = state.SongRating;
QString& AllSongsButtonViewConfig = state.AllSongsButtonViewConfig;
QString& AllAudioButtonViewConfig = state.AllAudioButtonViewConfig;
QString& AllMIDIButtonViewConfig = state.AllMIDIButtonViewConfig;
QString& TopSongsButtonViewConfig = state.TopSongsButtonViewConfig;
qint32& LyricTrack = state.LyricTrack;
qint32& ChordTrack = state.ChordTrack;
std::atomic<bool> LastError{false};

QRecursiveMutex& RecordLock() {
  static QRecursiveMutex lock;
  return lock;
}

namespace {
// The open database is dropped as CloseDatabase drops it: released outside
// the locks, which are taken in the order GetDatabaseInfo takes them. The
// mutexes themselves are free between uses; the flag, being atomic, is set
// apart.
// Counts the openings, the closings and the module's resets: a check's
// outcome that ends after the database it was made for was closed or opened
// again (a start made again in the same process) is dropped, so that it
// neither opens a closed database nor rebuilds a file a later opening checks
// on its own.
std::atomic<int> databaseOpenings{0};

platform::ModuleReset reset("DatabaseModule", [] {
  ++databaseOpenings;
  std::shared_ptr<SongStore> closing;
  {
    QMutexLocker recordLock(&RecordLock());
    QMutexLocker databaseLock(&databaseMutex);
    closing = std::move(state.store);
    state = State();
    LastError = false;
  }
});
}  // namespace

// --- file and connection ----------------------------------------------------

std::shared_ptr<SongStore> SongDatabase() {
  QMutexLocker lock(&databaseMutex);
  return OpenStore();
}

platform::FolderItem SongDatabaseFile() {
  const platform::FolderItem root = Main::DocumentTreeRoot();
  return root.IsNull() ? platform::FolderItem() : root.Child(QStringLiteral("Song Database"));
}

namespace {
// Whether the file begins as every database of the engine does (an empty
// file is taken as a new one): one that does not is left to the check.
bool BeginsAsADatabase(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;  // the opening tells why
  const QByteArray head = file.read(16);
  return head.isEmpty() || head == QByteArray("SQLite format 3\0", 16);
}

// Whether the file opens as a database that has no song table (an empty file
// does); a file that cannot be read now (another program's lock) is not
// known to lack it.
bool LacksTheSongTable(const QString& path) {
  const SongStore probe(path);
  QSqlError error;
  return probe.Connect() && probe.FieldNames(&error).isEmpty() && error.type() == QSqlError::NoError;
}

// The file, its check taken (or still running), as the open database.
void OpenCheckedFile(const QString& path, const FileOpening& opening) {
  auto store = std::make_shared<SongStore>(path);
  QString reason;
  if (!store->Connect(&reason)) {
    ReportDatabaseProblem(platform::WithReason(CannotOpen(path), reason));
    return;
  }
  SetSongDatabase(std::move(store));
  AddNewFieldsToDatabase();
  if (opening.health.locked) WatchLockedFile();
  TakeWritesLeftUnwritten();
}

// How often a damaged file found while a show plays is looked at again: it
// is rebuilt once the show has stopped.
constexpr int kRebuildAfterShowMs = 500;

// The outcome of a check that ended after the file was opened, on the
// program's thread. A damaged file is closed (the writes handed over are
// written first), rebuilt and opened again, and the user told as at a start
// that waited; never while a show plays, whose thread waits for no file.
void AdoptLateCheck(const QString& path, const FileHealth& health, int made) {
  if (made != databaseOpenings.load()) return;  // closed or opened again since
  // None open: the file could not be opened as it was while the check ran.
  const std::shared_ptr<SongStore> open = SongDatabase();
  if (open && open->FilePath() != path) return;  // another file was opened since
  switch (health.kind) {
    case FileHealth::Kind::Sound:
    case FileHealth::Kind::Unreadable:
      if (!open) {
        FileOpening opening;
        opening.health = health;
        if (health.kind == FileHealth::Kind::Unreadable && !health.locked)
          ReportDatabaseProblem(platform::WithReason(CannotOpen(path), health.finding));
        else
          OpenCheckedFile(path, opening);
      } else if (health.locked) {
        WatchLockedFile();
      } else if (health.kind == FileHealth::Kind::Sound) {
        // The check's read may have kept the table's columns from being added.
        AddNewFieldsToDatabase();
      } else {  // the open connection reads it, or tells of what it cannot
        qWarning("Song database %s: the check could not read it: %s", qPrintable(path), qPrintable(health.finding));
      }
      return;
    case FileHealth::Kind::Damaged:
      break;
  }
  if (PerformanceIsRunning && PerformanceIsRunning()) {
    QTimer::singleShot(kRebuildAfterShowMs, QCoreApplication::instance(),
                       [path, health, made] { AdoptLateCheck(path, health, made); });
    return;
  }
  CloseDatabase();
  FileOpening opening;
  opening.health = health;
  opening.rebuild = RebuildFile(path, health);
  if (!opening.rebuild.rebuilt) {
    ReportDatabaseProblem(platform::WithReason(CannotOpen(path), NotRebuiltReason(opening)));
    return;
  }
  ReportDatabaseProblem(RebuiltMessage(opening));
  OpenCheckedFile(path, opening);
}
}  // namespace

namespace {
// The tree root, created when it is missing; then the database file in it.
// `folderFailure` gets the system's reason when the root could not be made.
platform::FolderItem PreparedDatabaseFile(QString* folderFailure) {
  const platform::FolderItem root = Main::DocumentTreeRoot();
  if (!root.IsNull() && !root.Exists() && !root.CreateAsFolder()) *folderFailure = platform::LastFileError();
  return SongDatabaseFile();
}
}  // namespace

namespace {
void RemoveWithJournal(const QString& path) {
  QFile::remove(path);
  QFile::remove(path + QStringLiteral("-journal"));
}

// Puts the file made at `made` under the name `path`, unless a file stands
// there already (another start made one meanwhile): 0, or the system's
// error (EEXIST for a file already there).
int MoveIntoPlace(const QString& made, const QString& path) {
  const QByteArray from = QFile::encodeName(made);
  const QByteArray to = QFile::encodeName(path);
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot rename so: a link refuses a name taken too.
  if (::link(from.constData(), to.constData()) != 0) return errno;
  ::unlink(from.constData());
  return 0;
}
}  // namespace

void CreateNewDatabase() {
  QString reason;
  const platform::FolderItem file = PreparedDatabaseFile(&reason);
  if (file.IsNull() || file.Exists()) return;
  const QString path = file.Path();
  const QString cannotCreate = QStringLiteral("Could not create a new database file at ") + path + QLatin1Char('.');
  // Made whole beside its place and only then put there: a file left under
  // the name without its table (a full disk, a folder that refuses) would be
  // taken as the database at the next start. Its table is made before the
  // file is opened for use: the opening hands the writes an earlier run
  // kept to the song writer at once, whose pass must find the table.
  const QString made = path + QStringLiteral(".new");
  RemoveWithJournal(made);  // left by a start that ended while making it
  QString failure;
  QString failureReason;
  {
    SongStore creator(made, SongStore::Access::Create);
    QString connectFailure;
    if (!creator.Connect(&connectFailure) || !QFileInfo::exists(made)) {
      // A root that could not be made is the first cause; the file's own
      // failure would only say that the folder is not there.
      failure = cannotCreate;
      failureReason = reason.isEmpty() ? connectFailure : reason;
    } else if (!creator.CreateTable(&failureReason)) {
      failure = QStringLiteral("Database table not created");
    }
  }  // the connection is closed here, before the file is moved or removed
  if (failure.isEmpty()) {
    const int moved = MoveIntoPlace(made, path);
    if (moved == EEXIST) {
      RemoveWithJournal(made);  // the file another start made is the database
      return;
    }
    if (moved != 0) {
      failure = cannotCreate;
      failureReason = platform::SystemErrorText(moved);
    }
  }
  if (!failure.isEmpty()) {
    RemoveWithJournal(made);
    ReportDatabaseProblem(platform::WithReason(failure, failureReason));
    return;
  }
  OpenDatabase();
}

void OpenDatabase() {
  QString folderFailure;
  const platform::FolderItem file = PreparedDatabaseFile(&folderFailure);
  if (file.IsNull() || !file.Exists()) {
    const QString why =
        folderFailure.isEmpty() && !file.IsNull() ? platform::UnreachableReason(file.Path()) : folderFailure;
    ReportDatabaseProblem(platform::WithReason(QStringLiteral("Song Database file is missing."), why));
    return;
  }
  // A connection made earlier stays in use whenever this one fails.
  if (file.IsFolder()) {
    ReportDatabaseProblem(platform::WithReason(CannotOpen(file.Path()), platform::SystemErrorText(EISDIR)));
    return;
  }
  // The engine reads a damaged file on without a word, giving a lookup
  // another song's record or none: the file is checked first, and a damaged
  // one rebuilt from what can be read. The check of a large file may still
  // run on its worker: the start does not wait for it; the file is used as
  // it is meanwhile, and what the check finds is taken when it ends.
  const QString path = file.Path();
  const int made = ++databaseOpenings;
  FileOpening opening;
  if (!TakePreparedFile(path, &opening, [path, made](const FileHealth& health) { AdoptLateCheck(path, health, made); })) {
    // A file that is no database is not opened: the check's outcome has it
    // kept aside and a new one made.
    if (!BeginsAsADatabase(path)) return;
    if (!LacksTheSongTable(path)) {
      OpenCheckedFile(path, opening);
      return;
    }
    // One without the song table would take no write meanwhile: it is made
    // anew now (nothing in it takes long to check), and the outcome of the
    // check still to come, of the file as it was, is dropped.
    ++databaseOpenings;
    opening = PrepareFile(path);
  }
  switch (opening.health.kind) {
    case FileHealth::Kind::Unreadable:
      // Another program's lock (a backup, a sync) ends by itself: the file is
      // used as it is, what it cannot give now is read later, and the song
      // writer keeps this run's writes until the lock ends and tells of it.
      if (opening.health.locked) break;
      ReportDatabaseProblem(platform::WithReason(CannotOpen(path), opening.health.finding));
      return;
    case FileHealth::Kind::Damaged:
      if (!opening.rebuild.rebuilt) {
        ReportDatabaseProblem(platform::WithReason(CannotOpen(path), NotRebuiltReason(opening)));
        return;
      }
      ReportDatabaseProblem(RebuiltMessage(opening));
      break;
    case FileHealth::Kind::Sound:
      break;
  }
  OpenCheckedFile(path, opening);
}

void PrepareDatabaseAhead() {
  const platform::FolderItem file = SongDatabaseFile();
  if (!file.IsNull()) PrepareFileAhead(file.Path());
}

void GetDatabaseFields() {
  const std::shared_ptr<SongStore> store = SongDatabase();
  if (!store) return;
  DatabaseFields = store->FieldNames();
}

void AddNewFieldsToDatabase() {
  const std::shared_ptr<SongStore> store = SongDatabase();
  if (!store) return;
  GetDatabaseFields();
  if (DatabaseFields.isEmpty()) return;  // no table yet
  store->AddMissingFields();
}

void CloseDatabase() {
  ++databaseOpenings;
  StopSongWriter();
  SetSongDatabase(nullptr);
}

// --- key and lookup -----------------------------------------------------------

QString SongKeyOf(const platform::FolderItem& file) { return SongKeyIn(AudioFolder(), file); }

QString SongKeyIn(const platform::FolderItem& audioFolder, const platform::FolderItem& file) {
  if (file.IsNull() || audioFolder.IsNull()) return {};
  // Every song of a playlist is keyed, so a file inside the audio folder
  // (nearly all of them) takes a short way to the same text SongKey gives:
  // the names below the folder, each escaped as a colon path escapes it
  // ("%" -> "%25", ":" -> "%3A"), joined by ":".
  const QString& folder = audioFolder.Path();
  const QString& path = file.Path();
  const qsizetype start = folder == QLatin1String("/") ? 1 : folder.size() + 1;
  if (path.size() > start && path.startsWith(folder) && path.at(start - 1) == QLatin1Char('/')) {
    QString relative;
    relative.reserve(path.size() - start + 8);
    for (qsizetype i = start; i < path.size(); ++i) {
      const QChar c = path.at(i);
      if (c == QLatin1Char('/'))
        relative += QLatin1Char(':');
      else if (c == QLatin1Char('%'))
        relative += QLatin1String("%25");
      else if (c == QLatin1Char(':'))
        relative += QLatin1String("%3A");
      else
        relative += c;
    }
    return GlobalMethods::SQLify(relative);
  }
  return SongKey(audioFolder, file);
}

namespace {
// Outside a show, what the user interface reads of the records includes what
// it handed to the song writer: the writes of the record asked for (any, when
// none is named) are tried first, without waiting for another program's lock
// (the read meets that lock anyway); the thread's own batch first gives the
// file back so that they can be committed. During a show the show's thread
// waits for none, and reads the records as they are.
void SeeHandedWrites(const QString* key = nullptr, const QString* type = nullptr) {
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return;
  if (PerformanceIsRunning && PerformanceIsRunning()) return;
  if (!(key ? SongWritesPendingFor(*key, type) : SongWritesPending())) return;
  if (const std::shared_ptr<SongStore> store = SongDatabase()) store->FlushBatch();
  FlushSongWrites(false);
}
}  // namespace

namespace {
// The name under which the file holds the record that `key`, relative to
// `keyFolder`, names: while a move of the names to another audio folder
// waits in the song writer, the records keep those of the folder it leaves.
QString StoredKey(const std::shared_ptr<SongStore>& store, const QString& key, const platform::FolderItem& keyFolder) {
  const QString storedBase = PendingRebaseBase(store.get());
  if (storedBase.isEmpty() || key.isEmpty() || keyFolder.IsNull()) return key;
  const QString keyBase = FolderBasePath(keyFolder);
  if (keyBase == storedBase) return key;
  return GlobalMethods::SQLify(
      GlobalMethods::GetRelativePath(storedBase, GlobalMethods::GetAbsolutePath(keyBase, key)));
}

// FindSong, telling whether another connection's lock kept it from reading;
// the key is relative to `keyFolder`.
Lookup FindSongTellingBusy(const QString& key, const QString* type, SongRecord* found, bool* busyOut,
                           const platform::FolderItem& keyFolder) {
  SeeHandedWrites(&key, type);
  const std::shared_ptr<SongStore> store = SongDatabase();
  if (!store) return Lookup::Failed;
  // The plays an earlier run could not write are not in the file yet (it
  // cannot be written): the record cannot be read as it is, as under a lock,
  // so that a row made from it counts its plays on top of the stored count
  // rather than writing the stale one back over them.
  if (EarlierRunWritesPendingFor(key, type)) return Lookup::Failed;
  QString reason;
  bool busy = false;
  Lookup result = Lookup::Failed;
  for (int look = 0; look < 2; ++look) {
    const quint64 moves = SongPathRebasesDone();
    result = store->Find(StoredKey(store, key, keyFolder), type, found, &reason, &busy);
    // A move written meanwhile: looked for again under the name it gave.
    if (SongPathRebasesDone() == moves) break;
  }
  if (busyOut) *busyOut = busy;
  // A missing file was reported by the connection already; another
  // program's lock is no fault of the file: the caller goes on with what it
  // knows, and the song writer tells of the lock if writes wait for it.
  if (result == Lookup::Failed && !busy && QFileInfo::exists(store->FilePath()))
    ReportDatabaseProblem(platform::WithReason(CannotOpen(store->FilePath()), reason));
  return result;
}
}  // namespace

Lookup FindSong(const QString& key, const QString* type, SongRecord* found) {
  return FindSongTellingBusy(key, type, found, nullptr, AudioFolder());
}

platform::FolderItem ResolveSongReference(const QString& reference) {
  if (reference.isEmpty()) return {};
  return platform::ResolvePersistentReference(reference);
}

void ClearRecordValues() {
  QMutexLocker lock(&RecordLock());
  for (QString* value : {&SongName, &SongFileName, &Length, &DurationDisplay, &SongFileType, &Count, &Last,
                         &Category, &Artist, &Tuning, &VolumeLevel, &StopAfter, &LightshowFile, &HotkeyFile,
                         &MIDIFile, &TrackEnabled, &OriginalMIDIInstrument, &MIDIInstrument, &Transpose,
                         &EndingLightScene, &EndingMIDIEvent, &EndingHotkey, &MIDITrackVolume, &SongRating,
                         &AllSongsButtonViewConfig, &AllAudioButtonViewConfig, &AllMIDIButtonViewConfig,
                         &TopSongsButtonViewConfig})
    value->clear();
  LyricTrack = 0;
  ChordTrack = 0;
}

namespace {
// The whole number a text begins with (0 for none), as the track cells hold it.
qint32 LeadingInteger(const QString& text) {
  const QString trimmed = text.trimmed();
  qsizetype end = 0;
  if (end < trimmed.size() && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+'))) ++end;
  while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128) ++end;
  bool ok = false;
  const qlonglong value = trimmed.left(end).toLongLong(&ok);
  if (!ok) return 0;
  return static_cast<qint32>(std::clamp<qlonglong>(value, INT32_MIN, INT32_MAX));
}
}  // namespace

void SetRecordValues(const SongRecord& record, int columns) {
  QString* texts[kSongColumnCount + 1] = {
      nullptr,           &SongName,         &SongFileName,     &Length,
      &DurationDisplay,  &SongFileType,     &Count,            &Last,
      &Category,         &Artist,           &Tuning,           &VolumeLevel,
      &StopAfter,        &LightshowFile,    &HotkeyFile,       &MIDIFile,
      &TrackEnabled,     &OriginalMIDIInstrument, &MIDIInstrument, &Transpose,
      nullptr,           nullptr,           &EndingLightScene, &EndingMIDIEvent,
      &EndingHotkey,     &MIDITrackVolume,  &SongRating,       &AllSongsButtonViewConfig,
      &AllAudioButtonViewConfig, &AllMIDIButtonViewConfig, &TopSongsButtonViewConfig,
  };
  QMutexLocker lock(&RecordLock());
  const int last = qBound(0, columns, kSongColumnCount);
  for (int position = 1; position <= last; ++position) {
    if (position == ColLyricTrack)
      LyricTrack = LeadingInteger(record.Value(position));
    else if (position == ColChordTrack)
      ChordTrack = LeadingInteger(record.Value(position));
    else
      *texts[position] = record.Value(position);
  }
}

Lookup ReadSongRecord(const QString& savedFileReference, SongRecord* record) {
  const platform::FolderItem file = ResolveSongReference(savedFileReference);
  if (!SongDatabase() || file.IsNull() || AudioFolder().IsNull()) return Lookup::NotFound;
  const QString type = GlobalMethods::GetFileType(file);
  return FindSong(SongKeyOf(file), &type, record);
}

RecordReading ReadRecordOf(const QString& savedFileReference, const platform::FolderItem& audioFolder) {
  return ReadRecordOfFile(ResolveSongReference(savedFileReference), audioFolder);
}

RecordReading ReadRecordOfFile(const platform::FolderItem& file, const platform::FolderItem& audioFolder) {
  RecordReading reading;
  if (!SongDatabase() || file.IsNull() || audioFolder.IsNull()) return reading;
  reading.key = SongKeyIn(audioFolder, file);
  reading.type = GlobalMethods::GetFileType(file);
  reading.writerPasses = SongWritePassesFor(reading.key, reading.type);
  const QCoreApplication* app = QCoreApplication::instance();
  std::optional<NoLockWaitOnThisThread> noWait;
  if (!app || QThread::currentThread() != app->thread()) noWait.emplace();
  reading.outcome = FindSongTellingBusy(reading.key, &reading.type, &reading.record, &reading.busy, audioFolder);
  return reading;
}

std::vector<RecordReading> ReadRecordsOfFiles(const std::vector<platform::FolderItem>& files,
                                              const platform::FolderItem& audioFolder) {
  std::vector<RecordReading> readings(files.size());
  const std::shared_ptr<SongStore> store = SongDatabase();
  if (!store || audioFolder.IsNull() || files.empty()) return readings;
  auto oneByOne = [&] {
    for (size_t i = 0; i < files.size(); ++i) readings[i] = ReadRecordOfFile(files[i], audioFolder);
    return readings;
  };
  // One pass reads a record in a fraction of what one query costs; past a
  // few records per song the queries are cheaper.
  constexpr qint64 kRecordsPerLookup = 4;
  const QCoreApplication* app = QCoreApplication::instance();
  std::optional<NoLockWaitOnThisThread> noWait;
  if (!app || QThread::currentThread() != app->thread()) noWait.emplace();
  const qint64 count = store->RecordCountBound();
  if (count < 0 || count > kRecordsPerLookup * qint64(files.size())) return oneByOne();
  // The writer's passes are counted before the records are read: a record
  // written after the read is then seen to be behind (RecordReadingBehind).
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].IsNull()) continue;
    readings[i].key = SongKeyIn(audioFolder, files[i]);
    readings[i].type = GlobalMethods::GetFileType(files[i]);
    readings[i].writerPasses = SongWritePassesFor(readings[i].key, readings[i].type);
  }
  std::vector<int> positions;
  for (int position = 1; position <= kSongColumnCount; ++position) positions.push_back(position);
  QHash<QString, SongRecord> records;
  if (!store->ReadAll(positions, &records)) return oneByOne();
  for (RecordReading& reading : readings) {
    if (reading.key.isEmpty()) continue;
    // As FindSong: what an earlier run could not write is not in the file yet.
    if (EarlierRunWritesPendingFor(reading.key, &reading.type)) {
      reading.outcome = Lookup::Failed;
      continue;
    }
    const auto found = records.constFind(SongStore::FoldedKey(StoredKey(store, reading.key, audioFolder), reading.type));
    if (found == records.constEnd()) continue;
    reading.outcome = Lookup::Found;
    reading.record = found.value();
  }
  return readings;
}

void AdoptRecordReading(const RecordReading& reading) {
  if (reading.key.isEmpty() && reading.outcome == Lookup::NotFound) return;  // nothing was looked for
  // The copying is one step for the other thread that fills them.
  QMutexLocker lock(&RecordLock());
  LastError = reading.outcome == Lookup::Failed;
  if (reading.outcome == Lookup::Failed)
    ClearRecordValues();
  else if (reading.outcome == Lookup::Found)
    SetRecordValues(reading.record);
}

bool RecordReadingBehind(const RecordReading& reading) {
  if (reading.key.isEmpty()) return false;
  return reading.busy || SongWritesPendingFor(reading.key, &reading.type) ||
         SongWritePassesFor(reading.key, reading.type) != reading.writerPasses;
}

void GetDatabaseInfo(const QString& savedFileReference) {
  // The lookup and the copying form one step for the other thread.
  QMutexLocker lock(&RecordLock());
  AdoptRecordReading(ReadRecordOf(savedFileReference, AudioFolder()));
}

Lookup FindSongRecord(const platform::FolderItem& file, const QString& type, SongRecord* record) {
  if (!SongDatabase() || file.IsNull() || AudioFolder().IsNull()) return Lookup::NotFound;
  return FindSong(SongKeyOf(file), &type, record);
}

bool IsSongInDatabase(const platform::FolderItem& file) {
  if (!SongDatabase() || file.IsNull() || AudioFolder().IsNull()) return false;
  const QString type = GlobalMethods::GetFileType(file);
  return FindSong(SongKeyOf(file), &type, nullptr) == Lookup::Found;
}

bool Equal(const platform::FolderItem& a, const platform::FolderItem& b) {
  if (a.IsNull() && b.IsNull()) return true;
  if (a.IsNull() || b.IsNull()) return false;
  return a.Name().compare(b.Name(), Qt::CaseInsensitive) == 0 && a.Parent().Path() == b.Parent().Path();
}

SongLookups::SongLookups(qsizetype expectedLookups, const std::vector<int>& positions) {
  SeeHandedWrites();
  const std::shared_ptr<SongStore> store = SongDatabase();
  if (!store || AudioFolder().IsNull() || expectedLookups <= 0) return;
  // One pass reads a record in a fraction of what one query costs; past a
  // few records per song the queries are cheaper.
  constexpr qint64 kRecordsPerLookup = 4;
  const qint64 count = store->RecordCountBound();
  if (count < 0 || count > kRecordsPerLookup * expectedLookups) return;
  read_ = store->ReadAll(positions, &records_);
  if (!read_) records_.clear();
}

const SongRecord* SongLookups::ReadAtStart(const platform::FolderItem& file, const QString& type) const {
  if (!read_ || file.IsNull() || AudioFolder().IsNull()) return nullptr;
  const auto found = records_.constFind(SongStore::FoldedKey(StoredKey(SongDatabase(), SongKeyOf(file), AudioFolder()), type));
  return found != records_.constEnd() ? &found.value() : nullptr;
}

Lookup SongLookups::Find(const platform::FolderItem& file, const QString& type, SongRecord* record) {
  if (SongDatabase()) {
    if (const SongRecord* found = ReadAtStart(file, type)) {
      if (record) *record = *found;
      return Lookup::Found;
    }
  }
  return FindSongRecord(file, type, record);
}

WriteBatch::WriteBatch() : store_(SongDatabase()) {
  if (store_) store_->BeginBatch();
}

WriteBatch::~WriteBatch() {
  if (!store_) return;
  store_->EndBatch();
  // What was handed to the song writer meanwhile is written when the work ends.
  SeeHandedWrites();
}

bool WriteBatch::Flush() {
  const bool committed = !store_ || store_->FlushBatch();
  SeeHandedWrites();
  return committed;
}

bool WriteBatch::FlushIfDue() { return !store_ || store_->FlushBatchIfDue(); }

// --- re-basing ------------------------------------------------------------------------

bool ChangeDatabasePathReferences(const QString& oldBasePath, const QString& newBasePath) {
  GlobalMethods::BusyCursor busy;
  const std::shared_ptr<SongStore> store = SongDatabase();
  if (!store) return true;
  const quint64 givenUp = SongPathRebasesGivenUp();
  // The song writer moves the names after the writes handed before, and
  // before those handed after, whichever thread hands them.
  KeepPathRebase(oldBasePath, newBasePath);
  // Outside a show it is written before the folder changes, unless the file
  // cannot take it now (it then waits in the writer); during one the show's
  // thread waits for no file.
  if (!(PerformanceIsRunning && PerformanceIsRunning())) {
    store->FlushBatch();
    FlushSongWrites(false);
  }
  return SongPathRebasesGivenUp() == givenUp;
}

bool ChangeDatabasePathReferences(const platform::FolderItem& oldFolder, const platform::FolderItem& newFolder) {
  if (oldFolder.IsNull() || newFolder.IsNull()) return true;
  return ChangeDatabasePathReferences(FolderBasePath(oldFolder), FolderBasePath(newFolder));
}

}  // namespace DatabaseModule
