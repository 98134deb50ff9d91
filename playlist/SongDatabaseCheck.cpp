#include "playlist/SongDatabaseCheck.h"

#include <stdio.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "platform/Mailbox.h"
#include "platform/ModuleState.h"
#include "platform/WorkQueue.h"
#include "playlist/SongDatabase.h"

namespace DatabaseModule {

namespace {

// As long as every connection of the song database waits for another
// process's write.
constexpr int kCheckBusyTimeoutMs = 1000;

std::atomic<quint64> nextCheckSerial{1};

// The engine's primary result codes that say what a failed statement met.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

int PrimaryCode(const QSqlError& error) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok);
  return ok ? code & 0xff : -1;
}

// A file that is no database is as lost as a damaged one: both are kept
// aside and a sound file made in their place.
bool IsDamage(const QSqlError& error) {
  const int code = PrimaryCode(error);
  return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

bool IsLocked(const QSqlError& error) {
  constexpr int kSqliteBusy = 5, kSqliteLocked = 6;
  const int code = PrimaryCode(error);
  return code == kSqliteBusy || code == kSqliteLocked;
}

// A connection of its own to one file, for the length of one task on the
// calling thread.
class OwnConnection {
 public:
  explicit OwnConnection(const QString& path) : name_(QStringLiteral("quorvane-songdb-check-%1").arg(nextCheckSerial++)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kCheckBusyTimeoutMs));
    if (!db.open()) error_ = db.lastError();
  }
  ~OwnConnection() {
    { QSqlDatabase::database(name_, false).close(); }
    QSqlDatabase::removeDatabase(name_);
  }
  OwnConnection(const OwnConnection&) = delete;
  OwnConnection& operator=(const OwnConnection&) = delete;

  bool IsOpen() const { return error_.type() == QSqlError::NoError; }
  const QSqlError& OpenError() const { return error_; }
  QSqlDatabase Database() const { return QSqlDatabase::database(name_, false); }

 private:
  QString name_;
  QSqlError error_;
};

QString Quoted(const QString& name) {
  QString escaped = name;
  escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The engine's findings name an index ("row 28 missing from index X",
// "wrong # of entries in index X") or a page of any tree ("On tree page 5
// cell 14: ..."); only the first kind is mended by making the index again.
bool FindingsAreAboutIndexesOnly(const QStringList& findings) {
  if (findings.isEmpty()) return false;
  for (const QString& line : findings)
    if (!line.contains(QLatin1String(" index "))) return false;
  return true;
}

FileHealth CheckOpen(const QSqlDatabase& db) {
  FileHealth health;
  QSqlQuery query(db);
  query.setForwardOnly(true);
  QStringList findings;
  bool ran = query.exec(QStringLiteral("pragma integrity_check"));
  if (ran) {
    while (query.next()) findings.append(query.value(0).toString());
    // A step that fails ends the rows early: the check met what it could not read.
    if (query.lastError().type() != QSqlError::NoError) ran = false;
  }
  if (!ran) {
    const QSqlError error = query.lastError();
    findings.removeAll(QStringLiteral("*** in database main ***"));
    if (IsDamage(error)) {
      health.kind = FileHealth::Kind::Damaged;
      health.notADatabase = PrimaryCode(error) == kSqliteNotADatabase;
      findings.append(error.databaseText());
      health.finding = findings.join(QLatin1Char('\n'));
    } else {
      health.kind = FileHealth::Kind::Unreadable;
      health.locked = IsLocked(error);
      health.finding = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    }
    return health;
  }
  if (findings == QStringList{QStringLiteral("ok")}) {
    QSqlQuery table(db);
    table.setForwardOnly(true);
    if (!table.exec(QStringLiteral(
            "select count(*) from sqlite_master where type = 'table' and name = 'songinfo' collate nocase")) ||
        !table.next()) {
      const QSqlError error = table.lastError();
      health.kind = FileHealth::Kind::Unreadable;
      health.locked = IsLocked(error);
      health.finding = error.databaseText().isEmpty() ? error.text() : error.databaseText();
      return health;
    }
    if (table.value(0).toLongLong() == 0) {
      health.kind = FileHealth::Kind::Damaged;
      health.noSongTable = true;
      health.finding = QStringLiteral("no table songinfo");
      return health;
    }
    health.kind = FileHealth::Kind::Sound;
    return health;
  }
  findings.removeAll(QStringLiteral("*** in database main ***"));
  health.kind = FileHealth::Kind::Damaged;
  health.indexOnly = FindingsAreAboutIndexesOnly(findings);
  health.finding = findings.join(QLatin1Char('\n'));
  return health;
}

// A name beside the file for its kept copy that nothing has yet.
QString FreeCopyName(const QString& path) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
  const QString base = path + QStringLiteral(" (damaged ") + stamp;
  QString name = base + QLatin1Char(')');
  for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-journal")); ++n)
    name = base + QStringLiteral(" %1)").arg(n);
  return name;
}

