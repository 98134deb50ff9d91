// The notices and informing boxes as the musician sees them, on a real X
// server with a window manager (scripts/test.sh runs this under Xvfb and
// openbox at 1920 x 1080, and at 1366 x 768 with the program at 150 %;
// elsewhere it skips): each box whole within the screen's free area, its OK
// button included, and what the screen shows at its place is its text on its
// light ground, as the root window's capture holds it.
#include <gtest/gtest.h>

#include <csignal>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <functional>
#include <memory>

#include "app/ui/AlertWindows.h"
#include "app/ui/AudioFolderWindow.h"
#include "app/ui/DeviceNotices.h"
#include "platform/media/AudioOutput.h"
#include "platform/ui/Dialogs.h"
#include "playlist/ui/SongDatabaseMessage.h"
#include "tests/support/WindowManager.h"
#include "ui/controls/StageWindows.h"
#include "tests/support/windows/RootPixels.h"
#include "tests/support/ChildProgram.h"

namespace {

using platform::media::OutputState;
using platform::media::OutputStatus;
using platform::media::SoundOutputChange;

OutputStatus LostStatus() {
  OutputStatus status;
  status.state = OutputState::Lost;
  status.reason = QStringLiteral("the audio server (JACK) has ended");
  return status;
}

QString Text(const QRect& r) {
  return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

using testsupport::OnScreen;

// The depth of an X window (xwininfo), 0 when it cannot be read; `id` 0 is
// the root window.
int Depth(WId id) {
  QByteArray said;
  if (testsupport::RunProgram(QStringLiteral("xwininfo"),
                              id ? QStringList{QStringLiteral("-id"), QString::number(id)} : QStringList{QStringLiteral("-root")},
                              5000, &said) < 0)
    return 0;
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Depth: (\\d+)")).match(QString::fromLocal8Bit(said));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void Screenshot(QScreen* screen, const QString& name) {
  const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOTS");
  if (folder.isEmpty()) return;
  const QSize size = screen->size() * screen->devicePixelRatio();
  screen->grabWindow(0).save(
      QDir(folder).filePath(QStringLiteral("notice-%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
}

class NoticesUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    if (testsupport::RootWindowList("_NET_SUPPORTING_WM_CHECK").empty()) GTEST_SKIP() << "needs a window manager";
    platform::Dialogs::SetResponder(nullptr);
    platform::Dialogs::SetAlertSound([] {});
    // The stage: a window in front with the keyboard, as the main window is.
    front = std::make_unique<QWidget>();
    front->setWindowTitle(QStringLiteral("Stage"));
    // Dark, as a stage is: the alerts' light ground tells apart from it.
    QPalette dark = front->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 60));
    front->setPalette(dark);
    front->setAutoFillBackground(true);
    front->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(60, 60, -60, -60));
    front->show();
    front->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(front.get()));
  }
  void TearDown() override {
    CloseStageNotice();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    front.reset();
  }

  // The box on the screen: framed and settled by the window manager, whole
  // within the free area with its texts and its button, and drawn there.
  void ExpectWholeAndDrawn(QWidget* box, const std::vector<QLabel*>& texts, QPushButton* ok, const QString& name) {
    ASSERT_TRUE(testsupport::WaitUntilFramed(box)) << "the window manager had not yet framed the box";
    QScreen* screen = box->screen();
    const QRect area = screen->availableGeometry();
    const QRect frame = testsupport::FrameOf(box);
    const QRect own = OnScreen(box);
    SCOPED_TRACE(QStringLiteral("%1: %2 (own %3) on %4").arg(name, Text(frame), Text(own), Text(area)).toStdString());
    std::printf("%s: frame %s, own %s, in %s\n", qPrintable(name), qPrintable(Text(frame)), qPrintable(Text(own)),
                qPrintable(Text(area)));
    EXPECT_TRUE(area.contains(frame)) << "past the screen's free area";
    // And in the X server's own pixels, which at 150 % the program's rounded
    // coordinates can miss by a row.
    const QRect serverArea = testsupport::ServerWorkArea();
    const QRect serverFrame = testsupport::ServerFrame(box);
    if (!serverArea.isEmpty() && !serverFrame.isEmpty()) {
      EXPECT_TRUE(serverArea.contains(serverFrame))
          << "on the X server: " << Text(serverFrame).toStdString() << " on " << Text(serverArea).toStdString();
    }
    // Every text whole inside the box, the OK button too, and on the screen.
    for (QLabel* text : texts) {
      const QStringList lines = platform::Dialogs::TextLines(*text);
      const int needed = QFontMetrics(text->font()).lineSpacing() * int(lines.size());
      EXPECT_GE(text->contentsRect().height(), needed - 1) << "cut: " << text->text().toStdString();
      EXPECT_TRUE(own.contains(OnScreen(text))) << "outside the box: " << text->text().toStdString();
    }
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(own.contains(OnScreen(ok))) << "OK outside the box: " << Text(OnScreen(ok)).toStdString();
    EXPECT_TRUE(area.contains(OnScreen(ok))) << "OK off the screen: " << Text(OnScreen(ok)).toStdString();

    // Without a compositor a window of a visual with alpha shows its clear
    // pixels black: the box has the screen's own depth.
    EXPECT_EQ(Depth(box->winId()), Depth(0));
    // What the X server shows where the box is: its light ground, the dark
    // strokes of its first text, and the face of its button.
    QString why;
    EXPECT_TRUE(testsupport::ScreenShowsAlert(box, texts.front(), ok, &why)) << "the screen does not show it: " << why.toStdString();
    Screenshot(screen, name);
  }

  std::unique_ptr<QWidget> front;
};

}  // namespace

