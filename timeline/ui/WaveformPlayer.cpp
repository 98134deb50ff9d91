#include "timeline/ui/WaveformPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/media/AudioOutput.h"

namespace timeline {

WaveformPlayer::WaveformPlayer(QWidget* parent) : platform::media::MoviePlayer(parent) {
  Controller = 0;
  AutoPlay = false;
  Looping = false;
  setVisible(false);
}

void WaveformPlayer::LoadSong(std::shared_ptr<platform::media::Movie> movie) {
  SetMovie(movie);
  m = std::move(movie);
}

void WaveformPlayer::SetPlayerPosition(double fraction) {
  if (!m || std::isnan(fraction)) return;
  // Compared where the player can tell them apart: a position is a sample
  // frame of the engine's stream, and the player keeps it within the song.
  const double target = std::clamp(fraction * m->Duration(), 0.0, Duration());
  const auto frame = [](double seconds) { return std::llround(seconds * platform::media::kSampleRate); };
  if (frame(Position()) != frame(target)) SeekTo(target);
}

void WaveformPlayer::SeekTo(double seconds) { SetPosition(seconds); }

}  // namespace timeline
