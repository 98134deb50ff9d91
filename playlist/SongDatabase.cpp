#include "playlist/SongDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "app/GlobalState.h"
#include "app/util/FileLists.h"
#include "app/util/TextRoutines.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "platform/Mailbox.h"
#include "platform/ModuleState.h"
#include "platform/Notice.h"

namespace DatabaseModule {

namespace {

// A write that waits longer than this for another connection's lock gives
// up; the show must not stall on the song database.
constexpr int kBusyTimeoutMs = 1000;

std::atomic<quint64> nextSerial{1};

// See NoteSongWritesWaiting.
std::atomic<bool> songWritesWaiting{false};

// The busy timeout the calling thread's statements get for the length of a
// call (-1: the usual one); see WriteKept.
thread_local int threadBusyTimeoutMs = -1;

}  // namespace

NoLockWaitOnThisThread::NoLockWaitOnThisThread() : before_(threadBusyTimeoutMs) { threadBusyTimeoutMs = 0; }
NoLockWaitOnThisThread::~NoLockWaitOnThisThread() { threadBusyTimeoutMs = before_; }

namespace {
// The connections the current thread opened; closed when the thread ends.
// A store released after that (the main thread's, during static clean-up)
// finds the list gone and leaves it alone.
thread_local bool threadConnectionsGone = false;

// Set while the song writer writes: it keeps what fails and tells the user
// itself, so the problems met on the way only go to the log.
thread_local bool threadTellsItsOwn = false;

// A batch of lookups of one connection (see SongStore::BeginBatch).
struct Batch {
  int depth = 0;
  bool reading = false;  // its read transaction runs
  QElapsedTimer age;     // since the transaction began
};

struct ThreadConnections {
  QStringList names;
  // Prepared statements of each connection, kept so that a lookup does not
  // parse its statement again: "<name>#1" the lookup with the type, "<name>#0"
  // without.
  std::map<QString, std::unique_ptr<QSqlQuery>> lookups;
  // For each connection, how many times columns had been added to the
  // table when its lookups were prepared (SongStore::columnsAdded_).
  std::map<QString, quint64> lookupColumns;
  std::map<QString, Batch> batches;
  // The busy timeout each connection was last given, when not kBusyTimeoutMs.
  std::map<QString, int> busyTimeouts;
  // The file each connection opened (device, inode), to see it moved or
  // replaced under the connection.
  std::map<QString, std::pair<dev_t, ino_t>> files;
  ~ThreadConnections() {
    threadConnectionsGone = true;
    for (const QString& name : names) Remove(name);
  }
  void Remove(const QString& name) {
    for (const char* statement : {"#0", "#1"}) lookups.erase(name + QLatin1String(statement));
    lookupColumns.erase(name);
    busyTimeouts.erase(name);
    files.erase(name);
    batches.erase(name);
    {
      QSqlDatabase db = QSqlDatabase::database(name, false);
      if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(name);
  }
};
thread_local ThreadConnections threadConnections;

QString Quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// A column position's name, for statements; positions outside 1-30 give "".
QString ColumnName(int position) {
  const QStringList& names = SongColumnNames();
  return position >= 1 && position <= names.size() ? names.at(position - 1) : QString();
}

// A column position as a statement reads it: by its quoted name, or NULL
// (read as "") when the table lacks it, as tables of older files do.
QString ColumnOrNull(int position, const QStringList& present) {
  const QString name = ColumnName(position);
  return present.contains(name, Qt::CaseInsensitive) ? Quoted(name) : QStringLiteral("NULL");
}

// The row id and the 30 positions in order, each by its name.
QStringList SelectedColumns(const QStringList& present) {
  QStringList columns{QStringLiteral("rowid")};
  for (int position = 1; position <= kSongColumnCount; ++position) columns.append(ColumnOrNull(position, present));
  return columns;
}

// A value to bind: an empty cell is stored as empty text, never as NULL
// (Qt binds a null QString as NULL).
QString Text(const QString& value) { return value.isNull() ? QStringLiteral("") : value; }

// The engine's reason for a failed statement or opening, in its own words
// ("database is locked"); Qt's words ("Unable to fetch row") only without them.
QString Reason(const QSqlError& error) {
  return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}
QString Reason(const QSqlQuery& query) { return Reason(query.lastError()); }

// Whether the engine refused because another connection holds the file.
bool IsBusy(const QSqlError& error) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok);
  constexpr int kSqliteBusy = 5, kSqliteLocked = 6;
  return ok && ((code & 0xff) == kSqliteBusy || (code & 0xff) == kSqliteLocked);
}

// Held by the song writer while it writes (SongStore::WriteKept): what the
// window's thread may wait for outside a show, a commit of this program's.
std::mutex& WritersCommit() {
  static std::mutex mutex;
  return mutex;
}

// Writers of this process (the song writers of the stores) queue here rather
// than in the engine's busy handler, which polls with growing sleeps and lets
// one busy thread starve another; the busy timeout is left for other
// processes.
QMutex& WriteMutex() {
  static QMutex mutex;
  return mutex;
}

struct State {
  QSet<QString> reported;  // under reportedMutex
  std::function<bool()> PerformanceIsRunning;
};
State state;
QMutex reportedMutex;
QSet<QString>& Reported() { return state.reported; }

// Nothing reported yet, and no show to wait for. The serial numbers of the
// stores go on counting: a connection name must never be used twice.
platform::ModuleReset reset("DatabaseModule.SongDatabase", [] {
  QMutexLocker lock(&reportedMutex);
  state = State();
});

platform::Notice<const QString&>& Notice() {
  static platform::Notice<const QString&> notice;
  return notice;
}

platform::Notice<const QString&>& KeptWritesNotice() {
  static platform::Notice<const QString&> notice;
  return notice;
}

platform::Notice<>& KeptWritesWrittenNotice() {
  static platform::Notice<> notice;
  return notice;
}

// Whether the calling thread is the window's, outside a show: a lookup there
// that met the song writer's commit waits for it.
bool WaitsForTheWritersCommit() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread() &&
         !(state.PerformanceIsRunning && state.PerformanceIsRunning());
}

