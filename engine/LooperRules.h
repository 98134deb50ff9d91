#pragma once
// What the audio looper does, decided from a song's ending mode ("On", "Off",
// "LoopGo", "LoopStop", "LoopPartialGo", "LoopPartialStop") and its state.
#include <QString>

namespace LooperRules {

// The mode loops the song ("Loop…").
bool IsLoop(const QString& mode);
// A stop request cuts the pass at once ("LoopPartial…").
bool IsPartialLoop(const QString& mode);
// The show goes on with the next song after this one ("…Go" or "Off").
bool Continues(const QString& mode);

// One tick of the looper while a song plays under it.
enum class Tick {
  None,             // nothing to do
  SinglePassEnded,  // a song that does not loop has stopped: its end is handled
  CutNow,           // stop the sounding player at once
  OrdinaryStop,     // hand the stop to the stop command, then end
  PlayOutLastPass,  // looping off: the current pass plays to the end
};
// `playerStopped`: the sounding player's rate is 0; `stopRequested`: the
// stop command asked the looper to stop; `rowBeingPlayed` -2 when the show
// has let go of the row. A mode that does not loop plays once, whatever its
// text, so an unknown mode can never keep the looper waiting for ever; a
// stopped loop is ended by a stop request.
Tick OnTick(bool playerStopped, const QString& mode, bool stopRequested, int rowBeingPlayed);

// Whether the next song, waiting in the idle player, follows on from the
// sounding song in the audio path (its first frame right after the other's
// last): armed while the song's last pass plays and the show goes on after
// it (a "Continue" song, "Off", with no stop asked for; a "Loop And
// Continue" song, "LoopGo", once a stop has made the pass the last), left as
// it is once the player has stopped (it may have started already), disarmed
// otherwise. A cut partial loop hands over at once, without waiting.
enum class FollowOn { Arm, Keep, Cancel };
FollowOn NextSongFollowOn(bool playerStopped, const QString& mode, bool stopRequested);

// What follows when the sounding player's audio is stopping.
enum class Stopping {
  Finish,       // the looper lets go; the stop command ends the song
  WaitForEnd,   // the last pass plays out; its end is awaited
  NextSongNow,  // a cut partial loop that continues: the next song at once
};
Stopping OnAudioStopping(int indexOfPlayingSong, const QString& mode);

}  // namespace LooperRules
