// The song writer: writes handed over from a playlist row's cells are made on
// its own thread, kept while another program holds the file locked or the
// file cannot be written (a full disk, the file moved or deleted), merged per
// record, told once, the notice's end told once they are written, written
// before the database is closed, and dropped by the module reset.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sys/mount.h>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "app/GlobalState.h"
#include "app/util/MediaFacts.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/ModuleState.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongDatabase.h"
#include "playlist/SongWrites.h"
#include "tests/support/LockingProgram.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/SongRecordWrites.h"
#include "tests/support/TestSupport.h"

namespace {

namespace db = DatabaseModule;
using Columns = std::vector<std::pair<int, QString>>;

// Lets the writer's thread run a few of its passes (each retry of a locked
// file comes kLockRetryMs after the last); the notices it posts arrive.
void LetTheWriterRun() {
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(db::kLockRetryMs));
    QCoreApplication::processEvents();
  }
}

// The kept-writes notice and its end as the window layer would install
// them, for one test.
class RecordedLockNotices {
 public:
  RecordedLockNotices()
      : previous_(db::InstallKeptWritesNotice([this](const QString& text) { texts << text; })),
        previousEnd_(db::InstallKeptWritesWrittenNotice([this] { ++ended; })) {}
  ~RecordedLockNotices() {
    db::InstallKeptWritesNotice(std::move(previous_));
    db::InstallKeptWritesWrittenNotice(std::move(previousEnd_));
  }
  QStringList texts;
  int ended = 0;  // how often the notice was taken down

 private:
  db::ProblemNotice previous_;
  db::EndedNotice previousEnd_;
};

// Waits (within 20 s) for `done`, the notices posted meanwhile delivered.
bool Until(const std::function<bool()>& done) {
  return mediatest::Eventually([&] {
    QCoreApplication::processEvents();
    return done();
  });
}

// Another program's connection to the file: "begin exclusive" locks it.
class OtherProgram {
 public:
  OtherProgram() {
    QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
    connection.setDatabaseName(db::SongDatabaseFile().Path());
    connection.open();
  }
  ~OtherProgram() {
    Release();
    QSqlDatabase::database(kName, false).close();
    QSqlDatabase::removeDatabase(kName);
  }
  bool Lock() {
    QSqlQuery query(QSqlDatabase::database(kName, false));
    return locked_ = query.exec(QStringLiteral("begin exclusive"));
  }
  void Release() {
    if (!locked_) return;
    QSqlQuery(QSqlDatabase::database(kName, false)).exec(QStringLiteral("rollback"));
    locked_ = false;
  }
  // The stored records' columns, as any reader of the file finds them.
  QStringList Stored(const QString& column) const {
    QStringList values;
    QSqlQuery query(QSqlDatabase::database(kName, false));
    if (query.exec(QStringLiteral("select %1 from songinfo order by rowid").arg(column)))
      while (query.next()) values << query.value(0).toString();
    return values;
  }

 private:
  static constexpr const char* kName = "another program";
  bool locked_ = false;
};

// Fills the file system that holds `filler` (a small tmpfs) to its last byte.
void FillTheDisk(const QString& filler) {
  QFile fill(filler);
  ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
  const QByteArray block(4096, 'f');
  while (fill.write(block) == block.size() && fill.flush()) {
  }
  const QByteArray byte(1, 'f');
  while (fill.write(byte) == 1 && fill.flush()) {
  }
}

// A small tmpfs over `folder` for as long as it lives; Mounted() is false
// where the system refuses (no root or CAP_SYS_ADMIN).
class SmallDisk {
 public:
  explicit SmallDisk(const QString& folder) : folder_(QFile::encodeName(folder)) {
    mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=256k") == 0;
    if (!mounted_) refusal_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) {
      EXPECT_EQ(::umount2(folder_.constData(), MNT_DETACH), 0) << std::strerror(errno);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Refusal() const { return refusal_; }

 private:
  QByteArray folder_;
  bool mounted_ = false;
  std::string refusal_;
};

class SongWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = &platform::Clock::InstallHandClock();
    const platform::FolderItem audio(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music")));
    ASSERT_TRUE(audio.Exists() || audio.CreateAsFolder());
    GlobalMethods::TheAudioFolder = audio;
    db::CreateNewDatabase();
    db::OpenDatabase();
    ASSERT_TRUE(db::SongDatabase());
    row = QStringList(db::kPlaylistColumnCount, QString());
    row[2] = QStringLiteral("The Song");
    row[6] = MakeSavedFileReference(platform::FolderItem(testsupport::WriteFile("Music/The Song.wav", "RIFF")));
    row[31] = QStringLiteral("Audio");
    row[db::RowColumnForPosition(db::ColCount)] = QStringLiteral("0");
  }
  void TearDown() override {
    db::CloseDatabase();
    platform::Clock::UseRealClock();
  }

