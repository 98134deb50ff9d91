// The tuner: the reference tone and its 30-second limit, the tuning-loop
// menu with its locators, the tuning loop's start and stop, and the song
// volume and tuning pop-ups over their buttons.
#include <gtest/gtest.h>

#include <QMenu>
#include <QSlider>
#include <cmath>
#include <memory>

#include "app/Main.h"
#include "engine/ui/SongVolumePopups.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/Clock.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/NotePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/SuperSlider.h"

namespace {

float Peak(const std::vector<float>& v, size_t from, size_t to) {
  float p = 0;
  for (size_t i = from; i < to && i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

// Sign changes of the left channel: an A at 440 Hz has about 880 a second.
int Crossings(const std::vector<float>& v, size_t from, size_t to) {
  int c = 0;
  for (size_t i = from + 2; i < to && i < v.size(); i += 2)
    if ((v[i - 2] < 0) != (v[i] < 0)) ++c;
  return c;
}

class TunerTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    clock = &platform::Clock::InstallHandClock();
    OpenedMainWindow::SetUp();
    w = window;
    // Only what the tuner does to the player matters here, not a song's start.
    w->WaveformPlayer1->Play = nullptr;
    w->WaveformPlayer1->Stop = nullptr;
  }
  void AddRows(int count) {
    for (int r = 0; r < count; ++r) {
      QStringList cells(PlaylistRow::ColumnCount, QString());
      cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(r);
      cells[PlaylistRow::Vol] = QStringLiteral("80");
      cells[PlaylistRow::Tun] = QStringLiteral("+3");
      w->Playlist->AddRow(cells);
    }
  }
  void Select(int row) {
    w->IgnorePlaylistChangeEvent = true;
    w->Playlist->SetListIndex(row);
    w->IgnorePlaylistChangeEvent = false;
  }
  // A press on the two-state button: it turns over, then acts.
  void PressTunerButton() {
    w->PlayTunerButton->SetValue(!w->PlayTunerButton->Value());
    ASSERT_TRUE(w->PlayTunerButton->Action);
    w->PlayTunerButton->Action();
  }
  // Chooses `caption` in the next pop-up menu (nothing for ""), noting its items.
  void ChooseInMenu(const QString& caption) {
    platform::ContextualMenu::SetChooser([this, caption](QMenu& menu) -> QAction* {
      menuItems.clear();
      QAction* chosen = nullptr;
      for (QAction* a : menu.actions()) {
        menuItems << a->text();
        if (a->text() == caption) chosen = a;
      }
      return chosen;
    });
    ASSERT_TRUE(w->TunerOptionsButton->Action);
    w->TunerOptionsButton->Action();
  }
  QString SongFile(double seconds) {
    return mediatest::WriteTestFile(QStringLiteral("song.wav"),
                                    mediatest::MakeWav(int64_t(44100 * seconds), 44100, 2));
  }
  bool TransportShowsDisabled() const { return w->PlayButtonState == 0 && w->StopButtonState == 0; }

  platform::HandClock* clock = nullptr;
  RunWindow* w = nullptr;
  QStringList menuItems;
  // Outlives the window (deleted at TearDown), whose note player sounds into it.
  std::unique_ptr<platform::media::NullOutput> tone;
};

}  // namespace

