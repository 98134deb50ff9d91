#pragma once
// The main window's facet of the show engine: the song being performed, the
// loaded song, the transport, the cue files of the selected row and the pedal
// settings the engine loads.
#include <QString>

#include "playlist/RunWindowPlaylist.h"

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

  // The playlist's selection changed; with no show running the selected
  // song is loaded.
  void Playlist_Change();
  // Loads the selected row's song.
  void LoadSong();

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
