// While a show plays, its thread opens, reads, writes and syncs no file and
// waits for no database: every such call the thread makes between Play and
// the show's end is recorded (testsupport::FileCalls) over a show of every
// kind of song and hand-over, each song with cue files of a show's size and
// ending cues.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <dirent.h>
#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <unistd.h>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "midi/CoreMIDI.h"
#include "midi/MIDIPlayer.h"
#include "midi/MidiSystem.h"
#include "platform/FolderItem.h"
#include "platform/SerialPortList.h"
#include "platform/Timer.h"
#include "platform/UserFolders.h"
#include "platform/media/MidiSong.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongWrites.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/ShowSizedCues.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

constexpr int SR = platform::media::kSampleRate;

// A show's size of cues: a row every half second for five minutes.
constexpr int kCueRows = 600;

// A song file of the kind ("wav", "mp3", else a Standard MIDI File of four notes).
QByteArray SongBytes(const char* kind, double seconds) {
  if (QLatin1String(kind) == QLatin1String("wav")) return mediatest::MakeWav(int64_t(seconds * SR), SR, 2);
  if (QLatin1String(kind) == QLatin1String("mp3")) return mediatest::MakeMp3(int64_t(seconds * SR), SR);
  return testsupport::FourNotes(60, 120);
}

// Another program's hold on the song database ("begin exclusive" through a
// connection of its own), from its making until Release or its end.
class AnotherProgramsLock {
 public:
  AnotherProgramsLock() {
    QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
    connection.setDatabaseName(DatabaseModule::SongDatabaseFile().Path());
    held_ = connection.open() && QSqlQuery(connection).exec(QStringLiteral("begin exclusive"));
  }
  ~AnotherProgramsLock() {
    Release();
    QSqlDatabase::removeDatabase(kName);
  }
  AnotherProgramsLock(const AnotherProgramsLock&) = delete;
  AnotherProgramsLock& operator=(const AnotherProgramsLock&) = delete;
  bool Held() const { return held_; }
  bool Release() {
    if (!std::exchange(held_, false)) return true;
    return QSqlQuery(Connection()).exec(QStringLiteral("rollback"));
  }
  QSqlDatabase Connection() const { return QSqlDatabase::database(kName); }

 private:
  static constexpr const char* kName = "another program";
  bool held_ = false;
};

class ShowThreadFilesTest : public ShowFixture {
 protected:
  // Runs the show to its end (at most 20 s of it) and gives the rows in the
  // order they sounded, -2 at the end; in the second pass of the loop of row
  // `loopRow` Stop is given once, and the pass plays out and the show goes on.
  QList<int> RunShowToItsEnd(int loopRow, bool* loopStopped) {
    QList<int> played;
    int songStart = 0;
    for (int ms = 0; ms < 20000 && window->ShowIsRunning; ++ms) {
      Run(0.001);
      if (played.isEmpty() || played.back() != window->IndexOfPlayingSong) {
        played << window->IndexOfPlayingSong;
        songStart = ms;
      }
      if (!*loopStopped && window->IndexOfPlayingSong == loopRow && window->LoopPlaying && ms - songStart > 450) {
        window->StopButtonPressed();
        *loopStopped = true;
      }
    }
    return played;
  }
  void SetUp() override {
    ShowFixture::SetUp();
    OpenSongLibrary();
  }
  void TearDown() override {
    ShowFixture::TearDown();
    DatabaseModule::CloseDatabase();
  }

  // A row for a song file of the kind, with no cues; the song file's path.
  QString AddSong(const QString& title, const char* kind, const QString& ending, double seconds) {
    const QString path = mediatest::WriteTestFile(QStringLiteral("Music/%1.%2").arg(title, QLatin1String(kind)),
                                                  SongBytes(kind, seconds));
    AddFileSong(title, ending, path);
    if (QLatin1String(kind) == QLatin1String("mid"))
      window->Playlist->SetCell(window->Playlist->ListCount() - 1, PlaylistRow::FileTypeString, "MIDI");
    return path;
  }

