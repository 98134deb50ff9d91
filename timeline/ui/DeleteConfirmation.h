#pragma once
// The question before a library file of an editor (a saved event) is
// deleted: Delete removes the file and then its row of the library list; a
// file that cannot be deleted is reported and its row stays; Cancel changes
// nothing.
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/FileErrors.h"
#include "platform/ui/Dialogs.h"

class QLabel;
class QPushButton;

namespace platform {
class Canvas;
class ListBox;
}  // namespace platform

class DeleteConfirmation : public platform::AlertDialog {
  Q_OBJECT
 public:
  struct Texts {
    QString question;  // "Are your sure you want to delete ... ?"
    QString failure;   // the first line when the file stays
  };
  // `deleteFile` deletes the file; `library`: the list whose selected row
  // (the one asked about) goes once the file is gone.
  DeleteConfirmation(const QString& className, Texts texts, std::function<platform::SaveOutcome()> deleteFile,
                     platform::ListBox* library);

  QPushButton* DeleteButton;
  QPushButton* CancelButton;
  QLabel* StaticText1;
  QLabel* StaticText2;
  platform::Canvas* Canvas1;

 private:
  void DeleteButton_Action();
  void CancelButton_Action();

  Texts texts_;
  std::function<platform::SaveOutcome()> deleteFile_;
  QPointer<platform::ListBox> library_;
};
