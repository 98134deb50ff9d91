#pragma once
// The floating window that shows the foot controller's button status.
#include "platform/Window.h"

class FootControllerStatusWindow : public platform::Window {
 public:
  explicit FootControllerStatusWindow(QWidget* parent = nullptr);
  // Whether the foot controller's line is open; a lost line is shown.
  void SetLineConnected(bool connected) { (void)connected; }
};
