// The show and its sound output, on the hand clock with the hand-driven Null
// output standing in for the device: the device goes away mid-song, was not
// there at the start, and comes back. What the musician meets: the show
// stops where the sound stopped, with the song still selected, the stage
// notice says what happened and what to do, and once the device is back
// Play goes on from there with sound.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <thread>

#include "app/ui/AlertWindows.h"
#include "app/util/TextRoutines.h"
#include "platform/widgets/ListBox.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Media.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/ui/Dialogs.h"
#include "tests/engine/ui/LightLineShow.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// The show looks at its output four times a second: within this it has.
constexpr double kLook = 0.3;

class SoundOutputTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    // The notice is the real window: what is shown is what the stage gets.
    platform::Dialogs::SetResponder(nullptr);
  }
  void TearDown() override {
    platform::Dialogs::SetResponder(responder);
    ShowFixture::TearDown();
  }

  static QString Notice() {
    StageNotice* notice = StageNotice::Open();
    if (notice == nullptr || !notice->isVisible()) return {};
    return notice->BigText->text() + QStringLiteral(" | ") + notice->SmallText->text();
  }
  bool HeardSound() const {
    const std::vector<float>& s = out->Recorded();
    return std::any_of(s.begin(), s.end(), [](float v) { return v != 0.0f; });
  }
};

}  // namespace

