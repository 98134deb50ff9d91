// The main window's light cue list and its 35 ms light sender on the hand
// clock: what leaves on the serial line and to the MIDI light device when a
// cue row is selected.
#include <gtest/gtest.h>

#include <QDir>
#include <QSerialPort>
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "engine/ShowCueList.h"
#include "app/PrefsStore.h"
#include "lighting/ConfigStore.h"
#include "lighting/LightConfiguration.h"
#include "lighting/LightFades.h"
#include "lighting/LightOutputState.h"
#include "lighting/MIDILightTrackImport.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "midi/StandardMIDIFile.h"
#include "platform/Clock.h"
#include "platform/widgets/ListBox.h"
#include "platform/SerialPort.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lighting/LightLine.h"
#include "tests/support/lighting/RecordingLightOutput.h"
#include "tests/support/midi/SmfWriter.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// A cue row: the value and speed of channels 1, 2, ...; the rest "0" at speed 0.
QStringList CueRow(const QStringList& values, const QStringList& speeds, const QString& seconds = "0") {
  QStringList cells;
  for (int c = 0; c < 67; ++c) cells << QString();
  for (int c = 0; c < 32; ++c) {
    cells[LightEventRow::FirstValueField + c] = c < values.size() ? values[c] : QStringLiteral("0");
    cells[LightEventRow::FirstSpeedField + c] = c < speeds.size() ? speeds[c] : QStringLiteral("0");
  }
  cells[LightEventRow::SecondsField] = seconds;
  return cells;
}

// The text-form frames of one serial write.
QStringList Frames(const QByteArray& serial) {
  QStringList frames;
  for (qsizetype i = 0; i + 7 <= serial.size(); i += 7) frames << QString::fromLatin1(serial.mid(i, 7));
  return frames;
}

// The frames of the last pass; none before the first.
QStringList LastPass(const testsupport::RecordingLightOutput& recording) {
  return recording.writes.empty() ? QStringList() : Frames(recording.writes.back());
}

// The text-form frame of a channel's value.
QString Frame(int address, int value) {
  return QStringLiteral("%1%2*").arg(address, 3, 10, QLatin1Char('0')).arg(value, 3, 10, QLatin1Char('0'));
}

// The note-on messages the MIDI light device "Light Desk" was given.
std::vector<std::vector<quint8>> LightDeskMessages() {
  MidiLink::WaitForPendingJobs();
  std::vector<std::vector<quint8>> delivered;
  for (const MidiSystem::Virtual::Message& m : MidiSystem::Virtual::Delivered())
    if (m.Destination == QStringLiteral("Light Desk")) delivered.push_back(m.Bytes);
  return delivered;
}

class LightCuesTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
    clock = &platform::Clock::InstallHandClock(0);
    for (int i = 1; i <= 32; ++i) app.Channel[i] = i;
    GlobalMethods::FootControllerHasLumivexCard = true;
  }

  RunWindow* w = nullptr;
  platform::HandClock* clock = nullptr;
};

TEST_F(LightCuesTest, TheCueListsAreNoWidgetsOfTheWindow) {
  // Nothing shows the cue rows: the window holds no list of them.
  for (const char* name : {"LightShowSequence", "MIDIEventSequence", "HotkeySequence"})
    EXPECT_EQ(w->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(LightCuesTest, ASelectedRowFadesThroughTheSenderUntilOneFinalPassSwitchesItOff) {
  testsupport::RecordingLightOutput recording;
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow({"255"}, {"1"})));
  w->LightShowSequence->SetListIndex(0);
  EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(w->LightshowSender->Period(), 35);

  // The first pass leaves with the cue, before the clock has moved: every
  // channel, the fading one at its start. Each pass goes out twice, never
  // waiting for the line.
  ASSERT_EQ(recording.writes.size(), 2u);
  EXPECT_EQ(recording.writes[0], recording.writes[1]);
  EXPECT_EQ(recording.waits, 0);
  const QStringList first = Frames(recording.writes[0]);
  ASSERT_EQ(first.size(), 32);
  EXPECT_EQ(first[0], "001000*");
  EXPECT_EQ(first[31], "032000*");

  // Then every 35 ms only the fading channel, until it reaches 255 at the
  // pass of 1015 ms.
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(LastPass(recording), QStringList{"001008*"});  // 255 x 35/1000
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(LastPass(recording), QStringList{"001017*"});
  clock->Set(1015000);
  EXPECT_EQ(LastPass(recording), QStringList{"001255*"});
  EXPECT_EQ(recording.writes.size(), 2u * 30);
  EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeMultiple);

  // One more pass sends every channel at its target and switches the sender off.
  clock->AdvanceMilliseconds(35);
  ASSERT_EQ(recording.writes.size(), 2u * 31);
  EXPECT_EQ(recording.writes[2 * 30], recording.writes[2 * 30 + 1]);
  const QStringList last = LastPass(recording);
  ASSERT_EQ(last.size(), 32);
  EXPECT_EQ(last[0], "001255*");
  EXPECT_EQ(last[31], "032000*");
  EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeOff);
  clock->AdvanceMilliseconds(1000);
  EXPECT_EQ(recording.writes.size(), 2u * 31);
  EXPECT_EQ(recording.waits, 0);
}

