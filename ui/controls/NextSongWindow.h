#pragma once
// The floating window that names the next song.
#include "platform/Window.h"

class NextSongWindow : public platform::Window {
 public:
  explicit NextSongWindow(QWidget* parent = nullptr);

  // The one window of the class, created on first use (again after it closed).
  static NextSongWindow* Shared();
};
