// The song made ready in the idle player during a show is found, parsed and
// opened on the media worker on these ways to it too: a Play that comes
// before the worker has opened the song chosen, the song player's hand-over
// to a song the worker is still opening, and the looper's hand-over to a
// MIDI song it has to open then. The show's thread makes no file call for
// any of them. While no show runs a chosen song takes the same way: the
// window's thread opens none and writes no copy.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiSystem.h"
#include "platform/FolderItem.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/Movie.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"

namespace {

class IdlePlayerFilesTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    OpenSongLibrary();
  }
  void TearDown() override {
    platform::media::OpeningJobs().SetHeld(false);
    ShowFixture::TearDown();
    DatabaseModule::CloseDatabase();
  }
  QString AddWavSong(const QString& title, const QString& ending, double seconds) {
    const QString path = mediatest::WriteTestFile(
        QStringLiteral("Music/%1.wav").arg(title),
        mediatest::MakeWav(int64_t(seconds * platform::media::kSampleRate), platform::media::kSampleRate, 2));
    AddFileSong(title, ending, path);
    return path;
  }
  // Its four notes `step` ticks apart (480 to a half second).
  QString AddMIDISong(const QString& title, const QString& ending, quint32 step = 120) {
    const QString path = mediatest::WriteTestFile(QStringLiteral("Music/%1.mid").arg(title), testsupport::FourNotes(60, step));
    AddFileSong(title, ending, path);
    window->Playlist->SetCell(window->Playlist->ListCount() - 1, PlaylistRow::FileTypeString, "MIDI");
    return path;
  }
  void Start(int row) {
    window->Playlist->SetListIndex(row);
    Run(0.2);  // what choosing the row reads is read before Play
    window->PlayButtonPressed();
    Run(0.05);
    ASSERT_TRUE(window->ShowIsRunning);
  }
  void Play(int ms) { RunWithMIDIClock(ms); }
  bool PlayUntil(int row, int limitMs) {
    for (int ms = 0; ms < limitMs && window->IndexOfPlayingSong != row; ++ms) Play(1);
    return window->IndexOfPlayingSong == row;
  }
  // The song the player holds is the one of `path`.
  static bool Holds(const platform::media::MoviePlayer* player, const QString& path) {
    return player->HasMovie() && player->GetMovie()->Path() == path;
  }
};

// The media worker held by a test. A window's thread that waits for it would
// never return: a watchdog lets the worker go after a while (far longer
// than the held steps take on a loaded machine), so that the test ends, and
// tells whether it had to (the window's thread waited).
class HeldWorker {
 public:
  HeldWorker() {
    platform::media::OpeningJobs().SetHeld(true);
    watchdog_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_.wait_for(lock, std::chrono::seconds(30), [this] { return let_; })) {
        waited_ = true;
        platform::media::OpeningJobs().SetHeld(false);
      }
    });
  }
  ~HeldWorker() { LetGo(); }
  HeldWorker(const HeldWorker&) = delete;
  HeldWorker& operator=(const HeldWorker&) = delete;
  // Whether the watchdog had to let the worker go: someone waited for it.
  bool WaitedFor() {
    std::lock_guard<std::mutex> lock(mutex_);
    return waited_;
  }
  void LetGo() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      let_ = true;
    }
    done_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    platform::media::OpeningJobs().SetHeld(false);
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool let_ = false;
  bool waited_ = false;
  std::thread watchdog_;
};

}  // namespace