// A line still sending the last pass (a slow interface) holds the next passes
// back without the sender waiting for it; the first pass once it is free
// sends where the fade has got to, and the fade still ends on its target.
TEST_F(LightCuesTest, ABusyLineDefersPassesWithoutWaitingAndLosesNoValue) {
  testsupport::RecordingLightOutput recording;
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow({"255"}, {"1"})));
  w->LightShowSequence->SetListIndex(0);
  ASSERT_EQ(recording.writes.size(), 2u);

  recording.busy = true;
  clock->AdvanceMilliseconds(35 * 10);
  EXPECT_EQ(recording.writes.size(), 2u) << "nothing more while the line is busy";
  recording.busy = false;
  clock->AdvanceMilliseconds(35);
  ASSERT_EQ(recording.writes.size(), 4u);
  EXPECT_EQ(recording.writes[2], recording.writes[3]);
  EXPECT_EQ(LastPass(recording), QStringList{"001098*"});  // 255 x 385/1000

  // Busy across the fade's end: the target still goes out, then every channel.
  recording.busy = true;
  clock->Set(2000000);
  recording.busy = false;
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(LastPass(recording), QStringList{"001255*"});
  clock->AdvanceMilliseconds(35);
  const QStringList last = LastPass(recording);
  ASSERT_EQ(last.size(), 32);
  EXPECT_EQ(last[0], "001255*");
  EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeOff);
  EXPECT_EQ(recording.waits, 0);
}

// A pass still leaving holds back only the timer's passes; the pass of a
// cue goes out with it unless the line is full, and then the timer's first
// pass with room sends the cue's values.
TEST_F(LightCuesTest, OnlyAFullLineHoldsACuesPassBack) {
  testsupport::RecordingLightOutput recording;
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow({"10"}, {})));
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow({"20"}, {})));
  recording.busy = true;
  w->LightShowSequence->SetListIndex(0);
  ASSERT_EQ(recording.writes.size(), 2u);
  EXPECT_EQ(Frames(recording.writes[0]).value(0), "001010*");

  recording.busy = false;
  recording.full = true;
  w->LightShowSequence->SetListIndex(1);
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(recording.writes.size(), 2u) << "nothing while the line is full";
  recording.full = false;
  clock->AdvanceMilliseconds(35);
  ASSERT_EQ(recording.writes.size(), 4u);
  const QStringList pass = Frames(recording.writes[2]);
  ASSERT_EQ(pass.size(), 32);
  EXPECT_EQ(pass[0], "001020*");
}

// Cues closer together than the sender's period: each one's values leave
// when it fires, none waits for a pass that the next cue would put off again.
TEST_F(LightCuesTest, EachCueOfADenseRunLeavesWhenItFires) {
  testsupport::RecordingLightOutput recording;
  for (int r = 0; r < 6; ++r) w->LightShowSequence->AddRow(LightCueRowOf(CueRow({QString::number(10 * (r + 1))}, {"2"})));
  QStringList sent;
  for (int r = 0; r < 6; ++r) {
    w->LightShowSequence->SetListIndex(r);
    ASSERT_FALSE(recording.writes.empty());
    sent << Frames(recording.writes.back()).value(0);
    clock->AdvanceMilliseconds(20);
  }
  // Each cue's channel starts its fade from the target of the cue before.
  EXPECT_EQ(sent, (QStringList{"001000*", "001010*", "001020*", "001030*", "001040*", "001050*"}));
  EXPECT_EQ(recording.writes.size(), 2u * 6) << "no pass of the timer came between them";
}

