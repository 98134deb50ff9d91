#pragma once
// The walk of the audio folder for a library view, on a worker of its own:
// the folder's files, which of them the view takes, and each song the song
// database does not know yet opened for its length. Whoever shows the view
// gets what was found in batches, on the thread of a context object, and
// builds the rows there; the window's thread never waits for the walk.
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/FolderItem.h"
#include "platform/WorkQueue.h"

namespace platform {
class Mailbox;
}
namespace platform::media {
class Movie;
}

namespace LibraryScan {

enum class View { AllSongs, AllAudio, AllMIDI };

// Whether the view lists the file: a playable song file of its kind.
bool TakesFile(View view, const platform::FolderItem& file);

struct Found {
  platform::FolderItem file;
  bool known = false;  // the song database had it when it was looked at
  // A song not known: the file opened as a movie (null when it cannot be).
  std::shared_ptr<platform::media::Movie> movie;
};

class Scan {
 public:
  using Deliver = std::function<void(std::vector<Found>)>;
  using Finish = std::function<void(int unreadableNames)>;
  // Starts walking `folder`. `deliver` runs on `context`'s thread with each
  // batch, in walk order; `finish` once, after the last batch, with the
  // number of names the walk could not read. Neither runs once the scan is
  // cancelled or gone; the context must outlive the scan.
  Scan(const platform::FolderItem& folder, View view, QObject* context, Deliver deliver, Finish finish);
  // Cancels and waits for the worker (at most the file it is opening).
  ~Scan();
  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;

  void Cancel();
  bool Cancelled() const { return state_->cancelled.load(); }

  // Batches hold this many songs at most, so that the first ones show soon.
  static constexpr int kBatchSongs = 25;

 private:
  struct State {
    std::atomic<bool> cancelled{false};
  };
  std::shared_ptr<State> state_;
  std::shared_ptr<platform::Mailbox> mailbox_;  // closed by the destructor
  platform::WorkQueue worker_{platform::WorkQueue::Options{"quorvane-scan"}};
};

}  // namespace LibraryScan