  // A fresh start with no database file, on a small tmpfs of its own when
  // `smallDisk` (held in `disk`): false when the system refuses the mount.
  bool StartAfresh(const char* name, bool smallDisk, std::optional<SmallDisk>& disk) {
    platform::ResetAllModules();
    db::CloseDatabase();
    QFile::remove(db::SongDatabaseFile().Path());
    if (smallDisk) {
      disk.emplace(QFileInfo(db::SongDatabaseFile().Path()).absolutePath());
      if (!disk->Mounted()) {
        std::cout << "[  SKIPPED ] " << name << ": mount refused (" << disk->Refusal()
                  << "); needs root or CAP_SYS_ADMIN\n";
        return false;
      }
    }
    SetUp();
    return true;
  }

  // Hands over a write of the row with the given columns changed.
  void Hand(const Columns& columns) {
    std::vector<int> positions;
    for (const auto& [position, value] : columns) {
      row[db::RowColumnForPosition(position)] = value;
      positions.push_back(position);
    }
    db::KeepSongColumns(row, positions);
  }

  // Runs the hand clock on by `ms` while the writer keeps trying.
  void HoldFor(int ms) {
    for (int elapsed = 0; elapsed < ms; elapsed += 250) {
      clock->AdvanceMilliseconds(250);
      std::this_thread::sleep_for(std::chrono::milliseconds(db::kLockRetryMs / 4));
    }
    LetTheWriterRun();
  }

  platform::HandClock* clock = nullptr;
  QStringList row;
};