// The notice that the sound output was lost and the show stopped: the
// longest of the device notices, at the foot of the screen.
TEST_F(NoticesUnderWindowManager, TheLostSoundOutputsNoticeIsWholeOnTheScreenAndDrawnThere) {
  DeviceNotices::TellSoundOutput(SoundOutputChange::Lost, LostStatus(), true);
  StageNotice* notice = StageNotice::Open();
  ASSERT_NE(notice, nullptr);
  ExpectWholeAndDrawn(notice, {notice->BigText, notice->SmallText}, notice->CancelButton, QStringLiteral("sound-lost"));
  // The stage keeps the keyboard.
  EXPECT_EQ(QApplication::activeWindow(), front.get());
}

// A notice up at the foot of the screen that a longer one replaces grows
// there: it stays whole on the screen rather than reach past its foot.
TEST_F(NoticesUnderWindowManager, ANoticeThatGrowsWhileUpStaysWholeOnTheScreen) {
  DeviceNotices::TellSerialLine(DeviceNotices::LineChange::Lost, false, true);
  StageNotice* notice = StageNotice::Open();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(testsupport::WaitUntilFramed(notice));
  DeviceNotices::TellSoundOutput(SoundOutputChange::Lost, LostStatus(), true);
  ASSERT_EQ(StageNotice::Open(), notice);
  EXPECT_TRUE(notice->BigText->text().startsWith(QStringLiteral("The sound output was lost")));
  ExpectWholeAndDrawn(notice, {notice->BigText, notice->SmallText}, notice->CancelButton,
                      QStringLiteral("grown-while-up"));
}

// The sound output back after its loss: the shorter word takes the loss's
// place and the box shrinks to it again, with no blank gap under its texts,
// whole at the foot of the screen.
TEST_F(NoticesUnderWindowManager, ANoticeThatAShorterOneReplacesShrinksBackToIt) {
  DeviceNotices::TellSoundOutput(SoundOutputChange::Lost, LostStatus(), true);
  StageNotice* notice = StageNotice::Open();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(testsupport::WaitUntilFramed(notice));
  const int lostHeight = notice->height();
  platform::media::OutputStatus back;
  back.state = OutputState::Open;
  back.device = QStringLiteral("system:playback");
  DeviceNotices::TellSoundOutput(SoundOutputChange::Back, back, true);
  ASSERT_EQ(StageNotice::Open(), notice);
  ASSERT_TRUE(notice->BigText->text().startsWith(QStringLiteral("The sound output is back")));
  // A loaded machine's window manager may take a while to give the new size.
  (void)QTest::qWaitFor([&] { return notice->height() < lostHeight; }, 5000);
  EXPECT_LT(notice->height(), lostHeight) << "the notice kept the loss's height";
  // No more room below the second text than the design leaves under it.
  const int gap = notice->CancelButton->geometry().top() - notice->SmallText->geometry().bottom();
  EXPECT_LT(gap, 40) << "a blank gap under the text: " << gap << " px";
  ExpectWholeAndDrawn(notice, {notice->BigText, notice->SmallText}, notice->CancelButton,
                      QStringLiteral("shrunk-after-back"));
}

