// A show driven from the foot controller through a pseudo-terminal standing
// in for its USB-serial line: the first check of the port list connects and
// sends the fog set-up; pedal bytes written at the far end play, stop,
// scroll, change the volume, zoom the lyrics, fire fog, MIDI, light and
// hotkey cues; fog and light bytes come back at the far end. The line is
// pulled mid-show and plugged back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/PedalCueTables.h"
#include "footcontroller/FootControllerConnection.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "footcontroller/PedalMapping.h"
#include "lighting/LightFrames.h"
#include "lighting/LightOutputState.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricRichText.h"
#include "engine/ShowCueList.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/PedalInput.h"
#include "platform/PictureRegistry.h"
#include "platform/SerialPort.h"
#include "platform/SerialPortList.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/PtyPair.h"
#include "tests/support/midi/DeliveredMessages.h"
#include "ui/mainwindow/RunWindow.h"

using GlobalMethods::PedalCues;
using testsupport::RecordingKeySender;
using testsupport::Sent;

namespace {

// A key sender that lets the test act while a hotkey is being typed.
// Runs a hook in the part of a hotkey that is done on the UI thread, inside
// the pedal press that fires it (its keys go out later, on the key worker).
class HookedKeySender : public RecordingKeySender {
 public:
  std::function<void()> duringPress;
  quintptr FocusedWindowOfThisProgram() override {
    if (duringPress) duringPress();
    return 0;
  }
};

class PedalShow : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    pty = std::make_unique<testsupport::PtyPair>();
    ASSERT_TRUE(pty->IsOpen());
    ports.ports = {{"ttyS0", "/dev/quorvane-no-such-port"}, {"usbserial-QX7001", pty->PortName()}};
    platform::SerialPortList::Install(&ports);
    for (int i = 1; i <= 32; ++i) app.Channel[i] = i;
    GlobalMethods::LoadButtonMapping();
    window->FootControllerStatusPalette = new FootControllerStatusWindow;
    for (int b = 1; b <= 6; ++b) window->UpdateControllerStatusBar(b, PedalCues().PedalChoice[b]);
    window->WindowIsActive = true;
    // As the opening arms it with automatic reconnection on.
    window->ConnectFootController->SetMode(platform::Timer::ModeMultiple);
    Run(2.0);
  }
  void TearDown() override {
    delete window->FootControllerStatusPalette;
    platform::SerialPortList::Install(nullptr);
    ShowFixture::TearDown();
  }

  // Pedal bytes sent by the controller, delivered by the next poll.
  void Press(const QByteArray& bytes) {
    pty->WriteMaster(bytes);
    WaitUntilReceived(bytes.size());
    Run(0.05);
  }
  void WaitUntilReceived(qint64 count) {
    QSerialPort& port = window->Serial1->Port();
    QElapsedTimer guard;
    guard.start();
    while (port.bytesAvailable() < count && guard.elapsed() < 5000) port.waitForReadyRead(100);
    ASSERT_GE(port.bytesAvailable(), count) << "the pedal bytes never reached the line";
  }
  QString Readout(int button) { return window->FootControllerStatusPalette->ControllerFunctionReadout[button - 1]; }
  QString StatusTitle() { return window->FootControllerStatusPalette->windowTitle(); }
  // What the program wrote on the line since the last look.
  QByteArray Written() { return pty->ReadAvailable(100); }

  std::unique_ptr<testsupport::PtyPair> pty;
  platform::FixedSerialPortList ports;
};

const QByteArray kFogSetUp("032000*032000*032000*032000*");
// What a line back after a loss is given before the fog set-up: every light
// channel at its level, one pass in its two copies; no light cue has set a
// channel here, so all are at 0.
QByteArray LightStateAtZero(bool card) {
  QByteArray pass;
  for (int c = 1; c <= 32; ++c) pass += LightFrames::SerialLightFrame(c, 0, card);
  return pass + pass;
}

