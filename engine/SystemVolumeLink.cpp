/*
 * Mixer writes and readings run on one work queue under separate keys; readings return through a
 * mailbox, and a move count tells whether they are outdated.
 */
#include "engine/SystemVolumeLink.h"

#include <memory>
#include <optional>

#include "app/util/SystemFacts.h"
#include "engine/HeaderReadouts.h"

SystemVolumeLink::~SystemVolumeLink() {
  // The queue ends before the mailbox closes, as its last jobs may still post readings that use
  // this object.
  queue_.Shutdown(platform::WorkQueue::Leftover::Run);
  mailbox_->Close();
}

void SystemVolumeLink::Set(int sliderValue) {
  ++moves_;
  const double volume = HeaderReadouts::SystemVolumeForSliderValue(sliderValue);
  queue_.Post(writeKey_, [volume] { GlobalMethods::SetSystemVolume(volume); });
}

void SystemVolumeLink::Poll(std::function<void(int sliderValue)> take) {
  const std::uint64_t movesAsked = moves_;
  std::shared_ptr<platform::Mailbox> back = mailbox_;
  queue_.Post(readKey_, [this, back, movesAsked, take = std::move(take)] {
    const std::shared_ptr<GlobalMethods::SystemMixer> mixer = GlobalMethods::CurrentSystemMixer();
    if (!mixer) return;
    const bool muted = mixer->GetMute().value_or(false);
    const int value = HeaderReadouts::SliderValueForSystemVolume(muted, mixer->Read().value_or(0.0));
    // The mailbox's calls run on the slider's thread, while this object lives.
    back->Post([this, movesAsked, value, take] {
      // Asked at count 4 and moved once since, 5 differs from 4: the old reading is dropped.
      if (moves_ == movesAsked) take(value);
    });
  });
}
