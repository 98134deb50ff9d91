// The song database: file and table, key and lookup, whole-row and
// single-column writes, button-view layouts, re-basing, and a database that
// is damaged, read-only or locked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QtCore/qtestsupport_core.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <chrono>
#include <thread>
#include <vector>

#include "app/ui/AudioFolderWindow.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/ui/SongDatabaseMessage.h"
#include "playlist/SongDatabase.h"
#include "playlist/SongDatabaseCheck.h"
#include "playlist/SongWrites.h"
#include "app/ui/AlertWindows.h"
#include "platform/Clock.h"
#include "platform/ModuleState.h"
#include "platform/WorkQueue.h"
#include "tests/support/LockingProgram.h"
#include "tests/support/SongRecordWrites.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;
namespace db = DatabaseModule;

namespace {

// A direct connection of the test's own, to look at the file as it is.
class RawFile {
 public:
  explicit RawFile(const QString& path) {
    static int serial = 0;
    name_ = QStringLiteral("raw-%1").arg(++serial);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    d.setDatabaseName(path);
    d.open();
  }
  ~RawFile() {
    { QSqlDatabase::database(name_, false).close(); }
    QSqlDatabase::removeDatabase(name_);
  }
  QSqlQuery Exec(const QString& statement) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.exec(statement);
    return q;
  }
  QStringList Column(const QString& statement) {
    QSqlQuery q = Exec(statement);
    QStringList values;
    while (q.next()) values.append(q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    return values;
  }
  int Count() { return Column(QStringLiteral("select count(*) from songinfo")).value(0).toInt(); }

 private:
  QString name_;
};

using testsupport::LockingProgram;

// Waits (within 20 s) for `done`, the queued notices delivered meanwhile.
bool Until(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    QCoreApplication::processEvents();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class SongDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    audio = FolderItem(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music/Audio")));
    audio.CreateAsFolder();
    GlobalMethods::TheAudioFolder = audio;
  }

  QString DatabasePath() const { return db::SongDatabaseFile().Path(); }

  // A song file below the test home (relative to it), created empty.
  static FolderItem Song(const QString& relative) { return FolderItem(testsupport::WriteFile(relative, "x")); }

  // A playlist row of 33 cells for the song, every cell a distinct text.
  static QStringList Row(const FolderItem& song, const QString& type = QStringLiteral("MP3")) {
    QStringList row;
    for (int c = 0; c < db::kPlaylistColumnCount; ++c) row.append(QStringLiteral("cell%1").arg(c));
    row[6] = platform::MakePersistentReference(song);
    row[31] = type;
    return row;
  }

  // Lets the queued problem reports reach the responder.
  static void DeliverReports() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  QStringList ShownTexts() const {
    QStringList texts;
    // A notice's first line and its reason, as the problem was told.
    for (const auto& shown : responder->shown) {
      QStringList lines = shown.texts;
      lines.removeAll(QString());
      texts += lines.join(QLatin1Char('\n'));
    }
    return texts;
  }
  // The system's words for an errno value, as a message gives them after its text.
  static QString Reason(int error) { return QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(error)); }

  void CreateAndOpen() {
    db::CreateNewDatabase();
    db::OpenDatabase();
    ASSERT_TRUE(db::SongDatabase());
  }

