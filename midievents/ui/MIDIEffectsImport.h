#pragma once
// The channel dialog of the MIDI events editor's import of a MIDI file: the
// user picks the file's channel (its messages are listed as a preview), the
// destination that is to receive them and that destination's channel. OK
// hands the three choices back; Cancel, Escape and the close box hand back
// nothing.
#include <QDialog>
#include <QStringList>
#include <optional>

#include "midievents/MIDIChannelImport.h"

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;

namespace platform {
class ListBox;
}

class MIDIEffectsImport : public QDialog {
  Q_OBJECT
 public:
  // `song`: the parsed file, which must outlive the dialog; `destinations`:
  // the names the destination box offers, in that order.
  MIDIEffectsImport(const MIDIPlayer::ParsedSong& song, const QStringList& destinations, QWidget* parent = nullptr);

  static constexpr int DesignWidth = 431;
  static constexpr int DesignHeight = 444;

  // In creation (and tab) order.
  platform::ListBox* EventList = nullptr;
  QComboBox* ChannelSelector = nullptr;
  QLabel* StaticText1 = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QComboBox* DestinationDevice = nullptr;
  QLabel* StaticText2 = nullptr;
  QLabel* StaticText3 = nullptr;
  QComboBox* DestinationChannel = nullptr;

  // Rebuilds the list with the messages of `channel` (1-16).
  void PopulateListbox(int channel);
  void ChannelSelector_Change();
  void OKButton_Action();
  void CancelButton_Action();
  // The selected row is white on blue, the others black on the list's background.
  bool EventList_CellBackgroundPaint(QPainter& g, int row, int column);
  bool EventList_CellTextPaint(QPainter& g, int row, int column, int x, int y);

  // What OK handed back; nothing until OK is pressed.
  const std::optional<MIDIChannelImport::Choice>& Result() const { return result_; }

  // Shows the dialog modally and returns the choice of OK, or nothing.
  static std::optional<MIDIChannelImport::Choice> Ask(const MIDIPlayer::ParsedSong& song,
                                                      const QStringList& destinations);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void DestinationDevice_Open(const QStringList& destinations);

  const MIDIPlayer::ParsedSong& song_;
  std::optional<MIDIChannelImport::Choice> result_;
};
