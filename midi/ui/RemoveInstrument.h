#pragma once
// "Unchecked Instruments will be Muted": the modal window of the MIDI menu in
// which the user unchecks General MIDI instruments and sets the channel
// enables of the selected song or of every MIDI song of the playlist.
#include <QDialog>
#include <array>

#include "midi/InstrumentMuting.h"

class QCheckBox;
class QPushButton;

class RemoveInstrument : public QDialog {
 public:
  explicit RemoveInstrument(QWidget* parent = nullptr);
  ~RemoveInstrument() override;

  static constexpr int DesignWidth = 842;
  static constexpr int DesignHeight = 716;

  std::array<QCheckBox*, InstrumentMuting::kInstrumentCount> Instrument{};
  QCheckBox* DrumTrack = nullptr;
  QPushButton* IncludeAllButton = nullptr;
  QPushButton* RemoveAllButton = nullptr;
  QPushButton* EntirePlaylistButton = nullptr;
  QPushButton* SelectedSongButton = nullptr;
  QPushButton* CancelButton = nullptr;

  void IncludeAllButton_Action();
  void RemoveAllButton_Action();
  void SelectedSongButton_Action();
  void EntirePlaylistButton_Action();
  void CancelButton_Action();

  void GenerateItemEnableStrings();
  void GeneratePlaylistEnableStrings();

  // The boxes as they stand.
  InstrumentMuting::InstrumentChoice Choice() const;

  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Event_Open();
  void Event_Close();
  void SetAllBoxes(bool checked);
  // After a pass over the playlist: the modified mark and the reload.
  void FinishPass(const InstrumentMuting::PassResult& result);

  bool closed_ = false;
};