TEST_F(LightCuesTest, ClearingTheSelectionMakesARunningSenderSendEveryChannelAgain) {
  testsupport::RecordingLightOutput recording;
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow({"200"}, {"10"})));
  w->LightShowSequence->SetListIndex(0);
  clock->AdvanceMilliseconds(70);
  EXPECT_EQ(LastPass(recording), QStringList{"001001*"});

  w->LightShowSequence->SetListIndex(-1);
  clock->AdvanceMilliseconds(35);
  const QStringList again = LastPass(recording);
  ASSERT_EQ(again.size(), 32);
  EXPECT_EQ(again[0], "001002*");  // the fade goes on where it was

  // A sender that is off stays off.
  w->LightShowSequence->SetListIndex(0);
  w->LightshowSender->SetMode(platform::Timer::ModeOff);
  w->LightShowSequence->SetListIndex(-1);
  EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeOff);
}

TEST_F(LightCuesTest, ACuePositionedBeforePlayStartsPartWayThroughItsFades) {
  testsupport::RecordingLightOutput recording;
  auto movie = platform::media::Movie::Open(mediatest::WriteTestFile("song.wav", mediatest::MakeWav(8000 * 40, 8000, 1)));
  ASSERT_TRUE(movie);
  w->WaveformPlayer1->SetMovie(movie);
  w->WaveformPlayer1->SetPosition(30.0);
  ASSERT_FALSE(w->ShowIsRunning);
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow({"200"}, {"10"}, "25")));
  w->LightShowSequence->SetListIndex(0);
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(LastPass(recording).value(0), "001100*");  // 5.035 s of 10
  clock->Set(4970000);
  EXPECT_EQ(LastPass(recording), QStringList{"001199*"});
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(LastPass(recording), QStringList{"001200*"});  // 5 s after the cue
}

// Each pass twice, then the final pass (twice), then nothing: on the card's
// line in the seven-byte form, on the plain controller's in the two-byte one.
TEST_F(LightCuesTest, TheSenderWritesBothFrameFormsOnTheSerialLine) {
  testsupport::PtyPair pty;
  ASSERT_TRUE(pty.IsOpen());
  ASSERT_TRUE(testsupport::OpenLightLine(*w->Serial1, pty.PortName()));
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow({"255", "7"}, {})));
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow({"16", "999", "300"}, {})));

  QByteArray text;
  for (int i = 1; i <= 32; ++i)
    text += QStringLiteral("%1%2*").arg(i, 3, 10, QLatin1Char('0')).arg(i == 1 ? 255 : i == 2 ? 7 : 0, 3, 10,
                                                                        QLatin1Char('0')).toLatin1();
  w->LightShowSequence->SetListIndex(0);  // the first pass goes out with the cue
  EXPECT_EQ(pty.ReadMaster(2 * int(text.size())), text + text);
  clock->AdvanceMilliseconds(35);  // the final pass
  EXPECT_EQ(pty.ReadMaster(2 * int(text.size())), text + text);
  clock->AdvanceMilliseconds(1000);
  EXPECT_TRUE(pty.ReadAvailable(100).isEmpty());

  ASSERT_TRUE(testsupport::OpenLightLine(*w->Serial1, pty.PortName(), FootControllerConnection::Kind::WithoutCard));
  QByteArray bytes;
  for (int i = 1; i <= 32; ++i) bytes += QByteArray(1, char(i)) + QByteArray(1, char(i == 1 ? 16 : i == 2 ? 7 : i == 3 ? 255 : 0));
  w->LightShowSequence->SetListIndex(1);
  EXPECT_EQ(pty.ReadMaster(2 * int(bytes.size())), bytes + bytes);
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(pty.ReadMaster(2 * int(bytes.size())), bytes + bytes);
  clock->AdvanceMilliseconds(1000);
  EXPECT_TRUE(pty.ReadAvailable(100).isEmpty());
}

