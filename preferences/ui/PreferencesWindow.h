#pragma once
// The preferences window: a toolbar of six picture buttons choosing one of
// six pages. Each page loads its controls as the window opens and stores
// what its controls change; the closing stores the rest, writes the
// preferences file and applies what must take effect at once.
#include <array>

#include "platform/widgets/Window.h"

class PrefsPage;
namespace platform {
class Canvas;
class Timer;
}  // namespace platform

class PreferencesWindow : public platform::Window {
 public:
  explicit PreferencesWindow(QWidget* parent = nullptr);
  ~PreferencesWindow() override;

  // The one window of the class, created (and shown) on first use and again
  // after it closed. Every command that opens the preferences uses it, so two
  // windows never store over each other's settings.
  static PreferencesWindow* Shared();

  // Pages by their panel value: 0 General, 1 Files & Folders, 2 Fonts &
  // Colors, 3 MIDI, 4 Tuning & Fog, 5 Pedal Mapping.
  static constexpr int kPages = 6;
  std::array<platform::Canvas*, kPages> ToolbarButton1{};
  QWidget* PagePanel1 = nullptr;
  std::array<PrefsPage*, kPages> Pages{};
  int PagePanel1Value() const { return pageValue_; }
  // Shows page `value` and leaves the toolbar with that button selected.
  void ShowPage(int value);

  int MouseDownToolItem = 0;
  // The window has finished opening (set 1 ms after its creation).
  bool ControllerFunctionListSetup = false;
  platform::Timer* StartupTimer = nullptr;
  platform::Timer* ControllerFListSetupTimer = nullptr;

  bool ToolbarButton1_MouseDown(int index, int x, int y);
  void ToolbarButton1_MouseUp(int index, int x, int y);
  void StartupTimer_Action() {}
  void ControllerFListSetupTimer_Action();

  // Run by the closing on the main window.
  void UpdatePlayList();
  void UpdatePlayListLibrary();

  void Event_EnableMenuItems() override;
  void Event_Activate() override;
  void Event_Deactivate() override;

 protected:
  void Event_Open() override;
  void Event_Close() override;
  void mousePressEvent(QMouseEvent* event) override;
  // Escape closes the window as its close box does (what is set is kept), as
  // it ends the program's other dialogs.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetToolbarPicture(int index, const QString& suffix);
  bool ShowsPicture(int index, const QString& suffix) const;
  void StorePedalCues();
  int pageValue_ = 0;
  bool closed_ = false;
};

// The six pages are made here (one file knows every page class).
namespace PreferencesPages {
std::array<PrefsPage*, PreferencesWindow::kPages> Make(QWidget* panel);
// What the closing asks of the Files & Folders page.
void StorePendingFolders(PrefsPage& folders);
bool AudioFileFolderChanged(const PrefsPage& folders);
bool PlaylistFolderChanged(const PrefsPage& folders);
}  // namespace PreferencesPages
