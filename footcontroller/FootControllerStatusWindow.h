#pragma once
// The floating window that shows the foot controller's button status.
#include "platform/Window.h"

class FootControllerStatusWindow : public platform::Window {
 public:
  explicit FootControllerStatusWindow(QWidget* parent = nullptr);
};
