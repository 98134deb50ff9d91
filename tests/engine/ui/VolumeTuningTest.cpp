// The header's system volume slider against a fake system mixer, and the
// global tuning's rates, MIDI transposition and notes-off.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSlider>
#include <memory>
#include <optional>

#include "tests/engine/ui/BothPlayers.h"
#include "app/util/SystemFacts.h"
#include "engine/ui/SongVolumePopups.h"
#include "midi/CoreMIDI.h"
#include "midi/MIDIPlayer.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "midi/PlayMIDI.h"
#include "platform/Clock.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/midi/DeliveredMessages.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/controls/SuperSlider.h"

namespace {

// The system's output as the program sees it; counts what is written.
class FakeMixer : public GlobalMethods::SystemMixer {
 public:
  // Volume is a fraction here while the slider counts in hundredths, so 0.42 reads as 42 and a
  // slider at 37 writes 0.37.
  double volume = 0.8;
  bool muted = false;
  int writes = 0;
  std::optional<double> Read() override { return volume; }
  bool Write(double v) override {
    ++writes;
    volume = v;
    return true;
  }
  // An engaged optional is returned even when not muted, so "not muted" stays distinct from "mute
  // state unknown".
  std::optional<bool> GetMute() override { return muted; }
  bool SetMute(bool m) override {
    muted = m;
    return true;
  }
};

// The fake has to be installed before the window opens, because the opening already takes a
// reading. The fixture keeps its own reference, so a test can change the system's side and see
// what the slider wrote.
class SystemVolumeTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    mixer = std::make_shared<FakeMixer>();
    // 0.756 tells dropping the fraction from rounding: 75.6 must show as 75, where rounding would
    // give 76.
    mixer->volume = 0.756;
    GlobalMethods::SetSystemMixer(mixer);
    OpenedMainWindow::SetUp();
  }
  // The poll as the window's opening starts it when the volume is obtainable.
  void StartPoll() {
    window->SystemVolumeCheck->SetPeriod(500);
    window->SystemVolumeCheck->SetMode(platform::Timer::ModeMultiple);
  }
  // The poll's ticks due by now, their readings taken back by the slider.
  void Advance(platform::HandClock& clock, qint64 microseconds) {
    // The clock makes the ticks due, Finish completes their readings, and the event pass lets the
    // results reach the slider. A check made before the last step could still see the old value.
    clock.Advance(microseconds);
    window->SystemVolumeLinkage.Finish();
    QCoreApplication::processEvents();
  }
  std::shared_ptr<FakeMixer> mixer;
};

}  // namespace

TEST_F(SystemVolumeTest, OpeningReadsTheVolumeWithTheFractionDropped) {
  EXPECT_EQ(window->SystemVolume->Value(), 75);
  EXPECT_TRUE(window->SystemVolume->isEnabled());
  EXPECT_EQ(mixer->writes, 0);  // reading never writes back
}

TEST_F(SystemVolumeTest, ThePollFollowsMuteAndOutsideChangesWithoutWriting) {
  // The hand clock goes in before the poll is started, so that the 500 ms period is counted on it.
  platform::HandClock& clock = platform::Clock::InstallHandClock();
  StartPoll();
  mixer->muted = true;
  // Advance takes microseconds: 499000 stops 1 ms short of the 500 ms period, and the next 1000
  // complete it.
  Advance(clock, 499000);
  EXPECT_EQ(window->SystemVolume->Value(), 75);
  Advance(clock, 1000);
  EXPECT_EQ(window->SystemVolume->Value(), 0);
  // Mute shows as 0 on the slider only; the mixer's volume must survive it.
  EXPECT_DOUBLE_EQ(mixer->volume, 0.756);

  mixer->muted = false;
  mixer->volume = 0.42;
  Advance(clock, 500000);
  EXPECT_EQ(window->SystemVolume->Value(), 42);
  EXPECT_EQ(mixer->writes, 0);
}