  // A row for a song of the kind, in the song database, with its light show,
  // hotkey sequence and lyrics.
  void AddShowSong(const QString& title, const char* kind, const QString& ending, double seconds) {
    AddSong(title, kind, ending, seconds);
    const int row = window->Playlist->ListCount() - 1;
    const auto cue = [&](int column, const QString& file, const QByteArray& content) {
      window->Playlist->SetCell(row, column,
                                MakeSavedFileReference(platform::FolderItem(testsupport::WriteFile(file, content))));
    };
    cue(PlaylistRow::LightshowFilename, QStringLiteral("Cues/%1.lsh").arg(title), showcues::LightShow(kCueRows));
    cue(PlaylistRow::HotkeyEventsFilename, QStringLiteral("Cues/%1.hks").arg(title), showcues::Hotkeys(kCueRows));
    // The single cues of its stop.
    cue(PlaylistRow::LightSceneEnding, QStringLiteral("Cues/%1.scn").arg(title), "Channels=32\r255\r");
    cue(PlaylistRow::MIDIEventEnding, QStringLiteral("Cues/%1.mev").arg(title),
        QByteArray("2\rSynth\r0\r7\r90\r").repeated(6));
    cue(PlaylistRow::HotkeyEventEnding, QStringLiteral("Cues/%1.htk").arg(title),
        "QRVNHotkeySequenceV1\rEditor\rMain\rs\rNo\r");
    std::vector<std::pair<double, QString>> lines;
    for (int i = 0; i < kCueRows; ++i) lines.emplace_back(i * 0.5, QStringLiteral("Line %1 of %2").arg(i).arg(title));
    WriteSongLyrics(title, lines);
    DatabaseModule::SaveSongToDatabase(row);
  }
};

TEST_F(ShowThreadFilesTest, TheShowsThreadTouchesNoFileAndWaitsForNoDatabaseWhileTheShowPlays) {
  // WAV, Continue to MP3, Continue to a WAV that loops and then continues to
  // a MIDI song, Continue to a WAV that stops the show.
  AddShowSong("Opener", "wav", "Off", 0.6);
  AddShowSong("Second", "mp3", "Off", 0.5);
  AddShowSong("Vamp", "wav", "LoopGo", 0.3);
  AddShowSong("Keys", "mid", "Off", 0.0);
  AddShowSong("Closer", "wav", "On", 0.4);
  window->Playlist->SetListIndex(0);
  Run(0.2);  // what choosing the row reads is read before Play

  testsupport::FileCalls atPlay;
  window->PlayButtonPressed();
  atPlay.Stop();
  const std::string playReport = atPlay.Report();
  const int playCalls = atPlay.Count();

  std::string showReport;
  int showCalls = 0;
  QList<int> played;
  {
    testsupport::FileCalls whilePlaying;
    bool loopStopped = false;
    played = RunShowToItsEnd(2, &loopStopped);
    whilePlaying.Stop();
    showReport = whilePlaying.Report();
    showCalls = whilePlaying.Count();
    EXPECT_TRUE(loopStopped) << "the loop never played its second pass";
  }
  ASSERT_FALSE(window->ShowIsRunning) << "the show never ended; songs played: "
                                      << QStringList([&] {
                                           QStringList l;
                                           for (int p : played) l << QString::number(p);
                                           return l;
                                         }())
                                             .join(' ')
                                             .toStdString();
  EXPECT_EQ(played, QList<int>({0, 1, 2, 3, 4, -2})) << "the show did not play every song in turn";
  EXPECT_EQ(Counts(), QStringList({"1", "1", "1", "1", "1"}));

  EXPECT_EQ(playCalls, 0) << "Play's own file calls and waits:\n" << playReport;
  EXPECT_EQ(showCalls, 0) << "the show thread's file calls and waits while it played:\n" << showReport;
}

