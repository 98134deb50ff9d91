// The song volume and tuning pop-ups' slider moves carried out on the main
// window: the row's cell, both movie players, the modified mark, the song
// database, the external MIDI song and the button readout.
#include "midi/MIDIPlayer.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "engine/SongSettingRules.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

SongSettingRules::Situation SituationOf(const RunWindow& w) {
  SongSettingRules::Situation s;
  s.showIsRunning = w.ShowIsRunning;
  s.tuningLoopPlaying = w.TuningLoopPlaying;
  s.indexOfPlayingSong = w.IndexOfPlayingSong;
  s.selectedRow = w.Playlist ? w.Playlist->ListIndex() : -1;
  s.rowCount = w.Playlist ? w.Playlist->ListCount() : 0;
  s.libraryRow = w.PlayListLibraryList ? w.PlayListLibraryList->ListIndex() : -1;
  s.globalTuning = w.GlobalTuningSetting;
  s.externalMIDI = MIDIPlayer::MIDIFileDestination >= 0;
  return s;
}

}  // namespace

void RunWindowShowEngine::ApplySongVolume(int sliderValue) {
  RunWindow& w = Self();
  const SongSettingRules::Situation s = SituationOf(w);
  const int row = SongSettingRules::VolumeRow(s);
  if (row == -1) return;  // nothing to write to
  const SongSettingRules::Change c = SongSettingRules::VolumeChange(s, sliderValue, Playlist->Cell(row, PlaylistRow::Vol));
  if (c.writeCell) {
    Playlist->SetCell(c.row, PlaylistRow::Vol, c.cellText);
    Playlist->InvalidateCell(c.row, PlaylistRow::Vol);
  }
  if (c.setPlayerVolume) {
    WaveformPlayer1->SetVolume(c.playerVolume);
    MovieLooper2->SetVolume(c.playerVolume);
  }
  if (c.markModified) MarkToBeSaved();
  LoadedSongVolume = c.loadedValue;
  if (c.saveToDatabase) DatabaseModule::SaveSongToDatabase(c.row);
  if (c.redrawButton) w.DrawVolumeSetting();
}

void RunWindowShowEngine::ApplySongTuning(int sliderValue) {
  RunWindow& w = Self();
  const SongSettingRules::Situation s = SituationOf(w);
  const int row = SongSettingRules::TuningRow(s);
  if (row == -1) return;  // nothing to write to
  const SongSettingRules::Change c = SongSettingRules::TuningChange(s, sliderValue, Playlist->Cell(row, PlaylistRow::Tun));
  if (c.writeCell) {
    Playlist->SetCell(c.row, PlaylistRow::Tun, c.cellText);
    Playlist->InvalidateCell(c.row, PlaylistRow::Tun);
  }
  if (c.markModified) MarkToBeSaved();
  LoadedSongTuning = c.loadedValue;
  if (c.setPlayerRate) {
    WaveformPlayer1->SetRate(c.playerRate);
    MovieLooper2->SetRate(c.playerRate);
  }
  if (c.retuneExternalMIDI) {
    // The song player reads its offset (song plus global tuning, taken from
    // this slider) from the playing row's snapshot, not from a global.
    if (ExternalMIDIPlayer) RefreshPlayingRow();
    // Nothing started at the old pitch is left sounding.
    MIDIPlayer::SendAllMIDINotesOffCM();
  }
  if (c.saveToDatabase) DatabaseModule::SaveSongToDatabase(c.row);
  if (c.redrawButton) w.DrawTuningSetting();
}
