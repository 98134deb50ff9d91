#pragma once
// The main window's facet of the MIDI song player: the player of the playing
// row's MIDI song on the song destination, what it reads of the row, what it
// reports from its thread, the header and the play button while it plays,
// and the next MIDI song of the playlist.
#include <QPixmap>
#include <memory>

#include "footcontroller/ui/RunWindowFootController.h"

namespace MIDIPlayer {
class PlayMIDI;
class PlayingRow;
}  // namespace MIDIPlayer

class RunWindowMIDIPlayer : public RunWindowFootController {
 public:
  using RunWindowFootController::RunWindowFootController;

  // Plays the playing row's MIDI song to the song destination while it is set.
  std::shared_ptr<MIDIPlayer::PlayMIDI> ExternalMIDIPlayer;
  // What the player reads of the playing row (refreshed by RefreshTimcodeTimer).
  std::shared_ptr<MIDIPlayer::PlayingRow> PlayingRowState;
  // Plays the song of IndexOfPlayingSong, parsed into the live tables, from
  // event `startNote`; the following MIDI songs of the playlist follow it.
  void StartMIDISongPlayer(int startNote);
  // The stop command while the player plays.
  void StopMIDISongPlayer();
  // The header follows the playing row (tuning loop end, volume and tuning
  // sliders, title).
  void UpdateDisplayInfo();
  // The play button flashes orange while a looped song is played out after
  // a stop.
  bool PlayButtonFlashing = false;
  void FlashPlayButton();
  static QPixmap FlashedPlayButton(const QPixmap& on, int grey);
  // A player ended a song (a PlayMIDI::Ending): the next MIDI song of the
  // playlist follows, or the run ends. A player that has been replaced
  // meanwhile is not listened to.
  void MIDISongEnded(int ending, const MIDIPlayer::PlayMIDI* player);
  // Reads the playing row into PlayingRowState.
  void RefreshPlayingRow();
};
