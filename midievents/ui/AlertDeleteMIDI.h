#pragma once
// Confirms and carries out the deletion of the event selected in the MIDI
// events editor's library: Delete removes the event's file and then its
// row; a file that cannot be deleted is reported and its row stays.
#include <QPointer>
#include <QString>

#include "platform/ui/Dialogs.h"

class QLabel;
class QPushButton;

namespace platform {
class Canvas;
class ListBox;
}  // namespace platform

class AlertDeleteMIDI : public platform::AlertDialog {
  Q_OBJECT
 public:
  // `name`: the event's name (its file name without ".mev"); `library`: the
  // list whose selected row is removed once the file is gone.
  AlertDeleteMIDI(const QString& name, platform::ListBox* library);

  QPushButton* DeleteButton;
  QPushButton* CancelButton;
  QLabel* StaticText1;
  QLabel* StaticText2;
  platform::Canvas* Canvas1;

 private:
  void DeleteButton_Action();
  void CancelButton_Action();

  QString name_;
  QPointer<platform::ListBox> library_;
};