TEST_F(SongWritesTest, WritesHandedOverAreKeptThroughALockMergedAndWrittenOnceTheFileIsFree) {
  enum class End { Release, Close, Reset };
  struct Case {
    const char* name;
    bool stored;  // the song has a record
    bool locked;  // another program holds the file while the writes are handed over
    int heldMs;   // on the hand clock, before the end
    std::vector<Columns> handed;
    End end;
    QStringList count, last, category;  // the records afterwards
    int notices;
  } cases[] = {
      {"locked past the bound, then released", true, true, db::kLockNoticeMs + 1000,
       {{{db::ColCount, "1"}, {db::ColLast, "5/1/26"}}}, End::Release, {"1"}, {"5/1/26"}, {""}, 1},
      {"locked for less than the bound", true, true, db::kLockNoticeMs / 3,
       {{{db::ColCount, "1"}, {db::ColLast, "5/1/26"}}}, End::Release, {"1"}, {"5/1/26"}, {""}, 0},
      {"two counts of one song and its category, merged", true, true, 500,
       {{{db::ColCount, "1"}, {db::ColLast, "5/1/26"}}, {{db::ColCategory, "Ballads"}},
        {{db::ColCount, "2"}, {db::ColLast, "5/2/26"}}},
       End::Release, {"2"}, {"5/2/26"}, {"Ballads"}, 0},
      {"a song without a record gets none", false, false, 0, {{{db::ColCount, "1"}, {db::ColLast, "5/1/26"}}},
       End::Close, {}, {}, {}, 0},
      {"kept back by a lock that goes just before the database closes", true, true, 500,
       {{{db::ColCount, "4"}, {db::ColLast, "5/3/26"}}},
       End::Close, {"4"}, {"5/3/26"}, {""}, 0},
      {"dropped by the module reset", true, true, 500, {{{db::ColCount, "9"}, {db::ColLast, "5/4/26"}}},
       End::Reset, {"0"}, {""}, {""}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ResetAllModules();
    QFile::remove(db::SongDatabaseFile().Path());
    SetUp();
    if (c.stored) {
      ASSERT_TRUE(testsupport::WriteSongRow(row));
    }
    RecordedLockNotices told;
    {
      OtherProgram other;
      if (c.locked) {
        ASSERT_TRUE(other.Lock());
      }
      for (const Columns& columns : c.handed) Hand(columns);
      LetTheWriterRun();
      HoldFor(c.heldMs);
      EXPECT_EQ(told.texts.size(), c.notices) << told.texts.join('\n').toStdString();
      if (c.locked) {
        EXPECT_TRUE(db::SongWritesPending()) << "written through another program's lock";
      }
      switch (c.end) {
        case End::Release:
          other.Release();
          // Tried again without being asked.
          EXPECT_TRUE(mediatest::Eventually([&] { return !db::SongWritesPending(); }));
          break;
        case End::Close:
          other.Release();
          db::CloseDatabase();
          break;
        case End::Reset:
          platform::ResetAllModules();
          EXPECT_FALSE(db::SongWritesPending());
          other.Release();
          LetTheWriterRun();
          break;
      }
      EXPECT_EQ(other.Stored("Count"), c.count);
      EXPECT_EQ(other.Stored("Last"), c.last);
      EXPECT_EQ(other.Stored("Category"), c.category);
    }
    LetTheWriterRun();
    EXPECT_EQ(told.texts.size(), c.notices) << "told again for the same lock";
    if (c.notices > 0) {
      EXPECT_TRUE(told.texts.value(0).contains("locked")) << told.texts.value(0).toStdString();
    }
    // A notice told is taken down once the writes went through.
    if (c.end == End::Release) {
      EXPECT_EQ(told.ended, c.notices) << "the notice still says locked";
    }
  }
}

// A lock that stays is told once; a later lock is told again.
TEST_F(SongWritesTest, EachLockThatStaysIsToldOnce) {
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  RecordedLockNotices told;
  OtherProgram other;
  for (int lock = 1; lock <= 2; ++lock) {
    ASSERT_TRUE(other.Lock());
    Hand({{db::ColCount, QString::number(lock)}, {db::ColLast, "5/1/26"}});
    LetTheWriterRun();
    HoldFor(db::kLockNoticeMs * 2);
    HoldFor(db::kLockNoticeMs * 2);
    EXPECT_EQ(told.texts.size(), lock);
    other.Release();
    ASSERT_TRUE(mediatest::Eventually([&] { return !db::SongWritesPending(); }));
    EXPECT_EQ(other.Stored("Count"), QStringList{QString::number(lock)});
  }
}

// A library view's layout handed while another program holds the file, then
// the view saved again: once the lock ends the column describes the songs of
// the last save alone (a song no longer in the view has none there), each
// with its latest layout, and the other views' columns are as they were.
// Kept across a quit, the same holds once the next start has written them.
TEST_F(SongWritesTest, AViewsLayoutEmptiesItsColumnInItsPlaceAmongTheWritesAndAcrossAQuit) {
  QStringList other(db::kPlaylistColumnCount, QString());
  other[2] = QStringLiteral("The Other");
  other[6] = MakeSavedFileReference(platform::FolderItem(testsupport::WriteFile("Music/The Other.wav", "RIFF")));
  other[31] = QStringLiteral("Audio");
  for (const bool acrossAQuit : {false, true}) {
    SCOPED_TRACE(acrossAQuit ? "kept across a quit" : "in one run");
    std::optional<SmallDisk> none;
    ASSERT_TRUE(StartAfresh("layout", false, none));
    for (QStringList* song : {&row, &other}) ASSERT_TRUE(testsupport::WriteSongRow(*song));
    row[22] = QStringLiteral("1,1,1,1");
    other[22] = QStringLiteral("2,2,2,2");
    ASSERT_TRUE(testsupport::WriteViewLayout(1, {row, other}));  // another view's
    OtherProgram program;
    ASSERT_TRUE(program.Lock());
    row[22] = QStringLiteral("3,3,3,3");
    db::KeepViewLayout(0, {row, other});
    // Saved again: the other song has left the view, this one moved.
    row[22] = QStringLiteral("4,4,4,4");
    db::KeepViewLayout(0, {row});
    LetTheWriterRun();
    EXPECT_TRUE(db::SongWritesPending());
    if (acrossAQuit) {
      const db::WritesLeft left = db::StopSongWriter();
      EXPECT_FALSE(left.Lost());
      EXPECT_FALSE(db::SongWritesPending());
      program.Release();
      db::CloseDatabase();
      db::OpenDatabase();
    } else {
      program.Release();
    }
    ASSERT_TRUE(Until([] { return !db::SongWritesPending(); }));
    EXPECT_EQ(program.Stored("AllSongsBVConfig"), (QStringList{"4,4,4,4", ""}));
    EXPECT_EQ(program.Stored("AllAudioBVConfig"), (QStringList{"1,1,1,1", "2,2,2,2"}));
    EXPECT_FALSE(QFileInfo::exists(db::SongDatabaseFile().Path() + QStringLiteral(".unwritten")));
  }
}

// A whole row handed over (a setting changed during a show) adds the record
// of a song that has none, and a count handed over after it while both wait
// goes into the same record.
TEST_F(SongWritesTest, AWholeRowHandedOverAddsTheRecordAndALaterCountJoinsIt) {
  OtherProgram other;
  ASSERT_TRUE(other.Lock());
  row[db::RowColumnForPosition(db::ColCategory)] = QStringLiteral("Rock");
  db::KeepSongRow(row);
  Hand({{db::ColCount, "1"}, {db::ColLast, "5/1/26"}});
  LetTheWriterRun();
  EXPECT_TRUE(db::SongWritesPending());
  other.Release();
  ASSERT_TRUE(mediatest::Eventually([&] { return !db::SongWritesPending(); }));
  EXPECT_EQ(other.Stored("SongName"), QStringList{"The Song"});
  EXPECT_EQ(other.Stored("Category"), QStringList{"Rock"});
  EXPECT_EQ(other.Stored("Count"), QStringList{"1"});
  EXPECT_EQ(other.Stored("Last"), QStringList{"5/1/26"});
}

// A song's layout in a button view is kept in columns no whole row writes. A
// whole row (a setting changed) and a layout of the same record, waiting
// together while the file is held (or the writer is slow to come round), are
// both written, in either order, for a song with a record and without, and
// for a row made while the file could not be read.
TEST_F(SongWritesTest, ALayoutAndAWholeRowOfOneRecordWaitingTogetherAreBothWritten) {
  enum class Step { Row, UnreadRow, Layout, OtherLayout, Count };
  struct Case {
    const char* name;
    bool stored;  // the song has a record (7 plays) before
    std::vector<Step> handed;
    QString allSongs, allAudio, category, count;  // the record afterwards
  } cases[] = {
      {"a whole row, then a layout", true, {Step::Row, Step::Layout}, "65,2,1,0", "", "Rock", "3"},
      {"a layout, then a whole row", true, {Step::Layout, Step::Row}, "65,2,1,0", "", "Rock", "3"},
      {"a layout, a play, a whole row, a newer layout", true,
       {Step::Layout, Step::Count, Step::Row, Step::Layout}, "65,2,2,0", "", "Rock", "3"},
      {"two views' layouts around a whole row", true, {Step::Layout, Step::Row, Step::OtherLayout},
       "65,2,1,0", "40,3,1,0", "Rock", "3"},
      {"no record yet: a whole row, then a layout", false, {Step::Row, Step::Layout}, "65,2,1,0", "", "Rock", "3"},
      {"no record yet: a layout, then a whole row", false, {Step::Layout, Step::Row}, "65,2,1,0", "", "Rock", "3"},
      // The stored record keeps its own values; only the layout goes into it.
      {"a row made unread, then a layout", true, {Step::UnreadRow, Step::Layout}, "65,2,1,0", "", "", "7"},
      {"no record yet: a row made unread, then a layout", false, {Step::UnreadRow, Step::Layout}, "65,2,1,0", "",
       "Rock", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ResetAllModules();
    db::CloseDatabase();
    QFile::remove(db::SongDatabaseFile().Path());
    SetUp();
    if (c.stored) {
      row[db::RowColumnForPosition(db::ColCount)] = QStringLiteral("7");
      ASSERT_TRUE(testsupport::WriteSongRow(row));
    }
    row[db::RowColumnForPosition(db::ColCount)] = QStringLiteral("3");
    row[db::RowColumnForPosition(db::ColCategory)] = QStringLiteral("Rock");
    int layouts = 0;
    {
      OtherProgram other;
      ASSERT_TRUE(other.Lock());
      for (const Step step : c.handed) {
        switch (step) {
          case Step::Row:
            db::KeepSongRow(row);
            break;
          case Step::UnreadRow: {
            QStringList unread = row;
            unread[db::RowColumnForPosition(db::ColCount)] = QStringLiteral("0");
            db::KeepSongRow(unread, true);
            break;
          }
          case Step::Layout:
            db::KeepSongCells(row, {{db::ColAllSongsBVConfig, QStringLiteral("65,2,%1,0").arg(++layouts)}});
            break;
          case Step::OtherLayout:
            db::KeepSongCells(row, {{db::ColAllAudioBVConfig, QStringLiteral("40,3,1,0")}});
            break;
          case Step::Count:
            db::KeepSongColumns(row, {db::ColCount, db::ColLast});
            break;
        }
        // The writer tries (and keeps) what it has before the next comes.
        LetTheWriterRun();
      }
      EXPECT_TRUE(db::SongWritesPending()) << "written through another program's lock";
      other.Release();
      ASSERT_TRUE(db::FlushSongWrites());
      EXPECT_EQ(other.Stored("AllSongsBVConfig"), QStringList{c.allSongs});
      EXPECT_EQ(other.Stored("AllAudioBVConfig"), QStringList{c.allAudio});
      EXPECT_EQ(other.Stored("Category"), QStringList{c.category});
      EXPECT_EQ(other.Stored("Count"), QStringList{c.count});
    }
  }
}

// A row made while the file could not be read (its count 0), its record kept
// (7 plays stored): a play counted on it before its rows hear of the stored
// count is added to it, the rows are told the stored count's lead, and the
// counts they hand from then on are written as they are.
TEST_F(SongWritesTest, CountsOfARowMadeUnreadAddToTheKeptRecordUntilItsRowsAreToldItsCount) {
  row[db::RowColumnForPosition(db::ColCount)] = QStringLiteral("7");
  row[db::RowColumnForPosition(db::ColLast)] = QStringLiteral("4/1/26");
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  std::vector<db::StoredCounts> told;
  struct Restored {
    std::function<void(const db::StoredCounts&)> previous;
    ~Restored() { db::InstallStoredCountsNotice(std::move(previous)); }
  } restored{db::InstallStoredCountsNotice([&](const db::StoredCounts& counts) { told.push_back(counts); })};
  row[db::RowColumnForPosition(db::ColCount)] = QStringLiteral("0");
  row[db::RowColumnForPosition(db::ColLast)] = QString();
  db::KeepSongRow(row, true);
  ASSERT_TRUE(db::FlushSongWrites());
  OtherProgram other;
  EXPECT_EQ(other.Stored("Count"), QStringList{"7"});
  // Played once before the rows hear of it.
  Hand({{db::ColCount, "1"}, {db::ColLast, "5/1/26"}});
  ASSERT_TRUE(db::FlushSongWrites());
  EXPECT_EQ(other.Stored("Count"), QStringList{"8"});
  EXPECT_EQ(other.Stored("Last"), QStringList{"5/1/26"});
  QCoreApplication::processEvents();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].reference, row[6]);
  EXPECT_EQ(told[0].countLead, 7);
  EXPECT_EQ(told[0].storedLast, QStringLiteral("4/1/26"));
  // The row shows 8 now; played once more.
  Hand({{db::ColCount, "9"}, {db::ColLast, "6/1/26"}});
  ASSERT_TRUE(db::FlushSongWrites());
  EXPECT_EQ(other.Stored("Count"), QStringList{"9"});
}

