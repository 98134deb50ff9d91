// The main window's light cue list and its 35 ms light sender on the hand
// clock: what leaves on the serial line and to the MIDI light device when a
// cue row is selected.
#include <gtest/gtest.h>

#include <QDir>
#include <QSerialPort>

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
#include "platform/ListBox.h"
#include "platform/SerialPort.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "platform/media/MoviePlayer.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestSupport.h"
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

TEST_F(LightCuesTest, TheListIsSetUpHiddenWithTheCueColumns) {
  w->LightShowSequence->SetColumnCount(3);
  w->LightShowSequence_Open();
  EXPECT_EQ(w->LightShowSequence->ColumnCount(), 67);
  EXPECT_TRUE(w->LightShowSequence->isHidden());
}

TEST_F(LightCuesTest, ASelectedRowFadesThroughTheSenderUntilItsStoppingTickSwitchesItOff) {
  testsupport::RecordingLightOutput recording;
  w->LightShowSequence->AddRow(CueRow({"255"}, {"1"}));
  w->LightShowSequence->SetListIndex(0);
  EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(w->LightshowSender->Period(), 35);

  // The first pass leaves with the cue, before the clock has moved: every
  // channel, the fading one at its start, written once, never waiting for
  // the line.
  ASSERT_EQ(recording.writes.size(), 1u);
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
  EXPECT_EQ(recording.writes.size(), 30u);
  EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeMultiple);

  // The next tick switches the sender off and sends nothing: every channel
  // already went out at its target.
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(recording.writes.size(), 30u);
  EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeOff);
  clock->AdvanceMilliseconds(1000);
  EXPECT_EQ(recording.writes.size(), 30u);
  EXPECT_EQ(recording.waits, 0);
}

// A line still sending the last pass (a slow interface) holds the next passes
// back without the sender waiting for it; the first pass once it is free
// sends where the fade has got to, and the fade still ends on its target.
TEST_F(LightCuesTest, ABusyLineDefersPassesWithoutWaitingAndLosesNoValue) {
  testsupport::RecordingLightOutput recording;
  w->LightShowSequence->AddRow(CueRow({"255"}, {"1"}));
  w->LightShowSequence->SetListIndex(0);
  ASSERT_EQ(recording.writes.size(), 1u);

  recording.busy = true;
  clock->AdvanceMilliseconds(35 * 10);
  EXPECT_EQ(recording.writes.size(), 1u) << "nothing more while the line is busy";
  recording.busy = false;
  clock->AdvanceMilliseconds(35);
  ASSERT_EQ(recording.writes.size(), 2u);
  EXPECT_EQ(LastPass(recording), QStringList{"001098*"});  // 255 x 385/1000

  // Busy across the fade's end: the target still goes out, and the tick
  // after it rests the sender without sending.
  recording.busy = true;
  clock->Set(2000000);
  recording.busy = false;
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(LastPass(recording), QStringList{"001255*"});
  const size_t writes = recording.writes.size();
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(recording.writes.size(), writes);
  EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeOff);
  EXPECT_EQ(recording.waits, 0);
}

// A pass still leaving holds back only the timer's passes; the pass of a
// cue goes out with it unless the line is full, and then the timer's first
// pass with room sends the cue's values.
TEST_F(LightCuesTest, OnlyAFullLineHoldsACuesPassBack) {
  testsupport::RecordingLightOutput recording;
  w->LightShowSequence->AddRow(CueRow({"10"}, {}));
  w->LightShowSequence->AddRow(CueRow({"20"}, {}));
  recording.busy = true;
  w->LightShowSequence->SetListIndex(0);
  ASSERT_EQ(recording.writes.size(), 1u);
  EXPECT_EQ(Frames(recording.writes[0]).value(0), "001010*");

  recording.busy = false;
  recording.full = true;
  w->LightShowSequence->SetListIndex(1);
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(recording.writes.size(), 1u) << "nothing while the line is full";
  recording.full = false;
  clock->AdvanceMilliseconds(35);
  ASSERT_EQ(recording.writes.size(), 2u);
  const QStringList pass = Frames(recording.writes[1]);
  ASSERT_EQ(pass.size(), 32);
  EXPECT_EQ(pass[0], "001020*");
}