TEST_F(PedalShow, TheFirstCheckOpensTheControllersLineAndSendsTheFogSetUpInTheCardsForm) {
  EXPECT_TRUE(window->PortTest);
  EXPECT_TRUE(GlobalMethods::FootControllerHasLumivexCard);
  EXPECT_EQ(window->FootControllerPort, pty->PortName());
  EXPECT_EQ(window->Serial1->Port().baudRate(), 230400);
  EXPECT_EQ(StatusTitle(), "Foot Controller Button Status");
  EXPECT_EQ(Written(), kFogSetUp);
  // Later checks with the same ports leave the line alone.
  Run(4.0);
  EXPECT_TRUE(Written().isEmpty());

  // The menu command connects again and sends the set-up again.
  window->FileReconnectFootController_Action();
  EXPECT_TRUE(window->PortTest);
  EXPECT_EQ(Written(), kFogSetUp);
}

TEST_F(PedalShow, ThePlayPedalStartsTheShowAndStopsItAndFollowsTheTransport) {
  AddSong("First", "Off", 2.0);
  AddSong("Second", "Off", 2.0);
  window->Playlist->SetListIndex(0);
  Press("1");
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 0);
  EXPECT_TRUE(window->ButtonToggleState[1]) << "playback started: the button now stops";
  EXPECT_EQ(Readout(1), "Stop");
  Run(0.5);
  Press("1");
  Run(0.2);  // the player reports the stop
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_FALSE(window->ButtonToggleState[1]) << "playback stopped: the button plays again";
  EXPECT_EQ(Readout(1), "Play");

  // A stop from elsewhere switches the pedal back as well.
  Press("1");
  ASSERT_TRUE(window->ButtonToggleState[1]);
  window->StopButtonPressed();
  Run(0.2);
  EXPECT_FALSE(window->ButtonToggleState[1]);
}

// A Stop pedal during a Loop And Continue song lets the pass finish and then
// plays the next song; the musician must see that the press was taken: the
// play button pulses orange over its lit picture until the pass ends.
TEST_F(PedalShow, AStopPedalDuringALoopAndContinueSongShowsOnThePlayButtonUntilThePassEnds) {
  AddSong("Looped", "LoopGo", 2.0);
  AddSong("Next", "Off", 2.0);
  window->Playlist->SetListIndex(0);
  // The lit picture as the button draws it: over the window's background.
  const QPixmap on = Pictures::Get(QStringLiteral("PlayButtonOn"));
  ASSERT_FALSE(on.isNull());
  QImage lit(on.size(), QImage::Format_RGB32);
  lit.fill(window->Content()->palette().color(QPalette::Window));
  {
    QPainter g(&lit);
    g.drawPixmap(0, 0, on);
  }
  const auto drawn = [&] {
    return window->PlayButton->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(lit.rect());
  };
  // The most any pixel of the drawn button departs from the lit picture.
  const auto departure = [&](const QImage& shot) {
    int most = 0;
    for (int y = 0; y < lit.height(); ++y)
      for (int x = 0; x < lit.width(); ++x) {
        const QColor a = lit.pixelColor(x, y), b = shot.pixelColor(x, y);
        most = std::max({most, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                         std::abs(a.blue() - b.blue())});
      }
    return most;
  };
  Press("1");
  ASSERT_EQ(window->IndexOfPlayingSong, 0);
  ASSERT_EQ(Readout(1), "Stop");
  // Looping on its own, the button shows lit and nothing else, whatever the moment.
  int whileLooping = 0;
  for (int step = 0; step < 10; ++step) {
    Run(0.05);
    whileLooping = std::max(whileLooping, departure(drawn()));
  }
  EXPECT_EQ(whileLooping, 0);

  Press("1");  // Stop: taken, the pass plays on
  EXPECT_EQ(window->IndexOfPlayingSong, 0);
  int whilePlayingOut = 0;
  while (window->IndexOfPlayingSong == 0 && window->WaveformPlayer1->Position() < 1.9) {
    Run(0.05);
    whilePlayingOut = std::max(whilePlayingOut, departure(drawn()));
  }
  EXPECT_GT(whilePlayingOut, 40) << "nothing on the play button shows the stop was taken";
  Run(0.3);
  EXPECT_EQ(window->IndexOfPlayingSong, 1) << "the next song follows the pass";
  EXPECT_EQ(departure(drawn()), 0) << "the next song plays with the button lit again";
}

