#pragma once
// The gapless audio looper of loop endings, built on a timer.
#include <functional>

#include "platform/Timer.h"

class SoundLooper : public platform::Timer {
  Q_OBJECT
 public:
  explicit SoundLooper(QObject* parent = nullptr) : platform::Timer(parent, ModeOff, 1000) {}

  bool PlayingSecondaryPlayer = false;
  bool LoopEnabledLate = false;
  bool InitializedInThisLoop = false;

  std::function<void()> InitializeLooper;
  std::function<void()> AudioIsStopping;
  std::function<void()> LoopingStarted;
  std::function<void()> LooperIsFinishing;
  std::function<void()> ResetEventLists;
  std::function<void()> AudioLoopInstanceComplete;
};
