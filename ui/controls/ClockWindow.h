#pragma once
// The floating clock window.
#include "platform/Window.h"

class ClockWindow : public platform::Window {
 public:
  explicit ClockWindow(QWidget* parent = nullptr);

  // The one window of the class, created on first use (again after it closed).
  static ClockWindow* Shared();
};
