#pragma once
// The main window's side of a song's settings: its playlist's cells, its
// two movie players, the song database, the MIDI song player, the drawing.
#include "engine/SongSettings.h"

class RunWindowShowEngine;

// The idle player holds the song of `row`, as the row it was filled for:
// the song of the same file and settings on another row is not that row's.
bool IdlePlayerHoldsRow(const RunWindowShowEngine& w, int row);

class SongSettingsWiring final : public SongSettings::Host {
 public:
  explicit SongSettingsWiring(RunWindowShowEngine& window) : w(window) {}
  SongSettingRules::Situation Situation() override;
  QString Cell(int row, int column) override;
  void SetCell(int row, int column, const QString& text) override;
  void RedrawCell(int row, int column) override;
  void SetPlayerVolume(ShowPlayer player, int volume) override;
  void SetPlayerRate(ShowPlayer player, double rate) override;
  ShowPlayer SoundingPlayer() override;
  bool IdlePlayerHolds(int row) override;
  int IdleSongRow() override;
  bool SongPlayerHoldsSong() override;
  void SetLoadedVolume(int value) override;
  void SetLoadedTuning(int value) override;
  void SetGlobalTuning(int steps) override;
  void MarkToBeSaved() override;
  void SaveToDatabase(int row) override;
  void DrawVolume() override;
  void DrawTuning() override;
  void DrawHeader() override;
  bool ExternalMIDIPlays() override;
  void RefreshPlayingRow() override;
  void MIDINotesOff() override;
  int EndingMenuRow() override;
  void CheckEndingMenu(int row) override;
  bool LooperPlays() override;
  void LooperTakesLoopOver() override;
  void RefreshNextSongDisplay() override;
  void OfferSave() override;
  RunWindowShowEngine& w;
};