// The song database's messages through the stage notice that tells them: a
// damaged file rebuilt, with the path of the copy kept and the engine's
// finding, and the file locked by another program while the show goes on.
// Each grows to show it all, OK included.
TEST_F(NoticesUnderWindowManager, TheDatabasesMessagesShowWholeWithTheirOK) {
  const struct {
    const char* name;
    QString text;
    QString reason;
  } cases[] = {
      {"database-rebuilt",
       QStringLiteral("The song database was damaged and has been rebuilt from the 412 song records that could be "
                      "read; the settings of other songs are lost. The damaged file is kept as "
                      "/home/musician/.local/share/Quorvane/Song Database (damaged 2026-12-29 21.14.07).sdb.\n"
                      "database disk image is malformed"),
       QStringLiteral("database disk image is malformed")},
      {"database-locked",
       QStringLiteral("The song database is locked by another program. Play counts and song settings are kept and "
                      "written once it is free.\ndatabase is locked"),
       QStringLiteral("database is locked")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SongDatabaseMessage::Show(c.text);
    StageNotice* notice = StageNotice::Open();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
    EXPECT_FALSE(notice->isModal());
    EXPECT_TRUE(notice->SmallText->text().contains(c.reason)) << notice->SmallText->text().toStdString();
    ExpectWholeAndDrawn(notice, {notice->BigText, notice->SmallText}, notice->CancelButton,
                        QString::fromLatin1(c.name));
    CloseStageNotice();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The shared alert with a long report, replaced by a longer one while up.
TEST_F(NoticesUnderWindowManager, TheSharedAlertGrowsToItsTextsAndStaysOnTheScreen) {
  ShowAlert(QStringLiteral("Could not open the file Set.pls."), QStringLiteral("It is missing."));
  GeneralAlertBox* box = GeneralAlertBox::Shared();
  ASSERT_TRUE(testsupport::WaitUntilFramed(box));
  ShowAlert(QStringLiteral("Could not open the file /home/musician/Music/Shows/Winter Tour 2026/Second Set "
                           "(acoustic, with the strings and the choir).pls."),
            QStringLiteral("The folder it is in cannot be read: permission denied. Ask whoever set up the "
                           "machine to give the program the right to read it, then open the set again from the "
                           "File menu; until then the songs of the other sets play as usual."));
  ASSERT_EQ(GeneralAlertBox::Shared(), box);
  QPointer<GeneralAlertBox> alive = box;
  ExpectWholeAndDrawn(box, {box->BigText, box->SmallText}, box->CancelButton, QStringLiteral("shared-alert"));
  if (alive) box->CancelButton->click();
}

// A hotkey cue brings another program to the front in the middle of a show:
// the stage windows (the lyric window, dark, at the screen's foot) are then
// kept above every window, and the notice must stay above them, in sight.
TEST_F(NoticesUnderWindowManager, TheNoticeStaysAboveTheStageWindowsWhileAnotherProgramIsInFront) {
  QWidget lyrics;
  lyrics.setWindowTitle(QStringLiteral("Lyric Display"));
  lyrics.setWindowFlag(Qt::Tool, true);
  lyrics.setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
  lyrics.setAttribute(Qt::WA_ShowWithoutActivating, true);
  QPalette black = lyrics.palette();
  black.setColor(QPalette::Window, Qt::black);
  lyrics.setPalette(black);
  lyrics.setAutoFillBackground(true);
  StageWindows::Mark(&lyrics);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  lyrics.setGeometry(area.left() + 40, area.bottom() - area.height() / 2, area.width() - 80, area.height() / 2 - 40);
  lyrics.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&lyrics));

  DeviceNotices::TellSoundOutput(SoundOutputChange::Lost, LostStatus(), true);
  StageNotice* notice = StageNotice::Open();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(testsupport::WaitUntilFramed(notice));
  // Another program comes to the front: the stage windows go above every
  // window.
  testsupport::ChildProgram other(QStringLiteral("xmessage"),
                                 {QStringLiteral("-name"), QStringLiteral("OtherProgram"), QStringLiteral("-geometry"),
                                  QStringLiteral("+10+10"), QStringLiteral("Another program")});
  ASSERT_TRUE(other.Started()) << other.Error().toStdString();
  const auto activated = [] {
    return testsupport::RunProgram(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--classname"),
                                    QStringLiteral("OtherProgram"), QStringLiteral("windowactivate")}) == 0;
  };
  EXPECT_TRUE(activated());
  EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 5000))
      << "the other program never came to the front";
  ExpectWholeAndDrawn(notice, {notice->BigText, notice->SmallText}, notice->CancelButton,
                      QStringLiteral("above-the-stage-windows"));
  // A stage window shown while the other program is in front.
  lyrics.hide();
  lyrics.show();
  ExpectWholeAndDrawn(notice, {notice->BigText, notice->SmallText}, notice->CancelButton,
                      QStringLiteral("above-a-stage-window-shown-again"));
  other.End(SIGKILL, 5000);
}

