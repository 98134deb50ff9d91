#pragma once
// The timeline editors' song player: an invisible movie player without a
// controller strip, driven by the editor's own transport. It holds the song
// the editor loaded and seeks to a share of the song when the waveform canvas
// is clicked or dragged.
#include <memory>

#include "platform/widgets/MoviePlayer.h"

namespace timeline {

class WaveformPlayer : public platform::media::MoviePlayer {
  Q_OBJECT
 public:
  explicit WaveformPlayer(QWidget* parent = nullptr);

  // The song put into the player (the same movie the player plays).
  std::shared_ptr<platform::media::Movie> m;

  // The editor's own playing flag: false until its window's Play handler sets
  // it and false again from its Stop handler. The list's change handling reads
  // it. (It hides the engine's isPlaying(); MoviePlayer::isPlaying() still
  // tells whether sound is running.)
  bool isPlaying = false;

  // Puts the song into the player and into `m` together; nullptr empties both.
  void LoadSong(std::shared_ptr<platform::media::Movie> movie);

  // Seeks to `fraction` of the song (0 = start, 1 = end): the target is
  // fraction x the duration of `m` (kept within the song), set only when it
  // falls on another sample frame than the current position. Without `m` nothing
  // happens.
  void SetPlayerPosition(double fraction);

 protected:
  // Every seek of SetPlayerPosition goes through here.
  virtual void SeekTo(double seconds);
};

}  // namespace timeline