// Another program holds the song database locked through a show (a backup,
// a sync tool, a second copy of this one): the show's thread does not wait
// for it, the user is told once, by a notice that does not wait, that the
// lock stays, and the play counts of that time reach the database once the
// lock goes.
TEST_F(ShowThreadFilesTest, ASongDatabaseLockedThroughTheShowHoldsNothingUpAndItsCountsAreWrittenAfter) {
  AddShowSong("Opener", "wav", "Off", 0.4);
  AddShowSong("Second", "mp3", "Off", 0.4);
  AddShowSong("Closer", "wav", "On", 0.4);
  window->Playlist->SetListIndex(0);
  Run(0.2);

  {
    AnotherProgramsLock lock;
    ASSERT_TRUE(lock.Held());

    testsupport::FileCalls calls;
    window->PlayButtonPressed();
    QList<int> played;
    for (int ms = 0; ms < 5000 && window->ShowIsRunning; ++ms) {
      Run(0.001);
      if (played.isEmpty() || played.back() != window->IndexOfPlayingSong) played << window->IndexOfPlayingSong;
    }
    calls.Stop();
    EXPECT_EQ(played, QList<int>({0, 1, 2, -2}));
    EXPECT_EQ(calls.Count(testsupport::FileCalls::Sleep), 0) << "the show's thread waited for the lock:\n"
                                                             << calls.Report();
    EXPECT_EQ(Counts(), QStringList({"1", "1", "1"}));

    // The lock stays on past the bound: the user hears of it once.
    const auto lockNotices = [&] {
      int notices = 0;
      for (const platform::Dialogs::Shown& shown : responder->shown)
        if (shown.texts.join(' ').contains(QLatin1String("locked by another program"))) {
          EXPECT_EQ(shown.window, "StageNotice");
          EXPECT_FALSE(shown.modal);
          ++notices;
        }
      return notices;
    };
    EXPECT_EQ(lockNotices(), 0) << "told before the lock had stayed";
    Run(DatabaseModule::kLockNoticeMs / 1000.0);
    EXPECT_TRUE(mediatest::Eventually([&] {
      Run(0.01);
      QCoreApplication::processEvents();
      return lockNotices() > 0;
    })) << "the user was never told that the song database stays locked";
    for (int i = 0; i < 20; ++i) {
      Run(0.5);
      std::this_thread::sleep_for(std::chrono::milliseconds(DatabaseModule::kLockRetryMs / 2));
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(lockNotices(), 1) << "told more than once of one lock";
    EXPECT_TRUE(lock.Release());
  }

  const auto written = [&] {
    for (int row = 0; row < window->Playlist->ListCount(); ++row) {
      DatabaseModule::SongRecord record;
      const platform::FolderItem file =
          ResolveSavedFileReference(window->Playlist->Cell(row, PlaylistRow::SongFilename), false);
      if (DatabaseModule::FindSongRecord(file, window->Playlist->Cell(row, PlaylistRow::FileTypeString), &record) !=
              DatabaseModule::Lookup::Found ||
          record.Value(DatabaseModule::ColCount) != QLatin1String("1") ||
          record.Value(DatabaseModule::ColLast) != window->Playlist->Cell(row, PlaylistRow::LastDate))
        return false;
    }
    return true;
  };
  EXPECT_TRUE(mediatest::Eventually([&] {
    Run(0.01);
    return written();
  })) << "the play counts made while the database was locked were never written";
}

// A Play that loads its song (another row's settings were chosen since)
// while another program holds the song database: the song sounds without
// the Play waiting for the lock, and what the database holds of it is read
// once it sounds.
TEST_F(ShowThreadFilesTest, APlayThatLoadsItsSongWaitsForNoLockOfTheSongDatabase) {
  AddShowSong("Opener", "wav", "On", 0.4);
  window->Playlist->SetListIndex(0);
  Run(0.2);
  // A setting changed since it was loaded: Play loads the song again.
  window->Playlist->SetCell(0, PlaylistRow::Vol, QStringLiteral("90"));
  ASSERT_NE(window->Loaded.key, window->SongKeyOf(0));
  {
    AnotherProgramsLock lock;
    ASSERT_TRUE(lock.Held());
    testsupport::FileCalls calls;
    window->PlayButtonPressed();
    calls.Stop();
    EXPECT_TRUE(window->SoundingPlayer()->isPlaying());
    EXPECT_EQ(calls.Count(testsupport::FileCalls::Sleep), 0) << "the Play waited for the lock:\n" << calls.Report();
    ASSERT_TRUE(lock.Release());
  }
  for (int ms = 0; ms < 2000 && window->ShowIsRunning; ++ms) Run(0.001);
}

// MIDI songs played by an external synthesizer: the show hands over to one
// and the show's thread opens, reads, writes and syncs no file for it, and
// looks at each song's file no more than a few times.
TEST_F(ShowThreadFilesTest, AShowHandingOverToTheExternalSynthesizerTouchesNoFile) {
  AddShowSong("Opener", "wav", "Off", 0.4);
  AddShowSong("Seq", "mid", "Off", 0.4);
  AddShowSong("Closer", "mp3", "On", 0.4);
  SendMIDISongsToASynthesizer();
  window->Playlist->SetListIndex(0);
  Run(0.2);
  testsupport::FileCalls calls;
  window->PlayButtonPressed();
  for (int ms = 0; ms < 2000 && window->IndexOfPlayingSong != 1; ++ms) Run(0.001);
  // The song after it made ready while it plays.
  for (int ms = 0; ms < 1000; ++ms) Run(0.001);
  calls.Stop();
  ASSERT_EQ(window->IndexOfPlayingSong, 1) << "the hand-over to the MIDI song never came";
  EXPECT_TRUE(window->ExternalMIDIPlayer) << "the MIDI song is not played by the external synthesizer";
  for (auto kind : {testsupport::FileCalls::Open, testsupport::FileCalls::Read, testsupport::FileCalls::Write,
                    testsupport::FileCalls::Sync, testsupport::FileCalls::Sleep})
    EXPECT_EQ(calls.Count(kind), 0) << calls.Report();
  EXPECT_EQ(calls.Count(testsupport::FileCalls::Stat), 0) << calls.Report();
  window->StopButtonPressed();
  Run(0.05);
}

// The play count of a song started just before the program quits reaches the
// database: the writes still on their way are written before the end, here
// one kept back by a lock that went just before the quit.
TEST_F(ShowThreadFilesTest, APlayCountMadeJustBeforeQuitIsWritten) {
  AddShowSong("Opener", "wav", "On", 0.4);
  window->Playlist->SetListIndex(0);
  Run(0.2);
  {
    AnotherProgramsLock lock;
    ASSERT_TRUE(lock.Held());
    window->PlayButtonPressed();
    Run(0.05);
    EXPECT_EQ(Counts(), QStringList({"1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(DatabaseModule::kLockRetryMs / 2));
    ASSERT_TRUE(DatabaseModule::SongWritesPending()) << "written through the lock";
    ASSERT_TRUE(lock.Release());

    RunWindow::QuitApplication = [] {};
    window->QuitProgram();
    RunWindow::QuitApplication = nullptr;
    QSqlQuery read(lock.Connection());
    ASSERT_TRUE(read.exec("select Count from songinfo"));
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.value(0).toString(), "1") << "the play count made before the quit was lost";
  }
}

namespace {

// A call on a song's own file, its temporary copy, a SoundFont, or a file of
// the recent playlists.
std::function<bool(const std::string&)> SongFileCalls(const QString& songFolder, const QString& recentPlaylist) {
  const std::string songs = songFolder.toStdString() + "/";
  const std::string temporary = platform::SpecialFolder::Temporary().Path().toStdString();
  const std::string recent = recentPlaylist.toStdString();
  return [=](const std::string& path) {
    const auto endsWith = [&](const std::string& end) {
      return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
    };
    return path.rfind(songs, 0) == 0 || (!temporary.empty() && path.rfind(temporary, 0) == 0) || endsWith(".sf2") ||
           path == recent;
  };
}

// A playlist in the recent list's first slot: the menus built again after a
// show look for it.
QString RecentPlaylist() {
  const QString path = testsupport::WriteFile(QStringLiteral("Playlists/Recent.qpl"), "");
  PrefsStore::SetPrefFolderItem(RecentList::SlotKey(1), platform::FolderItem(path));
  return path;
}

}  // namespace

// The songs of a show are found, parsed, copied with their row's settings
// and opened on the media worker: between Play and the show's end its thread
// makes no call on a song file, a song's copy or a SoundFont, and the show's
// end does not look for the recent playlists. A song whose file goes during
// the show is still passed over, told in the stage notice, and the show goes
// on with the next.
TEST_F(ShowThreadFilesTest, TheShowsThreadTouchesNoSongFileFromPlayToTheShowsEnd) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  // The song database's own look for a song is the database writer's affair, not this test's.
  DatabaseModule::CloseDatabase();
  const QString recent = RecentPlaylist();
  const struct {
    const char* name;
    int goneAfterPlay;  // the row whose file is removed just after Play (-1: none)
    QList<int> played;
    QStringList counts;
  } cases[] = {
      {"WAV, MP3, MIDI, a loop", -1, {0, 1, 2, 3, 4, -2}, {"1", "1", "1", "1", "1"}},
      {"the MIDI song's file gone during the show", 2, {0, 1, 3, 4, -2}, {"1", "1", "0", "1", "1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    responder->shown.clear();
    QStringList paths;
    const auto add = [&](const QString& title, const char* kind, const QString& ending, double seconds) {
      paths << AddSong(title, kind, ending, seconds);
    };
    add("Opener", "wav", "Off", 0.4);
    add("Second", "mp3", "Off", 0.4);
    add("Keys", "mid", "Off", 0);
    add("Vamp", "wav", "LoopGo", 0.3);
    add("Closer", "wav", "On", 0.3);
    window->Playlist->SetListIndex(0);
    Run(0.2);

    testsupport::FileCalls calls;
    window->PlayButtonPressed();
    if (c.goneAfterPlay >= 0) {
      ASSERT_TRUE(QFile::remove(paths[c.goneAfterPlay]));
    }
    bool loopStopped = false;
    const QList<int> played = RunShowToItsEnd(3, &loopStopped);
    calls.Stop();
    EXPECT_TRUE(loopStopped) << "the loop never played its second pass";
    EXPECT_EQ(played, c.played);
    EXPECT_EQ(Counts(), c.counts);
    EXPECT_EQ(calls.Report(SongFileCalls(QFileInfo(paths[0]).absolutePath(), recent)), "")
        << "the show's thread went to a song file";
    if (c.goneAfterPlay >= 0) {
      ASSERT_FALSE(responder->shown.empty()) << "the song passed over was not told";
      EXPECT_TRUE(responder->ShownTexts().join(' ').contains("Keys")) << responder->ShownTexts().join(" | ").toStdString();
      EXPECT_EQ(responder->shown.back().window, "StageNotice");
      EXPECT_FALSE(responder->shown.back().modal);
    }
  }
}

// A MIDI song made ready on the worker during a show is taken at its
// hand-over as one parsed, copied and assembled on the show's thread would
// be: its lyrics, its channel volumes in the song the MIDI side reads, and a
// copy with its row's settings that the player plays.
// A song that stops the show at its end: the next row, selected as it
// starts, and the one the musician picks while it plays are made ready off
// the show's thread, and the next Play starts the one picked.
TEST_F(ShowThreadFilesTest, WhileASongThatStopsAtItsEndPlaysTheSongsChosenNextAreReadOffItsThread) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  AddShowSong("First", "wav", "On", 0.6);
  AddShowSong("Second", "mid", "On", 1);
  AddShowSong("Third", "mp3", "On", 0.6);
  window->Playlist->SetListIndex(0);
  Run(0.2);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  int calls = 0;
  std::string report;
  {
    testsupport::FileCalls whilePlaying;
    bool picked = false;
    for (int ms = 0; ms < 5000 && window->ShowIsRunning; ++ms) {
      Run(0.001);
      // Half-way through, the musician picks the song after the next.
      if (!picked && ms == 300) {
        ASSERT_EQ(window->Playlist->ListIndex(), 1) << "the next row was not selected at the start";
        window->Playlist->SetListIndex(2);
        picked = true;
      }
    }
    whilePlaying.Stop();
    calls = whilePlaying.Count();
    report = whilePlaying.Report();
    EXPECT_TRUE(picked);
  }
  ASSERT_FALSE(window->ShowIsRunning) << "the song never ended";
  EXPECT_EQ(calls, 0) << "the show thread's file calls while the song played:\n" << report;
  ASSERT_EQ(window->Playlist->ListIndex(), 2);
  EXPECT_EQ(window->Idle.Key(), window->SongKeyOf(2)) << "the song picked was not made ready";
  window->PlayButtonPressed();
  Run(0.05);
  EXPECT_EQ(window->IndexOfPlayingSong, 2);
  EXPECT_TRUE(window->SoundingPlayer()->isPlaying());
  ASSERT_TRUE(window->SoundingPlayer()->HasMovie());
  EXPECT_TRUE(window->SoundingPlayer()->GetMovie()->Path().endsWith(QStringLiteral("Third.mp3")));
}

TEST_F(ShowThreadFilesTest, AMIDISongMadeReadyBesideTheShowKeepsItsLyricsAndSettings) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  DatabaseModule::CloseDatabase();
  AddFileSong("Opener", "Off", mediatest::WriteTestFile("Music/Opener.wav", mediatest::MakeWav(SR * 3 / 10, SR, 2)));
  const auto lyric = [](const char* text) { return QByteArray::fromHex("FF05") + char(qstrlen(text)) + text; };
  const std::multimap<quint32, QByteArray> events{
      {0, testsupport::Tempo(500000)},      {0, lyric("Opening line\r")},        {0, QByteArray::fromHex("903C64")},
      {240, QByteArray::fromHex("803C00")}, {480, lyric("Later line\r")},       {480, QByteArray::fromHex("903E64")},
      {720, QByteArray::fromHex("803E00")}};
  const QString midi = mediatest::WriteTestFile("Music/Sung.mid", testsupport::SmfOf(events, 480));
  AddFileSong("Sung", "On", midi);
  window->Playlist->SetCell(1, PlaylistRow::FileTypeString, "MIDI");
  window->Playlist->SetCell(1, PlaylistRow::TrackforLyricText, "1");
  window->Playlist->SetCell(1, PlaylistRow::TrackforChordText, "0");
  QStringList volumes(16, QStringLiteral("100"));
  volumes[0] = QStringLiteral("40");
  window->Playlist->SetCell(1, PlaylistRow::MIDIChannelVolumes, volumes.join(','));
  QStringList transpose(16, QStringLiteral("0"));
  transpose[0] = QStringLiteral("5");
  window->Playlist->SetCell(1, PlaylistRow::MIDITransposeString, transpose.join(','));
  window->Playlist->SetListIndex(0);
  Run(0.2);

  testsupport::FileCalls calls;
  window->PlayButtonPressed();
  for (int ms = 0; ms < 600 && window->IndexOfPlayingSong != 1; ++ms) Run(0.001);
  calls.Stop();
  ASSERT_EQ(window->IndexOfPlayingSong, 1) << "the hand-over to the MIDI song never came";
  EXPECT_EQ(calls.Report(SongFileCalls(QFileInfo(midi).absolutePath(), QString())), "")
      << "the show's thread went to a song file";

  const std::vector<LyricRow> rows = window->LyricRows();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const LyricRow& r) { return r.Text.contains("Later line"); }))
      << "the MIDI song's lyrics are not in the lyric list";
  EXPECT_EQ(MIDIPlayer::ChannelVolumeBuffered[0], 40);
  EXPECT_EQ(MIDIPlayer::ChannelVolumeBuffered[1], 100);
  EXPECT_EQ(MIDIPlayer::CurrentParsedMIDIFile, window->Playlist->Cell(1, PlaylistRow::SongFilename));
  // The player plays the row's copy, written with its transposition from that song.
  platform::media::MoviePlayer* sounding = window->SoundingPlayer();
  ASSERT_TRUE(sounding->HasMovie());
  const platform::FolderItem copy = window->TemporaryMIDIFileOf(1);
  EXPECT_EQ(sounding->GetMovie()->Path(), copy.Path());
  MIDIPlayer::MIDIRowSettings settings;
  settings.TrackEnable = window->Playlist->Cell(1, PlaylistRow::MIDITrackEnableString);
  settings.Transpose = transpose.join(',');
  settings.ModifiedInstrument = window->Playlist->Cell(1, PlaylistRow::ModifiedMIDIInstrumentString);
  QFile written(copy.Path());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), MIDIPlayer::BuildTemporaryMIDIFile(*MIDIPlayer::BufferedSong(), settings));
  Run(1.5);
  EXPECT_EQ(Counts(), QStringList({"1", "1"}));
}

