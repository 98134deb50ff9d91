// A song made ready in the idle player during a show, whose file another
// program writes again (in place, or a new file moved over it) before the
// hand-over into it: the hand-over sounds what the file holds now, from its
// first frame after the song before, and to its new end. One written too
// late for the hand-over plays as it was opened, the hand-over still exact.
// The show's thread makes no file call for any of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/ReadAheadLooks.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Each song of these tests holds one value in every sample, so that a
// recorded sample tells which song, and which of its writings, sounded.
constexpr int16_t kBefore = -2000;  // the song before the one watched
constexpr int16_t kOld = 1000;      // the watched song as it was opened
constexpr int16_t kNew = 3000;      // the same file as the other program wrote it

QByteArray Level(int16_t value, double seconds) {
  return mediatest::MakeWav(int64_t(seconds * platform::media::kSampleRate), platform::media::kSampleRate, 2,
                            [value](int64_t, int) { return value; });
}

// How another program writes the song's file again.
enum class Rewrite { InPlace, MovedOver };

class IdleSongRewrittenTest : public ShowFixture {
 protected:
  void TearDown() override {
    platform::media::OpeningJobs().SetHeld(false);
    ShowFixture::TearDown();
  }
  QString SongPath(const QString& name) const {
    return QDir(testsupport::TestHome()).filePath(QStringLiteral("Songs/") + name);
  }
  QString AddLevelSong(const QString& title, const QString& ending, int16_t value, double seconds) {
    const QString path = testsupport::WriteFile(QStringLiteral("Songs/%1.wav").arg(title), Level(value, seconds));
    AddFileSong(title, ending, path);
    return path;
  }
  QString AddMIDISong(const QString& title, const QString& ending, const QByteArray& bytes) {
    const QString path = testsupport::WriteFile(QStringLiteral("Songs/%1.mid").arg(title), bytes);
    AddFileSong(title, ending, path);
    window->Playlist->SetCell(window->Playlist->ListCount() - 1, PlaylistRow::FileTypeString, "MIDI");
    return path;
  }
  // Another process writes `bytes` to the file at `path`: `cp` over it (the
  // same file, truncated and written again) or `mv` of a new file onto it.
  static void WriteAgain(const QString& path, const QByteArray& bytes, Rewrite how) {
    // Later than the file system's clock can tell apart from the first.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const QString fresh = testsupport::WriteFile(QStringLiteral("Elsewhere/") + QFileInfo(path).fileName(), bytes);
    const int rc = how == Rewrite::InPlace ? testsupport::RunProgram("cp", {fresh, path})
                                           : testsupport::RunProgram("mv", {fresh, path});
    ASSERT_EQ(rc, 0);
  }
  void Play(int ms) { RunWithMIDIClock(ms); }
  // The show's looks come, and the worker answers each, for `ms`.
  void PlayWithLooks(int ms) {
    for (int done = 0; done < ms; done += 50) {
      Play(50);
      platform::media::OpeningJobs().WaitUntilIdle();
    }
  }
  // The first row plays for `ms` (with the show's looks), the second made
  // ready in the idle player meanwhile.
  void PlayTheFirstSong(int ms) {
    window->Playlist->SetListIndex(0);
    Play(200);
    window->PlayButtonPressed();
    PlayWithLooks(ms);
    ASSERT_TRUE(window->ShowIsRunning);
    ASSERT_EQ(window->Playlist->ListIndex(), 1);
    ASSERT_TRUE(window->Idle.Holds(window->SongKeyOf(1))) << "the song was not made ready in the idle player";
  }
  bool PlayUntil(int row, int limitMs) {
    for (int ms = 0; ms < limitMs && window->IndexOfPlayingSong != row; ++ms) Play(1);
    return window->IndexOfPlayingSong == row;
  }
  // The left channel of what was heard, as 16-bit values.
  std::vector<int> Heard() const {
    std::vector<int> values;
    const std::vector<float>& recorded = out->Recorded();
    for (size_t i = 0; i < recorded.size(); i += 2) values.push_back(int(std::lround(recorded[i] * 32768.0f)));
    return values;
  }
  // What followed the song before: the frames after its last one, which
  // must be the next song's from the very next frame on.
  static std::vector<int> After(const std::vector<int>& heard, int before) {
    size_t i = 0;
    while (i < heard.size() && heard[i] != before) ++i;
    while (i < heard.size() && heard[i] == before) ++i;
    return std::vector<int>(heard.begin() + long(i), heard.end());
  }
  // How many of the first `frames` of `heard` are not `value`.
  static int Others(const std::vector<int>& heard, int value, size_t frames) {
    int others = 0;
    for (size_t i = 0; i < std::min(frames, heard.size()); ++i) others += std::abs(heard[i] - value) > 1;
    return others;
  }
};