// The cue that follows a fade, as the show fires it: the cue list's change
// event on a clock that moves while the program works (as the real one does
// between the cue's reading and its pass's), the sender's passes on its
// timer, the frames read off the serial line. A channel the next cue fades
// on starts there from the previous fade's target, so the pass that leaves
// with the cue sends that target exactly, up or down; a channel it leaves
// alone goes on with its fade, at its target once the fade's end has come.
TEST_F(LightCuesTest, TheCueAfterAFadeSendsTheFadesTargetOnTheLine) {
  testsupport::PtyPair pty;
  ASSERT_TRUE(pty.IsOpen());
  ASSERT_TRUE(testsupport::OpenLightLine(*w->Serial1, pty.PortName()));
  w->Show.Start(StartReason::Play);
  // Channel 1 fades up to 255, 2 down to 0, 3 up to 128, each over 1 s, and
  // the next cue fades them the other way; channel 4 fades up to 255 and the
  // next cue leaves it alone.
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow({"0", "255", "0", "0"}, {})));
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow({"255", "0", "128", "255"}, {"1", "1", "1", "1"})));
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow({"0", "255", "0", "999"}, {"1", "1", "1", "1"})));
  const struct {
    const char* when;
    qint64 nextCueAfter;  // microseconds after the fade began
    QStringList frames;   // channels 1-4 in the next cue's pass
  } cases[] = {
      {"at the fade's end", 1000000, {"001255*", "002000*", "003128*", "004255*"}},
      {"1 ms before its end", 999000, {"001255*", "002000*", "003128*", "004254*"}},
      {"4 ms after its end", 1004000, {"001255*", "002000*", "003128*", "004255*"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    clock->AdvanceMilliseconds(10000);
    w->LightShowSequence->SetListIndex(-1);
    w->LightShowSequence->SetListIndex(0);
    pty.ReadAvailable(50);
    const qint64 fadeStart = clock->NowMicroseconds();
    w->LightShowSequence->SetListIndex(1);
    pty.ReadAvailable(50);
    clock->Set(fadeStart + c.nextCueAfter);  // the sender's passes on its timer
    pty.ReadAvailable(50);

    clock->MoveOnEachReading(1);
    w->LightShowSequence->SetListIndex(2);
    clock->MoveOnEachReading(0);
    const QStringList pass = Frames(pty.ReadMaster(2 * 32 * 7));
    ASSERT_EQ(pass.size(), 2 * 32);
    EXPECT_EQ(pass.mid(0, 4), c.frames);
    EXPECT_EQ(pass.mid(32, 4), c.frames) << "the second copy";
  }
}

TEST_F(LightCuesTest, MIDIKindChannelsGoToTheMIDILightDevice) {
  MidiSystem::Virtual::AddDestination(QStringLiteral("Light Desk"));
  MidiLink::MidiLinkInitialize();
  GlobalMethods::SetupMIDIDestinations();
  GlobalMethods::MIDILightDevice = QStringLiteral("Light Desk");
  GlobalMethods::MIDILightChannel = 2;
  testsupport::PtyPair pty;
  ASSERT_TRUE(pty.IsOpen());
  ASSERT_TRUE(testsupport::OpenLightLine(*w->Serial1, pty.PortName()));
  app.Channel[1] = 40;
  app.Channel[2] = 41;

  QStringList values{"64N", "5P", "100A", "127C"};
  for (int i = 5; i <= 32; ++i) values << QStringLiteral("5C");
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow(values, {})));
  w->LightShowSequence->SetListIndex(0);  // the first pass goes out with the cue
  MidiLink::WaitForPendingJobs();
  std::vector<std::vector<quint8>> delivered;
  for (const MidiSystem::Virtual::Message& m : MidiSystem::Virtual::Delivered())
    if (m.Destination == QStringLiteral("Light Desk")) delivered.push_back(m.Bytes);
  ASSERT_EQ(delivered.size(), 32u);
  EXPECT_EQ(delivered[0], (std::vector<quint8>{0x91, 40, 64}));
  EXPECT_EQ(delivered[1], (std::vector<quint8>{0xC1, 5}));  // the address plays no part
  EXPECT_EQ(delivered[2], (std::vector<quint8>{0xA1, 3, 100}));
  EXPECT_EQ(delivered[3], (std::vector<quint8>{0xB1, 4, 127}));
  EXPECT_EQ(delivered[31], (std::vector<quint8>{0xB1, 32, 5}));
  // A pass of MIDI channels only writes nothing on the serial line.
  EXPECT_TRUE(pty.ReadAvailable(100).isEmpty());
}

