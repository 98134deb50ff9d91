#pragma once
// What the next-song and clock windows share: a small floating window
// beside the main window that never takes the focus (so clicking it does not
// count as the main window losing the front) and that the window manager
// keeps above the main window, its geometry and "show" preference, the 200 ms
// announcement, and the aspect ratio kept on resize.
#include <QString>
#include <functional>

#include "app/WindowPlacement.h"
#include "platform/widgets/Window.h"

namespace platform {
class Timer;
}

class FloatingDisplayWindow : public platform::Window {
  Q_OBJECT
 public:
  struct Keys {
    const char* title;
    const char* top;
    const char* left;
    const char* height;
    const char* width;
    const char* show;
    const char* menuItem;
    int designWidth;
    int designHeight;
    // Where the window first opens, below the main window's header.
    WindowPlacement::Corner corner = WindowPlacement::Corner::TopLeft;
  };

  FloatingDisplayWindow(const Keys& keys, QWidget* parent);

  // The window the floating windows stay above (the main window), or nullptr;
  // the main window installs it.
  static std::function<QWidget*()>& Owner;

  // Closes the window for a while (the main window inactive, a dialog up):
  // the "show" preference keeps its value, so the next start still reopens it.
  void CloseTemporarily();

  // True once the window has closed: it is on its way to deletion and never
  // shows again (reaching the window then makes a new one).
  bool Closed() const { return closed_; }

  platform::Timer* Timer1 = nullptr;  // single, 200 ms: the announcement

 protected:
  // Sets or clears the main window's flag for this window.
  virtual void SetAnnounced(bool on) = 0;

  void Event_Open() override;
  bool CancelClose(bool appQuitting) override;
  void Event_Close() override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

  // Height for a width, keeping the design's proportions.
  int HeightForWidth(int width) const;
  // The resize rule's first step: the height follows the width.
  void KeepProportions();
  double AspectRatio = 1.0;

 private:
  Keys keys_;
  bool opened_ = false;
  bool temporary_ = false;
  bool closed_ = false;
};
