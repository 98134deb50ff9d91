// The light-show editor's channel strips without their window: a slider
// position reaching the lights, the per-channel faders on the hand clock,
// the restart of faders for a row that falls due in performance playback,
// and the blackout. Light values go to a real serial line (a pseudo-terminal
// pair) and to the Virtual MIDI back-end, or to a recording output where the
// number of writes matters.
#include <gtest/gtest.h>

#include <map>

#include "app/Main.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/EditorSceneOutput.h"
#include "lighting/LightOutputState.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lighting/RecordingLightOutput.h"

using EditorSceneOutput::ChannelSliderValueChanged;
using EditorSceneOutput::LightSceneFaders;
using LightOutputs::Sent;
using testsupport::RecordingLightOutput;

namespace {

using Bytes = std::vector<quint8>;
using M = RecordingLightOutput::MIDILight;
using LightFrames::LightMessage;

// A device of the given value strings, labelled "L" + value string.
SliderValueHolder::ChannelSetup LoadDevice(int n, const QStringList& values) {
  DeviceFile::Content device;
  for (const QString& v : values) device.lines.push_back({QStringLiteral("L") + v, v});
  return *SliderValueHolder::LoadDevice(n, device);
}

// A device that defines every value from..to, each followed by `letter`.
SliderValueHolder::ChannelSetup LoadRange(int n, int from, int to, const QString& letter = QString()) {
  QStringList values;
  for (int v = from; v <= to; ++v) values << QString::number(v) + letter;
  return LoadDevice(n, values);
}

// An event row: every channel "999" with fade time 0, except the given ones.
struct ChannelValue {
  int channel;
  const char* value;
  int seconds;
};
LightEventRow Row(std::initializer_list<ChannelValue> channels) {
  LightEventRow row;
  row.Resize(LightEventRow::FileFieldCount);
  for (int c = 0; c < LightEventRow::Channels; ++c) {
    row.SetField(LightEventRow::FirstValueField + c, LightEventRow::Unchanged());
    row.SetField(LightEventRow::FirstSpeedField + c, QStringLiteral("0"));
  }
  for (const ChannelValue& v : channels) {
    row.SetField(LightEventRow::FirstValueField + v.channel, QString::fromLatin1(v.value));
    row.SetField(LightEventRow::FirstSpeedField + v.channel, QString::number(v.seconds));
  }
  return row;
}

std::vector<Bytes> DeliveredTo(const QString& destination) {
  MidiLink::WaitForPendingJobs();
  std::vector<Bytes> out;
  for (const MidiSystem::Virtual::Message& m : MidiSystem::Virtual::Delivered())
    if (m.Destination == destination) out.push_back(m.Bytes);
  MidiSystem::Virtual::ClearDelivered();
  return out;
}

// The program's own light output on a serial line whose other end the test reads.
class SerialLine {
 public:
  SerialLine() {
    EXPECT_TRUE(pty.IsOpen());
    port.Port().setPortName(pty.PortName());
    EXPECT_TRUE(port.Port().open(QIODevice::ReadWrite)) << port.Port().errorString().toStdString();
    LightOutput::ConnectSerialLine(&port);
  }
  QByteArray Arrived(int count) {
    LightOutput::Current().WaitUntilSent();
    return pty.ReadMaster(count);
  }
  QByteArray Rest() { return pty.ReadAvailable(100); }

  testsupport::PtyPair pty;
  platform::SerialPort port;
};

// A MIDI light device among the Virtual back-end's destinations.
void AddLightDesk() {
  MidiSystem::Virtual::AddDestination(QStringLiteral("Synth"));
  MidiSystem::Virtual::AddDestination(QStringLiteral("Light Desk"));
  MidiLink::MidiLinkInitialize();
  GlobalMethods::SetupMIDIDestinations();
  GlobalMethods::MIDILightDevice = QStringLiteral("Light Desk");
}

// ---------------------------------------------------------------------------
// The channel output behind ChannelSlider_ValueChanged.

class ChannelOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 1; n <= 32; ++n) app.Channel[size_t(n)] = n;
  }
  Main app;
};

