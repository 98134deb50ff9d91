// What makes opening a big playlist fast, held to the results of the plain
// ways: file kinds from extension sets worked out once, the short way to a
// song's key, the song records read in one pass, and the batched writes of
// the songs new to the database (what a refused write, a failed
// transaction, a question in the middle of an open and a crash leave in the
// file).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "app/ui/AudioFolderWindow.h"
#include "app/FileTypes.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/util/MediaFacts.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongDatabase.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/SongRecordWrites.h"
#include "tests/playlist/ui/SongLibraryFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;
namespace db = DatabaseModule;

namespace {

// --- file kinds ---------------------------------------------------------------

TEST(FileKindSets, MatchTheTypeNamesAsTheTableGivesThem) {
  struct Case {
    const char* names;
    const char* file;
    bool fits;
  };
  const Case cases[] = {
      {"audio/mid;audio/midi", "Song.KAR", true},
      {"audio/wav", "Take.BWF", true},
      {"audio/wav", "Take.wave", false},  // an ending of the Wave kind, not of the entry
      {"AUDIO/AIFF;cdaudio", "x.aifc", true},
      {"audio/mp4", "clip.mpg4", true},
      {"Playlist", "Show.pls", true},
      {"Playlist", "Show", false},
      {"Playlist", ".pls", false},  // a hidden file, no extension
      {"audio/mp3", "a.mp3.bak", false},
      {"Nothing", "a.mp3", false},
      {"", "a.mp3", false},
  };
  for (const Case& c : cases) {
    const FolderItem item(QStringLiteral("/music/") + QLatin1String(c.file));
    const QString names = QLatin1String(c.names);
    EXPECT_EQ(FileTypes::Matches(FileTypes::ExtensionsNamed(names), item), c.fits) << c.names << " " << c.file;
    EXPECT_EQ(FileTypes::Matches(names, item), c.fits) << c.names << " " << c.file;
  }
}

TEST(FileKindSets, GiveEachFileItsKindByEndingOrByEntry) {
  struct Case {
    const char* file;
    const char* kind;
  };
  const Case cases[] = {
      {"a.KAR", "MIDI"},  {"a.m4a", "MP3"},      {"a.mp4", "MP3"},   {"a.MPG4", "MP3"},  {"a.m1v", "MP3"},
      {"a.aifc", "AIFF"}, {"a.cdda", "AIFF"},    {"a.BWF", "Wave"},  {"a.wave", "Wave"}, {"a.avi", "Movie"},
      {"a.vfw", "Movie"}, {"a.au", "Unknown"},   {"a.m4p", "Unknown"}, {"noext", "Unknown"},
      {".mid", "MIDI"},  // the ending alone makes the kind, as it always did
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlobalMethods::GetFileType(FolderItem(QStringLiteral("/music/") + QLatin1String(c.file))),
              QLatin1String(c.kind))
        << c.file;
}

// --- the song database -----------------------------------------------------------

// A direct connection of the test's own, to see the file as other programs do.
class RawFile {
 public:
  explicit RawFile(const QString& path) {
    static int serial = 0;
    name_ = QStringLiteral("open-speed-raw-%1").arg(++serial);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    d.setDatabaseName(path);
    // A lock held elsewhere shows at once instead of after a wait.
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    d.open();
  }
  ~RawFile() {
    { QSqlDatabase::database(name_, false).close(); }
    QSqlDatabase::removeDatabase(name_);
  }
  bool Exec(const QString& statement) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    return q.exec(statement);
  }
  QStringList Column(const QString& statement) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.exec(statement);
    QStringList values;
    while (q.next()) values.append(q.value(0).toString());
    return values;
  }
  QStringList Titles() { return Column(QStringLiteral("select SongName from songinfo order by rowid")); }
  QString Integrity() { return Column(QStringLiteral("pragma integrity_check")).join(QLatin1Char(' ')); }

 private:
  QString name_;
};

