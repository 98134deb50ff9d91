// The song database held locked by another program (a real second process,
// python3's sqlite3 in "begin exclusive") while the user plays: a Play from
// stopped starts its song every time, with nothing that waits for the lock or
// for the user; during a show the lock is told once and the notice comes down
// when the lock ends and the show's play counts are written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QMutexLocker>
#include <QTemporaryFile>
#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>
#include <thread>

#include <unistd.h>

#include "app/GlobalState.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/MainEvents.h"
#include "app/util/MediaFacts.h"
#include "midi/MidiSystem.h"
#include "platform/FolderItem.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/LibraryScan.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SongDatabaseCheck.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongWrites.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/LockingProgram.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

namespace db = DatabaseModule;

// Another program holding the song database's write lock.
class LockingProgram : public testsupport::LockingProgram {
 public:
  LockingProgram() : testsupport::LockingProgram(db::SongDatabaseFile().Path()) {}
};

class SongDatabaseLockShow : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    const platform::FolderItem audio(QDir(testsupport::TestHome()).filePath(QStringLiteral("Songs")));
    ASSERT_TRUE(audio.Exists() || audio.CreateAsFolder());
    GlobalMethods::TheAudioFolder = audio;
    db::CreateNewDatabase();
    db::OpenDatabase();
    ASSERT_TRUE(db::SongDatabase());
  }
  void TearDown() override {
    ShowFixture::TearDown();
    db::CloseDatabase();
  }

  // A new database, no writes kept beside it, an empty playlist.
  void StartWithANewDatabase() {
    db::CloseDatabase();
    QFile::remove(db::SongDatabaseFile().Path());
    QFile::remove(db::SongDatabaseFile().Path() + QStringLiteral(".unwritten"));
    db::CreateNewDatabase();
    ASSERT_TRUE(db::SongDatabase());
    window->Playlist->DeleteAllRows();
  }

  // Songs that stop the show at their end, each with its record.
  void AddStoredSongs(int count) {
    for (int i = 0; i < count; ++i) {
      AddSong(QStringLiteral("Song %1").arg(i), QStringLiteral("On"), 0.3);
      db::SaveSongToDatabase(window->Playlist->ListCount() - 1);
    }
    ASSERT_TRUE(db::FlushSongWrites());
  }

  // The stored play count of the row's song ("" when it cannot be read).
  QString StoredCount(int row) const {
    db::SongRecord record;
    const platform::FolderItem file =
        ResolveSavedFileReference(window->Playlist->Cell(row, PlaylistRow::SongFilename), false);
    if (db::FindSongRecord(file, window->Playlist->Cell(row, PlaylistRow::FileTypeString), &record) !=
        db::Lookup::Found)
      return {};
    return record.Value(db::ColCount);
  }

  // A song played 7 times, as its record holds, its row gone from the
  // playlist again: its file (null when it could not be stored).
  platform::FolderItem StoreSongPlayedSevenTimes(const QString& stopOnOff) {
    AddSong(QStringLiteral("Played"), stopOnOff, 0.3, QStringLiteral("7"));
    const platform::FolderItem song =
        ResolveSavedFileReference(window->Playlist->Cell(0, PlaylistRow::SongFilename), false);
    window->Playlist->SetCell(0, PlaylistRow::FileTypeString, GlobalMethods::GetFileType(song));
    db::SaveSongToDatabase(0);
    const bool stored = db::FlushSongWrites() && StoredCount(0) == QStringLiteral("7");
    window->Playlist->DeleteAllRows();
    return stored ? song : platform::FolderItem();
  }

  // Plays the row's song to its end; a moment more lets the player go back
  // to its start (a Play counts from the song's start).
  void PlayToItsEnd(int row) {
    window->Playlist->SetListIndex(row);
    window->PlayButtonPressed();
    for (int ms = 0; ms < 2000 && window->ShowIsRunning; ++ms) Run(0.001);
    ASSERT_FALSE(window->ShowIsRunning) << "the song never ended";
    Run(0.2);
    QCoreApplication::processEvents();
  }

  // The musician quits and the program ends: what it says on stderr.
  QString QuitToTheEnd() {
    RunWindow::QuitApplication = [] {};
    const QString said = Stderr([&] {
      window->QuitProgram();
      // What the application runs as its event loop ends.
      MainEvents::Event_Close(app);
    });
    RunWindow::QuitApplication = nullptr;
    return said;
  }

  // The songs' play counts as the file holds them, read apart from the
  // program (whose writer would write what it still keeps first).
  static QStringList CountsInTheFile() {
    QStringList counts;
    {
      QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("read apart"));
      file.setDatabaseName(db::SongDatabaseFile().Path());
      QSqlQuery query(file);
      if (file.open() && query.exec(QStringLiteral("select Count from songinfo order by rowid")))
        while (query.next()) counts << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("read apart"));
    return counts;
  }

  // Waits (within 20 s of real time) for `done`, the show's clock and the
  // notices moving meanwhile.
  bool Until(const std::function<bool()>& done) {
    return mediatest::Eventually([&] {
      Run(0.01);
      QCoreApplication::processEvents();
      return done();
    });
  }

  // What the program writes to its stderr while `run` runs.
  static QString Stderr(const std::function<void()>& run) {
    QTemporaryFile caught;
    if (!caught.open()) return QStringLiteral("(stderr not caught)");
    std::fflush(stderr);
    const int savedStderr = ::dup(STDERR_FILENO);
    if (savedStderr < 0 || ::dup2(caught.handle(), STDERR_FILENO) < 0) return QStringLiteral("(stderr not caught)");
    run();
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    caught.seek(0);
    return QString::fromUtf8(caught.readAll());
  }

  // Plays the first song to its end while another program holds the file:
  // its play is kept, not written.
  void PlayFirstSongWhileLocked() {
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    for (int ms = 0; ms < 2000 && window->ShowIsRunning; ++ms) Run(0.001);
    ASSERT_FALSE(window->ShowIsRunning) << "the song never ended";
    ASSERT_TRUE(db::SongWritesPending());
  }

  QString FirstSongsFileName() const {
    return ResolveSavedFileReference(window->Playlist->Cell(0, PlaylistRow::SongFilename), false).Name();
  }

  // The show's clocks (and the MIDI clock) move `ms` milliseconds, with a
  // moment now and then for the song player's thread and the workers.
  void Step(int ms, const std::function<void(int)>& each) {
    for (int i = 0; i < ms; ++i) {
      Run(0.001);
      MidiSystem::Virtual::AdvanceClock(1000000);
      // Not a sleep: the show's thread's calls are recorded meanwhile.
      if (i % 10 == 0)
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
             std::chrono::steady_clock::now() < until;)
          std::this_thread::yield();
      QCoreApplication::processEvents();
      each(i);
    }
  }

  // What was shown that waits for the user, or tells a failure rather than
  // the lock: none may be.
  void ExpectNothingModalAndNoFailure() {
    for (const platform::Dialogs::Shown& shown : responder->shown) {
      EXPECT_FALSE(shown.modal) << shown.window.toStdString() << ": " << shown.texts.join(' ').toStdString();
      EXPECT_FALSE(shown.texts.join(' ').contains(QLatin1String("Unable"))) << shown.texts.join(' ').toStdString();
    }
  }
};

