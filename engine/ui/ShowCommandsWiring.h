#pragma once
// The main window's side of the play and stop commands and of the show's
// main loop: the playlist, the players, the transport's drawing, the
// controls and menus, the timers they arm.
#include "engine/ShowCommands.h"
#include "engine/ShowMainLoop.h"

class RunWindowShowEngine;

class ShowCommandsWiring final : public ShowCommands::Host {
 public:
  explicit ShowCommandsWiring(RunWindowShowEngine& window) : w(window) {}
  int SelectedRow() override;
  int RowCount() override;
  void SelectRow(int row) override;
  void RedrawRow(int row) override;
  void RedrawPlaylist() override;
  QString EndingModeOf(int row) override;
  bool ShowsButtonView() override;
  void SelectFirstButton() override;
  void SelectNextButton() override;
  int64_t Today() override;
  int64_t NowMicros() override;
  void PlaceCuesBeforeStart() override;
  bool SongUnread(int row) override;
  void AskForSong(int row) override;
  bool MIDISongPlayerSounds(bool onDestination) override;
  void LookAtPlayWaitEvery(bool on) override;
  void TellPlayCannotStart(int row, bool playerEnding) override;
  QString SongKeyOf(int row) override;
  QString TitleOf(int row) override;
  void TellWaitedSongGone(const QString& title) override;
  bool MakeReadyToPlay(int row) override;
  void TellStartOfShow(bool externalMIDI) override;
  bool PlaysMIDIExternally() override;
  bool SongPlayerAtStart() override;
  void MarkPlaying(int row) override;
  bool StartMIDIExternally() override;
  void StartLooped() override;
  void PlaySong() override;
  void FillCueLists() override;
  void CountPlay(int row, int64_t day) override;
  void TakeSongRecord(int row) override;
  void DrawPlayButton(int state) override;
  void DrawStopButton(int state) override;
  void EnablePlayButton(bool enabled) override;
  void PedalShowsPlay() override;
  void SetControl(ShowCommands::Control control, bool enabled) override;
  bool HasMenus() override;
  void UpdateMenus() override;
  void StopSongPlayerAlone() override;
  void AskLooperToStop() override;
  bool ExternalMIDIPlays() override;
  void StopMIDISongPlayer() override;
  void StopSoundingPlayer() override;
  void PlayTuningLoop() override;
  RunWindowShowEngine& w;
};

class ShowMainLoopWiring final : public ShowMainLoop::Host {
 public:
  explicit ShowMainLoopWiring(RunWindowShowEngine& window) : w(window) {}
  double HeardPosition(ShowPlayer player) override;
  double Position(ShowPlayer player) override;
  bool Plays(ShowPlayer player) override;
  double Rate(ShowPlayer player) override;
  bool HeardPositionKnown(ShowPlayer player) override;
  int PeriodMs() override;
  bool ExternalMIDIPlays() override;
  void PreloadSoon() override;
  void LookAgainAtReadAheads() override;
  void AdoptReopenedSong() override;
  void WakeIn(qint64 microseconds) override;
  RunWindowShowEngine& w;
};