class SongDatabaseBase : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reports an earlier test left queued are delivered before this one looks.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    responder = testsupport::ScriptedResponder::Install();
    audio = songlibrary::Fresh();
    ASSERT_TRUE(db::SongDatabase());
  }

  QString DatabasePath() const { return db::SongDatabaseFile().Path(); }
  db::SongStore& Store() { return *db::SongDatabase(); }

  // The 26 values of a whole-row write of a song with this key and title.
  static QStringList Values(const QString& key, const QString& title, const QString& type = QStringLiteral("Wave")) {
    QStringList row(db::kPlaylistColumnCount, QString());
    row[PlaylistRow::Song] = title;
    row[PlaylistRow::FileTypeString] = type;
    row[PlaylistRow::SongLength] = QStringLiteral("12.5");
    return db::RecordValuesFromRow(row, key);
  }
  bool Save(const QString& title) { return Store().SaveSong(Values(title + QStringLiteral(".wav"), title)); }

  // Makes the database refuse records of one title: RAISE(ABORT) undoes the
  // one statement, RAISE(ROLLBACK) the whole transaction.
  void Refuse(const QString& title, const char* how) {
    RawFile raw(DatabasePath());
    ASSERT_TRUE(raw.Exec(QStringLiteral("create trigger refuse before insert on songinfo when new.SongName = '%1' "
                                        "begin select raise(%2, 'refused'); end")
                             .arg(title, QLatin1String(how))));
  }

  QStringList ShownTexts() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QStringList texts;
    // A notice's first line and its reason, as the problem was told.
    for (const auto& shown : responder->shown) {
      QStringList lines = shown.texts;
      lines.removeAll(QString());
      texts += lines.join(QLatin1Char('\n'));
    }
    return texts;
  }

  Main app;
  FolderItem audio;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

// --- song keys and records read in one pass -------------------------------------

using SongKeys = SongDatabaseBase;

TEST_F(SongKeys, TheShortWayGivesTheSameKeyAsTheFullOne) {
  const QString music = audio.Path();
  const QString names[] = {
      music + QStringLiteral("/Song.wav"),
      music + QStringLiteral("/Set 1/It's mine.mp3"),
      music + QStringLiteral("/Set 1/It''s twice.mp3"),
      music + QStringLiteral("/A:B/50% off:live.mid"),
      music + QStringLiteral("/%3A already.wav"),
      music + QStringLiteral("Extra/Beside the folder.wav"),     // a sibling that starts with the same letters
      testsupport::TestHome() + QStringLiteral("/music/Case.wav"),  // the folder's name in other letters
      testsupport::TestHome() + QStringLiteral("/Elsewhere/Outside.wav"),
  };
  for (const QString& path : names) {
    const FolderItem file(path);
    EXPECT_EQ(db::SongKeyOf(file), db::SongKey(audio, file)) << path.toStdString();
  }
  GlobalMethods::TheAudioFolder = FolderItem(QStringLiteral("/"));
  const FolderItem top(QStringLiteral("/top:level.wav"));
  EXPECT_EQ(db::SongKeyOf(top), db::SongKey(FolderItem(QStringLiteral("/")), top));
  EXPECT_EQ(db::SongKeyOf(top), QStringLiteral("top%3Alevel.wav"));
}