// The user interface's thread runs the show, and outside one Play, Space and
// Quit must answer at once: a statement made there never waits for another
// process's lock on the file (it fails at once); another thread waits up to
// kBusyTimeoutMs.
void KeepTheShowFromWaiting(const QSqlDatabase& db, const QString& name) {
  const QCoreApplication* app = QCoreApplication::instance();
  const bool showThread = app && QThread::currentThread() == app->thread();
  const int wanted = showThread ? 0 : threadBusyTimeoutMs >= 0 ? threadBusyTimeoutMs : kBusyTimeoutMs;
  const auto given = threadConnections.busyTimeouts.find(name);
  if ((given == threadConnections.busyTimeouts.end() ? kBusyTimeoutMs : given->second) == wanted) return;
  QSqlQuery query(db);
  if (!query.exec(QStringLiteral("pragma busy_timeout = %1").arg(wanted))) return;
  if (wanted == kBusyTimeoutMs)
    threadConnections.busyTimeouts.erase(name);
  else
    threadConnections.busyTimeouts[name] = wanted;
}

}  // namespace

// --- table ----------------------------------------------------------------

const QStringList& SongColumnNames() {
  static const QStringList names = {
      QStringLiteral("SongName"),         QStringLiteral("SongFileName"),
      QStringLiteral("Length"),           QStringLiteral("DurationDisplay"),
      QStringLiteral("Type"),             QStringLiteral("Count"),
      QStringLiteral("Last"),             QStringLiteral("Category"),
      QStringLiteral("Artist"),           QStringLiteral("Tuning"),
      QStringLiteral("Volume"),           QStringLiteral("Stop"),
      QStringLiteral("LightshowFile"),    QStringLiteral("HotkeyFile"),
      QStringLiteral("MIDIFile"),         QStringLiteral("TrackEnabled"),
      QStringLiteral("OriginalMIDIInstrument"), QStringLiteral("MIDIInstrument"),
      QStringLiteral("Transpose"),        QStringLiteral("LyricTrack"),
      QStringLiteral("ChordTrack"),       QStringLiteral("EndingLightScene"),
      QStringLiteral("EndingMIDIEvent"),  QStringLiteral("EndingHotkey"),
      QStringLiteral("MIDITrackVolume"),  QStringLiteral("SongRating"),
      QStringLiteral("AllSongsBVConfig"), QStringLiteral("AllAudioBVConfig"),
      QStringLiteral("AllMIDIBVConfig"),  QStringLiteral("TopSongsBVConfig"),
  };
  return names;
}

