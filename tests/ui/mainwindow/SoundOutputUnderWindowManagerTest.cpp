// The sound output lost mid-song, on a real X server with a window manager
// (scripts/test.sh runs this under Xvfb and openbox; elsewhere it skips):
// the notice comes up in sight, above the main window, without taking the
// focus from it, and the show's keys still reach the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <cstdio>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/ui/AlertWindows.h"
#include "platform/widgets/ListBox.h"
#include "platform/media/AudioOutput.h"
#include "platform/ui/Dialogs.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/WindowManager.h"
#include "tests/support/windows/RootPixels.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using testsupport::ActiveWindow;
using testsupport::RootWindowList;
using testsupport::StackingPosition;

class SoundOutputUnderWindowManager : public ShowFixture {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    if (RootWindowList("_NET_SUPPORTING_WM_CHECK").empty()) GTEST_SKIP() << "needs a window manager";
    ShowFixture::SetUp();
    platform::Dialogs::SetResponder(nullptr);
  }
  void TearDown() override {
    if (window != nullptr) platform::Dialogs::SetResponder(responder);
    CloseStageNotice();
    ShowFixture::TearDown();
  }
  // The main window in front, with the keyboard, playing a show of two songs.
  void PlayAShowInFront() {
    window->setGeometry(40, 60, RunWindow::DesignWidth, RunWindow::DesignHeight);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    AddSong("First", "Off", 3.0);
    AddSong("Second", "Off", 3.0);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    Run(0.5);
    ASSERT_TRUE(window->ShowIsRunning);
  }
  // The notice, whole on the screen's free area, above the main window, and
  // drawn there: the screen shows its text and its OK.
  void ExpectInSight(StageNotice* notice) {
    const QRect frame = notice->frameGeometry(), area = window->screen()->availableGeometry();
    std::printf("the notice: %dx%d at %d,%d in %dx%d\n", frame.width(), frame.height(), frame.x(), frame.y(),
                area.width(), area.height());
    EXPECT_TRUE(window->screen()->availableGeometry().contains(notice->frameGeometry())) << "off the screen";
    EXPECT_TRUE(window->screen()->availableGeometry().contains(testsupport::OnScreen(notice->CancelButton)))
        << "its OK is off the screen";
    QString why;
    EXPECT_TRUE(testsupport::ScreenShowsAlert(notice, notice->BigText, notice->CancelButton, &why))
        << "the screen does not show the notice: " << why.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return StackingPosition(notice) > StackingPosition(window) &&
                                             StackingPosition(window) >= 0; },
                                5000))
        << "the notice is below the main window";
  }
};

}  // namespace

TEST_F(SoundOutputUnderWindowManager, TheLostOutputsNoticeIsInSightAboveTheMainWindowWhichKeepsTheFocus) {
  PlayAShowInFront();
  if (HasFatalFailure()) return;

  out->LoseDevice(QStringLiteral("the audio server (JACK) has ended"));
  Run(0.3);  // the show looks at its output four times a second
  EXPECT_FALSE(window->ShowIsRunning);
  StageNotice* notice = StageNotice::Open();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
  EXPECT_TRUE(notice->BigText->text().startsWith(QStringLiteral("The sound output was lost: ")));
  EXPECT_FALSE(notice->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // In sight: on the screen, above the main window.
  ExpectInSight(notice);
  // The main window keeps the focus, so the pedals and keys still go to the show.
  QTest::qWait(300);
  EXPECT_EQ(ActiveWindow(), window->winId());
  EXPECT_EQ(QApplication::activeWindow(), window);

  // The device back, Play goes on with the song that was playing.
  out->DeviceBack();
  Run(0.3);  // the show looks at its output four times a second
  window->PlayButtonPressed();
  Run(0.2);
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 0);
  // The word that the sound is back takes the loss's place, and stays until
  // its OK.
  ASSERT_NE(StageNotice::Open(), nullptr);
  EXPECT_TRUE(StageNotice::Open()->BigText->text().startsWith(QStringLiteral("The sound output is back")));
}