// The show stopped, the file locked: choosing the song and pressing Play
// starts it every time, the window's thread waiting for no lock; each play
// is counted and written once the lock ends.
TEST_F(SongDatabaseLockShow, APlayFromStoppedWithTheFileLockedStartsTheSongEveryTime) {
  AddStoredSongs(2);
  Run(0.2);
  LockingProgram other;
  ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
  for (int press = 1; press <= 4; ++press) {
    SCOPED_TRACE(press);
    ASSERT_FALSE(window->ShowIsRunning);
    testsupport::FileCalls calls;
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    calls.Stop();
    EXPECT_TRUE(window->ShowIsRunning);
    ASSERT_TRUE(window->SoundingPlayer());
    EXPECT_TRUE(window->SoundingPlayer()->isPlaying()) << "the song did not start";
    EXPECT_EQ(calls.Count(testsupport::FileCalls::Sleep), 0) << "the window's thread waited for the lock:\n"
                                                             << calls.Report();
    for (int ms = 0; ms < 2000 && window->ShowIsRunning; ++ms) Run(0.001);
    QCoreApplication::processEvents();
    ExpectNothingModalAndNoFailure();
  }
  EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Count), QStringLiteral("4"));
  other.Release();
  EXPECT_TRUE(Until([&] { return !db::SongWritesPending(); }));
  EXPECT_EQ(StoredCount(0), QStringLiteral("4")) << "the plays made while the file was locked were lost";
}