TEST_F(PedalShow, TheScrollPedalRunsTheAutoScrollUntilPressedAgain) {
  for (int i = 0; i < 6; ++i) AddSong(QStringLiteral("Song %1").arg(i), "Off");
  window->Playlist->SetListIndex(0);
  Press("2");
  EXPECT_TRUE(window->PlayListScrolling);
  EXPECT_TRUE(window->ButtonToggleState[2]);
  Run(1.5);
  EXPECT_GT(window->Playlist->ListIndex(), 0) << "the selection moved down";
  Press("2");
  EXPECT_FALSE(window->PlayListScrolling);
  EXPECT_FALSE(window->ButtonToggleState[2]);
  const int stoppedAt = window->Playlist->ListIndex();
  Run(1.0);
  EXPECT_EQ(window->Playlist->ListIndex(), stoppedAt);
}

TEST_F(PedalShow, TheVolumePedalsStepTheSelectedSong) {
  AddSong("First", "Off");
  window->Playlist->SetListIndex(0);
  Press("3");
  EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Vol), "95");
  Press("3");  // the same function on the button's other action
  EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Vol), "90");
  Press("4");
  EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Vol), "95");
}

TEST_F(PedalShow, TheFogPedalAlternatesOnAndOffOnTheLine) {
  ASSERT_EQ(Written(), kFogSetUp);
  Press("6");
  EXPECT_EQ(Written(), QByteArray("032255*"));
  EXPECT_TRUE(window->ButtonToggleState[6]);
  EXPECT_EQ(Readout(6), "Fog Off");
  Press("6");
  EXPECT_EQ(Written(), QByteArray("032000*"));
  EXPECT_FALSE(window->ButtonToggleState[6]);
  // One read of a held pedal and another button: fog on once, then volume.
  AddSong("First", "Off");
  window->Playlist->SetListIndex(0);
  Press("6666663");
  EXPECT_EQ(Written(), QByteArray("032255*"));
  EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Vol), "95");
}

TEST_F(PedalShow, TheLyricZoomPedalSwitchesTheFullScreenLyrics) {
  Press("5");
  EXPECT_TRUE(GlobalMethods::FullScreenLyrics);
  Press("5");
  EXPECT_FALSE(GlobalMethods::FullScreenLyrics);
}

TEST_F(PedalShow, TheScrollUpAndLyricPedalsAndACodeWithoutAFunction) {
  for (int i = 0; i < 4; ++i) AddSong(QStringLiteral("Song %1").arg(i), "Off");
  window->Playlist->SetListIndex(3);
  auto& cues = PedalCues();
  cues.PedalChoice[1] = GlobalMethods::kPedalScrollUp;
  cues.PedalChoice[7] = GlobalMethods::kPedalScrollStop;
  Press("1");
  EXPECT_TRUE(window->PlayListScrolling);
  EXPECT_EQ(Readout(1), "Scroll Stp");
  Run(0.6);
  EXPECT_LT(window->Playlist->ListIndex(), 3) << "the selection moved up";
  Press("1");
  EXPECT_FALSE(window->PlayListScrolling);

  PrefsStore::SetPrefBoolean(QStringLiteral("ManualLyricsControl"), true);
  std::vector<LyricRow> rows;
  for (const char* text : {"one", "two", "three"})
    rows.push_back({GlobalMethods::MakeRichText(QString::fromLatin1(text)), "", "0", ""});
  window->SetLyricRows(rows);
  cues.PedalChoice[2] = GlobalMethods::kPedalLyricsDown;
  cues.PedalChoice[8] = GlobalMethods::kPedalLyricsUp;
  Press("2");
  EXPECT_EQ(window->PLLyricList->ListIndex(), 1);
  EXPECT_EQ(Readout(2), "Lyrics Up");
  Press("2");
  EXPECT_EQ(window->PLLyricList->ListIndex(), 0);

  // A stored code no function answers runs nothing but still switches; a
  // negative one does neither.
  cues.PedalChoice[4] = 20;
  cues.PedalChoice[5] = -1;
  Press("45");
  EXPECT_TRUE(window->ButtonToggleState[4]);
  EXPECT_FALSE(window->ButtonToggleState[5]);
}