  Main app;
  FolderItem audio;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

// --- file and table ----------------------------------------------------------

TEST_F(SongDatabase, FirstStartCreatesFolderFileTableAndIndexAndTheSecondOpenAddsNothing) {
  ASSERT_FALSE(Main::DocumentTreeRoot().Exists());
  db::CreateNewDatabase();
  ASSERT_TRUE(db::SongDatabaseFile().Exists());
  db::OpenDatabase();
  ASSERT_TRUE(db::SongDatabase());
  EXPECT_EQ(db::DatabaseFields, db::SongColumnNames());

  RawFile raw(DatabasePath());
  QSqlQuery info = raw.Exec(QStringLiteral("pragma table_info(songinfo)"));
  QStringList types;
  while (info.next()) types.append(info.value(2).toString());
  EXPECT_EQ(types, QStringList(30, QStringLiteral("TEXT")));
  EXPECT_EQ(raw.Column(QStringLiteral("select name from sqlite_master where type = 'index'")),
            QStringList{QStringLiteral("IDX_FileNameAndType")});
  // The key lookup uses the index rather than reading the whole table.
  QSqlQuery planQuery = raw.Exec(QStringLiteral(
      "explain query plan select * from songinfo where SongFileName = 'a' COLLATE NOCASE and Type = 'MP3' "
      "COLLATE NOCASE"));
  QString detail;
  while (planQuery.next()) detail += planQuery.value(3).toString();
  EXPECT_TRUE(detail.contains(QStringLiteral("IDX_FileNameAndType"))) << detail.toStdString();
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(SongDatabase, AnExistingFileIsNeverRecreatedOrEmptied) {
  CreateAndOpen();
  ASSERT_TRUE(testsupport::WriteSongRow(Row(Song(QStringLiteral("Music/Audio/Song.mp3")))));
  db::CreateNewDatabase();
  db::OpenDatabase();
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Count(), 1);
}

TEST_F(SongDatabase, TextColumnsKeepNumberLikeTextsAsWritten) {
  CreateAndOpen();
  QStringList row = Row(Song(QStringLiteral("Music/Audio/Song.mp3")));
  row[27] = QStringLiteral("007");
  row[8] = QStringLiteral("+3");
  row[24] = QStringLiteral("1.50");
  row[5] = QStringLiteral("1e3");
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  db::GetDatabaseInfo(row[6]);
  EXPECT_EQ(db::Count, QStringLiteral("007"));
  EXPECT_EQ(db::Tuning, QStringLiteral("+3"));
  EXPECT_EQ(db::Length, QStringLiteral("1.50"));
  EXPECT_EQ(db::VolumeLevel, QStringLiteral("1e3"));
}

TEST_F(SongDatabase, AnOlderFileGetsTheFiveColumnsAppendedAndOldRecordsReadThemEmpty) {
  Main::DocumentTreeRoot().CreateAsFolder();
  {
    RawFile raw(DatabasePath());
    QStringList first25 = db::SongColumnNames().mid(0, 25);
    // A rating column in other letter case counts as present.
    raw.Exec(QStringLiteral("create table songinfo(") + first25.join(QStringLiteral(" string, ")) +
             QStringLiteral(" string, songrating string)"));
    raw.Exec(QStringLiteral("insert into songinfo (SongName, SongFileName, Type) values ('Old', 'Old.mp3', 'MP3')"));
  }
  db::OpenDatabase();
  ASSERT_TRUE(db::SongDatabase());
  QStringList expected = db::SongColumnNames();
  expected[25] = QStringLiteral("songrating");
  RawFile raw(DatabasePath());
  QStringList names;
  QSqlQuery info = raw.Exec(QStringLiteral("pragma table_info(songinfo)"));
  while (info.next()) names.append(info.value(1).toString());
  EXPECT_EQ(names, expected);

  Song(QStringLiteral("Music/Audio/Old.mp3"));
  db::SongRecord record;
  ASSERT_EQ(db::FindSong(QStringLiteral("Old.mp3"), nullptr, &record), db::Lookup::Found);
  EXPECT_EQ(record.Value(db::ColSongName), QStringLiteral("Old"));
  for (int position = db::ColSongRating; position <= db::ColTopSongsBVConfig; ++position)
    EXPECT_EQ(record.Value(position), QString()) << position;
}

// Files whose table has a column of its own (after SongName; MIDIFile's type
// written as a separate column named TEXT): every read of a record gives
// each value from the column of its name, as the file itself holds it.
TEST_F(SongDatabase, EveryReadOfARecordGoesByColumnNameInATableWithAnExtraColumn) {
  const struct {
    const char* file;
    QString storedKey;  // a record the file already holds ("" for none)
  } files[] = {
      {"extra-column-after-songname.db", QStringLiteral("Songs/A.mp3")},
      {"extra-column-split-type.db", QString()},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    db::CloseDatabase();
    Main::DocumentTreeRoot().CreateAsFolder();
    QFile::remove(DatabasePath());
    ASSERT_TRUE(QFile::copy(testsupport::TestFixture(QStringLiteral("reproducers/songdb/") + QLatin1String(f.file)),
                            DatabasePath()));
    QFile::setPermissions(DatabasePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db::OpenDatabase();
    ASSERT_TRUE(db::SongDatabase());
    const FolderItem song = Song(QStringLiteral("Music/Audio/Song.mp3"));
    QStringList row = Row(song);
    ASSERT_TRUE(testsupport::WriteSongRow(row));

    // What the file holds under each name, read by our own connection.
    RawFile raw(DatabasePath());
    const QStringList present = [&] {
      QStringList names;
      QSqlQuery info = raw.Exec(QStringLiteral("pragma table_info(songinfo)"));
      while (info.next()) names.append(info.value(1).toString());
      return names;
    }();
    QStringList keys = raw.Column(QStringLiteral("select SongFileName from songinfo order by rowid"));
    ASSERT_EQ(keys.size(), f.storedKey.isEmpty() ? 1 : 2);
    QHash<QString, db::SongRecord> all;
    ASSERT_TRUE(db::SongDatabase()->ReadAll(
        [] {
          std::vector<int> positions;
          for (int p = 1; p <= db::kSongColumnCount; ++p) positions.push_back(p);
          return positions;
        }(),
        &all));
    for (const QString& key : keys) {
      SCOPED_TRACE(key.toStdString());
      QStringList expected;
      for (const QString& name : db::SongColumnNames()) {
        const QStringList stored = present.contains(name)
                                       ? raw.Column(QStringLiteral("select \"%1\" from songinfo where SongFileName = '%2'")
                                                        .arg(name, key))
                                       : QStringList{QStringLiteral("<null>")};
        ASSERT_EQ(stored.size(), 1) << name.toStdString();
        expected.append(stored.at(0) == QStringLiteral("<null>") ? QString() : stored.at(0));
      }
      const QString type = expected.at(db::ColType - 1);
      db::SongRecord byKey;
      ASSERT_EQ(db::FindSong(key, &type, &byKey), db::Lookup::Found);
      EXPECT_EQ(byKey.values, expected);
      db::SongRecord anyType;
      ASSERT_EQ(db::FindSong(key, nullptr, &anyType), db::Lookup::Found);
      EXPECT_EQ(anyType.values, expected);
      const auto read = all.constFind(db::SongStore::FoldedKey(key, type));
      ASSERT_NE(read, all.constEnd());
      EXPECT_EQ(read->values, expected);
    }

    // The settings the show takes from the record are the written ones.
    db::GetDatabaseInfo(row[6]);
    EXPECT_FALSE(db::LastError);
    EXPECT_EQ(db::SongName, row[2]);
    EXPECT_EQ(db::Tuning, row[8]);
    EXPECT_EQ(db::VolumeLevel, row[5]);
    EXPECT_EQ(db::MIDIFile, row[10]);
    EXPECT_EQ(db::SongRating, row[32]);
    if (!f.storedKey.isEmpty()) {
      db::SongRecord stored;
      ASSERT_EQ(db::FindSong(f.storedKey, nullptr, &stored), db::Lookup::Found);
      EXPECT_EQ(stored.Value(db::ColTuning), QStringLiteral("+3"));
      EXPECT_EQ(stored.Value(db::ColVolume), QStringLiteral("80"));
    }
  }
}

// A lookup prepared while the table lacked a column reads the column once it
// has been added, on the same connection.
TEST_F(SongDatabase, ALookupReadsTheColumnsAddedAfterItWasFirstMade) {
  Main::DocumentTreeRoot().CreateAsFolder();
  {
    RawFile raw(DatabasePath());
    raw.Exec(QStringLiteral("create table songinfo(") + db::SongColumnNames().mid(0, 25).join(QStringLiteral(" TEXT, ")) +
             QStringLiteral(" TEXT)"));
    raw.Exec(QStringLiteral("insert into songinfo (SongName, SongFileName, Type) values ('Old', 'Old.mp3', 'MP3')"));
  }
  const db::SongStore store(DatabasePath());
  const QString type = QStringLiteral("MP3");
  db::SongRecord before;
  ASSERT_EQ(store.Find(QStringLiteral("Old.mp3"), &type, &before), db::Lookup::Found);
  EXPECT_EQ(before.Value(db::ColSongName), QStringLiteral("Old"));
  EXPECT_EQ(before.Value(db::ColSongRating), QString());
  store.AddMissingFields();
  ASSERT_EQ(testsupport::WriteRecordColumns(store, QStringLiteral("Old.mp3"), type,
                                           {{db::ColSongRating, QStringLiteral("5")}}),
            db::WriteOutcome::Written);
  db::SongRecord after;
  ASSERT_EQ(store.Find(QStringLiteral("Old.mp3"), &type, &after), db::Lookup::Found);
  EXPECT_EQ(after.Value(db::ColSongRating), QStringLiteral("5"));
  EXPECT_EQ(after.Value(db::ColSongName), QStringLiteral("Old"));
}

// --- key and lookup -----------------------------------------------------------

TEST_F(SongDatabase, TheKeyIsThePathRelativeToTheAudioFolderWithQuotesDoubled) {
  const struct {
    const char* file;  // below the test home
    const char* key;
  } cases[] = {
      {"Music/Audio/Song.mp3", "Song.mp3"},
      {"Music/Audio/Set 1/My Song.mp3", "Set 1:My Song.mp3"},
      {"Music/Audio/It's.mp3", "It''s.mp3"},
      {"Music/Audio/It''s.mp3", "It''s.mp3"},  // already doubled stays one pair
      {"Music/Audio/Café Ñ.mp3", "Café Ñ.mp3"},
      {"Music/Audio/a:b.mp3", "a%3Ab.mp3"},    // a ":" in a name cannot split the path
      {"Music/Other/Song.mp3", "..:Other:Song.mp3"},
      {"Elsewhere/Song.mp3", "..:..:Elsewhere:Song.mp3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(db::SongKey(audio, Song(QString::fromUtf8(c.file))), QString::fromUtf8(c.key)) << c.file;
  EXPECT_EQ(db::SongKey(FolderItem(QStringLiteral("/")), FolderItem(QStringLiteral("/x/Song.mp3"))),
            QStringLiteral("x:Song.mp3"));
}

TEST_F(SongDatabase, TheLookupMatchesWholeKeysIgnoringAsciiCaseOnly) {
  CreateAndOpen();
  const std::shared_ptr<db::SongStore> store = db::SongDatabase();
  const QStringList stored = {QStringLiteral("Song.mp3"),         QStringLiteral("AxB.mp3"),
                              QStringLiteral("100 percent.mp3"),  QStringLiteral("It''s.mp3"),
                              QStringLiteral("Café.mp3"),         QStringLiteral("Set 1:My Song.mp3"),
                              QStringLiteral("..:Other:Song.mp3")};
  for (const QString& key : stored) {
    QStringList values = db::RecordValuesFromRow(Row(FolderItem()), key);
    values[db::ColType - 1] = QStringLiteral("MP3");
    values[db::ColSongName - 1] = key;
    ASSERT_TRUE(testsupport::WriteRecordValues(*store, values));
  }
  const struct {
    const char* sought;
    const char* type;
    const char* found;  // the stored key found, or nullptr
  } cases[] = {
      {"song.MP3", "MP3", "Song.mp3"},
      {"Song.mp3", "mp3", "Song.mp3"},
      {"Song.mp3", "MIDI", nullptr},
      {"A_B.mp3", "MP3", nullptr},            // "_" is no wildcard
      {"AxB.mp3", "MP3", "AxB.mp3"},
      {"100%.mp3", "MP3", nullptr},           // "%" is no wildcard
      {"It''s.mp3", "MP3", "It''s.mp3"},
      {"It's.mp3", "MP3", nullptr},           // only the stored, doubled form matches
      {"Café.mp3", "MP3", "Café.mp3"},
      {"CAFé.mp3", "MP3", "Café.mp3"},
      {"Cafe.mp3", "MP3", nullptr},
      {"set 1:my song.mp3", "MP3", "Set 1:My Song.mp3"},
      {"Set 1:My  Song.mp3", "MP3", nullptr},
      {"..:other:song.mp3", "MP3", "..:Other:Song.mp3"},
      {"Song", "MP3", nullptr},
  };
  for (const auto& c : cases) {
    const QString type = QString::fromUtf8(c.type);
    db::SongRecord record;
    const db::Lookup result = db::FindSong(QString::fromUtf8(c.sought), &type, &record);
    if (c.found) {
      EXPECT_EQ(result, db::Lookup::Found) << c.sought;
      EXPECT_EQ(record.Value(db::ColSongName), QString::fromUtf8(c.found)) << c.sought;
    } else {
      EXPECT_EQ(result, db::Lookup::NotFound) << c.sought;
    }
  }
}

TEST_F(SongDatabase, IsSongInDatabaseUsesTheFilesKeyAndType) {
  EXPECT_FALSE(db::IsSongInDatabase(Song(QStringLiteral("Music/Audio/A_B.mp3"))));  // no database
  CreateAndOpen();
  const FolderItem stored = Song(QStringLiteral("Music/Audio/Sub/AxB.mp3"));
  ASSERT_TRUE(testsupport::WriteSongRow(Row(stored)));
  EXPECT_TRUE(db::IsSongInDatabase(stored));
  EXPECT_FALSE(db::IsSongInDatabase(Song(QStringLiteral("Music/Audio/Sub/A_B.mp3"))));
  EXPECT_FALSE(db::IsSongInDatabase(Song(QStringLiteral("Music/Audio/AxB.mp3"))));  // same name, other folder
  EXPECT_FALSE(db::IsSongInDatabase(FolderItem()));
  GlobalMethods::TheAudioFolder = FolderItem();
  EXPECT_FALSE(db::IsSongInDatabase(stored));
}

// --- whole-row write and reading -----------------------------------------------

TEST_F(SongDatabase, EveryColumnWrittenFromARowReadsBackIntoItsRecordValue) {
  CreateAndOpen();
  const FolderItem song = Song(QStringLiteral("Music/Audio/Set 1/It's.mp3"));
  QStringList row = Row(song);
  row[16] = QStringLiteral("3");
  row[17] = QStringLiteral("12 chords");
  ASSERT_TRUE(testsupport::WriteSongRow(row));

  db::GetDatabaseInfo(row[6]);
  EXPECT_FALSE(db::LastError);
  const struct {
    const QString* value;
    int rowColumn;  // -1: not from the row
  } mirrors[] = {
      {&db::SongName, 2},          {&db::Length, 24},        {&db::DurationDisplay, 25},
      {&db::SongFileType, 31},     {&db::Count, 27},         {&db::Last, 28},
      {&db::Category, 29},         {&db::Artist, 30},        {&db::Tuning, 8},
      {&db::VolumeLevel, 5},       {&db::StopAfter, 9},      {&db::LightshowFile, 7},
      {&db::HotkeyFile, 11},       {&db::MIDIFile, 10},      {&db::TrackEnabled, 12},
      {&db::OriginalMIDIInstrument, 13}, {&db::MIDIInstrument, 14}, {&db::Transpose, 15},
      {&db::EndingLightScene, 18}, {&db::EndingMIDIEvent, 19}, {&db::EndingHotkey, 20},
      {&db::MIDITrackVolume, 21},  {&db::SongRating, 32},
  };
  for (const auto& m : mirrors) EXPECT_EQ(*m.value, row[m.rowColumn]) << m.rowColumn;
  EXPECT_EQ(db::SongFileName, QStringLiteral("Set 1:It''s.mp3"));
  EXPECT_EQ(db::LyricTrack, 3);
  EXPECT_EQ(db::ChordTrack, 12);
  EXPECT_EQ(db::AllSongsButtonViewConfig, QString());

  // The button-view columns of a new record hold no value at all.
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Column(QStringLiteral("select AllSongsBVConfig from songinfo")), QStringList{"<null>"});
}

TEST_F(SongDatabase, SavingAgainUpdatesTheOneRecordKeepsLayoutsAndTakesTheRowsLetterCase) {
  CreateAndOpen();
  const FolderItem song = Song(QStringLiteral("Music/Audio/Song.mp3"));
  QStringList row = Row(song);
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  ASSERT_TRUE(testsupport::WriteViewLayout(0, {row}));
  {
    RawFile raw(DatabasePath());
    raw.Exec(QStringLiteral("update songinfo set SongFileName = 'SONG.MP3', Type = 'mp3'"));
  }
  row[2] = QStringLiteral("New title");
  row[27] = QString();
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Count(), 1);
  EXPECT_EQ(raw.Column(QStringLiteral("select SongFileName || '|' || Type || '|' || SongName || '|' || Count || '|' "
                                      "|| AllSongsBVConfig from songinfo")),
            QStringList{QStringLiteral("Song.mp3|MP3|New title||cell22")});
}

TEST_F(SongDatabase, ARowOfAnotherTypeAddsASecondRecord) {
  CreateAndOpen();
  const FolderItem song = Song(QStringLiteral("Music/Audio/Song.mid"));
  ASSERT_TRUE(testsupport::WriteSongRow(Row(song, QStringLiteral("MIDI"))));
  ASSERT_TRUE(testsupport::WriteSongRow(Row(song, QStringLiteral("Unknown"))));
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Count(), 2);
}

TEST_F(SongDatabase, GetDatabaseInfoKeepsOrEmptiesTheValuesByOutcome) {
  CreateAndOpen();
  const FolderItem stored = Song(QStringLiteral("Music/Audio/Stored.mp3"));
  ASSERT_TRUE(testsupport::WriteSongRow(Row(stored)));
  db::GetDatabaseInfo(platform::MakePersistentReference(stored));
  ASSERT_EQ(db::SongName, QStringLiteral("cell2"));

  // Not stored, a plain path, or no audio folder: the values stay.
  db::GetDatabaseInfo(platform::MakePersistentReference(Song(QStringLiteral("Music/Audio/New.mp3"))));
  db::GetDatabaseInfo(stored.Path());
  EXPECT_EQ(db::SongName, QStringLiteral("cell2"));
  EXPECT_FALSE(db::LastError);

  // A failing statement empties them and is reported once.
  {
    RawFile raw(DatabasePath());
    raw.Exec(QStringLiteral("drop table songinfo"));
  }
  db::GetDatabaseInfo(platform::MakePersistentReference(stored));
  db::GetDatabaseInfo(platform::MakePersistentReference(stored));
  EXPECT_TRUE(db::LastError);
  EXPECT_EQ(db::SongName, QString());
  EXPECT_EQ(db::LyricTrack, 0);
  DeliverReports();
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Unable to open ") + DatabasePath() +
                                      ".\nno such table: songinfo"});
}