TEST_F(TunerTest, TheToneSoundsTheTuningPitchAndEndsByItselfAfterThirtySeconds) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  tone = std::make_unique<platform::media::NullOutput>(platform::media::NullOutput::Clock::Hand);
  platform::media::NullOutput& out = *tone;
  w->NotePlayer1->SetOutput(&out);
  out.SetRecording(true);
  AddRows(2);
  Select(0);
  // No tuning moves the reference tone.
  w->GlobalTuningSetting = 20;

  PressTunerButton();
  EXPECT_TRUE(w->TunerStatus);
  EXPECT_EQ(w->NotePlayer1->Instrument, 1);
  EXPECT_EQ(w->PlayTunerButton->toolTip(), "Stop Tuner");
  EXPECT_TRUE(TransportShowsDisabled());
  EXPECT_FALSE(w->Playlist->isEnabled());
  EXPECT_FALSE(w->GlobalTuning->isEnabled());
  EXPECT_FALSE(w->VolumeSliderButton->isEnabled());
  EXPECT_FALSE(w->TunerSliderButton->isEnabled());
  EXPECT_EQ(w->TunerTimer->Mode(), platform::Timer::ModeSingle);
  EXPECT_EQ(w->TunerTimer->Period(), 30000);

  out.Advance(1.5);
  const std::vector<float>& r = out.Recorded();
  EXPECT_GT(Peak(r, 4410 * 2, r.size()), 0.01f);
  const int crossings = Crossings(r, 4410 * 2, 4410 * 2 + 44100 * 2);
  EXPECT_GT(crossings, 700);
  EXPECT_LT(crossings, 1100);

  clock->AdvanceMilliseconds(29999);
  EXPECT_TRUE(w->TunerStatus);
  clock->AdvanceMilliseconds(1);
  EXPECT_FALSE(w->TunerStatus);
  EXPECT_EQ(w->TunerTimer->Mode(), platform::Timer::ModeOff);
  out.Advance(3.0);
  EXPECT_LT(Peak(r, r.size() - 4410 * 2, r.size()), 0.001f);
  // The button still shows the tone on; the controls are back.
  EXPECT_TRUE(w->PlayTunerButton->Value());
  EXPECT_EQ(w->PlayTunerButton->toolTip(), "Stop Tuner");
  EXPECT_TRUE(w->Playlist->isEnabled());
  EXPECT_TRUE(w->GlobalTuning->isEnabled());
  EXPECT_FALSE(TransportShowsDisabled());

  // The next press only turns the button off; the one after plays again.
  PressTunerButton();
  EXPECT_FALSE(w->TunerStatus);
  EXPECT_EQ(w->PlayTunerButton->toolTip(), "Play Tuner");
  PressTunerButton();
  EXPECT_TRUE(w->TunerStatus);
  EXPECT_EQ(w->TunerTimer->Mode(), platform::Timer::ModeSingle);
}

TEST_F(TunerTest, TheToneFollowsThePreferencesAndATonePlayedTwiceStops) {
  PrefsStore::SetPrefString(QStringLiteral("TuningInstrument"), QStringLiteral("24"));
  w->PlayTuner();
  EXPECT_EQ(w->NotePlayer1->Instrument, 25);
  EXPECT_TRUE(w->TunerStatus);
  w->PlayTuner();
  EXPECT_FALSE(w->TunerStatus);
  EXPECT_EQ(w->TunerTimer->Mode(), platform::Timer::ModeOff);

  PrefsStore::SetPrefString(QStringLiteral("TuningInstrument"), QStringLiteral("strings"));
  w->PlayTuner();
  EXPECT_EQ(w->NotePlayer1->Instrument, 1);
}

TEST_F(TunerTest, TheTonesEndRestoresTheControlsForThePlaylistsState) {
  // An empty playlist: the transport stays disabled, both pop-up buttons too.
  w->PlayTuner();
  w->StopTuner();
  EXPECT_TRUE(TransportShowsDisabled());
  EXPECT_FALSE(w->VolumeSliderButton->isEnabled());
  EXPECT_FALSE(w->TunerSliderButton->isEnabled());
  EXPECT_FALSE(app.RemoveFromPlaylistMenuState);
  EXPECT_FALSE(app.AddLightshowMenuState);

  // Rows but none selected: the transport comes back, the buttons do not.
  AddRows(2);
  Select(-1);
  w->PlayTuner();
  w->StopTuner();
  EXPECT_FALSE(TransportShowsDisabled());
  EXPECT_FALSE(w->VolumeSliderButton->isEnabled());

  // A selected row sets both pop-up sliders from its cells.
  Select(1);
  w->WindowNeedsSaving = true;
  app.FileSaveMenuState = false;
  w->PlayTuner();
  EXPECT_FALSE(app.AddToPlaylistMenuState);
  w->StopTuner();
  EXPECT_EQ(w->VolumeControlWindow->Slider1->value(), 20);
  EXPECT_EQ(w->TuningControlWindow->Slider1->value(), -3);
  EXPECT_TRUE(w->VolumeSliderButton->isEnabled());
  EXPECT_TRUE(w->TunerSliderButton->isEnabled());
  EXPECT_TRUE(app.FileSaveMenuState);
  EXPECT_TRUE(app.AddToPlaylistMenuState);
  EXPECT_TRUE(app.RemoveFromPlaylistMenuState);
}

