#pragma once
// Standard MIDI Files as songs: the file read into timed channel messages, and
// a decoder that renders them through FluidSynth with the General MIDI
// SoundFont.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/Movie.h"

namespace platform::media {

// What a Standard MIDI File reader hands the engine: the file's channel
// messages in the order they sound, and where the song ends.
struct MidiFileContent {
  struct Message {
    double micros;  // from the start of the song
    uint8_t status, data1, data2;  // a channel message: status 0x80-0xEF
  };
  std::vector<Message> messages;
  double endMicros = 0;  // the end of the last track
};

// Reads a whole file's bytes; false when they are not a readable Standard
// MIDI File. The MIDI module installs the program's one reader at start-up,
// so that the engine plays songs exactly as the rest of the program reads
// them; until one is installed no MIDI song opens.
using MidiFileReader = bool (*)(const QByteArray& bytes, MidiFileContent& out);
// Any thread. Returns the reader it replaces (nullptr for none).
MidiFileReader SetMidiFileReader(MidiFileReader reader);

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

// Told of every SoundFont load a synthesizer makes, on the loading thread: a
// load that has to wait until another has ended, then each load's start and
// end. The program loads one at a time; tests watch them with this.
class SoundFontLoadObserver {
 public:
  virtual ~SoundFontLoadObserver() = default;
  virtual void Waiting() = 0;
  virtual void Begun() = 0;
  virtual void Ended() = 0;
};
// Any thread. Returns the observer it replaces (nullptr for none); a load
// under way tells the observer it began with. The module reset clears it.
SoundFontLoadObserver* SetSoundFontLoadObserver(SoundFontLoadObserver* observer);

// A FluidSynth synthesizer with the SoundFont loaded, rendering at 44.1 kHz.
// The SoundFont is loaded by one synthesizer at a time in the program.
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
  // Back to the state it had when new, without loading the SoundFont again:
  // every sound and effect tail cut, every channel at its first program and
  // controllers. What it renders next is what a new one would render.
  void Reset();

 private:
  void* settings_ = nullptr;
  void* synth_ = nullptr;
  int sfont_ = -1;
};

}  // namespace platform::media