// The Play command during a show, or a double press on a song's button,
// right after the song was chosen, before the worker has opened it: the
// song that plays stops, and the chosen one starts once the worker has
// opened it (a MIDI song parsed and copied there too), from its start; the
// show's thread never opens it itself and the screen is not held up
// meanwhile.
TEST_F(IdlePlayerFilesTest, APlayBeforeTheWorkerHasOpenedTheChosenSongWaitsForTheWorker) {
  const bool synthesizer = !platform::media::SoundFontPath().isEmpty();
  const struct {
    const char* name;
    std::function<void()> ask;
  } ways[] = {
      {"the Play command", [this] { window->PlayButtonPressed(); }},
      {"a double press on its button", [this] { window->ButtonViewCanvas1_DoubleClick(); }},
  };
  for (const auto& way : ways)
    for (const bool midi : {false, true}) {
      if (midi && !synthesizer) continue;
      SCOPED_TRACE(std::string(way.name) + (midi ? ", a MIDI song" : ", an audio song"));
      window->Playlist->DeleteAllRows();
      AddWavSong("Playing", "On", 60.0);
      AddWavSong("Next", "On", 60.0);
      if (midi)
        AddMIDISong("Chosen", "On");
      else
        AddWavSong("Chosen", "On", 60.0);
      Start(0);
      Run(0.2);
      ASSERT_EQ(window->Playlist->ListIndex(), 1);
      platform::media::OpeningJobs().SetHeld(true);
      window->Playlist->SetListIndex(2);
      Run(0.02);
      testsupport::FileCalls calls;
      way.ask();
      // The event loop goes on while the worker is held, and the song that
      // played stops; the chosen one waits for the worker.
      Run(0.5);
      EXPECT_FALSE(window->ShowIsRunning) << "the chosen song started without the worker's opening";
      platform::media::OpeningJobs().SetHeld(false);
      for (int ms = 0; ms < 2000 && window->IndexOfPlayingSong != 2; ++ms) Run(0.001);
      Run(0.01);
      calls.Stop();
      EXPECT_EQ(calls.OnDisk(), 0) << "the show thread's file calls and waits:\n" << calls.Report();
      EXPECT_EQ(window->IndexOfPlayingSong, 2) << "the chosen song never started";
      if (window->IndexOfPlayingSong != 2) continue;
      const QString played = midi ? window->TemporaryMIDIFileOf(2).Path()
                                  : ResolveSavedFileReference(window->Playlist->Cell(2, PlaylistRow::SongFilename)).Path();
      EXPECT_TRUE(Holds(window->SoundingPlayer(), played));
      EXPECT_TRUE(window->SoundingPlayer()->isPlaying());
      EXPECT_LT(window->SoundingPlayer()->Position(), 0.1) << "not heard from its start";
      if (midi) {
        EXPECT_EQ(MIDIPlayer::CurrentParsedMIDIFile, window->Playlist->Cell(2, PlaylistRow::SongFilename));
      }
      window->StopButtonPressed();
      Run(0.3);
    }
}

// The song player's hand-over after a song on the external synthesizer, to
// the song the worker is still opening (the musician chose another and then
// the next again, and the disk is slow): the show's thread waits for the
// worker rather than open it itself, and the song sounds.
TEST_F(IdlePlayerFilesTest, TheSongPlayersHandOverTakesTheSongTheWorkerIsStillOpening) {
  AddMIDISong("Seq", "Off", 480);
  const QString next = AddWavSong("Next", "On", 1.0);
  AddWavSong("Other", "On", 1.0);
  SendMIDISongsToASynthesizer();
  Start(0);
  ASSERT_TRUE(window->ExternalMIDIPlayer) << "the MIDI song is not played by the external synthesizer";
  Play(1000);
  ASSERT_EQ(window->IndexOfPlayingSong, 0);
  ASSERT_TRUE(MIDIPlayer::MIDIIsPlaying.load());
  platform::media::OpeningJobs().SetHeld(true);
  window->Playlist->SetListIndex(2);
  window->Playlist->SetListIndex(1);
  Play(10);
  ASSERT_TRUE(window->Idle.OpeningOf(window->SongKeyOf(1)));
  // The worker comes to it just after the MIDI song has ended.
  std::thread release = ReleaseOpeningsAfterTheMIDISong();
  testsupport::FileCalls calls;
  const bool handedOver = PlayUntil(1, 5000);
  Play(10);
  calls.Stop();
  platform::media::OpeningJobs().SetHeld(false);
  release.join();
  ASSERT_TRUE(handedOver) << "the hand-over never came";
  EXPECT_EQ(calls.OnDisk(), 0) << "the show thread's file calls and waits:\n" << calls.Report();
  EXPECT_TRUE(Holds(window->SoundingPlayer(), next));
  EXPECT_TRUE(window->SoundingPlayer()->isPlaying());
  EXPECT_LT(window->SoundingPlayer()->Position(), 0.1) << "not heard from its start";
  window->StopButtonPressed();
  Run(0.05);
}

