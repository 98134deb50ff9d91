#pragma once
// The main window's side of the loaded song's cue lists: the lists it holds,
// its playlist, the file repair's questions, the menus and the alerts.
#include "engine/CueListFilling.h"

class RunWindowShowEngine;

class CueListFillingWiring final : public CueListFilling::Host {
 public:
  explicit CueListFillingWiring(RunWindowShowEngine& window) : w(window) {}
  CueListFilling::Lists CueLists() const override;
  int SelectedRow() const override;
  QString Cell(int row, int column) const override;
  void RepairMissing(CueReading& cues) override;
  void Tell(CueListFill::Tell how, const QString& failure, const QString& reason) override;
  void OfferCueMenus(CueFileKind kind, bool attached) override;
  int LibraryView() const override;
  void SaveRowToDatabase(int row) override;
  void MarkPlaylistToBeSaved() override;
  RunWindowShowEngine& w;
};