struct WayCase {
  const char* name;
  // The song before the watched one: its ending, and whether it goes to the
  // MIDI song destination (the song player's hand-over follows it).
  const char* ending;
  bool externalMIDIBefore = false;
  // It loops until Stop is pressed in a later pass (the looper's hand-over
  // after a looped song).
  bool stopTheLoop = false;
};

const WayCase kWays[] = {
    {"the looper's hand-over", "Off"},
    {"the looper's hand-over after a loop", "LoopGo", false, true},
    {"the song player's hand-over after a MIDI song on the destination", "Off", true},
};

}  // namespace

// Written again after it was opened for the idle player and before the show's
// look: the hand-over sounds the new writing from the frame after the song
// before (no gap, none of the old), and the song lasts as long as it does now
// (2.0 s, not the 1.0 s it had when opened); the show's thread calls on no file.
TEST_F(IdleSongRewrittenTest, AnAudioSongWrittenAgainBeforeItsHandOverSoundsItsNewWriting) {
  for (const WayCase& way : kWays)
    for (const Rewrite how : {Rewrite::InPlace, Rewrite::MovedOver}) {
      SCOPED_TRACE(std::string(way.name) + (how == Rewrite::InPlace ? ", written in place" : ", a new file moved over it"));
      window->Playlist->DeleteAllRows();
      if (way.externalMIDIBefore) {
        SendMIDISongsToASynthesizer();
        AddMIDISong("Before", way.ending, testsupport::FourNotes(48, 480));
      } else {
        AddLevelSong("Before", way.ending, kBefore, 2.0);
      }
      const QString song = AddLevelSong("Watched", "On", kOld, 1.0);
      ASSERT_NO_FATAL_FAILURE(PlayTheFirstSong(200));
      WriteAgain(song, Level(kNew, 2.0), how);
      testsupport::FileCalls calls;
      // The show's look and the worker's answer come while the song before plays.
      PlayWithLooks(int(2 * ShowLooks::kShowLookPeriod.count()) + 50);
      ASSERT_EQ(window->IndexOfPlayingSong, 0) << "the song before ended before the show's look";
      out->ClearRecorded();
      out->SetRecording(true);
      bool loopStopped = false;
      for (int ms = 0; ms < 5000 && window->IndexOfPlayingSong != 1; ++ms) {
        Play(1);
        if (way.stopTheLoop && !loopStopped && window->LoopPlaying) {
          window->StopButtonPressed();
          loopStopped = true;
        }
      }
      calls.Stop();
      ASSERT_EQ(window->IndexOfPlayingSong, 1) << "the hand-over never came";
      EXPECT_EQ(calls.OnDisk(), 0) << "the show thread's file calls and waits:\n" << calls.Report();
      Play(1500);
      out->SetRecording(false);
      const std::vector<int> heard = Heard();
      // After a MIDI song on the destination nothing is heard before the song.
      std::vector<int> after = way.externalMIDIBefore ? heard : After(heard, kBefore);
      if (way.externalMIDIBefore)
        while (!after.empty() && after.front() == 0) after.erase(after.begin());
      ASSERT_GT(after.size(), size_t(44100)) << "the song was not heard";
      EXPECT_EQ(Others(after, kNew, 44100), 0) << "the first second after the hand-over is not all the new writing (first: "
                                               << after.front() << ")";
      // Past the 1.0 s it had when it was opened, it still sounds.
      EXPECT_TRUE(window->SoundingPlayer()->isPlaying());
      EXPECT_NEAR(window->SoundingPlayer()->Duration(), 2.0, 0.01) << "the song keeps the length it had when opened";
      EXPECT_EQ(Others(std::vector<int>(after.begin() + 44100, after.begin() + 44100 + 4410), kNew, 4410), 0)
          << "the song is not its new writing past its old end";
      window->StopButtonPressed();
      Play(300);
    }
}

