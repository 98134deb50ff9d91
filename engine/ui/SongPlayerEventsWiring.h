#pragma once
// The main window's side of the song player's events and the end of a song:
// its playlist, its players and the looper, the show's timers and the
// transport's drawing, as the engine asks for them.
#include "engine/SongPlayerEvents.h"
#include "engine/ui/ShowEngineWiring.h"

class RunWindowShowEngine;

namespace platform::media {
class MoviePlayer;
}  // namespace platform::media

class SongPlayerEventsWiring final : public SongPlayerEvents::Host {
 public:
  explicit SongPlayerEventsWiring(RunWindowShowEngine& window) : w(window) {}

  // The player `p` (the song player or the looper's second player) as its
  // stop event finds it.
  SongPlayerEvents::StoppedPlayer Stopped(platform::media::MoviePlayer* p);

  QString Cell(int row, int column) const override;
  void SetCell(int row, int column, const QString& text) override;
  int SelectedRow() const override;
  int RowCount() const override;
  void SelectOwn(int row) override;
  void Select(int row) override;
  void RedrawRow(int row) override;
  void KeepPlayCount(int row) override;
  void RunSongTimers() override;
  void QuietSongTimers() override;
  void WakeCueLoop() override;
  void LoadNextSongSoon() override;
  void TellEarlyEndLater(const SongEndRules::EarlyEndNotice& notice) override;
  bool SongPlayerHoldsSong() const override;
  double SongPlayerPosition() const override;
  void SetSongPlayerLooping(bool looping) override;
  void SetPlayerSound(ShowPlayer player, int volume, double rate) override;
  void PlaySongPlayer() override;
  void KeepLooping() override;
  void InitializeLooper() override;
  bool HandsOverAtRunOut(const SongPlayerEvents::StoppedPlayer& stopped) override;
  double LoopingPlayerPosition() const override;
  bool LoopingPlayerPlays() const override;
  LoopPass LooperPass() const override;
  void EndAudioEndWait() override;
  void EndLoopPass() override;
  void ResumeLoop() override;
  // The play button pulses: its whole picture while the pulse lasts.
  void FlashPlayButton() override;
  void EndPlayButtonFlash() override;
  bool PlaysMIDIExternally() override;
  bool StartMIDIExternally() override;
  bool OpenSong(int row) override;
  void TellPassedOver(int row, const ShowEngine::PassedOver& passed) override;
  void FireLastCues() override;
  void CheckEndingMenu() override;
  void UpdateSystemActivity() override;
  int PlayButtonState() const override;
  void DrawIdleTransport() override;
  void DrawStopButton(int state) override;
  void ShowPlayingButton(int row) override;
  void ActivateIdleControls() override;
  void EnablePlaylist() override;
  SongPlayerEvents::CueLists Lists() const override;
  bool StopLeavesSongSelected() const override;
  bool ToneSounds() const override;
  int LoadedVolume() const override;
  int LoadedTuning() const override;
  int GlobalTuning() const override;

  RunWindowShowEngine& w;
  // The two players as the stop's end probe moves them.
  TransportSeat song{w, false}, second{w, true};
};
