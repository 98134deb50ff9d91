// The light-show editor's document in the window: the frame's binding
// answers the File commands and the question before unsaved work is dropped;
// what follows an open or New here is the editor's own (the chase's undo, the
// strips). The list and the marker track show the rows (ShowEdit), so nothing
// is copied back and forth.
#include <QSlider>
#include <algorithm>

#include "lighting/ChaseRecording.h"
#include "lighting/LightOutputState.h"
#include "lighting/LightShowFile.h"
#include "lighting/ui/LightShowEditor.h"

void Window1::DocumentReplaced() { ChaseRecording::ShowReplaced(Chase); }

void Window1::StripsToStart() {
  // Every channel back to its first value-table entry ("Previous") and fade
  // speed 0; each move runs the slider's change handling.
  const int channels = std::clamp(GlobalMethods::NumberOfDMXChannels, 0, kStrips);
  for (int c = 0; c < channels; ++c) {
    const size_t s = static_cast<size_t>(c);
    ChannelSlider[s]->setValue(ChannelSlider[s]->maximum());
    SpeedSlider[s]->setValue(SpeedSlider[s]->maximum());
  }
}

std::bitset<LightEventRow::Channels> Window1::DisabledChannels() const {
  std::bitset<LightEventRow::Channels> disabled;
  for (int c = 0; c < kStrips; ++c) disabled[static_cast<size_t>(c)] = !ChannelSlider[static_cast<size_t>(c)]->isEnabled();
  return disabled;
}