// What reads the records on the user interface's thread, outside a show,
// finds the writes handed over just before.
TEST_F(SongWritesTest, ALookupRightAfterAHandedWriteFindsIt) {
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  OtherProgram other;
  ASSERT_TRUE(other.Lock());
  Hand({{db::ColCount, "3"}, {db::ColLast, "5/1/26"}});
  LetTheWriterRun();
  other.Release();
  db::SongRecord record;
  ASSERT_EQ(db::FindSongRecord(db::ResolveSongReference(row[6]), row[31], &record), db::Lookup::Found);
  EXPECT_EQ(record.Value(db::ColCount), "3");
}

// A write the file cannot take for another cause than a lock (a full disk,
// the file moved away or deleted during the show) is kept too, told at once
// and once, and written once the file can take it; then the notice comes down.
// The writes are handed over as the show's thread hands them (the writer
// resolves their songs).
TEST_F(SongWritesTest, WritesKeptThroughAFullDiskOrAFileMovedOrDeletedAreWrittenOnceItCanBe) {
  enum class Fault { FullDisk, Moved, Deleted };
  struct Case {
    const char* name;
    Fault fault;
  } cases[] = {
      {"a full disk (a small tmpfs)", Fault::FullDisk},
      {"the file moved away and back", Fault::Moved},
      {"the file deleted, then put back from a copy", Fault::Deleted},
  };
  const QString root = QFileInfo(db::SongDatabaseFile().Path()).absolutePath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SmallDisk> disk;
    if (!StartAfresh(c.name, c.fault == Fault::FullDisk, disk)) continue;
    ASSERT_TRUE(testsupport::WriteSongRow(row));
    RecordedLockNotices told;
    Hand({{db::ColCount, "1"}, {db::ColLast, "5/1/26"}});
    ASSERT_TRUE(Until([] { return !db::SongWritesPending(); }));

    const QString path = db::SongDatabaseFile().Path();
    const QString filler = root + QStringLiteral("/filler");
    QByteArray copy;
    switch (c.fault) {
      case Fault::FullDisk:
        FillTheDisk(filler);
        break;
      case Fault::Moved:
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(" moved")));
        break;
      case Fault::Deleted:
        copy = testsupport::ReadFile(path);
        ASSERT_TRUE(QFile::remove(path));
        break;
    }
    db::PerformanceIsRunning = [] { return true; };
    Hand({{db::ColCount, "2"}, {db::ColLast, "5/2/26"}});
    Hand({{db::ColCategory, "Ballads"}});
    ASSERT_TRUE(Until([&] { return !told.texts.isEmpty(); })) << "the kept writes were never told";
    LetTheWriterRun();
    EXPECT_TRUE(db::SongWritesPending()) << "dropped, or written where no one reads them";
    EXPECT_EQ(told.texts.size(), 1) << told.texts.join('\n').toStdString();
    EXPECT_TRUE(told.texts.value(0).contains("kept")) << told.texts.value(0).toStdString();
    EXPECT_EQ(told.ended, 0);

    switch (c.fault) {
      case Fault::FullDisk:
        ASSERT_TRUE(QFile::remove(filler));
        break;
      case Fault::Moved:
        ASSERT_TRUE(QFile::rename(path + QStringLiteral(" moved"), path));
        break;
      case Fault::Deleted:
        testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(path), copy);
        break;
    }
    ASSERT_TRUE(Until([] { return !db::SongWritesPending(); }));
    ASSERT_TRUE(Until([&] { return told.ended == 1; })) << "the notice stays up after the writes went through";
    db::PerformanceIsRunning = nullptr;
    {
      OtherProgram other;
      EXPECT_EQ(other.Stored("Count"), QStringList{"2"});
      EXPECT_EQ(other.Stored("Last"), QStringList{"5/2/26"});
      EXPECT_EQ(other.Stored("Category"), QStringList{"Ballads"});
    }
    EXPECT_EQ(told.texts.size(), 1);
    db::CloseDatabase();
    platform::ResetAllModules();
  }
  SetUp();
}

