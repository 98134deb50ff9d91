#pragma once
// Waits for the end of the audio and flashes the play button meanwhile.
#include <functional>

#include "platform/Timer.h"

class AudioEndingTimer : public platform::Timer {
  Q_OBJECT
 public:
  explicit AudioEndingTimer(QObject* parent = nullptr) : platform::Timer(parent, ModeOff, 1) {}
  std::function<void()> FlashPlayButton;
  void FlashThePlayButton() {
    if (FlashPlayButton) FlashPlayButton();
  }
};
