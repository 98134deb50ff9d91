#pragma once
// The walk of the audio folder for a library view, or the songs of an add,
// on a worker of its own: the folder's files, which of them the view takes
// (or the files given, in their order), each song's record read
// there on the worker's own connection, and each song the song database does
// not know yet opened for its length. Whoever shows the view gets what was
// found in batches, on the thread of a context object, and builds the rows
// there from what the walk read, in turns of the event loop short enough
// that the window goes on drawing and answering: the window's thread never
// waits for the walk, nor for the song database while it makes the rows.
#include <QObject>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/FolderItem.h"
#include "platform/WorkQueue.h"
#include "playlist/DatabaseModule.h"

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
  // Its record as the scan read it (keyed relative to the audio folder):
  // the row is made from it unless writes of it were handed over since
  // (DatabaseModule::RecordReadingBehind).
  DatabaseModule::RecordReading reading;
  // A song not known, or the last of an add (Songs::openLast): the file
  // opened as a movie (null when it cannot be).
  std::shared_ptr<platform::media::Movie> movie;
  // A song not known: a row with the columns its file's own tags give (a
  // MIDI song's instruments, PlaylistRow::SetMIDIColumnsFromFile; an MP3's
  // genre and artist); empty for any other song.
  QStringList tagRow;
};

// How long one turn of the view's building holds the event loop, in
// platform::Clock time. The list's paint of the rows a turn made (5-8 ms
// on a loaded machine) follows in the same pass of the event loop: both
// together stay within a frame.
constexpr qint64 kTurnMicroseconds = 5000;

// Runs `step` until it returns false (nothing is left) or kTurnMicroseconds
// have gone, one step at least; true when steps are left for another turn.
bool TakeTimedTurn(const std::function<bool()>& step);

// The songs found and not yet made into rows, taken in turns: each turn
// makes rows until kTurnMicroseconds of platform::Clock time have gone (one
// song at least), so that however many songs have come, the event loop turns
// between them.
class Waiting {
 public:
  static constexpr qint64 kTurnMicroseconds = LibraryScan::kTurnMicroseconds;
  void Add(std::vector<Found> songs);
  bool Empty() const { return songs_.empty(); }
  // Makes rows of the songs in the order found until the turn is spent or
  // `make` returns false; true when songs are left for another turn.
  bool TakeTurn(const std::function<bool(Found&)>& make);

 private:
  std::deque<Found> songs_;
};

// What a scan reads: the songs below a folder, or songs given one by one.
struct Songs {
  // Walked, subfolders included, when not null: `takes` says which of its
  // files are songs (it runs on the scan's worker).
  platform::FolderItem walked;
  std::function<bool(const platform::FolderItem&)> takes;
  // Otherwise these, in this order.
  std::vector<platform::FolderItem> files;
  // The songs' records are keyed relative to it.
  platform::FolderItem audioFolder;
  // The last song is opened even when the song database knows it: an add
  // loads it into the player at its end.
  bool openLast = false;

  // The songs of a view: those of the audio folder the view takes.
  static Songs OfView(const platform::FolderItem& audioFolder, View view);
};

class Scan {
 public:
  using Deliver = std::function<void(std::vector<Found>)>;
  using Finish = std::function<void(int unreadableNames)>;
  // Starts walking `folder` (the audio folder: the songs' keys are relative
  // to it). `deliver` runs on `context`'s thread with each
  // batch, in walk order; `finish` once, after the last batch, with the
  // number of names the walk could not read. Neither runs once the scan is
  // cancelled or gone; the context must outlive the scan.
  Scan(const platform::FolderItem& folder, View view, QObject* context, Deliver deliver, Finish finish)
      : Scan(Songs::OfView(folder, view), context, std::move(deliver), std::move(finish)) {}
  // Reads `songs` as above; songs given one by one come in their order.
  Scan(Songs songs, QObject* context, Deliver deliver, Finish finish);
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