TEST_F(SongKeys, RecordsReadInOnePassAnswerAsTheLookupDoes) {
  // Two records of one key and type in other letters: the first one counts.
  ASSERT_TRUE(Store().SaveSong(Values(QStringLiteral("Set:Song.wav"), QStringLiteral("First"))));
  {
    RawFile raw(DatabasePath());
    ASSERT_TRUE(raw.Exec(QStringLiteral("insert into songinfo (SongName, SongFileName, Type, Length) "
                                        "values ('Second', 'SET:SONG.WAV', 'WAVE', '9')")));
    // Non-ASCII letters are not folded by the lookup, nor here.
    ASSERT_TRUE(raw.Exec(QStringLiteral("insert into songinfo (SongName, SongFileName, Type) "
                                        "values ('Umlaut', 'Ä.wav', 'Wave')")));
    // A number given as the key is stored as text and found as text.
    ASSERT_TRUE(raw.Exec(QStringLiteral("insert into songinfo (SongName, SongFileName, Type) "
                                        "values ('Number', 7, 'Wave')")));
  }
  const std::vector<int> positions{db::ColSongName, db::ColLength, db::ColCount};
  QHash<QString, db::SongRecord> records;
  ASSERT_TRUE(Store().ReadAll(positions, &records));

  struct Case {
    const char* key;
    const char* type;
  };
  const Case cases[] = {{"set:song.wav", "wave"}, {"Set:Song.wav", "Wave"}, {"ä.wav", "Wave"},
                        {"Ä.wav", "Wave"},       {"7", "Wave"},           {"Set:Song.wav", "MP3"}};
  for (const Case& c : cases) {
    const QString key = QString::fromUtf8(c.key);
    const QString type = QLatin1String(c.type);
    db::SongRecord looked;
    const db::Lookup lookup = Store().Find(key, &type, &looked);
    const auto read = records.constFind(db::SongStore::FoldedKey(key, type));
    ASSERT_EQ(lookup == db::Lookup::Found, read != records.constEnd()) << c.key << " " << c.type;
    if (read == records.constEnd()) continue;
    EXPECT_EQ(read->rowId, looked.rowId) << c.key;
    for (int position : positions) EXPECT_EQ(read->Value(position), looked.Value(position)) << c.key << position;
    // Positions not asked for read as empty.
    EXPECT_EQ(read->Value(db::ColArtist), QString());
  }
  EXPECT_GE(Store().RecordCountBound(), 4);
}

// --- batches of writes ---------------------------------------------------------------

using WriteBatches = SongDatabaseBase;

TEST_F(WriteBatches, WritesAreSeenAtOnceByTheirOwnLookupsAndByOthersOnlyWhenCommitted) {
  RawFile other(DatabasePath());
  Store().BeginBatch();
  Store().BeginBatch();  // nested: only the outermost end commits
  ASSERT_TRUE(Save(QStringLiteral("A")));
  ASSERT_TRUE(Save(QStringLiteral("B")));
  // A second line of the same song finds it known within the batch.
  const QString type = QStringLiteral("Wave");
  EXPECT_EQ(Store().Find(QStringLiteral("A.wav"), &type, nullptr), db::Lookup::Found);
  EXPECT_TRUE(other.Titles().isEmpty());
  EXPECT_TRUE(Store().EndBatch());
  EXPECT_TRUE(other.Titles().isEmpty());
  EXPECT_TRUE(Store().EndBatch());
  EXPECT_EQ(other.Titles(), (QStringList{"A", "B"}));
  EXPECT_TRUE(ShownTexts().isEmpty());
}

TEST_F(WriteBatches, ABatchOpenLongerThanItsSpanCommitsAtTheNextWrite) {
  RawFile other(DatabasePath());
  Store().BeginBatch();
  ASSERT_TRUE(Save(QStringLiteral("A")));
  QThread::msleep(db::SongStore::kBatchSpanMs + 50);
  ASSERT_TRUE(Save(QStringLiteral("B")));
  EXPECT_EQ(other.Titles(), (QStringList{"A", "B"}));
  ASSERT_TRUE(Save(QStringLiteral("C")));
  EXPECT_EQ(other.Titles(), (QStringList{"A", "B"}));
  EXPECT_TRUE(Store().EndBatch());
  EXPECT_EQ(other.Titles(), (QStringList{"A", "B", "C"}));
}

