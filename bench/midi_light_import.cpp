// The light-show editor's MIDI light-track import of one channel with many
// notes: N notes of one pitch (note on, note off an eighth later, one every
// quarter second at 120 bpm, as a drum track's hi-hat would be) into an
// empty show whose 32 light channels all answer that note. Every message
// reaches 32 channels, so a note makes one event of 32 values and its note
// off a second one.
//
// Printed: for 1,000, 16,000 and 64,000 notes the events made and the
// import's time (the model's Import, the file already parsed), median of 3
// runs (ms; one run when it takes over 5 s). Goal: 16,000 notes well under a second (the MIDI editor's
// channel import of as many rows takes about 0.3 s).
// Run: bench_midi_light_import
#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "lighting/MIDILightTrackImport.h"
#include "midi/StandardMIDIFile.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kRuns = 3;
constexpr int kNote = 60;

QByteArray Vlq(quint32 v) {
  QByteArray out(1, char(v & 0x7F));
  while (v >>= 7) out.prepend(char(0x80 | (v & 0x7F)));
  return out;
}

QByteArray BigEndian(quint32 v, int bytes) {
  QByteArray b;
  for (int i = bytes - 1; i >= 0; --i) b += char((v >> (8 * i)) & 0xFF);
  return b;
}

// A format-0 file, 96 ticks a beat at the default tempo: a note on every 24
// ticks (0.125 s), its note off 24 ticks later.
QByteArray NotesFile(int notes) {
  QByteArray track;
  for (int n = 0; n < notes; ++n) {
    track += Vlq(n == 0 ? 0 : 24) + QByteArray::fromHex("903C64");
    track += Vlq(24) + QByteArray::fromHex("803C00");
  }
  track += QByteArray::fromHex("00FF2F00");
  return QByteArray("MThd") + BigEndian(6, 4) + BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(96, 2) +
         QByteArray("MTrk") + BigEndian(static_cast<quint32>(track.size()), 4) + track;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  MIDILightTrackImport::LightChannels lights{};
  for (auto& light : lights) light = {kNote, QLatin1Char('N')};
  std::array<qint32, 16> volumes;
  volumes.fill(100);
  std::printf("%8s %8s %10s\n", "notes", "events", "import ms");
  for (const int notes : {1000, 16000, 64000}) {
    const MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(NotesFile(notes), volumes);
    if (!read.ok) {
      std::printf("the generated file did not read\n");
      return 1;
    }
    std::vector<double> ms;
    size_t events = 0;
    // A run of many seconds (the search through every event) is not repeated.
    for (int run = 0; run < kRuns && (ms.empty() || ms.back() < 5000); ++run) {
      const Steady::time_point start = Steady::now();
      const MIDILightTrackImport::Result result = MIDILightTrackImport::Import(read.song, 1, lights, {}, 0);
      ms.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
      events = result.added.size();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%8d %8zu %10.1f\n", notes, events, ms[ms.size() / 2]);
  }
  return 0;
}
