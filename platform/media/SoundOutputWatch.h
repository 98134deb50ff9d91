#pragma once
// What changed of the sound output: it was lost, there is none, it is back.
// The watch looks at an output's status (cheap: the output finds its device
// on a thread of its own) and says what changed since its last look; the
// window layer tells the musician (app/ui/DeviceNotices).
#include <QString>

#include "platform/media/AudioOutput.h"

namespace platform::media {

// Refused: a device is there and cannot be played to (the status's reason
// says why); told for each new reason, whether the output was lost before.
// Stalled: the device stopped taking sound without going away (the audio
// server hangs); GoesOn: it takes sound again, and the show goes on.
enum class SoundOutputChange { None, Lost, Missing, Refused, Back, Stalled, GoesOn };

class SoundOutputWatch {
 public:
  // Each change once; the first look tells of a device that is missing.
  SoundOutputChange Look(const Output& output);

 private:
  bool looked_ = false;
  uint64_t seen_ = 0;
  OutputState last_ = OutputState::Open;
  QString refusal_;  // the refusal told last, while it holds
};

}  // namespace platform::media