TEST_F(ChannelOutput, ASliderPositionShowsItsEntryAndSendsItsValue) {
  RecordingLightOutput recording;
  GlobalMethods::FootControllerHasLumivexCard = false;
  app.Channel[2] = 9;
  LoadDevice(2, {"0", "128", "255"});  // Maximum 3
  SliderValueHolder::SetNoDevice(4);   // Maximum 1
  LoadDevice(6, {""});                 // a device saved with no value: its line has none
  const struct {
    const char* name;
    int index, maximum, value;
    const char* label;
    const char* sent;
    Sent kind;
    QByteArray bytes;
  } cases[] = {
      {"the rest step: Previous, nothing sent", 1, 3, 3, "Previous", "999", Sent::Nothing, {}},
      {"the first device value", 1, 3, 2, "L0", "0", Sent::Serial, QByteArray::fromHex("0900")},
      {"the second", 1, 3, 1, "L128", "128", Sent::Serial, QByteArray::fromHex("0980")},
      {"the top of the slider: the last value", 1, 3, 0, "L255", "255", Sent::Serial, QByteArray::fromHex("09ff")},
      {"a channel without a device sends DMX 0", 3, 1, 1, "0", "0", Sent::Serial, QByteArray::fromHex("0400")},
      // Nothing tells what the device takes: a DMX frame could reach another fixture.
      {"a device holding no values sends nothing", 5, 1, 0, "L", "", Sent::Nothing, {}},
      {"a Value above the Maximum lies before the table", 1, 3, 5, "", "", Sent::Nothing, {}},
      {"a Maximum past the table's last entry", 1, 600, 0, "", "", Sent::Nothing, {}},
      {"the last entry of the table is still read", 1, 511, 0, "", "", Sent::Serial, QByteArray::fromHex("0900")},
      {"no channel 0", -1, 3, 0, "", "", Sent::Nothing, {}},
      {"no channel 33", 32, 3, 0, "", "", Sent::Nothing, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recording.writes.clear();
    const EditorSceneOutput::ChannelOutput out = ChannelSliderValueChanged(c.index, c.maximum, c.value);
    EXPECT_EQ(out.label, QString::fromLatin1(c.label));
    EXPECT_EQ(out.valueString, QString::fromLatin1(c.sent));
    EXPECT_EQ(out.sent, c.kind);
    if (c.bytes.isEmpty()) {
      EXPECT_TRUE(recording.writes.empty());
    } else {
      EXPECT_EQ(recording.writes, std::vector<QByteArray>{c.bytes});  // one write per change
    }
  }
}

TEST_F(ChannelOutput, DMXFramesReachTheSerialLineWithAndWithoutTheCard) {
  SerialLine line;
  app.Channel[1] = 5;
  app.Channel[3] = 300;  // only a hand-edited configuration holds this
  LoadDevice(1, {"0", "200"});
  LoadDevice(3, {"0", "200"});
  const struct {
    bool card;
    int index, value;
    QByteArray bytes;
  } cases[] = {
      {true, 0, 1, "005000*"},
      {true, 0, 0, "005200*"},
      {false, 0, 1, QByteArray::fromHex("0500")},
      {false, 0, 0, QByteArray::fromHex("05c8")},
      {true, 2, 0, "300200*"},
  };
  for (const auto& c : cases) {
    GlobalMethods::FootControllerHasLumivexCard = c.card;
    ChannelSliderValueChanged(c.index, 2, c.value);
    EXPECT_EQ(line.Arrived(int(c.bytes.size())), c.bytes) << c.bytes.toHex().toStdString();
  }
  // One raw byte cannot carry address 300: nothing goes out rather than
  // another fixture's slot.
  GlobalMethods::FootControllerHasLumivexCard = false;
  ChannelSliderValueChanged(2, 2, 0);
  ChannelSliderValueChanged(2, 2, 2);  // and Previous sends nothing either
  LightOutput::Current().WaitUntilSent();
  EXPECT_TRUE(line.Rest().isEmpty());
}

TEST_F(ChannelOutput, MIDILightKindsReachTheLightDevice) {
  AddLightDesk();
  GlobalMethods::MIDILightChannel = 2;
  app.Channel[1] = 40;
  LoadDevice(1, {"64N", "12A", "7C", "5P", "100n"});  // Maximum 5
  const struct {
    int value;
    Bytes bytes;
  } cases[] = {
      {4, {0x91, 40, 64}},   // note-on
      {3, {0xA1, 40, 12}},   // polyphonic key pressure
      {2, {0xB1, 40, 7}},    // control change
      {1, {0xC1, 5}},        // program change: the address plays no part
      {0, {0x91, 40, 100}},  // letters in either case
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChannelSliderValueChanged(0, 5, c.value).sent, Sent::MIDI);
    EXPECT_EQ(DeliveredTo(QStringLiteral("Light Desk")), std::vector<Bytes>{c.bytes}) << c.value;
  }
  EXPECT_TRUE(DeliveredTo(QStringLiteral("Synth")).empty());

  // A light device that is not among the destinations: the readout still
  // follows, nothing is sent anywhere.
  for (const char* device : {"None", "Unplugged Desk"}) {
    GlobalMethods::MIDILightDevice = QString::fromLatin1(device);
    EXPECT_EQ(ChannelSliderValueChanged(0, 5, 2).label, QStringLiteral("L7C"));
    MidiLink::WaitForPendingJobs();
    EXPECT_TRUE(MidiSystem::Virtual::Delivered().empty()) << device;
  }
}

