#pragma once
// The main window's side of the MIDI song destination's playback: the
// read-ahead, the MIDI module and its song player, the play button's pulse.
#include "engine/DestinationPlayback.h"

class RunWindowShowEngine;

class DestinationPlaybackWiring final : public DestinationPlayback::Host {
 public:
  explicit DestinationPlaybackWiring(RunWindowShowEngine& window) : w(window) {}
  QString CellOf(int row, int column) const override;
  MIDISongReadAhead::Song TakeSong(int row, ReadAheadLook look) override;
  void AdoptParse(MIDIPlayer::RowParse parse) override;
  double SongPlayerPosition() const override;
  void NoteStartTime(double seconds) override;
  int StartEventAt(double seconds, bool live) const override;
  bool PlayerRuns() const override;
  void EndPlayerAtOnce() override;
  void EndLoopPulse() override;
  bool DestinationOpen() const override;
  bool OpenDestination(bool again) override;
  bool SwitchTo(const platform::FolderItem& file) override;
  void DrawPlayingRow(int row) override;
  void StartPlayer(int startEvent, bool preEvents) override;
  void Alert(const QString& bigText, const QString& smallText) override;
  RunWindowShowEngine& w;
};
