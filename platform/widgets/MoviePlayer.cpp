#include "platform/widgets/MoviePlayer.h"

#include <chrono>
#include <optional>

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/EventGuard.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/PlaybackVoice.h"

namespace platform::media {

namespace {
bool IsScrubRate(double rate) { return rate < 0 || rate > PlaybackVoice::kMaxAudibleRate; }
int64_t ToFrames(double seconds) { return int64_t(std::llround(seconds * kSampleRate)); }
// The clock the output stamps its blocks with.
int64_t SteadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

MoviePlayer::MoviePlayer(QWidget* parent) : QWidget(parent) {
  // A decoder parked at the end of the song goes round again once looping is on.
  Looping.changed_ = [this] {
    if (voice_) voice_->LoopingChanged();
  };
  endTimer_ = new QTimer(this);
  endTimer_->setTimerType(Qt::PreciseTimer);
  connect(endTimer_, &QTimer::timeout, this, [this] { CheckEnded(); });
}

// Here the player's own looping flag goes with it: its decoder must end first.
MoviePlayer::~MoviePlayer() { DropVoice(VoiceEnd::Wait); }

void MoviePlayer::RaiseOpen() {
  if (opened_) return;
  opened_ = true;
  if (Open) GuardedCall(Open);
}

Output* MoviePlayer::TheOutput() {
  if (output_ == nullptr) output_ = DefaultOutput();
  return output_;
}

void MoviePlayer::SetOutput(Output* output) {
  const double pos = Position();
  const bool had = voice_ != nullptr;
  DropVoice(VoiceEnd::Elsewhere);
  playing_ = false;
  endTimer_->stop();
  output_ = output;
  if (had) {
    SetMovie(movie_);
    SetPosition(pos);
  }
}

void MoviePlayer::DropVoice(VoiceEnd end) {
  leader_ = nullptr;
  leaderVoice_ = nullptr;
  if (!voice_) return;
  voice_->Halt();
  if (output_ != nullptr) output_->Remove(voice_.get());
  if (end == VoiceEnd::Wait) {
    voice_.reset();
    return;
  }
  // Its decoder may be busy for a while yet (a SoundFont still loading): it
  // ends on the release queue, and this thread goes on. Nothing of this
  // player is left for it to reach.
  static const std::atomic<bool> notLooping{false};
  voice_->EndedOnClockThread = nullptr;
  voice_->LinkLooping(&notLooping);
  PlaybackVoice* old = voice_.release();
  ReleaseJobs().Post([old] { delete old; });
}

void MoviePlayer::SetMovie(std::shared_ptr<Movie> movie) {
  DropVoice(VoiceEnd::Elsewhere);
  playing_ = false;
  scrubbed_ = false;
  endTimer_->stop();
  movie_ = std::move(movie);
  if (!movie_) return;
  voice_ = std::make_unique<PlaybackVoice>(movie_);
  AdoptVoice();
  voice_->SetPosition(0);
  TheOutput()->Add(voice_.get());
}

bool MoviePlayer::TakeMovieOf(MoviePlayer& other) {
  if (&other == this || !other.voice_ || other.playing_ || other.leaderVoice_ || playing_ || leaderVoice_ ||
      other.TheOutput() != TheOutput())
    return false;
  DropVoice(VoiceEnd::Elsewhere);
  scrubbed_ = false;
  endTimer_->stop();
  movie_ = std::move(other.movie_);
  voice_ = std::move(other.voice_);
  other.scrubbed_ = false;
  other.endTimer_->stop();
  const int64_t start = voice_->RangeStart(), end = voice_->RangeEnd();
  const bool looped = other.Looping;
  AdoptVoice();
  // What it has decoded ahead holds only from the start, for the same range
  // and looping: else it starts decoding again.
  if (voice_->Position() != 0.0 || voice_->RangeStart() != start || voice_->RangeEnd() != end ||
      bool(Looping) != looped)
    voice_->SetPosition(0);
  voice_->TakeEnded();
  return true;
}

void MoviePlayer::AdoptVoice() {
  voice_->LinkLooping(Looping.Atomic());
  voice_->SetGain(float(volume_) / 256.0f);
  ApplyRange();
  // The hand-driven clock of tests runs on the caller's thread: the end is
  // handled right there. Other clocks are polled by the timer.
  QPointer<MoviePlayer> self(this);
  voice_->EndedOnClockThread = [self] {
    if (self) self->CheckEnded();
  };
}

void MoviePlayer::ApplyRange() {
  if (!voice_) return;
  const int64_t n = movie_->FrameCount();
  if (selOnly_ && selLength_ > 0) {
    const int64_t start = std::clamp<int64_t>(ToFrames(selStart_), 0, n);
    const int64_t end = std::clamp<int64_t>(ToFrames(selStart_ + selLength_), start, n);
    voice_->SetRange(start, end);
  } else {
    voice_->SetRange(0, n);
  }
  ArmEndCheck();
}

bool MoviePlayer::PlaysAfter(const MoviePlayer& leader) const {
  return leader_.data() == &leader && leaderVoice_ == leader.voice_.get();
}

bool MoviePlayer::PlayAfter(MoviePlayer& leader) {
  if (PlaysAfter(leader)) return true;
  CancelPlayAfter();
  if (!voice_ || playing_ || !leader.voice_ || &leader == this) return false;
  Output* out = TheOutput();
  if (leader.TheOutput() != out) return false;
  // A song loaded and left at its start keeps its full ring: no new seek.
  if (voice_->Position() != double(voice_->RangeStart())) voice_->SetPosition(voice_->RangeStart());
  scrubbed_ = false;
  rate_ = preferredRate_;
  voice_->TakeEnded();
  // Waiting before it starts: it must not sound on its own for a moment.
  if (!out->FollowOn(leader.voice_.get(), voice_.get())) return false;
  voice_->Start(rate_, true);
  leader_ = &leader;
  leaderVoice_ = leader.voice_.get();
  return true;
}

void MoviePlayer::CancelPlayAfter() {
  if (!leaderVoice_) return;
  leader_ = nullptr;
  leaderVoice_ = nullptr;
  // Silent first: it may have started already.
  voice_->Halt();
  output_->CancelFollowOn(voice_.get());
  voice_->SetPosition(voice_->RangeStart());
  voice_->TakeEnded();
}

void MoviePlayer::PlayMovie() {
  if (!voice_ || playing_) return;
  if (leaderVoice_) {
    const MoviePlayer* leader = leader_.data();
    const bool leaderGoesOn = leader && PlaysAfter(*leader) && leader->isPlaying();
    leader_ = nullptr;
    leaderVoice_ = nullptr;
    // A leader that no longer plays will not run out any more: this one
    // starts now rather than never. (When it ran out, the wait is over.)
    if (!leaderGoesOn) {
      output_->CancelFollowOn(voice_.get());
      output_->VoiceStarts();
    }
    playing_ = true;
    ArmEndCheck();
    if (Play) GuardedCall(Play);
    return;
  }
  const int64_t start = voice_->RangeStart();
  const int64_t end = voice_->RangeEnd();
  const double pos = voice_->Position();
  if (pos < double(start)) {
    voice_->SetPosition(start);
  } else if (pos >= double(end)) {
    // At the end: round again when looping; else the decoder marks the end
    // once more and the player stops at its first turn.
    voice_->SetPosition(Looping ? start : end);
  } else if (scrubbed_) {
    voice_->SetPosition(int64_t(std::floor(pos)));
  }
  scrubbed_ = IsScrubRate(preferredRate_);
  rate_ = preferredRate_;
  voice_->TakeEnded();
  voice_->Start(rate_);
  playing_ = true;
  ArmEndCheck();
  if (Play) GuardedCall(Play);
}

void MoviePlayer::StopMovie() {
  CancelPlayAfter();
  if (!playing_) return;
  if (voice_) {
    voice_->Halt();
    voice_->TakeEnded();
  }
  playing_ = false;
  endTimer_->stop();
  if (Stop) GuardedCall(Stop);
}

void MoviePlayer::ArmEndCheck() {
  if (!playing_) return;
  // Every 10 ms near the end; far from it, once shortly before it is due, so
  // that a playing song does not wake the program a hundred times a second.
  int ms = 10;
  if (voice_ && rate_ > 0 && !IsScrubRate(rate_)) {
    // A file that gave out early ends where its data ends, not where it promised to.
    const double left = (double(voice_->SoundEnd()) - voice_->Position()) / (kSampleRate * rate_);
    ms = int(std::clamp(left * 1000 - 30, 10.0, 250.0));
  }
  endTimer_->start(ms);
}

void MoviePlayer::CheckEnded() {
  if (!playing_ || !voice_) return;
  if (!voice_->TakeEnded()) {
    ArmEndCheck();
    return;
  }
  playing_ = false;
  endTimer_->stop();
  if (Stop) GuardedCall(Stop);
}

uint32_t MoviePlayer::LoopWraps() const { return voice_ ? voice_->Wraps() : 0; }

double MoviePlayer::Position() const {
  if (!voice_) return 0.0;
  const double heard = HeardPosition();
  return playing_ ? std::max(heard, double(voice_->RangeStart()) / kSampleRate) : heard;
}

double MoviePlayer::HeardPosition() const {
  if (!voice_) return 0.0;
  double frames = voice_->Position();
  if (playing_ && output_ != nullptr && !IsScrubRate(rate_)) {
    if (output_->HandDriven()) {
      // What has been heard lags what was handed to the device.
      frames -= output_->Latency() * kSampleRate * rate_;
    } else {
      // An output on its own clock renders a block at a time: between two
      // blocks the position moves on with that clock, so the cues that follow
      // it need not wait for the next block.
      const int64_t now = SteadyNowNs();
      if (const std::optional<double> heard = voice_->HeardPosition(now))
        frames = *heard;
      else  // nothing of this start handed over yet: it is heard a latency after it is
        frames -= output_->Latency() * kSampleRate * rate_;
    }
  }
  return frames / kSampleRate;
}

bool MoviePlayer::HeardPositionKnown() const {
  if (!voice_ || !playing_ || output_ == nullptr || output_->HandDriven() || IsScrubRate(rate_)) return true;
  return voice_->HeardPosition(SteadyNowNs()).has_value();
}

void MoviePlayer::SetPosition(double seconds) {
  if (!voice_) return;
  if (std::isnan(seconds)) seconds = 0;
  const int64_t frame = std::clamp<int64_t>(ToFrames(std::clamp(seconds, 0.0, Duration())), 0, movie_->FrameCount());
  voice_->SetPosition(frame);
  scrubbed_ = playing_ && IsScrubRate(rate_);
  ArmEndCheck();
}

bool MoviePlayer::EndedShort() const { return voice_ && voice_->EndedShort(); }

double MoviePlayer::Rate() const { return playing_ ? rate_ : 0.0; }

void MoviePlayer::SetRate(double rate) {
  if (std::isnan(rate)) return;
  if (rate == 0) {
    StopMovie();
    return;
  }
  if (rate > 0 && rate <= PlaybackVoice::kMaxAudibleRate) preferredRate_ = rate;
  if (leaderVoice_ && !playing_) {
    // Armed to follow on: the song starts at the rate it is given meanwhile.
    if (rate > 0 && !IsScrubRate(rate)) {
      rate_ = rate;
      voice_->SetRate(rate);
    }
    return;
  }
  if (!playing_ || !voice_) return;
  if (IsScrubRate(rate)) {
    scrubbed_ = true;
  } else if (scrubbed_) {
    // Back to sound: decode from where the silent move has got to.
    voice_->Halt();
    voice_->SetPosition(int64_t(std::floor(voice_->Position())));
    voice_->Start(rate);
    scrubbed_ = false;
  }
  rate_ = rate;
  voice_->SetRate(rate);
  ArmEndCheck();
}

void MoviePlayer::SetVolume(int volume) {
  volume_ = std::clamp(volume, 0, 256);
  if (voice_) voice_->SetGain(float(volume_) / 256.0f);
}

void MoviePlayer::SetSelectionStart(double seconds) {
  selStart_ = std::max(0.0, seconds);
  ApplyRange();
}

void MoviePlayer::SetSelectionLength(double seconds) {
  selLength_ = std::max(0.0, seconds);
  ApplyRange();
}

void MoviePlayer::SetPlaySelectionOnly(bool on) {
  selOnly_ = on;
  ApplyRange();
}

void MoviePlayer::paintEvent(QPaintEvent*) {
  if (Controller == 0) return;
  // The position strip: a dark track the show's position runs along.
  QPainter g(this);
  g.fillRect(rect(), QColor(0x1e, 0x1e, 0x1e));
  g.setPen(QColor(0x60, 0x60, 0x60));
  g.drawRect(rect().adjusted(0, 0, -1, -1));
  const double d = Duration();
  if (d > 0) {
    const int x = int(Position() / d * (width() - 2));
    g.fillRect(QRect(1, 1, x, height() - 2), QColor(0x3a, 0x6e, 0xa5));
  }
}

}  // namespace platform::media
