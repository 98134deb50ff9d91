#include "engine/SongSettings.h"

#include "engine/HeaderReadouts.h"
#include "platform/NumberText.h"
#include "playlist/PlaylistRow.h"

SongSettings::Players SongSettings::PlayersOf(const SongSettingRules::Situation& s, int row) {
  if (!s.showIsRunning) return {true, true};
  return PlayersFollowingTheSong(true, host_.SoundingPlayer(), host_.IdlePlayerHolds(row));
}

void SongSettings::SetRowVolume(int row, int volume) { SetVolume(PlayersOf(host_.Situation(), row), volume); }

void SongSettings::SetVolume(Players players, int volume) {
  if (players.song) host_.SetPlayerVolume(ShowPlayer::Song, volume);
  if (players.looper) host_.SetPlayerVolume(ShowPlayer::Looper, volume);
}

void SongSettings::SetRate(Players players, double rate) {
  if (players.song) host_.SetPlayerRate(ShowPlayer::Song, rate);
  if (players.looper) host_.SetPlayerRate(ShowPlayer::Looper, rate);
}

void SongSettings::WriteCell(const SongSettingRules::Change& c, int column) {
  if (!c.writeCell) return;
  host_.SetCell(c.row, column, c.cellText);
  host_.RedrawCell(c.row, column);
}

void SongSettings::ApplyVolume(int sliderValue) {
  const SongSettingRules::Situation s = host_.Situation();
  const int row = SongSettingRules::VolumeRow(s);
  if (row == -1) return;  // nothing to write to
  const SongSettingRules::Change c =
      SongSettingRules::VolumeChange(s, sliderValue, host_.Cell(row, PlaylistRow::Vol));
  // Asked before the cell changes the row's song.
  const Players players = PlayersOf(s, row);
  WriteCell(c, PlaylistRow::Vol);
  if (c.setPlayerVolume) SetVolume(players, c.playerVolume);
  if (c.markModified) host_.MarkToBeSaved();
  host_.SetLoadedVolume(c.loadedValue);
  if (c.saveToDatabase) host_.SaveToDatabase(c.row);
  if (c.redrawButton) host_.DrawVolume();
}

void SongSettings::ApplyTuning(int sliderValue) {
  const SongSettingRules::Situation s = host_.Situation();
  const int row = SongSettingRules::TuningRow(s);
  if (row == -1) return;  // nothing to write to
  const SongSettingRules::Change c =
      SongSettingRules::TuningChange(s, sliderValue, host_.Cell(row, PlaylistRow::Tun));
  const Players players = PlayersOf(s, row);
  WriteCell(c, PlaylistRow::Tun);
  if (c.markModified) host_.MarkToBeSaved();
  host_.SetLoadedTuning(c.loadedValue);
  if (c.setPlayerRate) SetRate(players, c.playerRate);
  if (c.retuneExternalMIDI) RetuneExternalMIDI();
  if (c.saveToDatabase) host_.SaveToDatabase(c.row);
  if (c.redrawButton) host_.DrawTuning();
}

void SongSettings::GlobalTuningChanged(int steps) {
  const SongSettingRules::Situation s = host_.Situation();
  HeaderReadouts::GlobalTuningInputs in;
  in.global = steps;
  in.showIsRunning = s.showIsRunning;
  in.playingRow = s.indexOfPlayingSong;
  in.selectedRow = s.selectedRow;
  in.rowCount = s.rowCount;
  in.playerHasMovie = host_.SongPlayerHoldsSong();
  in.midiDestination = s.externalMIDI;
  in.tuningCellOf = [this](int row) { return host_.Cell(row, PlaylistRow::Tun); };
  const HeaderReadouts::GlobalTuningChange change = HeaderReadouts::GlobalTuningChangeOf(in);
  if (change.setRate) {
    const Players players = s.showIsRunning ? PlayersOf(s, s.indexOfPlayingSong) : Players{true, true};
    SetRate(players, change.rate);
    // The song waiting to follow on keeps its own tuning, under the new global one.
    const int waiting = host_.IdleSongRow();
    const ShowPlayer idle = host_.SoundingPlayer() == ShowPlayer::Song ? ShowPlayer::Looper : ShowPlayer::Song;
    if (s.showIsRunning && !(players.song && players.looper) && waiting >= 0 && waiting < s.rowCount)
      host_.SetPlayerRate(idle, HeaderReadouts::TunedRate(platform::ValInt(host_.Cell(waiting, PlaylistRow::Tun)), steps));
  }
  // The MIDI song player reads it with the playing row's settings.
  host_.SetGlobalTuning(steps);
  if (change.retransposeMIDI) RetuneExternalMIDI();
  host_.DrawHeader();
}

void SongSettings::RetuneExternalMIDI() {
  // The song player reads its offset (song plus global tuning) from the
  // playing row's snapshot, not from a global.
  if (host_.ExternalMIDIPlays()) host_.RefreshPlayingRow();
  // Nothing started at the old pitch is left sounding.
  host_.MIDINotesOff();
}

void SongSettings::SetEndingMode(const QString& mode) {
  const SongSettingRules::Situation s = host_.Situation();
  const int target = host_.EndingMenuRow();
  if (target >= 0 && target < s.rowCount) {
    host_.SetCell(target, PlaylistRow::StopOnOff, mode);
    host_.RedrawCell(target, PlaylistRow::End);
    host_.CheckEndingMenu(target);
    if (SongSettingRules::DatabaseViewShown(s.libraryRow)) host_.SaveToDatabase(target);
    // A loop chosen for a song that plays: the looper takes it over as it
    // is. A MIDI song on the external destination is looped by the MIDI
    // song player, which reads the new mode from the playing row.
    if (s.showIsRunning && mode.startsWith(QLatin1String("Loop")) && !host_.LooperPlays() && !host_.ExternalMIDIPlays())
      host_.LooperTakesLoopOver();
    if (host_.ExternalMIDIPlays()) host_.RefreshPlayingRow();
  }
  host_.RefreshNextSongDisplay();
  host_.OfferSave();
}