// Copies the file aside (temporary file, then rename); "" with `reason` set
// when it could not be copied.
QString KeepCopy(const QString& path, QString* reason) {
  const QString copy = FreeCopyName(path);
  if (!platform::FolderItem(path).CopyFileTo(platform::FolderItem(copy))) {
    *reason = platform::LastFileError();
    if (reason->isEmpty()) *reason = QStringLiteral("the copy could not be made");
    return {};
  }
  return copy;
}

// The rows of one table that can be read, copied into the same table of
// `to`. The table's tree is walked in storage order (no search by row id,
// which a damaged tree misleads) up to the first record that cannot be read,
// then backwards from its end down to it; the records in between are asked
// for one by one, by the row ids the walks and the indexes know. Each record
// keeps its row id unless another took it (a damaged tree can give two
// records the same one).
qint64 CopyReadableRows(const QSqlDatabase& from, const QSqlDatabase& to, const QString& table,
                        const QStringList& columns) {
  QStringList quoted;
  for (const QString& column : columns) quoted.append(Quoted(column));
  const QString selected = QStringLiteral("select rowid, ") + quoted.join(QStringLiteral(", ")) +
                           QStringLiteral(" from ") + Quoted(table);
  QStringList marks;
  for (qsizetype i = 0; i < columns.size(); ++i) marks.append(QStringLiteral("?"));
  QSqlQuery withId(to);
  withId.prepare(QStringLiteral("insert or ignore into ") + Quoted(table) + QStringLiteral(" (rowid, ") +
                 quoted.join(QStringLiteral(", ")) + QStringLiteral(") values (?, ") + marks.join(QStringLiteral(", ")) +
                 QLatin1Char(')'));
  QSqlQuery withoutId(to);
  withoutId.prepare(QStringLiteral("insert into ") + Quoted(table) + QStringLiteral(" (") +
                    quoted.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                    marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
  QSet<qint64> copied;
  qint64 count = 0;
  auto copy = [&](const QSqlQuery& row) {
    const qint64 rowId = row.value(0).toLongLong();
    if (!copied.contains(rowId)) {
      withId.addBindValue(rowId);
      for (qsizetype i = 0; i < columns.size(); ++i) withId.addBindValue(row.value(int(i) + 1));
      if (!withId.exec()) return;
    }
    if (copied.contains(rowId) || withId.numRowsAffected() == 0) {
      // Taken by a record copied with another id: it gets a new one.
      for (qsizetype i = 0; i < columns.size(); ++i) withoutId.addBindValue(row.value(int(i) + 1));
      if (!withoutId.exec()) return;
    }
    copied.insert(rowId);
    ++count;
  };
  {
    QSqlQuery forwards(from);
    forwards.setForwardOnly(true);
    if (forwards.exec(selected)) {
      while (forwards.next()) copy(forwards);
      if (forwards.lastError().type() == QSqlError::NoError) return count;
    }
  }
  {
    QSqlQuery backwards(from);
    backwards.setForwardOnly(true);
    if (backwards.exec(selected + QStringLiteral(" order by rowid desc"))) {
      while (backwards.next() && !copied.contains(backwards.value(0).toLongLong())) copy(backwards);
    }
  }
  QList<qint64> known;
  {
    // The engine answers this from an index when it can: another tree.
    QSqlQuery ids(from);
    ids.setForwardOnly(true);
    if (ids.exec(QStringLiteral("select rowid from ") + Quoted(table)))
      while (ids.next()) known.append(ids.value(0).toLongLong());
  }
  QSqlQuery one(from);
  one.setForwardOnly(true);
  one.prepare(selected + QStringLiteral(" where rowid = ?"));
  for (const qint64 rowId : std::as_const(known)) {
    if (copied.contains(rowId)) continue;
    one.addBindValue(rowId);
    if (one.exec() && one.next()) copy(one);
    one.finish();
  }
  return count;
}

// The tables and indexes of the damaged file, as its schema names them;
// the song table as the program makes it when the schema cannot be read.
struct Schema {
  QList<std::pair<QString, QString>> tables;  // name, statement
  QStringList indexes;                        // statements
};

Schema ReadSchema(const QSqlDatabase& db) {
  Schema schema;
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (query.exec(QStringLiteral("select type, name, sql from sqlite_master where sql is not null order by rowid"))) {
    while (query.next()) {
      const QString type = query.value(0).toString();
      const QString name = query.value(1).toString();
      if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) continue;
      if (type == QLatin1String("table"))
        schema.tables.append({name, query.value(2).toString()});
      else if (type == QLatin1String("index"))
        schema.indexes.append(query.value(2).toString());
    }
  }
  bool hasSongTable = false;
  for (const auto& table : schema.tables) hasSongTable |= table.first.compare(QLatin1String("songinfo"), Qt::CaseInsensitive) == 0;
  if (!hasSongTable) {
    schema.tables.append({QStringLiteral("songinfo"), CreateTableStatement()});
    schema.indexes.append(CreateIndexStatement());
  }
  return schema;
}

