// Promise of the song database's reads, on the file as the program opens it
// (checked, and rebuilt when damaged): whatever the table's columns (an
// extra one, another order, one missing) and whatever damage the file had,
// every read of a record gives each value from the column of its name, and
// the start-up read and the lookup agree on which record is a song's.
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include <QFile>

#include "fuzz/FuzzChecks.h"
#include "playlist/SongDatabase.h"
#include "playlist/SongDatabaseCheck.h"

namespace fuzzchecks {

namespace {

namespace db = DatabaseModule;

// Records looked at in one input: enough for any table a fuzzer makes.
constexpr int kMostRecords = 64;

// The file read by a connection of the check's own, each value by name.
class DirectRead {
 public:
  explicit DirectRead(const QString& path) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
    d.setDatabaseName(path);
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    open_ = d.open();
  }
  ~DirectRead() {
    { QSqlDatabase::database(kName, false).close(); }
    QSqlDatabase::removeDatabase(kName);
  }
  bool IsOpen() const { return open_; }
  QStringList Columns() const {
    QStringList names;
    QSqlQuery q(QSqlDatabase::database(kName, false));
    if (!q.exec(QStringLiteral("pragma table_info(songinfo)"))) return names;
    while (q.next()) names.append(q.value(1).toString());
    return names;
  }
  std::vector<qint64> RowIds() const {
    std::vector<qint64> ids;
    QSqlQuery q(QSqlDatabase::database(kName, false));
    if (!q.exec(QStringLiteral("select rowid from songinfo order by rowid limit %1").arg(kMostRecords))) return ids;
    while (q.next()) ids.push_back(q.value(0).toLongLong());
    return ids;
  }
  // The 30 values of the record by the program's column names, "" for a
  // column the table lacks; nullopt when it cannot be read.
  std::optional<QStringList> Values(qint64 rowId, const QStringList& present) const {
    QStringList values;
    for (const QString& name : db::SongColumnNames()) {
      if (!present.contains(name, Qt::CaseInsensitive)) {
        values.append(QString());
        continue;
      }
      QSqlQuery q(QSqlDatabase::database(kName, false));
      if (!q.exec(QStringLiteral("select \"%1\" from songinfo where rowid = %2").arg(name).arg(rowId)) || !q.next())
        return std::nullopt;
      values.append(q.value(0).toString());
    }
    return values;
  }
  // The record's key and type, when both are text (the lookups' domain).
  std::optional<std::pair<QString, QString>> KeyAndType(qint64 rowId) const {
    QSqlQuery q(QSqlDatabase::database(kName, false));
    if (!q.exec(QStringLiteral("select SongFileName, Type from songinfo where rowid = %1").arg(rowId)) || !q.next())
      return std::nullopt;
    // The driver gives NULL as a null text.
    if (q.value(0).isNull() || q.value(1).isNull() || q.value(0).typeId() != QMetaType::QString ||
        q.value(1).typeId() != QMetaType::QString)
      return std::nullopt;
    return std::make_pair(q.value(0).toString(), q.value(1).toString());
  }

 private:
  static inline const QString kName = QStringLiteral("fuzz-songdb-direct");
  bool open_ = false;
};

}  // namespace

QString CheckSongDatabase(const uint8_t* data, size_t size) {
  const QString path = WriteScratchFile(QStringLiteral(".db"), data, size);
  // As the program opens it: a damaged file is kept aside and rebuilt first,
  // one that cannot be read (or rebuilt) is not opened at all.
  const db::FileOpening opening = db::PrepareFile(path);
  if (!opening.rebuild.keptCopy.isEmpty()) {
    QFile::remove(opening.rebuild.keptCopy);
    QFile::remove(opening.rebuild.keptCopy + QStringLiteral("-journal"));
  }
  if (opening.health.kind == db::FileHealth::Kind::Unreadable) return {};
  if (opening.health.kind == db::FileHealth::Kind::Damaged) {
    if (!opening.rebuild.rebuilt) return {};
    if (db::CheckFile(path).kind != db::FileHealth::Kind::Sound) return QStringLiteral("the rebuilt file is damaged");
  }
  const DirectRead direct(path);
  if (!direct.IsOpen()) return {};
  const QStringList present = direct.Columns();
  if (!present.contains(QStringLiteral("SongFileName"), Qt::CaseInsensitive) ||
      !present.contains(QStringLiteral("Type"), Qt::CaseInsensitive))
    return {};

  const db::SongStore store(path, db::SongStore::Access::ReadOnly);
  std::vector<int> positions;
  for (int p = 1; p <= db::kSongColumnCount; ++p) positions.push_back(p);
  QHash<QString, db::SongRecord> all;
  const bool readAll = store.ReadAll(positions, &all);

  for (const qint64 rowId : direct.RowIds()) {
    const auto values = direct.Values(rowId, present);
    if (!values) continue;
    // What each read of the store gave for this record, by row id.
    for (const db::SongRecord& record : std::as_const(all)) {
      if (record.rowId == rowId && record.values != *values)
        return QStringLiteral("the start-up read gave a record's values from other columns");
    }
    const auto keyAndType = direct.KeyAndType(rowId);
    if (!keyAndType) continue;
    const auto& [key, type] = *keyAndType;
    db::SongRecord found;
    if (store.Find(key, &type, &found) != db::Lookup::Found) {
      if (readAll && all.contains(db::SongStore::FoldedKey(key, type)))
        return QStringLiteral("the lookup misses a record the start-up read gives");
      continue;
    }
    const auto foundValues = direct.Values(found.rowId, present);
    if (foundValues && found.values != *foundValues)
      return QStringLiteral("the lookup gave a record's values from other columns");
    if (readAll && found.rowId == rowId && !all.contains(db::SongStore::FoldedKey(key, type)))
      return QStringLiteral("the start-up read left out a record the lookup finds first");
  }
  return {};
}

}  // namespace fuzzchecks