// Cues closer together than the sender's period: each one's values leave
// when it fires, none waits for a pass that the next cue would put off again.
TEST_F(LightCuesTest, EachCueOfADenseRunLeavesWhenItFires) {
  testsupport::RecordingLightOutput recording;
  for (int r = 0; r < 6; ++r) w->LightShowSequence->AddRow(CueRow({QString::number(10 * (r + 1))}, {"2"}));
  QStringList sent;
  for (int r = 0; r < 6; ++r) {
    w->LightShowSequence->SetListIndex(r);
    ASSERT_FALSE(recording.writes.empty());
    sent << Frames(recording.writes.back()).value(0);
    clock->AdvanceMilliseconds(20);
  }
  // Each cue's channel starts its fade from the target of the cue before.
  EXPECT_EQ(sent, (QStringList{"001000*", "001010*", "001020*", "001030*", "001040*", "001050*"}));
  EXPECT_EQ(recording.writes.size(), 6u) << "no pass of the timer came between them";
}

TEST_F(LightCuesTest, ClearingTheSelectionMakesARunningSenderSendEveryChannelAgain) {
  testsupport::RecordingLightOutput recording;
  w->LightShowSequence->AddRow(CueRow({"200"}, {"10"}));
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
  w->LightShowSequence->AddRow(CueRow({"200"}, {"10"}, "25"));
  w->LightShowSequence->SetListIndex(0);
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(LastPass(recording).value(0), "001100*");  // 5.035 s of 10
  clock->Set(4970000);
  EXPECT_EQ(LastPass(recording), QStringList{"001199*"});
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(LastPass(recording), QStringList{"001200*"});  // 5 s after the cue
}

TEST_F(LightCuesTest, TheSenderWritesBothFrameFormsOnTheSerialLine) {
  testsupport::PtyPair pty;
  ASSERT_TRUE(pty.IsOpen());
  w->Serial1->Port().setPortName(pty.PortName());
  ASSERT_TRUE(w->Serial1->Port().open(QIODevice::ReadWrite));
  w->LightShowSequence->AddRow(CueRow({"255", "7"}, {}));
  w->LightShowSequence->AddRow(CueRow({"16", "999", "300"}, {}));

  QByteArray text;
  for (int i = 1; i <= 32; ++i)
    text += QStringLiteral("%1%2*").arg(i, 3, 10, QLatin1Char('0')).arg(i == 1 ? 255 : i == 2 ? 7 : 0, 3, 10,
                                                                        QLatin1Char('0')).toLatin1();
  w->LightShowSequence->SetListIndex(0);  // the first pass goes out with the cue
  EXPECT_EQ(pty.ReadMaster(int(text.size())), text);
  clock->AdvanceMilliseconds(1000);  // the sender's rest, and the line's time for the pass
  EXPECT_TRUE(pty.ReadAvailable(100).isEmpty());

  GlobalMethods::FootControllerHasLumivexCard = false;
  QByteArray bytes;
  for (int i = 1; i <= 32; ++i) bytes += QByteArray(1, char(i)) + QByteArray(1, char(i == 1 ? 16 : i == 2 ? 7 : i == 3 ? 255 : 0));
  w->LightShowSequence->SetListIndex(1);
  EXPECT_EQ(pty.ReadMaster(int(bytes.size())), bytes);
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
  w->Serial1->Port().setPortName(pty.PortName());
  ASSERT_TRUE(w->Serial1->Port().open(QIODevice::ReadWrite));
  w->ShowIsRunning = true;
  // Channel 1 fades up to 255, 2 down to 0, 3 up to 128, each over 1 s, and
  // the next cue fades them the other way; channel 4 fades up to 255 and the
  // next cue leaves it alone.
  w->LightShowSequence->AddRow(CueRow({"0", "255", "0", "0"}, {}));
  w->LightShowSequence->AddRow(CueRow({"255", "0", "128", "255"}, {"1", "1", "1", "1"}));
  w->LightShowSequence->AddRow(CueRow({"0", "255", "0", "999"}, {"1", "1", "1", "1"}));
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
    const QStringList pass = Frames(pty.ReadMaster(32 * 7));
    ASSERT_EQ(pass.size(), 32);
    EXPECT_EQ(pass.mid(0, 4), c.frames);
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
  w->Serial1->Port().setPortName(pty.PortName());
  ASSERT_TRUE(w->Serial1->Port().open(QIODevice::ReadWrite));
  app.Channel[1] = 40;
  app.Channel[2] = 41;

  QStringList values{"64N", "5P", "100A", "127C"};
  for (int i = 5; i <= 32; ++i) values << QStringLiteral("5C");
  w->LightShowSequence->AddRow(CueRow(values, {}));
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
    w->LightShowSequence->AddRow(CueRow({QString::fromLatin1(c.value)}, {}));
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
// leaves with it to the sender's rest: each channel's value once, and
// nothing on the tick that stops the sender. The line is the program's own
// output on a pseudo-terminal, read at the far end.
TEST_F(LightCuesTest, EachRowsValuesLeaveTheLineOnceAndTheStoppingTickSendsNothing) {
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
  w->Serial1->Port().setPortName(pty.PortName());
  ASSERT_TRUE(w->Serial1->Port().open(QIODevice::ReadWrite));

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
  w->LightShowSequence->AddRow(CueRow(levels, {}));
  w->LightShowSequence->AddRow(CueRow(atOnce, {}));
  w->LightShowSequence->AddRow(CueRow(fading, {"0", "1"}));
  w->LightShowSequence->AddRow(noteRow);
  w->ShowIsRunning = true;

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
    QStringList timerPasses; // those the sender's timer sends after it, to its rest
    std::vector<std::vector<quint8>> notes;  // what the MIDI light device is given
  } cases[] = {
      {"a row at once", 1, everyChannel({{1, 255}}), {}, {{0x90, 60, 0}}},
      {"a fade", 2, everyChannel({{1, 1}}), fade, {{0x90, 60, 0}}},
      {"an imported note row", 3, everyChannel({{1, 1}, {2, 200}}), {}, {{0x90, 60, 100}}},
  };
  w->LightShowSequence->SetListIndex(0);
  clock->AdvanceMilliseconds(2000);
  pty.ReadAvailable(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MidiSystem::Virtual::ClearDelivered();
    w->LightShowSequence->SetListIndex(c.row);
    EXPECT_EQ(Frames(pty.ReadMaster(int(c.cuesPass.size()) * 7)), c.cuesPass);
    // The timer's passes up to the last one before the sender rests.
    clock->AdvanceMilliseconds(35 * qint64(c.timerPasses.size()));
    EXPECT_EQ(Frames(pty.ReadMaster(int(c.timerPasses.size()) * 7, 300)), c.timerPasses);
    EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeMultiple);
    // The stopping tick, and long after it: nothing more.
    clock->AdvanceMilliseconds(35);
    EXPECT_EQ(w->LightshowSender->Mode(), platform::Timer::ModeOff);
    clock->AdvanceMilliseconds(2000);
    EXPECT_TRUE(pty.ReadAvailable(100).isEmpty());
    EXPECT_EQ(LightDeskMessages(), c.notes);
  }
}