// A lock that stays through the show is told once, in the stage notice, and
// the notice comes down once the lock ends and the counts are written.
TEST_F(SongDatabaseLockShow, ALockDuringTheShowIsToldOnceAndItsNoticeComesDownWhenItEnds) {
  AddStoredSongs(1);
  window->Playlist->SetListIndex(0);
  Run(0.2);
  LockingProgram other;
  ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
  window->PlayButtonPressed();
  for (int ms = 0; ms < 2000 && window->ShowIsRunning; ++ms) Run(0.001);
  const auto lockNotices = [&] {
    int notices = 0;
    for (const platform::Dialogs::Shown& shown : responder->shown)
      if (shown.texts.join(' ').contains(QLatin1String("locked by another program"))) ++notices;
    return notices;
  };
  Run(db::kLockNoticeMs / 1000.0);
  ASSERT_TRUE(Until([&] { return lockNotices() > 0; })) << "the lock was never told";
  EXPECT_TRUE(StageNotice::Open());
  for (int i = 0; i < 10; ++i) {
    Run(0.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(db::kLockRetryMs / 2));
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(lockNotices(), 1) << "told more than once of one lock";
  ExpectNothingModalAndNoFailure();

  other.Release();
  EXPECT_TRUE(Until([&] { return StoredCount(0) == QLatin1String("1"); })) << "the show's count was never written";
  EXPECT_TRUE(Until([] { return !StageNotice::Open(); })) << "the notice still says locked after the lock ended";
}

// Songs the library already knows, added again (a library view built, a
// playlist opened) while another program holds the file: the rows cannot be
// read from it, and when the lock ends their stored play counts and settings
// are still there, not the new-song defaults the rows were given meanwhile,
// and a play counted meanwhile is added to the stored count.
TEST_F(SongDatabaseLockShow, SongsAddedWhileTheFileIsLockedKeepTheirStoredRecords) {
  const platform::FolderItem song = StoreSongPlayedSevenTimes(QStringLiteral("Off"));
  ASSERT_FALSE(song.IsNull());
  LockingProgram other;
  ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
  window->OpenSongToPlayList(song);
  ASSERT_EQ(window->Playlist->ListCount(), 1);
  // Played once meanwhile, on the row that could not be read.
  const int before = window->Playlist->Cell(0, PlaylistRow::Count).toInt();
  window->Playlist->SetCell(0, PlaylistRow::Count, QString::number(before + 1));
  db::SaveCountAndDateToDatabase(0);
  other.Release();
  EXPECT_TRUE(Until([&] { return !db::SongWritesPending(); }));
  db::SongRecord record;
  ASSERT_EQ(db::FindSongRecord(song, window->Playlist->Cell(0, PlaylistRow::FileTypeString), &record),
            db::Lookup::Found);
  EXPECT_EQ(record.Value(db::ColCount), QStringLiteral("8")) << "the stored play count was overwritten";
  EXPECT_EQ(record.Value(db::ColStop), QStringLiteral("Off")) << "the stored ending was overwritten";
}

// A song added while another program holds the file, its row written once the
// lock ends (the stored record kept), then played: the play is added to the
// stored count, and the row shows the stored count from then on.
TEST_F(SongDatabaseLockShow, APlayAfterTheStoredRecordWasKeptAddsToTheStoredCount) {
  const platform::FolderItem song = StoreSongPlayedSevenTimes(QStringLiteral("On"));
  ASSERT_FALSE(song.IsNull());
  {
    LockingProgram other;
    ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
    window->OpenSongToPlayList(song);
    ASSERT_EQ(window->Playlist->ListCount(), 1);
    other.Release();
  }
  // The row's write (keeping the stored record) goes out before the play.
  ASSERT_TRUE(db::FlushSongWrites());
  ASSERT_EQ(StoredCount(0), QStringLiteral("7"));
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  for (int ms = 0; ms < 2000 && window->ShowIsRunning; ++ms) Run(0.001);
  ASSERT_FALSE(window->ShowIsRunning) << "the song never ended";
  ASSERT_TRUE(db::FlushSongWrites());
  EXPECT_EQ(StoredCount(0), QStringLiteral("8")) << "the play was not added to the stored count";
  EXPECT_TRUE(Until([&] { return window->Playlist->Cell(0, PlaylistRow::Count) == QStringLiteral("8"); }))
      << "the row shows " << window->Playlist->Cell(0, PlaylistRow::Count).toStdString() << " plays";
  ExpectNothingModalAndNoFailure();
}

// A playlist file opened while another program holds the file: its rows
// cannot be read from the database, and when the lock ends a song's stored
// play count and ending are still there (not the new-song values the row was
// given, nor the ending its line holds), with the play made meanwhile added.
TEST_F(SongDatabaseLockShow, APlaylistOpenedWhileTheFileIsLockedKeepsTheStoredRecords) {
  AddSong(QStringLiteral("Played"), QStringLiteral("Off"), 0.3, QStringLiteral("7"));
  const QString reference = window->Playlist->Cell(0, PlaylistRow::SongFilename);
  const platform::FolderItem song = ResolveSavedFileReference(reference, false);
  const QString type = GlobalMethods::GetFileType(song);
  window->Playlist->SetCell(0, PlaylistRow::FileTypeString, type);
  db::SaveSongToDatabase(0);
  ASSERT_TRUE(db::FlushSongWrites());
  ASSERT_EQ(StoredCount(0), QStringLiteral("7"));
  window->Playlist->DeleteAllRows();
  // The playlist's line of the song ends the show at its end.
  QStringList line(PlaylistRow::ColumnCount, QString());
  line[PlaylistRow::Song] = QStringLiteral("Played");
  line[PlaylistRow::StopOnOff] = QStringLiteral("On");
  line[PlaylistRow::SongFilename] = reference;
  const platform::FolderItem file(
      testsupport::WriteFile(QStringLiteral("Show.pls"), "QRVNVersion4\n" + PlaylistFile::SongLine(line).toUtf8() + '\n'));

  LockingProgram other;
  ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
  window->OpenPlaylist(file);
  ASSERT_EQ(window->Playlist->ListCount(), 1);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  for (int ms = 0; ms < 2000 && window->ShowIsRunning; ++ms) Run(0.001);
  ASSERT_FALSE(window->ShowIsRunning) << "the song never ended";
  ASSERT_EQ(window->Playlist->Cell(0, PlaylistRow::Count), QStringLiteral("1"));
  other.Release();
  EXPECT_TRUE(Until([&] { return !db::SongWritesPending(); }));
  db::SongRecord record;
  ASSERT_EQ(db::FindSongRecord(song, type, &record), db::Lookup::Found);
  EXPECT_EQ(record.Value(db::ColCount), QStringLiteral("8")) << "the stored play count was overwritten";
  EXPECT_EQ(record.Value(db::ColStop), QStringLiteral("Off")) << "the stored ending was overwritten";
  ExpectNothingModalAndNoFailure();
}

// The writer stopped (the program quitting) while the lock still stands:
// the plays it could not write are not dropped without a word; the
// program's stderr names the songs whose counts were not written.
TEST_F(SongDatabaseLockShow, StoppingTheWriterWhileTheFileIsLockedNamesTheSongsNotWritten) {
  AddStoredSongs(1);
  LockingProgram other;
  ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
  PlayFirstSongWhileLocked();
  const QString songFile = FirstSongsFileName();

  const QString said = Stderr([] { db::StopSongWriter(); });
  EXPECT_TRUE(said.contains(QLatin1String("not written")) && said.contains(songFile))
      << "nothing said of the song whose play was not written: " << said.toStdString();
  EXPECT_TRUE(said.contains(QLatin1String("locked by another program"))) << said.toStdString();
}

// The musician quits while another program holds the file: the quit's
// flush is the writer's last try, which waits out the lock once (the busy
// timeout, a second); the writer's end after it tries once more without
// waiting again. Nothing waits for the user. The play it could not write is
// named on stderr and kept beside the database: the next start writes it.
TEST_F(SongDatabaseLockShow, AQuitWhileTheFileIsLockedWaitsOutTheLockOnceAndTheNextStartWritesThePlay) {
  constexpr long long kBusyTimeoutMicroseconds = 1000 * 1000;
  AddStoredSongs(1);
  const int countBefore = StoredCount(0).toInt();
  LockingProgram other;
  ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
  PlayFirstSongWhileLocked();
  const QString songFile = FirstSongsFileName();

  int quits = 0;
  RunWindow::QuitApplication = [&] { ++quits; };
  const long long sleptBefore = testsupport::UsleptMicroseconds();
  const QString said = Stderr([&] {
    window->QuitProgram();
    // What the application's end runs after the quit.
    db::StopSongWriter();
  });
  const long long slept = testsupport::UsleptMicroseconds() - sleptBefore;
  RunWindow::QuitApplication = nullptr;
  EXPECT_EQ(quits, 1);
  EXPECT_GT(slept, 0) << "the last try did not wait for the lock at all";
  EXPECT_LE(slept, kBusyTimeoutMicroseconds) << "the quit waited out the lock " << double(slept) / 1e6 << " s";
  EXPECT_TRUE(said.contains(QLatin1String("not written")) && said.contains(songFile) &&
              said.contains(QLatin1String("written at the next start")))
      << "nothing said of the song whose play was not written: " << said.toStdString();
  ExpectNothingModalAndNoFailure();
  const QString kept = db::SongDatabaseFile().Path() + QStringLiteral(".unwritten");
  EXPECT_TRUE(QFileInfo::exists(kept));
  EXPECT_FALSE(db::SongWritesPending());

  // The next start, the lock gone: the database opened again writes the play.
  other.Release();
  db::CloseDatabase();
  db::OpenDatabase();
  ASSERT_TRUE(db::FlushSongWrites());
  EXPECT_EQ(StoredCount(0).toInt(), countBefore + 1) << "the play kept at the quit was lost";
  EXPECT_FALSE(QFileInfo::exists(kept));
}

// --- play counts kept across a quit -------------------------------------------
//
// Runs of the program one after another, each quitting with what it could
// not write kept beside the database: the song's row made from its record
// (the file free, or it can be read but not written) or unread (another
// program held the file at the start); its plays; and what kept the writes
// at the quit. However the runs follow each other, the
// stored count ends as every play added once to the seven stored, and the
// song's row shows it. A start may also find the kept writes' file where it
// cannot be removed: the database's folder read-only until the song's row is
// made, or the file itself unchangeable for the whole run.
enum class RowMade { FromRecord, Unread, FromRecordOnAFullDisk };
enum class QuitMeets { Nothing, Lock, FileSizeLimit, FileMoved };
enum class StartMeets { Nothing, ReadOnlyFolder, KeptFileStuck };
struct KeptRun {
  RowMade row;
  int plays;
  QuitMeets quit;
  StartMeets start = StartMeets::Nothing;
};
struct KeptRunsCase {
  const char* name;
  std::vector<KeptRun> runs;
};

const KeptRunsCase kKeptRunsCases[] = {
    {"added unread and played under the lock, the next start free",
     {{RowMade::Unread, 2, QuitMeets::Lock}, {RowMade::FromRecord, 1, QuitMeets::Nothing}}},
    {"added unread and played under the lock, the next start locked again",
     {{RowMade::Unread, 2, QuitMeets::Lock}, {RowMade::Unread, 1, QuitMeets::Nothing}}},
    {"played under the lock, the next start locked, its row unread",
     {{RowMade::FromRecord, 2, QuitMeets::Lock}, {RowMade::Unread, 1, QuitMeets::Nothing}}},
    {"played under the lock, the next start locked, its row unread and not played",
     {{RowMade::FromRecord, 2, QuitMeets::Lock}, {RowMade::Unread, 0, QuitMeets::Nothing}}},
    {"played under the lock, the next start free",
     {{RowMade::FromRecord, 2, QuitMeets::Lock}, {RowMade::FromRecord, 1, QuitMeets::Nothing}}},
    {"three runs: kept at two quits, the second start locked",
     {{RowMade::Unread, 2, QuitMeets::Lock},
      {RowMade::Unread, 1, QuitMeets::Lock},
      {RowMade::FromRecord, 1, QuitMeets::Nothing}}},
    {"three runs: kept at two quits, rows read from the record",
     {{RowMade::FromRecord, 1, QuitMeets::Lock},
      {RowMade::FromRecord, 2, QuitMeets::Lock},
      {RowMade::Unread, 1, QuitMeets::Nothing}}},
    {"added unread, the quit on a file size limit, the next start free",
     {{RowMade::Unread, 2, QuitMeets::FileSizeLimit}, {RowMade::FromRecord, 1, QuitMeets::Nothing}}},
    {"played, the quit on a file size limit, the next start locked",
     {{RowMade::FromRecord, 2, QuitMeets::FileSizeLimit}, {RowMade::Unread, 1, QuitMeets::Nothing}}},
    {"added unread, the database moved away during the show and put back after the quit",
     {{RowMade::Unread, 2, QuitMeets::FileMoved}, {RowMade::FromRecord, 1, QuitMeets::Nothing}}},
    {"played, the database moved away during the show, the next start locked",
     {{RowMade::FromRecord, 1, QuitMeets::FileMoved}, {RowMade::Unread, 2, QuitMeets::Nothing}}},
    {"played under the lock, the next start on a file size limit that lets the row be read",
     {{RowMade::FromRecord, 2, QuitMeets::Lock}, {RowMade::FromRecordOnAFullDisk, 1, QuitMeets::Nothing}}},
    {"added unread under the lock, the next start on a file size limit that lets the row be read",
     {{RowMade::Unread, 2, QuitMeets::Lock}, {RowMade::FromRecordOnAFullDisk, 1, QuitMeets::Nothing}}},
    {"played under the lock, the next start in a read-only folder made writable once the row is made",
     {{RowMade::FromRecord, 2, QuitMeets::Lock},
      {RowMade::FromRecord, 1, QuitMeets::Nothing, StartMeets::ReadOnlyFolder}}},
    {"added unread under the lock, the next start in a read-only folder made writable once the row is made",
     {{RowMade::Unread, 2, QuitMeets::Lock}, {RowMade::FromRecord, 1, QuitMeets::Nothing, StartMeets::ReadOnlyFolder}}},
    {"played under the lock, the kept file unchangeable for the next two runs, the database free",
     {{RowMade::FromRecord, 2, QuitMeets::Lock},
      {RowMade::FromRecord, 1, QuitMeets::Nothing, StartMeets::KeptFileStuck},
      {RowMade::FromRecord, 1, QuitMeets::Nothing, StartMeets::KeptFileStuck}}},
};

TEST_F(SongDatabaseLockShow, PlayCountsKeptAtAQuitAreWrittenOnceWhateverTheRunsThatFollow) {
  // Above the kept writes' file, below what a commit of the database writes
  // (its journal holds a whole page of the file).
  constexpr unsigned long long kFileSizeLimit = 3000;
  const QString database = db::SongDatabaseFile().Path();
  const QString moved = database + QStringLiteral(" (moved)");
  const QString kept = database + QStringLiteral(".unwritten");
  for (const KeptRunsCase& c : kKeptRunsCases) {
    SCOPED_TRACE(c.name);
    // A fresh database with the song played seven times.
    ASSERT_NO_FATAL_FAILURE(StartWithANewDatabase());
    const platform::FolderItem song = StoreSongPlayedSevenTimes(QStringLiteral("On"));
    ASSERT_FALSE(song.IsNull());
    int played = 0;
    bool skipped = false;
    for (size_t run = 0; run < c.runs.size(); ++run) {
      const KeptRun& r = c.runs[run];
      SCOPED_TRACE("run " + std::to_string(run + 1));
      std::optional<LockingProgram> other;
      std::optional<testsupport::FileSizeLimit> limit;
      std::optional<testsupport::ImmutableFolder> unchangeable;
      if (r.start != StartMeets::Nothing) {
        ASSERT_TRUE(QFileInfo::exists(kept)) << "no kept writes' file for the start to find";
        unchangeable.emplace(r.start == StartMeets::ReadOnlyFolder ? QFileInfo(database).absolutePath() : kept);
        if (!unchangeable->Held()) {
          std::cout << "[  SKIPPED ] " << c.name << ": the immutable attribute cannot be set here\n";
          skipped = true;
          break;
        }
      }
      // The start: the database opened (another program holding it when
      // the row is to be made unread), then the song's row made.
      if (r.row == RowMade::Unread) {
        other.emplace();
        ASSERT_TRUE(other->Locked()) << "python3 with its sqlite3 module is needed";
      }
      if (r.row == RowMade::FromRecordOnAFullDisk) limit.emplace(kFileSizeLimit);
      if (run > 0) db::OpenDatabase();
      ASSERT_TRUE(db::SongDatabase());
      window->Playlist->DeleteAllRows();
      window->OpenSongToPlayList(song);
      ASSERT_EQ(window->Playlist->ListCount(), 1);
      if (r.start == StartMeets::ReadOnlyFolder) unchangeable.reset();
      // What keeps the plays from the file until the quit.
      switch (r.quit) {
        case QuitMeets::Nothing:
          break;
        case QuitMeets::Lock:
          if (!other) other.emplace();
          ASSERT_TRUE(other->Locked());
          break;
        // The lock, if any, ends after the first play: the stored record
        // kept of an unread row then has a count to write, which the file
        // refuses.
        case QuitMeets::FileSizeLimit:
          if (!limit) limit.emplace(kFileSizeLimit);
          break;
        case QuitMeets::FileMoved:
          ASSERT_TRUE(QFile::rename(database, moved));
          break;
      }
      for (int play = 0; play < r.plays; ++play) {
        ASSERT_NO_FATAL_FAILURE(PlayToItsEnd(0));
        ++played;
        if (r.quit == QuitMeets::FileSizeLimit || r.quit == QuitMeets::FileMoved) other.reset();
      }
      if (r.quit == QuitMeets::Nothing) {
        other.reset();
        limit.reset();
        // Everything written: the row shows what the file holds.
        EXPECT_TRUE(Until([&] { return !db::SongWritesPending(); }));
        EXPECT_TRUE(Until([&] { return window->Playlist->Cell(0, PlaylistRow::Count).toInt() == 7 + played; }))
            << "the row shows " << window->Playlist->Cell(0, PlaylistRow::Count).toStdString() << " plays";
      }
      RunWindow::QuitApplication = [] {};
      Stderr([&] {
        window->QuitProgram();
        db::CloseDatabase();
      });
      RunWindow::QuitApplication = nullptr;
      EXPECT_EQ(QFileInfo::exists(kept), r.quit != QuitMeets::Nothing || r.start == StartMeets::KeptFileStuck)
          << "what was kept for the next start";
      // Between the runs whatever kept the writes ends.
      other.reset();
      limit.reset();
      unchangeable.reset();
      if (r.quit == QuitMeets::FileMoved) {
        ASSERT_TRUE(QFile::rename(moved, database));
      }
    }
    if (skipped) continue;
    db::OpenDatabase();
    ASSERT_TRUE(db::FlushSongWrites());
    db::SongRecord record;
    ASSERT_EQ(db::FindSongRecord(song, GlobalMethods::GetFileType(song), &record), db::Lookup::Found);
    EXPECT_EQ(record.Value(db::ColCount).toInt(), 7 + played) << "plays lost, counted twice or set back";
    EXPECT_FALSE(QFileInfo::exists(kept));
  }
}

// --- a kept writes' file that stays, and a database made anew --------------
//
// A quit under another program's lock keeps two plays beside the database;
// the next start takes them but cannot remove the file (it is unchangeable
// from then on), so every later start finds it again. Before the third start
// the database is made anew, as a start makes it: rebuilt from a damaged
// file (found before the opening, or by the check that ends after it), or
// new, the file there being no database or gone. Whatever way, the file left
// in place is written once: the record the rebuilt file carries keeps the
// plays counted since, and no start after the file was taken changes a count.
enum class MadeAnew { Damaged, DamagedFoundLate, NotADatabase, Missing };

// A damage that leaves every record readable: one page more than the file's
// pages, which nothing uses (the header's page count takes it in).
bool AddAPageNothingUses(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  QByteArray bytes = file.readAll();
  if (bytes.size() < 100 || !bytes.startsWith(QByteArray("SQLite format 3\0", 16))) return false;
  const int pageSize = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
  const quint32 pages = (quint32(quint8(bytes[28])) << 24) | (quint32(quint8(bytes[29])) << 16) |
                        (quint32(quint8(bytes[30])) << 8) | quint32(quint8(bytes[31]));
  const quint32 more = pages + 1;
  for (int i = 0; i < 4; ++i) bytes[28 + i] = char((more >> (8 * (3 - i))) & 0xff);
  bytes.append(QByteArray(pageSize, '\0'));
  return file.seek(0) && file.write(bytes) == bytes.size();
}

TEST_F(SongDatabaseLockShow, AKeptFileThatStaysIsWrittenOnceWhenTheDatabaseIsMadeAnew) {
  const struct {
    const char* name;
    MadeAnew made;
    RowMade firstRow;  // as the first run made the song's row
  } cases[] = {
      {"damaged, the row read from its record", MadeAnew::Damaged, RowMade::FromRecord},
      {"damaged, the row made unread", MadeAnew::Damaged, RowMade::Unread},
      {"damaged, found by the check after the opening", MadeAnew::DamagedFoundLate, RowMade::FromRecord},
      {"damaged, found late, the row made unread", MadeAnew::DamagedFoundLate, RowMade::Unread},
      {"no database, the row read from its record", MadeAnew::NotADatabase, RowMade::FromRecord},
      {"no database, the row made unread", MadeAnew::NotADatabase, RowMade::Unread},
      {"gone, the row read from its record", MadeAnew::Missing, RowMade::FromRecord},
      {"gone, the row made unread", MadeAnew::Missing, RowMade::Unread},
  };
  const QString database = db::SongDatabaseFile().Path();
  const QString kept = database + QStringLiteral(".unwritten");
  const QString folder = QFileInfo(database).absolutePath();
  const QByteArray notADatabase = testsupport::ReadFile(
      testsupport::TestFixture(QStringLiteral("reproducers/songdb/song-database-not-a-database-random-bytes.sdb")));
  ASSERT_FALSE(notADatabase.isEmpty());
  // The start's own calls (the main window's opening).
  const auto start = [] {
    db::PrepareDatabaseAhead();
    db::CreateNewDatabase();
    db::OpenDatabase();
  };
  const auto quit = [&] {
    RunWindow::QuitApplication = [] {};
    Stderr([&] {
      window->QuitProgram();
      db::CloseDatabase();
    });
    RunWindow::QuitApplication = nullptr;
  };
  // The song's row made again and played `plays` times to its end.
  const auto rowAndPlays = [&](const platform::FolderItem& song, int plays) {
    window->Playlist->DeleteAllRows();
    window->OpenSongToPlayList(song);
    ASSERT_EQ(window->Playlist->ListCount(), 1);
    for (int play = 0; play < plays; ++play) ASSERT_NO_FATAL_FAILURE(PlayToItsEnd(0));
  };
  const auto removeLeftovers = [&] {
    for (const QString& name : QDir(folder).entryList({QStringLiteral("Song Database*")}, QDir::Files))
      QFile::remove(QDir(folder).filePath(name));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db::CloseDatabase();
    removeLeftovers();
    ASSERT_NO_FATAL_FAILURE(StartWithANewDatabase());
    const platform::FolderItem song = StoreSongPlayedSevenTimes(QStringLiteral("On"));
    ASSERT_FALSE(song.IsNull());
    const QString type = GlobalMethods::GetFileType(song);
    // What the file holds of the song once everything handed is written.
    const auto stored = [&] {
      EXPECT_TRUE(db::FlushSongWrites());
      db::SongRecord record;
      return db::FindSongRecord(song, type, &record) == db::Lookup::Found ? record.Value(db::ColCount).toInt() : -1;
    };
    // Run 1: two plays under the lock, kept at the quit.
    {
      std::optional<LockingProgram> other;
      if (c.firstRow == RowMade::Unread) {
        other.emplace();
        ASSERT_TRUE(other->Locked()) << "python3 with its sqlite3 module is needed";
      }
      db::CloseDatabase();
      start();
      ASSERT_TRUE(db::SongDatabase());
      ASSERT_NO_FATAL_FAILURE(rowAndPlays(song, 0));
      if (!other) other.emplace();
      ASSERT_TRUE(other->Locked());
      ASSERT_NO_FATAL_FAILURE(rowAndPlays(song, 2));
      quit();
    }
    ASSERT_TRUE(QFileInfo::exists(kept)) << "the plays were not kept at the quit";
    testsupport::ImmutableFolder stuck(kept);
    if (!stuck.Held()) {
      std::cout << "[  SKIPPED ] " << c.name << ": the immutable attribute cannot be set here\n";
      continue;
    }
    // Run 2: the kept plays written, the file left where it is; one play more.
    start();
    ASSERT_TRUE(db::SongDatabase());
    EXPECT_EQ(stored(), 9) << "the kept plays";
    ASSERT_NO_FATAL_FAILURE(rowAndPlays(song, 1));
    EXPECT_EQ(stored(), 10);
    quit();
    ASSERT_TRUE(QFileInfo::exists(kept));
    // The database made anew at the third start.
    const bool carried = c.made == MadeAnew::Damaged || c.made == MadeAnew::DamagedFoundLate;
    switch (c.made) {
      case MadeAnew::Damaged:
      case MadeAnew::DamagedFoundLate:
        ASSERT_TRUE(AddAPageNothingUses(database));
        ASSERT_EQ(db::CheckFile(database).kind, db::FileHealth::Kind::Damaged);
        break;
      case MadeAnew::NotADatabase: {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(notADatabase), notADatabase.size());
        break;
      }
      case MadeAnew::Missing:
        ASSERT_TRUE(QFile::remove(database));
        break;
    }
    if (c.made == MadeAnew::DamagedFoundLate) {
      // The check waits for another program's lock; the opening does not.
      LockingProgram other;
      ASSERT_TRUE(other.Locked());
      start();
      ASSERT_TRUE(db::SongDatabase());
      ASSERT_TRUE(db::IsPreparedAhead(database)) << "the opening waited for the check";
      other.Release();
      ASSERT_TRUE(Until([&] { return !db::IsPreparedAhead(database); }));
    } else {
      start();
    }
    const auto damagedCopies = [&] {
      return QDir(folder).entryList({QStringLiteral("Song Database (damaged *")}, QDir::Files).size();
    };
    if (c.made != MadeAnew::Missing) {
      ASSERT_TRUE(Until([&] { return damagedCopies() == 1 && db::SongDatabase(); })) << "the file was not made anew";
    }
    ASSERT_EQ(db::CheckFile(database).kind, db::FileHealth::Kind::Sound);
    // Run 3: what the start left, then one play more.
    ASSERT_NO_FATAL_FAILURE(rowAndPlays(song, 0));
    const int afterThirdStart = stored();
    if (carried) {
      EXPECT_EQ(afterThirdStart, 10) << "the rebuilt file's count was set back or counted twice";
    }
    ASSERT_NO_FATAL_FAILURE(rowAndPlays(song, 1));
    EXPECT_EQ(stored(), afterThirdStart + 1);
    quit();
    // Run 4: the kept file is still there, and nothing of it is written again.
    start();
    ASSERT_NO_FATAL_FAILURE(rowAndPlays(song, 0));
    EXPECT_EQ(stored(), afterThirdStart + 1) << "the kept file was written once more";
    quit();
  }
  removeLeftovers();
}

