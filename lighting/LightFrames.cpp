/*
 * Turns a channel's value string into a message kind and a number, then packs the number into
 * bytes for the serial line or a MIDI device. The functions share no state; a caller hands the
 * parsed fields to one of the two builders. An empty array from either builder means there is
 * nothing to send.
 */
#include "lighting/LightFrames.h"

#include <algorithm>
#include <limits>

#include "app/util/TextRoutines.h"

namespace LightFrames {

LightValue ParseValueString(const QString& valueString) {
  LightValue result;
  if (!valueString.isEmpty()) {
    switch (valueString.back().toUpper().unicode()) {
      case 'N': result.message = LightMessage::NoteOn; break;
      case 'A': result.message = LightMessage::PolyPressure; break;
      case 'C': result.message = LightMessage::ControlChange; break;
      case 'P': result.message = LightMessage::ProgramChange; break;
      default: break;
    }
  }
  qint64 number = 0;
  for (const QChar c : valueString) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
    // Capped at every digit in 64 bits, so the product cannot overflow however long the string is.
    // "12N" stops at the letter and gives 12.
    number = std::min<qint64>(number * 10 + (c.unicode() - '0'), std::numeric_limits<qint32>::max());
  }
  result.value = qint32(number);
  // Only a plain "999" counts: "999N" is a note-on whose value is later clamped to 127.
  result.unchanged = result.message == LightMessage::DMX && result.value == 999;
  return result;
}

QByteArray SerialLightFrame(qint32 address, qint32 value, bool sevenByteForm) {
  if (sevenByteForm) {
    return (GlobalMethods::MakeThreeDigitNumber(address) + GlobalMethods::MakeThreeDigitNumber(value) +
            QLatin1Char('*'))
        .toLatin1();
  }
  // One byte carries addresses 0-255 only. Any other (only a hand-edited
  // configuration holds one) would arrive as another fixture's slot, so it
  // gets no frame at all.
  if (address < 0 || address > 255) return {};
  QByteArray frame;
  frame.append(char(address));
  // Clamped before the cast, which would otherwise keep the low byte and turn 256 into 0.
  frame.append(char(std::clamp(value, 0, 255)));
  return frame;
}

QByteArray MIDILightMessage(LightMessage message, qint32 midiChannel, qint32 address, qint32 value) {
  // Channels go out zero-based in the status byte's low four bits: channel 10 becomes 9, so
  // note-on is 0x99.
  const char channel = char(std::clamp(midiChannel, 1, 16) - 1);
  const char a = char(std::clamp(address, 0, 127));
  const char v = char(std::clamp(value, 0, 127));
  char status = 0;
  switch (message) {
    case LightMessage::NoteOn: status = char(0x90 | channel); break;
    case LightMessage::PolyPressure: status = char(0xA0 | channel); break;
    case LightMessage::ControlChange: status = char(0xB0 | channel); break;
    case LightMessage::ProgramChange: return QByteArray().append(char(0xC0 | channel)).append(v);
    case LightMessage::DMX: return {};
  }
  return QByteArray().append(status).append(a).append(v);
}

}  // namespace LightFrames