// ---------------------------------------------------------------------------
// The faders.

// The window's side of the faders: the song player, the sliders and the
// dictionaries, with every slider move kept.
class FaderStrips {
 public:
  LightSceneFaders::Strips Strips() {
    return {[this] { return position; }, [this] { return playing; },
            [this](int c) { return maximum[size_t(c)]; }, [this](int c) { return dictionary[size_t(c)]; },
            [this](int c, int v) {
              moves.push_back({c, v});
              if (onMove) onMove(c, v);
            }};
  }
  void SetDevice(int channel, const SliderValueHolder::ChannelSetup& setup) {
    maximum[size_t(channel)] = setup.maximum;
    dictionary[size_t(channel)] = setup.steps;
  }
  // The slider Value that shows `valueString` on the channel.
  int ValueShowing(int channel, const QString& valueString) const {
    return maximum[size_t(channel)] - dictionary[size_t(channel)].value(valueString);
  }

  double position = 0;
  bool playing = true;
  std::array<int, 32> maximum{};
  std::array<QHash<QString, int>, 32> dictionary;
  std::vector<std::pair<int, int>> moves;  // (channel, Value)
  std::function<void(int, int)> onMove;
};

class Faders : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = &platform::Clock::InstallHandClock(0);
    for (int c = 0; c < 32; ++c) strips.SetDevice(c, LoadRange(c + 1, 0, 255));
  }
  // One fader period on the hand clock.
  void Tick() { clock->AdvanceMilliseconds(LightSceneFaders::PeriodMilliseconds); }
  std::vector<int> MovesOf(int channel) const {
    std::vector<int> values;
    for (const auto& [c, v] : strips.moves)
      if (c == channel) values.push_back(v);
    return values;
  }

  platform::HandClock* clock = nullptr;
  FaderStrips strips;
  LightSceneFaders faders{strips.Strips()};
};