// The program quitting while it can write neither the database (another
// program holds it) nor a new file for the next start (the one there cannot
// be changed), an earlier run's plays still in that file: what it says is
// true. The plays of this run are lost and named; those the earlier run left
// are not lost, as the next start shows, and are said to be still kept there.
TEST_F(SongDatabaseLockShow, AQuitThatCanKeepNothingNewSaysWhichPlaysAreLostAndWhichAreStillKept) {
  const QString kLost = QStringLiteral("Play counts and song settings could not be saved.");
  const struct {
    const char* name;
    bool earlierPlays;  // the first song's play kept by the run before, in the file that stays
    bool playsNow;      // the second song played in this run
  } cases[] = {
      {"an earlier run's play still kept, one of this run lost", true, true},
      {"only an earlier run's play, still kept", true, false},
      {"only this run's play, nothing kept before", false, true},
  };
  const QString database = db::SongDatabaseFile().Path();
  const QString kept = database + QStringLiteral(".unwritten");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartWithANewDatabase());
    AddStoredSongs(2);
    const QString first = ResolveSavedFileReference(window->Playlist->Cell(0, PlaylistRow::SongFilename), false).Name();
    const QString second = ResolveSavedFileReference(window->Playlist->Cell(1, PlaylistRow::SongFilename), false).Name();
    if (c.earlierPlays) {
      // The run before: the first song played under the lock, kept at its quit.
      LockingProgram other;
      ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
      ASSERT_NO_FATAL_FAILURE(PlayToItsEnd(0));
      QuitToTheEnd();
      ASSERT_TRUE(QFileInfo::exists(kept));
    } else {
      // A file that holds nothing of it, there to stay.
      QFile file(kept);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("[]") == 2);
    }
    const QByteArray keptBefore = testsupport::ReadFile(kept);
    // This run: the file kept beside the database cannot be changed from the
    // start, and another program holds the database to the end.
    std::optional<testsupport::ImmutableFolder> stuck(std::in_place, kept);
    if (!stuck->Held()) {
      std::cout << "[  SKIPPED ] " << c.name << ": the immutable attribute cannot be set here\n";
      continue;
    }
    std::optional<LockingProgram> other(std::in_place);
    ASSERT_TRUE(other->Locked());
    db::CloseDatabase();
    db::OpenDatabase();
    ASSERT_TRUE(db::SongDatabase());
    if (c.playsNow) {
      ASSERT_NO_FATAL_FAILURE(PlayToItsEnd(1));
    }
    responder->shown.clear();
    const QString said = QuitToTheEnd();
    const platform::Dialogs::Shown* told = nullptr;
    for (const platform::Dialogs::Shown& shown : responder->shown)
      if (shown.texts.value(0) == kLost) told = &shown;
    const QString detail = told ? told->texts.value(1) : QString();
    if (c.playsNow) {
      ASSERT_TRUE(told) << "the play lost at the quit was not told: " << said.toStdString();
      EXPECT_TRUE(detail.contains(QStringLiteral("\u201C%1\u201D are lost").arg(second))) << detail.toStdString();
    } else {
      EXPECT_FALSE(told) << "a loss was told where nothing is lost: " << detail.toStdString();
    }
    if (c.earlierPlays) {
      EXPECT_FALSE(detail.contains(QStringLiteral("\u201C%1\u201D are lost").arg(first)) ||
                   detail.contains(QStringLiteral("\u201C%1\u201D, ").arg(first)))
          << "the earlier run's play, still kept, is said to be lost: " << detail.toStdString();
      if (told) {
        EXPECT_TRUE(detail.contains(first) && detail.contains(kept) && detail.contains(QLatin1String("still kept")))
            << "not said where the earlier run's play is still kept: " << detail.toStdString();
      }
      EXPECT_TRUE(said.contains(QLatin1String("still kept in ") + kept) && said.contains(first))
          << said.toStdString();
    }
    EXPECT_EQ(testsupport::ReadFile(kept), keptBefore) << "the file that stays was changed";
    // What the program leaves as it ends: the file that stays holds what was
    // said to be kept in it (the next start writes it), and neither it nor
    // the database holds the play said to be lost.
    other.reset();
    EXPECT_EQ(CountsInTheFile(), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(keptBefore.contains(first.toUtf8()), c.earlierPlays);
    EXPECT_FALSE(keptBefore.contains(second.toUtf8()));
    stuck.reset();
  }
}