// A MIDI song played through the players, its file written again (other
// notes, four times as long) after its copy was made and opened: the
// hand-over plays a copy made from the new file, heard past the old song's
// end, and the MIDI side holds the new parse.
TEST_F(IdleSongRewrittenTest, AMIDISongWrittenAgainBeforeItsHandOverSoundsItsNewNotes) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  MIDIPlayer::MIDIFileDestination = -1;
  for (const Rewrite how : {Rewrite::InPlace, Rewrite::MovedOver}) {
    SCOPED_TRACE(how == Rewrite::InPlace ? "written in place" : "a new file moved over it");
    window->Playlist->DeleteAllRows();
    AddLevelSong("Before", "Off", kBefore, 2.0);
    // Four notes an eighth of a second apart: over in well under a second.
    const QString song = AddMIDISong("Keys", "On", testsupport::FourNotes(60, 120));
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstSong(200));
    const double oldLength = window->IdlePlayer()->Duration();
    // Half a second apart: two seconds of notes.
    WriteAgain(song, testsupport::FourNotes(72, 480), how);
    testsupport::FileCalls calls;
    PlayWithLooks(int(2 * ShowLooks::kShowLookPeriod.count()) + 50);
    ASSERT_EQ(window->IndexOfPlayingSong, 0);
    const bool handedOver = PlayUntil(1, 3000);
    calls.Stop();
    ASSERT_TRUE(handedOver) << "the hand-over never came";
    EXPECT_EQ(calls.OnDisk(), 0) << "the show thread's file calls and waits:\n" << calls.Report();
    EXPECT_GT(window->SoundingPlayer()->Duration(), oldLength + 1.0) << "the copy of the old notes plays";
    EXPECT_EQ(MIDIPlayer::CurrentParsedMIDIFile, window->Playlist->Cell(1, PlaylistRow::SongFilename));
    // At 1.6 s into the song the new notes still sound; the old ones ended.
    Play(1600);
    out->ClearRecorded();
    out->SetRecording(true);
    Play(100);
    out->SetRecording(false);
    int loud = 0;
    for (const int v : Heard()) loud += std::abs(v) > 30;
    EXPECT_GT(loud, 100) << "nothing heard where the new notes play";
    window->StopButtonPressed();
    Play(300);
  }
}