// --- single-column updates ---------------------------------------------------------

TEST_F(SongDatabase, EachSingleColumnUpdateChangesOnlyItsColumns) {
  const struct {
    void (*routine)(qint32);
    std::vector<int> rowColumns;
  } updates[] = {
      {db::SaveCountAndDateToDatabase, {27, 28}}, {db::SaveCategoryToDatabase, {29}},
      {db::SaveArtistToDatabase, {30}},           {db::SaveSongNameToDatabase, {2}},
      {db::SaveMIDIInstrumentsToDatabase, {14}},  {db::SaveMIDITransposeToDatabase, {15}},
      {db::SaveMIDIEnableToDatabase, {12}},       {db::SaveMIDIVolumeToDatabase, {21}},
      {db::SaveSongRatingToDatabase, {32}},
  };
  CreateAndOpen();
  RunWindow window;
  GlobalMethods::PlayListEditor = &window;
  const FolderItem song = Song(QStringLiteral("Music/Audio/Song.mp3"));
  const QStringList original = Row(song);
  window.Playlist->InsertRow(0, original);

  for (const auto& update : updates) {
    ASSERT_TRUE(testsupport::WriteSongRow(original));
    QStringList changed = original;
    for (int column = 0; column < changed.size(); ++column)
      if (column != 6 && column != 31) window.Playlist->SetCell(0, column, QStringLiteral("it's new %1").arg(column));
    update.routine(0);
    for (int column = 0; column < changed.size(); ++column) window.Playlist->SetCell(0, column, original[column]);

    db::GetDatabaseInfo(original[6]);
    for (int position = 1; position <= db::kRowWrittenColumnCount; ++position) {
      const int column = db::RowColumnForPosition(position);
      if (column < 0) continue;
      const bool updated =
          std::find(update.rowColumns.begin(), update.rowColumns.end(), column) != update.rowColumns.end();
      db::SongRecord record;
      const QString type = QStringLiteral("MP3");
      ASSERT_EQ(db::FindSong(QStringLiteral("Song.mp3"), &type, &record), db::Lookup::Found);
      EXPECT_EQ(record.Value(position), updated ? QStringLiteral("it's new %1").arg(column) : original[column])
          << "column " << column << " after update of " << update.rowColumns.front();
    }
  }
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Count(), 1);
}

TEST_F(SongDatabase, SingleColumnUpdatesNeverAddARecordAndFollowTheRowsType) {
  CreateAndOpen();
  const FolderItem song = Song(QStringLiteral("Music/Audio/A_B.mp3"));
  const FolderItem other = Song(QStringLiteral("Music/Audio/AxB.mp3"));
  ASSERT_TRUE(testsupport::WriteSongRow(Row(other)));
  QStringList row = Row(song);
  row[29] = QStringLiteral("Rock");
  EXPECT_EQ(testsupport::WriteSongColumns(row, {db::ColCategory}), db::Lookup::NotFound);
  ASSERT_TRUE(testsupport::WriteSongRow(Row(song)));
  row[31] = QStringLiteral("MIDI");  // the row's type, not the file's
  EXPECT_EQ(testsupport::WriteSongColumns(row, {db::ColCategory}), db::Lookup::NotFound);
  row[31] = QStringLiteral("mp3");
  EXPECT_EQ(testsupport::WriteSongColumns(row, {db::ColCategory}), db::Lookup::Found);
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Column(QStringLiteral("select SongFileName || '=' || Category from songinfo order by rowid")),
            (QStringList{QStringLiteral("AxB.mp3=cell29"), QStringLiteral("A_B.mp3=Rock")}));
  // A vanished file changes nothing.
  QFile::remove(song.Path());
  row[29] = QStringLiteral("Jazz");
  EXPECT_EQ(testsupport::WriteSongColumns(row, {db::ColCategory}), db::Lookup::NotFound);
}

// --- button-view layouts -----------------------------------------------------------

TEST_F(SongDatabase, AViewsLayoutReplacesItsColumnAndLeavesTheOtherViews) {
  CreateAndOpen();
  const FolderItem a = Song(QStringLiteral("Music/Audio/A.mp3"));
  const FolderItem b = Song(QStringLiteral("Music/Audio/B.mid"));
  const FolderItem gone = Song(QStringLiteral("Music/Audio/Gone.mp3"));
  QStringList rowA = Row(a), rowB = Row(b, QStringLiteral("MIDI")), rowGone = Row(gone);
  for (const QStringList& row : {rowA, rowB, rowGone}) ASSERT_TRUE(testsupport::WriteSongRow(row));
  ASSERT_TRUE(testsupport::WriteSongRow(Row(b, QStringLiteral("Unknown"))));  // same key, second record
  for (int view = 0; view < 4; ++view) {
    rowA[22] = QStringLiteral("42,3,%1,0").arg(view);
    ASSERT_TRUE(testsupport::WriteViewLayout(view, {rowA, rowB, rowGone}));
  }
  rowA[22] = QStringLiteral("50,4,2,1");
  rowB[22] = QString();
  ASSERT_TRUE(testsupport::WriteViewLayout(0, {rowA, rowB}));
  QFile::remove(gone.Path());

  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Column(QStringLiteral("select SongFileName || '|' || Type || '|' || ifnull(AllSongsBVConfig, 'null') "
                                      "|| '|' || ifnull(AllAudioBVConfig, 'null') from songinfo order by rowid")),
            (QStringList{QStringLiteral("A.mp3|MP3|50,4,2,1|42,3,1,0"), QStringLiteral("B.mid|MIDI||cell22"),
                         QStringLiteral("Gone.mp3|MP3||cell22"), QStringLiteral("B.mid|Unknown||")}));
  // An empty playlist empties the view's column everywhere.
  ASSERT_TRUE(testsupport::WriteViewLayout(3, {}));
  EXPECT_EQ(raw.Column(QStringLiteral("select distinct TopSongsBVConfig from songinfo")), QStringList{QString()});
  EXPECT_FALSE(testsupport::WriteViewLayout(4, {rowA}));
}

TEST_F(SongDatabase, TheDispatcherSavesOnlyTheBuiltInViews) {
  CreateAndOpen();
  RunWindow window;
  // Only the dispatcher is under test: selecting a library row must not
  // switch the playlist here.
  window.PlayListLibraryList->Change = nullptr;
  GlobalMethods::PlayListEditor = &window;
  const FolderItem a = Song(QStringLiteral("Music/Audio/A.mp3"));
  QStringList row = Row(a);
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  window.Playlist->InsertRow(0, row);
  for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                           "Top 25 Most Played", "My Set.pls"})
    window.PlayListLibraryList->AddRow(QString::fromUtf8(name));
  RawFile raw(DatabasePath());
  const QString columns = QStringLiteral(
      "select ifnull(AllSongsBVConfig,'-') || ifnull(AllAudioBVConfig,'-') || ifnull(AllMIDIBVConfig,'-') || "
      "ifnull(TopSongsBVConfig,'-') from songinfo");
  // The layouts go to the song writer: read once it has written them.
  for (int selected : {4, -1}) {
    window.PlayListLibraryList->SetListIndex(selected);
    db::UpdateButtonViewConfigInDatabase();
    ASSERT_TRUE(db::FlushSongWrites());
    EXPECT_EQ(raw.Column(columns), QStringList{QStringLiteral("----")}) << selected;
  }
  // A song that is no longer in the view had a layout in it: it goes.
  raw.Exec(QStringLiteral("insert into songinfo (SongFileName, Type, AllMIDIBVConfig) values ('Gone.mid', 'MIDI', "
                          "'1,2,3,4')"));
  window.PlayListLibraryList->SetListIndex(2);
  db::UpdateButtonViewConfigInDatabase();
  ASSERT_TRUE(db::FlushSongWrites());
  EXPECT_EQ(raw.Column(columns + QStringLiteral(" order by rowid")),
            (QStringList{QStringLiteral("--cell22-"), QStringLiteral("---")}));
}

// --- re-basing ---------------------------------------------------------------------------

