// The main window's fog commands on a pseudo-terminal standing in for the
// foot controller's serial line: the set-up and the fog pedals in both
// encodings, read back at the other end.
#include <gtest/gtest.h>

#include <QSerialPort>
#include <thread>

#include "app/PrefsStore.h"
#include "lighting/LightOutputState.h"
#include "platform/SerialPort.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lighting/RecordingLightOutput.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

class FogMachineTest : public OpenedMainWindow {
 protected:
  // The base set-up has to run first because it provides window. The port is then opened directly
  // on the pseudo-terminal, so PortTest must be set by hand: while it is false
  // InitializeFogMachine sends nothing. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
    ASSERT_TRUE(pty.IsOpen());
    w->Serial1->Port().setPortName(pty.PortName());
    ASSERT_TRUE(w->Serial1->Port().open(QIODevice::ReadWrite));
    w->PortTest = true;
  }
  void SetPref(const char* key, const char* value) {
    PrefsStore::SetPrefString(QString::fromLatin1(key), QString::fromLatin1(value));
  }
  // Nothing more arrives.
  bool LineIsQuiet() { return pty.ReadAvailable(100).isEmpty(); }

  RunWindow* w = nullptr;
  testsupport::PtyPair pty;
};

}  // namespace

// In raw form a pair is two bytes, channel then value. The set-up sends four pairs, three for the
// set-up channels and one that turns the fog off, here all on channel 32 (hex 20) with value 0.
TEST_F(FogMachineTest, DefaultPreferencesInRawBytes) {
  GlobalMethods::FootControllerHasLumivexCard = false;
  // Set beforehand so that the false found afterwards proves that the set-up itself clears the
  // flag.
  w->FogOn = true;
  w->InitializeFogMachine();
  EXPECT_EQ(pty.ReadMaster(8), QByteArray::fromHex("2000200020002000"));
  EXPECT_FALSE(w->FogOn);

  w->SendFogOn();
  EXPECT_EQ(pty.ReadMaster(2), QByteArray::fromHex("20ff"));
  EXPECT_TRUE(w->FogOn);
  w->SendFogOff();
  EXPECT_EQ(pty.ReadMaster(2), QByteArray::fromHex("2000"));
  EXPECT_FALSE(w->FogOn);
  EXPECT_TRUE(LineIsQuiet());
}

// For the card each number is written as three decimal digits padded with zeros, and a star ends
// the pair. A pair is thus 7 characters and the four of the set-up 28.
TEST_F(FogMachineTest, DefaultPreferencesInTheCardsDigits) {
  GlobalMethods::FootControllerHasLumivexCard = true;
  w->InitializeFogMachine();
  EXPECT_EQ(pty.ReadMaster(28), QByteArray("032000*032000*032000*032000*"));
  w->SendFogOn();
  EXPECT_EQ(pty.ReadMaster(7), QByteArray("032255*"));
  w->SendFogOff();
  EXPECT_EQ(pty.ReadMaster(7), QByteArray("032000*"));
  EXPECT_TRUE(LineIsQuiet());
}

// Channels are stored counting from 0 and sent counting from 1, while values go out as stored:
// channel 9 with value 30 becomes 010030*, or 0a1e in raw bytes. The fourth pair is made from
// FogAddress and FogOff, so 15 and 5 become 016005*.
TEST_F(FogMachineTest, TheSetUpSendsTheStoredChannelsAndValuesInOrder) {
  SetPref("SetupChannel1", "0");
  SetPref("SetupValue1", "10");
  SetPref("SetupChannel2", "4");
  SetPref("SetupValue2", "20");
  SetPref("SetupChannel3", "9");
  SetPref("SetupValue3", "30");
  SetPref("FogAddress", "15");
  SetPref("FogOff", "5");
  GlobalMethods::FootControllerHasLumivexCard = true;
  w->InitializeFogMachine();
  EXPECT_EQ(pty.ReadMaster(28), QByteArray("001010*005020*010030*016005*"));
  GlobalMethods::FootControllerHasLumivexCard = false;
  w->InitializeFogMachine();
  EXPECT_EQ(pty.ReadMaster(8), QByteArray::fromHex("010a05140a1e1005"));
}

