#pragma once
// Asks at first start where the user's audio files are: pick a folder,
// create one, or put the choice off.
#include "app/GlobalState.h"
#include "platform/ui/Dialogs.h"
#include "platform/FolderItem.h"

class QLabel;
class QPushButton;


class SetAudioFolderWindow : public platform::AlertDialog {
  Q_OBJECT
 public:
  SetAudioFolderWindow();

  // What the main window's opening does: when no audio folder has been chosen
  // (the preference names no existing folder, or names the program's own
  // folder), shows the window modally; then sets TheAudioFolder from the
  // preference, the program's own folder standing in for none. True when the
  // window was shown.
  static bool AskWhenNotChosen();
  // True when the preference names an existing folder other than the
  // program's own.
  static bool AudioFolderIsChosen();

  QLabel* StaticText1 = nullptr;
  QPushButton* ChooseButton = nullptr;  // "Choose Folder...", Return
  QPushButton* CreateButton = nullptr;  // "Create Folder..."
  QPushButton* LaterButton = nullptr;   // "Choose Later", Escape

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ChooseButton_Action();
  void CreateButton_Action();
  void LaterButton_Action();
};