// The kept writes' file damaged (cut short by a crash, overwritten, edited by
// hand), found at the next start or at a quit that is to add to it: the
// start goes on, the writes it can read are written, and the file is not
// lost without a word nor written over: it is kept aside under a name of its
// own, and the user is told where.
TEST_F(SongDatabaseLockShow, AKeptWritesFileThatCannotBeReadIsKeptAsideAndTold) {
  struct Damage {
    const char* name;
    std::function<QByteArray(const QByteArray&)> damage;
    int storedAfter;  // found at the start: the play kept in it written (8) or not (7)
  };
  const Damage damages[] = {
      {"cut short", [](const QByteArray& b) { return b.left(b.size() / 2); }, 7},
      {"not text at all", [](const QByteArray&) { return QByteArray("\x01\xff\xfe garbage", 12); }, 7},
      {"empty", [](const QByteArray&) { return QByteArray(); }, 7},
      {"no list of writes", [](const QByteArray&) { return QByteArray(R"({"writes":1})"); }, 7},
      {"a write and something that is none",
       [](const QByteArray& b) { return b.left(b.lastIndexOf(']')) + R"(,17,{"reference":3}])"; }, 8},
  };
  const QString database = db::SongDatabaseFile().Path();
  const QString kept = database + QStringLiteral(".unwritten");
  QStringList told;
  db::ProblemNotice previous = db::InstallProblemNotice([&](const QString& text) { told << text; });
  // The song played once while another program holds the file, and the
  // program quit: what it says on the way out.
  const auto playAndQuitUnderTheLock = [&](const std::function<void()>& beforeTheQuit) {
    LockingProgram other;
    EXPECT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
    PlayFirstSongWhileLocked();
    beforeTheQuit();
    RunWindow::QuitApplication = [] {};
    const QString said = Stderr([&] {
      window->QuitProgram();
      db::CloseDatabase();
    });
    RunWindow::QuitApplication = nullptr;
    return said;
  };
  const auto write = [](const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
  };
  for (const Damage& d : damages) {
    for (const bool atTheQuit : {false, true}) {
      SCOPED_TRACE(std::string(d.name) + (atTheQuit ? ", found at a quit" : ", found at the start"));
      db::CloseDatabase();
      QFile::remove(database);
      for (const QFileInfo& left : QDir(QFileInfo(database).path()).entryInfoList({QStringLiteral("*unwritten*")}))
        QFile::remove(left.filePath());
      db::CreateNewDatabase();
      ASSERT_TRUE(db::SongDatabase());
      window->Playlist->DeleteAllRows();
      const platform::FolderItem song = StoreSongPlayedSevenTimes(QStringLiteral("On"));
      ASSERT_FALSE(song.IsNull());
      window->OpenSongToPlayList(song);
      playAndQuitUnderTheLock([] {});
      QFile file(kept);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "nothing kept at the quit";
      const QByteArray damaged = d.damage(file.readAll());
      file.close();

      told.clear();
      db::ForgetReportedProblems();
      QString said;
      if (atTheQuit) {
        // A run that found none at its start, the damaged file there by its
        // end, another play kept.
        ASSERT_TRUE(QFile::remove(kept));
        db::OpenDatabase();
        window->Playlist->DeleteAllRows();
        window->OpenSongToPlayList(song);
        said = playAndQuitUnderTheLock([&] { EXPECT_TRUE(write(kept, damaged)); });
      } else {
        ASSERT_TRUE(write(kept, damaged));
      }
      db::OpenDatabase();
      ASSERT_TRUE(db::SongDatabase()) << "the start stopped at the damaged file";
      ASSERT_TRUE(db::FlushSongWrites());
      QCoreApplication::processEvents();
      EXPECT_EQ(StoredCount(0).toInt(), atTheQuit ? 8 : d.storedAfter);
      EXPECT_FALSE(QFileInfo::exists(kept)) << "taken again at every start";
      const QFileInfoList aside =
          QDir(QFileInfo(database).path()).entryInfoList({QFileInfo(kept).fileName() + QStringLiteral("*")});
      ASSERT_EQ(aside.size(), 1) << "the damaged file was not kept aside";
      QFile asideFile(aside.front().filePath());
      ASSERT_TRUE(asideFile.open(QIODevice::ReadOnly));
      EXPECT_EQ(asideFile.readAll(), damaged) << "what was kept aside is not the damaged file";
      const QString saidToTheUser = atTheQuit ? said : told.join('\n');
      EXPECT_TRUE(saidToTheUser.contains(aside.front().filePath()))
          << "the user was not told where the damaged file is kept: " << saidToTheUser.toStdString();
    }
  }
  db::InstallProblemNotice(std::move(previous));
}

