// The light-show editor's MIDI light-track import of one channel with many
// notes of one pitch into an empty show whose 32 light channels all answer
// that note. Every message reaches 32 channels, so a note makes one event of
// 32 values and its note off a second one. Three spacings of the notes:
//   spaced:  a note on, its note off an eighth later, one every quarter
//            second at 120 bpm, as a drum track's hi-hat would be;
//   1 ms:    a message every millisecond, so that a hundred messages and
//            all their events lie within the merge window of each;
//   instant: every message at the same instant, all events within it.
//
// Printed: for each spacing and count of notes, the events made, the
// import's time (the model's Import, the file already parsed), median of 3
// runs (ms; one run when it takes over 5 s), and its time a message (us):
// an import that grows linearly keeps that last column flat. A count whose
// smaller one took over 10 s is not run. Goal: 16,000 notes well under a
// second whatever their spacing (the MIDI editor's channel import of as many
// rows takes about 0.3 s).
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

// A format-0 file at the default tempo, each message `ticks` after the one
// before: 96 ticks a beat (24 ticks, 0.125 s) or 500 (1 tick, 1 ms).
QByteArray NotesFile(int notes, quint32 ticks, quint32 ticksPerBeat) {
  QByteArray track;
  for (int n = 0; n < notes; ++n) {
    track += Vlq(n == 0 ? 0 : ticks) + QByteArray::fromHex("903C64");
    track += Vlq(ticks) + QByteArray::fromHex("803C00");
  }
  track += QByteArray::fromHex("00FF2F00");
  return QByteArray("MThd") + BigEndian(6, 4) + BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(ticksPerBeat, 2) +
         QByteArray("MTrk") + BigEndian(static_cast<quint32>(track.size()), 4) + track;
}

struct Spacing {
  const char* name;
  quint32 ticks;
  quint32 ticksPerBeat;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  MIDILightTrackImport::LightChannels lights{};
  for (auto& light : lights) light = {kNote, QLatin1Char('N')};
  std::array<qint32, 16> volumes;
  volumes.fill(100);
  std::printf("%8s %8s %8s %10s %12s\n", "spacing", "notes", "events", "import ms", "us/message");
  for (const Spacing& spacing : {Spacing{"spaced", 24, 96}, Spacing{"1 ms", 1, 500}, Spacing{"instant", 0, 96}}) {
    double lastMs = 0;
    for (const int notes : {1000, 4000, 16000, 64000}) {
      if (lastMs > 10000) {
        std::printf("%8s %8d %8s %10s %12s\n", spacing.name, notes, "-", "not run", "-");
        continue;
      }
      const MIDIPlayer::SMFReadResult read =
          MIDIPlayer::ReadStandardMIDIFile(NotesFile(notes, spacing.ticks, spacing.ticksPerBeat), volumes);
      if (!read.ok) {
        std::printf("the generated file did not read\n");
        return 1;
      }
      std::vector<double> ms;
      size_t events = 0;
      // A run of many seconds is not repeated.
      for (int run = 0; run < kRuns && (ms.empty() || ms.back() < 5000); ++run) {
        const Steady::time_point start = Steady::now();
        const MIDILightTrackImport::Result result = MIDILightTrackImport::Import(read.song, 1, lights, {}, 0);
        ms.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
        events = result.added.size();
      }
      std::sort(ms.begin(), ms.end());
      lastMs = ms[ms.size() / 2];
      std::printf("%8s %8d %8zu %10.1f %12.2f\n", spacing.name, notes, events, lastMs, lastMs * 1000 / (2.0 * notes));
    }
  }
  return 0;
}
