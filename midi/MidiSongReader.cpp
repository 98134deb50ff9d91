#include "midi/MidiSongReader.h"

#include <algorithm>
#include <array>

#include "midi/StandardMIDIFile.h"
#include "platform/media/MidiSong.h"

namespace MIDIPlayer {

namespace {

bool ReadForMidiSong(const QByteArray& bytes, platform::media::MidiFileContent& out) {
  // A song plays at full volume on every channel; the playlist's channel
  // volumes are applied to the copy the MIDI player writes, not here.
  std::array<qint32, 16> fullVolume;
  fullVolume.fill(100);
  const SMFReadResult read = ReadStandardMIDIFile(bytes, fullVolume);
  if (!read.ok || read.song.TrackCount <= 0) return false;
  const ParsedSong& song = read.song;
  const int count = song.EventCount();
  out.messages.clear();
  out.messages.reserve(size_t(std::max(count, 0)));
  EventTimeCursor times(song);
  for (int i = 1; i <= count; ++i) {
    const qint32 kind = song.EventType[size_t(i)];
    const qint32 channel = song.Channels[size_t(i)];
    if (kind < kNoteOff || kind > kPitchWheel || channel < 1 || channel > 16) continue;
    out.messages.push_back({times.At(size_t(i)), uint8_t(((kind + 7) << 4) | (channel - 1)),
                            uint8_t(song.MIDIParam1[size_t(i)] & 0x7F), uint8_t(song.MIDIParam2[size_t(i)] & 0x7F)});
  }
  out.endMicros = song.EndTime;
  return true;
}

}  // namespace

void InstallMidiSongReader() { platform::media::SetMidiFileReader(&ReadForMidiSong); }

}  // namespace MIDIPlayer