// The record itself: each kind of call is seen on the recorded thread, from
// our code, Qt, SQLite, the standard library and FluidSynth alike, by file
// descriptor or through the C library's streams and folder listings, and
// nothing that stays off the disk or is made on another thread.
TEST(FileCallsTest, EachCallOfTheRecordedThreadThatReachesTheDiskOrWaitsIsNoted) {
  const QString path = testsupport::WriteFile(QStringLiteral("Noted/song.txt"), "some bytes");
  const QByteArray file = QFile::encodeName(path);
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  // A stream whose open is another thread's: only its reads and writes are this one's.
  const auto openedElsewhere = [&](const char* mode) {
    FILE* f = nullptr;
    std::thread([&] { f = std::fopen(file.constData(), mode); }).join();
    return f;
  };
  const QString database = QDir(testsupport::TestHome()).filePath(QStringLiteral("Noted/songs.db"));
  // A second connection holds the write lock; a write of the first waits it
  // out for its busy timeout.
  const auto busyWrite = [&] {
    {
      QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
      QSqlDatabase waiter = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("waiter"));
      holder.setDatabaseName(database);
      waiter.setDatabaseName(database);
      waiter.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=50"));
      ASSERT_TRUE(holder.open());
      ASSERT_TRUE(waiter.open());
      QSqlQuery hold(holder);
      EXPECT_TRUE(hold.exec("create table if not exists t (x)"));
      EXPECT_TRUE(hold.exec("begin exclusive"));
      {
        QSqlQuery write(waiter);
        EXPECT_FALSE(write.exec("insert into t values (1)")) << "the lock was not held";
      }
      EXPECT_TRUE(hold.exec("rollback"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QSqlDatabase::removeDatabase(QStringLiteral("waiter"));
  };
  struct Case {
    const char* what;
    std::function<void()> call;
    testsupport::FileCalls::Kind kind;
    bool noted;  // at least once, else never
    QString named = QString();  // the file the report names, if not `path`
  };
  std::vector<Case> cases = {
      {"an open",
       [&] {
         QFile f(path);
         EXPECT_TRUE(f.open(QIODevice::ReadOnly));
       },
       testsupport::FileCalls::Open, true},
      {"a read of a file",
       [&] {
         QFile f(path);
         EXPECT_TRUE(f.open(QIODevice::ReadOnly));
         EXPECT_FALSE(f.readAll().isEmpty());
       },
       testsupport::FileCalls::Read, true},
      {"a write of a file",
       [&] {
         QFile f(path);
         EXPECT_TRUE(f.open(QIODevice::Append));
         f.write("more");
         f.flush();
       },
       testsupport::FileCalls::Write, true},
      {"a wait for the disk",
       [&] {
         QFile f(path);
         EXPECT_TRUE(f.open(QIODevice::ReadOnly));
         EXPECT_EQ(fdatasync(f.handle()), 0);
       },
       testsupport::FileCalls::Sync, true},
      {"a stat", [&] { EXPECT_TRUE(QFileInfo::exists(path)); }, testsupport::FileCalls::Stat, true},
      {"a database waiting out another connection's lock", busyWrite, testsupport::FileCalls::Sleep, true},
      {"a read of a pipe",
       [] {
         int ends[2];
         ASSERT_EQ(pipe(ends), 0);
         EXPECT_EQ(::write(ends[1], "x", 1), 1);
         char byte;
         EXPECT_EQ(::read(ends[0], &byte, 1), 1);
         ::close(ends[0]);
         ::close(ends[1]);
       },
       testsupport::FileCalls::Read, false},
      {"a file read on another thread",
       [&] {
         std::thread([&] {
           QFile f(path);
           EXPECT_TRUE(f.open(QIODevice::ReadOnly));
           f.readAll();
         }).join();
       },
       testsupport::FileCalls::Open, false},
      {"an open through the C library's streams",
       [&] {
         FILE* f = std::fopen(file.constData(), "r");
         ASSERT_NE(f, nullptr);
         std::fclose(f);
       },
       testsupport::FileCalls::Open, true},
      {"an open by the standard library's file stream",
       [&] {
         std::ifstream f(file.constData());
         EXPECT_TRUE(f.is_open());
       },
       testsupport::FileCalls::Open, true},
      {"a read through a stream opened on another thread",
       [&] {
         FILE* f = openedElsewhere("r");
         ASSERT_NE(f, nullptr);
         char bytes[4];
         EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, f), sizeof bytes);
         std::fclose(f);
       },
       testsupport::FileCalls::Read, true},
      {"a line read through a stream",
       [&] {
         FILE* f = openedElsewhere("r");
         ASSERT_NE(f, nullptr);
         char* line = nullptr;
         size_t size = 0;
         EXPECT_GT(getline(&line, &size, f), 0);
         std::free(line);
         std::fclose(f);
       },
       testsupport::FileCalls::Read, true},
      {"a write through a stream",
       [&] {
         FILE* f = openedElsewhere("a");
         ASSERT_NE(f, nullptr);
         EXPECT_GE(std::fputs("more", f), 0);
         EXPECT_EQ(std::fflush(f), 0);
         std::fclose(f);
       },
       testsupport::FileCalls::Write, true},
      {"a folder's listing",
       [&] {
         DIR* listing = opendir(folder.constData());
         ASSERT_NE(listing, nullptr);
         closedir(listing);
       },
       testsupport::FileCalls::List, true, QFileInfo(path).absolutePath()},
      {"a folder's listing in one call",
       [&] {
         dirent** names = nullptr;
         const int n = scandir(folder.constData(), &names, nullptr, alphasort);
         EXPECT_GE(n, 1);
         for (int i = 0; i < n; ++i) std::free(names[i]);
         std::free(names);
       },
       testsupport::FileCalls::List, true, QFileInfo(path).absolutePath()},
  };
  // FluidSynth reads its SoundFont through the C library's streams.
  const QString font = platform::media::SoundFontPath();
  if (!font.isEmpty())
    cases.push_back({"a SoundFont loaded by the synthesizer",
                     [] { EXPECT_TRUE(platform::media::Synth(false, 1.0).Ok()); }, testsupport::FileCalls::Open, true,
                     font});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::FileCalls calls;
    c.call();
    calls.Stop();
    if (c.noted) {
      EXPECT_GE(calls.Count(c.kind), 1) << calls.Report();
      // The report names the file, or the kind of a call that has none.
      const std::string named = c.kind == testsupport::FileCalls::Sleep
                                    ? std::string("sleep ")
                                    : QFileInfo(c.named.isEmpty() ? path : c.named).fileName().toStdString();
      EXPECT_NE(calls.Report().find(named), std::string::npos) << calls.Report();
    } else {
      EXPECT_EQ(calls.Count(c.kind), 0) << calls.Report();
    }
  }
}

}  // namespace

