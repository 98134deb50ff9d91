// The stage told of a lost serial line while a show plays: the foot
// controller's line (with the light interface on it, or without) is a
// pseudo-terminal whose far end is hung up to lose it; a new one under the
// controller's name brings it back. The show plays on the hand clock with a
// light show, and the notices are read where the dialogs seam records them,
// or on the screen under a window manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/ui/AlertWindows.h"
#include "engine/PedalCueTables.h"
#include "footcontroller/PedalMapping.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "lighting/LightFrames.h"
#include "lighting/LightOutputState.h"
#include "platform/SerialPort.h"
#include "platform/SerialPortList.h"
#include "platform/Timer.h"
#include "platform/ui/Dialogs.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/PtyPair.h"
#include "tests/support/WindowManager.h"
#include "tests/support/windows/RootPixels.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

const QString kLostBoth = QStringLiteral("The light interface and the foot controller are lost.");
const QString kBackBoth = QStringLiteral("The light interface and the foot controller are back.");
const QString kLostPedals = QStringLiteral("The foot controller is lost.");
const QString kBackPedals = QStringLiteral("The foot controller is back.");

// One line of a light show at `seconds`: channels 1, 2, ... at `values`,
// at once, the other channels left as they are.
QByteArray LightShowLine(const char* name, double seconds, const std::vector<int>& values) {
  QStringList fields{QString::fromLatin1(name), QStringLiteral("00:00:%1").arg(seconds, 6, 'f', 3, QLatin1Char('0'))};
  for (size_t c = 0; c < 32; ++c) fields << (c < values.size() ? QString::number(values[c]) : QStringLiteral("999"));
  fields << QString::number(seconds);
  for (int c = 1; c <= 32; ++c) fields << QStringLiteral("0");
  fields << QStringLiteral("0") << QStringLiteral("0");
  return fields.join(QLatin1Char('\t')).toLatin1() + '\r';
}
// Channel 1 alone at `value`.
QByteArray LightShowLine(const char* name, double seconds, int value) {
  return LightShowLine(name, seconds, std::vector<int>{value});
}

class SerialLineNotice : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    Connect(portName);
  }
  void TearDown() override {
    if (window) delete window->FootControllerStatusPalette;
    platform::SerialPortList::Install(nullptr);
    ShowFixture::TearDown();
  }

  // The controller named `portName` is the only one listed; the first check
  // of the port list connects it.
  void Connect(const char* portName) {
    pty = std::make_unique<testsupport::PtyPair>();
    ASSERT_TRUE(pty->IsOpen());
    ports.ports = {{"ttyS0", "/dev/quorvane-no-such-port"}, {QString::fromLatin1(portName), pty->PortName()}};
    platform::SerialPortList::Install(&ports);
    for (int i = 1; i <= 32; ++i) app.Channel[i] = i;
    GlobalMethods::LoadButtonMapping();
    if (!window->FootControllerStatusPalette) window->FootControllerStatusPalette = new FootControllerStatusWindow;
    window->WindowIsActive = true;
    // As the opening arms it with automatic reconnection on.
    window->ConnectFootController->SetMode(platform::Timer::ModeMultiple);
    Run(2.0);
    ASSERT_TRUE(window->PortTest);
    Written();
  }

  // A 30 s song whose light show sets channel 1 to 100 at 0.2 s and to 200
  // at 7 s, playing.
  void PlayShow() {
    AddSong("Long", "Off", 30.0);
    const QString lights = testsupport::WriteFile(
        QStringLiteral("Lightshows/Long.lsh"),
        "Version=6\r" + LightShowLine("Up", 0.2, 100) + LightShowLine("Higher", 7.0, 200));
    window->Playlist->SetCell(0, PlaylistRow::LightshowFilename, MakeSavedFileReference(platform::FolderItem(lights)));
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    ASSERT_TRUE(window->ShowIsRunning);
  }

  // The far end hangs up, as a pulled cable does; the port reports it when
  // it next reads.
  void HangUp() {
    pty->CloseMaster();
    QElapsedTimer guard;
    guard.start();
    while (window->PortTest && guard.elapsed() < 5000) {
      window->Serial1->Port().waitForReadyRead(50);
      QCoreApplication::processEvents();
    }
    ASSERT_FALSE(window->PortTest) << "the hang-up was never seen";
  }
  // The controller is there again, on a new device under its name.
  void PlugBack() {
    pty = std::make_unique<testsupport::PtyPair>();
    ASSERT_TRUE(pty->IsOpen());
    ports.ports.last().location = pty->PortName();
  }

  // The stage notices shown so far: the first text of each.
  QStringList Notices() const {
    QStringList texts;
    for (const platform::Dialogs::Shown& shown : responder->shown)
      if (shown.window == QStringLiteral("StageNotice")) texts << shown.texts.value(0);
    return texts;
  }
  QString StatusTitle() { return window->FootControllerStatusPalette->windowTitle(); }
  QByteArray Written() { return pty->ReadAvailable(100); }

  // The controller's port: the one with the light interface card unless a
  // test says otherwise before SetUp.
  const char* portName = "usbserial-QX7001";
  std::unique_ptr<testsupport::PtyPair> pty;
  platform::FixedSerialPortList ports;
};

