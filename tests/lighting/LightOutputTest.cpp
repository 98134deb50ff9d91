// Light values leaving the program: serial frames on a real serial port (a
// pseudo-terminal pair stands in for the cable) and MIDI light messages
// through the MIDI output layer.
#include <gtest/gtest.h>

#include <QSerialPort>
#include <atomic>
#include <thread>

#include "lighting/LightOutput.h"
#include "lighting/LightOutputState.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/Clock.h"
#include "platform/ModuleState.h"
#include "platform/SerialPort.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lighting/RecordingLightOutput.h"

using LightOutputs::Sent;
using LightOutputs::SendChannelValue;

namespace {

class SerialLightLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.IsOpen());
    port.Port().setPortName(pty.PortName());
    ASSERT_TRUE(port.Port().open(QIODevice::ReadWrite)) << port.Port().errorString().toStdString();
    LightOutput::ConnectSerialLine(&port);
  }

  testsupport::PtyPair pty;
  platform::SerialPort port;
};

TEST_F(SerialLightLine, ChannelValuesArriveInBothFrameForms) {
  const struct {
    bool sevenByteForm;
    qint32 address;
    const char* value;
    QByteArray bytes;
  } cases[] = {
      {true, 5, "255", "005255*"},
      {true, 7, "0", "007000*"},
      {true, 12, "", "012000*"},  // a device line without a value is DMX 0
      {false, 7, "200", QByteArray("\x07\xC8", 2)},
      {false, 7, "0", QByteArray("\x07\x00", 2)},
      {false, 255, "1", QByteArray("\xFF\x01", 2)},
  };
  for (const auto& c : cases) {
    GlobalMethods::FootControllerHasLumivexCard = c.sevenByteForm;
    EXPECT_EQ(SendChannelValue(LightOutput::Current(), c.address, QString::fromLatin1(c.value)), Sent::Serial);
    LightOutput::Current().WaitUntilSent();
    EXPECT_EQ(pty.ReadMaster(int(c.bytes.size())), c.bytes) << c.value;
  }
}

// A cue's bytes go to the line in the pass that fired the cue, not on the
// port's next write notification.
TEST_F(SerialLightLine, BytesLeaveBeforeTheEventLoopRunsAgain) {
  ASSERT_TRUE(port.Write("005255*"));
  EXPECT_EQ(pty.ReadMasterWithoutEvents(7), "005255*");
}

TEST_F(SerialLightLine, PreviousSendsNothingAndTheSameValueTwiceIsSentTwice) {
  GlobalMethods::FootControllerHasLumivexCard = true;
  EXPECT_EQ(SendChannelValue(LightOutput::Current(), 3, QStringLiteral("999")), Sent::Nothing);
  SendChannelValue(LightOutput::Current(), 3, QStringLiteral("128"));
  SendChannelValue(LightOutput::Current(), 3, QStringLiteral("128"));
  EXPECT_EQ(pty.ReadAvailable(), QByteArray("003128*003128*"));
}

TEST_F(SerialLightLine, AnAddressTheTwoByteFrameCannotCarrySendsNothing) {
  testsupport::RecordingLightOutput recording;
  GlobalMethods::FootControllerHasLumivexCard = false;
  EXPECT_EQ(SendChannelValue(LightOutput::Current(), 300, QStringLiteral("128")), Sent::Nothing);
  EXPECT_TRUE(recording.writes.empty());
  EXPECT_EQ(SendChannelValue(LightOutput::Current(), 255, QStringLiteral("128")), Sent::Serial);
  EXPECT_EQ(recording.writes, std::vector<QByteArray>{QByteArray::fromHex("ff80")});
}