TEST_F(WriteBatches, LookupsShareAReadTransactionThatEndsOnceDue) {
  ASSERT_TRUE(Save(QStringLiteral("A")));
  RawFile other(DatabasePath());
  Store().BeginBatch();
  const QString type = QStringLiteral("Wave");
  EXPECT_EQ(Store().Find(QStringLiteral("A.wav"), &type, nullptr), db::Lookup::Found);
  ASSERT_TRUE(other.Exec(QStringLiteral("begin immediate")));
  ASSERT_TRUE(other.Exec(QStringLiteral("insert into songinfo (SongName) values ('Other')")));
  EXPECT_FALSE(other.Exec(QStringLiteral("commit")));  // held off by the batch's reading
  EXPECT_TRUE(Store().FlushBatchIfDue());                // not due yet: still held
  EXPECT_FALSE(other.Exec(QStringLiteral("commit")));
  QThread::msleep(db::SongStore::kBatchSpanMs + 50);
  EXPECT_TRUE(Store().FlushBatchIfDue());
  EXPECT_TRUE(other.Exec(QStringLiteral("commit")));
  EXPECT_TRUE(Store().EndBatch());
  EXPECT_EQ(other.Titles(), (QStringList{"A", "Other"}));
}

TEST_F(WriteBatches, ARefusedWriteIsUndoneAloneAndReported) {
  Refuse(QStringLiteral("Refused"), "abort");
  Store().BeginBatch();
  EXPECT_TRUE(Save(QStringLiteral("A")));
  EXPECT_FALSE(Save(QStringLiteral("Refused")));
  EXPECT_TRUE(Save(QStringLiteral("B")));
  EXPECT_TRUE(Store().EndBatch());
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Titles(), (QStringList{"A", "B"}));
  EXPECT_EQ(raw.Integrity(), QStringLiteral("ok"));
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Unable to write to ") + DatabasePath() + ".\nrefused"});
}

TEST_F(WriteBatches, AFailureThatEndsTheTransactionLeavesNoHalfBatchAndTheNextWritesGoOn) {
  ASSERT_TRUE(Save(QStringLiteral("Before")));
  Refuse(QStringLiteral("Fatal"), "rollback");
  Store().BeginBatch();
  EXPECT_TRUE(Save(QStringLiteral("A")));
  EXPECT_FALSE(Save(QStringLiteral("Fatal")));
  EXPECT_TRUE(Save(QStringLiteral("B")));
  EXPECT_TRUE(Store().EndBatch());
  // The write lock was given back: a write outside any batch goes through.
  EXPECT_TRUE(Save(QStringLiteral("After")));
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Titles(), (QStringList{"Before", "B", "After"}));
  EXPECT_EQ(raw.Integrity(), QStringLiteral("ok"));
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Unable to write to ") + DatabasePath() + ".\nrefused"});
}

TEST_F(WriteBatches, AnotherThreadsWriteWaitsForTheCommitAndThenSucceeds) {
  const FolderItem other(testsupport::WriteFile(QStringLiteral("Music/Other.wav"), "x"));
  QStringList row(db::kPlaylistColumnCount, QString());
  row[PlaylistRow::Song] = QStringLiteral("Other");
  row[PlaylistRow::FileTypeString] = QStringLiteral("Wave");
  row[PlaylistRow::SongFilename] = MakeSavedFileReference(other);

  Store().BeginBatch();
  ASSERT_TRUE(Save(QStringLiteral("A")));
  std::atomic<bool> written{false};
  std::atomic<bool> finished{false};
  std::thread player([&] {
    written = testsupport::WriteSongRow(row);
    finished = true;
    db::SongDatabase()->CloseThisThread();
  });
  QThread::msleep(100);
  EXPECT_FALSE(finished);  // held back by the open batch, not failed
  EXPECT_TRUE(Store().FlushBatch());
  player.join();
  EXPECT_TRUE(written);
  ASSERT_TRUE(Save(QStringLiteral("B")));
  EXPECT_TRUE(Store().EndBatch());
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Titles(), (QStringList{"A", "Other", "B"}));
  EXPECT_EQ(ShownTexts(), QStringList());
}