// Whether a label's text, wrapped, fits in the label as it is drawn.
bool Fits(const QLabel* label) {
  const QRect room = label->contentsRect();
  const QRect needed =
      QFontMetrics(label->font()).boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, label->text());
  return needed.width() <= room.width() && needed.height() <= room.height();
}

// The two controllers: the line of the one with the light interface card
// carries the lights too, and its notices name both.
struct LineKind {
  const char* port;
  bool card;
  QString lost, back;
};
void PrintTo(const LineKind& kind, std::ostream* os) { *os << kind.port; }
const LineKind kLineKinds[] = {
    {"usbserial-QX7001", true, kLostBoth, kBackBoth},
    {"usbserial-QF4400C", false, kLostPedals, kBackPedals},
};

class SerialLineKinds : public SerialLineNotice, public testing::WithParamInterface<LineKind> {
 protected:
  void SetUp() override {
    portName = GetParam().port;
    SerialLineNotice::SetUp();
  }
};

INSTANTIATE_TEST_SUITE_P(Controllers, SerialLineKinds, testing::ValuesIn(kLineKinds),
                         [](const testing::TestParamInfo<LineKind>& info) {
                           return std::string(info.param.card ? "WithTheLightInterface" : "PedalsOnly");
                         });

TEST_P(SerialLineKinds, ALineLostWhileTheShowPlaysIsToldOnceAndItsReturnOnceAndTheLightsGoOnOnIt) {
  const LineKind& c = GetParam();
  ASSERT_EQ(GlobalMethods::FootControllerHasLumivexCard, c.card);
  PlayShow();
  Run(0.5);
  ASSERT_TRUE(Written().contains(LightFrames::SerialLightFrame(1, 100, c.card))) << "the first cue went out";
  EXPECT_TRUE(Notices().isEmpty());

  HangUp();
  EXPECT_EQ(Notices(), QStringList{c.lost});
  StageNotice* notice = StageNotice::Open();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->SmallText->text().contains(QStringLiteral("The show goes on; ")));
  EXPECT_TRUE(notice->SmallText->text().endsWith(QStringLiteral(" by themselves.")) ||
              notice->SmallText->text().endsWith(QStringLiteral(" by itself.")));
  EXPECT_TRUE(Fits(notice->BigText) && Fits(notice->SmallText)) << notice->SmallText->text().toStdString();
  EXPECT_EQ(StatusTitle(), "Foot Controller Button Status (not connected)");
  // The show goes on; the checks that find no line tell nothing more.
  Run(1.0);
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(Notices().size(), 1);

  // Back: the next check connects it, and the check after, finding it
  // still open, tells so, in place of the loss.
  PlugBack();
  Run(1.0);
  ASSERT_TRUE(window->PortTest);
  EXPECT_EQ(StatusTitle(), "Foot Controller Button Status");
  EXPECT_EQ(Notices().size(), 1) << "not yet: the line has not held";
  Run(2.0);
  EXPECT_EQ(Notices(), (QStringList{c.lost, c.back}));
  EXPECT_EQ(StageNotice::Open(), notice) << "the same notice, its texts replaced";
  EXPECT_TRUE(Fits(notice->BigText) && Fits(notice->SmallText)) << notice->SmallText->text().toStdString();

  // The light show's next cue (at 7 s of the song) reaches the lights on
  // the line that is back; nothing more is told.
  Run(4.0);
  EXPECT_TRUE(Written().contains(LightFrames::SerialLightFrame(1, 200, c.card)));
  EXPECT_EQ(Notices().size(), 2);
  EXPECT_TRUE(window->ShowIsRunning);
}