QStringList ColumnsOf(const QSqlDatabase& db, const QString& table) {
  QStringList names;
  QSqlQuery query(db);
  if (query.exec(QStringLiteral("pragma table_info(%1)").arg(Quoted(table))))
    while (query.next()) names.append(query.value(1).toString());
  return names;
}

QString EngineText(const QSqlError& error) { return error.databaseText().isEmpty() ? error.text() : error.databaseText(); }

// Builds the new file at `fresh` from what `path` lets read.
bool BuildFrom(const QString& path, const QString& fresh, Rebuild* result) {
  OwnConnection from(path);
  OwnConnection to(fresh);
  if (!from.IsOpen() || !to.IsOpen()) {
    result->reason = EngineText(from.IsOpen() ? to.OpenError() : from.OpenError());
    return false;
  }
  const QSqlDatabase source = from.Database();
  const QSqlDatabase target = to.Database();
  const Schema schema = ReadSchema(source);
  QSqlQuery statement(target);
  if (!statement.exec(QStringLiteral("begin"))) {
    result->reason = EngineText(statement.lastError());
    return false;
  }
  for (const auto& [name, create] : schema.tables) {
    if (!statement.exec(create)) {
      result->reason = EngineText(statement.lastError());
      return false;
    }
    QStringList columns = ColumnsOf(source, name);
    if (columns.isEmpty()) columns = ColumnsOf(target, name);
    const qint64 copied = CopyReadableRows(source, target, name, columns);
    if (name.compare(QLatin1String("songinfo"), Qt::CaseInsensitive) == 0) result->records = copied;
  }
  // Made after the records, from them; one that cannot be made (a unique
  // index over records the damage doubled) is left out rather than the file.
  bool songIndex = false;
  for (const QString& create : schema.indexes) {
    if (statement.exec(create))
      songIndex |= create.contains(QLatin1String("songinfo"), Qt::CaseInsensitive);
    else
      qWarning("Song database %s: an index was left out of the rebuilt file: %s", qPrintable(path),
               qPrintable(EngineText(statement.lastError())));
  }
  if (!songIndex) statement.exec(CreateIndexStatement());
  // The header's user version is the id of the kept writes' file whose
  // writes the file took last (SongStore::WriteKept). Without it a kept file
  // that could not be removed would be written again at the next start, over
  // the newer counts the records carried here hold.
  {
    QSqlQuery version(source);
    if (version.exec(QStringLiteral("pragma user_version")) && version.next()) {
      const qint64 taken = version.value(0).toLongLong();
      if (taken != 0 && !statement.exec(QStringLiteral("pragma user_version = %1").arg(taken)))
        qWarning("Song database %s: the rebuilt file could not keep the id of the writes it took last: %s",
                 qPrintable(path), qPrintable(EngineText(statement.lastError())));
    }
  }
  if (!statement.exec(QStringLiteral("commit"))) {
    result->reason = EngineText(statement.lastError());
    return false;
  }
  const FileHealth rebuilt = CheckOpen(target);
  if (rebuilt.kind != FileHealth::Kind::Sound) {
    result->reason = rebuilt.finding;
    return false;
  }
  return true;
}

