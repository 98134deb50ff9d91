#pragma once
// The messages the Virtual MIDI system delivered, for tests of what reaches
// a destination: each with its destination's name and its bytes.
#include <QString>
#include <ostream>
#include <vector>

#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"

namespace testsupport {

using Bytes = std::vector<quint8>;

struct Sent {
  QString destination;
  Bytes bytes;
  bool operator==(const Sent& o) const { return destination == o.destination && bytes == o.bytes; }
};

inline void PrintTo(const Sent& s, std::ostream* os) {
  *os << s.destination.toStdString() << ":";
  for (quint8 b : s.bytes) *os << " " << std::hex << int(b);
}

// What has arrived since the last call (the output layer's jobs finished
// first), in the order it arrived.
inline std::vector<Sent> Delivered() {
  MidiLink::WaitForPendingJobs();
  std::vector<Sent> out;
  for (const MidiSystem::Virtual::Message& m : MidiSystem::Virtual::Delivered()) out.push_back({m.Destination, m.Bytes});
  MidiSystem::Virtual::ClearDelivered();
  return out;
}

}  // namespace testsupport