TEST_F(Faders, EachTickPutsTheSliderWhereTheFadeStandsAtTheSongPosition) {
  // Channel 0 goes from 40 (the event before) to 200 in 4 s, from 10 s on.
  const std::vector<LightEventRow> events = {Row({{0, "40", 0}}), Row({{0, "200", 4}}), Row({{0, "0", 0}})};
  const std::vector<double> times = {0, 10, 20};
  const struct {
    const char* name;
    int row;
    double position;
    bool playing;
    std::optional<int> shown;  // the DMX value the slider shows; none: not moved
    bool running;              // after the tick
  } cases[] = {
      {"at the event's time: the start value", 1, 10.0, true, 40, true},
      {"a quarter of the way", 1, 11.0, true, 80, true},
      {"half way", 1, 12.0, true, 120, true},
      {"at the end: the end value, and off", 1, 14.0, true, 200, false},
      {"past the end", 1, 30.0, true, 200, false},
      {"before the event while playing: off, untouched", 1, 9.0, true, std::nullopt, false},
      {"stopped: the fade at the playhead, once", 1, 11.0, false, 80, false},
      {"stopped before the event: the start value", 1, 9.0, false, 40, false},
      {"fade time 0: the end value at once", 2, 20.0, true, 0, false},
      {"fade time 0 before the event, stopped: the end value", 2, 19.0, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    strips.moves.clear();
    strips.position = c.position;
    strips.playing = c.playing;
    ASSERT_TRUE(faders.Start(0, events, times, c.row, 20).has_value());
    EXPECT_TRUE(faders.Running(0));
    Tick();
    if (c.shown) {
      EXPECT_EQ(MovesOf(0), std::vector<int>{strips.ValueShowing(0, QString::number(*c.shown))});
    } else {
      EXPECT_TRUE(MovesOf(0).empty());
    }
    EXPECT_EQ(faders.Running(0), c.running);
    faders.Stop(0);
  }
}

TEST_F(Faders, AJumpOfThePlayheadMakesTheFadeJumpWithIt) {
  const std::vector<LightEventRow> events = {Row({{0, "0", 0}}), Row({{0, "200", 4}})};
  const std::vector<double> times = {0, 10};
  ASSERT_EQ(faders.Start(0, events, times, 1, 20), 16);  // the speed slider shows 4 s
  for (const double position : {13.0, 11.0, 12.0, 10.0}) {
    strips.position = position;
    Tick();
  }
  EXPECT_EQ(MovesOf(0), (std::vector<int>{strips.ValueShowing(0, "150"), strips.ValueShowing(0, "50"),
                                          strips.ValueShowing(0, "100"), strips.ValueShowing(0, "0")}));
  EXPECT_TRUE(faders.Running(0));
  // Twenty periods at once: every tick shows the fade at the position.
  strips.position = 13.5;
  clock->AdvanceMilliseconds(200);
  EXPECT_EQ(MovesOf(0).back(), strips.ValueShowing(0, "175"));
  strips.position = 14.0;
  Tick();
  EXPECT_EQ(MovesOf(0).back(), strips.ValueShowing(0, "200"));
  EXPECT_FALSE(faders.Running(0));
  const size_t moved = strips.moves.size();
  clock->AdvanceMilliseconds(100);
  EXPECT_EQ(strips.moves.size(), moved);  // off means off
}

TEST_F(Faders, ADownwardFadeDropsTheFraction) {
  const std::vector<LightEventRow> events = {Row({{0, "255", 0}}), Row({{0, "0", 2}})};
  ASSERT_TRUE(faders.Start(0, events, {0, 1}, 1, 20));
  strips.position = 2.0;  // 1.0 s into the fade: 127.5
  Tick();
  EXPECT_EQ(MovesOf(0), std::vector<int>{strips.ValueShowing(0, "127")});
}

TEST_F(Faders, ANegativeFadeTimeEndsAtTheFirstTickWithoutMoving) {
  const std::vector<LightEventRow> events = {Row({{0, "100", -1}})};
  ASSERT_EQ(faders.Start(0, events, {0}, 0, 20), 20);  // held within the speed slider
  strips.position = 5;
  Tick();
  EXPECT_TRUE(strips.moves.empty());
  EXPECT_FALSE(faders.Running(0));
}

TEST_F(Faders, TheSliderOnlyMovesToValuesTheDeviceDefines) {
  // A device of only 0, 128 and 255, faded 0 -> 255 over 2 s while the song
  // plays along with the clock.
  strips.SetDevice(3, LoadDevice(4, {"0", "128", "255"}));
  const std::vector<LightEventRow> events = {Row({{3, "0", 0}}), Row({{3, "255", 2}})};
  ASSERT_TRUE(faders.Start(3, events, {0, 0}, 1, 20));
  while (faders.Running(3)) {
    strips.position = double(clock->NowMicroseconds() + 10'000) / 1e6;  // where the next tick finds the song
    Tick();
    ASSERT_LT(clock->NowMicroseconds(), 3'000'000) << "the fade does not end";
  }
  EXPECT_EQ(MovesOf(3), (std::vector<int>{strips.ValueShowing(3, "128"), strips.ValueShowing(3, "255")}));
}

TEST_F(Faders, AMIDIChannelFadesThroughItsLetteredSteps) {
  strips.SetDevice(0, LoadRange(1, 0, 127, QStringLiteral("N")));
  const std::vector<LightEventRow> events = {Row({{0, "0N", 0}}), Row({{0, "64N", 1}})};
  ASSERT_TRUE(faders.Start(0, events, {0, 5}, 1, 20));
  for (const double position : {5.25, 5.5, 6.0}) {
    strips.position = position;
    Tick();
  }
  EXPECT_EQ(MovesOf(0), (std::vector<int>{strips.ValueShowing(0, "16N"), strips.ValueShowing(0, "32N"),
                                          strips.ValueShowing(0, "64N")}));
  // The same numbers without the letter (an event made before the device was
  // set) take this device's steps all the same: the device says how its
  // channel is sent.
  strips.SetDevice(1, LoadRange(2, 0, 127, QStringLiteral("N")));
  const std::vector<LightEventRow> plain = {Row({{1, "0", 0}}), Row({{1, "64", 1}})};
  ASSERT_TRUE(faders.Start(1, plain, {0, 5}, 1, 20));
  strips.position = 6.0;
  Tick();
  EXPECT_EQ(MovesOf(1), std::vector<int>{strips.ValueShowing(1, "64N")});
}

TEST_F(Faders, AStoredStepBelowZeroShowsTheRestStep) {
  strips.dictionary[0].insert(QStringLiteral("77"), -1);
  const std::vector<LightEventRow> events = {Row({{0, "77", 0}})};
  ASSERT_TRUE(faders.Start(0, events, {0}, 0, 20));
  Tick();
  EXPECT_EQ(MovesOf(0), std::vector<int>{strips.maximum[0]});
}

TEST_F(Faders, AStartWithoutItsRowLeavesTheFaderAsItWas) {
  const std::vector<LightEventRow> events = {Row({{0, "200", 4}})};
  EXPECT_FALSE(faders.Start(0, events, {0}, -1, 20));
  EXPECT_FALSE(faders.Running(0));
  ASSERT_TRUE(faders.Start(0, events, {0}, 0, 20));
  EXPECT_FALSE(faders.Start(0, events, {0}, 1, 20));
  EXPECT_FALSE(faders.Start(32, events, {0}, 0, 20));
  EXPECT_TRUE(faders.Running(0));
  EXPECT_EQ(faders.CurrentFade(0)->endValue, 200);
  faders.StopAll();
  EXPECT_FALSE(faders.Running(0));
}

// A fader's ticks reach the lights through the channel output, as the
// window's slider handler passes them on.
TEST_F(Faders, AFadeStreamsFramesThroughTheChannelOutput) {
  Main app;
  app.Channel[1] = 5;
  SerialLine line;
  GlobalMethods::FootControllerHasLumivexCard = true;
  strips.onMove = [&](int c, int v) { ChannelSliderValueChanged(c, strips.maximum[size_t(c)], v); };
  const std::vector<LightEventRow> events = {Row({{0, "0", 0}}), Row({{0, "200", 2}})};
  ASSERT_TRUE(faders.Start(0, events, {0, 10}, 1, 20));
  for (const double position : {10.0, 11.0, 12.5}) {
    strips.position = position;
    Tick();
  }
  EXPECT_EQ(line.Arrived(21), "005000*005100*005200*");
}

// ---------------------------------------------------------------------------
// SendLightEvents and the performance playback step.

TEST_F(Faders, SendingARowRestartsOnlyItsChangedChannelsFromThatRow) {
  const std::vector<LightEventRow> events = {
      Row({{0, "0", 0}, {1, "10", 0}, {2, "20", 0}}),
      Row({{0, "100", 8}, {1, "110", 8}, {2, "120", 8}}),
      Row({{0, "200", 2}, {2, "50", 0}}),  // channel 1 left as it is
      Row({}),                             // every channel left as it is
  };
  const std::vector<double> times = {0, 10, 20, 30};
  const auto speedMaximum = [](int) { return 20; };
  EXPECT_EQ(faders.SendLightEvents(events, times, 1, speedMaximum),
            (std::vector<LightSceneFaders::Restart>{{0, 12}, {1, 12}, {2, 12}}));
  // A tick halfway: every fader has its fade under way.
  strips.position = 14;
  Tick();
  for (int c = 0; c < 3; ++c) ASSERT_TRUE(faders.Running(c));

  // The row that fell due, not any selection: channels 0 and 2 start afresh
  // toward row 2, from row 1's values; channel 1 keeps its fade of row 1.
  // Afresh: channel 0's last tick lay 4 s into its old fade, past the 2 s of
  // the new one, and the new fade must not end on that.
  EXPECT_EQ(faders.SendLightEvents(events, times, 2, speedMaximum),
            (std::vector<LightSceneFaders::Restart>{{0, 18}, {2, 20}}));
  EXPECT_EQ(faders.CurrentFade(0)->row, 2);
  EXPECT_EQ(faders.CurrentFade(0)->startValue, 100);
  EXPECT_EQ(faders.CurrentFade(2)->row, 2);
  EXPECT_EQ(faders.CurrentFade(1)->row, 1);
  strips.moves.clear();
  strips.position = 21;
  Tick();
  EXPECT_EQ(MovesOf(0), std::vector<int>{strips.ValueShowing(0, "150")});
  EXPECT_EQ(MovesOf(1), std::vector<int>{strips.ValueShowing(1, "110")});  // row 1's fade, at its end
  EXPECT_EQ(MovesOf(2), std::vector<int>{strips.ValueShowing(2, "50")});
  EXPECT_TRUE(faders.Running(0));
  EXPECT_FALSE(faders.Running(1));
  EXPECT_FALSE(faders.Running(2));

  // Nothing for a row of only "999", for -1 and for a row past the list.
  ASSERT_TRUE(faders.Running(0));
  for (const int row : {3, -1, 4}) {
    EXPECT_TRUE(faders.SendLightEvents(events, times, row, speedMaximum).empty()) << row;
    EXPECT_EQ(faders.CurrentFade(0)->row, 2) << row;
  }
}

TEST(PerformanceStep, EachDueRowFiresOnceInOrderOneRowPerTick) {
  const std::vector<double> times = {1.0, 2.0, 3.0};
  const struct {
    const char* name;
    std::vector<double> ticks;           // song positions of the playback ticks
    std::vector<std::optional<int>> fired;
  } cases[] = {
      {"on time",
       {0.5, 0.9996, 1.5, 2.0, 2.0, 2.9994, 3.0, 3.5},
       {std::nullopt, 0, std::nullopt, 1, std::nullopt, std::nullopt, 2, std::nullopt}},
      {"a late tick with two rows due", {2.5, 2.5, 2.5, 3.1, 3.1}, {0, 1, std::nullopt, 2, std::nullopt}},
      {"all three due at once", {9, 9, 9, 9}, {0, 1, 2, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int tcListIndex = -1;
    std::vector<std::optional<int>> fired;
    for (const double position : c.ticks) fired.push_back(EditorSceneOutput::PerformanceStep(times, tcListIndex, position));
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(tcListIndex, 2);
  }
  // From a row chosen before the mode came on, the next row is the first to fire.
  int tcListIndex = 1;
  EXPECT_EQ(EditorSceneOutput::PerformanceStep(times, tcListIndex, 9), 2);
  EXPECT_EQ(EditorSceneOutput::PerformanceStep({}, tcListIndex, 9), std::nullopt);
}

TEST_F(Faders, PerformancePlaybackFadesTowardEachRowAsItFallsDue) {
  const std::vector<LightEventRow> events = {Row({{0, "100", 0}}), Row({{0, "200", 0}}), Row({{0, "50", 0}})};
  const std::vector<double> times = {1, 2, 3};
  int tcListIndex = -1;
  // The editor's playback tick with the song following the clock.
  for (int tick = 0; tick < 400; ++tick) {
    strips.position = double(clock->NowMicroseconds()) / 1e6;
    if (const std::optional<int> row = EditorSceneOutput::PerformanceStep(times, tcListIndex, strips.position))
      faders.SendLightEvents(events, times, *row, [](int) { return 20; });
    Tick();
  }
  EXPECT_EQ(MovesOf(0), (std::vector<int>{strips.ValueShowing(0, "100"), strips.ValueShowing(0, "200"),
                                          strips.ValueShowing(0, "50")}));
}

// ---------------------------------------------------------------------------
// The blackout.

class Blackout : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 1; n <= 32; ++n) app.Channel[size_t(n)] = n;
    LoadDevice(1, {"0", "255"});       // DMX
    LoadDevice(2, {"0N", "127N"});     // MIDI kinds
    LoadDevice(3, {"0A", "127A"});
    LoadDevice(4, {"0C", "127C"});
    LoadDevice(5, {"0P", "127P"});
    LoadDevice(6, {"5n"});             // the letter in either case
    LoadDevice(7, {"64N"});            // loaded once, then set to no device:
    SliderValueHolder::SetNoDevice(7); // its old values are not its own
    LoadDevice(9, {""});               // a device saved with no value
    app.Channel[2] = 40;
    app.Channel[5] = 90;
    // Channels 8 and 10-32 never had a device: their entries are empty.
  }
  Main app;
};

TEST_F(Blackout, EveryChannelGetsZeroInItsOwnKindOneWriteOrMessageEach) {
  RecordingLightOutput recording;
  GlobalMethods::FootControllerHasLumivexCard = true;
  const std::vector<Sent> sent = EditorSceneOutput::SendZerosToLights();
  ASSERT_EQ(sent.size(), 32u);
  std::vector<Sent> expected(32, Sent::Serial);
  for (int c = 1; c <= 5; ++c) expected[size_t(c)] = Sent::MIDI;
  expected[8] = Sent::Nothing;  // the device holding no values takes no message we know of
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(recording.midi, (std::vector<M>{{LightMessage::NoteOn, 40, 0},
                                            {LightMessage::PolyPressure, 3, 0},
                                            {LightMessage::ControlChange, 4, 0},
                                            {LightMessage::ProgramChange, 90, 0},
                                            {LightMessage::NoteOn, 6, 0}}));
  std::vector<QByteArray> frames = {"001000*"};
  for (int n = 7; n <= 32; ++n)
    if (n != 9) frames.push_back(LightFrames::SerialLightFrame(n, 0, true));
  EXPECT_EQ(recording.writes, frames);  // one write per channel

  recording.writes.clear();
  GlobalMethods::FootControllerHasLumivexCard = false;
  GlobalMethods::NumberOfDMXChannels = 8;
  EXPECT_EQ(EditorSceneOutput::SendZerosToLights().size(), 8u);
  EXPECT_EQ(recording.writes, (std::vector<QByteArray>{QByteArray::fromHex("0100"), QByteArray::fromHex("0700"),
                                                       QByteArray::fromHex("0800")}));
}

TEST_F(Blackout, ZerosReachTheSerialLineAndTheMIDILightDevice) {
  AddLightDesk();
  GlobalMethods::MIDILightChannel = 3;
  GlobalMethods::NumberOfDMXChannels = 7;
  app.Channel[1] = 5;
  SerialLine line;
  for (const bool card : {true, false}) {
    SCOPED_TRACE(card);
    GlobalMethods::FootControllerHasLumivexCard = card;
    EditorSceneOutput::SendZerosToLights();
    const QByteArray expected = card ? QByteArray("005000*007000*") : QByteArray::fromHex("05000700");
    EXPECT_EQ(line.Arrived(int(expected.size())), expected);
    EXPECT_EQ(DeliveredTo(QStringLiteral("Light Desk")),
              (std::vector<Bytes>{{0x92, 40, 0}, {0xA2, 3, 0}, {0xB2, 4, 0}, {0xC2, 0}, {0x92, 6, 0}}));
  }
  EXPECT_TRUE(DeliveredTo(QStringLiteral("Synth")).empty());

  // Without the light device the MIDI channels send nothing; DMX still goes.
  GlobalMethods::MIDILightDevice = QStringLiteral("Unplugged Desk");
  GlobalMethods::FootControllerHasLumivexCard = true;
  EditorSceneOutput::SendZerosToLights();
  EXPECT_EQ(line.Arrived(14), "005000*007000*");
  EXPECT_TRUE(DeliveredTo(QStringLiteral("Light Desk")).empty());
  EXPECT_TRUE(line.Rest().isEmpty());
}

TEST_F(Blackout, RunningFadersKeepRunning) {
  platform::Clock::InstallHandClock(0);
  RecordingLightOutput recording;
  FaderStrips strips;
  LightSceneFaders faders(strips.Strips());
  const std::vector<LightEventRow> events = {Row({{0, "200", 4}})};
  ASSERT_TRUE(faders.Start(0, events, {0}, 0, 20));
  EditorSceneOutput::SendZerosToLights();
  EXPECT_TRUE(faders.Running(0));
}

}  // namespace