// The writer's end (the program quitting) on a full disk: the database
// cannot take the writes kept, nor can the file beside it that keeps them for
// the next start. The end says they are lost, for which songs and with the
// system's reason; a kept file an earlier run left there stays as it was,
// byte for byte (a damaged one back in its place, not moved aside), with no
// part of a new one beside it; and room made before the next try saves them.
TEST_F(SongWritesTest, WritesThatCannotBeKeptAtTheEndAreToldAndAnEarlierKeptFileStaysAsItWas) {
  enum class Fault { FullDisk, FileSizeLimit };
  enum class Earlier { None, Intact, Damaged };
  struct Case {
    const char* name;
    Fault fault;
    Earlier earlier;
    const char* reason;
  } cases[] = {
      {"a full disk", Fault::FullDisk, Earlier::None, "No space left on device"},
      {"a full disk, an earlier run's kept file there", Fault::FullDisk, Earlier::Intact, "No space left on device"},
      {"a full disk, a damaged kept file there", Fault::FullDisk, Earlier::Damaged, "No space left on device"},
      {"a file size limit", Fault::FileSizeLimit, Earlier::None, "File too large"},
      {"a file size limit, an earlier run's kept file there", Fault::FileSizeLimit, Earlier::Intact,
       "File too large"},
      {"a file size limit, a damaged kept file there", Fault::FileSizeLimit, Earlier::Damaged, "File too large"},
  };
  // Below what a commit of the database or a kept write's entry writes.
  constexpr unsigned long long kFileSizeLimit = 64;
  const QString root = QFileInfo(db::SongDatabaseFile().Path()).absolutePath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SmallDisk> disk;
    if (!StartAfresh(c.name, c.fault == Fault::FullDisk, disk)) continue;
    ASSERT_TRUE(testsupport::WriteSongRow(row));
    const QString kept = db::SongDatabaseFile().Path() + QStringLiteral(".unwritten");
    QFile::remove(kept);
    QByteArray earlier;
    if (c.earlier == Earlier::Intact) {
      // An end under another program's lock keeps a play for the next start.
      OtherProgram other;
      ASSERT_TRUE(other.Lock());
      Hand({{db::ColCount, "1"}, {db::ColLast, "5/1/26"}});
      LetTheWriterRun();
      ASSERT_FALSE(db::StopSongWriter().Lost());
      earlier = testsupport::ReadFile(kept);
      ASSERT_FALSE(earlier.isEmpty()) << "nothing kept under the lock";
    } else if (c.earlier == Earlier::Damaged) {
      earlier = R"([{"audioFolder":)";
      QFile damaged(kept);
      ASSERT_TRUE(damaged.open(QIODevice::WriteOnly) && damaged.write(earlier) == earlier.size());
    }
    const QString filler = root + QStringLiteral("/filler");
    std::optional<testsupport::FileSizeLimit> limit;
    if (c.fault == Fault::FullDisk)
      FillTheDisk(filler);
    else
      limit.emplace(kFileSizeLimit);
    Hand({{db::ColCount, "2"}, {db::ColLast, "5/2/26"}});
    const db::WritesLeft left = db::StopSongWriter();
    const QStringList keptFiles = QDir(root).entryList({QFileInfo(kept).fileName() + QStringLiteral("*")}, QDir::Files);
    limit.reset();
    EXPECT_TRUE(left.Lost()) << "told as kept for the next start";
    EXPECT_EQ(left.songs, QStringList{QStringLiteral("The Song.wav")});
    EXPECT_EQ(left.keptFile, kept);
    EXPECT_TRUE(left.kept.reason.contains(QLatin1String(c.reason))) << left.kept.reason.toStdString();
    EXPECT_EQ(keptFiles, earlier.isEmpty() ? QStringList() : QStringList{QFileInfo(kept).fileName()})
        << "a part of a new file, or the earlier one moved aside";
    if (!earlier.isEmpty()) {
      EXPECT_EQ(testsupport::ReadFile(kept), earlier) << "the earlier run's kept file was not left as it was";
    }
    EXPECT_TRUE(db::SongWritesPending()) << "dropped before the program's end";

    // Room made: the next try writes them.
    if (c.fault == Fault::FullDisk) {
      ASSERT_TRUE(QFile::remove(filler));
    }
    const db::WritesLeft after = db::StopSongWriter();
    EXPECT_FALSE(after.Lost());
    EXPECT_TRUE(after.songs.isEmpty()) << after.songs.join(' ').toStdString();
    {
      OtherProgram other;
      EXPECT_EQ(other.Stored("Count"), QStringList{"2"});
    }
    db::CloseDatabase();
    platform::ResetAllModules();
  }
  SetUp();
}