TEST_F(SongDatabase, ReBasingKeepsEveryRecordOnTheSameFile) {
  CreateAndOpen();
  const std::shared_ptr<db::SongStore> store = db::SongDatabase();
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"Set 1:Song.mp3", "..:Audio:Set 1:Song.mp3"},
      {"..:Other:Song.mp3", "..:Other:Song.mp3"},
      {"..:..:..:Stage:Song.mp3", "..:..:..:Stage:Song.mp3"},
      {"It''s.mp3", "..:Audio:It''s.mp3"},
      {"Set 2/Song.mp3", "..:Audio:Set 2:Song.mp3"},
  };
  for (const auto& c : cases) {
    QStringList values = db::RecordValuesFromRow({}, QString::fromUtf8(c.before));
    ASSERT_TRUE(testsupport::WriteRecordValues(*store, values));
  }
  db::ChangeDatabasePathReferences(QStringLiteral("Disk:Music:Audio:"), QStringLiteral("disk:music:Live:"));
  RawFile raw(DatabasePath());
  QStringList expected;
  for (const auto& c : cases) expected.append(QString::fromUtf8(c.after));
  EXPECT_EQ(raw.Column(QStringLiteral("select SongFileName from songinfo order by rowid")), expected);

  // Back down into a sub-folder, and onto the folder it already is.
  raw.Exec(QStringLiteral("delete from songinfo"));
  ASSERT_TRUE(testsupport::WriteRecordValues(*store, db::RecordValuesFromRow({}, QStringLiteral("Audio:Song.mp3"))));
  db::ChangeDatabasePathReferences(QStringLiteral("Disk:Music:"), QStringLiteral("Disk:Music:Audio:"));
  db::ChangeDatabasePathReferences(QStringLiteral("Disk:Music:Audio:"), QStringLiteral("Disk:Music:Audio:"));
  EXPECT_EQ(raw.Column(QStringLiteral("select SongFileName from songinfo")), QStringList{"Song.mp3"});
}

TEST_F(SongDatabase, ReBasingRealFoldersLetsTheLookupFindTheSameFilesAgain) {
  CreateAndOpen();
  const QStringList songs = {QStringLiteral("Music/Audio/Set 1/It's.mp3"), QStringLiteral("Music/Audio/Top.mp3"),
                             QStringLiteral("Music/Other/Out.mp3")};
  for (const QString& song : songs) ASSERT_TRUE(testsupport::WriteSongRow(Row(Song(song))));
  const FolderItem live(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music/Live")));
  live.CreateAsFolder();
  db::ChangeDatabasePathReferences(audio, live);
  GlobalMethods::TheAudioFolder = live;
  for (const QString& song : songs) EXPECT_TRUE(db::IsSongInDatabase(Song(song))) << song.toStdString();
  EXPECT_EQ(db::SongKeyOf(Song(songs[0])), QStringLiteral("..:Audio:Set 1:It''s.mp3"));
}

// --- failures ----------------------------------------------------------------------------------

TEST_F(SongDatabase, AMissingFileIsReportedOnceAndEverythingElseDoesNothing) {
  db::OpenDatabase();
  db::OpenDatabase();
  EXPECT_FALSE(db::SongDatabase());
  const FolderItem song = Song(QStringLiteral("Music/Audio/Song.mp3"));
  EXPECT_FALSE(testsupport::WriteSongRow(Row(song)));
  EXPECT_EQ(testsupport::WriteSongColumns(Row(song), {db::ColCount}), db::Lookup::NotFound);
  db::ChangeDatabasePathReferences(QStringLiteral("a:"), QStringLiteral("b:"));
  DeliverReports();
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Song Database file is missing.") + Reason(ENOENT)});
  EXPECT_FALSE(db::SongDatabaseFile().Exists());
}

// A plain file stands in for a folder that cannot be written (root writes a
// read-only one all the same): first the tree root, then the Documents folder
// itself, so that the tree root cannot be made. Each message says why, in the
// system's words, on a line after its own text.
TEST_F(SongDatabase, AFileThatCannotBeCreatedIsReportedWithTheSystemsReasonAndNothingIsOpened) {
  const QString documents = Main::DocumentTreeRoot().Parent().Path();
  for (const QString& plain : {Main::DocumentTreeRoot().Path(), documents}) {
    SCOPED_TRACE(plain.toStdString());
    QDir(documents).removeRecursively();
    QFile::remove(documents);
    testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(plain), "x");
    responder->shown.clear();
    db::ForgetReportedProblems();

    db::CreateNewDatabase();
    db::OpenDatabase();
    EXPECT_FALSE(db::SongDatabase());
    EXPECT_FALSE(QFileInfo(Main::DocumentTreeRoot().Path()).isDir());
    DeliverReports();
    EXPECT_EQ(ShownTexts(), (QStringList{QStringLiteral("Could not create a new database file at ") + DatabasePath() +
                                             "." + Reason(ENOTDIR),
                                         QStringLiteral("Song Database file is missing.") + Reason(ENOTDIR)}));
    ASSERT_FALSE(responder->shown.empty());
    EXPECT_EQ(responder->shown.front().buttons, QStringList{QStringLiteral("OK")});
  }
}

// Song databases damaged on disk (found by fuzzing and by breaking the file
// during a show): the engine reads each on without an error, but a lookup
// gave another song's record or none. Opened as the song database, each is
// found damaged, kept aside and rebuilt, and the user is told once; then
// every record a lookup gives is that song's own, and a setting saved for a
// song comes back for that song alone.
TEST_F(SongDatabase, ADamagedFileIsKeptAsideRebuiltAndToldOnceAndEverySavedSettingGoesToItsSong) {
  struct Case {
    const char* file;
    bool indexOnly;
    int records;  // the rebuilt file's
  };
  const Case cases[] = {
      {"song-database-index-only-damage.sdb", true, 40},
      {"song-database-one-byte-changed.sdb", false, -1},
      {"song-database-cut-and-16-zero-bytes.sdb", false, -1},
      {"song-database-saved-song-reads-back-other-values.sdb", false, -1},
      {"fuzz_songdb-damaged-index-1.db", false, -1},
      {"fuzz_songdb-damaged-index-2.db", false, -1},
  };
  const QRegularExpression ownKey(QStringLiteral("^Set 1:Song (\\d+)\\.mp3$"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    db::CloseDatabase();
    QDir(Main::DocumentTreeRoot().Path()).removeRecursively();
    responder->shown.clear();
    db::ForgetReportedProblems();
    const QByteArray damaged =
        testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("reproducers/songdb/") + c.file));
    ASSERT_FALSE(damaged.isEmpty());
    const QString path = DatabasePath();
    testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(path), damaged);

    db::OpenDatabase();
    ASSERT_TRUE(db::SongDatabase());
    DeliverReports();
    // Told once, naming the copy, which holds the damaged file as it was.
    const QStringList kept = QDir(Main::DocumentTreeRoot().Path())
                                 .entryList({QStringLiteral("Song Database (damaged *")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
    const QString copy = QDir(Main::DocumentTreeRoot().Path()).filePath(kept.front());
    EXPECT_EQ(testsupport::ReadFile(copy), damaged);
    ASSERT_EQ(ShownTexts().size(), 1) << ShownTexts().join(QStringLiteral(" | ")).toStdString();
    const QString told = ShownTexts().front();
    EXPECT_TRUE(told.startsWith(c.indexOnly ? QStringLiteral("The song database's index was damaged")
                                            : QStringLiteral("The song database was damaged")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(copy)) << told.toStdString();
    EXPECT_EQ(db::CheckFile(path).kind, db::FileHealth::Kind::Sound);

    // Every record a lookup gives is the one the table holds first for its
    // key, with that record's own values; the start-up read agrees.
    const std::shared_ptr<db::SongStore> store = db::SongDatabase();
    std::vector<std::pair<qint64, std::pair<QString, QString>>> records;
    {
      RawFile raw(path);
      // Keys and types that are text: the lookups' domain.
      QSqlQuery q = raw.Exec(QStringLiteral("select rowid, SongFileName, Type from songinfo where typeof(SongFileName) "
                                            "= 'text' and typeof(Type) = 'text' order by rowid"));
      while (q.next()) records.push_back({q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString()}});
    }
    if (c.records >= 0) {
      EXPECT_EQ(int(records.size()), c.records);
    }
    EXPECT_FALSE(records.empty());
    std::vector<int> positions;
    for (int p = 1; p <= db::kSongColumnCount; ++p) positions.push_back(p);
    QHash<QString, db::SongRecord> atStart;
    ASSERT_TRUE(store->ReadAll(positions, &atStart));
    QSet<QString> keys;
    for (const auto& [rowId, keyAndType] : records) {
      const auto& [key, type] = keyAndType;
      const QString folded = db::SongStore::FoldedKey(key, type);
      db::SongRecord found;
      ASSERT_EQ(store->Find(key, &type, &found), db::Lookup::Found) << key.toStdString();
      EXPECT_EQ(found.Value(db::ColSongFileName).compare(key, Qt::CaseInsensitive), 0);
      ASSERT_TRUE(atStart.contains(folded));
      EXPECT_EQ(atStart.value(folded).rowId, found.rowId) << key.toStdString();
      EXPECT_EQ(atStart.value(folded).values, found.values) << key.toStdString();
      if (const auto match = ownKey.match(key); match.hasMatch()) {
        // The songs of these files carry "p<song>-<position>" in each column.
        for (int p : {1, 3, 4, 6, 10, 13, 26}) {
          EXPECT_EQ(found.Value(p), QStringLiteral("p%1-%2").arg(match.captured(1)).arg(p)) << key.toStdString();
        }
      }
      keys.insert(folded);
    }

    // A setting saved for each song comes back for that song, and the save
    // adds no second record.
    const int before = RawFile(path).Count();
    int n = 0;
    for (const auto& [rowId, keyAndType] : records) {
      const auto& [key, type] = keyAndType;
      QStringList values;
      for (int p = 1; p <= db::kRowWrittenColumnCount; ++p) values.append(QStringLiteral("saved%1-%2").arg(n).arg(p));
      values[db::ColSongFileName - 1] = key;
      values[db::ColType - 1] = type;
      ASSERT_TRUE(testsupport::WriteRecordValues(*store, values)) << key.toStdString();
      db::SongRecord found;
      ASSERT_EQ(store->Find(key, &type, &found), db::Lookup::Found) << key.toStdString();
      EXPECT_EQ(found.values.mid(0, db::kRowWrittenColumnCount), values) << key.toStdString();
      ++n;
    }
    EXPECT_EQ(RawFile(path).Count(), before);

    // A play counted during the show, as the show writes it (from the
    // playlist row of the song's file), lands in that song's record.
    db::PerformanceIsRunning = [] { return true; };
    for (const auto& [rowId, keyAndType] : records) {
      const auto& [key, type] = keyAndType;
      const auto match = ownKey.match(key);
      if (!match.hasMatch()) continue;
      QStringList row = Row(Song(QStringLiteral("Music/Audio/Set 1/Song %1.mp3").arg(match.captured(1))), type);
      ASSERT_EQ(db::SongKeyOf(db::ResolveSongReference(row[6])), key);
      row[27] = QStringLiteral("played %1").arg(match.captured(1));
      EXPECT_EQ(testsupport::WriteSongColumns(row, {db::ColCount, db::ColLast}), db::Lookup::Found) << key.toStdString();
      db::SongRecord found;
      ASSERT_EQ(db::FindSong(key, &type, &found), db::Lookup::Found) << key.toStdString();
      EXPECT_EQ(found.Value(db::ColCount), row[27]) << key.toStdString();
      EXPECT_EQ(found.Value(db::ColSongFileName), key);
    }
    db::PerformanceIsRunning = nullptr;
    EXPECT_EQ(RawFile(path).Count(), before);

    // A second opening finds the rebuilt file sound: nothing more is told or kept.
    db::OpenDatabase();
    DeliverReports();
    EXPECT_EQ(ShownTexts().size(), 1);
    EXPECT_EQ(QDir(Main::DocumentTreeRoot().Path())
                  .entryList({QStringLiteral("Song Database (damaged *")}, QDir::Files)
                  .size(),
              1);
  }
}

