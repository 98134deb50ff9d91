#pragma once
// The paged grid of song buttons shown in place of the playlist.
#include "platform/Canvas.h"

class ButtonViewCanvas : public platform::Canvas {
  Q_OBJECT
 public:
  explicit ButtonViewCanvas(QWidget* parent = nullptr) : platform::Canvas(parent) {}
  bool bringToFrontOnClick = false;
  bool PositionEditingEnabled = false;
  // Re-lays the song buttons for the canvas's new width (button view).
  void WidthChanged() {}
  // Re-lays the song buttons for the canvas's new size (button view).
  void UpdateButtonLayout() {}
  // Marks button n (the button of playlist row n - 1) as the playing song;
  // 0 or a negative number clears the mark.
  void SetButtonPlaying(int n) {
    const int playing = n > 0 ? n : 0;
    if (playing == PlayingButton) return;
    PlayingButton = playing;
    update();
  }
  int PlayingButton = 0;
};
