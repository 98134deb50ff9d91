#pragma once
// The preferences window.
#include "platform/Window.h"

class PreferencesWindow : public platform::Window {
 public:
  explicit PreferencesWindow(QWidget* parent = nullptr);

  // The one window of the class, created on first use (again after it closed).
  static PreferencesWindow* Shared();
};