TEST_F(PedalShow, EventPedalsFireTheirSlotsMIDIEventLightSceneAndHotkey) {
  MidiSystem::Virtual::AddDestination("Synth");
  MidiLink::MidiLinkInitialize();
  GlobalMethods::SetupMIDIDestinations();
  keys.running = {"Editor"};
  auto& cues = PedalCues();
  cues.PedalChoice[1] = GlobalMethods::kPedalMIDIEvent;
  cues.PedalChoice[2] = GlobalMethods::kPedalLightScene;
  cues.PedalChoice[3] = GlobalMethods::kPedalHotkeyEvent;
  const QStringList event{"1", "Synth", "0", "5", "0"};
  for (int k = 1; k <= 33; ++k) cues.MIDIEventPedal[1][k] = k <= event.size() ? event[k - 1] : QString();
  cues.LightScene[2].fill("999");
  cues.LightSceneSpeed[2].fill("0");
  cues.LightScene[2][4] = "200";
  cues.HotKeyWindow[3] = "Editor";
  cues.Hotkey[3] = "s";
  cues.HotkeyReturn[3] = false;
  ASSERT_EQ(Written(), kFogSetUp);

  Press("1");
  EXPECT_EQ(testsupport::Delivered(), (std::vector<Sent>{{"Synth", {0xC0, 5}}}));
  EXPECT_TRUE(window->ButtonToggleState[1]);

  Press("2");
  Run(0.2);
  EXPECT_TRUE(Written().contains(LightFrames::SerialLightFrame(4, 200, true)));

  Press("3");
  EXPECT_EQ(keys.Steps(), (std::vector<RecordingKeySender::Step>{RecordingKeySender::Activated("Editor"),
                                                              RecordingKeySender::Pressed(0x01)}));
}

TEST_F(PedalShow, PressesWhileAnEditorIsInFrontAreDroppedNotKeptForLater) {
  ASSERT_EQ(Written(), kFogSetUp);
  window->WindowIsActive = false;
  Press("6");
  EXPECT_TRUE(Written().isEmpty());
  EXPECT_FALSE(window->ButtonToggleState[6]);
  window->WindowIsActive = true;
  Run(0.2);
  EXPECT_TRUE(Written().isEmpty());
  Press("6");
  EXPECT_EQ(Written(), QByteArray("032255*"));
}

TEST_F(PedalShow, PedalBytesArrivingWhileAPressIsStillRunningAreDroppedNotQueued) {
  HookedKeySender slow;
  slow.running = {"Editor"};
  auto& cues = PedalCues();
  cues.PedalChoice[3] = GlobalMethods::kPedalHotkeyEvent;
  cues.HotKeyWindow[3] = "Editor";
  cues.Hotkey[3] = "s";
  cues.HotkeyReturn[3] = true;
  ASSERT_EQ(Written(), kFogSetUp);
  // While the press fires its hotkey the event loop turns and the poll comes
  // round: a burst of fog presses arrives then.
  slow.duringPress = [&] {
    slow.duringPress = nullptr;
    pty->WriteMaster("6");
    WaitUntilReceived(1);
    window->SerialPollTimer_Action();
    pty->WriteMaster("6");
    WaitUntilReceived(1);
    window->SerialPollTimer_Action();
  };
  Press("3");
  EXPECT_EQ(slow.Steps().size(), 3u) << "the hotkey was typed";
  Run(0.5);
  EXPECT_TRUE(Written().isEmpty()) << "no fog command fired after the hotkey";
  EXPECT_FALSE(window->ButtonToggleState[6]);
  Press("6");
  EXPECT_EQ(Written(), QByteArray("032255*"));
}

