// Finding and opening the foot controller's line among the serial ports
// (pseudo-terminals standing in for the USB-serial devices), and when the
// periodic look at the port list connects again.
#include <gtest/gtest.h>

#include <QSerialPort>

#include "footcontroller/FootControllerConnection.h"
#include "tests/support/PtyPair.h"

using FootControllerConnection::Kind;
using platform::SerialPortEntry;

// The match ignores case and needs the whole prefix: "usbserial-qx2231" still counts as the
// controller with the card, while "usbserial-QF44" stops short of "usbserial-QF4400" and gives
// None, as does a name of another device.
TEST(FootControllerConnection, TheKindComesFromThePortNamesStart) {
  const struct {
    const char* name;
    Kind kind;
  } cases[] = {
      {"usbserial-QX2231", Kind::WithCard},
      {"usbserial-qx2231", Kind::WithCard},
      {"USBSERIAL-QX", Kind::WithCard},
      {"usbserial-QF4400A1", Kind::WithoutCard},
      {"usbserial-qf4400", Kind::WithoutCard},
      {"usbserial-QF44", Kind::None},
      {"usbserial-Q", Kind::None},
      {"usbserial-FT12", Kind::None},
      {"ttyUSB0", Kind::None},
      {"", Kind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(FootControllerConnection::KindOfPortName(c.name), c.kind) << c.name;
}

// None shares the plain controller's settings, so a caller that asks without a known kind gets
// 9600 baud and two stop bits, not the card's fast line.
TEST(FootControllerConnection, TheCardsLineIsFastWithOneStopBitTheOtherAt9600WithTwo) {
  const auto card = FootControllerConnection::SettingsFor(Kind::WithCard);
  EXPECT_EQ(card.baudRate, 230400);
  EXPECT_EQ(card.stopBits, QSerialPort::OneStop);
  for (const Kind kind : {Kind::WithoutCard, Kind::None}) {
    const auto plain = FootControllerConnection::SettingsFor(kind);
    EXPECT_EQ(plain.baudRate, 9600);
    EXPECT_EQ(plain.dataBits, QSerialPort::Data8);
    EXPECT_EQ(plain.parity, QSerialPort::NoParity);
    EXPECT_EQ(plain.stopBits, QSerialPort::TwoStop);
  }
}

// The order of the list decides, not the kind. The first entry has a working line but a foreign
// name, so it must be passed over by name; the second has the right name but no device behind it,
// so a failed open must move the search on instead of ending it.
TEST(FootControllerConnection, TheFirstListedControllerThatOpensIsConnected) {
  testsupport::PtyPair other, card, plain;
  ASSERT_TRUE(other.IsOpen() && card.IsOpen() && plain.IsOpen());
  QSerialPort port;

  // Another device first, a controller that cannot be opened, then both kinds.
  const QList<SerialPortEntry> ports{{"ttyS0", other.PortName()},
                                     {"usbserial-QX0001", "/dev/quorvane-no-such-device"},
                                     {"usbserial-QF4400B", plain.PortName()},
                                     {"usbserial-QX0002", card.PortName()}};
  // Entries 0 and 1 drop out, so entry 2, the plain controller, wins even though the card's
  // controller in entry 3 would open too.
  auto outcome = FootControllerConnection::Connect(port, ports);
  EXPECT_EQ(outcome.kind, Kind::WithoutCard);
  EXPECT_EQ(outcome.location, plain.PortName());
  EXPECT_TRUE(port.isOpen());
  EXPECT_EQ(port.baudRate(), 9600);
  EXPECT_EQ(port.stopBits(), QSerialPort::TwoStop);

  // Connecting again closes the line and takes the first again; without the
  // plain one the card's controller is next.
  outcome = FootControllerConnection::Connect(port, {ports[0], ports[1], ports[3]});
  // The same port object was at 9600 with two stop bits a moment ago, so these checks also show
  // that the settings are applied afresh at a reconnect.
  EXPECT_EQ(outcome.kind, Kind::WithCard);
  EXPECT_EQ(outcome.location, card.PortName());
  EXPECT_EQ(port.baudRate(), 230400);
  EXPECT_EQ(port.stopBits(), QSerialPort::OneStop);

  // The line is the controller's: what it writes arrives there.
  port.write("5");
  // No event loop runs here, and QSerialPort buffers what is written, so the wait is what pushes
  // the byte out before the other end is read.
  port.waitForBytesWritten(1000);
  EXPECT_EQ(card.ReadMaster(1), QByteArray("5"));

  // No controller that opens: the line ends closed.
  outcome = FootControllerConnection::Connect(port, {ports[0], ports[1]});
  // The port was open on the card's line before this call. A search that finds nothing must still
  // close it, or the caller would go on using a line that the outcome no longer names.
  EXPECT_EQ(outcome.kind, Kind::None);
  EXPECT_TRUE(outcome.location.isEmpty());
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(FootControllerConnection::Connect(port, {}).kind, Kind::None);
}

// Digits are pedal presses, so bytes left over from before the connection would fire actions
// nobody asked for just now.
TEST(FootControllerConnection, WhatWaitedOnTheLineBeforeTheConnectionIsDropped) {
  testsupport::PtyPair pty;
  ASSERT_TRUE(pty.IsOpen());
  pty.WriteMaster("123");
  QSerialPort port;
  ASSERT_EQ(FootControllerConnection::Connect(port, {{"usbserial-QX9", pty.PortName()}}).kind, Kind::WithCard);
  // The wait gives leftover bytes 50 ms to show up. Its result is not checked because running into
  // the timeout is the expected course.
  port.waitForReadyRead(50);
  EXPECT_TRUE(port.readAll().isEmpty());
  // A byte sent after the connection must still arrive; without this the test would also pass on a
  // line that delivers nothing.
  pty.WriteMaster("4");
  ASSERT_TRUE(port.waitForReadyRead(2000));
  EXPECT_EQ(port.readAll(), QByteArray("4"));
}

// A connection is due when the count exceeds the remembered one, or when a lost controller is
// listed again. The remembered count follows the current one except at zero ports, where it stays:
// after 1, 0, 1 it is still 1, so the return is no rise and it takes the lost flag to connect.
TEST(FootControllerConnection, ThePeriodicCheckConnectsWhenTheCountRisesOrALostControllerIsBack) {
  // The first three fields are what the check is given; the last two are the expected answer and
  // the count it should hold afterwards.
  struct Tick {
    qint32 count;
    bool lost;
    bool listed;
    bool connects;
    qint32 remembered;
  };
  const struct {
    const char* story;
    std::vector<Tick> ticks;
  } cases[] = {
      {"no ports at all", {{0, false, false, false, 0}, {0, false, false, false, 0}}},
      {"three ports, unplug, plug back",
       {{3, false, true, true, 3}, {3, false, true, false, 3}, {2, false, false, false, 2}, {3, false, true, true, 3}}},
      {"the only port unplugged and plugged back without a loss noticed",
       {{1, false, true, true, 1}, {0, false, false, false, 1}, {1, false, true, false, 1}}},
      {"the only port lost and back",
       {{1, false, true, true, 1}, {0, true, false, false, 1}, {1, true, true, true, 1}}},
      {"lost, and another device comes instead",
       {{1, false, true, true, 1}, {1, true, false, false, 1}, {2, true, false, true, 2}}},
      {"lost while a controller is still listed (it did not open)", {{2, true, true, true, 2}}},
  };
  for (const auto& c : cases) {
    // The count starts at zero for each story and is carried from tick to tick, since
    // ShouldConnect updates it in place. The ticks of a story therefore depend on their order.
    qint32 remembered = 0;
    for (size_t i = 0; i < c.ticks.size(); ++i) {
      const Tick& t = c.ticks[i];
      EXPECT_EQ(FootControllerConnection::ShouldConnect(t.count, remembered, t.lost, t.listed), t.connects)
          << c.story << ", tick " << i;
      EXPECT_EQ(remembered, t.remembered) << c.story << ", tick " << i;
    }
  }
}