// The folder and save dialogs of the first start's audio folder question,
// as the musician opens them with its buttons: each opens over the box that
// asked, as the alerts are placed, whole on the screen (left to the window
// manager, they went to the screen's top-left corner).
TEST_F(NoticesUnderWindowManager, TheAudioFolderBoxsFileDialogsOpenOverIt) {
  SetAudioFolderWindow box;
  box.show();
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  // Framed: the window manager's title bar lies around it (a window not yet
  // framed has its frame equal to itself, still where it was made).
  ASSERT_TRUE(testsupport::WaitUntilFramed(&box)) << "the window manager never framed the box";
  const struct {
    const char* name;
    QPushButton* button;
  } cases[] = {{"Choose Folder...", box.ChooseButton}, {"Create Folder...", box.CreateButton}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The box is in front again, as when the user clicks its button (the
    // window manager gives it back the focus a moment after a dialog closed).
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QRect seen;
    QRect area;
    QRect boxSeen;  // where the box stands while its dialog is up
    bool found = false;
    // The dialog runs its own loop inside the click: it is looked at, and
    // cancelled, from there.
    QTimer::singleShot(0, [&] {
      QFileDialog* dialog = nullptr;
      (void)QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
        return dialog != nullptr;
      }, 10000);
      if (!dialog) return;
      found = true;
      (void)testsupport::WaitUntilFramed(dialog);
      seen = testsupport::FrameOf(dialog);
      boxSeen = testsupport::FrameOf(&box);
      area = dialog->screen()->availableGeometry();
      Screenshot(dialog->screen(), QStringLiteral("file-dialog-%1").arg(c.button == box.ChooseButton ? 1 : 2));
      dialog->reject();
    });
    c.button->click();
    ASSERT_TRUE(found) << "no file dialog opened";
    ASSERT_TRUE(box.isVisible()) << "the box went with its dialog";
    std::printf("%s: dialog %s over %s in %s\n", c.name, qPrintable(Text(seen)), qPrintable(Text(boxSeen)),
                qPrintable(Text(area)));
    EXPECT_TRUE(area.contains(seen)) << "past the screen's free area: " << Text(seen).toStdString();
    // Centred over the box as far as the screen lets it.
    QRect want(QPoint(0, 0), seen.size());
    want.moveCenter(boxSeen.center());
    want.moveLeft(std::clamp(want.left(), area.left(), std::max(area.left(), area.right() + 1 - want.width())));
    want.moveTop(std::clamp(want.top(), area.top(), std::max(area.top(), area.bottom() + 1 - want.height())));
    EXPECT_LE((seen.topLeft() - want.topLeft()).manhattanLength(), 8)
        << "at " << Text(seen).toStdString() << ", not " << Text(want).toStdString();
  }
}

// Notices whose title is one line (a hotkey whose target is missing, a
// hotkey file that cannot be read): the reason follows the title's line,
// with no blank band of the design's three-line room between them, and the
// notice is that much shorter over the stage.
TEST_F(NoticesUnderWindowManager, ANoticeWithAOneLineTitleHasNoGapUnderIt) {
  const struct {
    const char* name;
    QString big;
    QString small;
  } cases[] = {
      {"hotkey-target-missing", QStringLiteral("The hotkey could not be sent to Keynote."),
       QStringLiteral("Keynote is not running: no window of it is open, so its keys were dropped. The show goes on; "
                      "this is told once until Keynote is found again.")},
      {"hotkey-file-unreadable", QStringLiteral("Could not open the file Opener.hks."),
       QStringLiteral("The file is either damaged, missing, or of the wrong format.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowStageNotice(NoticeCause::CueFile, c.big, c.small);
    StageNotice* notice = StageNotice::Open();
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(platform::Dialogs::TextLines(*notice->BigText).size(), 1);
    ExpectWholeAndDrawn(notice, {notice->BigText, notice->SmallText}, notice->CancelButton, QString::fromLatin1(c.name));
    const QFontMetrics big(notice->BigText->font());
    const int titleEnd = notice->BigText->geometry().top() + notice->BigText->contentsMargins().top() + big.height();
    const int reasonStart = notice->SmallText->geometry().top() + notice->SmallText->contentsMargins().top();
    EXPECT_LE(reasonStart - titleEnd, big.height()) << "a blank band of " << reasonStart - titleEnd
                                                    << " px under the title";
    // The reason and OK stay apart.
    EXPECT_LE(notice->SmallText->geometry().bottom(), notice->CancelButton->geometry().top() + 1);
    CloseStageNotice();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