// The program quitting on a full disk (a file size limit below what a commit
// of the database, or the file that keeps its writes for the next start,
// takes): the play that reached neither is told in a message that waits for
// OK, as settings not saved at the end are, naming the song, the file and
// the system's reason; room made before OK (the musician freeing the disk)
// still saves it.
TEST_F(SongDatabaseLockShow, APlayThatCannotBeKeptAtAQuitIsToldAndRoomMadeBeforeOKSavesIt) {
  constexpr unsigned long long kFileSizeLimit = 64;
  const QString kLost = QStringLiteral("Play counts and song settings could not be saved.");
  struct Case {
    const char* name;
    bool roomBeforeOK;
    QString storedAfter;  // the song's count in the file once the program has ended
  } cases[] = {
      {"OK pressed on the full disk", false, "0"},
      {"room made before OK", true, "1"},
  };
  // The musician's answer, and what they do before it.
  class Musician : public testsupport::ScriptedResponder {
   public:
    std::function<void(const platform::Dialogs::Shown&)> beforeAnswering;
    QString Answer(const platform::Dialogs::Shown& window) override {
      if (beforeAnswering) beforeAnswering(window);
      return ScriptedResponder::Answer(window);
    }
  };
  const QString database = db::SongDatabaseFile().Path();
  const QString kept = database + QStringLiteral(".unwritten");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartWithANewDatabase());
    AddStoredSongs(1);
    const QString songFile = FirstSongsFileName();
    const auto musician = std::make_shared<Musician>();
    platform::Dialogs::SetResponder(musician);
    std::optional<testsupport::FileSizeLimit> full(std::in_place, kFileSizeLimit);
    musician->beforeAnswering = [&](const platform::Dialogs::Shown& shown) {
      if (c.roomBeforeOK && shown.texts.value(0) == kLost) full.reset();
    };
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    for (int ms = 0; ms < 2000 && window->ShowIsRunning; ++ms) Run(0.001);
    ASSERT_FALSE(window->ShowIsRunning) << "the song never ended";
    ASSERT_TRUE(db::SongWritesPending());

    const QString said = QuitToTheEnd();
    full.reset();
    platform::Dialogs::SetResponder(responder);
    const platform::Dialogs::Shown* told = nullptr;
    for (const platform::Dialogs::Shown& shown : musician->shown)
      if (shown.texts.value(0) == kLost) told = &shown;
    ASSERT_TRUE(told) << "the play lost at the quit was not told: " << musician->ShownTexts().join(" | ").toStdString()
                      << "\n" << said.toStdString();
    EXPECT_TRUE(told->modal) << "the program ended before the musician read it";
    const QString detail = told->texts.value(1);
    EXPECT_TRUE(detail.contains(songFile)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(kept + QStringLiteral(": File too large"))) << detail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(kept)) << "a part of the kept writes' file was left";
    EXPECT_EQ(CountsInTheFile(), QStringList{c.storedAfter});
  }
}

