#pragma once
// The audio looper: plays the show's songs on the main window's two players,
// loops the loop endings without a gap and hands each song over to the next,
// which waits preloaded in the idle player. The timer's owner handles the
// events; the operations only raise them.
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

  // A song that already plays was turned into a loop: it is not started again.
  bool LoopEnabledLate = false;
  // The play command placed the cue lists for the first pass already.
  bool InitializedInThisLoop = false;
  // Seconds before the last pass ends that the show hands over to the next
  // song; its sound follows on from the pass's last frame all the same.
  double Overlap = 0.01;
  // Which sounds is the show's (ShowEngine::Players); these follow it at each start.
  platform::media::MoviePlayer* mPlayer1 = nullptr;  // the sounding player
  platform::media::MoviePlayer* mPlayer2 = nullptr;  // the idle player, holding the next song
  int RowBeingPlayed = -1;
  QString StopAction;      // the row's ending mode as last read
  double LastPosition = 0; // the sounding player's position at the previous tick
  double SongLength = 0;   // seconds: the sounding movie's duration for the last pass
  uint32_t LastWraps = 0;  // the sounding player's loop wraps already acted on

  void ResetEventLists() { Raise(ResetEventListsEvent); }
  void Initialize() { Raise(InitializeLooper); }
  void StartLooping() { Raise(LoopingStarted); }
  void stopTheAudio() { Raise(AudioIsStopping); }
  void FinalCleanup() { Raise(LooperIsFinishing); }
  void EndOfAudioReached() { Raise(AudioLoopInstanceComplete); }
  // Looping off on both players, then AudioIsStopping (the owner sets the
  // players' looping in its handler of SetLooping).
  void StopLooping() {
    Raise(LoopingOff);
    Raise(AudioIsStopping);
  }

  std::function<void()> InitializeLooper;
  std::function<void()> AudioIsStopping;
  std::function<void()> LoopingStarted;
  std::function<void()> LooperIsFinishing;
  std::function<void()> ResetEventListsEvent;
  std::function<void()> AudioLoopInstanceComplete;
  std::function<void()> LoopingOff;

 private:
  static void Raise(const std::function<void()>& event) {
    if (event) event();
  }
};