TEST_F(SerialLightLine, FramesFromTwoSendersNeverInterleave) {
  // The show's light sender and a second sender on another thread write at
  // once; every frame must arrive whole.
  GlobalMethods::FootControllerHasLumivexCard = true;
  constexpr int kFrames = 200;
  std::atomic<bool> go{false};
  std::thread other([&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < kFrames; ++i) port.Write("111111*");
  });
  go = true;
  for (int i = 0; i < kFrames; ++i) port.Write("222222*");
  other.join();
  const QByteArray got = pty.ReadMaster(2 * kFrames * 7, 3000);
  ASSERT_EQ(got.size(), 2 * kFrames * 7);
  int ones = 0;
  for (qsizetype i = 0; i < got.size(); i += 7) {
    const QByteArray frame = got.mid(i, 7);
    ASSERT_TRUE(frame == "111111*" || frame == "222222*") << frame.toStdString();
    ones += frame == "111111*";
  }
  EXPECT_EQ(ones, kFrames);
}

// The show's sender asks whether the line is still sending rather than wait
// for it: busy while written bytes have not left, free once they have, and
// never busy without an open line.
TEST_F(SerialLightLine, TheLineIsBusyUntilWhatWasWrittenHasLeft) {
  EXPECT_FALSE(LightOutput::Current().LineBusy());
  // More than the system takes at once while nobody reads the other end.
  const QByteArray lots(256 * 1024, '*');
  LightOutput::Current().WriteFrames(lots);
  EXPECT_TRUE(LightOutput::Current().LineBusy());
  EXPECT_GT(port.BytesWaiting(), 0);
  EXPECT_EQ(pty.ReadMaster(int(lots.size()), 5000).size(), lots.size());
  EXPECT_FALSE(LightOutput::Current().LineBusy());
  EXPECT_EQ(port.BytesWaiting(), 0);

  port.Port().close();
  EXPECT_FALSE(LightOutput::Current().LineBusy());
  LightOutput::ConnectSerialLine(nullptr);
  EXPECT_FALSE(LightOutput::Current().LineBusy());
}

// Every pass of the show goes out twice. On the card's line a whole pass
// and its copy leave in 19 ms, so the line is not full for the next cue's
// pass after one of them, only after two; the plain controller's line keeps
// a room of a quarter of a second. The hand clock stands still: nothing has
// left the line between the writes.
TEST(ShowPassRoom, APassAndItsCopyLeaveTheLineOpenToTheNextCuesPass) {
  const struct {
    const char* line;
    qint32 baud;
    QSerialPort::StopBits stopBits;
    bool card;  // the card's seven-byte frames, else the two-byte ones
    bool fullAfterOne, fullAfterTwo;
  } cases[] = {{"the light interface card's, 230,400 baud 8N1", 230400, QSerialPort::OneStop, true, false, true},
               {"the plain controller's, 9600 baud 8N2", 9600, QSerialPort::TwoStop, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    platform::Clock::InstallHandClock(0);
    testsupport::PtyPair pty;
    platform::SerialPort port;
    ASSERT_TRUE(pty.IsOpen());
    port.Port().setPortName(pty.PortName());
    port.Port().setBaudRate(c.baud);
    port.Port().setStopBits(c.stopBits);
    ASSERT_TRUE(port.Port().open(QIODevice::ReadWrite));
    GlobalMethods::FootControllerHasLumivexCard = c.card;
    LightOutput::ConnectSerialLine(&port);
    QByteArray pass;
    for (qint32 address = 1; address <= 32; ++address) pass += LightFrames::SerialLightFrame(address, 100, c.card);
    LightOutput::Current().WritePass(pass);
    EXPECT_EQ(LightOutput::Current().LineFull(), c.fullAfterOne);
    LightOutput::Current().WritePass(pass);
    EXPECT_EQ(LightOutput::Current().LineFull(), c.fullAfterTwo);
    LightOutput::ConnectSerialLine(nullptr);
  }
}

TEST_F(SerialLightLine, AClosedOrMissingLineDropsFramesQuietly) {
  port.Port().close();
  EXPECT_FALSE(port.Write("005255*"));
  EXPECT_EQ(SendChannelValue(LightOutput::Current(), 5, QStringLiteral("255")), Sent::Serial);
  LightOutput::ConnectSerialLine(nullptr);
  SendChannelValue(LightOutput::Current(), 5, QStringLiteral("255"));
  LightOutput::Current().WaitUntilSent();
  EXPECT_TRUE(pty.ReadAvailable(100).isEmpty());
}

// The editor's faders send values far faster than 9600 baud carries them.
// While the line is full a channel's frame waits, only its newest value is
// kept, and the waiting frames leave together once there is room. The hand
// clock stands still unless moved, so the line cannot have sent anything in
// between: what it was given stays on the line until the clock moves.
class HeldChannelFrames : public SerialLightLine, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SerialLightLine::SetUp();
    GlobalMethods::FootControllerHasLumivexCard = GetParam();
    clock = &platform::Clock::InstallHandClock(0);
  }

  static QByteArray Frame(qint32 address, qint32 value) {
    return LightFrames::SerialLightFrame(address, value, GlobalMethods::FootControllerHasLumivexCard);
  }
  static void Send(qint32 address, qint32 value) {
    EXPECT_EQ(SendChannelValue(LightOutput::Current(), address, QString::number(value)), Sent::Serial);
  }
  static LightOutput::HeldFrames Held() { return LightOutput::ProgramHeldFrames(); }

  struct Filled {
    QByteArray sent;       // the frames that went out at once
    QByteArray firstHeld;  // the one that found the line full
  };
  // Sends channel n the value n for n = 1, 2, ... until a frame is held.
  Filled FillTheLine() {
    Filled filled;
    for (qint32 address = 1; address <= 200; ++address) {
      Send(address, address);
      if (Held().frames > 0) {
        filled.firstHeld = Frame(address, address);
        return filled;
      }
      filled.sent += Frame(address, address);
    }
    ADD_FAILURE() << "the line never filled";
    return filled;
  }

  platform::HandClock* clock = nullptr;
};

