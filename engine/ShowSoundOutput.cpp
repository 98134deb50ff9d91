#include "engine/ShowSoundOutput.h"

#include "engine/ShowEngine.h"

using platform::media::OutputState;
using platform::media::SoundOutputChange;

void ShowSoundOutput::Look() {
  const std::optional<SoundOutputChange> change = host_.LookAtOutput();
  if (!change || *change == SoundOutputChange::None) return;
  // A stall stops nothing: the players stand where the sound stopped and go
  // on with it.
  const bool stopped = *change == SoundOutputChange::Lost && StopShowForLostSound();
  host_.TellChange(*change, host_.StatusNow(), stopped);
}

bool ShowSoundOutput::StopShowForLostSound() {
  return show_.StopForLostSound(host_.ExternalMIDIPlays(), host_.PlayerSounds());
}

void ShowSoundOutput::TellPlayWithoutSound() {
  const platform::media::OutputStatus status = host_.StatusNow();
  // A server that stopped answering is told already; the song sounds once it answers.
  if (status.state == OutputState::Open || status.state == OutputState::Stalled) return;
  host_.RetryOutput();
  host_.TellSilentPlay(status);
}
