#pragma once
// The program's small question windows. Each is created for one question,
// shown modally (platform::Dialogs::ShowModal) and hands its answer back.
// The file questions write their answers into the main window's properties;
// they take them as pointers so they can also answer to other owners.
#include <QPointer>
#include <functional>
#include <QString>

#include "platform/ui/Dialogs.h"
#include "platform/FolderItem.h"
#include "playlist/SavedFileReference.h"  // FileReplaceAnswers

class QLabel;
class QPushButton;

namespace platform {
class Canvas;
class ListBox;
}  // namespace platform

// Asks whether every use of a changed event is to be updated as well.
class AlertReplaceEvent : public platform::AlertDialog {
  Q_OBJECT
 public:
  AlertReplaceEvent();

  // Shows the window modally; true exactly when "Update" was pressed.
  bool DoDialog();
  // The question of a re-saved event asked in a window of its own, as every
  // editor asks it (a timeline::AskUpdate); true for "Update".
  static bool Ask(const QString& question);

  bool UpdateOK = false;

  QLabel* StaticText1;  // the question, set by the caller
  QPushButton* CancelButton;
  QPushButton* UpdateButton;
  platform::Canvas* Canvas1;

 private:
  void CancelButton_Action();
  void UpdateButton_Action();
};

// Proposes a same-named file for one that is missing.
class AlertReplaceFile : public platform::AlertDialog {
  Q_OBJECT
 public:
  explicit AlertReplaceFile(FileReplaceAnswers answers);

  QLabel* BigText;
  QLabel* OldFileNameDisplay;  // the name searched for, set by the caller
  QLabel* StaticText1;
  QLabel* NewFileNameDisplay;  // the proposed file's full path, set by the caller
  QPushButton* CancelButton;
  QPushButton* OKButton;
  QPushButton* ApplyToAllButton;
  platform::Canvas* Canvas1;

 private:
  void CancelButton_Action();
  void OKButton_Action();
  void ApplyToAllButton_Action();

  FileReplaceAnswers answers_;
};

// Offers to look for a replacement of a missing file by hand.
class ManualReplaceFile : public platform::AlertDialog {
  Q_OBJECT
 public:
  explicit ManualReplaceFile(FileReplaceAnswers answers);

  platform::FolderItem SearchStartDirectory;  // where the file chooser starts
  QString SearchFilter;                       // the file type it offers

  QLabel* BigText;  // the message, set by the caller
  QPushButton* CancelButton;
  QPushButton* OKButton;
  platform::Canvas* Canvas1;

 private:
  void CancelButton_Action();
  void OKButton_Action();

  FileReplaceAnswers answers_;
};

// Confirms and carries out the deletion of the playlist selected in the
// playlist library.
class AlertDeletePlaylist : public platform::AlertDialog {
  Q_OBJECT
 public:
  explicit AlertDeletePlaylist(platform::ListBox* library);

  QLabel* StaticText1;
  QLabel* StaticText2;
  QPushButton* CancelButton;
  QPushButton* DeleteButton;
  platform::Canvas* Canvas1;

  // Told the file once it is gone, before its row is removed (removing the
  // row may switch playlists at once; by then the window that shows the
  // deleted playlist must have let go of its file, or the switch would save
  // the open songs back under the deleted name).
  std::function<void(const platform::FolderItem& file)> PlaylistFileDeleted;

 private:
  void CancelButton_Action();
  void DeleteButton_Action();

  QPointer<platform::ListBox> library_;
};
