#pragma once
// The main window's facet of the show engine: the song being performed, the
// loaded song, the transport, the cue files of the selected row and the pedal
// settings the engine loads.
#include <QPixmap>
#include <QString>
#include <memory>

#include "playlist/RunWindowPlaylist.h"

namespace MIDIPlayer {
class PlayMIDI;
class PlayingRow;
}  // namespace MIDIPlayer

class RunWindowShowEngine : public RunWindowPlaylist {
 public:
  using RunWindowPlaylist::RunWindowPlaylist;

  // --- the show --------------------------------------------------------------
  bool ShowIsRunning = false;     // a song is being performed
  int IndexOfPlayingSong = -2;    // its playlist row

  // State of the loaded song (the add and remove commands reset it).
  double MovieLength = 0;                 // seconds
  double TuningLoopLeftPosition = 0;      // seconds
  double TuningLoopRightPosition = 0;     // seconds
  QString MostRecentSongTitle;            // "" when no song is loaded
  int LoadedSongVolume = 100;
  int LoadedSongTuning = 0;

  // Transport state the opening and the enabling set (the engine draws it).
  bool PlayButtonEnabledState = false;
  int PlayButtonState = 0;
  int StopButtonState = 0;
  bool TransportDisabled = false;
  bool LoopEndWait = false;             // a loop ending waits for its pass to play out
  void EnableTransport();
  void DisableTransport();
  void CreateTransportMasks();
  int GetEventCheckingPeriodBasedonEventLists();

  // --- the MIDI song player --------------------------------------------------
  // Plays the playing row's MIDI song to the song destination while it is set.
  std::shared_ptr<MIDIPlayer::PlayMIDI> ExternalMIDIPlayer;
  // What the player reads of the playing row (refreshed by RefreshTimcodeTimer).
  std::shared_ptr<MIDIPlayer::PlayingRow> PlayingRowState;
  bool LoopPlaying = false;          // the stop command goes to the player
  int GlobalTuningSetting = 0;       // semitones
  // External MIDI playback: whether the selected row's song goes to the MIDI
  // song destination (one is chosen and the song is a MIDI file), starting
  // the selected row's song there, and starting the playing song again at
  // the movie player's position after a jump of the transport.
  bool PlayMIDIExternally();
  void StartMIDIExternally();
  void TransportReStartMIDI();
  bool StopButtonPressed = false;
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

  // The Ending menu: sets the ending mode (column 9) of the playing row while
  // a show runs, else of the selected row, ticks its item, and hands a song
  // that plays to the audio looper when a loop mode is chosen.
  bool SetEndingMode(const QString& mode);

  // The playlist's selection changed; with no show running the selected
  // song is loaded.
  void Playlist_Change();
  // Loads the selected row's song.
  void LoadSong();

  // The selected row's cue files read into the three cue lists (a lost file
  // is looked for under the song's title, or the user is asked for it).
  void FillLightshowSequence();
  void FillMIDIEventSequence();
  void FillHotkeySequence();

  // Cue files of the selected row.
  void AddLightShow();
  void AddMIDIEvents();
  void AddHotkeys();
  void ClearLightShow();
  void ClearMIDIEvents();
  void ClearHotkey();
  void BuildLightshow();
  void BuildMIDI();
  void BuildHotkeys();

  // Pedal settings.
  void LoadHotKeySettings();
  void LoadLightSceneMappings();
  void LoadMIDISettings();
};
