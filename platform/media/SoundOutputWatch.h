#pragma once
// What the musician is told of the sound output: it was lost, there is none,
// it is back. The watch looks at an output's status (cheap: the output finds
// its device on a thread of its own) and says what changed since its last
// look; the texts go to the notice the window layer installs.
#include <QString>
#include <functional>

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

struct SoundOutputTexts {
  QString bigText;
  QString smallText;
};
// The notice of a change; `showStopped`: a loss stopped the show.
SoundOutputTexts TextsFor(SoundOutputChange change, const OutputStatus& status, bool showStopped = false);
// The notice of a song that starts while there is no sound output.
SoundOutputTexts TextsForSilentPlay(const OutputStatus& status);

// The window layer installs the stage notice here; returns the one before.
using SoundOutputNotice = std::function<void(const QString& bigText, const QString& smallText)>;
SoundOutputNotice InstallSoundOutputNotice(SoundOutputNotice notice);
void TellSoundOutput(const SoundOutputTexts& texts);

}  // namespace platform::media