// The library scanned while another program holds the file: the scan does
// not wait out the lock for each song (a second apiece, a library of 40 songs
// shown only after 40 s), it takes the songs as new ones and ends while the
// lock still stands.
TEST_F(SongDatabaseLockShow, TheLibraryScanDoesNotWaitOutTheLockSongBySong) {
  constexpr int kSongs = 40;
  const QByteArray wav = mediatest::MakeWav(platform::media::kSampleRate / 20, platform::media::kSampleRate, 2);
  for (int i = 0; i < kSongs; ++i) {
    QFile song(QDir(GlobalMethods::TheAudioFolder.Path()).filePath(QStringLiteral("Scanned %1.wav").arg(i)));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly) && song.write(wav) == wav.size());
  }
  LockingProgram other;
  ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
  int found = 0;
  bool finished = false;
  LibraryScan::Scan scan(
      GlobalMethods::TheAudioFolder, LibraryScan::View::AllSongs, window,
      [&](std::vector<LibraryScan::Found> songs) { found += int(songs.size()); }, [&](int) { finished = true; });
  EXPECT_TRUE(Until([&] { return finished; })) << "the scan waited for the lock; " << found << " songs came";
  EXPECT_EQ(found, kSongs);
}

}  // namespace

namespace {

struct LockedHandOverCase {
  const char* name;
  // The first song is a MIDI song for a synthesizer: the song player hands
  // over from it (else the looper hands over from an audio song).
  bool fromExternalMIDI;
};

}  // namespace

