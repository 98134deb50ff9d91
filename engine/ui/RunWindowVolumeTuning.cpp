// The header's two sliders: the computer's output volume, mirrored both
// ways, and the global tuning laid over every song's own tuning.
#include <memory>

#include "app/util/SystemFacts.h"
#include "engine/HeaderReadouts.h"
#include "platform/widgets/Canvas.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Puts the system's volume (0 while muted) into the slider as a stored
// value: nothing is written back and the slider's remembered value stays.
void ReadSystemVolumeInto(SuperSlider& slider, GlobalMethods::SystemMixer& mixer) {
  const bool muted = mixer.GetMute().value_or(false);
  slider.SetValue(HeaderReadouts::SliderValueForSystemVolume(muted, GlobalMethods::GetSystemVolume()));
}

}  // namespace

void RunWindowShowEngine::SystemVolume_Open() {
  const std::shared_ptr<GlobalMethods::SystemMixer> mixer = GlobalMethods::CurrentSystemMixer();
  if (!mixer) {
    // Nothing to control: the slider says so and the show goes on without it.
    SystemVolume->setEnabled(false);
    SystemVolume->setToolTip(QStringLiteral("No system volume control found"));
    return;
  }
  ReadSystemVolumeInto(*SystemVolume, *mixer);
}

void RunWindowShowEngine::SystemVolumeCheck_Action() {
  // Read by the worker: the show's thread does not wait for the mixer.
  SystemVolumeLinkage.Poll([this](int sliderValue) {
    SystemVolume->SetValue(sliderValue);
    // The header's readout follows at its next repaint.
    SystemVolume->update();
  });
}

void RunWindowShowEngine::SystemVolume_ValueChanged() {
  // Written by the worker: the show's thread does not wait for the mixer.
  SystemVolumeLinkage.Set(SystemVolume->Value());
  HeaderControlsBackground->update();
}

void RunWindowShowEngine::GlobalTuning_ValueChanged() { Settings.GlobalTuningChanged(GlobalTuning->Value()); }
