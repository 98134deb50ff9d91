/*
 * Carries the steps that SongChoice asks for through its Host interface over to one main window.
 * The only data member is the reference to that window, so nothing about the selection is kept
 * here between calls. Rows cross as plain numbers, movies as shared pointers, and cue readings by
 * value or by reference according to who may change or keep them.
 */
#pragma once
// The main window's side of the selection's decisions (SongChoice): its
// playlist, players, lyric and cue lists, pop-ups and stage notices.
#include "engine/SongChoice.h"

class RunWindowShowEngine;

class SongChoiceWiring final : public SongChoice::Host {
 public:
  // The reference is bound once and cannot be reseated, so the window has to outlive this object.
  explicit SongChoiceWiring(RunWindowShowEngine& window) : w(window) {}
  int SelectedRow() const override;
  int RowCount() const override;
  QString CellOf(int row, int column) const override;
  QString SongKeyOf(int row) const override;
  void ClearLyrics() override;
  void DrawSelectionReadouts() override;
  void OfferIdleCommands() override;
  void MarkSelectedButton() override;
  void AskCuesOf(int row) override;
  bool PlaysMIDIExternally(int row) override;
  void AskDestinationSong(int row) override;
  void AskIdleSongOf(int row, bool parse) override;
  void TellPassedOver(const QString& bigText, const QString& smallText) override;
  void TellChosenSong(const QString& bigText, const QString& smallText) override;
  void EndChosenSongNotice() override;
  void EmptyCueLists() override;
  CueReading TakeCuesOf(int row, ReadAheadLook look) override;
  MIDISongReadAhead::Song TakeDestinationSong(int row, ReadAheadLook look) override;
  IdleSong::LoadSteps IdleLoadSteps(int row) override;
  bool LoadWaitsForOpening(int row) override;
  std::shared_ptr<SongChoice::Movie> ReadyIdleMovieOf(int row) override;
  void AdoptMIDIParse(MIDIPlayer::RowParse parse) override;
  void TickEndingMenu() override;
  bool TakeIdleMovieInto(ShowPlayer into, const std::shared_ptr<SongChoice::Movie>& movie) override;
  void PutMovieInto(ShowPlayer into, const std::shared_ptr<SongChoice::Movie>& movie) override;
  double DurationOf(ShowPlayer player) const override;
  void EnablePlayer(ShowPlayer player) override;
  void ShowSongSliders(int volume, int tuning) override;
  void FillLyrics(const CueReading& cues) override;
  void DrawHeader() override;
  void CureKaraokeBug(const platform::FolderItem& songFile) override;
  // The reading comes by non-const reference, so a repair can change the caller's own copy;
  // FillLyrics and FillCueLists take theirs as const.
  void RepairMissingCueFiles(CueReading& cues) override;
  void FillCueLists(const CueReading& cues) override;
  void KeepPlayRecord(const DatabaseModule::RecordReading& record) override;
  void TakeSongRecord(int row, const DatabaseModule::RecordReading& record) override;
  // Taken by value, so a caller that is done with its reading can move it in.
  void KeepPlayCues(CueReading cues) override;
  RunWindowShowEngine& w;
};