// A start that finds no database but the writes an earlier run kept beside
// it (the file deleted or lost since): the new file is made, and the kept
// writes go to the writer as the file opens. Its first pass is let run at
// that moment, before the start goes on: it finds the table there, writes
// the song the earlier run added, and nothing is told as failed; the records
// of the new file take this run's writes too.
TEST_F(SongWritesTest, AStartThatMakesANewDatabaseGivesItsTableBeforeTheEarlierRunsWritesAreWritten) {
  const QString database = db::SongDatabaseFile().Path();
  const QString kept = database + QStringLiteral(".unwritten");
  const platform::FolderItem audio = GlobalMethods::TheAudioFolder;
  {
    // The earlier run: its song added while another program held the file,
    // kept at its end.
    OtherProgram other;
    ASSERT_TRUE(other.Lock());
    db::KeepSongRow(row);
    LetTheWriterRun();
    ASSERT_FALSE(db::StopSongWriter().Lost());
  }
  ASSERT_TRUE(QFileInfo::exists(kept)) << "nothing kept for the next start";
  db::CloseDatabase();
  platform::ResetAllModules();
  ASSERT_TRUE(QFile::remove(database));
  // The next start, with the same audio folder.
  clock = &platform::Clock::InstallHandClock();
  GlobalMethods::TheAudioFolder = audio;

  RecordedLockNotices told;
  QStringList problems;
  const db::ProblemNotice previousProblem =
      db::InstallProblemNotice([&problems](const QString& text) { problems << text; });
  // Each hand-over waits for the writer's pass that takes it.
  const auto previousHook = db::InstallWritesHandedHook([] {
    const quint64 before = db::SongWritePassesDone();
    mediatest::Eventually([&] { return db::SongWritePassesDone() > before || !db::SongWritesPending(); });
  });
  db::CreateNewDatabase();
  db::InstallWritesHandedHook(previousHook);
  ASSERT_TRUE(db::SongDatabase());
  EXPECT_TRUE(db::FlushSongWrites());
  EXPECT_FALSE(QFileInfo::exists(kept)) << "the earlier run's writes were not taken";
  Hand({{db::ColCount, "3"}, {db::ColLast, "5/3/26"}});
  EXPECT_TRUE(db::FlushSongWrites());
  QCoreApplication::processEvents();
  db::InstallProblemNotice(previousProblem);
  EXPECT_TRUE(told.texts.isEmpty()) << told.texts.join('\n').toStdString();
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
  {
    OtherProgram reader;
    EXPECT_EQ(reader.Stored("Count"), QStringList{"3"}) << "the new file has no table, or lost the earlier run's song";
    EXPECT_EQ(reader.Stored("Last"), QStringList{"5/3/26"});
  }
}