QString CreateTableStatement() {
  QStringList columns;
  for (const QString& name : SongColumnNames()) columns.append(name + QStringLiteral(" TEXT"));
  return QStringLiteral("create table songinfo(") + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString CreateIndexStatement() {
  return QStringLiteral(
      "create index IDX_FileNameAndType On songinfo(SongFileName COLLATE NOCASE, Type COLLATE NOCASE)");
}

// --- key ------------------------------------------------------------------

QString FolderBasePath(const platform::FolderItem& folder) {
  if (folder.IsNull()) return {};
  // ColonPath starts with the volume "/"; the key form leaves it out so that
  // GetAbsolutePath's "::" clean-up cannot change the number of fields.
  QString path = platform::ColonPath(folder).mid(1);
  if (!path.endsWith(QLatin1Char(':'))) path += QLatin1Char(':');
  return path;
}

QString FileBasePath(const platform::FolderItem& file) {
  if (file.IsNull()) return {};
  return platform::ColonPath(file).mid(1);
}

QString SongKey(const platform::FolderItem& audioFolder, const platform::FolderItem& file) {
  return GlobalMethods::SQLify(GlobalMethods::GetRelativePath(FolderBasePath(audioFolder), FileBasePath(file)));
}

// --- rows -----------------------------------------------------------------

int RowColumnForPosition(int position) {
  static const int columns[kSongColumnCount + 1] = {
      -1,                                   // (no position 0)
      2,  -1, 24, 25, 31, 27, 28, 29, 30,   // SongName .. Artist
      8,  5,  9,  7,  11, 10,               // Tuning .. MIDIFile
      12, 13, 14, 15, 16, 17,               // TrackEnabled .. ChordTrack
      18, 19, 20, 21, 32,                   // EndingLightScene .. SongRating
      -1, -1, -1, -1,                       // button views
  };
  return position >= 1 && position <= kSongColumnCount ? columns[position] : -1;
}

QStringList RecordValuesFromRow(const QStringList& row, const QString& key) {
  QStringList values;
  values.reserve(kRowWrittenColumnCount);
  for (int position = 1; position <= kRowWrittenColumnCount; ++position) {
    if (position == ColSongFileName) {
      values.append(key);
      continue;
    }
    const int column = RowColumnForPosition(position);
    values.append(column >= 0 && column < row.size() ? row.at(column) : QString());
  }
  return values;
}

// --- store ----------------------------------------------------------------

SongStore::SongStore(const QString& filePath, Access access)
    : path_(filePath), access_(access), serial_(nextSerial.fetch_add(1)) {}

SongStore::~SongStore() { CloseThisThread(); }

QString SongStore::ConnectionName() const {
  return QStringLiteral("quorvane-songdb-%1-%2")
      .arg(serial_)
      .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

bool SongStore::Connect(QString* reason) const {
  const QString name = ConnectionName();
  QSqlDatabase db = QSqlDatabase::database(name, false);
  if (!db.isValid()) {
    if (threadConnectionsGone) return false;
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    threadConnections.names.append(name);
    db.setDatabaseName(path_);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (access_ == Access::ReadOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
  }
  if (db.isOpen()) {
    KeepTheShowFromWaiting(db, name);
    return true;
  }
  // Only the creator may make the file: a thread that connects after the
  // file vanished must not leave an empty database in its place.
  if (access_ != Access::Create && !QFileInfo::exists(path_)) {
    const QString why = platform::UnreachableReason(path_);
    if (reason) *reason = why;
    ReportDatabaseProblem(platform::WithReason(QStringLiteral("Song Database file is missing."), why));
    return false;
  }
  // The creator makes the empty file itself (the engine takes an empty file
  // as a new database): the engine's own failure to make one does not say
  // why, and the user needs the system's reason.
  bool madeEmptyFile = false;
  if (access_ == Access::Create && !QFileInfo::exists(path_)) {
    QFile empty(path_);
    madeEmptyFile = empty.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    // Another process may have made it meanwhile: then it is opened as it is.
    if (!madeEmptyFile && !QFileInfo::exists(path_)) {
      if (reason) *reason = empty.errorString();
      return false;
    }
  }
  QString why;
  if (!db.open()) {
    why = Reason(db.lastError());
  } else {
    // Opening is lazy in the engine: a damaged file shows only when read.
    QSqlQuery probe(db);
    KeepTheShowFromWaiting(db, name);
    struct stat opened {};
    if (::stat(QFile::encodeName(path_).constData(), &opened) == 0)
      threadConnections.files[name] = {opened.st_dev, opened.st_ino};
    if (probe.exec(QStringLiteral("select count(*) from sqlite_master"))) return true;
    // Another program's lock is no failure to open: the connection is taken
    // as it is, its statements meet the lock (and the song writer keeps what
    // they could not write), and the lock ends by itself.
    if (IsBusy(probe.lastError())) return true;
    why = Reason(probe);
    probe = QSqlQuery();
    db.close();
  }
  // An empty file left behind would count as the database next time, and
  // its table would never be made.
  if (madeEmptyFile) QFile::remove(path_);
  if (reason) *reason = why;
  qWarning("Song database %s: %s", qPrintable(path_), qPrintable(why));
  if (access_ != Access::Create)
    ReportDatabaseProblem(platform::WithReason(QStringLiteral("Unable to open ") + path_ + QLatin1Char('.'), why));
  return false;
}

void SongStore::CloseThisThread() const {
  if (threadConnectionsGone) return;
  const QString name = ConnectionName();
  if (!threadConnections.names.contains(name)) return;
  FlushBatch();
  threadConnections.names.removeOne(name);
  threadConnections.Remove(name);
}

bool SongStore::InBatch() const {
  if (threadConnectionsGone) return false;
  const auto batch = threadConnections.batches.find(ConnectionName());
  return batch != threadConnections.batches.end() && batch->second.depth > 0;
}

void SongStore::BeginBatch() const {
  if (threadConnectionsGone) return;
  ++threadConnections.batches[ConnectionName()].depth;
}

bool SongStore::FlushBatch() const {
  if (threadConnectionsGone) return true;
  const auto found = threadConnections.batches.find(ConnectionName());
  if (found == threadConnections.batches.end()) return true;
  Batch& batch = found->second;
  if (!batch.reading) return true;
  // Ending it gives the other connections their commits back.
  batch.reading = false;
  QSqlQuery query(QSqlDatabase::database(ConnectionName(), false));
  if (!query.exec(QStringLiteral("commit"))) query.exec(QStringLiteral("rollback"));
  return true;
}

bool SongStore::FlushBatchIfDue() const {
  if (threadConnectionsGone) return true;
  const auto found = threadConnections.batches.find(ConnectionName());
  if (found == threadConnections.batches.end()) return true;
  const Batch& batch = found->second;
  if (!batch.reading || batch.age.elapsed() < kBatchSpanMs) return true;
  return FlushBatch();
}

bool SongStore::EndBatch() const {
  if (threadConnectionsGone) return true;
  const QString name = ConnectionName();
  const auto found = threadConnections.batches.find(name);
  if (found == threadConnections.batches.end() || found->second.depth == 0) return true;
  if (--found->second.depth > 0) return true;
  const bool committed = FlushBatch();
  threadConnections.batches.erase(name);
  return committed;
}

bool SongStore::CreateTable(QString* reason) const {
  if (!Connect(reason)) return false;
  const QSqlDatabase db = QSqlDatabase::database(ConnectionName(), false);
  QSqlQuery query(db);
  if (query.exec(QStringLiteral("begin immediate")) && query.exec(CreateTableStatement()) &&
      query.exec(CreateIndexStatement()) && query.exec(QStringLiteral("commit")))
    return true;
  if (reason) *reason = Reason(query);
  QSqlQuery(db).exec(QStringLiteral("rollback"));
  return false;
}

QStringList SongStore::FieldNames(QSqlError* error) const {
  QStringList names;
  if (!Connect()) return names;
  QSqlQuery query(QSqlDatabase::database(ConnectionName(), false));
  if (!query.exec(QStringLiteral("pragma table_info(songinfo)"))) {
    if (error) *error = query.lastError();
    return names;
  }
  while (query.next()) names.append(query.value(1).toString());
  return names;
}

void SongStore::AddMissingFields() const {
  const QStringList present = FieldNames();
  if (present.isEmpty()) return;  // no table: nothing to bring up to date
  QSqlQuery query(QSqlDatabase::database(ConnectionName(), false));
  for (int position = ColSongRating; position <= ColTopSongsBVConfig; ++position) {
    const QString name = ColumnName(position);
    if (present.contains(name, Qt::CaseInsensitive)) continue;
    if (query.exec(QStringLiteral("ALTER TABLE songinfo ADD %1 TEXT").arg(name))) ++columnsAdded_;
  }
}

namespace {
// The calling thread's open batch of the connection, or null.
Batch* ActiveBatch(const QString& connection) {
  if (threadConnectionsGone) return nullptr;
  const auto batch = threadConnections.batches.find(connection);
  return batch != threadConnections.batches.end() && batch->second.depth > 0 ? &batch->second : nullptr;
}

const QString kWriteSavepoint = QStringLiteral("quorvane_write");
}  // namespace

void SongStore::WriteFailed(const QString& reason) const {
  qWarning("Song database %s: %s", qPrintable(path_), qPrintable(reason));
  ReportDatabaseProblem(platform::WithReason(QStringLiteral("Unable to write to ") + path_ + QLatin1Char('.'), reason));
}

void SongStore::WriteFailedLater(const QString& reason) const {
  // A record given up is lost: the song writer's notice of kept writes does
  // not tell of it, so it is told as any failed write is.
  const bool telling = std::exchange(threadTellsItsOwn, false);
  WriteFailed(reason);
  threadTellsItsOwn = telling;
}

Lookup SongStore::Find(const QString& key, const QString* type, SongRecord* found, QString* reason,
                       bool* busy) const {
  bool locked = false;
  const Lookup result = FindOnce(key, type, found, reason, &locked);
  // The song writer's own commit holds the file for a moment: outside a
  // show, the window's thread waits for that commit (never for another
  // program) and looks again.
  if (locked && WaitsForTheWritersCommit()) {
    { const std::lock_guard<std::mutex> committed(WritersCommit()); }
    locked = false;
    const Lookup again = FindOnce(key, type, found, reason, &locked);
    if (busy) *busy = locked;
    return again;
  }
  if (busy) *busy = locked;
  return result;
}

Lookup SongStore::FindOnce(const QString& key, const QString* type, SongRecord* found, QString* reason,
                           bool* busy) const {
  if (busy) *busy = false;
  if (!Connect(reason)) return Lookup::Failed;
  const QString name = ConnectionName();
  if (Batch* batch = ActiveBatch(name)) {
    // The lookups of a batch share one read transaction, so that each does
    // not take and drop the file's lock; it too ends after a short span,
    // since it holds off the other connections' commits, and none is held
    // while the song writer waits to commit.
    const bool writerWaits = songWritesWaiting.load();
    if (batch->reading && (writerWaits || batch->age.elapsed() >= kBatchSpanMs)) FlushBatch();
    if (!batch->reading && !writerWaits) {
      QSqlQuery begin(QSqlDatabase::database(name, false));
      if (begin.exec(QStringLiteral("begin"))) {
        batch->reading = true;
        batch->age.start();
      }
    }
  }
  std::unique_ptr<QSqlQuery>& cached = threadConnections.lookups[name + (type ? QStringLiteral("#1") : QStringLiteral("#0"))];
  // A statement prepared before columns were added would read them as NULL.
  quint64& preparedFor = threadConnections.lookupColumns[name];
  if (cached && preparedFor != columnsAdded_.load()) cached.reset();
  if (!cached) {
    // The table's columns could not be read (another program's lock met
    // while the schema was read): a statement made without them would take
    // every column for one the table lacks and read the record as empty, for
    // as long as it stays prepared, once the lock has gone.
    QSqlError columnsError;
    const QStringList present = FieldNames(&columnsError);
    if (present.isEmpty()) {
      if (reason) *reason = Reason(columnsError);
      if (busy) *busy = IsBusy(columnsError);
      return Lookup::Failed;
    }
    auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(name, false));
    query->setForwardOnly(true);
    preparedFor = columnsAdded_.load();
    // The first record is the oldest one. Asking for min(rowid) in a
    // sub-select lets the engine answer from the index; "order by rowid"
    // would make it walk the whole table instead. Each column is read by
    // its name: a file whose table has another column, or its columns in
    // another order, still gives every value its own column.
    QString statement = QStringLiteral("select ") + SelectedColumns(present).join(QStringLiteral(", ")) +
                        QStringLiteral(
                            " from songinfo where rowid = (select min(rowid) from songinfo where SongFileName = ? "
                            "COLLATE NOCASE");
    if (type) statement += QStringLiteral(" and Type = ? COLLATE NOCASE");
    statement += QLatin1Char(')');
    if (!query->prepare(statement)) {  // prepared again next time
      if (reason) *reason = Reason(*query);
      if (busy) *busy = IsBusy(query->lastError());
      return Lookup::Failed;
    }
    cached = std::move(query);
  }
  QSqlQuery& query = *cached;
  query.addBindValue(Text(key));
  if (type) query.addBindValue(Text(*type));
  if (!query.exec()) {
    if (reason) *reason = Reason(query);
    if (busy) *busy = IsBusy(query.lastError());
    query.finish();
    // A table that changed under the statement needs a new one.
    cached.reset();
    return Lookup::Failed;
  }
  // Releases the statement's read lock once the record has been read.
  struct Finish {
    QSqlQuery& q;
    ~Finish() { q.finish(); }
  } finish{query};
  if (!query.next()) return Lookup::NotFound;
  if (found) {
    found->rowId = query.value(0).toLongLong();
    found->values.clear();
    for (int position = 1; position <= kSongColumnCount; ++position) found->values.append(query.value(position).toString());
  }
  return Lookup::Found;
}

qint64 SongStore::RecordCountBound() const {
  if (!Connect()) return -1;
  QSqlQuery query(QSqlDatabase::database(ConnectionName(), false));
  if (!query.exec(QStringLiteral("select max(rowid) from songinfo")) || !query.next()) return -1;
  return query.value(0).toLongLong();  // NULL (no record) reads as 0
}

QString SongStore::FoldedKey(const QString& key, const QString& type) {
  QString folded;
  folded.reserve(key.size() + type.size() + 1);
  auto append = [&folded](const QString& text) {
    for (const QChar c : text)
      folded.append(c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(c.unicode() + ('a' - 'A')) : c);
  };
  append(key);
  folded.append(QChar(0));
  append(type);
  return folded;
}

bool SongStore::ReadAll(const std::vector<int>& positions, QHash<QString, SongRecord>* records) const {
  if (!Connect()) return false;
  QStringList columns{QStringLiteral("rowid"), Quoted(ColumnName(ColSongFileName)), Quoted(ColumnName(ColType))};
  // A table of an older file may lack a column asked for; it reads as "".
  // Columns that could not be read are no columns missing: nothing is read
  // rather than every value as empty.
  const QStringList present = FieldNames();
  if (present.isEmpty()) return false;
  std::vector<int> wanted;
  for (int position : positions) {
    if (ColumnName(position).isEmpty() || position == ColSongFileName || position == ColType) continue;
    wanted.push_back(position);
    columns.append(ColumnOrNull(position, present));
  }
  QSqlQuery query(QSqlDatabase::database(ConnectionName(), false));
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" from songinfo order by rowid")))
    return false;
  while (query.next()) {
    const QVariant key = query.value(1);
    const QVariant type = query.value(2);
    // NULL comes as a null text; Find's comparison never matches it either.
    if (key.isNull() || type.isNull() || key.typeId() != QMetaType::QString || type.typeId() != QMetaType::QString)
      continue;
    const QString folded = FoldedKey(key.toString(), type.toString());
    if (records->contains(folded)) continue;
    SongRecord record;
    record.rowId = query.value(0).toLongLong();
    record.values = QStringList(kSongColumnCount, QString());
    record.values[ColSongFileName - 1] = key.toString();
    record.values[ColType - 1] = type.toString();
    for (size_t i = 0; i < wanted.size(); ++i) record.values[wanted[i] - 1] = query.value(3 + int(i)).toString();
    records->insert(folded, std::move(record));
  }
  return true;
}

