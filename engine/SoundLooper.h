#pragma once
// The gapless audio looper of loop endings, built on a timer.
#include <QString>
#include <functional>

#include "platform/Timer.h"

namespace platform::media {
class MoviePlayer;
}

class SoundLooper : public platform::Timer {
  Q_OBJECT
 public:
  explicit SoundLooper(QObject* parent = nullptr) : platform::Timer(parent, ModeOff, 1000) {}

  bool PlayingSecondaryPlayer = false;
  bool LoopEnabledLate = false;
  bool InitializedInThisLoop = false;
  // The looped song, for the wait at the end of a loop ending.
  platform::media::MoviePlayer* mPlayer1 = nullptr;  // the loop's first player
  double SongLength = 0;   // seconds: the looped movie's duration
  double Overlap = 0.01;   // seconds the two loop players overlap
  int RowBeingPlayed = -1;
  QString StopAction;      // the row's ending mode when the loop was told to stop

  void Initialize() {
    if (InitializeLooper) InitializeLooper();
  }
  void StartLooping() {
    if (LoopingStarted) LoopingStarted();
  }
  void EndOfAudioReached() {
    if (AudioLoopInstanceComplete) AudioLoopInstanceComplete();
  }

  std::function<void()> InitializeLooper;
  std::function<void()> AudioIsStopping;
  std::function<void()> LoopingStarted;
  std::function<void()> LooperIsFinishing;
  std::function<void()> ResetEventLists;
  std::function<void()> AudioLoopInstanceComplete;
};
