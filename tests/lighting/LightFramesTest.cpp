// The bytes a light channel value becomes, on the serial line and as MIDI.
#include <gtest/gtest.h>

#include "lighting/LightFrames.h"
#include "tests/support/TestSupport.h"

using LightFrames::LightMessage;

namespace {

TEST(LightFrames, ValueStringsPickTheirMessageAndNumber) {
  const struct {
    const char* text;
    LightMessage message;
    qint32 value;
    bool unchanged;
  } cases[] = {
      {"200", LightMessage::DMX, 200, false},
      {"0", LightMessage::DMX, 0, false},
      {"", LightMessage::DMX, 0, false},          // a device line without a value
      {"999", LightMessage::DMX, 999, true},      // "Previous": nothing is sent
      {"64N", LightMessage::NoteOn, 64, false},
      {"64n", LightMessage::NoteOn, 64, false},
      {"12A", LightMessage::PolyPressure, 12, false},
      {"7c", LightMessage::ControlChange, 7, false},
      {"5P", LightMessage::ProgramChange, 5, false},
      {"999N", LightMessage::NoteOn, 999, false}, // only a DMX 999 leaves the channel
      {"P", LightMessage::ProgramChange, 0, false},
      {"abc", LightMessage::ControlChange, 0, false},  // the last letter decides; no number is 0
      {"xyz", LightMessage::DMX, 0, false},
      {"12x", LightMessage::DMX, 12, false},
      {"99999999999", LightMessage::DMX, 2147483647, false},
  };
  for (const auto& c : cases) {
    const LightFrames::LightValue v = LightFrames::ParseValueString(QString::fromLatin1(c.text));
    EXPECT_EQ(v.message, c.message) << c.text;
    EXPECT_EQ(v.value, c.value) << c.text;
    EXPECT_EQ(v.unchanged, c.unchanged) << c.text;
  }
}

TEST(LightFrames, SerialFramesInBothForms) {
  const struct {
    qint32 address, value;
    const char* seven;
    QByteArray two;
  } cases[] = {
      {5, 255, "005255*", QByteArray::fromHex("05ff")},
      {7, 200, "007200*", QByteArray::fromHex("07c8")},
      {7, 0, "007000*", QByteArray::fromHex("0700")},
      {127, 1, "127001*", QByteArray::fromHex("7f01")},
      // Only a hand-written device file holds more: the last three digits,
      // and no more than a DMX value on the raw line.
      {3, 1234, "003234*", QByteArray::fromHex("03ff")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LightFrames::SerialLightFrame(c.address, c.value, true), QByteArray(c.seven)) << c.seven;
    EXPECT_EQ(LightFrames::SerialLightFrame(c.address, c.value, false), c.two) << c.seven;
  }
}

// One raw byte carries addresses 0-255. A larger (or negative) address from
// a hand-edited configuration must not arrive wrapped or held at 255, both
// another fixture's slot: it gets no frame. The seven-byte form is text and
// keeps its rule.
TEST(LightFrames, AnAddressOneByteCannotCarryGetsNoRawFrame) {
  const struct {
    qint32 address;
    QByteArray two;
  } cases[] = {
      {0, QByteArray::fromHex("0080")},
      {255, QByteArray::fromHex("ff80")},
      {256, QByteArray()},
      {300, QByteArray()},
      {-1, QByteArray()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LightFrames::SerialLightFrame(c.address, 128, false), c.two) << c.address;
  EXPECT_EQ(LightFrames::SerialLightFrame(300, 128, true), QByteArray("300128*"));
}

TEST(LightFrames, MIDILightMessagesOnTheLightChannel) {
  const struct {
    LightMessage message;
    qint32 channel, address, value;
    QByteArray bytes;
  } cases[] = {
      {LightMessage::NoteOn, 2, 40, 64, QByteArray::fromHex("912840")},
      {LightMessage::PolyPressure, 1, 40, 12, QByteArray::fromHex("a0280c")},
      {LightMessage::ControlChange, 16, 7, 100, QByteArray::fromHex("bf0764")},
      {LightMessage::ProgramChange, 1, 40, 5, QByteArray::fromHex("c005")},  // the address plays no part
      {LightMessage::NoteOn, 1, 40, 999, QByteArray::fromHex("90287f")},     // a data byte stays a data byte
      {LightMessage::DMX, 1, 40, 5, QByteArray()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LightFrames::MIDILightMessage(c.message, c.channel, c.address, c.value), c.bytes)
        << c.bytes.toHex().toStdString();
  }
}

}  // namespace
