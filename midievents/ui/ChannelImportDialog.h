#pragma once
// The dialog the two imports of a MIDI file's channel share: the messages of
// one of the file's channels listed as a preview (the list follows the
// channel pop-up at once), OK and Cancel. The MIDI events editor's import
// adds the destination it sends to (MIDIEffectsImport); the light-show
// editor's takes the channel alone (MIDILightImport). Cancel, Escape and the
// close box hand back nothing.
#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

#include "midievents/MIDIChannelImport.h"

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;

namespace platform {
class ListBox;
}

class ChannelImportDialog : public QDialog {
  Q_OBJECT
 public:
  // In creation (and tab) order.
  platform::ListBox* EventList = nullptr;
  QComboBox* ChannelSelector = nullptr;
  QLabel* StaticText1 = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // Rebuilds the list with the messages of `channel` (1-16).
  void PopulateListbox(int channel);
  void ChannelSelector_Change();
  void CancelButton_Action();
  // The selected row is white on blue, the others black on the list's background.
  bool EventList_CellBackgroundPaint(QPainter& g, int row, int column);
  bool EventList_CellTextPaint(QPainter& g, int row, int column, int x, int y);

 protected:
  // Where the shared controls stand and what the list shows.
  struct Design {
    const char* objectName;
    QSize size;
    QRect list, selector, label, ok, cancel;
    QString labelText;
    MIDIChannelImport::Listed listed;
    QString title;
  };
  // `song`: the parsed file, which must outlive the dialog.
  ChannelImportDialog(const MIDIPlayer::ParsedSong& song, const Design& design, QWidget* parent);
  // The opening, once a subclass has added its controls: the list filled
  // with the messages of the channel the pop-up shows (1).
  void Open();
  virtual void OKButton_Action() = 0;
  void mousePressEvent(QMouseEvent* event) override;

  // A pop-up of the channels "1" to "16", the first chosen.
  static QComboBox* ChannelPopup(QWidget* parent, const char* name, const QRect& bounds);
  // A black one-line label.
  static QLabel* Label(QWidget* parent, const char* name, const QRect& bounds, const QString& text);

  const MIDIPlayer::ParsedSong& song_;

 private:
  MIDIChannelImport::Listed listed_;
};