TEST_P(HeldChannelFrames, FramesGoOutAtOnceWhileTheLineHasRoom) {
  // A whole pass of 32 channels (a scene, a blackout) leaves as it is sent.
  QByteArray expected;
  for (qint32 address = 1; address <= 32; ++address) {
    Send(address, 200 + address);
    expected += Frame(address, 200 + address);
  }
  EXPECT_EQ(Held().frames, 0);
  EXPECT_EQ(Held().lineWrites, 32);
  EXPECT_EQ(pty.ReadMasterWithoutEvents(int(expected.size())), expected);
}

TEST_P(HeldChannelFrames, OnAFullLineOnlyTheNewestValueOfEachAddressWaitsInTheOrderTheyCame) {
  const Filled filled = FillTheLine();
  const qint64 writesBefore = Held().lineWrites;
  for (int step = 0; step < 100; ++step) Send(201 + step % 3, step);  // 201, 202, 203, 201, ...
  Send(209, 9);
  Send(202, 222);
  EXPECT_EQ(Held().frames, 5);
  EXPECT_EQ(Held().bytes, 5 * Frame(0, 0).size());
  EXPECT_EQ(Held().replaced, 98);
  EXPECT_EQ(Held().lineWrites, writesBefore);
  // The far end reads all it was given; the line is still full for the
  // frames until it has had the time to send what it was given.
  EXPECT_EQ(pty.ReadAvailable(), filled.sent);
  EXPECT_EQ(Held().frames, 5);

  // The poll of the held frames, 10 ms on, finds the line below its bound
  // and writes them all in one piece, in the order their addresses came.
  clock->AdvanceMilliseconds(10);
  EXPECT_EQ(Held().frames, 0);
  EXPECT_EQ(Held().lineWrites, writesBefore + 1);
  const QByteArray expected = filled.firstHeld + Frame(201, 99) + Frame(202, 222) + Frame(203, 98) + Frame(209, 9);
  EXPECT_EQ(pty.ReadMasterWithoutEvents(int(expected.size())), expected);

  // Nothing is held, so the poll has stopped: moving the clock writes nothing.
  clock->AdvanceMilliseconds(1000);
  EXPECT_EQ(Held().lineWrites, writesBefore + 1);
}