TEST_F(WriteBatches, ACrashInTheMiddleKeepsWhatWasCommittedAndNothingElse) {
  ASSERT_TRUE(Save(QStringLiteral("Before")));
  const QString path = DatabasePath();
  EXPECT_EXIT(
      {
        db::SongStore store(path);
        store.BeginBatch();
        store.SaveSong(Values(QStringLiteral("A.wav"), QStringLiteral("A")));
        store.FlushBatch();
        store.SaveSong(Values(QStringLiteral("B.wav"), QStringLiteral("B")));
        store.SaveSong(Values(QStringLiteral("C.wav"), QStringLiteral("C")));
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  RawFile raw(path);
  EXPECT_EQ(raw.Titles(), (QStringList{"Before", "A"}));
  EXPECT_EQ(raw.Integrity(), QStringLiteral("ok"));
  EXPECT_TRUE(Save(QStringLiteral("After")));
  EXPECT_EQ(raw.Titles(), (QStringList{"Before", "A", "After"}));
}

// --- opening a playlist -------------------------------------------------------------

class OpeningWithDatabase : public SongDatabaseBase {
 protected:
  void SetUp() override {
    SongDatabaseBase::SetUp();
    window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    window->PlayListLibraryList->Change = nullptr;
    for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                             "Top 25 Most Played", "Show"})
      window->PlayListLibraryList->AddRow(QString::fromLatin1(name));
    window->PlayListLibraryList->SetListIndex(4);
  }

  // A song of a tenth of a second (800 frames at 8 kHz) in the audio folder.
  FolderItem Song(const QString& name) {
    return FolderItem(testsupport::WriteFile(QStringLiteral("Music/") + name, mediatest::MakeWav(800, 8000, 1)));
  }
  // A song line naming the file by `reference`.
  static QByteArray Line(const QString& title, const QString& reference) {
    QStringList row(PlaylistRow::ColumnCount, QString());
    row[PlaylistRow::Song] = title;
    row[PlaylistRow::SongFilename] = reference;
    return PlaylistFile::SongLine(row).toUtf8() + '\n';
  }
  FolderItem Playlist(const QByteArray& lines) {
    return FolderItem(testsupport::WriteFile(QStringLiteral("Show.pls"), "QRVNVersion4\n" + lines));
  }
  QString Cell(int row, int column) const { return window->Playlist->Cell(row, column); }

  std::unique_ptr<RunWindow> window;
};

TEST_F(OpeningWithDatabase, NewSongsAreCommittedWithTheirLengthsBeforeTheOpenEnds) {
  QByteArray lines;
  for (int i = 0; i < 30; ++i) {
    const QString title = QStringLiteral("Song %1").arg(i);
    lines += Line(title, MakeSavedFileReference(Song(title + QStringLiteral(".wav"))));
  }
  // The same song again: it takes the record the first line entered.
  lines += Line(QStringLiteral("Again"), MakeSavedFileReference(FolderItem(audio.Path() + "/Song 3.wav")));
  window->OpenPlaylist(Playlist(lines));

  ASSERT_EQ(window->Playlist->ListCount(), 31);
  for (int row = 0; row < 31; ++row) {
    EXPECT_EQ(Cell(row, PlaylistRow::SongLength), QStringLiteral("0.1")) << row;
    EXPECT_FALSE(Cell(row, PlaylistRow::Length).isEmpty()) << row;
  }
  EXPECT_EQ(Cell(30, PlaylistRow::Song), QStringLiteral("Song 3"));
  RawFile raw(DatabasePath());
  const QStringList titles = raw.Titles();
  ASSERT_EQ(titles.size(), 30);
  EXPECT_EQ(titles.first(), QStringLiteral("Song 0"));
  EXPECT_EQ(raw.Column(QStringLiteral("select distinct Length from songinfo")), QStringList{"0.1"});
}