TEST_F(SongDatabase, ASoundFileIsNotFlaggedAndAnEarlierKeptCopyIsNeverOverwritten) {
  CreateAndOpen();
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(testsupport::WriteSongRow(Row(Song(QStringLiteral("Music/Audio/S%1.mp3").arg(i)))));
  db::OpenDatabase();
  DeliverReports();
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_EQ(db::CheckFile(DatabasePath()).kind, db::FileHealth::Kind::Sound);
  EXPECT_EQ(QDir(Main::DocumentTreeRoot().Path()).entryList(QDir::Files), QStringList{QStringLiteral("Song Database")});

  // Two damaged files in turn, within the same second: two copies.
  db::CloseDatabase();
  const QByteArray damaged = testsupport::ReadFile(
      testsupport::TestFixture(QStringLiteral("reproducers/songdb/song-database-one-byte-changed.sdb")));
  const QString relative = QDir(testsupport::TestHome()).relativeFilePath(DatabasePath());
  for (int pass = 0; pass < 2; ++pass) {
    testsupport::WriteFile(relative, damaged);
    const db::FileOpening opening = db::PrepareFile(DatabasePath());
    EXPECT_EQ(opening.health.kind, db::FileHealth::Kind::Damaged);
    EXPECT_TRUE(opening.rebuild.rebuilt);
  }
  const QStringList kept =
      QDir(Main::DocumentTreeRoot().Path()).entryList({QStringLiteral("Song Database (damaged *")}, QDir::Files);
  ASSERT_EQ(kept.size(), 2);
  for (const QString& name : kept)
    EXPECT_EQ(testsupport::ReadFile(QDir(Main::DocumentTreeRoot().Path()).filePath(name)), damaged);
}

// The check runs on a worker while the splash stands; opening takes its outcome.
TEST_F(SongDatabase, TheCheckMadeAheadIsTheOneTheOpeningTakes) {
  const QString relative = QDir(testsupport::TestHome()).relativeFilePath(DatabasePath());
  testsupport::WriteFile(relative, testsupport::ReadFile(testsupport::TestFixture(
                                       QStringLiteral("reproducers/songdb/song-database-index-only-damage.sdb"))));
  db::PrepareDatabaseAhead();
  db::OpenDatabase();
  // The start does not wait for the check: its outcome is taken when it ends.
  ASSERT_TRUE(Until([&] { return !ShownTexts().isEmpty(); }));
  ASSERT_TRUE(db::SongDatabase());
  DeliverReports();
  ASSERT_EQ(ShownTexts().size(), 1);
  EXPECT_TRUE(ShownTexts().front().startsWith(QStringLiteral("The song database's index was damaged")));
  EXPECT_EQ(QDir(Main::DocumentTreeRoot().Path()).entryList({QStringLiteral("Song Database (damaged *")}, QDir::Files).size(),
            1);
  const QString type = QStringLiteral("Audio");
  EXPECT_EQ(db::FindSong(QStringLiteral("Set 1:Song 27.mp3"), &type, nullptr), db::Lookup::Found);
}

// The start does not wait for the check: while it still runs (here it waits
// for another program's lock, as it may for a large file), the file is
// opened as it is and used. When the check ends and finds the file damaged,
// the file is closed, rebuilt and opened again and the user told in the
// stage notice; while a show plays that waits until it stops.
TEST_F(SongDatabase, TheStartDoesNotWaitForTheCheckAndADamagedFileFoundLateIsRebuilt) {
  for (const bool showPlays : {false, true}) {
    SCOPED_TRACE(showPlays ? "a show plays as the check ends" : "no show");
    platform::ResetAllModules();
    responder = testsupport::ScriptedResponder::Install();
    GlobalMethods::TheAudioFolder = audio;
    const QString path = DatabasePath();
    for (const QString& name : QDir(Main::DocumentTreeRoot().Path()).entryList({QStringLiteral("Song Database*")}, QDir::Files))
      QFile::remove(QDir(Main::DocumentTreeRoot().Path()).filePath(name));
    testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(path),
                           testsupport::ReadFile(testsupport::TestFixture(
                               QStringLiteral("reproducers/songdb/song-database-index-only-damage.sdb"))));
    bool playing = showPlays;
    db::PerformanceIsRunning = [&playing] { return playing; };
    {
      // The check waits up to a second for the lock; the opening does not.
      LockingProgram other(path);
      ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
      db::PrepareDatabaseAhead();
      db::OpenDatabase();
      ASSERT_TRUE(db::SongDatabase()) << "the start did not open the file while the check ran";
      EXPECT_TRUE(db::IsPreparedAhead(path)) << "the opening waited for the check to end";
      other.Release();
    }
    const std::shared_ptr<db::SongStore> opened = db::SongDatabase();
    // A song's play counted meanwhile is not lost by the rebuild.
    QStringList row = Row(Song(QStringLiteral("Music/Audio/Played.mp3")));
    db::KeepSongRow(row);
    if (showPlays) {
      EXPECT_TRUE(Until([&] { return !db::IsPreparedAhead(path); }));
      DeliverReports();
      EXPECT_EQ(db::SongDatabase(), opened) << "the file was closed for its rebuild during the show";
      EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(' ').toStdString();
      playing = false;
    }
    ASSERT_TRUE(Until([&] { return !ShownTexts().isEmpty(); })) << "the damage found late was never told";
    EXPECT_TRUE(ShownTexts().front().startsWith(QStringLiteral("The song database's index was damaged")))
        << ShownTexts().join(' ').toStdString();
    EXPECT_EQ(responder->shown.front().window, QStringLiteral("StageNotice"));
    EXPECT_FALSE(responder->shown.front().modal);
    ASSERT_TRUE(db::SongDatabase());
    EXPECT_NE(db::SongDatabase(), opened);
    EXPECT_EQ(db::CheckFile(path).kind, db::FileHealth::Kind::Sound);
    EXPECT_EQ(QDir(Main::DocumentTreeRoot().Path()).entryList({QStringLiteral("Song Database (damaged *")}, QDir::Files).size(), 1);
    const QString type = QStringLiteral("Audio");
    EXPECT_EQ(db::FindSong(QStringLiteral("Set 1:Song 27.mp3"), &type, nullptr), db::Lookup::Found);
    EXPECT_TRUE(db::IsSongInDatabase(db::ResolveSongReference(row[6])));
    db::CloseDatabase();
    db::PerformanceIsRunning = nullptr;
  }
}

// A check made ahead belongs to the opening it was made for: once that
// database is closed (a quit, a start made again in the same process) its
// outcome opens nothing and rebuilds nothing, also when it ends after the
// next start has opened the same file; the file is then rebuilt once, on the
// next start's own check; so too when it found the damage while a show
// played and the database was closed before the show stopped. Here the
// check's queue is held, so that it ends exactly where each case has it end.
TEST_F(SongDatabase, ACheckThatEndsAfterItsDatabaseWasClosedOpensAndRebuildsNothing) {
  const struct {
    const char* name;
    bool damaged;
    bool endsAfterTheNextOpening;  // otherwise it ends while none is open
    bool duringAShow;  // it ends while a show plays, before the close
  } cases[] = {
      {"a sound file, the check ending after the close", false, false, false},
      {"a damaged file, the check ending after the close", true, false, false},
      {"a damaged file, the check ending after the next start opened it", true, true, false},
      {"a damaged file found during a show, closed before the show stopped", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ResetAllModules();
    responder = testsupport::ScriptedResponder::Install();
    GlobalMethods::TheAudioFolder = audio;
    bool playing = false;
    db::PerformanceIsRunning = [&playing] { return playing; };
    const QString path = DatabasePath();
    const QString folder = Main::DocumentTreeRoot().Path();
    for (const QString& name : QDir(folder).entryList({QStringLiteral("Song Database*")}, QDir::Files))
      QFile::remove(QDir(folder).filePath(name));
    if (c.damaged) {
      testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(path),
                             testsupport::ReadFile(testsupport::TestFixture(
                                 QStringLiteral("reproducers/songdb/song-database-index-only-damage.sdb"))));
    } else {
      ASSERT_NO_FATAL_FAILURE(CreateAndOpen());
      db::CloseDatabase();
    }
    const auto damagedCopies = [&] {
      return QDir(folder).entryList({QStringLiteral("Song Database (damaged *")}, QDir::Files).size();
    };
    const auto start = [] {
      db::PrepareDatabaseAhead();
      db::CreateNewDatabase();
      db::OpenDatabase();
    };
    platform::WorkQueue& checks = db::CheckAheadJobs();
    // The first start: its check has not begun when the file is opened as it is.
    checks.SetHeld(true);
    start();
    ASSERT_TRUE(db::SongDatabase());
    ASSERT_TRUE(db::IsPreparedAhead(path));
    if (c.duringAShow) {
      // The rebuild waits for the show's end, which comes after the close.
      playing = true;
      checks.SetHeld(false);
      checks.WaitUntilIdle();
      DeliverReports();
    }
    db::CloseDatabase();
    playing = false;
    // The check ends with no database open; its outcome is on its way.
    checks.SetHeld(false);
    checks.WaitUntilIdle();
    // Past the time after which a rebuild put off by a show is looked at again.
    if (c.duringAShow) QTest::qWait(1500);
    if (c.endsAfterTheNextOpening) {
      // The next start opens the file before the earlier outcome arrives,
      // its own check still to come.
      checks.SetHeld(true);
      start();
      ASSERT_TRUE(db::SongDatabase());
      checks.SetHeld(false);
      checks.WaitUntilIdle();
      ASSERT_TRUE(Until([&] { return !ShownTexts().isEmpty(); })) << "the damage found was never told";
      DeliverReports();
    } else {
      DeliverReports();
      EXPECT_FALSE(db::SongDatabase()) << "the closed database was opened again by its check";
      EXPECT_EQ(damagedCopies(), 0) << "the closed file was rebuilt by its check";
      EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(' ').toStdString();
      if (!c.damaged) {
        db::PerformanceIsRunning = nullptr;
        continue;
      }
      // The next start's own check finds the damage.
      start();
      ASSERT_TRUE(Until([&] { return !ShownTexts().isEmpty(); })) << "the damage found was never told";
      DeliverReports();
    }
    // Rebuilt once, and told once.
    EXPECT_EQ(ShownTexts().size(), 1) << ShownTexts().join(' ').toStdString();
    EXPECT_TRUE(ShownTexts().front().startsWith(QStringLiteral("The song database's index was damaged")))
        << ShownTexts().join(' ').toStdString();
    EXPECT_EQ(damagedCopies(), 1);
    ASSERT_TRUE(db::SongDatabase());
    EXPECT_EQ(db::CheckFile(path).kind, db::FileHealth::Kind::Sound);
    const QString type = QStringLiteral("Audio");
    EXPECT_EQ(db::FindSong(QStringLiteral("Set 1:Song 27.mp3"), &type, nullptr), db::Lookup::Found);
    db::CloseDatabase();
    db::PerformanceIsRunning = nullptr;
  }
}