// The looper's hand-over to a MIDI song the idle player does not hold (its
// channel volumes were changed since it was made ready): the worker opens
// it and parses it, and the MIDI side has that song with its new volumes.
TEST_F(IdlePlayerFilesTest, AMIDISongTheLooperOpensAtTheHandOverKeepsItsParse) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  AddWavSong("Opener", "Off", 0.4);
  AddMIDISong("Keys", "On");
  Start(0);
  ASSERT_EQ(window->Playlist->ListIndex(), 1);
  Run(0.05);
  QStringList volumes(16, QStringLiteral("100"));
  volumes[0] = QStringLiteral("30");
  window->Playlist->SetCell(1, PlaylistRow::MIDIChannelVolumes, volumes.join(','));
  ASSERT_FALSE(window->Idle.Holds(window->SongKeyOf(1)));
  testsupport::FileCalls calls;
  for (int ms = 0; ms < 1000 && window->IndexOfPlayingSong != 1; ++ms) Run(0.001);
  calls.Stop();
  ASSERT_EQ(window->IndexOfPlayingSong, 1) << "the hand-over never came";
  EXPECT_EQ(calls.OnDisk(), 0) << "the show thread's file calls and waits:\n" << calls.Report();
  EXPECT_EQ(MIDIPlayer::CurrentParsedMIDIFile, window->Playlist->Cell(1, PlaylistRow::SongFilename));
  EXPECT_EQ(MIDIPlayer::ChannelVolumeBuffered[0], 30) << "the MIDI side has the song's parse of before";
  EXPECT_TRUE(window->Idle.Parsed());
  window->StopButtonPressed();
  Run(0.05);
}

