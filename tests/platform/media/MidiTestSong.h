#pragma once
// MIDI songs for the media engine's tests, written and read here: the engine
// takes its Standard MIDI File reader from the MIDI module, which these tests
// do without. The reader knows what the writer writes (one track, channel
// messages with their status byte, tempo changes) and refuses anything else.
#include <QByteArray>
#include <cstdint>
#include <vector>

#include "platform/media/MidiSong.h"

namespace miditest {

struct Message {
  int64_t tick;  // 480 a quarter note
  uint8_t status, data1, data2;
};

// A format-0 file: the messages (in any order; the same tick keeps the given
// order), a tempo of `microsPerQuarter` from the start, the end of the track
// at `endTick`.
QByteArray MakeSmf(std::vector<Message> messages, int64_t endTick, uint32_t microsPerQuarter = 500000);

// Reads what MakeSmf writes.
bool ReadTestSmf(const QByteArray& bytes, platform::media::MidiFileContent& out);

// Installs a reader for its lifetime, then puts back the one before.
class ScopedReader {
 public:
  explicit ScopedReader(platform::media::MidiFileReader reader = &ReadTestSmf)
      : previous_(platform::media::SetMidiFileReader(reader)) {}
  ~ScopedReader() { platform::media::SetMidiFileReader(previous_); }
  ScopedReader(const ScopedReader&) = delete;
  ScopedReader& operator=(const ScopedReader&) = delete;

 private:
  platform::media::MidiFileReader previous_;
};

// A message at `tick` (data2 0 unless given).
Message At(int64_t tick, int status, int d1, int d2 = 0);

// Channel 1 starts on the nylon guitar (program 24), channel 2 plays without
// a program change, channel 10 plays drums; the other channels are silent.
QByteArray GuitarSong();

// Eight quarter notes, C major up from middle C, at 120 a minute: 4 seconds.
QByteArray ScaleSong();

// Two-second bars of a small band with everything that leaves state or a
// tail behind: programs, the sustain pedal, pitch bends, reverb and chorus
// sends, a pad held over the song's end, and drums.
QByteArray BandSong(int bars);

}  // namespace miditest