// The check's page cache holds the whole file, with room for the cache's
// own overhead, up to its cap.
TEST(SongDatabaseCheckCache, HoldsTheFileUpToTheCap) {
  struct Case {
    qint64 fileBytes;
    qint64 atLeastKiB;
    qint64 atMostKiB;
  };
  const Case cases[] = {
      {0, 1, 1024},
      {1'100'000, 1'100'000 / 1024 * 105 / 100, 4096},
      {11'200'000, 11'200'000 / 1024 * 105 / 100, 11'200'000 / 1024 * 2},
      {114'700'000, 114'700'000 / 1024 * 105 / 100, 114'700'000 / 1024 * 2},
      {4'000'000'000, 64 * 1024, 256 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileBytes);
    const qint64 kib = db::CheckCacheKiBForFile(c.fileBytes);
    EXPECT_GE(kib, c.atLeastKiB);
    EXPECT_LE(kib, c.atMostKiB);
  }
}

// Why a file could not be opened is said on a line after the message; a
// file that cannot be read is never taken for a damaged one.
TEST_F(SongDatabase, UnableToOpenNamesTheReason) {
  CreateAndOpen();
  const std::shared_ptr<db::SongStore> earlier = db::SongDatabase();
  const QString path = DatabasePath();
  const QByteArray sound = testsupport::ReadFile(path);
  QFile::remove(path);
  QDir().mkpath(path);
  db::OpenDatabase();
  EXPECT_EQ(db::SongDatabase(), earlier);
  DeliverReports();
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Unable to open ") + path + "." + Reason(EISDIR)});
  EXPECT_EQ(QDir(Main::DocumentTreeRoot().Path()).entryList({QStringLiteral("Song Database (damaged *")}, QDir::Files),
            QStringList());
  QDir(path).removeRecursively();
  testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(path), sound);
  db::OpenDatabase();
  EXPECT_NE(db::SongDatabase(), earlier);
  EXPECT_EQ(testsupport::ReadFile(path), sound);
}

// A file that is no database at all (random bytes) is kept aside as a
// damaged one is and a new, empty database made in its place; the user hears
// of it in the stage notice, which does not wait: nothing is modal.
TEST_F(SongDatabase, AFileThatIsNoDatabaseIsKeptAsideAndANewOneMade) {
  const QByteArray bytes = testsupport::ReadFile(
      testsupport::TestFixture(QStringLiteral("reproducers/songdb/song-database-not-a-database-random-bytes.sdb")));
  ASSERT_EQ(bytes.size(), 8192);
  const QString path = DatabasePath();
  testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(path), bytes);
  db::PrepareDatabaseAhead();
  db::OpenDatabase();
  ASSERT_TRUE(Until([&] { return db::SongDatabase() && !ShownTexts().isEmpty(); }));
  DeliverReports();
  const QStringList kept =
      QDir(Main::DocumentTreeRoot().Path()).entryList({QStringLiteral("Song Database (damaged *")}, QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  const QString copy = QDir(Main::DocumentTreeRoot().Path()).filePath(kept.front());
  EXPECT_EQ(testsupport::ReadFile(copy), bytes);
  EXPECT_EQ(db::CheckFile(path).kind, db::FileHealth::Kind::Sound);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, QStringLiteral("StageNotice"));
  EXPECT_FALSE(responder->shown[0].modal);
  EXPECT_TRUE(responder->ShownTexts().join(' ').contains(copy)) << responder->ShownTexts().join(' ').toStdString();
  EXPECT_TRUE(responder->ShownTexts().join(' ').contains("not a database"));
  // The new file takes and gives back a song's settings.
  QStringList row = Row(Song(QStringLiteral("Music/Audio/Song.mp3")));
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  EXPECT_TRUE(db::IsSongInDatabase(db::ResolveSongReference(row[6])));
  // A second start finds it sound: nothing more is told or kept.
  db::OpenDatabase();
  DeliverReports();
  EXPECT_EQ(responder->shown.size(), 1u);
}

// A first start on a disk that takes nothing more (the process's file size
// limit): the new database's table cannot be made. No file is left under
// the database's name, nor a part of one beside it, and what an earlier run
// kept for the next start stays kept. The next start, with room again, makes
// the database whole: the songs that earlier run kept are written into it,
// and so are this run's; nothing is told then.
TEST_F(SongDatabase, ANewDatabaseWhoseTableCannotBeMadeLeavesNoFileAndTheNextStartMakesItWhole) {
  const QString path = DatabasePath();
  const QString root = Main::DocumentTreeRoot().Path();
  const QString kept = path + QStringLiteral(".unwritten");
  const QStringList earlier = Row(Song(QStringLiteral("Music/Audio/Earlier.mp3")));
  {
    // The earlier run: its song added while another program held the file,
    // kept at its end for the next start.
    CreateAndOpen();
    RawFile other(path);
    other.Exec(QStringLiteral("begin exclusive"));
    db::KeepSongRow(earlier);
    ASSERT_FALSE(db::StopSongWriter().Lost());
    other.Exec(QStringLiteral("rollback"));
  }
  ASSERT_TRUE(QFileInfo::exists(kept)) << "nothing kept for the next start";
  const QByteArray keptBytes = testsupport::ReadFile(kept);
  db::CloseDatabase();
  platform::ResetAllModules();
  ASSERT_TRUE(QFile::remove(path));

  // Each start as the window's opening makes it, its problems as told.
  QStringList told;
  const db::ProblemNotice previous = db::InstallProblemNotice([&told](const QString& text) { told << text; });
  const auto start = [&] {
    told.clear();
    GlobalMethods::TheAudioFolder = audio;
    db::PrepareDatabaseAhead();
    db::CreateNewDatabase();
    db::OpenDatabase();
    Until([] { return !db::IsPreparedAhead(db::SongDatabaseFile().Path()); });
    DeliverReports();
  };
  {
    // Below the first page of a database file.
    const testsupport::FileSizeLimit full(1024);
    start();
  }
  EXPECT_FALSE(db::SongDatabase()) << "a file without its table was opened as the database";
  EXPECT_EQ(QDir(root).entryList({QStringLiteral("Song Database*")}, QDir::Files),
            QStringList{QFileInfo(kept).fileName()})
      << "a file left where the database was to be made, or a part of it beside it";
  EXPECT_EQ(testsupport::ReadFile(kept), keptBytes) << "the earlier run's kept writes were taken, and lost";
  ASSERT_FALSE(told.isEmpty());
  EXPECT_TRUE(told.front().startsWith(QStringLiteral("Database table not created\n"))) << told.join('|').toStdString();

  db::CloseDatabase();
  platform::ResetAllModules();
  start();
  ASSERT_TRUE(db::SongDatabase());
  EXPECT_TRUE(db::FlushSongWrites());
  EXPECT_FALSE(QFileInfo::exists(kept)) << "the earlier run's writes were not taken";
  const QStringList now = Row(Song(QStringLiteral("Music/Audio/Now.mp3")));
  EXPECT_TRUE(testsupport::WriteSongRow(now));
  DeliverReports();
  db::InstallProblemNotice(previous);
  EXPECT_EQ(told, QStringList());
  EXPECT_EQ(QDir(root).entryList({QStringLiteral("Song Database*")}, QDir::Files), QStringList{"Song Database"});
  RawFile raw(path);
  EXPECT_EQ(raw.Column(QStringLiteral("select SongFileName from songinfo order by rowid")),
            (QStringList{"Earlier.mp3", "Now.mp3"}));
  EXPECT_EQ(raw.Column(QStringLiteral("select SongName from songinfo order by rowid")),
            (QStringList{earlier.value(2), now.value(2)}));
  EXPECT_EQ(raw.Column(QStringLiteral("select name from sqlite_master where type = 'index'")),
            QStringList{QStringLiteral("IDX_FileNameAndType")});
}

