#pragma once
// Song records put in the database by tests the way the program puts them
// there: handed to the song writer, which is then waited for, or (records a
// test keys itself) written by the store's one writer of records, the song
// writer's. For fixtures (a record a test starts from) and for the checks of
// what a write leaves in the file.
#include <QString>
#include <QStringList>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/FolderItem.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SongDatabase.h"
#include "playlist/SongWrites.h"

namespace testsupport {

namespace songrecords {
inline constexpr int kReferenceColumn = 6;
inline constexpr int kTypeColumn = 31;

// The song file the row names.
inline platform::FolderItem FileOf(const QStringList& row) {
  return DatabaseModule::ResolveSongReference(row.value(kReferenceColumn));
}

// The record of the row's song as the file holds it now. A look that meets
// a commit of the writer's (another thread's writes) is made again: only a
// file that stays unreadable answers Failed.
inline DatabaseModule::Lookup StoredRecordOf(const QStringList& row, DatabaseModule::SongRecord* record) {
  const platform::FolderItem file = FileOf(row);
  if (!DatabaseModule::SongDatabase() || file.IsNull()) return DatabaseModule::Lookup::NotFound;
  const QString type = row.value(kTypeColumn);
  DatabaseModule::Lookup found = DatabaseModule::Lookup::Failed;
  for (int look = 0; look < 3 && found == DatabaseModule::Lookup::Failed; ++look) {
    if (look > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    found = DatabaseModule::FindSong(DatabaseModule::SongKeyOf(file), &type, record);
  }
  return found;
}
}  // namespace songrecords

// The row's whole record (updated, or added when missing), as a playlist
// row's save hands it over: true once the file holds the row's values in the
// record of its song (the writer has written them).
inline bool WriteSongRow(const QStringList& row) {
  DatabaseModule::KeepSongRow(row);
  DatabaseModule::FlushSongWrites();
  DatabaseModule::SongRecord record;
  if (songrecords::StoredRecordOf(row, &record) != DatabaseModule::Lookup::Found) return false;
  const QStringList values = DatabaseModule::RecordValuesFromRow(row, DatabaseModule::SongKeyOf(songrecords::FileOf(row)));
  return record.values.mid(0, DatabaseModule::kRowWrittenColumnCount) == values;
}

// Writes of the given table positions of the row's existing record, from its
// cells, as a setting changed on a row hands them over (never adding a
// record): Found once the file holds them, NotFound when there is no record
// to write into, Failed when it does not hold them (the writer keeps them)
// or cannot be read.
inline DatabaseModule::Lookup WriteSongColumns(const QStringList& row, const std::vector<int>& positions) {
  DatabaseModule::KeepSongColumns(row, positions);
  DatabaseModule::FlushSongWrites();
  DatabaseModule::SongRecord record;
  const DatabaseModule::Lookup found = songrecords::StoredRecordOf(row, &record);
  if (found != DatabaseModule::Lookup::Found) return found;
  for (const int position : positions)
    if (record.Value(position) != row.value(DatabaseModule::RowColumnForPosition(position)))
      return DatabaseModule::Lookup::Failed;
  return DatabaseModule::Lookup::Found;
}

// A library view's layout (library row 0-3) as the view's save hands it
// over: the view's column emptied in every record, then each row's layout
// cell written into its song's. True once written.
inline bool WriteViewLayout(int libraryRow, const std::vector<QStringList>& rows) {
  if (libraryRow < 0 || libraryRow > 3) return false;
  DatabaseModule::KeepViewLayout(libraryRow, rows);
  return DatabaseModule::FlushSongWrites();
}

// For records a test keys itself (no playlist row, no song file): a record's
// whole row (positions 1-26 in `values`, as RecordValuesFromRow gives them,
// the key and type among them) written into `store` by the store's one
// writer of records, as the song writer writes it: the record of the key and
// type updated, or added when missing. True once written; otherwise the
// engine's reason in `reason`.
inline bool WriteRecordValues(const DatabaseModule::SongStore& store, const QStringList& values,
                              QString* reason = nullptr) {
  DatabaseModule::KeptWrite write;
  write.key = values.value(DatabaseModule::ColSongFileName - 1);
  write.type = values.value(DatabaseModule::ColType - 1);
  write.wholeRow = true;
  write.values = values;
  return store.WriteKept({write}, true, reason) == DatabaseModule::WriteOutcome::Written;
}

// The same for columns (position, text) of the record of `key` and `type`,
// which it never adds.
inline DatabaseModule::WriteOutcome WriteRecordColumns(const DatabaseModule::SongStore& store, const QString& key,
                                                       const QString& type,
                                                       std::vector<std::pair<int, QString>> columns,
                                                       QString* reason = nullptr) {
  DatabaseModule::KeptWrite write;
  write.key = key;
  write.type = type;
  write.columns = std::move(columns);
  return store.WriteKept({write}, true, reason);
}

}  // namespace testsupport