TEST_F(TunerTest, TheMenusFifthItemFollowsTheTuningLoop) {
  ChooseInMenu(QString());
  EXPECT_EQ(menuItems, (QStringList{"Set Left Locator", "Set Right Locator", "Go to Left Locator",
                                    "Go to Right Locator", "Play Tuning Loop"}));
  w->Show.SetTuningLoopPlays(true);
  ChooseInMenu(QString());
  ASSERT_EQ(menuItems.size(), 5);
  EXPECT_EQ(menuItems[4], "Stop Tuning Loop");
}

TEST_F(TunerTest, LocatorsAreSetAndVisitedFromTheSongPlayer) {
  w->WaveformPlayer1->SetMovie(platform::media::Movie::Open(SongFile(10)));
  ASSERT_TRUE(w->WaveformPlayer1->HasMovie());
  w->MovieLength = 10;
  w->TuningLoopLeftPosition = 0;
  w->TuningLoopRightPosition = 4;

  w->WaveformPlayer1->SetPosition(6);
  ChooseInMenu(QStringLiteral("Set Left Locator"));
  EXPECT_DOUBLE_EQ(w->TuningLoopLeftPosition, 6);
  EXPECT_DOUBLE_EQ(w->TuningLoopRightPosition, 10);

  w->WaveformPlayer1->SetPosition(2);
  ChooseInMenu(QStringLiteral("Set Right Locator"));
  EXPECT_DOUBLE_EQ(w->TuningLoopLeftPosition, 0);
  EXPECT_DOUBLE_EQ(w->TuningLoopRightPosition, 2);

  ChooseInMenu(QStringLiteral("Go to Right Locator"));
  EXPECT_DOUBLE_EQ(w->WaveformPlayer1->Position(), 2);
  ChooseInMenu(QStringLiteral("Go to Left Locator"));
  EXPECT_DOUBLE_EQ(w->WaveformPlayer1->Position(), 0);

  // A dismissed menu changes nothing.
  w->WaveformPlayer1->SetPosition(5);
  ChooseInMenu(QString());
  EXPECT_DOUBLE_EQ(w->TuningLoopLeftPosition, 0);
  EXPECT_DOUBLE_EQ(w->TuningLoopRightPosition, 2);
  EXPECT_DOUBLE_EQ(w->WaveformPlayer1->Position(), 5);
}