// A show hands over to the next song while another program holds the song
// database: the next song starts on the same millisecond as without the
// lock, the show's thread makes no file call nor waits, the row draws the
// play it counted, and the song's record is read into the record values once
// the lock ends (its stored fields, the count with the show's play), while
// the song plays.
TEST_F(SongDatabaseLockShow, AHandOverWhileTheFileIsLockedTakesTheSongsRecordOnceTheLockEnds) {
  const std::vector<LockedHandOverCase> cases = {
      {"the looper's hand-over", false},
      {"the song player's hand-over after a MIDI song", true},
  };
  for (const LockedHandOverCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fromExternalMIDI) SendMIDISongsToASynthesizer();
    // The show once without the lock, once with it: the millisecond of the
    // hand-over and the calls of the show's thread from Play until then.
    std::optional<int> handOverAt[2];
    for (bool locked : {false, true}) {
      SCOPED_TRACE(locked ? "locked" : "free");
      window->Playlist->DeleteAllRows();
      if (c.fromExternalMIDI) {
        const QString path = testsupport::WriteFile(QStringLiteral("Songs/First.mid"), testsupport::FourNotes(48, 120));
        AddFileSong(QStringLiteral("First"), QStringLiteral("Off"), path);
        window->Playlist->SetCell(0, PlaylistRow::FileTypeString, QStringLiteral("MIDI"));
      } else {
        AddSong(QStringLiteral("Opener"), QStringLiteral("Off"), 0.3);
      }
      AddSong(QStringLiteral("Closer"), QStringLiteral("On"), 20.0, QStringLiteral("4"));
      // Made ready in the idle player while the second song plays.
      AddSong(QStringLiteral("After"), QStringLiteral("On"), 0.3);
      window->Playlist->SetCell(1, PlaylistRow::Category, QStringLiteral("Ballads"));
      window->Playlist->SetCell(1, PlaylistRow::FileTypeString, QStringLiteral("Wave"));
      db::SaveSongToDatabase(1);
      ASSERT_TRUE(db::FlushSongWrites());
      ASSERT_EQ(StoredCount(1), QStringLiteral("4"));
      window->Playlist->SetListIndex(0);
      Step(200, [](int) {});  // what choosing the row reads is read before Play
      db::ClearRecordValues();

      std::optional<LockingProgram> other;
      if (locked) {
        other.emplace();
        ASSERT_TRUE(other->Locked()) << "python3 with its sqlite3 module is needed";
      }
      testsupport::FileCalls calls;
      window->PlayButtonPressed();
      Step(3000, [&](int ms) {
        if (!handOverAt[locked] && window->IndexOfPlayingSong == 1) handOverAt[locked] = ms;
      });
      calls.Stop();
      ASSERT_TRUE(handOverAt[locked]) << "the show never handed over to the second song";
      ASSERT_EQ(window->IndexOfPlayingSong, 1);
      EXPECT_EQ(calls.Count(), 0) << "the show's thread's file calls and waits:\n" << calls.Report();
      // What the row draws is the play the show counted, lock or not.
      EXPECT_EQ(window->Playlist->Cell(1, PlaylistRow::Count), QStringLiteral("5"));
      if (locked) {
        {
          QMutexLocker lock(&db::RecordLock());
          EXPECT_NE(db::Count, QStringLiteral("5")) << "the record was read through the lock";
        }
        other->Release();
      }
      // The record values hold the song's record as the file holds it now;
      // the song still plays (the clock stays).
      EXPECT_TRUE(mediatest::Eventually([&] {
        QCoreApplication::processEvents();
        QMutexLocker lock(&db::RecordLock());
        return db::Count == QStringLiteral("5");
      })) << "the record values hold the count " << db::Count.toStdString();
      EXPECT_EQ(db::SongName, QStringLiteral("Closer"));
      EXPECT_EQ(db::Category, QStringLiteral("Ballads"));
      EXPECT_FALSE(db::LastError);
      EXPECT_EQ(StoredCount(1), QStringLiteral("5"));
      EXPECT_EQ(window->IndexOfPlayingSong, 1);
      ExpectNothingModalAndNoFailure();
      window->StopButtonPressed();
      Step(100, [](int) {});
      EXPECT_FALSE(window->ShowIsRunning);
    }
    EXPECT_EQ(handOverAt[true], handOverAt[false]) << "the lock moved the hand-over";
  }
}