// A cue value goes out the way the channel's device takes values, whatever
// letter the value has or lacks: a blackout made on strips before any device
// was set holds plain "0"s, and a MIDI light device must still get them. A
// channel without a device goes by its value's letter.
TEST_F(LightCuesTest, EachChannelIsSentTheWayItsDeviceTakesValues) {
  const platform::FolderItem devices(QDir(testsupport::TestHome()).filePath(QStringLiteral("Devices")));
  ASSERT_TRUE(devices.CreateAsFolder());
  testsupport::WriteFile("Devices/Strobe Note.dmx", "5\rOff\t0N\rOn\t127N\r");
  testsupport::WriteFile("Devices/Fog.dmx", "26\rOff\t0C\rOn\t127C\r");
  testsupport::WriteFile("Devices/Dimmer.dmx", "3\rOff\t0\rHalf\t128\rFull\t255\r");
  PrefsStore::SetPrefFolderItem(QStringLiteral("DeviceFolder"), devices);
  using LightFrames::LightMessage;
  using M = testsupport::RecordingLightOutput::MIDILight;
  struct Case {
    const char* device;
    const char* value;
    std::vector<M> midi;      // what the MIDI light device is sent
    const char* frame;        // channel 1's serial frame; "" for none
  };
  const Case cases[] = {
      {"Strobe Note", "0", {{LightMessage::NoteOn, 38, 0}}, ""},
      {"Strobe Note", "127", {{LightMessage::NoteOn, 38, 127}}, ""},
      {"Fog", "127", {{LightMessage::ControlChange, 38, 127}}, ""},
      {"Dimmer", "128N", {}, "038128*"},
      {"None", "0", {}, "038000*"},
      {"None", "64N", {{LightMessage::NoteOn, 38, 64}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.value);
    ConfigStore::SetConfigString(QStringLiteral("Device1"), QString::fromLatin1(c.device));
    ConfigStore::SetConfigString(QStringLiteral("Channel1"), QStringLiteral("38"));
    QStringList unreadable;
    GlobalMethods::ApplyLightConfiguration(unreadable);
    EXPECT_TRUE(unreadable.isEmpty());
    testsupport::RecordingLightOutput recording;
    w->LightShowSequence->DeleteAllRows();
    w->LightShowSequence->AddRow(LightCueRowOf(CueRow({QString::fromLatin1(c.value)}, {})));
    w->LightShowSequence->SetListIndex(0);  // the first pass goes out with the cue
    EXPECT_EQ(recording.midi, c.midi);
    ASSERT_FALSE(recording.writes.empty());
    const QStringList frames = Frames(recording.writes[0]);
    QStringList toAddress38;
    for (const QString& f : frames)
      if (f.startsWith(QStringLiteral("038"))) toAddress38 << f;
    EXPECT_EQ(toAddress38.join(' '), QString::fromLatin1(c.frame));
    // The channels without a device are sent their plain "0" on the line.
    EXPECT_TRUE(frames.contains(QStringLiteral("002000*")));
    w->LightShowSequence->SetListIndex(-1);
    w->LightshowSender->SetMode(platform::Timer::ModeOff);
  }
}

// What leaves on the serial line for each kind of row, from the pass that
// leaves with it to the sender's rest: each pass twice, and the final pass,
// every channel once more at its target (twice too), then nothing. The line
// is the program's own output on a pseudo-terminal, read at the far end.
TEST_F(LightCuesTest, EachRowsPassesLeaveTheLineTwiceAndTheFinalPassSendsEveryChannelOnceMore) {
  const platform::FolderItem devices(QDir(testsupport::TestHome()).filePath(QStringLiteral("Devices")));
  ASSERT_TRUE(devices.CreateAsFolder());
  // Channel 3 is a strobe on the MIDI light device, at note 60; channel 4 a
  // device saved before any value was described: a file of its icon alone,
  // which says nothing of what the device takes.
  testsupport::WriteFile("Devices/Strobe Note.dmx", "5\rOff\t0N\rOn\t100N\r");
  testsupport::WriteFile("Devices/Empty Note.dmx", "5\r");
  PrefsStore::SetPrefFolderItem(QStringLiteral("DeviceFolder"), devices);
  ConfigStore::SetConfigString(QStringLiteral("Device3"), QStringLiteral("Strobe Note"));
  ConfigStore::SetConfigString(QStringLiteral("Channel3"), QStringLiteral("60"));
  ConfigStore::SetConfigString(QStringLiteral("Device4"), QStringLiteral("Empty Note"));
  QStringList unreadable;
  GlobalMethods::ApplyLightConfiguration(unreadable);
  ASSERT_TRUE(unreadable.isEmpty());
  for (int i = 1; i <= 32; ++i) app.Channel[i] = i == 3 ? 60 : i;
  MidiSystem::Virtual::AddDestination(QStringLiteral("Light Desk"));
  MidiLink::MidiLinkInitialize();
  GlobalMethods::SetupMIDIDestinations();
  GlobalMethods::MIDILightDevice = QStringLiteral("Light Desk");

  testsupport::PtyPair pty;
  ASSERT_TRUE(pty.IsOpen());
  ASSERT_TRUE(testsupport::OpenLightLine(*w->Serial1, pty.PortName()));

  // The imported row is the import's own: a note on of channel 1 at pitch 60,
  // velocity 100, reaches the strobe and leaves every other channel as it is.
  std::multimap<quint32, QByteArray> midi{{0, testsupport::Tempo(1000000)}, {500, QByteArray::fromHex("903C64")}};
  std::array<qint32, 16> volumes;
  volumes.fill(100);
  const MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(testsupport::SmfOf(midi, 1000), volumes);
  ASSERT_TRUE(read.ok);
  MIDILightTrackImport::LightChannels lights{};
  for (int c = 0; c < 32; ++c) lights[size_t(c)] = {app.Channel[size_t(c + 1)], c == 2 ? QLatin1Char('N') : QChar()};
  const MIDILightTrackImport::Result imported = MIDILightTrackImport::Import(read.song, 1, lights, {}, 3);
  ASSERT_EQ(imported.added.size(), 1u);
  QStringList noteRow;
  for (int f = 0; f < LightEventRow::CueListColumns; ++f) noteRow << imported.added[0].row.Field(f);
  ASSERT_EQ(noteRow[LightEventRow::FirstValueField + 2], "100N");

  // The levels every row starts from: channel n at n (the strobe at 0);
  // the rows after it leave the channels they do not name as they are.
  QStringList levels, leaveAlone;
  for (int i = 1; i <= 32; ++i) {
    levels << QString::number(i == 3 ? 0 : i);
    leaveAlone << LightEventRow::Unchanged();
  }
  QStringList atOnce = leaveAlone, fading = leaveAlone;
  atOnce[0] = "255";
  fading[0] = "1";
  fading[1] = "200";  // channel 2 fades from 2 to 200 over 1 s
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow(levels, {})));
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow(atOnce, {})));
  w->LightShowSequence->AddRow(LightCueRowOf(CueRow(fading, {"0", "1"})));
  w->LightShowSequence->AddRow(LightCueRowOf(noteRow));
  w->Show.Start(StartReason::Play);

  // Every DMX channel at a level: all but the strobe and the empty device.
  const auto everyChannel = [](const std::map<int, int>& values) {
    QStringList frames;
    for (int i = 1; i <= 32; ++i)
      if (i != 3 && i != 4) frames << Frame(i, values.count(i) ? values.at(i) : i);
    return frames;
  };
  QStringList fade;  // channel 2's passes, every 35 ms up to the fade's end at the pass of 1015 ms
  for (int t = 35; t <= 1015; t += 35) fade << Frame(2, std::min(200, 2 + 198 * t / 1000));
  const struct Case {
    const char* what;
    int row;
    QStringList cuesPass;    // the frames that leave with the cue
    QStringList timerPasses; // those the sender's timer sends after it, one a pass, up to the final pass
    QStringList finalPass;
    std::vector<std::vector<quint8>> notes;  // what the MIDI light device is given
  } cases[] = {
      {"a row at once", 1, everyChannel({{1, 255}}), {}, everyChannel({{1, 255}}), {{0x90, 60, 0}, {0x90, 60, 0}}},
      {"a fade", 2, everyChannel({{1, 1}}), fade, everyChannel({{1, 1}, {2, 200}}), {{0x90, 60, 0}, {0x90, 60, 0}}},
      {"an imported note row", 3, everyChannel({{1, 1}, {2, 200}}), {}, everyChannel({{1, 1}, {2, 200}}),
       {{0x90, 60, 100}, {0x90, 60, 100}}},
  };
  w->LightShowSequence->SetListIndex(0);
  clock->AdvanceMilliseconds(2000);
  pty.ReadAvailable(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MidiSystem::Virtual::ClearDelivered();
    w->LightShowSequence->SetListIndex(c.row);
    EXPECT_EQ(Frames(pty.ReadMaster(2 * int(c.cuesPass.size()) * 7)), c.cuesPass + c.cuesPass);
    // The timer's passes up to the one that completes every channel.
    clock->AdvanceMilliseconds(35 * qint64(c.timerPasses.size()));
    QStringList twice;
    for (const QString& f : c.timerPasses) twice << f << f;
    EXPECT_EQ(Frames(pty.ReadMaster(int(twice.size()) * 7, 300)), twice);
    EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeMultiple);
    // The final pass, which stops the sender, and long after it nothing more.
    clock->AdvanceMilliseconds(35);
    EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeOff);
    EXPECT_EQ(Frames(pty.ReadMaster(2 * int(c.finalPass.size()) * 7)), c.finalPass + c.finalPass);
    clock->AdvanceMilliseconds(2000);
    EXPECT_TRUE(pty.ReadAvailable(100).isEmpty());
    EXPECT_EQ(LightDeskMessages(), c.notes);
  }
}