TEST_F(SystemVolumeTest, MovingTheSliderSetsTheSystemVolume) {
  window->SystemVolume->SetValue(37);
  ASSERT_TRUE(window->SystemVolume->ValueChanged);
  window->SystemVolume->ValueChanged();
  // The write is checked only after Finish, since the change handler may not have completed it on
  // return.
  window->SystemVolumeLinkage.Finish();
  EXPECT_EQ(mixer->writes, 1);
  EXPECT_DOUBLE_EQ(mixer->volume, 0.37);
}

TEST(SystemVolumeWithoutMixer, TheSliderSaysSoAndNothingFails) {
  GlobalMethods::SetSystemMixer(nullptr);
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  Main app;
  RunWindow window;
  EXPECT_FALSE(window.SystemVolume->isEnabled());
  EXPECT_EQ(window.SystemVolume->toolTip(), "No system volume control found");
  // The poll and the change handler are run by hand with no mixer set; both must get through and
  // leave the slider at 100.
  window.SystemVolumeCheck->Fire();
  window.SystemVolume->ValueChanged();
  EXPECT_EQ(window.SystemVolume->Value(), 100);
}

namespace {

class GlobalTuningTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
    // Tests pick these by row index. Row 4 holds text that is no number, which has to count as a
    // tuning of 0.
    const QStringList tunings{"+0", "+20", "-20", "+5", "garbage"};
    for (int r = 0; r < tunings.size(); ++r) {
      QStringList cells;
      for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
      cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(r);
      cells[PlaylistRow::Vol] = QStringLiteral("100");
      cells[PlaylistRow::Tun] = tunings[r];
      w->Playlist->AddRow(cells);
    }
    testsupport::SilenceSongStartHandling(*w);
  }
  void LoadAndPlay() { testsupport::PlayOneToneInBothPlayers(*w); }
  void MoveGlobalTuning(int value) {
    w->GlobalTuning->SetValue(value);
    ASSERT_TRUE(w->GlobalTuning->ValueChanged);
    w->GlobalTuning->ValueChanged();
  }
  void Select(int row) {
    // The flag is up only while the index changes, so the tests get a new selection without the
    // playlist's change handling. It must come down again, or later selections would be ignored
    // too.
    w->IgnorePlaylistChangeEvent = true;
    w->Playlist->SetListIndex(row);
    w->IgnorePlaylistChangeEvent = false;
  }
  RunWindow* w = nullptr;
};

}  // namespace

TEST_F(GlobalTuningTest, RateIsTheSongTuningPlusTheGlobalTuning) {
  LoadAndPlay();
  const struct {
    int row, global;
    double rate;
  } cases[] = {{0, 0, 1.0}, {1, 20, 1.12}, {2, -20, 0.88}, {3, -2, 1.009}, {4, 3, 1.009}};
  for (const auto& c : cases) {
    Select(c.row);
    MoveGlobalTuning(c.global);
    EXPECT_NEAR(w->WaveformPlayer1->Rate(), c.rate, 1e-12) << c.row;
    EXPECT_NEAR(w->MovieLooper2->Rate(), c.rate, 1e-12) << c.row;
    EXPECT_EQ(w->GlobalTuningSetting, c.global);
  }
}

TEST_F(GlobalTuningTest, WithoutASelectedRowOrMovieNoRateChanges) {
  LoadAndPlay();
  // No whole number of 0.003 steps gives 1.05, so a rate set from any tuning would show up as a
  // change.
  w->WaveformPlayer1->SetRate(1.05);
  w->MovieLooper2->SetRate(1.05);
  Select(-1);
  MoveGlobalTuning(7);
  EXPECT_DOUBLE_EQ(w->WaveformPlayer1->Rate(), 1.05);
  EXPECT_DOUBLE_EQ(w->MovieLooper2->Rate(), 1.05);
  EXPECT_EQ(w->GlobalTuningSetting, 7);

  // No movie in the song player: the looper's player keeps its rate too.
  w->WaveformPlayer1->SetMovie(nullptr);
  Select(1);
  // Row 1 would give 20 - 4 = 16 steps, a rate of 1.048, if the looper were still adjusted.
  MoveGlobalTuning(-4);
  EXPECT_DOUBLE_EQ(w->MovieLooper2->Rate(), 1.05);
  EXPECT_EQ(w->GlobalTuningSetting, -4);
}

