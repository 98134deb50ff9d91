#pragma once
// The hotkey events editor's small windows: the plain text prompts of the
// definition strip (the key text, the window title) and the chooser of the
// application that receives the keys.
#include <QString>
#include <optional>
#include <vector>

#include "platform/ui/Dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class ListBox;
}

// A prompt of one text: the title, the field, "Cancel" and "OK" (the
// default button). `className` names it for the dialogs seam
// ("GetHotkeyTextAlert", "GetHotkeyWindowTitleAlert").
class HotkeyTextPrompt : public platform::AlertDialog {
  Q_OBJECT
 public:
  HotkeyTextPrompt(const QString& className, int width, const QString& title);
  QLabel* TextTitle = nullptr;
  QLineEdit* EditField1 = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* OKButton = nullptr;
};

namespace HotkeyApplicationChooser {

// An installed application as the chooser offers it: the name it shows and
// the name the key sender finds the running application by.
struct Application {
  QString title;   // the entry's Name
  QString target;  // StartupWMClass, else the base name of the Exec program
  bool operator==(const Application&) const = default;
};

// One .desktop file read: none for an entry that is no application, is
// hidden (NoDisplay, Hidden) or names no program.
std::optional<Application> FromDesktopFile(const QString& path);
// The applications of the .desktop entries of the XDG applications folders
// (the user's first; an entry there hides the system's of the same file
// name), by title.
std::vector<Application> InstalledApplications();

// The chooser: the installed applications, or a program file ("Program…").
class Window : public platform::AlertDialog {
  Q_OBJECT
 public:
  explicit Window(std::vector<Application> apps);
  QLabel* TextTitle = nullptr;
  platform::ListBox* ApplicationList = nullptr;
  QPushButton* ProgramButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* OKButton = nullptr;
  // The target chosen; "" until OK or a program file.
  QString Chosen() const { return chosen_; }

 private:
  void ChooseProgram();
  std::vector<Application> apps_;
  QString chosen_;
};

// Shows the chooser with the application `current` names selected; the
// chosen target, or none when the user cancelled.
std::optional<QString> Choose(const QString& current);

}  // namespace HotkeyApplicationChooser
