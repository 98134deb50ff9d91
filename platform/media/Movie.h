#pragma once
// An opened song: an audio file decoded by FFmpeg, or a Standard MIDI File
// rendered by FluidSynth. A Movie holds what was learnt at opening (kind,
// length); each player reads it through a decoder of its own, so several
// players can share one Movie.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::media {

// Decodes a movie as 44.1 kHz stereo float frames. One thread at a time.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Next frames are those from `frame` on (frame 0 = start of the song).
  virtual bool Seek(int64_t frame) = 0;
  // Fills up to `frames` interleaved frames; returns the count, 0 at the end.
  virtual int Read(float* out, int frames) = 0;
};

class Movie {
 public:
  enum class Kind { Audio, MIDI };

  // Opens `path`; nullptr when the file is missing, empty, damaged or of no
  // kind we can play.
  static std::shared_ptr<Movie> Open(const QString& path);

  virtual ~Movie() = default;
  QString Path() const { return path_; }
  Kind GetKind() const { return kind_; }
  // Length in seconds, exact to the sample.
  double Duration() const { return double(frames_) / 44100.0; }
  // Length in frames of the 44.1 kHz stream the players see.
  int64_t FrameCount() const { return frames_; }
  // The time scale the program sets on its movies. Positions are seconds here
  // whatever it is; kept so that callers can set and read it.
  int TimeScale = 600;

  // A fresh decoder at the start of the song; nullptr if the file went away.
  virtual std::unique_ptr<AudioSource> CreateSource() const = 0;

 protected:
  Movie(const QString& path, Kind kind, int64_t frames) : path_(path), kind_(kind), frames_(frames) {}

 private:
  QString path_;
  Kind kind_;
  int64_t frames_;
};

// A song opened on the media layer's worker, so that reading through its
// file (an MP3's length, a MIDI song's parse) never holds up the UI thread.
// Asked for from the UI thread, which takes the result when Ready says so.
class MovieOpening {
 public:
  explicit MovieOpening(const QString& path);
  // The file to open is found on the worker too: `prepare` runs there first
  // (it may read and write files) and gives the path ("" opens nothing).
  explicit MovieOpening(std::function<QString()> prepare);
  // One dropped before the worker came to it is never opened.
  ~MovieOpening();
  MovieOpening(const MovieOpening&) = delete;
  MovieOpening& operator=(const MovieOpening&) = delete;
  // The path asked for; for a prepared opening, the one prepare gave, once Ready.
  QString Path() const;
  // The opening has ended (well or not).
  bool Ready() const;
  // What Movie::Open gave (nullptr: could not be opened), waiting for the
  // worker when it has not done yet: the caller's thread never opens the
  // file itself. Once only.
  std::shared_ptr<Movie> Take();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The General MIDI SoundFont used for MIDI songs and notes: fluid-soundfont-gm
// when installed, else TimGM6mb; empty when there is none.
QString SoundFontPath();

}  // namespace platform::media