TEST_F(PedalShow, AControllerPulledMidShowIsNoticedTheShowGoesOnAndItWorksWhenPluggedBack) {
  AddSong("Long", "Off", 30.0);
  window->Playlist->SetListIndex(0);
  ASSERT_EQ(Written(), kFogSetUp);
  Press("1");
  ASSERT_TRUE(window->ShowIsRunning);

  // Pulled: the device leaves the list.
  pty.reset();
  ports.ports.removeLast();
  Run(2.0);
  EXPECT_FALSE(window->PortTest);
  EXPECT_TRUE(window->FootControllerLost);
  EXPECT_FALSE(window->Serial1->IsOpen());
  EXPECT_TRUE(window->ShowIsRunning) << "the show goes on without the pedals";
  EXPECT_EQ(StatusTitle(), "Foot Controller Button Status (not connected)");

  // Plugged back (a new device node, the same controller): the next check
  // connects, though the port count is no higher than before.
  pty = std::make_unique<testsupport::PtyPair>();
  ports.ports.push_back({"usbserial-QX7001", pty->PortName()});
  Run(2.0);
  EXPECT_TRUE(window->PortTest);
  EXPECT_FALSE(window->FootControllerLost);
  EXPECT_EQ(StatusTitle(), "Foot Controller Button Status");
  EXPECT_EQ(Written(), LightStateAtZero(true) + kFogSetUp);
  Press("1");
  Run(0.2);
  EXPECT_FALSE(window->ShowIsRunning) << "the pedal stops the show again";
}

TEST_F(PedalShow, AHungUpLineIsLostAtOnceAndTheShowGoesOn) {
  AddSong("Long", "Off", 30.0);
  window->Playlist->SetListIndex(0);
  Press("1");
  ASSERT_TRUE(window->ShowIsRunning);
  pty->CloseMaster();
  // The port reports the hang-up when it next reads.
  QElapsedTimer guard;
  guard.start();
  while (window->PortTest && guard.elapsed() < 5000) {
    window->Serial1->Port().waitForReadyRead(50);
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(window->PortTest);
  EXPECT_TRUE(window->FootControllerLost);
  EXPECT_EQ(window->SerialPollTimer->Mode(), platform::Timer::ModeOff) << "nothing left to poll";
  Run(0.5);
  EXPECT_TRUE(window->ShowIsRunning);
}

TEST_F(PedalShow, ThePollRunsEvery50msWhileTheLineIsOpenAndRestsWhileNoneIs) {
  using platform::Timer;
  ASSERT_TRUE(window->PortTest);
  EXPECT_EQ(window->SerialPollTimer->Mode(), Timer::ModeMultiple);
  EXPECT_EQ(window->SerialPollTimer->Period(), 50);

  // Pulled: the poll stops with the line and stays stopped while the checks
  // find no controller.
  pty.reset();
  ports.ports.removeLast();
  Run(2.0);
  ASSERT_FALSE(window->PortTest);
  EXPECT_EQ(window->SerialPollTimer->Mode(), Timer::ModeOff);
  Run(4.0);
  EXPECT_EQ(window->SerialPollTimer->Mode(), Timer::ModeOff);

  // Plugged back: the connection starts it again, and the pedals work.
  pty = std::make_unique<testsupport::PtyPair>();
  ports.ports.push_back({"usbserial-QX7001", pty->PortName()});
  Run(2.0);
  ASSERT_TRUE(window->PortTest);
  EXPECT_EQ(window->SerialPollTimer->Mode(), Timer::ModeMultiple);
  EXPECT_EQ(window->SerialPollTimer->Period(), 50);
  ASSERT_EQ(Written(), LightStateAtZero(true) + kFogSetUp);
  Press("6");
  EXPECT_EQ(Written(), QByteArray("032255*"));

  // The menu command on a controller that is gone leaves it stopped.
  pty.reset();
  ports.ports.removeLast();
  window->FileReconnectFootController_Action();
  EXPECT_FALSE(window->PortTest);
  EXPECT_EQ(window->SerialPollTimer->Mode(), Timer::ModeOff);
}

// A window whose line never opens polls once, finds no line and rests; an
// input that is there (a test's) is polled every 50 ms.
class PedalPollWithoutLine : public ShowFixture {};

TEST_F(PedalPollWithoutLine, ThePollRestsUntilThereIsALineToRead) {
  using platform::Timer;
  EXPECT_EQ(window->SerialPollTimer->Mode(), Timer::ModeMultiple) << "polled from the start";
  Run(0.1);
  EXPECT_EQ(window->SerialPollTimer->Mode(), Timer::ModeOff);

  GlobalMethods::LoadButtonMapping();
  AddSong("First", "Off");
  window->Playlist->SetListIndex(0);
  window->WindowIsActive = true;
  platform::ScriptedPedalInput pedals;
  platform::PedalInput::Install(&pedals);
  window->UpdateSerialPolling();
  EXPECT_EQ(window->SerialPollTimer->Mode(), Timer::ModeMultiple);
  EXPECT_EQ(window->SerialPollTimer->Period(), 50);
  pedals.Send("3");
  Run(0.05);
  EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Vol), "95") << "delivered by the next poll";
  platform::PedalInput::Install(nullptr);
  Run(0.05);
  EXPECT_EQ(window->SerialPollTimer->Mode(), Timer::ModeOff);
}

