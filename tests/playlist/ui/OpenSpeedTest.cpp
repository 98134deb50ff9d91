// What makes opening a big playlist fast, held to the results of the plain
// ways: file kinds from extension sets worked out once, the short way to a
// song's key, the song records read in one pass, the lookups of a batch in
// one read transaction, and the song writer's passes that write the songs
// new to the database beside them (what a refused write, a failed
// transaction, another thread's write, a question in the middle of an open
// and a crash leave in the file).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <csignal>
#include <sys/resource.h>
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
  bool Save(const QString& title) {
    return testsupport::WriteRecordValues(Store(), Values(title + QStringLiteral(".wav"), title));
  }
  // A row of a song new to the database (its file in the audio folder), as
  // an opening hands it to the song writer.
  static QStringList RowOf(const QString& title) {
    const FolderItem file(testsupport::WriteFile(QStringLiteral("Music/") + title + QStringLiteral(".wav"), "x"));
    QStringList row(db::kPlaylistColumnCount, QString());
    row[PlaylistRow::Song] = title;
    row[PlaylistRow::FileTypeString] = QStringLiteral("Wave");
    row[PlaylistRow::SongFilename] = MakeSavedFileReference(file);
    return row;
  }
  // Hands the rows over while another program holds the file's write lock,
  // so that the song writer takes them in one pass once it is given back.
  void HandTogether(const std::vector<QStringList>& rows) {
    RawFile other(DatabasePath());
    ASSERT_TRUE(other.Exec(QStringLiteral("begin immediate")));
    for (const QStringList& row : rows) db::KeepSongRow(row);
    EXPECT_FALSE(db::FlushSongWrites(false));
    EXPECT_FALSE(other.Titles().contains(rows.front().value(PlaylistRow::Song))) << "written through the lock";
    ASSERT_TRUE(other.Exec(QStringLiteral("rollback")));
  }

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
  ASSERT_TRUE(testsupport::WriteRecordValues(Store(), Values(QStringLiteral("Set:Song.wav"), QStringLiteral("First"))));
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

// --- lookups in batches, and the song writer's passes beside them -------------------

using WriteBatches = SongDatabaseBase;

// Rows handed while another program holds the file: none is in the file for
// others until the writer's pass commits, then all of them are; a lookup
// of the window's thread right after finds its song (what was handed for it
// is written first).
TEST_F(WriteBatches, WritesAreSeenAtOnceByTheirOwnLookupsAndByOthersOnlyWhenCommitted) {
  const QStringList a = RowOf(QStringLiteral("A"));
  HandTogether({a, RowOf(QStringLiteral("B"))});
  RawFile other(DatabasePath());
  // A second line of the same song finds it known.
  EXPECT_TRUE(db::IsSongInDatabase(db::ResolveSongReference(a[PlaylistRow::SongFilename])));
  EXPECT_EQ(other.Titles(), (QStringList{"A", "B"}));
  EXPECT_TRUE(ShownTexts().isEmpty());
}

// A batch reads in one transaction, which holds off the song writer's
// commit: once the writer waits, the batch's next lookup ends it and begins
// none, and the writer's write goes through with the batch still open.
TEST_F(WriteBatches, ABatchsReadingGivesWayToTheWriterAtItsNextLookup) {
  ASSERT_TRUE(Save(QStringLiteral("A")));
  RawFile other(DatabasePath());
  const QString type = QStringLiteral("Wave");
  Store().BeginBatch();
  ASSERT_EQ(Store().Find(QStringLiteral("A.wav"), &type, nullptr), db::Lookup::Found);
  db::KeepSongRow(RowOf(QStringLiteral("B")));
  const quint64 before = db::SongWritePassesDone();
  ASSERT_TRUE(mediatest::Eventually([&] { return db::SongWritePassesDone() > before; }));
  EXPECT_TRUE(db::SongWritesPending()) << "committed through the batch's reading";
  EXPECT_EQ(other.Titles(), QStringList{"A"});
  EXPECT_EQ(Store().Find(QStringLiteral("A.wav"), &type, nullptr), db::Lookup::Found);
  EXPECT_TRUE(mediatest::Eventually([] { return !db::SongWritesPending(); }))
      << "the writer is held off while the batch goes on looking up";
  EXPECT_EQ(other.Titles(), (QStringList{"A", "B"}));
  EXPECT_TRUE(Store().EndBatch());
  EXPECT_TRUE(ShownTexts().isEmpty());
}

