#pragma once
// Small Standard MIDI Files written in the tests: one track of events at
// ticks (channel messages and meta events given as their bytes).
#include <QByteArray>
#include <map>

namespace testsupport {

inline QByteArray Vlq(quint32 v) {
  QByteArray out(1, char(v & 0x7F));
  while (v >>= 7) out.prepend(char(0x80 | (v & 0x7F)));
  return out;
}

// A format-0 file; events at one tick keep their order.
inline QByteArray SmfOf(const std::multimap<quint32, QByteArray>& events, quint16 division) {
  QByteArray track;
  quint32 last = 0;
  for (const auto& [tick, bytes] : events) {
    track += Vlq(tick - last) + bytes;
    last = tick;
  }
  track += QByteArray::fromHex("00FF2F00");
  const auto be = [](quint32 v, int n) {
    QByteArray b;
    for (int i = n - 1; i >= 0; --i) b += char((v >> (8 * i)) & 0xFF);
    return b;
  };
  return QByteArray("MThd") + be(6, 4) + be(0, 2) + be(1, 2) + be(division, 2) + QByteArray("MTrk") +
         be(quint32(track.size()), 4) + track;
}

// A tempo meta event.
inline QByteArray Tempo(quint32 micros) {
  return QByteArray::fromHex("FF5103") + char((micros >> 16) & 0xFF) + char((micros >> 8) & 0xFF) + char(micros & 0xFF);
}

// Four notes up from `firstNote`, one every `step` ticks, each held half a step.
inline QByteArray FourNotes(int firstNote, quint32 step = 480, quint16 division = 480) {
  std::multimap<quint32, QByteArray> events;
  for (int i = 0; i < 4; ++i) {
    events.emplace(quint32(i) * step, QByteArray::fromHex("90") + char(firstNote + i) + char(100));
    events.emplace(quint32(i) * step + step / 2, QByteArray::fromHex("80") + char(firstNote + i) + char(0));
  }
  return SmfOf(events, division);
}

}  // namespace testsupport
