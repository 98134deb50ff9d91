// The serial line's writes, on a pseudo-terminal whose far end the test
// reads: a write that goes out twice sends its second copy once the first
// has left the line, never making its caller wait, and what is written
// meanwhile follows the second copy.
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/SerialPort.h"
#include "tests/support/PtyPair.h"

namespace {

class SerialPortWrites : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.IsOpen());
    port.Port().setPortName(pty.PortName());
    ASSERT_TRUE(port.Port().open(QIODevice::ReadWrite));
  }

  // More than the system takes while the far end reads nothing: the port
  // holds the rest, as it holds what a slow line has not taken yet.
  void FillTheLine() {
    ASSERT_TRUE(port.Write(bulk));
    ASSERT_GT(port.Port().bytesToWrite(), 0) << "the pseudo-terminal took it all";
  }

  testsupport::PtyPair pty;
  platform::SerialPort port;
  const QByteArray bulk = QByteArray(512 * 1024, 'x');
};

TEST_F(SerialPortWrites, NothingWaitingTheSecondCopyFollowsAtOnce) {
  EXPECT_TRUE(port.WriteTwice("001255*"));
  EXPECT_TRUE(port.Write("fog"));
  EXPECT_EQ(pty.ReadMasterWithoutEvents(17), "001255*001255*fog");
  EXPECT_EQ(port.BytesWaiting(), 0);
}

TEST_F(SerialPortWrites, TheSecondCopyWaitsForTheFirstToLeaveWithoutTheCallerWaiting) {
  FillTheLine();
  EXPECT_TRUE(port.WriteTwice("pass"));
  EXPECT_TRUE(port.Write("fog"));
  EXPECT_TRUE(port.WriteTwice("next"));
  // Back at once: nothing has left, and all of it waits, the copies too.
  EXPECT_GE(port.BytesWaiting(), port.Port().bytesToWrite() + 4 + 3 + 8);
  EXPECT_EQ(pty.ReadMaster(int(bulk.size()) + 19, 5000), bulk + "passpassfognextnext");
  EXPECT_EQ(port.BytesWaiting(), 0);
}

TEST_F(SerialPortWrites, ClosingTheLineDropsWhatWaitedForASecondCopy) {
  FillTheLine();
  EXPECT_TRUE(port.WriteTwice("pass"));
  EXPECT_TRUE(port.Write("fog"));
  port.Port().close();
  EXPECT_EQ(port.BytesWaiting(), 0);
  EXPECT_FALSE(port.WriteTwice("lost"));
  ASSERT_TRUE(port.Port().open(QIODevice::ReadWrite));
  EXPECT_TRUE(port.Write("new"));
  const QByteArray read = pty.ReadAvailable(300);
  EXPECT_TRUE(read.endsWith("new")) << read.right(20).toStdString();
  EXPECT_FALSE(read.contains("pass"));
  EXPECT_FALSE(read.contains("fog"));
  EXPECT_FALSE(read.contains("lost"));
}

}  // namespace