// A chase faster than the line: rows of all 32 channels at once, four a
// second, in the seven-byte form, ask for 896 bytes a second of a line that
// carries 872.7. The sender never gives the line more than it can carry with
// a pass to spare, so the lights stay within about half a second of the
// rows, and the chase's last row is where they end.
TEST_F(LightCuesTest, AChaseFasterThanTheLineNeverFallsBehindIt) {
  testsupport::PtyPair pty;
  ASSERT_TRUE(pty.IsOpen());
  w->Serial1->Port().setPortName(pty.PortName());
  ASSERT_TRUE(w->Serial1->Port().open(QIODevice::ReadWrite));
  w->ShowIsRunning = true;
  constexpr int kRows = 160;  // 40 s of the chase
  for (int r = 0; r < kRows; ++r) {
    QStringList values;
    for (int c = 0; c < 32; ++c) values << QString::number((r * 7 + c) % 256);
    w->LightShowSequence->AddRow(CueRow(values, {}));
  }
  constexpr double kLineBytesPerSecond = 9600.0 / 11.0;  // 8 data bits, 2 stop bits
  QByteArray written;
  for (int r = 0; r < kRows; ++r) {
    w->LightShowSequence->SetListIndex(r);
    written += pty.ReadAvailable(10);
    clock->AdvanceMilliseconds(250);
    written += pty.ReadAvailable(10);
    // What the line has not carried yet stays within two passes of every channel.
    const double carried = kLineBytesPerSecond * double(clock->NowMicroseconds()) / 1e6;
    ASSERT_LE(double(written.size()) - carried, 2 * 32 * 7) << "row " << r;
  }
  clock->AdvanceMilliseconds(1000);
  written += pty.ReadAvailable(100);
  const QStringList last = Frames(written);
  ASSERT_GE(last.size(), 32);
  QStringList lastRow;
  for (int c = 0; c < 32; ++c) lastRow << Frame(c + 1, ((kRows - 1) * 7 + c) % 256);
  EXPECT_EQ(last.mid(last.size() - 32), lastRow);
}

}  // namespace
