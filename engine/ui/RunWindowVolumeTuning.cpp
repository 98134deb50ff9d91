// The header's two sliders: the computer's output volume, mirrored both
// ways, and the global tuning laid over every song's own tuning.
#include <memory>

#include "app/util/SystemFacts.h"
#include "engine/HeaderReadouts.h"
#include "midi/MIDIPlayer.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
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

void RunWindowShowEngine::GlobalTuning_ValueChanged() {
  const int global = GlobalTuning->Value();
  // The song that sounds: during a show the selection is already the next song.
  const int row =
      HeaderReadouts::TuningRow(ShowIsRunning, IndexOfPlayingSong, Playlist->ListIndex(), Playlist->ListCount());
  if (WaveformPlayer1->HasMovie() && row != -1) {
    const int songTuning = platform::ValInt(Playlist->Cell(row, PlaylistRow::Tun));
    const double rate = HeaderReadouts::TunedRate(songTuning, global);
    WaveformPlayer1->SetRate(rate);
    MovieLooper2->SetRate(rate);
  }
  if (ShowIsRunning && MIDIPlayer::MIDIFileDestination >= 0) {
    // The MIDI song player transposes by the global tuning plus the song's
    // own, which it reads from the playing row's settings.
    GlobalTuningSetting = global;
    if (ExternalMIDIPlayer) RefreshPlayingRow();
    // Nothing started at the old transposition is left sounding.
    MIDIPlayer::SendAllMIDINotesOffCM();
  }
  GlobalTuningSetting = global;
  HeaderControlsBackground->update();
}