// A chase of four rows a second, every channel at once, for five minutes, on
// each controller's line, the far end of the pseudo-terminal read as fast as
// the line carries bytes (23,040 a second on the card's line, 872.7 on the
// plain controller's), on the hand clock. Every pass goes out twice; each
// row's final pass follows its cue's pass where the line has room for it (on
// the card's line always; the plain one cannot carry them all); every row
// reaches the lights, and no later in the show than at its start; after the
// last row comes its final pass, and then nothing.
struct ChaseLine {
  const char* name;
  FootControllerConnection::Kind kind;
  double bytesPerSecond;
  double latencyMs;  // the most a row may take to reach the lights, its whole pass
};
void PrintTo(const ChaseLine& line, std::ostream* os) { *os << line.name; }
const ChaseLine kChaseLines[] = {
    {"Card", FootControllerConnection::Kind::WithCard, 230400.0 / 10, 20},
    {"Plain", FootControllerConnection::Kind::WithoutCard, 9600.0 / 11, 600},
};

class LightChaseTest : public LightCuesTest, public testing::WithParamInterface<ChaseLine> {};
INSTANTIATE_TEST_SUITE_P(Lines, LightChaseTest, testing::ValuesIn(kChaseLines),
                         [](const testing::TestParamInfo<ChaseLine>& info) { return std::string(info.param.name); });