TEST_F(FogMachineTest, FogAddressZeroIsChannelOne) {
  SetPref("FogAddress", "0");
  GlobalMethods::FootControllerHasLumivexCard = true;
  w->SendFogOn();
  EXPECT_EQ(pty.ReadMaster(7), QByteArray("001255*"));
  GlobalMethods::FootControllerHasLumivexCard = false;
  w->SendFogOn();
  EXPECT_EQ(pty.ReadMaster(2), QByteArray::fromHex("01ff"));
}

// InitializeFogMachine stops at PortTest before it touches FogOn, which is why the flag stays
// true. SendFogOn does not look at PortTest, so it writes to the open port all the same.
TEST_F(FogMachineTest, WithThePortNotOpenedTheSetUpSendsNothingButThePedalsStillDo) {
  w->PortTest = false;
  w->FogOn = true;
  w->InitializeFogMachine();
  EXPECT_TRUE(LineIsQuiet());
  EXPECT_TRUE(w->FogOn);

  w->FogOn = false;
  w->SendFogOn();
  EXPECT_EQ(pty.ReadMaster(2), QByteArray::fromHex("20ff"));
  EXPECT_TRUE(w->FogOn);
}

// SendFogOn does not skip its pair when FogOn is already true, so a press repeats the command even
// if the flag and the machine disagree.
TEST_F(FogMachineTest, ARepeatedPedalSendsItsPairAgain) {
  w->SendFogOn();
  w->SendFogOn();
  EXPECT_EQ(pty.ReadMaster(4), QByteArray::fromHex("20ff20ff"));
}

// A stored address may be 0 to 31, sent as channels 1 to 32, and a value 0 to 255. Anything else
// is dropped, not wrapped or cut: 256 does not go out as 0, nor address 32 as channel 33. The
// card's three digits could carry 256, yet the same limits hold there.
TEST_F(FogMachineTest, OutOfRangePreferencesSendNoBytes) {
  const struct {
    const char* key;
    const char* value;
  } cases[] = {{"FogOn", "256"}, {"FogOn", "-1"}, {"FogAddress", "32"}, {"FogAddress", "-1"}, {"FogAddress", "300"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + std::string("=") + c.value);
    // Both settings go back into range before each case, so the one under test is the sole reason
    // for silence.
    SetPref("FogAddress", "31");
    SetPref("FogOn", "255");
    SetPref(c.key, c.value);
    for (bool card : {false, true}) {
      GlobalMethods::FootControllerHasLumivexCard = card;
      w->SendFogOn();
      EXPECT_TRUE(LineIsQuiet());
    }
  }

  // A set-up pair out of range is left out whole; the others still go.
  SetPref("FogAddress", "31");
  // FogAddress had to be put back to 31 above because the last case left it at 300, which would
  // have cost the fourth pair too. With the second value at 999, pairs 1, 3 and 4 remain, six
  // bytes.
  SetPref("SetupValue2", "999");
  GlobalMethods::FootControllerHasLumivexCard = false;
  w->InitializeFogMachine();
  EXPECT_EQ(pty.ReadMaster(6), QByteArray::fromHex("200020002000"));
  EXPECT_TRUE(LineIsQuiet());
}

// While the recording object exists it receives the writes in place of the serial line, so it must
// be made before the fog command. One pair arrives as two writes, channel and then value with its
// star, with two waits counted.
TEST_F(FogMachineTest, FogPairsGoThroughTheLightOutput) {
  testsupport::RecordingLightOutput recording;
  GlobalMethods::FootControllerHasLumivexCard = true;
  w->SendFogOn();
  EXPECT_EQ(recording.writes, (std::vector<QByteArray>{"032", "255*"}));
  EXPECT_EQ(recording.waits, 2);
  EXPECT_TRUE(LineIsQuiet());
}

TEST_F(FogMachineTest, ALightFrameQueuedFromAnotherThreadNeverSplitsAPair) {
  GlobalMethods::FootControllerHasLumivexCard = true;
  // The write of another thread is handed to the line's own thread, which
  // takes it only after the fog pair has been written whole.
  std::thread([this] { w->Serial1->Write("005128*"); }).join();
  // The other thread has been joined, so its write was requested first and still arrives second.
  // The fog pair itself consists of two writes, and a frame let in between them would give the
  // card a wrong channel and value.
  w->SendFogOn();
  EXPECT_EQ(pty.ReadMaster(14), QByteArray("032255*005128*"));
}