// A sanitizer's runtime, where the program is built with one.
extern "C" void __sanitizer_symbolize_pc(void* pc, const char* format, char* out, size_t size) __attribute__((weak));

// A sanitizer symbolizes a stack on whichever thread it reports a race from
// (or matches one against a suppression), and its first symbolization opens
// the program, each library and their debug files: those calls are the
// runtime's, not the recorded thread's, and the record notes only the
// thread's own calls made beside them.
TEST(FileCallsTest, ASanitizersOwnCallsOnTheRecordedThreadAreNotNoted) {
  if (!__sanitizer_symbolize_pc) GTEST_SKIP() << "built without a sanitizer";
  const QString path = testsupport::WriteFile(QStringLiteral("Noted/song.txt"), "some bytes");
  testsupport::FileCalls calls;
  char where[512] = {};
  __sanitizer_symbolize_pc(__builtin_return_address(0), "%F %L", where, sizeof where);
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  calls.Stop();
  EXPECT_GE(fd, 0);
  if (fd >= 0) ::close(fd);
  if (calls.SanitizerCalls() == 0) GTEST_SKIP() << "the runtime had symbolized a stack before the record";
  EXPECT_EQ(calls.OnDisk(), 1) << calls.Report();
  EXPECT_EQ(calls.Count(testsupport::FileCalls::Open), 1) << calls.Report();
  EXPECT_NE(calls.Report().find("open " + QFile::encodeName(path).toStdString()), std::string::npos)
      << calls.Report();
}