// A start that finds a database file without the song table (one such a
// start left in earlier versions, or another program's file) takes it as a
// damaged one: kept aside as it was, a new one made in its place with the
// table (and what else the file held: its other tables, the id of the kept
// writes it took last), and told once in the stage notice. The check made
// ahead, the one made on the spot and one that ends only after the opening
// find it alike; a song written at once is not lost.
TEST_F(SongDatabase, AFileWithoutTheSongTableIsKeptAsideAndANewOneMadeWithTheTable) {
  enum class Content { NoBytes, OtherTable };
  enum class Check { Ahead, OnTheSpot, AfterTheOpening };
  const struct {
    const char* name;
    Content content;
    Check check;
  } cases[] = {
      {"a file of 0 bytes, checked ahead", Content::NoBytes, Check::Ahead},
      {"a file of 0 bytes, checked on the spot", Content::NoBytes, Check::OnTheSpot},
      {"a file of 0 bytes, its check ending after the opening", Content::NoBytes, Check::AfterTheOpening},
      {"a database with another table, checked ahead", Content::OtherTable, Check::Ahead},
      {"a database with another table, checked on the spot", Content::OtherTable, Check::OnTheSpot},
      {"a database with another table, its check ending after the opening", Content::OtherTable,
       Check::AfterTheOpening},
  };
  platform::WorkQueue& checks = db::CheckAheadJobs();
  const QString path = DatabasePath();
  const QDir root(Main::DocumentTreeRoot().Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db::CloseDatabase();
    QDir(root).removeRecursively();
    ASSERT_TRUE(root.mkpath(QStringLiteral(".")));
    responder->shown.clear();
    db::ForgetReportedProblems();
    if (c.content == Content::NoBytes) {
      testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(path), QByteArray());
    } else {
      RawFile raw(path);
      raw.Exec(QStringLiteral("create table other(x TEXT)"));
      raw.Exec(QStringLiteral("insert into other values ('kept')"));
      raw.Exec(QStringLiteral("pragma user_version = 7"));
    }
    const QByteArray bytes = testsupport::ReadFile(path);
    checks.SetHeld(c.check == Check::AfterTheOpening);
    if (c.check != Check::OnTheSpot) db::PrepareDatabaseAhead();
    db::CreateNewDatabase();
    db::OpenDatabase();
    // A song written at once, while a check made ahead may still run.
    const QStringList row = Row(Song(QStringLiteral("Music/Audio/Song.mp3")));
    EXPECT_TRUE(testsupport::WriteSongRow(row)) << "the song written at once was lost";
    checks.SetHeld(false);
    checks.WaitUntilIdle();
    if (!Until([&] { return db::SongDatabase() && !ShownTexts().isEmpty(); })) {
      ADD_FAILURE() << "the file was taken as it was, and nothing told";
      continue;
    }
    DeliverReports();
    const QStringList copies = root.entryList({QStringLiteral("Song Database (damaged *")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = root.filePath(copies.front());
    EXPECT_EQ(testsupport::ReadFile(copy), bytes);
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].window, QStringLiteral("StageNotice"));
    EXPECT_FALSE(responder->shown[0].modal);
    const QString shown = responder->ShownTexts().join(' ');
    EXPECT_TRUE(shown.contains(copy)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("no table of songs"))) << shown.toStdString();
    {
      RawFile raw(path);
      EXPECT_EQ(raw.Column(QStringLiteral("select name from pragma_table_info('songinfo')")), db::SongColumnNames());
      if (c.content == Content::OtherTable) {
        EXPECT_EQ(raw.Column(QStringLiteral("select x from other")), QStringList{"kept"});
        EXPECT_EQ(raw.Column(QStringLiteral("pragma user_version")), QStringList{"7"});
      }
    }
    EXPECT_TRUE(db::IsSongInDatabase(db::ResolveSongReference(row[6])));
    // A second start finds it sound: nothing more is told or kept.
    db::OpenDatabase();
    DeliverReports();
    EXPECT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(root.entryList({QStringLiteral("Song Database (damaged *")}, QDir::Files).size(), 1);
  }
}

// Another program holds the file's lock as the program starts: the start
// shows no box (nothing waits for the user, Play and Quit answer at once),
// the database is used as it is, that run's play counts are kept and written
// once the lock ends, and the notice that told of the lock comes down then.
TEST_F(SongDatabase, ALockAtStartShowsNoBoxAndThatRunsCountsAreWrittenOnceItEnds) {
  CreateAndOpen();
  const FolderItem song = Song(QStringLiteral("Music/Audio/Song.mp3"));
  QStringList row = Row(song);
  row[27] = QStringLiteral("0");
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  db::CloseDatabase();
  platform::ResetAllModules();
  responder = testsupport::ScriptedResponder::Install();
  GlobalMethods::TheAudioFolder = audio;
  platform::HandClock& clock = platform::Clock::InstallHandClock();

  LockingProgram other(DatabasePath());
  ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
  db::PrepareDatabaseAhead();
  db::OpenDatabase();
  ASSERT_TRUE(db::SongDatabase()) << "a locked file was not opened: that run's writes are lost";
  DeliverReports();
  for (const auto& shown : responder->shown) EXPECT_FALSE(shown.modal) << shown.window.toStdString();
  // The show plays its song: the count is handed over as at every start.
  row[27] = QStringLiteral("1");
  db::KeepSongColumns(row, {db::ColCount});
  // The lookup the Play makes right after does not wait and shows nothing.
  db::GetDatabaseInfo(row[6]);
  for (int i = 0; i < 10; ++i) {
    clock.AdvanceMilliseconds(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(db::kLockRetryMs));
    DeliverReports();
  }
  EXPECT_TRUE(db::SongWritesPending());
  ASSERT_TRUE(StageNotice::Open()) << "the lock was never told: " << responder->ShownTexts().join(' ').toStdString();
  EXPECT_TRUE(responder->ShownTexts().join(' ').contains("locked")) << responder->ShownTexts().join(' ').toStdString();
  for (const auto& shown : responder->shown) EXPECT_FALSE(shown.modal) << shown.window.toStdString();

  other.Release();
  ASSERT_TRUE(Until([] { return !db::SongWritesPending(); }));
  EXPECT_TRUE(Until([] { return !StageNotice::Open(); })) << "the notice still says locked";
  EXPECT_EQ(RawFile(DatabasePath()).Column(QStringLiteral("select Count from songinfo")), QStringList{"1"});
  // What the window's thread reads now is the file as it is.
  db::SongRecord record;
  ASSERT_EQ(db::ReadSongRecord(row[6], &record), db::Lookup::Found);
  EXPECT_EQ(record.Value(db::ColCount), QStringLiteral("1"));
  EXPECT_EQ(record.Value(db::ColCategory), QStringLiteral("cell29"));
  platform::Clock::UseRealClock();
}

// With the show stopped and the file locked by another program, the reading
// Play and Space make shows no box and tells of no failure, every time (the
// lock itself is told by the notice of the kept writes, which does not
// wait), and what the song writer kept meanwhile is written once the lock
// ends.
TEST_F(SongDatabase, APlayFromStoppedWithTheFileLockedShowsNothingEveryTime) {
  CreateAndOpen();
  const FolderItem song = Song(QStringLiteral("Music/Audio/Song.mp3"));
  QStringList row = Row(song);
  row[27] = QStringLiteral("0");
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  // A thread connected afresh (the writer's, the MIDI player's) meets the lock
  // in its first statement.
  db::StopSongWriter();
  LockingProgram other(DatabasePath());
  ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
  for (int press = 1; press <= 4; ++press) {
    SCOPED_TRACE(press);
    row[27] = QString::number(press);
    db::KeepSongColumns(row, {db::ColCount});
    db::GetDatabaseInfo(row[6]);
    std::thread player([&] {
      db::SongRecord record;
      db::ReadSongRecord(row[6], &record);
      db::SongDatabase()->CloseThisThread();
    });
    player.join();
    DeliverReports();
    for (const auto& shown : responder->shown) {
      EXPECT_FALSE(shown.modal) << shown.window.toStdString();
      EXPECT_FALSE(shown.texts.join(' ').contains("Unable")) << shown.texts.join(' ').toStdString();
    }
  }
  other.Release();
  ASSERT_TRUE(Until([] { return !db::SongWritesPending(); }));
  EXPECT_EQ(RawFile(DatabasePath()).Column(QStringLiteral("select Count from songinfo")), QStringList{"4"});
}

// A message with its reason and a long path is shown whole in the stage
// notice, which never waits for the user, with no show running too (at the
// start, before any song).
TEST_F(SongDatabase, AMessageIsAStageNoticeWholeAndNeverModal) {
  const QString text = QStringLiteral(
                           "The song database was damaged and has been rebuilt from the 39 song records that could be "
                           "read; the settings of other songs are lost. The damaged file is kept as ") +
                       DatabasePath() + QStringLiteral(" (damaged 2026-12-28 14-56-55).\nOn tree page 5 cell 14: "
                                                       "Offset 5809 out of range 622..4092");
  ASSERT_FALSE(db::PerformanceIsRunning && db::PerformanceIsRunning());
  db::ReportDatabaseProblem(text);
  DeliverReports();
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, QStringLiteral("StageNotice"));
  EXPECT_FALSE(responder->shown[0].modal);
  EXPECT_TRUE(responder->shown[0].texts.contains(text.section('\n', 0, 0)));
  EXPECT_TRUE(responder->shown[0].texts.contains(text.section('\n', 1)));
  CloseStageNotice();
}

TEST_F(SongDatabase, AFileReplacedByNoDatabaseWhileOpenIsNeverOverwritten) {
  CreateAndOpen();
  const QString path = DatabasePath();
  testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(path), QByteArray(4096, 'Z'));
  // Writes into it fail without a crash, are kept, and are told once.
  const QStringList row = Row(Song(QStringLiteral("Music/Audio/Song.mp3")));
  for (int write = 0; write < 2; ++write) {
    db::KeepSongRow(row);
    EXPECT_FALSE(db::FlushSongWrites());
  }
  EXPECT_TRUE(db::SongWritesPending());
  DeliverReports();
  EXPECT_EQ(ShownTexts(), (QStringList{QStringLiteral("The song database cannot be written. Play counts and song "
                                                      "settings are kept and written once it can be.\nfile is not a "
                                                      "database")}));
  EXPECT_EQ(testsupport::ReadFile(path), QByteArray(4096, 'Z'));  // never overwritten
}

