// A show whose songs fail around it: a song that cannot be opened at its
// turn, a song file cut while it plays. The show goes on with what can be
// played, heard without a gap, and a notice that does not wait says what was
// left out. Played on the hand clock, with the sound going to a hand-driven
// Null output that keeps every sample.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/ui/AlertWindows.h"
#include "engine/ShowCueList.h"
#include "engine/SoundLooper.h"
#include "platform/widgets/ListBox.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/ui/Dialogs.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/FileOpens.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"
#include "tests/support/ChildProgram.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using platform::media::kSampleRate;

class ShowGoesOnTest : public ShowFixture {
 protected:
  QString SongPath(int row) const {
    return ResolveSavedFileReference(window->Playlist->Cell(row, PlaylistRow::SongFilename)).Path();
  }
  // The longest run of silent frames between the first and the last sound
  // the output played, in seconds. The songs are ramps, silent in one frame
  // of 32000 at most.
  double LongestSilence() const {
    const std::vector<float>& s = out->Recorded();
    const auto silent = [&](size_t f) { return s[2 * f] == 0.0f && s[2 * f + 1] == 0.0f; };
    int64_t run = 0, longest = 0;
    for (size_t f = 0; 2 * f + 1 < s.size(); ++f) {
      if (!silent(f)) {
        longest = std::max(longest, run);
        run = 0;
      } else if (f > 0) {
        ++run;
      }
    }
    return double(longest) / kSampleRate;
  }
  QString Noticed() const { return responder->ShownTexts().join(QStringLiteral(" | ")); }
  // A new playlist of 0.5 s songs ending as given ("Song 0", "Song 1", ...),
  // nothing told yet, the sound recorded from now on.
  void NewShow(const QStringList& endings, double seconds = 0.5) {
    window->Playlist->DeleteAllRows();
    responder->shown.clear();
    out->SetRecording(true);
    out->ClearRecorded();
    for (int i = 0; i < endings.size(); ++i) AddSong(QStringLiteral("Song %1").arg(i), endings[i], seconds);
  }
};

}  // namespace

