#pragma once
// Standard MIDI Files as songs: the file read into timed channel messages, and
// a decoder that renders them through FluidSynth with the General MIDI
// SoundFont.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/Movie.h"

namespace platform::media {

class MidiSong {
 public:
  struct Event {
    int64_t frame;  // 44.1 kHz frame at which it sounds
    uint8_t status, data1, data2;
  };
  // Reads a Standard MIDI File; nullptr when it is empty, damaged or not MIDI.
  static std::shared_ptr<const MidiSong> Load(const QString& path);
  static std::shared_ptr<const MidiSong> Parse(const QByteArray& bytes);

  // Length up to the end of the last track, in frames and seconds.
  int64_t FrameCount() const { return frames_; }
  double Duration() const { return double(frames_) / 44100.0; }
  const std::vector<Event>& Events() const { return events_; }

 private:
  std::vector<Event> events_;
  int64_t frames_ = 0;
};

std::unique_ptr<AudioSource> CreateMidiSource(std::shared_ptr<const MidiSong> song);

// A FluidSynth synthesizer with the SoundFont loaded, rendering at 44.1 kHz.
// `threadSafe` makes its calls safe from several threads (with a lock inside);
// `gain` is FluidSynth's master gain (its own default, 0.2, is very quiet).
class Synth {
 public:
  Synth(bool threadSafe, double gain);
  ~Synth();
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;
  bool Ok() const { return synth_ != nullptr && sfont_ >= 0; }
  void Send(uint8_t status, uint8_t d1, uint8_t d2);
  // Interleaved stereo; replaces what is in `out`.
  void Render(float* out, int frames);

 private:
  void* settings_ = nullptr;
  void* synth_ = nullptr;
  int sfont_ = -1;
};

}  // namespace platform::media