namespace {
bool UpdateRecord(const QSqlDatabase& db, qint64 rowId, const std::vector<std::pair<int, QString>>& columns,
                  QString* reason, QSqlError* error = nullptr) {
  QStringList sets;
  for (const auto& [position, value] : columns) {
    (void)value;
    sets.append(Quoted(ColumnName(position)) + QStringLiteral(" = ?"));
  }
  QSqlQuery query(db);
  if (!query.prepare(QStringLiteral("update songinfo set ") + sets.join(QStringLiteral(", ")) +
                     QStringLiteral(" where rowid = ?"))) {
    *reason = Reason(query);
    if (error) *error = query.lastError();
    return false;
  }
  for (const auto& column : columns) query.addBindValue(Text(column.second));
  query.addBindValue(rowId);
  if (!query.exec()) {
    *reason = Reason(query);
    if (error) *error = query.lastError();
    return false;
  }
  return true;
}
}  // namespace

namespace {
// Sets the calling thread's busy timeout for the length of a call.
class ThreadBusyTimeout {
 public:
  explicit ThreadBusyTimeout(int ms) : before_(threadBusyTimeoutMs) { threadBusyTimeoutMs = ms; }
  ~ThreadBusyTimeout() { threadBusyTimeoutMs = before_; }
  ThreadBusyTimeout(const ThreadBusyTimeout&) = delete;
  ThreadBusyTimeout& operator=(const ThreadBusyTimeout&) = delete;