// The next songs of a Continue chain cannot be opened (gone, or no sound
// file at all): the show goes on with the next song that can be played,
// heard from the frame after the last one's, and the stage notice names each
// song passed over. No song left: the show ends as at the end of a playlist.
TEST_F(ShowGoesOnTest, ASongThatCannotBeOpenedAtItsTurnIsPassedOverAndTheShowGoesOn) {
  const struct {
    const char* name;
    QStringList endings;
    QList<int> missing;      // rows whose file is gone before the show
    QList<int> damaged;      // rows whose file is no sound file
    int first;                // the row the show starts with
    int removedWhilePlaying;  // a row whose file goes while it plays (-1: none)
    QStringList counts;      // how often each row played
    QStringList passedOver;  // the titles the notice names
  } cases[] = {
      {"one missing", {"Off", "Off", "On"}, {1}, {}, 0, -1, {"1", "0", "1"}, {"Song 1"}},
      {"two missing", {"Off", "Off", "Off", "On"}, {1, 2}, {}, 0, -1, {"1", "0", "0", "1"}, {"Song 1", "Song 2"}},
      {"one damaged", {"Off", "Off", "On"}, {}, {1}, 0, -1, {"1", "0", "1"}, {"Song 1"}},
      {"past the last row", {"On", "Off", "Off"}, {2}, {}, 1, -1, {"1", "1", "0"}, {"Song 2"}},
      // The first song again, as the chain goes round; its file is gone by
      // the time the chain would take it a third time.
      {"none left", {"Off", "Off"}, {1}, {}, 0, 0, {"2", "0"}, {"Song 1", "Song 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewShow(c.endings);
    for (int row : c.missing) ASSERT_TRUE(QFile::remove(SongPath(row)));
    for (int row : c.damaged) mediatest::WriteTestFile(SongPath(row).section('/', -2), QByteArray(4000, 'x'));
    window->Playlist->SetListIndex(c.first);
    window->PlayButtonPressed();
    ASSERT_TRUE(window->ShowIsRunning);
    Run(0.2);
    if (c.removedWhilePlaying >= 0) {
      ASSERT_TRUE(QFile::remove(SongPath(c.removedWhilePlaying)));
    }
    Run(2.0);
    EXPECT_EQ(Counts(), c.counts);
    EXPECT_FALSE(window->ShowIsRunning);  // each case ends with a song that stops
    EXPECT_EQ(window->IndexOfPlayingSong, -2);
    EXPECT_TRUE(window->PlayButtonIconStatus);
    // Each song passed over is told, in a notice that waits for nobody.
    for (const QString& title : c.passedOver) {
      EXPECT_TRUE(Noticed().contains(title)) << Noticed().toStdString();
    }
    ASSERT_FALSE(responder->shown.empty());
    EXPECT_FALSE(responder->shown.back().modal);
    EXPECT_EQ(responder->shown.back().window, "StageNotice");
    // Between the songs that played: not a frame of silence.
    EXPECT_LE(LongestSilence(), 1.0 / kSampleRate) << "more than the one silent frame of the ramp";
  }
  out->SetRecording(false);
}

// The looper's hand-over to a song that cannot be opened at its turn (its
// row was changed after it was made ready, and its file is gone): the song
// is passed over and told, as the song player tells it, and the show goes
// on from the looper's idle player with the next song that opens, which the
// media worker opens, not the show's thread; none left, the show stops.
TEST_F(ShowGoesOnTest, ASongThatCannotBeOpenedAtTheLoopersHandOverIsPassedOverAndToldAndTheShowGoesOn) {
  const struct {
    const char* name;
    QStringList endings;
    int first;                 // the row the show starts with
    int lost;                  // the row lost after it was made ready
    bool loseFirstToo;         // the first song's file goes too: none is left
    bool stopDuringFirst;      // a loop ending told to stop: its last pass plays out
    int playingAfter;          // the row playing once the hand-over is done (-2: none)
    // The longest silence between the songs, in frames: a song armed to
    // follow sounds from the next frame; one not (its row was changed) from
    // the looper's next look at the player that ran out (every 3 ms) and
    // the wait for the end of its audio (every 1 ms).
    int silence;
    QStringList counts;
    QStringList told;          // titles the stage notice names
  } cases[] = {
      {"a song that continues", {"Off", "Off", "On"}, 0, 1, false, false, 2, 4 * kSampleRate / 1000,
       {"1", "0", "1"}, {"Song 1"}},
      {"a loop told to stop", {"LoopGo", "Off", "On"}, 0, 1, false, true, 2, 1, {"1", "0", "1"}, {"Song 1"}},
      {"at the last row: round to the first", {"On", "On", "Off"}, 2, 0, false, false, 1, 4 * kSampleRate / 1000,
       {"0", "1", "1"}, {"Song 0"}},
      {"none left", {"Off", "Off"}, 0, 1, true, false, -2, 0, {"1", "0"}, {"Song 1", "Song 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewShow(c.endings, 0.4);
    window->Playlist->SetListIndex(c.first);
    window->PlayButtonPressed();
    ASSERT_TRUE(window->ShowIsRunning);
    ASSERT_TRUE(window->LoopPlaying);
    Run(0.1);
    // Made ready in the idle player; then the musician changes its row, and its file goes.
    platform::media::WaitForBackgroundMediaJobs();
    Run(0.01);
    platform::media::WaitForBackgroundMediaJobs();
    Run(0.01);
    window->Playlist->SetCell(c.lost, PlaylistRow::Vol, QStringLiteral("90"));
    ASSERT_TRUE(QFile::remove(SongPath(c.lost)));
    if (c.loseFirstToo) {
      ASSERT_TRUE(QFile::remove(SongPath(c.first)));
    }
    const std::string songs = QFileInfo(SongPath(c.first)).absolutePath().toStdString() + "/";
    testsupport::FileCalls calls;
    if (c.stopDuringFirst) {
      Run(0.1);
      window->StopButtonPressed();
    }
    Run(0.5);
    calls.Stop();
    // The song that follows comes from the media worker, as every song of
    // the show: the show's thread goes to no song file for it.
    EXPECT_EQ(calls.Report([&](const std::string& path) { return path.rfind(songs, 0) == 0; }), "");
    EXPECT_EQ(window->IndexOfPlayingSong, c.playingAfter);
    EXPECT_EQ(Counts(), c.counts);
    for (const QString& title : c.told) {
      EXPECT_TRUE(Noticed().contains(title)) << Noticed().toStdString();
    }
    ASSERT_FALSE(responder->shown.empty());
    EXPECT_FALSE(responder->shown.back().modal);
    EXPECT_FALSE(window->LoopEndWait);
    if (c.playingAfter >= 0) {
      // The looper's idle player sounds it, and the looper plays on.
      EXPECT_TRUE(window->LoopPlaying);
      EXPECT_TRUE(window->Show.Players().SecondSounds());
      EXPECT_TRUE(window->MovieLooper2->isPlaying());
      EXPECT_EQ(window->MostRecentSongTitle, QStringLiteral("Song %1").arg(c.playingAfter));
      EXPECT_LE(LongestSilence(), double(c.silence) / kSampleRate);
    } else {
      EXPECT_FALSE(window->ShowIsRunning);
      EXPECT_FALSE(window->LoopPlaying);
      EXPECT_TRUE(window->PlayButtonIconStatus);
      EXPECT_FALSE(window->MovieLooper2->isPlaying());
    }
    Run(0.6);
  }
  out->SetRecording(false);
}

// While a show plays its thread opens no file: the song that cannot be
// opened is found out on the media layer's worker, ahead of its turn, and so
// is the song that follows it; at the turn neither file is opened again.
TEST_F(ShowGoesOnTest, PassingOverASongOpensNoFileAtItsTurn) {
  AddSong("First", "Off", 1.0);
  AddSong("Damaged", "Off", 0.5);
  AddSong("Third", "On", 0.5);
  mediatest::WriteTestFile(SongPath(1).section('/', -2), QByteArray(4000, 'x'));
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(0.1);  // the next song is being made ready
  platform::media::WaitForBackgroundMediaJobs();
  Run(0.1);
  platform::media::WaitForBackgroundMediaJobs();
  testsupport::FileOpens damaged(SongPath(1)), third(SongPath(2));
  ASSERT_TRUE(damaged.IsWatching() && third.IsWatching());
  Run(1.0);
  EXPECT_EQ(window->IndexOfPlayingSong, 2);
  EXPECT_EQ(Counts(), QStringList({"1", "0", "1"}));
  EXPECT_EQ(damaged.Count(), 0) << "the song passed over was tried again at its turn";
  EXPECT_EQ(third.Count(), 0) << "the song that follows was opened at its turn";
}

// The playing song's file is cut short (a disk or a network share failing):
// the song ends where its sound ends, no cue due after that fires, and its
// ending goes on, with a notice that the song ended early.
TEST_F(ShowGoesOnTest, ASongFileCutWhileItPlaysEndsWhereItsSoundEndsAndItsEndingGoesOn) {
  const struct {
    const char* ending;
    bool goesOn;
  } cases[] = {{"Off", true}, {"On", false}};
  keys.running = {"Program"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    window->Playlist->DeleteAllRows();
    responder->shown.clear();
    AddSong("Cut", c.ending, 6.0);
    AddSong("Next", "On", 1.0);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    ASSERT_TRUE(window->ShowIsRunning);
    // One cue before the cut, six after it.
    for (const char* t : {"1.0", "3.5", "4.0", "4.5", "5.0", "5.5", "5.9"})
      window->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{"Key", "", t, "Program", "a", "No", ""}));
    Run(0.5);
    keys.ClearSteps();
    // The file now ends at 3 s; what was read ahead reaches 2.2 s at most.
    std::filesystem::resize_file(SongPath(0).toStdString(), 44 + uint64_t(3.0 * kSampleRate) * 4);
    Run(3.0);
    int pressed = 0;
    for (const auto& step : keys.Steps()) pressed += step.kind == testsupport::RecordingKeySender::Step::Press;
    EXPECT_EQ(pressed, 1) << "only the cue before the cut";
    EXPECT_TRUE(Noticed().contains(QStringLiteral("ended early"))) << Noticed().toStdString();
    EXPECT_TRUE(Noticed().contains(QStringLiteral("Cut")));
    if (c.goesOn) {
      // The next song has played from the cut on: half a second by now.
      EXPECT_EQ(window->IndexOfPlayingSong, 1);
      EXPECT_TRUE(window->ShowIsRunning);
      EXPECT_NEAR(window->SoundingPlayer()->Position(), 0.5, 0.01);
      EXPECT_EQ(Counts(), QStringList({"1", "1"}));
    } else {
      EXPECT_FALSE(window->ShowIsRunning);
      EXPECT_EQ(Counts(), QStringList({"1", "0"}));
      EXPECT_NEAR(window->WaveformPlayer1->Position(), 0.0, 0.01);  // the selected next song waits
    }
    Run(1.0);
  }
}

// A song whose file holds a damaged frame (its header's length takes in the
// frames after it) plays to its end: the show goes on from the song's true
// end, and no notice says that it ended early.
TEST_F(ShowGoesOnTest, ASongWithADamagedFramePlaysToItsEndWithoutAWordOfAnEarlyEnd) {
  // What FFmpeg's command-line tool decodes of each file, in frames:
  // `ffmpeg -i FILE -f f32le - | wc -c` divided by 8.
  constexpr int64_t kDecoded = 89088;
  for (const char* file : {"adts-2s-frame44-header-byte4-x3d.aac", "adts-2s-frame44-header-byte3-x01.aac"}) {
    SCOPED_TRACE(file);
    window->Playlist->DeleteAllRows();
    responder->shown.clear();
    AddFileSong("Damaged", "Off", testsupport::TestFixture(QStringLiteral("reproducers/media/") + QString::fromUtf8(file)));
    AddSong("Next", "On", 1.0);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    ASSERT_TRUE(window->ShowIsRunning);
    Run(1.5);  // past the damaged frame, at 1.0 s
    EXPECT_EQ(window->IndexOfPlayingSong, 0);
    EXPECT_NEAR(window->SoundingPlayer()->Position(), 1.5, 0.01);
    Run(1.0);
    EXPECT_EQ(window->IndexOfPlayingSong, 1);
    EXPECT_NEAR(window->SoundingPlayer()->Position(), 2.5 - double(kDecoded) / kSampleRate, 0.01);
    Run(1.0);  // the next song stops at its end
    EXPECT_FALSE(Noticed().contains(QStringLiteral("ended early"))) << Noticed().toStdString();
    EXPECT_EQ(Counts(), QStringList({"1", "1"}));
    EXPECT_FALSE(window->ShowIsRunning);
  }
}

namespace {

// The same show on a real X server under a window manager (scripts/test.sh
// runs these under Xvfb and openbox; elsewhere they skip themselves).
class ShowUnderWindowManager : public ShowGoesOnTest {
 protected:
  void SetUp() override {
    ShowGoesOnTest::SetUp();
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    if (testsupport::RootWindowList("_NET_SUPPORTING_WM_CHECK").empty()) GTEST_SKIP() << "needs a window manager";
  }
  // The main window at its design's size, the active window.
  void InFront() {
    window->setGeometry(40, 60, RunWindow::DesignWidth, RunWindow::DesignHeight);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  // In front, with three songs (the first two ending as `ending`) of which
  // the second's file is gone; the real windows tell what fails.
  void InFrontWithTheSecondSongGone(const QString& ending) {
    InFront();
    if (HasFatalFailure()) return;
    AddSong("First", ending, 0.5);
    AddSong("Gone", ending, 0.5);
    AddSong("Third", "On", 3.0);
    ASSERT_TRUE(QFile::remove(SongPath(1)));
    platform::Dialogs::SetResponder(nullptr);
  }
};

// Which of our windows each key typed at the keyboard reached.
class KeyWatcher : public QObject {
 public:
  KeyWatcher() { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress)
      if (auto* widget = qobject_cast<QWidget*>(watched))
        reached.emplace_back(static_cast<QKeyEvent*>(event)->key(), widget->window());
    return false;
  }
  bool Reached(int key, const QWidget* window) const {
    for (const auto& [k, w] : reached)
      if (k == key && w == window) return true;
    return false;
  }
  bool ReachedOther(const QWidget* window) const {
    for (const auto& [k, w] : reached)
      if (w != window) return true;
    return false;
  }
  std::vector<std::pair<int, const QWidget*>> reached;
};

bool TypeKey(const char* key) {
  return testsupport::RunProgram(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}) == 0;
}

}  // namespace

// The notice of a song passed over, shown while the show goes on by itself:
// above the main window and on the screen, never the active window, and the
// keys typed at the keyboard (Return, the space bar that stops the show) go
// on reaching the main window, not the notice's OK.
TEST_F(ShowUnderWindowManager, TheNoticeOfASongPassedOverStaysAboveTheMainWindowAndLeavesItTheKeys) {
  InFrontWithTheSecondSongGone("Off");
  if (HasFatalFailure()) return;
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(0.6);
  ASSERT_EQ(window->IndexOfPlayingSong, 2) << "the show went on past the missing song";
  QPointer<StageNotice> notice = StageNotice::Open();
  ASSERT_TRUE(notice);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
  EXPECT_TRUE(notice->BigText->text().contains(QStringLiteral("Gone")));
  const auto above = [&] {
    const int main = testsupport::StackingPosition(window);
    return main >= 0 && testsupport::StackingPosition(notice) > main;
  };
  EXPECT_TRUE(QTest::qWaitFor(above, 5000)) << "the notice is below the main window";
  QTest::qWait(300);  // whatever the window manager does on mapping it is done
  EXPECT_TRUE(above());
  EXPECT_TRUE(window->screen()->availableGeometry().contains(notice->frameGeometry()));
  EXPECT_EQ(testsupport::ActiveWindow(), window->winId());
  EXPECT_EQ(QApplication::activeWindow(), window);

  KeyWatcher keys;
  ASSERT_TRUE(TypeKey("Return")) << "xdotool is missing";
  EXPECT_TRUE(QTest::qWaitFor([&] { return keys.Reached(Qt::Key_Return, window); }, 5000));
  QTest::qWait(100);
  EXPECT_FALSE(keys.ReachedOther(window));
  EXPECT_EQ(StageNotice::Open(), notice.data()) << "Return closed the notice";
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->isVisible());
  Run(0.2);
  EXPECT_TRUE(window->ShowIsRunning);

  // The space bar stops the show, as it does without the notice.
  ASSERT_TRUE(TypeKey("space"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return keys.Reached(Qt::Key_Space, window); }, 5000));
  Run(0.05);
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_FALSE(keys.ReachedOther(window));
  EXPECT_TRUE(notice && notice->isVisible()) << "the notice stays in sight until its OK";
  EXPECT_TRUE(above());
  platform::Dialogs::SetResponder(responder);
  delete notice.data();
}