// A song chosen while no show runs (or loaded again once its settings have
// changed) is found, parsed, copied and opened on the media worker as in a
// show: the window's thread opens neither the song nor its copy and writes
// no copy, a MIDI song played here is parsed once, there (one for the
// destination by its own read-ahead), the song player holds the row's song
// with its length and title, and a Play sounds it at once, opening nothing.
// A song that cannot be opened is told at the stage's foot, as before.
TEST_F(IdlePlayerFilesTest, ASongChosenWhileNoShowRunsIsMadeReadyOnTheMediaWorkerAndPlaysAtOnce) {
  const bool synthesizer = !platform::media::SoundFontPath().isEmpty();
  enum class Kind { Audio, MIDIHere, Damaged, MIDIForTheDestination };
  enum class Way { Chosen, SettingsChanged };
  const struct {
    const char* name;
    Kind kind;
    Way way;
  } cases[] = {
      {"an audio song chosen", Kind::Audio, Way::Chosen},
      {"an audio song whose volume changed", Kind::Audio, Way::SettingsChanged},
      {"a MIDI song chosen", Kind::MIDIHere, Way::Chosen},
      {"a MIDI song whose channel volumes changed", Kind::MIDIHere, Way::SettingsChanged},
      {"a damaged song chosen", Kind::Damaged, Way::Chosen},
      // Last: the destination stays chosen.
      {"a MIDI song for the destination chosen", Kind::MIDIForTheDestination, Way::Chosen},
  };
  // One thread's calls are recorded at a time: the media worker's in a run
  // of the way before the window's.
  for (const auto& c : cases)
    for (const bool onWorker : {true, false}) {
      const bool midi = c.kind == Kind::MIDIHere || c.kind == Kind::MIDIForTheDestination;
      if (midi && !synthesizer) continue;
      SCOPED_TRACE(std::string(c.name) + (onWorker ? ", the media worker's calls" : ", the window's calls"));
      if (c.kind == Kind::MIDIForTheDestination) SendMIDISongsToASynthesizer();
      window->Playlist->DeleteAllRows();
      AddWavSong("Before", "On", 0.5);
      QString song;
      if (c.kind == Kind::Damaged) {
        song = mediatest::WriteTestFile(QStringLiteral("Music/Damaged.wav"), "This is no sound file, only text.");
        AddFileSong("Chosen", "On", song);
      } else {
        song = midi ? AddMIDISong("Chosen", "On") : AddWavSong("Chosen", "On", 0.5);
      }
      window->Playlist->SetListIndex(0);
      Run(0.2);
      if (c.way == Way::SettingsChanged) {
        window->Playlist->SetListIndex(1);
        Run(0.2);
        QStringList volumes(16, QStringLiteral("100"));
        volumes[0] = QStringLiteral("40");
        window->Playlist->SetCell(1, c.kind == Kind::Audio ? PlaylistRow::Vol : PlaylistRow::MIDIChannelVolumes,
                                  c.kind == Kind::Audio ? QStringLiteral("80") : volumes.join(','));
      }
      responder->shown.clear();
      const QString copy = window->TemporaryMIDIFileOf(1).Path();
      const auto takeTheWay = [&] {
        if (c.way == Way::Chosen)
          window->Playlist->SetListIndex(1);
        else
          window->LoadSong();
      };
      if (onWorker) {
        std::optional<testsupport::FileCalls> calls;
        platform::media::OpeningJobs().Post([&] { calls.emplace(); });
        platform::media::OpeningJobs().WaitUntilIdle();
        ASSERT_TRUE(calls);
        takeTheWay();
        platform::media::OpeningJobs().WaitUntilIdle();
        calls->Stop();
        EXPECT_EQ(testsupport::OpensWithin(calls->Report(), song.toStdString(), "ReadMIDIFileOfRow"),
                  c.kind == Kind::MIDIHere ? 1 : 0)
            << calls->Report();
        calls.reset();
        Run(0.05);
        continue;
      }
      {
        testsupport::FileCalls calls;
        takeTheWay();
        calls.Stop();
        const std::string report = calls.Report();
        EXPECT_EQ(testsupport::OpensWithin(report, copy.toStdString()), 0) << report;
        EXPECT_EQ(report.find("CreateMIDIFile"), std::string::npos) << "the window's thread wrote the copy:\n" << report;
        // A song for the destination is read by its own read-ahead's worker.
        EXPECT_EQ(testsupport::OpensWithin(report, song.toStdString()), 0)
            << "the window's thread opened the song:\n" << report;
      }
      Run(0.05);

      if (c.kind == Kind::Damaged) {
        EXPECT_EQ(responder->ShownTexts().join("|"),
                  QStringLiteral("Could not open the file ") + platform::FolderItem(song).Path() +
                      QStringLiteral(".|The file is either damaged, missing, or of the wrong format."));
        ASSERT_FALSE(responder->shown.empty());
        EXPECT_FALSE(responder->shown.back().modal);
        EXPECT_NE(window->MostRecentSongTitle, "Chosen");
        window->PlayButtonPressed();
        Run(0.05);
        EXPECT_FALSE(window->ShowIsRunning) << "a song that cannot be opened started";
        continue;
      }
      EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join("|").toStdString();
      const QString played = c.kind == Kind::MIDIHere ? copy : song;
      EXPECT_TRUE(Holds(window->WaveformPlayer1, played)) << "the song player does not hold the row's song";
      EXPECT_EQ(window->MostRecentSongTitle, "Chosen");
      EXPECT_GT(window->MovieLength, 0.4);
      if (c.kind == Kind::MIDIHere) {
        EXPECT_EQ(MIDIPlayer::CurrentParsedMIDIFile, window->Playlist->Cell(1, PlaylistRow::SongFilename));
        if (c.way == Way::SettingsChanged) {
          EXPECT_EQ(MIDIPlayer::ChannelVolumeBuffered[0], 40);
        }
      }

      testsupport::FileCalls calls;
      window->PlayButtonPressed();
      calls.Stop();
      if (c.kind == Kind::MIDIForTheDestination) {
        // Its start waits for the MIDI song player's reading, off the screen.
        for (int ms = 0; ms < 2000 && !window->ShowIsRunning; ms += 5) Play(5);
      }
      EXPECT_EQ(testsupport::OpensWithin(calls.Report(), song.toStdString()) +
                    testsupport::OpensWithin(calls.Report(), copy.toStdString()),
                0)
          << calls.Report();
      ASSERT_TRUE(window->ShowIsRunning) << "the Play did not start the song at once";
      EXPECT_EQ(window->IndexOfPlayingSong, 1);
      if (c.kind != Kind::MIDIForTheDestination) {
        EXPECT_TRUE(Holds(window->SoundingPlayer(), played));
        EXPECT_TRUE(window->SoundingPlayer()->isPlaying());
      }
      window->StopButtonPressed();
      Run(0.3);
    }
}