TEST_P(LightChaseTest, EveryPassGoesOutTwiceAndTheLightsKeepUpWithTheRowsForFiveMinutes) {
  const ChaseLine& line = GetParam();
  const bool card = line.kind == FootControllerConnection::Kind::WithCard;
  testsupport::PtyPair pty;
  ASSERT_TRUE(pty.IsOpen());
  ASSERT_TRUE(testsupport::OpenLightLine(*w->Serial1, pty.PortName(), line.kind));
  w->Show.Start(StartReason::Play);
  // Each row told apart by channel 1 (its number modulo 256) and channel 32
  // (its number divided by 256).
  constexpr int kRows = 4 * 300;
  constexpr int kRowMs = 250;
  const auto value = [](int row, int channel) {
    return channel == 1 ? row % 256 : channel == 32 ? row / 256 : (row * 7 + channel * 37) % 256;
  };
  for (int r = 0; r < kRows; ++r) {
    QStringList values;
    for (int c = 1; c <= 32; ++c) values << QString::number(value(r, c));
    w->LightShowSequence->AddRow(LightCueRowOf(CueRow(values, {})));
  }

  // The show, a millisecond at a time; each byte is carried by the line as
  // soon as it is written and the line has carried what came before it.
  QByteArray stream;
  std::vector<double> carriedAt;  // ms, per byte
  double lineFree = 0;
  const int endMs = kRows * kRowMs + 5000;
  for (int ms = 0; ms <= endMs; ++ms) {
    if (ms % kRowMs == 0 && ms / kRowMs < kRows) w->LightShowSequence->SetListIndex(ms / kRowMs);
    const QByteArray read = pty.ReadNow();
    lineFree = std::max(lineFree, double(ms));
    for (qsizetype i = 0; i < read.size(); ++i) carriedAt.push_back(lineFree += 1000.0 / line.bytesPerSecond);
    stream += read;
    clock->AdvanceMilliseconds(1);
  }
  EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeOff);

  // The passes on the line: 32 frames each, channels in order.
  struct Pass {
    std::vector<int> values;
    double at;  // when its last frame was carried
  };
  std::vector<Pass> passes;
  const int frameBytes = card ? 7 : 2;
  ASSERT_EQ(stream.size() % (32 * frameBytes), 0);
  for (qsizetype at = 0; at < stream.size(); at += 32 * frameBytes) {
    Pass pass;
    for (int c = 1; c <= 32; ++c) {
      const QByteArray f = stream.mid(at + (c - 1) * frameBytes, frameBytes);
      if (card) {
        ASSERT_EQ(f.left(3).toInt(), c) << "byte " << at;
        ASSERT_EQ(f.at(6), '*') << "byte " << at;
        pass.values.push_back(f.mid(3, 3).toInt());
      } else {
        ASSERT_EQ(quint8(f.at(0)), c) << "byte " << at;
        pass.values.push_back(quint8(f.at(1)));
      }
    }
    pass.at = carriedAt[size_t(at + 32 * frameBytes - 1)];
    passes.push_back(pass);
  }
  // Twice each: every pass is followed by its copy.
  ASSERT_EQ(passes.size() % 2, 0u);
  std::vector<int> rowOfPass;  // one a pass and its copy
  for (size_t i = 0; i < passes.size(); i += 2) {
    ASSERT_EQ(passes[i].values, passes[i + 1].values) << "pass " << i / 2 << " went out once";
    const int row = passes[i].values[0] + 256 * passes[i].values[31];
    ASSERT_LT(row, kRows);
    for (int c = 1; c <= 32; ++c) ASSERT_EQ(passes[i].values[size_t(c - 1)], value(row, c)) << "pass " << i / 2;
    ASSERT_TRUE(rowOfPass.empty() || row >= rowOfPass.back()) << "pass " << i / 2 << " is of an earlier row";
    rowOfPass.push_back(row);
  }
  // The last row's pass and its final pass, then nothing.
  ASSERT_GE(rowOfPass.size(), 2u);
  EXPECT_EQ(rowOfPass[rowOfPass.size() - 2], kRows - 1);
  EXPECT_EQ(rowOfPass.back(), kRows - 1);
  EXPECT_LT(passes.back().at, (kRows - 1) * kRowMs + 1000.0);
  // On the card's line every row's pass and its final pass, each twice.
  if (card) {
    ASSERT_EQ(rowOfPass.size(), size_t(2 * kRows));
    for (size_t i = 0; i < rowOfPass.size(); ++i) ASSERT_EQ(rowOfPass[i], int(i / 2)) << "pass " << i;
  }

  // Every row reaches the lights, and as soon at the end of the show as at its start.
  std::vector<double> latency(kRows, -1);
  for (size_t i = 0; i < rowOfPass.size(); ++i)
    if (latency[size_t(rowOfPass[i])] < 0) latency[size_t(rowOfPass[i])] = passes[2 * i].at - rowOfPass[i] * kRowMs;
  double first = 0, last = 0, most = 0;
  for (int r = 0; r < kRows; ++r) {
    ASSERT_GE(latency[size_t(r)], 0) << "row " << r << " never reached the lights";
    most = std::max(most, latency[size_t(r)]);
    if (r < kRows / 10) first += latency[size_t(r)] / (kRows / 10);
    if (r >= kRows - kRows / 10) last += latency[size_t(r)] / (kRows / 10);
  }
  EXPECT_LE(most, line.latencyMs);
  EXPECT_LE(last, first + 0.1 * line.latencyMs) << "the lights fall behind the rows";
  std::printf("[          ] %s line: %.0f bytes a second, latency first tenth %.1f ms, last tenth %.1f ms, max %.1f ms\n",
              line.name, double(stream.size()) / (endMs / 1000.0), first, last, most);
}

}  // namespace