TEST_F(TunerTest, TheTuningLoopPlaysBetweenTheLocatorsAndStops) {
  AddRows(3);
  w->Playlist->SetCell(1, PlaylistRow::SongFilename, MakeSavedFileReference(platform::FolderItem(SongFile(4))));
  Select(1);
  w->TuningLoopLeftPosition = 1;
  w->TuningLoopRightPosition = 3;

  ChooseInMenu(QStringLiteral("Play Tuning Loop"));
  EXPECT_TRUE(w->TuningLoopPlaying);
  EXPECT_TRUE(w->ShowIsRunning);
  EXPECT_TRUE(w->WaveformPlayer1->isPlaying());
  EXPECT_TRUE(w->WaveformPlayer1->Looping);
  EXPECT_TRUE(w->WaveformPlayer1->PlaySelectionOnly());
  EXPECT_DOUBLE_EQ(w->WaveformPlayer1->SelectionStart(), 1);
  EXPECT_DOUBLE_EQ(w->WaveformPlayer1->SelectionLength(), 2);
  EXPECT_NEAR(w->MovieLength, 4, 1e-6);
  EXPECT_EQ(w->MostRecentSongTitle, "Song 1");
  EXPECT_TRUE(TransportShowsDisabled());
  EXPECT_FALSE(w->Playlist->isEnabled());
  EXPECT_FALSE(w->ActionButton->isEnabled());
  EXPECT_FALSE(w->AddPlayListButton->isEnabled());
  EXPECT_FALSE(app.FileSaveMenuState);

  ChooseInMenu(QStringLiteral("Stop Tuning Loop"));
  EXPECT_FALSE(w->TuningLoopPlaying);
  EXPECT_FALSE(w->ShowIsRunning);
  EXPECT_FALSE(w->WaveformPlayer1->isPlaying());
  EXPECT_FALSE(w->WaveformPlayer1->Looping);
  EXPECT_FALSE(w->WaveformPlayer1->PlaySelectionOnly());
  EXPECT_TRUE(MIDIPlayer::StopPlaying);
  // The player keeps the loop's song and selection.
  EXPECT_TRUE(w->WaveformPlayer1->HasMovie());
  EXPECT_DOUBLE_EQ(w->WaveformPlayer1->SelectionStart(), 1);
  EXPECT_FALSE(TransportShowsDisabled());
  EXPECT_TRUE(w->Playlist->isEnabled());
  EXPECT_TRUE(w->ActionButton->isEnabled());
  EXPECT_TRUE(w->AddPlayListButton->isEnabled());
  EXPECT_TRUE(app.AddLightshowMenuState);
}

// The loop's end is a stop like every other: the header's clock and the
// main loop's quick pace, which the song player's start set going, go back
// to what an idle window runs (they ran on, ten times a second, for good).
TEST_F(TunerTest, TheTuningLoopsEndStopsTheHeadersClockAndTheQuickLoopAsEveryStopDoes) {
  AddRows(2);
  w->Playlist->SetCell(0, PlaylistRow::SongFilename, MakeSavedFileReference(platform::FolderItem(SongFile(4))));
  Select(0);
  // The player's events as the window has them.
  w->WaveformPlayer1->Play = [this] { w->WaveformPlayer1_Play(); };
  w->WaveformPlayer1->Stop = [this] { w->WaveformPlayer1_Stop(); };
  const int idlePeriod = w->MainEventLoop->Period();
  ASSERT_EQ(w->RefreshTimcodeTimer->Mode(), platform::Timer::ModeOff);

  ChooseInMenu(QStringLiteral("Play Tuning Loop"));
  ASSERT_TRUE(w->TuningLoopPlaying);
  EXPECT_EQ(w->RefreshTimcodeTimer->Mode(), platform::Timer::ModeMultiple);

  ChooseInMenu(QStringLiteral("Stop Tuning Loop"));
  EXPECT_FALSE(w->TuningLoopPlaying);
  EXPECT_FALSE(w->WaveformPlayer1->isPlaying());
  EXPECT_EQ(w->RefreshTimcodeTimer->Mode(), platform::Timer::ModeOff);
  EXPECT_EQ(w->MainEventLoop->Period(), idlePeriod);
  EXPECT_EQ(w->MainEventLoop->Period(), 200);
  // And the transport offers Play.
  EXPECT_TRUE(w->PlayButtonIconStatus);
  EXPECT_FALSE(TransportShowsDisabled());
}

TEST_F(TunerTest, ALoopThatCannotStartIsReportedAndLeavesNoFlagSet) {
  AddRows(2);
  // No row selected.
  Select(-1);
  ChooseInMenu(QStringLiteral("Play Tuning Loop"));
  EXPECT_FALSE(w->TuningLoopPlaying);
  EXPECT_FALSE(w->ShowIsRunning);
  ASSERT_EQ(responder->shown.size(), 1u);

  // A song file that does not open as a movie.
  const QString bad = testsupport::WriteFile(QStringLiteral("Music/bad.wav"), QByteArray("not a sound"));
  w->Playlist->SetCell(0, PlaylistRow::SongFilename, MakeSavedFileReference(platform::FolderItem(bad)));
  Select(0);
  ChooseInMenu(QStringLiteral("Play Tuning Loop"));
  EXPECT_FALSE(w->TuningLoopPlaying);
  EXPECT_FALSE(w->ShowIsRunning);
  EXPECT_TRUE(w->Playlist->isEnabled());
  ASSERT_EQ(responder->shown.size(), 2u);
  EXPECT_EQ(responder->shown[1].texts.value(0), "Could not open the file bad.wav.");
  // The menu still offers to play, not to stop a loop that never started.
  ChooseInMenu(QString());
  EXPECT_EQ(menuItems.value(4), "Play Tuning Loop");
}