// The cues that fire while the line is gone reach the lights when it comes
// back: the first bytes on it are one pass of every channel at its level,
// the cue's values among them (in both copies, as every pass goes), before
// the fog machine's set-up.
TEST_P(SerialLineKinds, ALineThatComesBackIsGivenEveryChannelsLevelFirst) {
  const bool card = GetParam().card;
  AddSong("Long", "Off", 30.0);
  const QString lights = testsupport::WriteFile(
      QStringLiteral("Lightshows/Long.lsh"),
      "Version=6\r" + LightShowLine("Up", 0.2, {100, 999, 30}) + LightShowLine("Gone", 2.0, {150, 60}) +
          LightShowLine("Later", 20.0, 10));
  window->Playlist->SetCell(0, PlaylistRow::LightshowFilename, MakeSavedFileReference(platform::FolderItem(lights)));
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  Run(0.5);
  ASSERT_TRUE(Written().contains(LightFrames::SerialLightFrame(3, 30, card)));

  HangUp();
  Run(2.0);  // the cue at 2 s fires with the line gone
  PlugBack();
  for (int ms = 0; ms < 4000 && !window->PortTest; ++ms) Run(0.001);
  ASSERT_TRUE(window->PortTest);
  QByteArray state;
  for (int c = 1; c <= 32; ++c)
    state += LightFrames::SerialLightFrame(c, c == 1 ? 150 : c == 2 ? 60 : c == 3 ? 30 : 0, card);
  const QByteArray written = Written();
  EXPECT_TRUE(written.startsWith(state + state)) << written.left(int(state.size())).toHex().toStdString();
  EXPECT_GT(written.size(), 2 * state.size()) << "the fog machine's set-up follows";
  // Nothing more until the next cue.
  Run(2.0);
  EXPECT_TRUE(Written().isEmpty());
  EXPECT_TRUE(window->ShowIsRunning);
}

TEST_F(SerialLineNotice, ALineThatFlapsGivesOneNoticeOfItsLossAndOneOfItsReturn) {
  PlayShow();
  Run(0.5);
  HangUp();
  ASSERT_EQ(Notices(), QStringList{kLostBoth});
  // Three times back at a check and lost again before the next.
  for (int i = 0; i < 3; ++i) {
    PlugBack();
    Run(2.0);
    ASSERT_TRUE(window->PortTest) << i;
    HangUp();
  }
  Run(2.0);
  EXPECT_EQ(Notices(), QStringList{kLostBoth});
  PlugBack();
  Run(4.0);
  ASSERT_TRUE(window->PortTest);
  EXPECT_EQ(Notices(), (QStringList{kLostBoth, kBackBoth}));
  EXPECT_TRUE(window->ShowIsRunning);
}

// With no show playing the status window alone says so, as it always has;
// a loss told during the show is told back even when the show has ended.
TEST_F(SerialLineNotice, ALineLostWhileNoShowPlaysIsLeftToTheStatusWindow) {
  HangUp();
  EXPECT_EQ(StatusTitle(), "Foot Controller Button Status (not connected)");
  PlugBack();
  Run(4.0);
  ASSERT_TRUE(window->PortTest);
  EXPECT_EQ(StatusTitle(), "Foot Controller Button Status");

  // Lost idle, back while a show plays: no loss was told, so no return is.
  HangUp();
  PlayShow();
  PlugBack();
  Run(4.0);
  ASSERT_TRUE(window->PortTest);
  EXPECT_TRUE(Notices().isEmpty());

  // Lost while it plays, back after it stopped.
  HangUp();
  ASSERT_EQ(Notices(), QStringList{kLostBoth});
  window->StopButtonPressed();
  Run(0.2);
  ASSERT_FALSE(window->ShowIsRunning);
  PlugBack();
  Run(4.0);
  EXPECT_EQ(Notices(), (QStringList{kLostBoth, kBackBoth}));
}

