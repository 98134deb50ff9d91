#pragma once
// The main window's side of the tuning loop: the song player, the
// transport, the playlist and menus it holds, its alerts.
#include "engine/TuningLoop.h"

class RunWindowShowEngine;

class TuningLoopWiring final : public TuningLoop::Host {
 public:
  explicit TuningLoopWiring(RunWindowShowEngine& window) : w(window) {}
  int SelectedRow() const override;
  QString TitleOf(int row) const override;
  Opened ReadySongOf(int row) override;
  void Alert(const QString& bigText, const QString& smallText) override;
  void PutIntoSongPlayer(const std::shared_ptr<TuningLoop::Movie>& movie) override;
  void ClearLyrics() override;
  void DrawHeader() override;
  void HoldControls() override;
  void ReleaseControls() override;
  void SelectFrom(double seconds) override;
  double MeasureLength() override;
  void PlaySelection(double length) override;
  void EndSelectionPlay() override;
  double PlayerPosition() const override;
  void MovePlayerTo(double seconds) override;
  RunWindowShowEngine& w;
};
