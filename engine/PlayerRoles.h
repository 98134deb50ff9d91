#pragma once
// Which of the show's two players sounds the song and which waits with the
// next one. The looper swaps them at each hand-over; whatever ends its
// playback (a stop, the looper letting go, a hand-over to the external
// destination) gives the sound back to the song player, which takes the song
// over where it stood. The window maps each part to its player.
#include <utility>

// The two players, by their part: the song player and the looper's second.
enum class ShowPlayer { Song, Looper };

// The players a change of the playing song's volume or rate is heard in:
// outside a show both; during one the sounding player, and the idle one only
// when it holds the playing row's song too. A song waiting there to follow on
// keeps its own row's settings: it was armed with them, and its first moments
// are heard before anything gives them back.
struct FollowingPlayers {
  bool song = false;
  bool looper = false;
};
inline FollowingPlayers PlayersFollowingTheSong(bool showIsRunning, ShowPlayer sounding, bool idleHoldsTheRow) {
  if (!showIsRunning) return {true, true};
  return {idleHoldsTheRow || sounding == ShowPlayer::Song, idleHoldsTheRow || sounding == ShowPlayer::Looper};
}

class PlayerRoles {
 public:
  ShowPlayer Sounding() const { return secondSounds_ ? ShowPlayer::Looper : ShowPlayer::Song; }
  // The player that is not heard: it holds the song that follows on.
  ShowPlayer Idle() const { return secondSounds_ ? ShowPlayer::Song : ShowPlayer::Looper; }
  bool SecondSounds() const { return secondSounds_; }
  // The player whose heard position the cues follow: a MIDI song on the
  // external destination keeps the song player in step with itself,
  // whatever the looper's roles say.
  ShowPlayer FollowedByCues(bool externalMIDIPlays) const {
    return externalMIDIPlays ? ShowPlayer::Song : Sounding();
  }
  // The player a load puts the selected song into: while the looper plays,
  // the idle one (the sounding one keeps its song); else the song player.
  ShowPlayer LoadsInto(bool looperPlays) const { return looperPlays ? Idle() : ShowPlayer::Song; }
  // The selected song may be made ready in the idle player: never in the
  // one that sounds (while the looper plays the idle one is never the song
  // player's sounding song).
  bool MayRefillIdle(bool looperPlays) const { return looperPlays || Idle() != ShowPlayer::Song; }

  // The idle player starts the song handed over to: it sounds from now on.
  void HandOver() { secondSounds_ = !secondSounds_; }
  // The song player sounds again. True when the second player sounded: its
  // song goes back to the song player.
  bool BackToSongPlayer() { return std::exchange(secondSounds_, false); }

 private:
  bool secondSounds_ = false;
};