TEST_F(PedalShow, WithoutAutomaticReconnectionAPluggedControllerWaitsForTheMenuCommand) {
  window->ConnectFootController->SetMode(platform::Timer::ModeOff);
  pty.reset();
  ports.ports.removeLast();
  window->ConnectFootController_Action();
  ASSERT_FALSE(window->PortTest);
  pty = std::make_unique<testsupport::PtyPair>();
  ports.ports.push_back({"usbserial-QF4400C", pty->PortName()});
  Run(4.0);
  EXPECT_FALSE(window->PortTest);
  window->FileReconnectFootController_Action();
  EXPECT_TRUE(window->PortTest);
  EXPECT_FALSE(GlobalMethods::FootControllerHasLumivexCard);
  EXPECT_EQ(Written(), LightStateAtZero(false) + QByteArray::fromHex("2000200020002000"))
      << "the lights' state and the set-up as raw bytes";
}

}  // namespace

// A pedal press goes the way of a click on the button: read as its byte
// arrives, with only the event loop turning (neither the 50 ms poll's timer
// nor the sound's clock moves), and the song's first frames are in the
// output's next block.
TEST_F(PedalShow, APlayPressIsActedOnWhenItsByteArrivesNotAtTheNextPoll) {
  AddSong("First", "Off", 2.0);
  AddSong("Second", "Off", 2.0);
  window->Playlist->SetListIndex(0);
  Run(0.2);
  out->SetRecording(true);
  out->ClearRecorded();
  pty->WriteMaster("1");
  QElapsedTimer guard;
  guard.start();
  while (!window->ShowIsRunning && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(window->ShowIsRunning) << "the press waited for the poll";
  EXPECT_EQ(window->IndexOfPlayingSong, 0);
  EXPECT_EQ(Readout(1), "Stop");
  out->AdvanceFrames(64);
  ASSERT_EQ(out->Recorded().size(), 128u);
  EXPECT_NE(out->Recorded()[2], 0.0f) << "the song sounds in the first block after the press";

  // Its stop goes the same way.
  ASSERT_FALSE(window->StopButtonWasPressed);
  pty->WriteMaster("1");
  guard.restart();
  while (!window->StopButtonWasPressed && guard.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(window->StopButtonWasPressed) << "the stop waited for the poll";
  Run(0.2);
  EXPECT_FALSE(window->ShowIsRunning);
}
