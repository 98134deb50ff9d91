// Choosing a song in the playlist loads it while no show runs.
#include "midi/MIDIPlayer.h"
#include "platform/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::Playlist_Change() {
  RunWindow& w = Self();
  // During a show the displays keep the playing song's lyrics.
  if (ShowIsRunning) return;
  w.ClearLyricDisplays();
  w.ActivateAppropriateButtons();
  w.ActivateAppropriateMenus();
  if (Playlist->ListIndex() >= 0) LoadSong();
}

void RunWindowShowEngine::LoadSong() {
  RunWindow& w = Self();
  const int row = Playlist->ListIndex();
  if (row < 0) return;
  const platform::FolderItem file = ResolveSavedFileReference(Playlist->Cell(row, PlaylistRow::SongFilename));
  // The lyrics of a MIDI song come from its parsed events. The players and
  // the song's settings are loaded by the transport.
  const bool midi = IsFileMIDI();
  if (midi && file) MIDIPlayer::ParseMIDIFile(file);
  w.FillLyricList();
  w.DisplayTimeZeroLyric();
  // A MIDI song plays from its temporary ".mid" copy, which needs no extra
  // layout pass.
  if (file && !midi) w.CureKaraokeBug(file);
  FillLightshowSequence();
  FillMIDIEventSequence();
  FillHotkeySequence();
}