// Moves a journal the damaged file leaves beside it to its kept copy, so
// that the engine never plays it into the rebuilt file.
void MoveJournalsAside(const QString& path, const QString& copy) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const QString journal = path + QLatin1String(suffix);
    if (!QFileInfo::exists(journal)) continue;
    if (copy.isEmpty() || !QFile::rename(journal, copy + QLatin1String(suffix))) QFile::remove(journal);
  }
}

bool MendIndexes(const QString& path, Rebuild* result) {
  OwnConnection connection(path);
  if (!connection.IsOpen()) return false;
  QSqlQuery query(connection.Database());
  if (!query.exec(QStringLiteral("reindex"))) return false;
  if (CheckOpen(connection.Database()).kind != FileHealth::Kind::Sound) return false;
  if (query.exec(QStringLiteral("select count(*) from songinfo")) && query.next())
    result->records = query.value(0).toLongLong();
  return true;
}

// The check made ahead runs on a work queue of its own (a long check of a
// large file must not hold up other work). One at a time: a later ask
// replaces the outcome of an earlier one.
struct Ahead {
  platform::WorkQueue work{platform::WorkQueue::Options{"quorvane-dbcheck", false}};
  quint64 serial = 0;  // of the latest ask
  QString path;        // of the latest ask; empty when none waits to be taken
  bool done = false;   // its check has ended: `health` holds the outcome
  FileHealth health;
  // Given by a taker that did not wait for the check: gets the outcome on
  // the program's thread.
  std::function<void(const FileHealth&)> late;
};
QMutex aheadMutex;
Ahead& TheAhead() {
  static Ahead ahead;
  return ahead;
}

// A check still running is waited for: its connection and its files are
// its own until it ends.
platform::ModuleReset reset("DatabaseModule.SongDatabaseCheck", [] {
  Ahead& ahead = TheAhead();
  ahead.work.Shutdown(platform::WorkQueue::Leftover::Drop);
  QMutexLocker lock(&aheadMutex);
  ahead.path.clear();
  ahead.done = false;
  ahead.health = FileHealth();
  ahead.late = nullptr;
});

// As large as the file, so that the check's walk of each index against its
// table finds every page in memory after its first read (the engine's
// default cache, 2 MB, holds a small part of a large file, and the walk then
// reads the same pages again and again); no larger than kCheckCacheCapKiB.
// Sized from the file's length, which asks nothing of the engine (a page
// count would meet another program's lock once more). In KiB, with room for
// the cache's own overhead per page.
constexpr qint64 kCheckCacheCapKiB = 192 * 1024;

qint64 CheckCacheKiB(qint64 fileBytes) {
  const qint64 fileKiB = std::max<qint64>(0, fileBytes) / 1024;
  return std::min(kCheckCacheCapKiB, fileKiB + fileKiB / 8 + 512);
}

}  // namespace

qint64 CheckCacheKiBForFile(qint64 fileBytes) { return CheckCacheKiB(fileBytes); }