// The audio folder moved (the preferences' folder change) while writes wait
// in the writer: the move of the stored song names is written by the writer
// in their order. A play counted and a view's layout saved before the move
// land on the moved record,
// a row of a song without a record handed before it makes one record, under
// its new name, and a play counted after it lands on the same record; a move
// the file cannot take now is kept and tried again as any write, told once
// by the same notice, which comes down once it is written. Meanwhile the
// lookups of the moved song by its new name find its record, and a reading
// of it knows that writes of it still wait.
TEST_F(SongWritesTest, AMoveOfTheAudioFolderIsWrittenInOrderWithTheWritesWaitingAndKeptLikeThem) {
  enum class Keeps { ExclusiveLock, WritingLock, FullDisk };
  struct Case {
    const char* name;
    Keeps keeps;
    bool inAShow;  // the writes handed as the show's thread hands them
  } cases[] = {
      {"another program holds the file, during a show", Keeps::ExclusiveLock, true},
      {"another program holds the file, the show stopped", Keeps::ExclusiveLock, false},
      {"another program writes the file (readers let in), the show stopped", Keeps::WritingLock, false},
      {"another program writes the file (readers let in), during a show", Keeps::WritingLock, true},
      {"a full disk (a small tmpfs)", Keeps::FullDisk, false},
  };
  const QString root = QFileInfo(db::SongDatabaseFile().Path()).absolutePath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SmallDisk> disk;
    if (!StartAfresh(c.name, c.keeps == Keeps::FullDisk, disk)) continue;
    // Its kind as a reading of the file names it.
    row[31] = GlobalMethods::GetFileType(db::ResolveSongReference(row[6]));
    ASSERT_TRUE(testsupport::WriteSongRow(row));
    const platform::FolderItem music = GlobalMethods::TheAudioFolder;
    const platform::FolderItem home(testsupport::TestHome());
    QStringList unstored = row;
    unstored[2] = QStringLiteral("New Song");
    unstored[6] =
        MakeSavedFileReference(platform::FolderItem(testsupport::WriteFile("Music/New Song.wav", "RIFF")));
    RecordedLockNotices told;
    std::optional<testsupport::LockingProgram> other;
    const QString filler = root + QStringLiteral("/filler");
    switch (c.keeps) {
      case Keeps::ExclusiveLock:
      case Keeps::WritingLock:
        other.emplace(db::SongDatabaseFile().Path(), c.keeps == Keeps::ExclusiveLock
                                                         ? testsupport::LockingProgram::Hold::Exclusive
                                                         : testsupport::LockingProgram::Hold::Writing);
        ASSERT_TRUE(other->Locked()) << "python3 with its sqlite3 module is needed";
        break;
      case Keeps::FullDisk:
        FillTheDisk(filler);
        break;
    }
    if (c.inAShow) db::PerformanceIsRunning = [] { return true; };
    Hand({{db::ColCount, "1"}, {db::ColLast, "5/1/26"}});
    db::KeepSongCells(row, {{db::ColAllSongsBVConfig, QStringLiteral("65,2,1,0")}});
    db::KeepSongRow(unstored);
    db::ChangeDatabasePathReferences(music, home);
    GlobalMethods::TheAudioFolder = home;
    const platform::FolderItem song = db::ResolveSongReference(row[6]);
    if (c.keeps != Keeps::ExclusiveLock) {
      db::SongRecord record;
      EXPECT_EQ(db::FindSongRecord(song, row[31], &record), db::Lookup::Found)
          << "the moved song's record is not found by its new name";
      const std::vector<db::RecordReading> read = db::ReadRecordsOfFiles({song}, home);
      ASSERT_EQ(read.size(), 1u);
      EXPECT_EQ(read[0].outcome, db::Lookup::Found) << "the library's reading does not find the moved record";
      db::SongLookups lookups(1, {db::ColCount});
      EXPECT_EQ(lookups.Find(song, row[31], &record), db::Lookup::Found)
          << "the playlist's lookups do not find the moved record";
    }
    EXPECT_TRUE(db::RecordReadingBehind(db::ReadRecordOfFile(song, home)))
        << "a reading of the moved song does not know that writes of it wait";
    Hand({{db::ColCount, "2"}, {db::ColLast, "5/2/26"}});
    LetTheWriterRun();
    HoldFor(db::kLockNoticeMs + 1000);
    EXPECT_TRUE(db::SongWritesPending()) << "written through what keeps the file from being written";
    EXPECT_EQ(told.texts.size(), 1) << told.texts.join('\n').toStdString();

    other.reset();
    if (c.keeps == Keeps::FullDisk) {
      ASSERT_TRUE(QFile::remove(filler));
    }
    ASSERT_TRUE(Until([] { return !db::SongWritesPending(); }));
    ASSERT_TRUE(Until([&] { return told.ended == 1; })) << "the notice stays up after the move was written";
    db::PerformanceIsRunning = nullptr;
    {
      OtherProgram reader;
      EXPECT_EQ(reader.Stored("SongFileName"), (QStringList{"Music:The Song.wav", "Music:New Song.wav"}))
          << "a record under the old name, or a song's record twice";
      EXPECT_EQ(reader.Stored("Count"), (QStringList{"2", "0"})) << "a play count dropped";
      EXPECT_EQ(reader.Stored("Last"), (QStringList{"5/2/26", ""}));
      EXPECT_EQ(reader.Stored("AllSongsBVConfig"), (QStringList{"65,2,1,0", ""})) << "a view's layout dropped";
    }
    EXPECT_EQ(told.texts.size(), 1) << "told again";
    db::CloseDatabase();
    platform::ResetAllModules();
  }
  SetUp();
}

