#include "engine/MIDISongReadAhead.h"

#include <algorithm>
#include <utility>

#include "app/util/MediaFacts.h"
#include "playlist/SavedFileReference.h"

namespace {

// The rows kept: the song that plays and the one chosen to follow it.
constexpr size_t kKept = 2;

}  // namespace

std::shared_ptr<MIDISongReadAhead::Entry> MIDISongReadAhead::Find(const Cells& cells) const {
  for (const std::shared_ptr<Entry>& entry : kept_)
    if (entry->cells == cells) return entry;
  return nullptr;
}

void MIDISongReadAhead::Ask(const Cells& cells) {
  if (std::shared_ptr<Entry> kept = Find(cells)) {
    // Asked again: it becomes the newest, looked at again once read.
    std::erase(kept_, kept);
    kept_.insert(kept_.begin(), kept);
    bool read;
    {
      std::lock_guard<std::mutex> lock(kept->lock);
      read = kept->read;
    }
    if (read) Post(kept);
    return;
  }
  auto entry = std::make_shared<Entry>(cells);
  Keep(entry);
  Post(entry);
}

void MIDISongReadAhead::Keep(std::shared_ptr<Entry> entry) {
  kept_.insert(kept_.begin(), std::move(entry));
  if (kept_.size() > kKept) kept_.resize(kKept);
}

void MIDISongReadAhead::Post(const std::shared_ptr<Entry>& entry) {
  std::uint64_t ask;
  {
    std::lock_guard<std::mutex> lock(entry->lock);
    ask = ++entry->asked;
  }
  // A reading of a row let go before it started is dropped: nobody takes it.
  worker_.Post([weak = std::weak_ptr<Entry>(entry), ask] {
    const std::shared_ptr<Entry> entry = weak.lock();
    if (!entry) return;
    bool read;
    {
      std::lock_guard<std::mutex> lock(entry->lock);
      read = entry->read;
    }
    if (read)
      LookAgain(*entry);
    else
      Read(*entry);
    std::lock_guard<std::mutex> lock(entry->lock);
    entry->answered = std::max(entry->answered, ask);
    entry->done.notify_all();
  });
}

void MIDISongReadAhead::Read(Entry& entry) {
  Song song;
  platform::FilesAsRead asRead = platform::FilesAsRead::Begin();
  song.file = ResolveSavedFileReference(entry.cells.reference, false);
  if (song.file) asRead.Add(song.file.Path());
  song.midi = GlobalMethods::IsLibraryFileMIDI(song.file);
  if (song.midi) song.parse = MIDIPlayer::ReadMIDIFileOfRow(song.file, entry.cells.channelVolumes);
  std::lock_guard<std::mutex> lock(entry.lock);
  entry.song = std::move(song);
  entry.asRead = std::move(asRead);
  entry.read = true;
}

void MIDISongReadAhead::LookAgain(Entry& entry) {
  QString path;
  {
    std::lock_guard<std::mutex> lock(entry.lock);
    path = entry.song.file ? entry.song.file.Path() : QString();
  }
  // A file that was missing is looked for again; one that was there is read
  // again when the program wrote it since, or the disk says it changed.
  if (path.isEmpty() || entry.asRead.Changed()) Read(entry);
}

bool MIDISongReadAhead::Ready(const Cells& cells) const {
  const std::shared_ptr<Entry> entry = Find(cells);
  if (!entry) return false;
  std::lock_guard<std::mutex> lock(entry->lock);
  return entry->read;
}

std::optional<bool> MIDISongReadAhead::Found(const Cells& cells) const {
  const std::shared_ptr<Entry> entry = Find(cells);
  if (!entry) return std::nullopt;
  std::lock_guard<std::mutex> lock(entry->lock);
  if (!entry->read) return std::nullopt;
  return !entry->song.file.IsNull();
}

MIDISongReadAhead::Song MIDISongReadAhead::Take(const Cells& cells, ReadAheadLook look) {
  std::shared_ptr<Entry> entry = Find(cells);
  if (!entry) {
    Ask(cells);
    entry = Find(cells);
  }
  bool read;
  {
    std::lock_guard<std::mutex> lock(entry->lock);
    read = entry->read;
  }
  // Asked for before and read since: the worker looks at the file first
  // when the caller may wait for it; a hand-over takes what the show's last
  // look found, and waits only for a first reading under way.
  const bool looks = look == ReadAheadLook::Now && read;
  if (looks) Post(entry);
  {
    std::unique_lock<std::mutex> lock(entry->lock);
    if (looks || !read)
      entry->done.wait(lock, [&] { return entry->answered >= entry->asked; });
  }
  return Handed(*entry);
}

void MIDISongReadAhead::LookAgainSoon() {
  std::vector<std::weak_ptr<Entry>> kept(kept_.begin(), kept_.end());
  worker_.Post(looks_, [kept = std::move(kept)] {
    for (const std::weak_ptr<Entry>& weak : kept) {
      const std::shared_ptr<Entry> entry = weak.lock();
      if (!entry) continue;
      bool read;
      {
        std::lock_guard<std::mutex> lock(entry->lock);
        read = entry->read;
      }
      // One still to be read is read by its own ask, which comes first.
      if (read) LookAgain(*entry);
    }
  });
}

MIDISongReadAhead::Song MIDISongReadAhead::Handed(const Entry& entry) {
  std::lock_guard<std::mutex> lock(entry.lock);
  Song song = entry.song;
  // A song that did not parse takes the header values of the song buffered
  // before it when it is adopted: each adoption gets a copy of its own, so a
  // song once published is never changed.
  if (song.parse.song && !song.parse.parsed)
    song.parse.song = std::make_shared<MIDIPlayer::ParsedSong>(*song.parse.song);
  return song;
}