// With the show stopped, the musician goes down the playlist with the arrow
// keys onto a song whose file is gone: that is told at the foot of the
// screen, and the keyboard stays with the main window, so the next arrow key
// moves on and the space bar starts the song chosen, as on any other row.
// The notice goes once a song that can be opened is chosen.
TEST_F(ShowUnderWindowManager, ASongThatCannotBeOpenedWhenChosenIsToldWithoutTakingTheKeys) {
  InFrontWithTheSecondSongGone("On");
  if (HasFatalFailure()) return;
  window->Playlist->SetListIndex(0);
  window->Playlist->setFocus();
  Run(0.05);

  KeyWatcher keys;
  const auto downs = [&] {
    return std::count_if(keys.reached.begin(), keys.reached.end(),
                         [&](const auto& key) { return key.first == Qt::Key_Down && key.second == window; });
  };
  ASSERT_TRUE(TypeKey("Down")) << "xdotool is missing";
  ASSERT_TRUE(QTest::qWaitFor([&] { return downs() == 1; }, 5000));
  Run(0.05);
  ASSERT_EQ(window->Playlist->ListIndex(), 1);
  QPointer<StageNotice> notice = StageNotice::Open();
  EXPECT_TRUE(notice && notice->BigText->text().contains(QStringLiteral("Gone")))
      << "the song that cannot be opened is not told in the stage notice";
  QTest::qWait(300);  // whatever the window manager does on mapping a window is done
  EXPECT_EQ(testsupport::ActiveWindow(), window->winId()) << "the message took the keyboard";

  ASSERT_TRUE(TypeKey("Down"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return downs() == 2; }, 3000)) << "the next arrow key did not reach the main window";
  Run(0.05);
  EXPECT_EQ(window->Playlist->ListIndex(), 2);
  EXPECT_FALSE(StageNotice::Open()) << "the notice of the song left stays up";
  ASSERT_TRUE(TypeKey("space"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return keys.Reached(Qt::Key_Space, window); }, 3000));
  Run(0.05);
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 2);

  window->StopButtonPressed();
  Run(0.05);
  platform::Dialogs::SetResponder(responder);
  delete notice.data();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<GeneralAlertBox*>(w)) delete w;
}

