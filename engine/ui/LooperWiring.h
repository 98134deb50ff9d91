/*
 * Adapts one RunWindowShowEngine to three interfaces at once, so that the code calling them can
 * work with player parts and playlist rows instead of widgets. Players are named by ShowPlayer,
 * songs by row number or by a shared Movie. The object keeps no state besides its reference to the
 * window.
 */
#pragma once
// The main window's side of the audio looper and of the idle player's
// filling: its two movie players by their part, the looper's seats on its
// timer, and the playlist, controls and timers their decisions act on.
#include "engine/AudioLooper.h"
#include "engine/IdlePlayerFeed.h"
#include "engine/ShowPlayers.h"

class RunWindowShowEngine;

// One override here serves each base that declares the same signature, so a change made for one of
// them reaches the others too.
class LooperWiring final : public ShowPlayers, public AudioLooper::Host, public IdlePlayerFeed::Host {
 public:
  // Only binds the reference; nothing of the window is read or called during construction.
  explicit LooperWiring(RunWindowShowEngine& window) : w(window) {}
  double Position(ShowPlayer player) const override;
  double Duration(ShowPlayer player) const override;
  bool Stopped(ShowPlayer player) const override;
  uint32_t LoopWraps(ShowPlayer player) const override;
  bool Plays(ShowPlayer player) const override;
  // The caller shares ownership: a movie it still holds stays alive after the player is given
  // another.
  std::shared_ptr<Movie> SongOf(ShowPlayer player) const override;
  void SetSong(ShowPlayer player, std::shared_ptr<Movie> movie) override;
  void SetLooping(ShowPlayer player, bool on) override;
  void Play(ShowPlayer player) override;
  void StopPlayer(ShowPlayer player) override;
  bool FollowsOn(ShowPlayer next) const override;
  void FollowOn(ShowPlayer next, int row) override;
  void CancelFollowOn(ShowPlayer player) override;
  // An empty position is distinct from 0.0, which is a real place in the song.
  void SongPlayerTakesSecondsSong(std::optional<double> position) override;
  void ShowSounding(ShowPlayer sounding) override;
  void PlayerStopped(ShowPlayer player) override;
  // Empty means that there is no seat to name, so test the result before using it as a player.
  std::optional<ShowPlayer> SoundingSeat() const override;
  std::optional<ShowPlayer> NextSeat() const override;
  void Seat(ShowPlayer sounding, ShowPlayer next) override;
  QString EndingModeOf(int row) const override;
  int SelectedRow() const override;
  int RowCount() const override;
  void SelectRow(int row) override;
  QString SongKeyOf(int row) const override;
  QString CopyNameOf(int row) const override;
  bool PlaysMIDIExternally() override;
  void ApplyLoadedSongSettings() override;
  void StopCommand() override;
  void EndPlayButtonFlash() override;
  bool HoldInIdlePlayer(int row) override;
  void TellPassedOver(int row, const ShowEngine::PassedOver& passed) override;
  void ShowPlayingRow(int row, int oldRow) override;
  void RedrawRow(int row) override;
  void CountPlay(int row) override;
  void CheckEndingMenu() override;
  void SongLoadedFrom(int row, ShowPlayer player) override;
  void ReadCuesOfHandedOver() override;
  void UpdateDisplayInfo() override;
  bool StartMIDIExternally() override;
  void StopShowFrom(int row, StopReason reason) override;
  bool RowPlaysMIDIExternally(int row) override;
  SongReadAhead::Request ReadAheadRequestOf(int row, bool parse, bool open) override;
  void PrepareFollowingLyrics(int row, const QString& songFileName) override;
  int PassOver(int row) override;
  void ArmFollowOn(ShowPlayer idle) override;
  void LookAtOpening(bool on) override;
  void LoadSelectedSong() override;
  void TakeKeptSongSoon() override;
  // Not owned and never rebound: the window must outlive this object. The const methods above can
  // still change the window, since constness does not pass through a reference.
  RunWindowShowEngine& w;
};