// The return takes the place of its own loss notice, or of none; another
// notice that came since stays as it is, on top.
TEST_F(SerialLineNotice, TheReturnNeverCoversAnotherNotice) {
  PlayShow();
  Run(0.5);
  HangUp();
  ASSERT_EQ(Notices(), QStringList{kLostBoth});
  // A song passed over says so in the notice.
  const QString passedOver = QStringLiteral("Could not open the file Gone.wav.");
  ShowStageNotice(passedOver, QStringLiteral("The file is missing."));
  PlugBack();
  Run(4.0);
  ASSERT_TRUE(window->PortTest);
  EXPECT_EQ(Notices(), (QStringList{kLostBoth, passedOver}));
  ASSERT_NE(StageNotice::Open(), nullptr);
  EXPECT_EQ(StageNotice::Open()->BigText->text(), passedOver);

  // Lost again: on top, the notice of the song passed over waits beneath it
  // and comes back with the loss's OK.
  HangUp();
  ASSERT_EQ(Notices().size(), 3);
  StageNotice::Open()->CancelButton->click();
  ASSERT_NE(StageNotice::Open(), nullptr);
  EXPECT_EQ(StageNotice::Open()->BigText->text(), passedOver);
  // Both notices closed by the musician: the return comes in a notice of its own.
  StageNotice::Open()->CancelButton->click();
  ASSERT_EQ(StageNotice::Open(), nullptr);
  PlugBack();
  Run(4.0);
  EXPECT_EQ(Notices(), (QStringList{kLostBoth, passedOver, kLostBoth, passedOver, kBackBoth}));
  EXPECT_NE(StageNotice::Open(), nullptr);
}

// The far end stops reading with the cable in (the light interface hangs):
// the show's frames fill the line until the system takes no more, and the
// line is dropped and told lost; while the far end still reads nothing it
// stays lost, however often it is connected again. Once the far end reads
// again the line comes back on the port still listed, its return takes the
// loss's place on the stage, and the light show's frames go on on it.
TEST_F(SerialLineNotice, ALineWhoseFarEndStopsReadingComesBackWhenItReadsAgain) {
  // Every channel changes every 50 ms for 30 s: a full pass, twice, each time.
  QByteArray show = "Version=6\r";
  for (int i = 1; i < 600; ++i) show += LightShowLine("Step", 0.05 * i, std::vector<int>(32, i % 2 ? 10 : 20));
  AddSong("Busy", "Off", 30.0);
  const QString lights = testsupport::WriteFile(QStringLiteral("Lightshows/Busy.lsh"), show);
  window->Playlist->SetCell(0, PlaylistRow::LightshowFilename, MakeSavedFileReference(platform::FolderItem(lights)));
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  Run(0.5);
  ASSERT_FALSE(Written().isEmpty()) << "the show's frames went out";

  // Nothing is read from here on. The check that finds the line holding
  // what it was given drops it (and connects it again at once: its port is
  // still listed).
  for (int step = 0; step < 1000 && Notices().isEmpty(); ++step) Run(0.01);
  ASSERT_EQ(Notices(), QStringList{kLostBoth}) << "a line that takes nothing was never dropped";
  Run(6.0);
  EXPECT_EQ(Notices(), QStringList{kLostBoth}) << "told back while its far end still reads nothing";
  EXPECT_TRUE(window->ShowIsRunning);

  // The far end reads again.
  for (int step = 0; step < 100 && Notices().size() < 2; ++step) {
    Run(0.1);
    Written();
  }
  EXPECT_TRUE(window->PortTest);
  EXPECT_EQ(StatusTitle(), "Foot Controller Button Status");
  EXPECT_EQ(Notices(), (QStringList{kLostBoth, kBackBoth}));
  ASSERT_NE(StageNotice::Open(), nullptr);
  EXPECT_EQ(StageNotice::Open()->BigText->text(), kBackBoth) << "the loss is still up";
  // The show's frames go on on it: the passes of the cues that follow.
  Written();
  Run(0.5);
  const QByteArray resumed = Written();
  EXPECT_TRUE(resumed.contains(LightFrames::SerialLightFrame(32, 10, true)) &&
              resumed.contains(LightFrames::SerialLightFrame(32, 20, true)))
      << resumed.size() << " bytes";
  EXPECT_TRUE(window->ShowIsRunning);
}

