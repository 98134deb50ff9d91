#pragma once
// The header's volume slider and the system's output volume. The mixer is a
// device (or a sound server behind one) that may keep its caller waiting,
// so the slider's values are written and the poll's readings made on a
// worker: of the values the slider gave, only the latest is written (the
// ones it replaced before their turn never), and a reading comes back to the
// slider's thread unless the slider has moved since it was asked.
#include <QCoreApplication>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Mailbox.h"
#include "platform/WorkQueue.h"

class SystemVolumeLink {
 public:
  SystemVolumeLink() = default;
  SystemVolumeLink(const SystemVolumeLink&) = delete;
  SystemVolumeLink& operator=(const SystemVolumeLink&) = delete;
  // Every value asked for is written (or replaced by a later one) before
  // the worker ends; no reading comes back any more.
  ~SystemVolumeLink();

  // The slider moved to `sliderValue`. Returns at once.
  void Set(int sliderValue);
  // Reads the mixer; `take` gets the slider's value for it (0 while muted)
  // on this thread, unless the slider was moved meanwhile. Nothing comes
  // back when there is no mixer. Returns at once.
  void Poll(std::function<void(int sliderValue)> take);
  // Returns once what was asked is done (the readings are then on their way).
  void Finish() { queue_.WaitUntilIdle(); }

 private:
  platform::WorkQueue queue_{platform::WorkQueue::Options{"quorvane-volume", false}};
  const platform::WorkQueue::Key writeKey_ = platform::WorkQueue::NewKey();
  const platform::WorkQueue::Key readKey_ = platform::WorkQueue::NewKey();
  // Made on the slider's thread (the program's), where the readings come back.
  const std::shared_ptr<platform::Mailbox> mailbox_ = platform::Mailbox::For(QCoreApplication::instance());
  // How often the slider moved (on its thread only).
  std::uint64_t moves_ = 0;
};
