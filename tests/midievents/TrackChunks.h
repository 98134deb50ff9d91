#pragma once
// Standard MIDI Files put together chunk by chunk for the MIDI track tool's
// tests: a header with any length, format, count and division, and chunks
// of any type, among them tracks with or without a track name.
#include <QByteArray>
#include <optional>
#include <vector>

#include "tests/support/midi/SmfWriter.h"

namespace trackchunks {

inline QByteArray Big(quint32 v, int n) {
  QByteArray b;
  for (int i = n - 1; i >= 0; --i) b += char((v >> (8 * i)) & 0xFF);
  return b;
}

// "MThd" with the length field `length`; the data is format, count and
// division, then `length - 6` bytes of 0xEE (a longer header of a later
// version of the format).
inline QByteArray Header(quint16 format, quint16 count, quint16 division = 480, quint32 length = 6) {
  QByteArray h = QByteArray("MThd") + Big(length, 4) + Big(format, 2) + Big(count, 2) + Big(division, 2);
  if (length > 6) h += QByteArray(int(length - 6), char(0xEE));
  return h;
}

// A chunk of `type` whose length field says `length` (by default the data's).
inline QByteArray Chunk(const QByteArray& type, const QByteArray& data, std::optional<quint32> length = {}) {
  return type + Big(length.value_or(quint32(data.size())), 4) + data;
}

// A track of two notes on `channel`, named by a track-name meta event when
// `name` is given.
inline QByteArray Track(const std::optional<QByteArray>& name, int channel = 0) {
  QByteArray data;
  if (name) data += QByteArray::fromHex("00FF03") + testsupport::Vlq(quint32(name->size())) + *name;
  const char on = char(0x90 | channel);
  const char off = char(0x80 | channel);
  data += QByteArray("\x00", 1) + on + char(60) + char(100);
  data += testsupport::Vlq(240) + off + char(60) + char(0);
  data += QByteArray("\x00", 1) + on + char(64) + char(100);
  data += testsupport::Vlq(240) + off + char(64) + char(0);
  data += QByteArray::fromHex("00FF2F00");
  return Chunk("MTrk", data);
}

inline QByteArray Joined(const std::vector<QByteArray>& parts) {
  QByteArray all;
  for (const QByteArray& p : parts) all += p;
  return all;
}

}  // namespace trackchunks
