#pragma once
// The song player control. It shows a position strip when placed in a window
// and plays a Movie through the media engine: play and stop with their
// events, position, rate, volume, looping and selection-only play.
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/media/Movie.h"

class QTimer;

namespace platform::media {

class Output;
class PlaybackVoice;

// A bool that the audio engine can read from its own threads. Its owner may
// be told of every assignment (the engine's decoder sleeps until then).
class AtomicFlag {
 public:
  AtomicFlag(bool v = false) : v_(v) {}
  AtomicFlag& operator=(bool v) {
    v_.store(v);
    if (changed_) changed_();
    return *this;
  }
  operator bool() const { return v_.load(); }
  const std::atomic<bool>* Atomic() const { return &v_; }

 private:
  friend class MoviePlayer;
  std::atomic<bool> v_;
  std::function<void()> changed_;
};

class MoviePlayer : public QWidget {
  Q_OBJECT
 public:
  explicit MoviePlayer(QWidget* parent = nullptr);
  ~MoviePlayer() override;

  // Design settings.
  int PlayerType = 1;
  int Controller = 2;      // 2: the controller strip is shown
  bool Speaker = true;
  bool HasStep = true;
  bool HasBorder = false;
  bool AutoResize = false;
  bool AutoPlay = false;
  // At the end of the movie (or of the selection) play goes on from its start
  // without a gap; read by the engine while playing.
  AtomicFlag Looping{false};
  bool Palindrome = false;

  // Events. Play and Stop are raised synchronously by PlayMovie and StopMovie;
  // Stop also when the movie plays to its end (from the player's timer, or
  // from a hand-driven clock's Advance).
  std::function<void()> Open;
  std::function<void()> Play;
  std::function<void()> Stop;

  void RaiseOpen();

  // The movie played; nullptr for none. Replacing it stops playback silently.
  void SetMovie(std::shared_ptr<Movie> movie);
  // As SetMovie with `other`'s movie, taking the engine that has already
  // decoded it ahead: a song waiting in another player starts without its
  // file being opened again. `other` is left without a movie. False, and
  // nothing changed, while either plays, while `other` is armed to follow
  // on, or when it has no movie or plays to another output.
  bool TakeMovieOf(MoviePlayer& other);
  std::shared_ptr<Movie> GetMovie() const { return movie_; }
  bool HasMovie() const { return movie_ != nullptr; }
  double Duration() const { return movie_ ? movie_->Duration() : 0.0; }

  // Starts from the position at the current preferred rate (the last positive
  // rate set, 1 at first); raises Play. Nothing happens without a movie or
  // while playing. At the end of a movie that does not loop, it plays nothing
  // and stops at once (Play, then Stop).
  void PlayMovie();
  // A hand-over without a gap: the movie starts, from its start, at the
  // frame after `leader`'s last, the output mixing both in one block. Until
  // PlayMovie the player counts as stopped (no Play event, rate 0), though
  // its movie may already sound; PlayMovie then only makes it the playing
  // one (and starts it at once when the leader has stopped without running
  // out). False (and nothing armed) without movies on one output or while
  // playing. Calling it again for the same leader keeps what is armed.
  bool PlayAfter(MoviePlayer& leader);
  // Disarms PlayAfter: silent again, at the start. Stop, another movie or
  // output do the same.
  void CancelPlayAfter();
  // PlayAfter is armed (for `leader`) and PlayMovie has not come yet.
  bool PlaysAfter(const MoviePlayer& leader) const;
  // Stops; raises Stop when it was playing.
  void StopMovie();
  bool isPlaying() const { return playing_; }

  // Seconds from the start of the movie; while playing, what has been heard
  // (at least the start of the part that plays).
  double Position() const;
  // The same, but before the first sound of a start (or of a loop's next
  // pass) is heard it lies before that sound, by the time it still takes:
  // what the cues follow, so that none fires before its sound.
  double HeardPosition() const;
  // False while playing on an output with a clock of its own that has not yet
  // taken the first block of this start: HeardPosition is then a guess.
  bool HeardPositionKnown() const;
  // Clamped to [0, duration]; works while playing and while stopped.
  void SetPosition(double seconds);
  // The movie ended by itself well before its duration: its file was cut, or
  // could no longer be read, while it played. Position then tells where its
  // sound ended. Until the next Play or SetPosition.
  bool EndedShort() const;

  // 0 while stopped. 1 = normal; tuning plays at 1 + 0.003 x steps (pitch and
  // speed together). Negative rates and rates above 4 move the position that
  // fast without sound (rewind -8, fast forward 6 and 8). Setting 0 stops.
  double Rate() const;
  void SetRate(double rate);

  // How often the song has gone back to its start while looping, since it
  // was put into the player.
  uint32_t LoopWraps() const;

  // 0-256 (256 = full level).
  int Volume() const { return volume_; }
  void SetVolume(int volume);

  // The selection, in seconds, and whether only it plays (and loops).
  double SelectionStart() const { return selStart_; }
  double SelectionLength() const { return selLength_; }
  bool PlaySelectionOnly() const { return selOnly_; }
  void SetSelectionStart(double seconds);
  void SetSelectionLength(double seconds);
  void SetPlaySelectionOnly(bool on);

  // Where the sound goes; DefaultOutput() unless set (tests give a Null output).
  void SetOutput(Output* output);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void CheckEnded();
  void ArmEndCheck();  // while playing: when the timer looks for the end next
  void ApplyRange();
  void AdoptVoice();  // the voice now in voice_ follows this player's settings
  // The voice is let go at once; its decoder ends here (Wait) or on the
  // media layer's release queue (Elsewhere).
  enum class VoiceEnd { Wait, Elsewhere };
  void DropVoice(VoiceEnd end);
  Output* TheOutput();

  bool opened_ = false;
  std::shared_ptr<Movie> movie_;
  std::unique_ptr<PlaybackVoice> voice_;
  Output* output_ = nullptr;
  QTimer* endTimer_ = nullptr;
  bool playing_ = false;
  bool scrubbed_ = false;  // the position ran at a silent rate; the decoder must catch up
  double rate_ = 1.0;
  double preferredRate_ = 1.0;
  int volume_ = 256;
  double selStart_ = 0, selLength_ = 0;
  bool selOnly_ = false;
  // PlayAfter armed for it, and the voice it had then.
  QPointer<MoviePlayer> leader_;
  const PlaybackVoice* leaderVoice_ = nullptr;
};

}  // namespace platform::media