TEST_F(SoundOutputTest, ALostOutputStopsTheShowWhereItWasTellsItAndPlayGoesOnWithSoundOnceItIsBack) {
  const struct {
    const char* what;
    double lostAt;   // seconds into the show
    int playingRow;  // the row that sounds then
    double position; // its position then
  } cases[] = {
      {"in the first song", 0.6, 0, 0.6},
      {"after the hand-over to the second", 1.5, 1, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window->Playlist->DeleteAllRows();
    out->DeviceBack();
    Run(kLook);
    CloseStageNotice();
    AddSong("First", "Off", 1.0);
    AddSong("Second", "Off", 1.0);
    AddSong("Third", "Off", 1.0);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    Run(c.lostAt);
    ASSERT_TRUE(window->ShowIsRunning);
    ASSERT_EQ(window->IndexOfPlayingSong, c.playingRow);

    out->LoseDevice(QStringLiteral("the audio server (JACK) has ended"));
    Run(kLook);
    // Stopped, as at a stop: the transport offers Play, the song stays selected.
    EXPECT_FALSE(window->ShowIsRunning);
    EXPECT_FALSE(window->LoopPlaying);
    EXPECT_TRUE(window->PlayButtonIconStatus);
    EXPECT_EQ(window->PlayButtonState, 3);
    EXPECT_EQ(window->IndexOfPlayingSong, -2);
    EXPECT_EQ(window->Playlist->ListIndex(), c.playingRow);
    EXPECT_EQ(window->Loaded.key, window->SongKeyOf(c.playingRow));
    EXPECT_NEAR(window->WaveformPlayer1->Position(), c.position, 0.01);
    EXPECT_TRUE(Notice().startsWith(QStringLiteral("The sound output was lost: the audio server (JACK) has ended")))
        << Notice().toStdString();
    EXPECT_TRUE(Notice().contains(QStringLiteral("Start the audio server"))) << Notice().toStdString();
    EXPECT_FALSE(StageNotice::Open()->isModal());
    // Nothing moves on meanwhile: no next song, no clock running on.
    Run(1.5);
    EXPECT_FALSE(window->ShowIsRunning);
    EXPECT_NEAR(window->WaveformPlayer1->Position(), c.position, 0.01);
    EXPECT_EQ(window->Playlist->ListIndex(), c.playingRow);

    // The device comes back: said so; Play goes on with sound from there.
    out->DeviceBack();
    Run(kLook);
    EXPECT_TRUE(Notice().startsWith(QStringLiteral("The sound output is back"))) << Notice().toStdString();
    out->ClearRecorded();
    out->SetRecording(true);
    window->PlayButtonPressed();
    Run(0.2);
    out->SetRecording(false);
    EXPECT_TRUE(window->ShowIsRunning);
    EXPECT_EQ(window->IndexOfPlayingSong, c.playingRow);
    EXPECT_NEAR(window->WaveformPlayer1->Position(), c.position + 0.2, 0.02);
    EXPECT_TRUE(HeardSound());
    EXPECT_EQ(out->Retries(), 0);  // the device was there: nothing to look for
    window->StopButtonPressed();
    Run(0.05);
  }
}

// The output lost while a loop's last pass plays out, after the Stop: the
// stop is the one every stop is, so the wait for the pass's end is over too,
// and the header counts down the song that stands, not the idle player's.
TEST_F(SoundOutputTest, AnOutputLostInALoopsLastPassLeavesTheHeaderCountingTheSongThatStands) {
  AddSong("Loop", "LoopStop", 1.0);
  AddSong("Next", "Off", 2.0);
  window->TimeCounterReversed = true;
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(0.3);
  window->StopButtonPressed();
  Run(0.1);
  ASSERT_TRUE(window->ShowIsRunning);
  ASSERT_TRUE(window->LoopEndWait);  // the pass plays out

  out->LoseDevice(QStringLiteral("the audio server (JACK) has ended"));
  Run(kLook);
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_FALSE(window->LoopEndWait);
  const platform::media::MoviePlayer* player = window->WaveformPlayer1;
  ASSERT_TRUE(player->HasMovie());
  EXPECT_EQ(window->GetTimeDisplay(), GlobalMethods::TimeCode(player->Duration() - player->Position()));
  out->DeviceBack();
  Run(kLook);
}

TEST_F(SoundOutputTest, WithNoSoundOutputAtTheStartTheNoticeSaysSoAndPlayAsksForItAndSaysItAgain) {
  out->DeviceMissing(QStringLiteral("no audio server (JACK) is running; no sound card was found"));
  AddSong("First", "On", 1.0);
  // The first look at the output, just after the window opened.
  Run(kLook);
  EXPECT_TRUE(Notice().startsWith(
      QStringLiteral("There is no sound output: no audio server (JACK) is running; no sound card was found")))
      << Notice().toStdString();
  EXPECT_TRUE(Notice().contains(QStringLiteral("Start the audio server"))) << Notice().toStdString();
  // Told once: it stays as it was, and nothing waits for it.
  CloseStageNotice();
  Run(1.0);
  EXPECT_EQ(Notice(), QString());
  EXPECT_TRUE(window->Playlist->isEnabled());

  window->Playlist->SetListIndex(0);
  out->SetRecording(true);
  window->PlayButtonPressed();
  EXPECT_EQ(out->Retries(), 1);  // the output looks for its device at once
  EXPECT_TRUE(Notice().startsWith(QStringLiteral("There is no sound output"))) << Notice().toStdString();
  EXPECT_TRUE(Notice().contains(QStringLiteral("This song plays in silence"))) << Notice().toStdString();
  // It plays in silence meanwhile, and with sound once the device is there.
  Run(0.3);
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_FALSE(HeardSound());
  out->DeviceBack();
  Run(kLook);
  EXPECT_TRUE(Notice().startsWith(QStringLiteral("The sound output is back"))) << Notice().toStdString();
  EXPECT_TRUE(HeardSound());
  EXPECT_TRUE(window->ShowIsRunning);
  out->SetRecording(false);
}

TEST_F(SoundOutputTest, AnOutputLostWhileNothingPlaysIsToldAndChangesNothingElse) {
  AddSong("First", "On", 1.0);
  AddSong("Second", "On", 1.0);
  window->Playlist->SetListIndex(1);
  Run(kLook);
  out->LoseDevice(QStringLiteral("the audio server (JACK) has ended"));
  Run(kLook);
  EXPECT_TRUE(Notice().startsWith(QStringLiteral("The sound output was lost: the audio server (JACK) has ended")))
      << Notice().toStdString();
  EXPECT_FALSE(Notice().contains(QStringLiteral("The show has stopped"))) << Notice().toStdString();
  EXPECT_EQ(window->Playlist->ListIndex(), 1);
  EXPECT_TRUE(window->PlayButtonIconStatus);
  EXPECT_FALSE(window->ShowIsRunning);
}

namespace {

class LostOutputLightsTest : public LightLineShow {
 protected:
  static QString NoticeText() {
    StageNotice* notice = StageNotice::Open();
    return notice == nullptr ? QString() : notice->BigText->text();
  }
};

}  // namespace

// The output is lost a moment after Play, before the next song has gone into
// the idle player; the show sees the loss at its next look, a quarter of a
// second later, and meanwhile the idle player takes a song: the next one, or,
// when the next one's file is gone, the song itself again (the show would go
// on with it). The song stands where its sound stopped all that time: it
// neither plays on in silence nor runs out and starts again, and no cue of
// what follows goes out. Once the output is back, Space goes on from there,
// and the light cue due just after it goes out once, when its sound is heard.
TEST_F(LostOutputLightsTest, SpaceAfterALostOutputGoesOnWhereTheSoundStoppedAndItsNextLightCueGoesOutWithItsSound) {
  const struct {
    const char* what;
    bool nextMissing;
  } cases[] = {{"the next song waits in the idle player", false}, {"the next song's file is gone", true}};
  const QByteArray cue = "*002123";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window->Playlist->DeleteAllRows();
    // Shorter than the wait for the show's look: played on, it would run out.
    AddSong("First", "Off", 0.22);
    if (c.nextMissing)
      AddFileSong("Second", "Off", QDir(testsupport::TestHome()).filePath(QStringLiteral("Songs/gone.wav")));
    else
      AddSong("Second", "Off", 1.0);
    AttachLights(0, LightLine("0.1", {"999", "123"}, {}));
    // In step with the show's looks at its output: one has just told of the
    // output's return, the next comes a quarter of a second later.
    out->LoseDevice(QStringLiteral("the audio server (JACK) has ended"));
    Run(0.3);
    out->DeviceBack();
    for (int ms = 0; ms < 300 && !NoticeText().startsWith(QStringLiteral("The sound output is back")); ++ms) Run(0.001);
    ASSERT_TRUE(NoticeText().startsWith(QStringLiteral("The sound output is back"))) << NoticeText().toStdString();
    pty.ReadAvailable(20);

    window->Playlist->SetListIndex(0);
    window->HandlePlayListKeypress(QStringLiteral(" "));
    ASSERT_TRUE(window->ShowIsRunning);
    Run(0.003);
    const double lostAt = window->WaveformPlayer1->HeardPosition();
    out->LoseDevice(QStringLiteral("the audio server (JACK) has ended"));
    QByteArray duringOutage;
    for (int ms = 0; ms < 400 && window->ShowIsRunning; ++ms) {
      Run(0.001);
      duringOutage += pty.ReadAvailable(1);
    }
    ASSERT_FALSE(window->ShowIsRunning) << "the show never saw the loss";
    EXPECT_FALSE(window->MovieLooper2->GetMovie() == nullptr) << "the idle player took no song meanwhile";
    EXPECT_EQ(window->Playlist->ListIndex(), 0);
    const double stoppedAt = window->WaveformPlayer1->Position();
    EXPECT_NEAR(stoppedAt, lostAt, 0.0015) << "the song did not stand where its sound stopped";
    Run(0.5);
    duringOutage += pty.ReadAvailable(20);
    EXPECT_FALSE(duringOutage.contains(cue)) << "the cue went out while nothing was heard";
    EXPECT_NEAR(window->WaveformPlayer1->Position(), stoppedAt, 1e-9);

    out->DeviceBack();
    Run(0.3);
    CloseStageNotice();
    pty.ReadAvailable(20);
    window->HandlePlayListKeypress(QStringLiteral(" "));
    ASSERT_TRUE(window->ShowIsRunning);
    EXPECT_EQ(window->IndexOfPlayingSong, 0);
    EXPECT_NEAR(window->WaveformPlayer1->Position(), stoppedAt, 0.001) << "Space did not go on from the stop";
    // The cue's sends: when each copy came, as the song's heard position,
    // up to well before the song's end.
    std::vector<double> sends;
    QByteArray line;
    while (window->WaveformPlayer1->HeardPosition() < 0.16 && window->ShowIsRunning) {
      Run(0.001);
      line += pty.ReadAvailable(1);
      for (qsizetype at = line.indexOf(cue); at >= 0; at = line.indexOf(cue)) {
        sends.push_back(window->WaveformPlayer1->HeardPosition());
        line.remove(0, at + cue.size());
      }
    }
    ASSERT_FALSE(sends.empty()) << "the light cue after the stop point never went out";
    EXPECT_GE(sends.front(), 0.1 - 0.0005) << "the cue went out before its sound";
    EXPECT_LE(sends.front(), 0.1 + 0.01) << "the cue went out late";
    // Its pass goes out with its copy, and the final pass a sender period
    // later with its own: nothing of the cue goes out again after those.
    EXPECT_EQ(sends.size(), 4u) << "the cue's frame went out " << sends.size() << " times";
    EXPECT_LE(sends.back() - sends.front(), 0.035 + 0.015) << "the cue went out again at " << sends.back() << " s";
    window->StopButtonPressed();
    Run(0.05);
    CloseStageNotice();
  }
}