// Without automatic reconnection no check follows: the menu command's
// connection tells of the return at once.
TEST_F(SerialLineNotice, WithoutAutomaticReconnectionTheMenuCommandTellsTheReturnAtOnce) {
  PlayShow();
  Run(0.5);
  window->ConnectFootController->SetMode(platform::Timer::ModeOff);
  HangUp();
  ASSERT_EQ(Notices(), QStringList{kLostBoth});
  const QLabel* why = StageNotice::Open()->SmallText;
  EXPECT_TRUE(why->text().endsWith(QStringLiteral("reconnect them from the File menu."))) << why->text().toStdString();
  EXPECT_TRUE(Fits(why));
  PlugBack();
  Run(4.0);
  EXPECT_FALSE(window->PortTest);
  window->FileReconnectFootController_Action();
  ASSERT_TRUE(window->PortTest);
  EXPECT_EQ(Notices(), (QStringList{kLostBoth, kBackBoth}));
}

// --- under a window manager -------------------------------------------------
//
// scripts/test.sh runs these on Xvfb with openbox managing the windows;
// without an X display and a window manager they are skipped.

class SerialLineUnderWindowManager : public SerialLineNotice {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    if (testsupport::RootWindowList("_NET_SUPPORTING_WM_CHECK").empty()) GTEST_SKIP() << "needs a window manager";
    SerialLineNotice::SetUp();
  }
};

TEST_F(SerialLineUnderWindowManager, TheNoticesStayAboveTheMainWindowWhichKeepsTheFocus) {
  window->setGeometry(40, 60, RunWindow::DesignWidth, RunWindow::DesignHeight);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  PlayShow();
  Run(0.5);
  // The windows are real from here on: what is shown is what the stage gets.
  platform::Dialogs::SetResponder(nullptr);

  const auto inSight = [&](const QString& text) {
    QPointer<StageNotice> notice = StageNotice::Open();
    ASSERT_FALSE(notice.isNull());
    EXPECT_EQ(notice->BigText->text(), text);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
    const auto above = [&] {
      const int main = testsupport::StackingPosition(window);
      return notice && main >= 0 && testsupport::StackingPosition(notice) > main;
    };
    EXPECT_TRUE(QTest::qWaitFor(above, 5000)) << "the notice went below the main window";
    // Whole on the screen's free area and drawn there, its OK included.
    const QRect area = notice->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(notice->frameGeometry()));
    EXPECT_TRUE(area.contains(testsupport::OnScreen(notice->CancelButton)));
    QString why;
    EXPECT_TRUE(testsupport::ScreenShowsAlert(notice, notice->BigText, notice->CancelButton, &why))
        << "the screen does not show the notice: " << why.toStdString();
    QTest::qWait(300);  // the window manager has had its say
    EXPECT_TRUE(above());
    EXPECT_EQ(testsupport::ActiveWindow(), window->winId());
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  };
  HangUp();
  {
    SCOPED_TRACE("lost");
    inSight(kLostBoth);
  }
  PlugBack();
  Run(4.0);
  ASSERT_TRUE(window->PortTest);
  {
    SCOPED_TRACE("back");
    inSight(kBackBoth);
  }
  EXPECT_TRUE(window->ShowIsRunning);
  platform::Dialogs::SetResponder(responder);
}

}  // namespace