// The tuning loop, from the tuner's menu or its command, plays the selected
// song between the locators as a load takes it from the media worker: the
// song the idle player holds, one whose opening is still under way (waited
// for), or one asked for when the loop starts (a selection that read nothing
// ahead). The window's thread opens no song file. A song that cannot be
// opened is told, and no loop plays.
TEST_F(IdlePlayerFilesTest, TheTuningLoopPlaysTheSongTheMediaWorkerMadeReady) {
  const struct {
    const char* name;
    std::function<void()> start;
  } starts[] = {
      {"the tuner's menu",
       [this] {
         platform::ContextualMenu::SetChooser([](QMenu& menu) -> QAction* {
           for (QAction* a : menu.actions())
             if (a->text() == QStringLiteral("Play Tuning Loop")) return a;
           return nullptr;
         });
         window->TunerOptionsButton_Action();
       }},
      {"the loop's command", [this] { window->PlayTuningLoop(); }},
  };
  enum class Way { MadeReady, StillOpening, NotAskedFor, Damaged };
  const struct {
    const char* name;
    Way way;
  } cases[] = {
      {"chosen and made ready", Way::MadeReady},
      {"asked for ahead, its opening under way", Way::StillOpening},
      {"selected without a choice: nothing asked for yet", Way::NotAskedFor},
      {"a damaged song chosen", Way::Damaged},
  };
  for (const auto& start : starts)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(start.name) + ", " + c.name);
      window->Playlist->DeleteAllRows();
      AddWavSong("Before", "On", 0.5);
      QString song;
      if (c.way == Way::Damaged) {
        song = mediatest::WriteTestFile(QStringLiteral("Music/Damaged.wav"), "This is no sound file, only text.");
        AddFileSong("Chosen", "On", song);
      } else {
        song = AddWavSong("Chosen", "On", 3.0);
      }
      window->Playlist->SetListIndex(0);
      Run(0.2);
      if (c.way == Way::MadeReady || c.way == Way::Damaged) {
        window->Playlist->SetListIndex(1);
        Run(0.2);
      } else {
        window->IgnorePlaylistChangeEvent = true;
        window->Playlist->SetListIndex(1);
        window->IgnorePlaylistChangeEvent = false;
      }
      if (c.way == Way::StillOpening) {
        // Asked for ahead of its load, as a library view's end asks; the
        // worker has not opened it yet.
        platform::media::OpeningJobs().SetHeld(true);
        window->AskIdleSongOf(1, true);
        Run(0.02);
        ASSERT_TRUE(window->IdleSongUnopened(1));
      }
      window->TuningLoopLeftPosition = 1;
      window->TuningLoopRightPosition = 2;
      responder->shown.clear();
      {
        testsupport::FileCalls calls;
        // The worker goes on while the window's thread waits for its opening.
        std::thread release;
        if (c.way == Way::StillOpening)
          release = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            platform::media::OpeningJobs().SetHeld(false);
          });
        start.start();
        if (release.joinable()) release.join();
        calls.Stop();
        EXPECT_EQ(testsupport::OpensWithin(calls.Report(), song.toStdString()), 0)
            << "the window's thread opened the song:\n"
            << calls.Report();
      }
      if (c.way == Way::Damaged) {
        EXPECT_EQ(responder->ShownTexts().join("|"),
                  QStringLiteral("Could not open the file Damaged.wav.|The file is either damaged, missing, or of the "
                                 "wrong format."));
        EXPECT_FALSE(window->TuningLoopPlaying);
        EXPECT_FALSE(window->ShowIsRunning);
        continue;
      }
      EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join("|").toStdString();
      ASSERT_TRUE(window->TuningLoopPlaying);
      EXPECT_TRUE(Holds(window->WaveformPlayer1, song)) << "the loop does not play the selected song";
      EXPECT_TRUE(window->WaveformPlayer1->isPlaying());
      EXPECT_TRUE(window->WaveformPlayer1->PlaySelectionOnly());
      EXPECT_DOUBLE_EQ(window->WaveformPlayer1->SelectionStart(), 1);
      EXPECT_DOUBLE_EQ(window->WaveformPlayer1->SelectionLength(), 1);
      EXPECT_NEAR(window->MovieLength, 3, 0.01);
      // Round and round between the locators.
      for (int ms = 0; ms < 1500; ms += 5) {
        Play(5);
        const double at = window->WaveformPlayer1->Position();
        ASSERT_GE(at, 1 - 0.01) << "at " << ms << " ms";
        ASSERT_LE(at, 2 + 0.01) << "at " << ms << " ms";
      }
      window->PlayTuningLoop();
      Run(0.3);
      EXPECT_FALSE(window->TuningLoopPlaying);
    }
}