TEST_P(HeldChannelFrames, FramesWaitWhileThePortHoldsBytesTheFarEndHasNotRead) {
  // More than the system takes while nobody reads the far end: the port
  // reports the rest as waiting however far the clock moves.
  const QByteArray lots(256 * 1024, '*');
  LightOutput::Current().WriteFrames(lots);
  ASSERT_GT(port.BytesWaiting(), 0);
  clock->Advance(qint64(400) * 1000 * 1000);  // more than the line's time for them
  Send(5, 1);
  Send(6, 2);
  Send(5, 3);
  clock->AdvanceMilliseconds(100);
  EXPECT_EQ(Held().frames, 2);
  EXPECT_EQ(Held().lineWrites, 1);

  // The far end drains the line; the next poll sends the held frames.
  ASSERT_EQ(pty.ReadMaster(int(lots.size()), 5000), lots);
  ASSERT_EQ(port.BytesWaiting(), 0);
  clock->AdvanceMilliseconds(10);
  EXPECT_EQ(Held().frames, 0);
  EXPECT_EQ(Held().lineWrites, 2);
  EXPECT_EQ(pty.ReadMasterWithoutEvents(2 * int(Frame(0, 0).size())), Frame(5, 3) + Frame(6, 2));
}

TEST_P(HeldChannelFrames, OtherWritesTakeTheHeldFramesAlongInFrontOfTheirOwnBytes) {
  const Filled filled = FillTheLine();
  Send(7, 70);
  Send(8, 80);
  Send(7, 71);
  const qint64 writesBefore = Held().lineWrites;
  // The show's light sender (or a fog command) writes while frames wait.
  const QByteArray pass = Frame(1, 255) + Frame(2, 255);
  LightOutput::Current().WriteFrames(pass);
  EXPECT_EQ(Held().frames, 0);
  EXPECT_EQ(Held().lineWrites, writesBefore + 1);
  const QByteArray expected = filled.sent + filled.firstHeld + Frame(7, 71) + Frame(8, 80) + pass;
  EXPECT_EQ(pty.ReadMasterWithoutEvents(int(expected.size())), expected);
  clock->AdvanceMilliseconds(1000);
  EXPECT_EQ(Held().lineWrites, writesBefore + 1);
}

TEST_P(HeldChannelFrames, HeldFramesAreDroppedByTheResetAndByAClosedLine) {
  const Filled filled = FillTheLine();
  Send(7, 70);
  ASSERT_EQ(Held().frames, 2);
  platform::ResetAllModules();
  EXPECT_EQ(Held().frames, 0);
  EXPECT_EQ(Held().replaced, 0);
  // The reset stopped the poll: on the line again nothing held comes out.
  LightOutput::ConnectSerialLine(&port);
  clock = &platform::Clock::InstallHandClock(0);
  clock->AdvanceMilliseconds(1000);
  EXPECT_EQ(Held().lineWrites, 0);
  EXPECT_EQ(pty.ReadAvailable(), filled.sent);

  // Frames held when the line closes are dropped without a word.
  GlobalMethods::FootControllerHasLumivexCard = GetParam();
  const Filled again = FillTheLine();
  Send(7, 70);
  port.Port().close();
  clock->AdvanceMilliseconds(1000);
  EXPECT_EQ(Held().frames, 0);
  Send(7, 71);
  EXPECT_EQ(Held().frames, 0);
  EXPECT_EQ(pty.ReadAvailable(), again.sent);
}

INSTANTIATE_TEST_SUITE_P(BothFrameForms, HeldChannelFrames, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "SevenBytes" : "TwoBytes"); });

using Bytes = std::vector<quint8>;

std::vector<Bytes> DeliveredTo(const QString& destination) {
  MidiLink::WaitForPendingJobs();
  std::vector<Bytes> out;
  for (const MidiSystem::Virtual::Message& m : MidiSystem::Virtual::Delivered())
    if (m.Destination == destination) out.push_back(m.Bytes);
  MidiSystem::Virtual::ClearDelivered();
  return out;
}

class MIDILightDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    MidiSystem::Virtual::AddDestination(QStringLiteral("Synth"));
    MidiSystem::Virtual::AddDestination(QStringLiteral("Light Desk"));
    MidiLink::MidiLinkInitialize();
    GlobalMethods::SetupMIDIDestinations();
    GlobalMethods::MIDILightDevice = QStringLiteral("Light Desk");
  }
};

TEST_F(MIDILightDevice, ValueLettersBecomeTheirMessages) {
  const struct {
    qint32 channel;
    qint32 address;
    const char* value;
    Bytes bytes;
  } cases[] = {
      {2, 40, "64N", {0x91, 0x28, 0x40}},
      {1, 40, "5P", {0xC0, 0x05}},  // the address plays no part
      {16, 10, "100a", {0xAF, 0x0A, 0x64}},
      {3, 7, "127C", {0xB2, 0x07, 0x7F}},
      {1, 200, "300C", {0xB0, 0x7F, 0x7F}},  // hand-made values held to MIDI's range
      {1, 9, "999N", {0x90, 0x09, 0x7F}},    // only a DMX 999 leaves the channel alone
  };
  for (const auto& c : cases) {
    GlobalMethods::MIDILightChannel = c.channel;
    EXPECT_EQ(SendChannelValue(LightOutput::Current(), c.address, QString::fromLatin1(c.value)), Sent::MIDI);
    EXPECT_EQ(DeliveredTo(QStringLiteral("Light Desk")), std::vector<Bytes>{c.bytes}) << c.value;
  }
  EXPECT_TRUE(DeliveredTo(QStringLiteral("Synth")).empty());
}

TEST_F(MIDILightDevice, NothingLeavesWithoutTheDevice) {
  for (const char* device : {"None", "Unplugged Desk"}) {
    GlobalMethods::MIDILightDevice = QString::fromLatin1(device);
    SendChannelValue(LightOutput::Current(), 40, QStringLiteral("64C"));
    MidiLink::WaitForPendingJobs();
    EXPECT_TRUE(MidiSystem::Virtual::Delivered().empty()) << device;
  }
}

TEST_F(MIDILightDevice, TheLayerIsClosedAfterEachMessageAndOpensAgainForTheNext) {
  SendChannelValue(LightOutput::Current(), 40, QStringLiteral("1N"));
  MidiLink::WaitForPendingJobs();
  EXPECT_FALSE(MidiLink::MidiLinkClientIsInitialized);
  SendChannelValue(LightOutput::Current(), 41, QStringLiteral("2N"));
  EXPECT_EQ(DeliveredTo(QStringLiteral("Light Desk")), (std::vector<Bytes>{{0x90, 40, 1}, {0x90, 41, 2}}));
}

TEST(LightOutputSeam, AnInstalledOutputTakesEverySenderAndTheResetPutsTheProgramsBack) {
  LightOutput& program = LightOutput::Current();
  testsupport::RecordingLightOutput recording;
  GlobalMethods::FootControllerHasLumivexCard = false;
  SendChannelValue(LightOutput::Current(), 7, QStringLiteral("200"));
  SendChannelValue(LightOutput::Current(), 40, QStringLiteral("64n"));
  SendChannelValue(LightOutput::Current(), 40, QStringLiteral("999"));
  EXPECT_EQ(recording.writes, std::vector<QByteArray>{QByteArray("\x07\xC8", 2)});
  using M = testsupport::RecordingLightOutput::MIDILight;
  EXPECT_EQ(recording.midi, (std::vector<M>{{LightFrames::LightMessage::NoteOn, 40, 64}}));

  platform::ResetAllModules();
  EXPECT_EQ(&LightOutput::Current(), &program);
  EXPECT_FALSE(GlobalMethods::FootControllerHasLumivexCard);
}

}  // namespace