TEST_F(GlobalTuningTest, DuringAShowThePlayingSongsTuningCounts) {
  LoadAndPlay();
  // The selection has moved on to the next song.
  Select(2);
  w->Show.Start(StartReason::Play);
  w->Show.SetPlayingRow(3);
  // Playing row 3 gives 5 - 2 = 3 steps and 1.009; the selected row 2 would give -22 steps and
  // 0.934.
  MoveGlobalTuning(-2);
  EXPECT_NEAR(w->WaveformPlayer1->Rate(), 1.009, 1e-12);
  // The idle player holds no song of the playing row (nor one of another).
  EXPECT_NEAR(w->MovieLooper2->Rate(), 1.0, 1e-12);
}

namespace {

// A show playing a MIDI song to a virtual destination.
class GlobalTuningMIDITest : public GlobalTuningTest {
 protected:
  void SetUp() override {
    GlobalTuningTest::SetUp();
    // The destination must exist before MIDI is initialised, so that the list of real destinations
    // read below contains it.
    MidiSystem::Virtual::AddDestination(QStringLiteral("Synth"));
    MidiLink::MidiLinkInitialize();
    CoreMIDI::CMInitMIDI();
    ASSERT_EQ(CoreMIDI::realDestinations.size(), 1u);
    CoreMIDI::SetCurrentDest(CoreMIDI::realDestinations[0].Id);
    // The result is dropped on purpose: messages from the setup must not count in the tests, which
    // expect an exact number or none.
    testsupport::Delivered();
    // The playing song is tuned +5, as its pop-up shows it.
    Select(4);
    w->Show.Start(StartReason::Play);
    w->Show.SetPlayingRow(3);
    // The slider runs opposite to the tuning, so -5 here stands for +5.
    w->TuningControlWindow->Slider1->setValue(-5);
    w->ExternalMIDIPlayer = std::make_shared<MIDIPlayer::PlayMIDI>(MIDIPlayer::PlayMIDI::Host{});
  }
  void TearDown() override {
    // The player is released while the window that holds it still exists; the base TearDown ends
    // the window.
    w->ExternalMIDIPlayer.reset();
    GlobalTuningTest::TearDown();
  }
};

}  // namespace

TEST_F(GlobalTuningMIDITest, TranspositionAndNotesOffGoToTheDestination) {
  MIDIPlayer::MIDIFileDestination = 0;
  MoveGlobalTuning(-2);
  ASSERT_TRUE(w->PlayingRowState);
  // The pop-up's +5 and the global -2 add up to 3. The selected row 4 has no usable tuning and
  // would give -2.
  EXPECT_EQ(w->PlayingRowState->Settings().tuning, 3);
  const std::vector<testsupport::Sent> sent = testsupport::Delivered();
  // The size is asserted, not just expected, because front() on an empty vector is undefined.
  ASSERT_EQ(sent.size(), 4096u + 16u);
  // 0x80 is a note-off on the first MIDI channel, here for note 0 with velocity 0.
  EXPECT_EQ(sent.front(), (testsupport::Sent{"Synth", {0x80, 0x00, 0x00}}));
}

// Each half removes one condition: first the show runs with no destination (-1), then there is a
// destination but the show has stopped. The global setting is stored in both.
TEST_F(GlobalTuningMIDITest, NoNotesOffWithoutADestinationOrAShow) {
  MIDIPlayer::MIDIFileDestination = -1;
  MoveGlobalTuning(4);
  EXPECT_TRUE(testsupport::Delivered().empty());
  EXPECT_EQ(w->GlobalTuningSetting, 4);

  MIDIPlayer::MIDIFileDestination = 0;
  w->Show.Stop(StopReason::User);
  MoveGlobalTuning(6);
  EXPECT_TRUE(testsupport::Delivered().empty());
  EXPECT_EQ(w->GlobalTuningSetting, 6);
}