// The show's end loads the song left selected while no show runs, as a
// choice does: the load takes the song the idle player holds, or, when the
// worker is still opening it, takes it once the worker has opened it. The
// window's thread never waits for the worker meanwhile (the end returns
// while it is held), and the song player holds the song once it is opened.
TEST_F(IdlePlayerFilesTest, TheShowsEndLoadsTheSongLeftSelectedWithoutWaitingForTheWorker) {
  enum class Left { MadeReady, StillOpening };
  const struct {
    const char* name;
    Left left;
    int before;  // the songs that hand over before the last: 1, the second player plays it
  } cases[] = {
      {"the song after, made ready during the last one (in the second player)", Left::MadeReady, 1},
      {"the song after, made ready during the last one (in the song player)", Left::MadeReady, 2},
      {"a song chosen during the last one, still being opened", Left::StillOpening, 1},
      {"a song chosen during the last one (in the song player), still being opened", Left::StillOpening, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    const QString first = AddWavSong("First", "Off", 0.3);
    if (c.before > 1) AddWavSong("Second", "Off", 0.3);
    AddWavSong("Last", "On", 0.3);
    const QString other = AddWavSong("Other", "Off", 0.3);
    const int last = c.before;
    Start(0);
    ASSERT_TRUE(PlayUntil(last, 3000));
    Play(50);
    ASSERT_EQ(window->Playlist->ListIndex(), last + 1) << "the show did not move on to the song after the last";
    const QString left = c.left == Left::MadeReady ? other : first;
    testsupport::FileOpenings opened(left.toStdString(), "platform::media::Movie::Open");
    std::optional<HeldWorker> worker;
    if (c.left == Left::MadeReady) {
      worker.emplace();
    } else {
      worker.emplace();
      window->Playlist->SetListIndex(0);
      Play(5);
      ASSERT_TRUE(window->IdleSongUnopened(0));
    }
    for (int ms = 0; ms < 2000 && window->ShowIsRunning; ++ms) Play(1);
    ASSERT_FALSE(window->ShowIsRunning) << "the show did not end";
    Play(20);
    EXPECT_FALSE(worker->WaitedFor()) << "the window's thread waited for the media worker at the show's end";
    if (c.left == Left::MadeReady) {
      // Held in the idle player all along: nothing is opened again.
      EXPECT_TRUE(Holds(window->WaveformPlayer1, left)) << "the song left selected was not loaded";
      EXPECT_EQ(window->MostRecentSongTitle, "Other");
    } else {
      EXPECT_FALSE(Holds(window->WaveformPlayer1, left)) << "loaded before the worker opened it";
    }
    worker->LetGo();
    Play(20);
    EXPECT_TRUE(Holds(window->WaveformPlayer1, left)) << "the song left selected was not loaded once opened";
    EXPECT_EQ(window->MostRecentSongTitle, c.left == Left::MadeReady ? "Other" : "First");
    // The worker's one opening of it, for the choice, and no other.
    const int openings = opened.Count();
    const int openingsOfOne = [&] {
      testsupport::FileOpenings one(left.toStdString(), "platform::media::Movie::Open");
      platform::media::Movie::Open(left);
      return one.Count();
    }();
    ASSERT_GT(openingsOfOne, 0);
    EXPECT_EQ(openings, c.left == Left::MadeReady ? 0 : openingsOfOne) << "the song left selected was opened again";
    EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join("|").toStdString();
    // A Play sounds it at once.
    window->PlayButtonPressed();
    ASSERT_TRUE(window->ShowIsRunning);
    EXPECT_TRUE(Holds(window->SoundingPlayer(), left));
    window->StopButtonPressed();
    Play(50);
  }
}

// A song chosen while no show runs, the worker slow to open it: the choice
// returns at once (the keys and the screen go on), and the song is loaded
// once the worker has opened it; a Play meanwhile waits for it and plays it
// from its start; one that cannot be opened is told then.
TEST_F(IdlePlayerFilesTest, ASongChosenWhileTheWorkerIsSlowIsLoadedOnceOpened) {
  enum class Then { Loaded, Played, Damaged };
  const struct {
    const char* name;
    Then then;
  } cases[] = {
      {"loaded once opened", Then::Loaded},
      {"a Play meanwhile", Then::Played},
      {"a damaged song", Then::Damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    AddWavSong("Before", "On", 0.5);
    QString song;
    if (c.then == Then::Damaged) {
      song = mediatest::WriteTestFile(QStringLiteral("Music/Damaged.wav"), "This is no sound file, only text.");
      AddFileSong("Chosen", "On", song);
    } else {
      song = AddWavSong("Chosen", "On", 0.5);
    }
    window->Playlist->SetListIndex(0);
    Run(0.2);
    ASSERT_EQ(window->MostRecentSongTitle, "Before");
    responder->shown.clear();
    HeldWorker worker;
    window->Playlist->SetListIndex(1);
    Play(20);
    if (c.then == Then::Played) {
      window->PlayButtonPressed();
      Play(20);
      EXPECT_FALSE(window->ShowIsRunning) << "the chosen song started without the worker's opening";
    }
    EXPECT_FALSE(worker.WaitedFor()) << "the window's thread waited for the media worker at the choice";
    EXPECT_FALSE(Holds(window->WaveformPlayer1, song)) << "loaded before the worker opened it";
    EXPECT_EQ(window->MostRecentSongTitle, "Before");
    worker.LetGo();
    for (int ms = 0; ms < 200 && window->MostRecentSongTitle != "Chosen" && responder->shown.empty(); ++ms) Play(1);
    Play(10);
    if (c.then == Then::Damaged) {
      EXPECT_EQ(responder->ShownTexts().join("|"),
                QStringLiteral("Could not open the file ") + platform::FolderItem(song).Path() +
                    QStringLiteral(".|The file is either damaged, missing, or of the wrong format."));
      EXPECT_NE(window->MostRecentSongTitle, "Chosen");
      continue;
    }
    EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join("|").toStdString();
    EXPECT_EQ(window->MostRecentSongTitle, "Chosen");
    EXPECT_TRUE(Holds(window->WaveformPlayer1, song)) << "the chosen song was not loaded once opened";
    if (c.then == Then::Played) {
      ASSERT_TRUE(window->ShowIsRunning) << "the Play never started the chosen song";
      EXPECT_EQ(window->IndexOfPlayingSong, 1);
      EXPECT_TRUE(Holds(window->SoundingPlayer(), song));
      EXPECT_LT(window->SoundingPlayer()->Position(), 0.1) << "not heard from its start";
      window->StopButtonPressed();
      Play(50);
    }
  }
}