 private:
  int before_;
};

bool InsertRecord(const QSqlDatabase& db, const QStringList& values, QString* reason, QSqlError* error = nullptr,
                  qint64* rowId = nullptr) {
  QStringList marks;
  for (qsizetype i = 0; i < values.size(); ++i) marks.append(QStringLiteral("?"));
  QSqlQuery query(db);
  if (!query.prepare(QStringLiteral("insert into songinfo (") +
                     SongColumnNames().mid(0, kRowWrittenColumnCount).join(QStringLiteral(", ")) +
                     QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'))) {
    *reason = Reason(query);
    if (error) *error = query.lastError();
    return false;
  }
  for (const QString& value : values) query.addBindValue(Text(value));
  if (!query.exec()) {
    *reason = Reason(query);
    if (error) *error = query.lastError();
    return false;
  }
  if (rowId) *rowId = query.lastInsertId().toLongLong();
  return true;
}
}  // namespace

namespace {
// Moves every record's stored name from one folder base to the other (the
// audio folder changed), inside the caller's transaction. A table that
// cannot be read for any cause but a lock or the file's own failure has no
// name to move.
bool RebaseRecords(const QSqlDatabase& db, const QString& oldBase, const QString& newBase, QString* reason,
                   QSqlError* error) {
  std::vector<std::pair<qint64, QString>> stored;
  {
    QSqlQuery select(db);
    select.setForwardOnly(true);
    if (!select.exec(QStringLiteral("select rowid, SongFileName from songinfo order by rowid"))) {
      *reason = Reason(select);
      *error = select.lastError();
      return false;
    }
    while (select.next()) stored.emplace_back(select.value(0).toLongLong(), select.value(1).toString());
  }
  for (const auto& [rowId, path] : stored) {
    const QString absolute = GlobalMethods::GetAbsolutePath(oldBase, path);
    const QString rebased = GlobalMethods::SQLify(GlobalMethods::GetRelativePath(newBase, absolute));
    if (rebased != path && !UpdateRecord(db, rowId, {{ColSongFileName, rebased}}, reason, error)) return false;
  }
  return true;
}

// Whether the calling thread's connection still has the file at the path:
// one moved, deleted or replaced by another program since would take writes
// that no later start reads.
bool StillTheFile(const QString& connection, const QString& path) {
  if (threadConnectionsGone) return true;
  const auto opened = threadConnections.files.find(connection);
  if (opened == threadConnections.files.end()) return true;
  struct stat now {};
  return ::stat(QFile::encodeName(path).constData(), &now) == 0 && now.st_dev == opened->second.first &&
         now.st_ino == opened->second.second;
}

// Whether the engine's refusal is of the file as a whole, not of one record:
// every write would meet it, and it ends with the cause (space made, the
// file writable or back in its place).
bool IsFileFailure(const QSqlError& error) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
  if (!ok) return false;
  constexpr int kPerm = 3, kNoMem = 7, kReadOnly = 8, kIoErr = 10, kCorrupt = 11, kFull = 13, kCantOpen = 14,
                kProtocol = 15, kNoLfs = 22, kNotADb = 26;
  for (const int file : {kPerm, kNoMem, kReadOnly, kIoErr, kCorrupt, kFull, kCantOpen, kProtocol, kNoLfs, kNotADb})
    if (code == file) return true;
  return false;
}

// Marks the calling thread as one that tells its own failures, for a call.
class TellingItsOwn {
 public:
  TellingItsOwn() : before_(threadTellsItsOwn) { threadTellsItsOwn = true; }
  ~TellingItsOwn() { threadTellsItsOwn = before_; }
  TellingItsOwn(const TellingItsOwn&) = delete;
  TellingItsOwn& operator=(const TellingItsOwn&) = delete;