// Another library view chosen while the tuning loop plays stops it, as it
// stops every show: the loop is over then, and the menu offers to play it
// again rather than to stop a loop that no longer sounds (whose stop is
// what the pedal's next press would have run).
TEST_F(TunerTest, ALoopStoppedByAnotherLibraryViewIsOverAndTheMenuOffersToPlayIt) {
  AddRows(2);
  w->Playlist->SetCell(0, PlaylistRow::SongFilename, MakeSavedFileReference(platform::FolderItem(SongFile(4))));
  Select(0);
  w->TuningLoopLeftPosition = 1;
  w->TuningLoopRightPosition = 3;
  for (const char* view : {"All Songs in Library", "Top 25 Most Played"})
    w->PlayListLibraryList->AddRow(QString::fromLatin1(view));
  const int otherView = w->PlayListLibraryList->ListIndex() == 1 ? 0 : 1;
  ChooseInMenu(QStringLiteral("Play Tuning Loop"));
  ASSERT_TRUE(w->TuningLoopPlaying);
  ASSERT_TRUE(w->ShowIsRunning);

  w->PlayListLibraryList->SetListIndex(otherView);
  EXPECT_FALSE(w->ShowIsRunning);
  EXPECT_FALSE(w->WaveformPlayer1->isPlaying());
  EXPECT_FALSE(w->TuningLoopPlaying);
  ChooseInMenu(QString());
  EXPECT_EQ(menuItems.value(4), "Play Tuning Loop");
}

TEST_F(TunerTest, APerformedSongIsNotCutOffByTheTuningLoop) {
  AddRows(2);
  w->Playlist->SetCell(0, PlaylistRow::SongFilename, MakeSavedFileReference(platform::FolderItem(SongFile(4))));
  Select(0);
  w->WaveformPlayer1->SetMovie(platform::media::Movie::Open(SongFile(4)));
  w->WaveformPlayer1->PlayMovie();
  w->Show.Start(StartReason::Play);
  w->Show.SetPlayingRow(1);
  ChooseInMenu(QStringLiteral("Play Tuning Loop"));
  EXPECT_TRUE(w->ShowIsRunning);
  EXPECT_TRUE(w->WaveformPlayer1->isPlaying());
  EXPECT_FALSE(w->TuningLoopPlaying);
  EXPECT_FALSE(w->WaveformPlayer1->Looping);
}

TEST_F(TunerTest, ThePopUpsOpenCentredOverTheirButtonsWithoutWaiting) {
  const struct {
    UtilityButton* button;
    QWidget* popup;
  } cases[] = {{w->VolumeSliderButton, w->VolumeControlWindow}, {w->TunerSliderButton, w->TuningControlWindow}};
  for (const auto& c : cases) {
    // The offscreen platform gives framed windows a margin a pop-up has not.
    c.popup->setWindowFlag(Qt::FramelessWindowHint);
    ASSERT_TRUE(c.button->Action);
    c.button->Action();
    EXPECT_TRUE(c.popup->isVisible());
    const QPoint origin = c.button->parentWidget()->mapToGlobal(QPoint(0, 0));
    const QRect b = c.button->geometry();
    EXPECT_EQ(c.popup->pos().y(), origin.y() + b.top() - c.popup->height());
    EXPECT_EQ(c.popup->pos().x(), int((origin.x() + b.left()) + b.width() / 2.0 - c.popup->width() / 2.0));
    c.popup->hide();
  }
}
