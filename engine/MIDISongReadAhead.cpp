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
  const std::uint64_t mark = platform::FileWriteMark();
  song.file = ResolveSavedFileReference(entry.cells.reference, false);
  const platform::FileStamp stamp = song.file ? platform::StampOf(song.file.Path()) : platform::FileStamp();
  song.midi = GlobalMethods::IsLibraryFileMIDI(song.file);
  if (song.midi) song.parse = MIDIPlayer::ReadMIDIFileOfRow(song.file, entry.cells.channelVolumes);
  std::lock_guard<std::mutex> lock(entry.lock);
  entry.song = std::move(song);
  entry.mark = mark;
  entry.stamp = stamp;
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
  const bool changed =
      path.isEmpty() ||
      platform::WrittenSince(entry.mark, [&path](const QString& written) { return written == path; }) ||
      platform::StampOf(path) != entry.stamp;
  if (changed) Read(entry);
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

MIDISongReadAhead::Song MIDISongReadAhead::Take(const Cells& cells, Look look) {
  std::shared_ptr<Entry> entry = Find(cells);
  if (!entry) {
    Ask(cells);
    entry = Find(cells);
  }
  // Asked for before and read since: the worker looks at the file first.
  bool read;
  {
    std::lock_guard<std::mutex> lock(entry->lock);
    read = entry->read;
  }
  if (read) Post(entry);
  {
    std::unique_lock<std::mutex> lock(entry->lock);
    const auto answered = [&] { return entry->answered >= entry->asked; };
    if (look == Look::Briefly && read)
      entry->done.wait_for(lock, kShowLookWait, answered);  // else as it was read
    else
      entry->done.wait(lock, answered);
  }
  return Handed(*entry);
}

MIDISongReadAhead::Song MIDISongReadAhead::TakeOrRead(const Cells& cells) {
  if (Find(cells)) return Take(cells, Look::Now);
  auto entry = std::make_shared<Entry>(cells);
  Read(*entry);
  Keep(entry);
  // Its worker looks at the file once (a stat) and is under way when the
  // Play has it look again, which a show gives only a moment.
  Post(entry);
  return Handed(*entry);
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
