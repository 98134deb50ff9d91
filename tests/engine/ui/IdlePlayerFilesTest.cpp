// The song made ready in the idle player during a show is found, parsed and
// opened on the media worker on these ways to it too: a Play that comes
// before the worker has opened the song chosen, the song player's hand-over
// to a song the worker is still opening, and the looper's hand-over to a
// MIDI song it has to open then. The show's thread makes no file call for
// any of them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiSystem.h"
#include "platform/FolderItem.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/Movie.h"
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