 private:
  bool before_;
};
}  // namespace

WriteOutcome SongStore::WriteKept(const std::vector<KeptWrite>& writes, bool waitForLock, QString* reason,
                                  bool addMissingFields, std::vector<size_t>* givenUp,
                                  std::vector<std::pair<size_t, SongRecord>>* keptStored) const {
  std::vector<size_t> refused;
  if (!givenUp) givenUp = &refused;
  givenUp->clear();
  const TellingItsOwn quiet;
  const ThreadBusyTimeout timeout(waitForLock ? kBusyTimeoutMs : 0);
  const std::lock_guard<std::mutex> committing(WritersCommit());
  if (!StillTheFile(ConnectionName(), path_)) CloseThisThread();
  const WriteOutcome outcome =
      WriteKeptOnce(writes, waitForLock, reason, addMissingFields, givenUp, keptStored, false);
  // The next try connects afresh: a file made writable again, or put back in
  // its place, is then opened as it now is.
  if (outcome == WriteOutcome::Failed) CloseThisThread();
  return outcome;
}

WriteOutcome SongStore::WriteKeptOnce(const std::vector<KeptWrite>& writes, bool waitForLock, QString* reason,
                                      bool addMissingFields, std::vector<size_t>* givenUp,
                                      std::vector<std::pair<size_t, SongRecord>>* keptStored,
                                      bool writeLockHeld) const {
  if (keptStored) keptStored->clear();
  auto failed = [&](const QString& text) {
    if (reason) *reason = text;
    qWarning("Song database %s: %s", qPrintable(path_), qPrintable(text));
    return WriteOutcome::Failed;
  };
  QString why;
  if (!Connect(&why)) return failed(why);
  // Another writer of this process (another store's): come back later
  // rather than queue behind it (Busy without a reason). A try made again
  // inside this one holds the lock already.
  if (!writeLockHeld && !WriteMutex().tryLock(waitForLock ? kBusyTimeoutMs : 0)) {
    if (reason) reason->clear();
    return WriteOutcome::Busy;
  }
  struct Unlock {
    bool held;
    ~Unlock() {
      if (held) WriteMutex().unlock();
    }
  } unlock{!writeLockHeld};
  const QSqlDatabase db = QSqlDatabase::database(ConnectionName(), false);
  auto busyOrFailed = [&](const QSqlError& error) {
    if (IsBusy(error)) {
      if (reason) *reason = Reason(error).isEmpty() ? QStringLiteral("locked") : Reason(error);
      return WriteOutcome::Busy;
    }
    return failed(Reason(error));
  };
  {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("begin immediate"))) return busyOrFailed(query.lastError());
  }
  auto undone = [&](const QSqlError& error) {
    QSqlQuery(db).exec(QStringLiteral("rollback"));
    return busyOrFailed(error);
  };
  if (addMissingFields) AddMissingFields();
  // Which kept writes' file the file's writes came from last.
  qint32 takenFile = 0;
  qint32 markFile = 0;
  if (std::any_of(writes.begin(), writes.end(), [](const KeptWrite& w) { return w.keptFileId != 0; })) {
    QSqlQuery version(db);
    if (!version.exec(QStringLiteral("pragma user_version")) || !version.next()) return undone(version.lastError());
    takenFile = version.value(0).toInt();
  }
  QSqlQuery statement(db);
  for (size_t index = 0; index < writes.size(); ++index) {
    const KeptWrite& write = writes[index];
    if (write.wholeRow && write.values.size() != kRowWrittenColumnCount) continue;
    if (givenUp && std::find(givenUp->begin(), givenUp->end(), index) != givenUp->end()) continue;
    // Written already, from the same kept file, at an earlier start.
    if (write.keptFileId != 0 && write.keptFileId == takenFile) continue;
    if (!statement.exec(QStringLiteral("savepoint ") + kWriteSavepoint)) return undone(statement.lastError());
    SongRecord record;
    QString failure;
    QSqlError error;
    bool busy = false;
    const Lookup found = write.IsRebase() || write.clearColumn != 0
                             ? Lookup::NotFound
                             : Find(write.key, &write.type, &record, &failure, &busy);
    if (found == Lookup::Failed) {
      QSqlQuery(db).exec(QStringLiteral("rollback"));
      if (busy) {
        if (reason) *reason = failure;
        return WriteOutcome::Busy;
      }
      return failed(failure);
    }
    bool written = true;
    if (write.IsRebase()) {
      written = RebaseRecords(db, write.rebaseFrom, write.rebaseTo, &failure, &error);
    } else if (write.clearColumn != 0) {
      // A table of an older file that lacks the column has nothing to empty.
      const QString column = ColumnName(write.clearColumn);
      if (!column.isEmpty() && FieldNames().contains(column, Qt::CaseInsensitive)) {
        QSqlQuery clear(db);
        written = clear.exec(QStringLiteral("update songinfo set %1 = ''").arg(Quoted(column)));
        if (!written) {
          failure = Reason(clear);
          error = clear.lastError();
        }
      }
    } else if (found == Lookup::Found) {
      std::vector<std::pair<int, QString>> columns = write.columns;
      if (write.wholeRow && !write.keepStored) {
        // The row's columns, and beside them what no row holds (a view's
        // layout) handed with it.
        columns.clear();
        for (int position = 1; position <= kRowWrittenColumnCount; ++position)
          columns.emplace_back(position, write.values.at(position - 1));
        for (const auto& column : write.columns)
          if (column.first > kRowWrittenColumnCount) columns.push_back(column);
      }
      if (write.keepStored)
        for (auto& [position, value] : columns)
          if (position == ColCount)
            value = QString::number(record.Value(ColCount).toLongLong() + value.toLongLong() - write.countBase);
      if (!columns.empty()) written = UpdateRecord(db, record.rowId, columns, &failure, &error);
      if (written && write.keepStored && keptStored) {
        for (const auto& [position, value] : columns)
          if (position >= 1 && position <= record.values.size()) record.values[position - 1] = value;
        keptStored->emplace_back(index, record);
      }
    } else if (write.wholeRow) {
      qint64 added = -1;
      written = InsertRecord(db, write.values, &failure, &error, &added);
      // A view's layout handed with the row goes into the record just made.
      std::vector<std::pair<int, QString>> beside;
      for (const auto& column : write.columns)
        if (column.first > kRowWrittenColumnCount) beside.push_back(column);
      if (written && !beside.empty()) written = UpdateRecord(db, added, beside, &failure, &error);
    }
    if (written) {
      statement.exec(QStringLiteral("release ") + kWriteSavepoint);
      if (write.keptFileId != 0) markFile = write.keptFileId;
      continue;
    }
    // What the file as a whole refuses (a full disk, the file read-only or
    // gone, a lock) keeps every write for the next try.
    if (IsBusy(error) || IsFileFailure(error)) return undone(error);
    // What this record alone is refused (a rule of the file's own) is given
    // up and told, the others written; a refusal that ended the whole
    // transaction has them tried again without it.
    if (givenUp) givenUp->push_back(index);
    WriteFailedLater(failure);
    if (!statement.exec(QStringLiteral("rollback to ") + kWriteSavepoint)) {
      QSqlQuery(db).exec(QStringLiteral("rollback"));
      return WriteKeptOnce(writes, waitForLock, reason, false, givenUp, keptStored, true);
    }
    statement.exec(QStringLiteral("release ") + kWriteSavepoint);
  }
  if (markFile != 0) {
    QSqlQuery mark(db);
    if (!mark.exec(QStringLiteral("pragma user_version = %1").arg(markFile))) return undone(mark.lastError());
  }
  // A connection that is reading keeps the commit from going through.
  QSqlQuery commit(db);
  if (!commit.exec(QStringLiteral("commit"))) return undone(commit.lastError());
  return WriteOutcome::Written;
}