// A database that can only be read: a connection that only reads, and the
// file itself (the immutable attribute, which holds for root too) opened so.
// Every write of a record is refused, the record still reads as it was, and
// the program's writes (handed to the song writer during a show) are kept
// and told once, at once, in the stage notice, which does not wait.
TEST_F(SongDatabase, AReadOnlyDatabaseStillReadsAndReportsTheFailedWriteOnce) {
  CreateAndOpen();
  const FolderItem song = Song(QStringLiteral("Music/Audio/Song.mp3"));
  QStringList row = Row(song);
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  const QString type = QStringLiteral("MP3");
  row[29] = QStringLiteral("Changed");
  {
    db::SongStore readOnly(DatabasePath(), db::SongStore::Access::ReadOnly);
    const QStringList values = db::RecordValuesFromRow(row, QStringLiteral("Song.mp3"));
    for (int write = 0; write < 2; ++write) {
      QString reason;
      EXPECT_FALSE(testsupport::WriteRecordValues(readOnly, values, &reason));
      EXPECT_EQ(reason, QStringLiteral("attempt to write a readonly database"));
    }
    QString reason;
    EXPECT_EQ(testsupport::WriteRecordColumns(readOnly, QStringLiteral("Song.mp3"), type, {{db::ColCategory, "x"}},
                                              &reason),
              db::WriteOutcome::Failed);
    EXPECT_EQ(reason, QStringLiteral("attempt to write a readonly database"));
    db::SongRecord record;
    EXPECT_EQ(readOnly.Find(QStringLiteral("Song.mp3"), &type, &record), db::Lookup::Found);
    EXPECT_EQ(record.Value(db::ColCategory), QStringLiteral("cell29"));
  }

  db::CloseDatabase();
  std::optional<testsupport::ImmutableFolder> unchangeable(std::in_place, DatabasePath());
  if (!unchangeable->Held()) {
    std::cout << "[  SKIPPED ] the immutable attribute cannot be set here\n";
    return;
  }
  db::OpenDatabase();
  ASSERT_TRUE(db::SongDatabase());
  db::PerformanceIsRunning = [] { return true; };
  for (int write = 0; write < 2; ++write) {
    db::KeepSongRow(row);
    EXPECT_FALSE(db::FlushSongWrites());
  }
  EXPECT_TRUE(db::SongWritesPending());
  db::SongRecord record;
  EXPECT_EQ(db::FindSong(QStringLiteral("Song.mp3"), &type, &record), db::Lookup::Found);
  EXPECT_EQ(record.Value(db::ColCategory), QStringLiteral("cell29"));
  DeliverReports();
  ASSERT_EQ(responder->shown.size(), 1u) << ShownTexts().join('|').toStdString();
  EXPECT_EQ(responder->shown[0].window, QStringLiteral("StageNotice"));
  EXPECT_FALSE(responder->shown[0].modal);
  EXPECT_TRUE(ShownTexts().value(0).contains(QStringLiteral("attempt to write a readonly database")))
      << ShownTexts().join('|').toStdString();
  db::PerformanceIsRunning = nullptr;
  unchangeable.reset();
  // Writable again: what was kept is written.
  EXPECT_TRUE(db::FlushSongWrites());
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Column(QStringLiteral("select Category from songinfo")), QStringList{"Changed"});
}

// A lock that ends soon: the write waits it out up to the busy timeout and is
// kept meanwhile, then written; a lock shorter than the notice's time is not
// told (such a lock often ends by itself).
TEST_F(SongDatabase, ALockedDatabaseGivesUpAfterTheBusyTimeoutAndWorksAgainAfterwards) {
  CreateAndOpen();
  const FolderItem song = Song(QStringLiteral("Music/Audio/Song.mp3"));
  QStringList row = Row(song);
  {
    RawFile other(DatabasePath());
    other.Exec(QStringLiteral("begin exclusive"));
    EXPECT_FALSE(testsupport::WriteSongRow(row));
    EXPECT_TRUE(db::SongWritesPending());
    other.Exec(QStringLiteral("rollback"));
  }
  EXPECT_TRUE(testsupport::WriteSongRow(row));
  EXPECT_FALSE(db::SongWritesPending());
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Count(), 1);
  DeliverReports();
  EXPECT_EQ(ShownTexts(), QStringList());
}

// Another program holds the file's lock. The writes the user interface's
// thread hands over (it runs the show, and answers Play and Quit outside one)
// are kept, in a show and out; the lock is told once in the stage notice,
// which does not wait, when it has stood the notice's time; once it is gone
// the writes are made.
TEST_F(SongDatabase, AnotherProcesssLockMakesTheWindowsThreadWaitForNothingAndIsTold) {
  CreateAndOpen();
  const FolderItem song = Song(QStringLiteral("Music/Audio/Song.mp3"));
  QStringList row = Row(song);
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  const QString type = QStringLiteral("MP3");
  for (const bool show : {false, true}) {
    SCOPED_TRACE(show ? "during a show" : "outside a show");
    responder->shown.clear();
    db::ForgetReportedProblems();
    db::PerformanceIsRunning = [show] { return show; };
    platform::HandClock& clock = platform::Clock::InstallHandClock();
    {
      LockingProgram other(DatabasePath());
      ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
      row[27] = QStringLiteral("7");
      EXPECT_EQ(testsupport::WriteSongColumns(row, {db::ColCount}), db::Lookup::Failed);
      EXPECT_EQ(testsupport::WriteSongColumns(row, {db::ColCount}), db::Lookup::Failed);
      EXPECT_TRUE(db::SongWritesPending());
      // The lock stands past the notice's time, the writer trying again.
      for (int ms = 0; ms < 2 * db::kLockNoticeMs; ms += 250) {
        clock.AdvanceMilliseconds(250);
        std::this_thread::sleep_for(std::chrono::milliseconds(db::kLockRetryMs / 4));
      }
      EXPECT_TRUE(Until([&] { return !responder->shown.empty(); })) << "the lock was never told";
    }
    DeliverReports();
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].window, QStringLiteral("StageNotice"));
    EXPECT_FALSE(responder->shown[0].modal);
    EXPECT_TRUE(responder->shown[0].texts.join(' ').contains(QStringLiteral("locked by another program")))
        << responder->shown[0].texts.join(' ').toStdString();
    ASSERT_TRUE(db::FlushSongWrites());
    EXPECT_TRUE(Until([] { return !StageNotice::Open(); })) << "the notice stayed after the lock ended";
    platform::Clock::UseRealClock();
    row[27] = show ? QStringLiteral("9") : QStringLiteral("8");
    EXPECT_EQ(testsupport::WriteSongColumns(row, {db::ColCount}), db::Lookup::Found);
  }
  db::PerformanceIsRunning = nullptr;
  db::SongRecord record;
  ASSERT_EQ(db::FindSong(QStringLiteral("Song.mp3"), &type, &record), db::Lookup::Found);
  EXPECT_EQ(record.Value(db::ColCount), QStringLiteral("9"));
}

TEST_F(SongDatabase, AThreadConnectingAfterTheFileVanishedMakesNoEmptyFile) {
  CreateAndOpen();
  ASSERT_TRUE(QFile::remove(DatabasePath()));
  db::Lookup result = db::Lookup::Found;
  std::thread player([&] {
    const QString type = QStringLiteral("MP3");
    result = db::FindSong(QStringLiteral("Song.mp3"), &type, nullptr);
    db::SongDatabase()->CloseThisThread();
  });
  player.join();
  EXPECT_EQ(result, db::Lookup::Failed);
  EXPECT_FALSE(QFile::exists(DatabasePath()));
  DeliverReports();
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Song Database file is missing.") + Reason(ENOENT)});
}

TEST_F(SongDatabase, AnotherThreadReadsAndWritesOverItsOwnConnection) {
  CreateAndOpen();
  std::vector<QStringList> rows;
  for (int i = 0; i < 20; ++i) rows.push_back(Row(Song(QStringLiteral("Music/Audio/S%1.mp3").arg(i))));
  std::atomic<int> threadFailures{0};
  std::thread player([&] {
    for (int pass = 0; pass < 5; ++pass)
      for (const QStringList& row : rows) {
        QStringList counted = row;
        counted[27] = QString::number(pass);
        if (!testsupport::WriteSongRow(counted)) ++threadFailures;
      }
    db::SongDatabase()->CloseThisThread();
  });
  int uiFailures = 0;
  for (int pass = 0; pass < 5; ++pass)
    for (const QStringList& row : rows)
      if (testsupport::WriteSongColumns(row, {db::ColCategory}) == db::Lookup::Failed) ++uiFailures;
  player.join();
  EXPECT_EQ(threadFailures, 0);
  EXPECT_EQ(uiFailures, 0);
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Count(), 20);
  EXPECT_EQ(raw.Column(QStringLiteral("select distinct Count from songinfo")), QStringList{"4"});
}

// What the message of plays lost at a quit says: the cause (another
// program's lock, or a file that cannot be written), a few songs by name and
// how many more, the kept writes' file and the system's reason.
TEST(SongDatabaseMessageTexts, ThePlaysLostAtAQuitNameTheCauseAFewSongsAndTheReason) {
  const QStringList six = {"A.wav", "B.wav", "C.wav", "D.wav", "E.wav", "F.wav"};
  const struct {
    const char* name;
    QStringList songs;
    bool locked;
    std::vector<const char*> said, unsaid;
    // An earlier run's writes still in the file that could not be removed.
    QStringList stillKept = {};
  } cases[] = {
      {"one song, the file cannot be written", {"Ballad.wav"}, false,
       {"\u201CBallad.wav\u201D are lost", "Neither the song database nor", "/db.unwritten: No space left on device"},
       {"locked", "other songs"}},
      {"five songs, all named", six.mid(0, 5), false, {"\u201CA.wav\u201D, ", "\u201CE.wav\u201D are lost"},
       {"other songs"}},
      {"six songs: four named and the number of the rest", six, false,
       {"\u201CD.wav\u201D and 2 other songs are lost"}, {"E.wav", "F.wav"}},
      {"another program's lock", {"Ballad.wav"}, true, {"locked by another program"}, {"Neither"}},
      {"nothing of an earlier run still kept", {"Ballad.wav"}, false, {"\u201CBallad.wav\u201D are lost"},
       {"still kept", "earlier run"}},
      {"an earlier run's song still kept beside this run's lost", {"Ballad.wav"}, true,
       {"\u201CBallad.wav\u201D are lost.",
        "Those an earlier run left of \u201COlder.wav\u201D are still kept in /old.unwritten and are written at the "
        "next start."},
       {"\u201COlder.wav\u201D are lost", "\u201COlder.wav\u201D, "}, {"Older.wav"}},
      {"six songs of an earlier run still kept: four named and the number of the rest", {"Ballad.wav"}, false,
       {"\u201CD.wav\u201D and 2 other songs are still kept in /old.unwritten"}, {"E.wav", "F.wav"}, six},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db::WritesLeft left;
    left.songs = c.songs;
    left.locked = c.locked;
    left.keptFile = QStringLiteral("/db.unwritten");
    left.kept = platform::SaveOutcome::Failed(QStringLiteral("No space left on device"));
    left.stillKeptSongs = c.stillKept;
    if (!c.stillKept.isEmpty()) left.stillKeptFile = QStringLiteral("/old.unwritten");
    ASSERT_TRUE(left.Lost());
    const SongDatabaseMessage::Texts texts = SongDatabaseMessage::LostAtQuitTexts(left);
    EXPECT_EQ(texts.text, QStringLiteral("Play counts and song settings could not be saved."));
    for (const char* words : c.said)
      EXPECT_TRUE(texts.detail.contains(QString::fromUtf8(words))) << words << " | " << texts.detail.toStdString();
    for (const char* words : c.unsaid)
      EXPECT_FALSE(texts.detail.contains(QString::fromUtf8(words))) << words << " | " << texts.detail.toStdString();
  }
}

}  // namespace