// What the record is for: a timer of the show's thread that reads a cue file
// through the C library's streams and lists its folder while a song plays
// (as FluidSynth, the standard library and Qt's plugins do with their files)
// is seen, with the file and the folder named.
TEST_F(ShowThreadFilesTest, TheRecordSeesTheShowsThreadReadAFileAndListAFolderThroughTheCLibrary) {
  AddShowSong("Opener", "wav", "On", 0.4);
  window->Playlist->SetListIndex(0);
  Run(0.2);
  const QString cues = QDir(testsupport::TestHome()).filePath(QStringLiteral("Cues"));
  const QByteArray lightShow = QFile::encodeName(QDir(cues).filePath(QStringLiteral("Opener.lsh")));
  const QByteArray folder = QFile::encodeName(cues);
  bool done = false;
  platform::Timer reader(window, platform::Timer::ModeOff, 100);
  reader.Action = [&] {
    if (FILE* f = std::fopen(lightShow.constData(), "r")) {
      char line[80];
      EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
      std::fclose(f);
    }
    dirent** names = nullptr;
    const int n = scandir(folder.constData(), &names, nullptr, alphasort);
    for (int i = 0; i < n; ++i) std::free(names[i]);
    std::free(names);
    done = true;
  };
  window->PlayButtonPressed();
  testsupport::FileCalls calls;
  reader.SetMode(platform::Timer::ModeSingle);
  for (int ms = 0; ms < 2000 && window->ShowIsRunning; ++ms) Run(0.001);
  calls.Stop();
  ASSERT_TRUE(done) << "the timer never fired while the song played";
  EXPECT_GE(calls.Count(testsupport::FileCalls::Open), 1) << calls.Report();
  EXPECT_GE(calls.Count(testsupport::FileCalls::Read), 1) << calls.Report();
  EXPECT_GE(calls.Count(testsupport::FileCalls::List), 1) << calls.Report();
  const std::string report = calls.Report();
  EXPECT_NE(report.find("open " + lightShow.toStdString()), std::string::npos) << report;
  const std::string opened = QFileInfo(QFile::decodeName(lightShow)).canonicalFilePath().toStdString();
  EXPECT_NE(report.find("read " + opened), std::string::npos) << report;
  EXPECT_NE(report.find("list " + folder.toStdString()), std::string::npos) << report;
}

// The foot controller's look at the system's serial ports, every two seconds
// through a show: the show's thread lists no folder and probes no port for
// it (the ports are looked for on a thread of their own).
TEST_F(ShowThreadFilesTest, TheLookAtTheSerialPortsListsNoFolderOnTheShowsThread) {
  platform::SerialPortList::Install(nullptr);
  // The first look, at the program's start, may wait for the ports' thread.
  const int ports = int(platform::SerialPortList::Current().Ports().size());
  testsupport::FileCalls calls;
  for (int look = 0; look < 3; ++look) EXPECT_EQ(int(platform::SerialPortList::Current().Ports().size()), ports);
  calls.Stop();
  EXPECT_EQ(calls.Count(), 0) << "the show's thread looked at the device folder itself:\n" << calls.Report();
}