// Written again too late for the hand-over: after the show's last look
// before it (the worker busy until after it), or found by a look less than
// IdleSong::kReopenMarginSeconds before it (a decoder that starts then may
// not have filled ahead at the hand-over). The hand-over is exact, into the
// song as it was opened, and waits for no worker and no file; what the look
// made ready after changes nothing of the song that now sounds. (A new file
// moved over it: one written in place is read from where its opening has
// come to, as the song plays.)
TEST_F(IdleSongRewrittenTest, AWritingTooLateForTheHandOverKeepsItExact) {
  for (const bool workerBusy : {true, false}) {
    SCOPED_TRACE(workerBusy ? "the worker busy until after the hand-over" : "found less than the margin before it");
    window->Playlist->DeleteAllRows();
    AddLevelSong("Before", "Off", kBefore, 1.0);
    const QString song = AddLevelSong("Watched", "On", kOld, 2.0);
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstSong(600));
    ASSERT_EQ(window->IndexOfPlayingSong, 0);
    if (workerBusy) platform::media::OpeningJobs().SetHeld(true);
    WriteAgain(song, Level(kNew, 1.0), Rewrite::MovedOver);
    out->ClearRecorded();
    out->SetRecording(true);
    testsupport::FileCalls calls;
    bool handedOver = false;
    for (int ms = 0; ms < 2000 && !handedOver; ms += 10) {
      Play(10);
      if (!workerBusy) platform::media::OpeningJobs().WaitUntilIdle();
      handedOver = window->IndexOfPlayingSong == 1;
    }
    calls.Stop();
    ASSERT_TRUE(handedOver) << "the hand-over never came";
    EXPECT_EQ(calls.OnDisk(), 0) << "the show thread's file calls and waits:\n" << calls.Report();
    // The worker comes back once the song sounds; its looks find the change.
    platform::media::OpeningJobs().SetHeld(false);
    PlayWithLooks(1200);
    out->SetRecording(false);
    const std::vector<int> after = After(Heard(), kBefore);
    ASSERT_GT(after.size(), size_t(44100));
    EXPECT_EQ(Others(after, kOld, 44100), 0) << "the song as it was opened did not follow the song before at once (first: "
                                             << after.front() << ")";
    EXPECT_EQ(window->IndexOfPlayingSong, 1);
    EXPECT_TRUE(window->SoundingPlayer()->isPlaying()) << "the song that sounds was stopped or replaced";
    window->StopButtonPressed();
    Play(300);
  }
}

// Written again after the song was opened for the idle player during a show,
// then a Play of it: from stopped (the musician stopped the show, or the
// song before ended it), or the Play command during the show, right after
// the writing. The Play waits for the worker's look and sounds the new
// writing from its start, to its new end.
TEST_F(IdleSongRewrittenTest, APlayOfTheSongMadeReadySoundsItsNewWriting) {
  enum class Before { Stopped, Ended, Playing };
  const struct {
    const char* name;
    const char* ending;  // the song before's
    Before before;
  } cases[] = {
      {"a Play after the Stop button", "Off", Before::Stopped},
      {"a Play after the show ended with the song before", "On", Before::Ended},
      {"the Play command during the show", "Off", Before::Playing},
  };
  for (const auto& c : cases)
    for (const Rewrite how : {Rewrite::InPlace, Rewrite::MovedOver}) {
      SCOPED_TRACE(std::string(c.name) + (how == Rewrite::InPlace ? ", written in place" : ", a new file moved over it"));
      window->Playlist->DeleteAllRows();
      AddLevelSong("Before", c.ending, kBefore, 1.0);
      const QString song = AddLevelSong("Watched", "On", kOld, 1.0);
      ASSERT_NO_FATAL_FAILURE(PlayTheFirstSong(400));
      if (c.before == Before::Stopped) window->StopButtonPressed();
      if (c.before != Before::Playing) {
        for (int ms = 0; ms < 3000 && window->ShowIsRunning; ms += 10) Play(10);
        ASSERT_FALSE(window->ShowIsRunning);
        Play(100);
      }
      ASSERT_EQ(window->Playlist->ListIndex(), 1);
      WriteAgain(song, Level(kNew, 2.0), how);
      out->ClearRecorded();
      out->SetRecording(true);
      window->PlayButtonPressed();
      ASSERT_TRUE(PlayUntil(1, 1000)) << "the Play did not start the song";
      if (c.before == Before::Playing) {
        // What sounded before it is left out.
        out->ClearRecorded();
        Play(1);
      }
      Play(1500);
      out->SetRecording(false);
      std::vector<int> heard = Heard();
      while (!heard.empty() && heard.front() == 0) heard.erase(heard.begin());
      ASSERT_GT(heard.size(), size_t(44100)) << "the song was not heard";
      EXPECT_EQ(Others(heard, kNew, 44100), 0) << "not the new writing (first: " << heard.front() << ")";
      EXPECT_TRUE(window->SoundingPlayer()->isPlaying()) << "it ended at the length it had when opened";
      window->StopButtonPressed();
      Play(300);
    }
}