// The audio server hangs mid-song: the notice is in sight at once without
// taking the focus, the show stands; when the server answers again the
// notice says that the sound goes on, and goes by itself.
TEST_F(SoundOutputUnderWindowManager, AHungServersNoticeIsInSightAndGoesByItselfOnceTheSoundGoesOn) {
  PlayAShowInFront();
  if (HasFatalFailure()) return;

  out->StallDevice(QStringLiteral("the audio server (JACK) has stopped answering"));
  Run(0.3);  // the show looks at its output four times a second
  EXPECT_TRUE(window->ShowIsRunning);
  StageNotice* notice = StageNotice::Open();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
  EXPECT_TRUE(notice->BigText->text().startsWith(QStringLiteral("The sound has stopped: the audio server (JACK)")))
      << notice->BigText->text().toStdString();
  ExpectInSight(notice);
  QTest::qWait(300);
  EXPECT_EQ(ActiveWindow(), window->winId());

  out->DeviceBack();
  Run(0.3);
  ASSERT_NE(StageNotice::Open(), nullptr);
  EXPECT_TRUE(StageNotice::Open()->BigText->text().startsWith(QStringLiteral("The sound goes on")));
  EXPECT_TRUE(window->ShowIsRunning);
  // The shorter word takes the hang's place: the box is no taller than its
  // texts need, as tall as a notice shown afresh with them.
  QTest::qWait(300);  // the window manager has had its say
  const int replacedHeight = StageNotice::Open()->height();
  const QString big = StageNotice::Open()->BigText->text(), small = StageNotice::Open()->SmallText->text();
  Run(4.0);
  QTest::qWait(100);
  EXPECT_EQ(StageNotice::Open(), nullptr) << "the notice that the sound goes on stayed";
  EXPECT_EQ(ActiveWindow(), window->winId());
  ShowStageNotice(big, small);
  StageNotice* afresh = StageNotice::Open();
  ASSERT_NE(afresh, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(afresh));
  QTest::qWait(300);
  EXPECT_EQ(replacedHeight, afresh->height()) << "the notice kept the height of the one it replaced";
}

// A notice stands at the foot of the screen through a show that goes on
// from song to song: at every hand-over the playing song's row and the next
// one are in sight, above the notice, not hidden under it (the musician
// reads there what comes next), to the playlist's last song.
TEST_F(SoundOutputUnderWindowManager, ThePlayingAndTheNextSongsRowsStayAboveANoticeThroughTheShow) {
  // The main window as the musician has it: filling the screen.
  window->showMaximized();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::qWait(500);  // the window manager has maximised it
  // More songs than the playlist shows at once, on either screen.
  const int songs = window->Playlist->height() / std::max(1, window->Playlist->DefaultRowHeight()) + 10;
  for (int i = 0; i < songs; ++i) AddSong(QStringLiteral("Song %1").arg(i + 1), "Off", 1.0);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(0.2);
  ASSERT_TRUE(window->ShowIsRunning);
  ShowStageNotice(NoticeCause::PassedOverSong, QStringLiteral("Could not open the file Interlude.wav."),
                  QStringLiteral("The show went on with the next song that can be played."));
  StageNotice* notice = StageNotice::Open();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
  QTest::qWait(500);  // framed and placed by the window manager
  (void)QTest::qWaitFor([notice] { return notice->frameGeometry().contains(notice->geometry()); }, 6000);
  const QRect covered = notice->frameGeometry();
  const QRect list(window->Playlist->mapToGlobal(QPoint(0, 0)), window->Playlist->size());
  std::printf("the notice %dx%d at %d,%d over the playlist %dx%d at %d,%d\n", covered.width(), covered.height(),
              covered.x(), covered.y(), list.width(), list.height(), list.x(), list.y());
  ASSERT_TRUE(covered.intersects(list)) << "the notice does not stand over the playlist here";
  // To the last hand-over, into the last but one song with the last next.
  int handOvers = 0;
  for (int playing = 0; playing < songs - 1 && window->ShowIsRunning; ++playing) {
    ASSERT_EQ(window->IndexOfPlayingSong, playing);
    for (int row : {playing, playing + 1}) {
      const QRect cell = window->Playlist->CellBounds(row, PlaylistRow::Song);
      // The whole row, every column of it.
      const QRect onScreen(list.left(), window->Playlist->mapToGlobal(cell.topLeft()).y(), list.width(), cell.height());
      SCOPED_TRACE(QStringLiteral("playing %1, row %2 at %3,%4, the list scrolled to %5")
                       .arg(playing).arg(row).arg(onScreen.x()).arg(onScreen.y())
                       .arg(window->Playlist->ScrollPosition()).toStdString());
      ASSERT_FALSE(cell.isEmpty()) << "the row is out of the list's sight";
      EXPECT_TRUE(list.contains(onScreen)) << "the row is cut by the list's foot";
      EXPECT_FALSE(onScreen.intersects(notice->frameGeometry())) << "the row is hidden under the notice";
    }
    if (HasFailure()) break;
    Run(1.0);  // the next song takes over
    ++handOvers;
  }
  EXPECT_EQ(handOvers, songs - 1);
  window->StopButtonPressed();
}