// A move of the audio folder that the file could not take before the
// program's end (another program held it) is kept for the next start with
// the writes around it, in their order, and done there once: a later start
// does not move the names again.
TEST_F(SongWritesTest, AMoveKeptAtTheEndIsWrittenOnceAtTheNextStart) {
  ASSERT_TRUE(testsupport::WriteSongRow(row));
  const platform::FolderItem music = GlobalMethods::TheAudioFolder;
  const platform::FolderItem home(testsupport::TestHome());
  const QString kept = db::SongDatabaseFile().Path() + QStringLiteral(".unwritten");
  QFile::remove(kept);
  {
    testsupport::LockingProgram other(db::SongDatabaseFile().Path());
    ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
    Hand({{db::ColCount, "1"}, {db::ColLast, "5/1/26"}});
    db::ChangeDatabasePathReferences(music, home);
    GlobalMethods::TheAudioFolder = home;
    Hand({{db::ColCount, "2"}, {db::ColLast, "5/2/26"}});
    LetTheWriterRun();
    EXPECT_FALSE(db::StopSongWriter().Lost());
    ASSERT_TRUE(QFileInfo::exists(kept)) << "nothing kept for the next start";
  }
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    db::CloseDatabase();
    db::OpenDatabase();
    ASSERT_TRUE(db::FlushSongWrites());
    OtherProgram reader;
    EXPECT_EQ(reader.Stored("SongFileName"), QStringList{"Music:The Song.wav"});
    EXPECT_EQ(reader.Stored("Count"), QStringList{"2"});
    EXPECT_FALSE(QFileInfo::exists(kept)) << "taken again at the next start";
  }
}

}  // namespace