FileHealth CheckFile(const QString& path) {
  OwnConnection connection(path);
  if (!connection.IsOpen()) {
    FileHealth health;
    health.finding = EngineText(connection.OpenError());
    return health;
  }
  const qint64 cacheKiB = CheckCacheKiB(QFileInfo(path).size());
  QSqlQuery sizing(connection.Database());
  sizing.exec(QStringLiteral("pragma cache_size = -%1").arg(cacheKiB));
  return CheckOpen(connection.Database());
}

Rebuild RebuildFile(const QString& path, const FileHealth& health) {
  Rebuild result;
  result.keptCopy = KeepCopy(path, &result.reason);
  if (result.keptCopy.isEmpty()) return result;  // nothing is changed without a copy to go back to
  if (health.indexOnly && MendIndexes(path, &result)) {
    result.rebuilt = true;
    result.indexOnly = true;
    return result;
  }
  // Written beside it and put in its place whole, as every save is.
  const QString fresh = path + QStringLiteral(".rebuilding");
  QFile::remove(fresh);
  QFile::remove(fresh + QStringLiteral("-journal"));
  if (!BuildFrom(path, fresh, &result)) {
    QFile::remove(fresh);
    QFile::remove(fresh + QStringLiteral("-journal"));
    if (result.reason.isEmpty()) result.reason = QStringLiteral("the new file could not be written");
    return result;
  }
  MoveJournalsAside(path, result.keptCopy);
  if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
    result.reason = platform::SystemErrorText(errno);
    QFile::remove(fresh);
    return result;
  }
  result.rebuilt = true;
  return result;
}

FileOpening PrepareFile(const QString& path) { return PrepareChecked(path, CheckFile(path)); }

FileOpening PrepareChecked(const QString& path, const FileHealth& health) {
  FileOpening opening;
  opening.health = health;
  if (opening.health.kind == FileHealth::Kind::Damaged) opening.rebuild = RebuildFile(path, opening.health);
  return opening;
}

void PrepareFileAhead(const QString& path) {
  if (!QFileInfo(path).isFile()) return;
  Ahead& ahead = TheAhead();
  QMutexLocker lock(&aheadMutex);
  const quint64 serial = ++ahead.serial;
  ahead.path = path;
  ahead.done = false;
  ahead.health = FileHealth();
  ahead.late = nullptr;
  // Only checked: a damaged file is rebuilt by whoever takes the outcome,
  // once no connection has the file open (the taker may have opened it
  // while the check ran).
  ahead.work.Post([path, serial] {
    FileHealth health = CheckFile(path);
    Ahead& ahead = TheAhead();
    QMutexLocker lock(&aheadMutex);
    if (ahead.serial != serial) return;  // a later ask replaced this one
    if (ahead.late) {
      platform::Mailbox::ToProgram([late = std::exchange(ahead.late, nullptr), health] { late(health); });
      ahead.path.clear();
      return;
    }
    ahead.done = true;
    ahead.health = std::move(health);
  });
}

bool TakePreparedFile(const QString& path, FileOpening* opening, std::function<void(const FileHealth&)> late) {
  Ahead& ahead = TheAhead();
  std::optional<FileHealth> taken;
  {
    QMutexLocker lock(&aheadMutex);
    if (!ahead.path.isEmpty() && ahead.path == path && !ahead.done && late) {
      ahead.late = std::move(late);
      return false;
    }
    const QString asked = std::exchange(ahead.path, QString());
    if (!asked.isEmpty() && asked == path && ahead.done) taken = ahead.health;
    // A check still running for it is of no use now: its outcome is dropped.
    ++ahead.serial;
    ahead.done = false;
  }
  // A check that could not read the file is tried again, now that the file
  // may be free; one that met another program's lock is not: the start must
  // not wait for that lock a second time.
  if (taken && (taken->kind != FileHealth::Kind::Unreadable || taken->locked))
    *opening = PrepareChecked(path, *taken);
  else
    *opening = PrepareFile(path);
  return true;
}

bool IsPreparedAhead(const QString& path) {
  QMutexLocker lock(&aheadMutex);
  return !path.isEmpty() && TheAhead().path == path;
}

platform::WorkQueue& CheckAheadJobs() { return TheAhead().work; }

}  // namespace DatabaseModule
