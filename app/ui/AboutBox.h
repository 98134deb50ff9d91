#pragma once
// The about box: the splash screen while the main window opens at start-up,
// and the box of the About command, in which a second picture slowly fades
// in over the first. There is one box at a time.
#include <QDialog>

class QLabel;
class QPainter;

namespace platform {
class Canvas;
class Timer;
}  // namespace platform

class QEventLoop;

class aboutDlog : public QDialog {
  Q_OBJECT
 public:
  aboutDlog();
  ~aboutDlog() override;

  // The application's box, open or hidden; nullptr when there is none.
  static aboutDlog* TheBox();
  // Start-up: shows the box modally and returns once it has closed or has
  // been hidden by a click.
  static void ShowSplash();
  // Start-up, before the main window is built: shows the box (not yet
  // modally) and returns once it has been drawn, or after a moment at most
  // (a window manager slow to map it). ShowSplash then takes this box.
  static void PutUpSplash();
  // The About command: shows the box (a new one when there is none) and
  // returns at once.
  static void ShowAbout();

  static constexpr int DesignWidth = 287;
  static constexpr int DesignHeight = 357;

  platform::Canvas* Canvas1 = nullptr;   // the about picture, covering the window
  QLabel* VersionText = nullptr;         // "v " and the long version text
  platform::Timer* Timer1 = nullptr;     // closes the splash after 2.5 s
  platform::Timer* Timer2 = nullptr;     // one fade step every 100 ms

  // Grey level of the fade mask: 255 the second picture is transparent, 0 opaque.
  int FadeColor = 255;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool drawn_ = false;  // painted at least once
  QEventLoop* untilDrawn_ = nullptr;  // PutUpSplash's wait
  void Event_Open();
  void Event_Activate();
  void Event_Close();
  void VersionText_Open();
  void Timer1_Action();
  void Timer2_Action();
  bool Canvas1_MouseDown(int x, int y);
  void Canvas1_Paint(QPainter& g);
};