TEST_F(OpeningWithDatabase, KnownSongsTakeTheirOwnRecordsAlsoWhenNamedByPath) {
  const FolderItem first = Song(QStringLiteral("First.wav"));
  const FolderItem second = Song(QStringLiteral("Second.wav"));
  for (const auto& [file, title] : {std::pair{first, QStringLiteral("Stored First")},
                                    std::pair{second, QStringLiteral("Stored Second")}}) {
    QStringList row(db::kPlaylistColumnCount, QString());
    row[PlaylistRow::Song] = title;
    row[PlaylistRow::SongFilename] = MakeSavedFileReference(file);
    row[PlaylistRow::FileTypeString] = QStringLiteral("Wave");
    row[PlaylistRow::SongLength] = QStringLiteral("7.25");
    row[PlaylistRow::Length] = QStringLiteral("0:07");
    row[PlaylistRow::Count] = QStringLiteral("4");
    ASSERT_TRUE(testsupport::WriteSongRow(row));
  }
  // The second song's cell holds its plain path, as an edited file may.
  window->OpenPlaylist(Playlist(Line(QStringLiteral("A"), MakeSavedFileReference(first)) +
                                Line(QStringLiteral("B"), second.Path())));
  ASSERT_EQ(window->Playlist->ListCount(), 2);
  EXPECT_EQ(Cell(0, PlaylistRow::Song), QStringLiteral("Stored First"));
  EXPECT_EQ(Cell(1, PlaylistRow::Song), QStringLiteral("Stored Second"));
  EXPECT_EQ(Cell(1, PlaylistRow::SongFilename), second.Path());
  EXPECT_EQ(Cell(1, PlaylistRow::SongLength), QStringLiteral("7.25"));
  EXPECT_EQ(Cell(1, PlaylistRow::Count), QStringLiteral("4"));
  EXPECT_FALSE(window->WindowNeedsSaving);
  // The module's record values hold the song loaded last, whole: the
  // selected first one, read again when it was loaded.
  EXPECT_EQ(db::SongName, QStringLiteral("Stored First"));
  EXPECT_EQ(db::SongFileType, QStringLiteral("Wave"));
  EXPECT_EQ(db::Count, QStringLiteral("4"));
}

// Records, at each question, the titles another program sees in the file.
class WatchingResponder : public testsupport::ScriptedResponder {
 public:
  QString Answer(const platform::Dialogs::Shown& window) override {
    RawFile raw(path);
    seen.append(raw.Titles().join(QLatin1Char(',')));
    return ScriptedResponder::Answer(window);
  }
  QString path;
  QStringList seen;
};

TEST_F(OpeningWithDatabase, SongsEnteredBeforeAQuestionAreCommittedBeforeItIsAsked) {
  auto watching = std::make_shared<WatchingResponder>();
  watching->path = DatabasePath();
  platform::Dialogs::SetResponder(watching);
  const QByteArray lines =
      Line(QStringLiteral("A"), MakeSavedFileReference(Song(QStringLiteral("A.wav")))) +
      Line(QStringLiteral("Lost"), MakeSavedFileReference(FolderItem(audio.Path() + QStringLiteral("/Gone.wav")))) +
      Line(QStringLiteral("C"), MakeSavedFileReference(Song(QStringLiteral("C.wav"))));
  window->OpenPlaylist(Playlist(lines));  // the replacement is declined
  EXPECT_EQ(window->Playlist->ListCount(), 2);
  ASSERT_FALSE(watching->seen.isEmpty());
  EXPECT_EQ(watching->seen.first(), QStringLiteral("A"));
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Titles(), (QStringList{"A", "C"}));
  platform::Dialogs::SetResponder(nullptr);
}

TEST_F(OpeningWithDatabase, ARefusedEntryKeepsItsRowAndTheOtherSongsAreStored) {
  Refuse(QStringLiteral("Refused"), "abort");
  window->OpenPlaylist(Playlist(Line(QStringLiteral("A"), MakeSavedFileReference(Song(QStringLiteral("A.wav")))) +
                                Line(QStringLiteral("Refused"), MakeSavedFileReference(Song(QStringLiteral("R.wav")))) +
                                Line(QStringLiteral("B"), MakeSavedFileReference(Song(QStringLiteral("B.wav"))))));
  ASSERT_EQ(window->Playlist->ListCount(), 3);
  EXPECT_EQ(Cell(1, PlaylistRow::Song), QStringLiteral("Refused"));
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Titles(), (QStringList{"A", "B"}));
  EXPECT_EQ(raw.Integrity(), QStringLiteral("ok"));
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Unable to write to ") + DatabasePath() + ".\nrefused"});
}

}  // namespace
