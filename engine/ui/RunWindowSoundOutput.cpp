// The show and its sound output: a device that went away mid-song stops the
// show where the sound stopped, and the musician is told, as of a device
// missing at the start or at Play, and of its return; the output finds its
// device again by itself, so the next Play sounds.
#include "app/MainMenu.h"
#include "app/ui/DeviceNotices.h"
#include "app/ShowSettings.h"
#include "app/ui/WindowUtilities.h"
#include "engine/AudioEndingTimer.h"
#include "engine/SoundLooper.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/widgets/ListBox.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// How often the output is looked at: a loss is acted on within this (and
// the output's own notice of it, tens of milliseconds). Longer would keep
// the stage waiting; shorter wakes an idle program more often for nothing.
constexpr int kSoundOutputLookPeriodMs = 250;

}  // namespace

void ShowHandlers::InstallSoundOutputWatch(RunWindowShowEngine& w) {
  w.SoundOutputTimer = new platform::Timer(&w, platform::Timer::ModeOff, kSoundOutputLookPeriodMs);
  w.SoundOutputTimer->Action = [&w] { w.SoundOutputTimer_Action(); };
  w.SoundOutputTimer->SetMode(platform::Timer::ModeMultiple);
}

void RunWindowShowEngine::SoundOutputTimer_Action() { SoundOutputShow.Look(); }
void RunWindowShowEngine::TellPlayWithoutSound() { SoundOutputShow.TellPlayWithoutSound(); }
bool RunWindowShowEngine::StopShowForLostSound() { return SoundOutputShow.StopShowForLostSound(); }

std::optional<platform::media::SoundOutputChange> ShowSoundOutputWiring::LookAtOutput() {
  // While the output makes its first search elsewhere, the next look comes
  // in a quarter of a second.
  platform::media::Output* output = platform::media::DefaultOutputUnlessBeingMade();
  if (!output) return std::nullopt;
  return w.SoundOutput.Look(*output);
}

platform::media::OutputStatus ShowSoundOutputWiring::StatusNow() {
  return platform::media::DefaultOutput()->Status();
}

void ShowSoundOutputWiring::RetryOutput() { platform::media::DefaultOutput()->Retry(); }
bool ShowSoundOutputWiring::ExternalMIDIPlays() const { return MIDIPlayer::MIDIIsPlaying.load(); }
bool ShowSoundOutputWiring::PlayerSounds() const { return w.SoundingPlayer()->isPlaying(); }

void ShowSoundOutputWiring::TellChange(platform::media::SoundOutputChange change,
                                       const platform::media::OutputStatus& status, bool showStopped) {
  DeviceNotices::TellSoundOutput(change, status, showStopped);
}

void ShowSoundOutputWiring::TellSilentPlay(const platform::media::OutputStatus& status) {
  DeviceNotices::TellSilentPlay(status);
}
