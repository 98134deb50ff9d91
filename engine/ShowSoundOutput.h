#pragma once
// The show and its sound output: a device that went away mid-song stops the
// show where the sound stopped, and the musician is told, as of a device
// missing at the start or at Play, and of its return. The window looks at
// the output and tells (Host); what comes of each change is decided here.
#include <optional>

#include "platform/media/SoundOutputWatch.h"

class ShowEngine;

class ShowSoundOutput {
 public:
  class Host {
   public:
    // What changed of the output since the last look; none while the output
    // makes its first search elsewhere.
    virtual std::optional<platform::media::SoundOutputChange> LookAtOutput() = 0;
    virtual platform::media::OutputStatus StatusNow() = 0;
    // The output looks for its device at once.
    virtual void RetryOutput() = 0;
    // A MIDI song plays on the external destination; a player sounds a song.
    virtual bool ExternalMIDIPlays() const = 0;
    virtual bool PlayerSounds() const = 0;
    virtual void TellChange(platform::media::SoundOutputChange change, const platform::media::OutputStatus& status,
                            bool showStopped) = 0;
    virtual void TellSilentPlay(const platform::media::OutputStatus& status) = 0;

   protected:
    ~Host() = default;
  };

  ShowSoundOutput(Host& host, ShowEngine& show) : host_(host), show_(show) {}
  ShowSoundOutput(const ShowSoundOutput&) = delete;
  ShowSoundOutput& operator=(const ShowSoundOutput&) = delete;

  // One look at the output: a loss stops the show; every change is told.
  void Look();
  // The show stops at once for a lost output; false when nothing sounded
  // through it.
  bool StopShowForLostSound();
  // A song about to sound through an output without its device.
  void TellPlayWithoutSound();

 private:
  Host& host_;
  ShowEngine& show_;
};