// During a show the musician makes the lyrics bigger (which saves them to the
// song's lyric file) on a disk that is full: the failure is told in the stage
// notice, and the keyboard stays with the main window, so the space bar that
// follows stops the show rather than closing a message.
TEST_F(ShowUnderWindowManager, ALyricFileThatCannotBeSavedDuringAShowIsToldWithoutTakingTheKeys) {
  InFront();
  if (HasFatalFailure()) return;
  AddSong("Ballad", "On", 3.0);
  WriteSongLyrics("Ballad", {{0.0, "First line"}, {1.0, "Second line"}});
  platform::Dialogs::SetResponder(nullptr);  // the real windows
  window->Playlist->SetListIndex(0);
  window->Playlist->setFocus();
  Run(0.05);
  window->PlayButtonPressed();
  Run(0.2);
  ASSERT_TRUE(window->ShowIsRunning);

  const auto told = [] {
    if (StageNotice::Open()) return true;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<GeneralAlertBox*>(w) && w->isVisible()) return true;
    return false;
  };
  {
    const testsupport::FileSizeLimit full(16);
    ASSERT_TRUE(TypeKey("ctrl+equal")) << "xdotool is missing";
    ASSERT_TRUE(QTest::qWaitFor(told, 5000)) << "the lyrics were saved, or nothing was told";
  }
  Run(0.05);
  QPointer<StageNotice> notice = StageNotice::Open();
  EXPECT_TRUE(notice && notice->BigText->text().contains(QStringLiteral("Could not save the lyric file")))
      << "the failed save is not told in the stage notice";
  QTest::qWait(300);  // whatever the window manager does on mapping a window is done
  EXPECT_EQ(testsupport::ActiveWindow(), window->winId()) << "the message took the keyboard";
  EXPECT_TRUE(window->ShowIsRunning);

  KeyWatcher keys;
  ASSERT_TRUE(TypeKey("space"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return keys.Reached(Qt::Key_Space, window); }, 3000))
      << "the space bar did not reach the main window";
  Run(0.05);
  EXPECT_FALSE(window->ShowIsRunning) << "the space bar did not stop the show";

  if (window->ShowIsRunning) window->StopButtonPressed();
  Run(0.05);
  platform::Dialogs::SetResponder(responder);
  delete notice.data();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<GeneralAlertBox*>(w)) delete w;
}
