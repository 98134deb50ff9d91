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

TEST_F(SerialLightLine, AClosedOrMissingLineDropsFramesQuietly) {
  port.Port().close();
  EXPECT_FALSE(port.Write("005255*"));
  EXPECT_EQ(SendChannelValue(LightOutput::Current(), 5, QStringLiteral("255")), Sent::Serial);
  LightOutput::ConnectSerialLine(nullptr);
  SendChannelValue(LightOutput::Current(), 5, QStringLiteral("255"));
  LightOutput::Current().WaitUntilSent();
  EXPECT_TRUE(pty.ReadAvailable(100).isEmpty());
}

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
