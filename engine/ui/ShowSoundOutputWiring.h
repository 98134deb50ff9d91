#pragma once
// The main window's side of the show's sound output: the default output
// looked at and asked to search again, the players, the device notices.
#include "engine/ShowSoundOutput.h"

class RunWindowShowEngine;

class ShowSoundOutputWiring final : public ShowSoundOutput::Host {
 public:
  explicit ShowSoundOutputWiring(RunWindowShowEngine& window) : w(window) {}
  std::optional<platform::media::SoundOutputChange> LookAtOutput() override;
  platform::media::OutputStatus StatusNow() override;
  void RetryOutput() override;
  bool ExternalMIDIPlays() const override;
  bool PlayerSounds() const override;
  void TellChange(platform::media::SoundOutputChange change, const platform::media::OutputStatus& status,
                  bool showStopped) override;
  void TellSilentPlay(const platform::media::OutputStatus& status) override;
  RunWindowShowEngine& w;
};