void NoteSongWritesWaiting(bool waiting) { songWritesWaiting = waiting; }

// --- problems -------------------------------------------------------------

std::function<bool()>& PerformanceIsRunning = state.PerformanceIsRunning;

void ReportDatabaseProblem(const QString& text) {
  if (threadTellsItsOwn) {
    qWarning("%s", qPrintable(text));
    return;
  }
  {
    // Once per problem: the reason on the lines after it may come in other
    // words from another statement that met the same problem.
    const QString problem = text.section(QLatin1Char('\n'), 0, 0);
    QMutexLocker lock(&reportedMutex);
    if (Reported().contains(problem)) return;
    Reported().insert(problem);
  }
  qWarning("%s", qPrintable(text));
  // Always from the event loop: the reporting operation may hold a lock or
  // a transaction, and another thread must never wait for the box.
  // Read there, on the user interface's thread, where it is installed.
  platform::Mailbox::ToProgram([text] { Notice()(text); });
}

ProblemNotice InstallProblemNotice(ProblemNotice notice) {
  return Notice().Install(std::move(notice));
}

void ForgetReportedProblems() {
  QMutexLocker lock(&reportedMutex);
  Reported().clear();
}

void TellWritesKept(const QString& text) {
  qWarning("%s", qPrintable(text));
  platform::Mailbox::ToProgram([text] { KeptWritesNotice()(text); });
}

ProblemNotice InstallKeptWritesNotice(ProblemNotice notice) { return KeptWritesNotice().Install(std::move(notice)); }

void TellKeptWritesWritten() {
  platform::Mailbox::ToProgram([] { KeptWritesWrittenNotice()(); });
}

EndedNotice InstallKeptWritesWrittenNotice(EndedNotice notice) {
  return KeptWritesWrittenNotice().Install(std::move(notice));
}

}  // namespace DatabaseModule