TEST_F(WriteBatches, LookupsShareAReadTransactionThatEndsOnceDue) {
  ASSERT_TRUE(Save(QStringLiteral("A")));
  RawFile other(DatabasePath());
  Store().BeginBatch();
  Store().BeginBatch();  // nested: only the outermost end ends the reading
  const QString type = QStringLiteral("Wave");
  EXPECT_EQ(Store().Find(QStringLiteral("A.wav"), &type, nullptr), db::Lookup::Found);
  ASSERT_TRUE(other.Exec(QStringLiteral("begin immediate")));
  ASSERT_TRUE(other.Exec(QStringLiteral("insert into songinfo (SongName) values ('Other')")));
  EXPECT_FALSE(other.Exec(QStringLiteral("commit")));  // held off by the batch's reading
  EXPECT_TRUE(Store().EndBatch());
  EXPECT_FALSE(other.Exec(QStringLiteral("commit")));
  EXPECT_TRUE(Store().FlushBatchIfDue());                // not due yet: still held
  EXPECT_FALSE(other.Exec(QStringLiteral("commit")));
  QThread::msleep(db::SongStore::kBatchSpanMs + 50);
  EXPECT_TRUE(Store().FlushBatchIfDue());
  EXPECT_TRUE(other.Exec(QStringLiteral("commit")));
  EXPECT_TRUE(Store().EndBatch());
  EXPECT_EQ(other.Titles(), (QStringList{"A", "Other"}));
}

// Rows written in one pass, one of them refused by a rule of the file's own:
// that one alone is given up and told, the others are written.
TEST_F(WriteBatches, ARefusedWriteIsUndoneAloneAndReported) {
  Refuse(QStringLiteral("Refused"), "abort");
  HandTogether({RowOf(QStringLiteral("A")), RowOf(QStringLiteral("Refused")), RowOf(QStringLiteral("B"))});
  EXPECT_TRUE(db::FlushSongWrites());
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Titles(), (QStringList{"A", "B"}));
  EXPECT_EQ(raw.Integrity(), QStringLiteral("ok"));
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Unable to write to ") + DatabasePath() + ".\nrefused"});
}

// A refusal that ends the pass's whole transaction: nothing of it is left
// half written, the others are written again without the refused one, and
// the writer goes on with later writes.
TEST_F(WriteBatches, AFailureThatEndsTheTransactionLeavesNoHalfBatchAndTheNextWritesGoOn) {
  ASSERT_TRUE(Save(QStringLiteral("Before")));
  Refuse(QStringLiteral("Fatal"), "rollback");
  HandTogether({RowOf(QStringLiteral("A")), RowOf(QStringLiteral("Fatal")), RowOf(QStringLiteral("B"))});
  EXPECT_TRUE(db::FlushSongWrites());
  ASSERT_TRUE(testsupport::WriteSongRow(RowOf(QStringLiteral("After"))));
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Titles(), (QStringList{"Before", "A", "B", "After"}));
  EXPECT_EQ(raw.Integrity(), QStringLiteral("ok"));
  EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Unable to write to ") + DatabasePath() + ".\nrefused"});
}

// Another thread's write (a play counted by the MIDI song player) waits for
// the batch's reading, not failed, and succeeds once it ends.
TEST_F(WriteBatches, AnotherThreadsWriteWaitsForTheCommitAndThenSucceeds) {
  const QStringList row = RowOf(QStringLiteral("Other"));
  ASSERT_TRUE(Save(QStringLiteral("A")));
  const QString type = QStringLiteral("Wave");
  Store().BeginBatch();
  ASSERT_EQ(Store().Find(QStringLiteral("A.wav"), &type, nullptr), db::Lookup::Found);
  std::atomic<bool> written{false};
  std::atomic<bool> finished{false};
  std::thread player([&] {
    written = testsupport::WriteSongRow(row);
    finished = true;
    db::SongDatabase()->CloseThisThread();
  });
  QThread::msleep(100);
  EXPECT_FALSE(finished);  // held back by the batch's reading, not failed
  EXPECT_TRUE(Store().FlushBatch());
  player.join();
  EXPECT_TRUE(written);
  ASSERT_TRUE(Save(QStringLiteral("B")));
  EXPECT_TRUE(Store().EndBatch());
  RawFile raw(DatabasePath());
  EXPECT_EQ(raw.Titles(), (QStringList{"A", "Other", "B"}));
  EXPECT_EQ(ShownTexts(), QStringList());
}

// The process dies in the middle of a write (killed as it writes the
// transaction's journal: a file size limit with its signal's default): what
// was committed before stays, nothing of that write is in the file, and the
// file takes the next write.
TEST_F(WriteBatches, ACrashInTheMiddleKeepsWhatWasCommittedAndNothingElse) {
  ASSERT_TRUE(Save(QStringLiteral("Before")));
  const QString path = DatabasePath();
  // In the child: A committed, then B and C in one write, cut off.
  const auto crashInTheMiddle = [&path] {
    db::SongStore store(path);
    testsupport::WriteRecordValues(store, Values(QStringLiteral("A.wav"), QStringLiteral("A")));
    std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<db::KeptWrite> writes(2);
    for (size_t i = 0; i < writes.size(); ++i) {
      const QString title = i == 0 ? QStringLiteral("B") : QStringLiteral("C");
      writes[i].key = title + QStringLiteral(".wav");
      writes[i].type = QStringLiteral("Wave");
      writes[i].wholeRow = true;
      writes[i].values = Values(writes[i].key, title);
    }
    store.WriteKept(writes, true, nullptr);
    std::_Exit(7);
  };
  EXPECT_EXIT(crashInTheMiddle(), ::testing::KilledBySignal(SIGXFSZ), "");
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