// The audio server hangs mid-song: within half a second the stage notice says
// that the sound has stopped, and the show stands where it was heard, the
// Play lamp lit; once the server answers again the show goes on from there,
// each lyric at its heard time, none lost, doubled or shown in a burst, and
// the notice says so and goes by itself. A server that does not come back
// within a few seconds is told as lost, and the show stops where it was.
TEST_F(SoundOutputTest, AHungServerIsToldAtOnceTheShowStandsAndGoesOnWhereItStoodWithEveryCueOnTime) {
  std::vector<std::pair<double, QString>> lines;
  for (int i = 0; i < 15; ++i) lines.emplace_back(0.1 * i, QStringLiteral("Line %1").arg(i));
  WriteSongLyrics("First", lines);
  AddSong("First", "On", 2.0);
  window->Playlist->SetListIndex(0);
  Run(kLook);
  out->SetRecording(true);
  // Each lyric shown, and how many frames had been heard when it was.
  QStringList shown;
  std::vector<double> shownAt;
  const QRegularExpression line(QStringLiteral("Line (\\d+)"));
  const auto RunAndNote = [&](double seconds) {
    for (int ms = 0; ms < int(seconds * 1000 + 0.5); ++ms) {
      Run(0.001);
      const QRegularExpressionMatch m = line.match(window->CurrentLyric);
      if (m.hasMatch() && (shown.isEmpty() || shown.back() != m.captured(0))) {
        shown << m.captured(0);
        shownAt.push_back(double(out->Recorded().size() / 2) / platform::media::kSampleRate);
      }
    }
  };
  window->PlayButtonPressed();
  RunAndNote(0.55);
  ASSERT_TRUE(window->ShowIsRunning);
  const double heardAtStall = window->WaveformPlayer1->Position();

  out->StallDevice(QStringLiteral("the audio server (JACK) has stopped answering"));
  RunAndNote(kLook);
  EXPECT_TRUE(Notice().startsWith(QStringLiteral("The sound has stopped: the audio server (JACK) has stopped answering")))
      << Notice().toStdString();
  EXPECT_TRUE(Notice().contains(QStringLiteral("goes on by itself"))) << Notice().toStdString();
  EXPECT_FALSE(StageNotice::Open()->isModal());
  // The show stands where it was heard, Play lit, nothing moving on.
  RunAndNote(1.0);
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->PlayButtonState, 1);
  EXPECT_NEAR(window->WaveformPlayer1->Position(), heardAtStall, 0.002);
  // Play and the pedals do not make a song sound in silence meanwhile.
  window->PlayButtonPressed();
  RunAndNote(0.1);
  EXPECT_NEAR(window->WaveformPlayer1->Position(), heardAtStall, 0.002);
  EXPECT_FALSE(Notice().contains(QStringLiteral("in silence"))) << Notice().toStdString();

  out->DeviceBack();
  RunAndNote(kLook);
  EXPECT_TRUE(Notice().startsWith(QStringLiteral("The sound goes on"))) << Notice().toStdString();
  EXPECT_TRUE(window->ShowIsRunning);
  RunAndNote(1.0);
  EXPECT_NEAR(window->WaveformPlayer1->Position(), heardAtStall + 1.0 + kLook, 0.02) << "did not go on where it stood";
  // Every lyric once, in its order, each at its heard time.
  QStringList expected;
  for (const auto& line : lines) expected << line.second;
  EXPECT_EQ(shown, expected.mid(0, shown.size()));
  ASSERT_GE(shown.size(), 13);
  for (int i = 0; i < int(shownAt.size()); ++i)
    EXPECT_NEAR(shownAt[size_t(i)], lines[size_t(i)].first, 0.01) << shown[i].toStdString() << " was not on time";
  // The good news goes by itself.
  RunAndNote(4.0);
  EXPECT_EQ(Notice(), QString());
  window->StopButtonPressed();
  Run(0.05);

  // Hung for good: the output tells it as lost, and the show stops there.
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(0.4);
  out->StallDevice(QStringLiteral("the audio server (JACK) has stopped answering"));
  Run(kLook);
  EXPECT_TRUE(window->ShowIsRunning);
  out->LoseDevice(QStringLiteral("the audio server (JACK) has not answered for 3 seconds"));
  Run(kLook);
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_TRUE(Notice().startsWith(QStringLiteral("The sound output was lost: the audio server (JACK) has not answered")))
      << Notice().toStdString();
  EXPECT_TRUE(Notice().contains(QStringLiteral("The show has stopped where it was"))) << Notice().toStdString();
}

// The sound output's first search (the sound system's configuration read, a
// server asked for: tens of milliseconds) is made with the media libraries
// on their own thread at the start: the window's looks at the output
// meanwhile neither make it nor wait for it, and then find it made.
TEST(SoundOutputStart, TheFirstSearchIsNotMadeOnTheWindowsThread) {
  platform::media::Output* const testOutput = platform::media::DefaultOutput();
  platform::media::SetDefaultOutput(nullptr);
  testsupport::FileCalls calls;
  platform::media::LoadLibrariesInBackground();
  platform::media::Output* output = nullptr;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(output = platform::media::DefaultOutputUnlessBeingMade()) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  calls.Stop();
  platform::media::SetDefaultOutput(testOutput);
  ASSERT_NE(output, nullptr) << "the output was never made";
  EXPECT_EQ(calls.OnDisk(), 0) << calls.Report();
}
