#pragma once
// The show's two movie players as the looper and the idle player's filling
// drive them, by their part (PlayerRoles says which sounds). The window
// maps each part to its player.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/PlayerRoles.h"

namespace platform::media {
class Movie;
}  // namespace platform::media

class ShowPlayers {
 public:
  using Movie = platform::media::Movie;
  virtual double Position(ShowPlayer player) const = 0;
  virtual double Duration(ShowPlayer player) const = 0;
  // Its rate is 0 (ran out, stopped, or never started).
  virtual bool Stopped(ShowPlayer player) const = 0;
  virtual uint32_t LoopWraps(ShowPlayer player) const = 0;
  virtual bool Plays(ShowPlayer player) const = 0;
  virtual std::shared_ptr<Movie> SongOf(ShowPlayer player) const = 0;
  bool HasSong(ShowPlayer player) const { return SongOf(player) != nullptr; }
  // Replacing its song stops it silently.
  virtual void SetSong(ShowPlayer player, std::shared_ptr<Movie> movie) = 0;
  // The media engine starts the song again at its end, without a gap.
  virtual void SetLooping(ShowPlayer player, bool on) = 0;
  virtual void Play(ShowPlayer player) = 0;
  virtual void StopPlayer(ShowPlayer player) = 0;
  // `next` is armed to start at the frame after the other player's last.
  virtual bool FollowsOn(ShowPlayer next) const = 0;
  // Armed so, with `row`'s volume and tuning (it may sound before the
  // hand-over gives it the row's settings).
  virtual void FollowOn(ShowPlayer next, int row) = 0;
  virtual void CancelFollowOn(ShowPlayer player) = 0;
  // The song player takes the second player's song, at `position` (none:
  // where it stands).
  virtual void SongPlayerTakesSecondsSong(std::optional<double> position) = 0;
  // The position strip shown is `sounding`'s.
  virtual void ShowSounding(ShowPlayer sounding) = 0;

 protected:
  ~ShowPlayers() = default;
};
