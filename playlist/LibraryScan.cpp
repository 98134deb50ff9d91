#include "playlist/LibraryScan.h"

#include "app/util/FileLists.h"
#include "app/util/MP3Info.h"
#include "app/util/MediaFacts.h"
#include "platform/Clock.h"
#include "platform/Mailbox.h"
#include "platform/media/Movie.h"
#include "playlist/DatabaseModule.h"
#include "playlist/NewSongRow.h"
#include "playlist/PlaylistRow.h"

namespace LibraryScan {

namespace {

void ReadTags(Found& found) {
  using PlaylistRow::FileTags;
  switch (PlaylistRow::TagsOfKind(GlobalMethods::GetFileType(found.file))) {
    case FileTags::MIDIFile:
      PlaylistRow::MakeWhole(found.tagRow);
      PlaylistRow::SetMIDIColumnsFromFile(found.tagRow, found.file);
      break;
    case FileTags::MP3Tags: {
      const MP3Info::Record tags = MP3Info::Read(found.file);
      PlaylistRow::MakeWhole(found.tagRow);
      found.tagRow[PlaylistRow::Category] = tags.GenreString;
      found.tagRow[PlaylistRow::Artist] = tags.Artist;
      break;
    }
    case FileTags::None:
      break;
  }
}

}  // namespace

bool TakesFile(View view, const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder() || GlobalMethods::VerifyFileType(file)) return false;
  switch (view) {
    case View::AllAudio:
      return !GlobalMethods::IsLibraryFileMIDI(file);
    case View::AllMIDI:
      return GlobalMethods::IsLibraryFileMIDI(file);
    case View::AllSongs:
      break;
  }
  return true;
}

Songs Songs::OfView(const platform::FolderItem& audioFolder, View view) {
  Songs songs;
  songs.walked = audioFolder;
  songs.takes = [view](const platform::FolderItem& file) { return TakesFile(view, file); };
  songs.audioFolder = audioFolder;
  return songs;
}

Scan::Scan(Songs songs, QObject* context, Deliver deliver, Finish finish)
    : state_(std::make_shared<State>()), mailbox_(platform::Mailbox::For(context)) {
  worker_.Post([state = state_, songs = std::move(songs), mailbox = mailbox_, deliver = std::move(deliver),
                finish = std::move(finish)] {
    const auto post = [&](std::function<void()> call) {
      if (state->cancelled.load()) return;
      mailbox->Post([state, call = std::move(call)] {
        if (!state->cancelled.load()) call();
      });
    };
    // A song the file cannot tell of for another program's lock is opened
    // here as a new one: the scan does not wait out the lock song by song.
    const DatabaseModule::NoLockWaitOnThisThread noLockWait;
    int unreadable = 0;
    std::vector<platform::FolderItem> taken;
    if (!songs.walked.IsNull()) {
      for (const platform::FolderItem& file : GlobalMethods::FilesBelow(songs.walked, &unreadable)) {
        if (state->cancelled.load()) return;
        if (songs.takes(file)) taken.push_back(file);
      }
    } else {
      taken = songs.files;
    }
    // The records are read before any song is opened, in one pass where
    // that serves: the song writer's commits are not kept out song by song.
    std::vector<DatabaseModule::RecordReading> readings = DatabaseModule::ReadRecordsOfFiles(taken, songs.audioFolder);
    std::vector<Found> batch;
    for (size_t i = 0; i < taken.size(); ++i) {
      if (state->cancelled.load()) return;
      Found found;
      found.file = taken[i];
      found.reading = std::move(readings[i]);
      found.known = found.reading.outcome == DatabaseModule::Lookup::Found;
      // Opening reads through the file: the slow part of a song new to the library.
      if (!found.known || (songs.openLast && i + 1 == taken.size()))
        found.movie = platform::media::Movie::Open(found.file.Path());
      // So is a new MIDI song's parse for its instruments, and a new MP3's
      // tag reading.
      if (!found.known && found.movie) ReadTags(found);
      batch.push_back(std::move(found));
      if (int(batch.size()) >= kBatchSongs) {
        post([deliver, songs = std::move(batch)]() mutable { deliver(std::move(songs)); });
        batch.clear();
      }
    }
    if (!batch.empty()) post([deliver, songs = std::move(batch)]() mutable { deliver(std::move(songs)); });
    post([finish, unreadable] { finish(unreadable); });
  });
}

void Waiting::Add(std::vector<Found> songs) {
  for (Found& found : songs) songs_.push_back(std::move(found));
}

bool TakeTimedTurn(const std::function<bool()>& step) {
  const qint64 start = platform::Clock::NowMicroseconds();
  while (step()) {
    if (platform::Clock::NowMicroseconds() - start >= kTurnMicroseconds) return true;
  }
  return false;
}

bool Waiting::TakeTurn(const std::function<bool(Found&)>& make) {
  TakeTimedTurn([&] {
    if (songs_.empty()) return false;
    Found found = std::move(songs_.front());
    songs_.pop_front();
    return make(found) && !songs_.empty();
  });
  return !songs_.empty();
}

Scan::~Scan() {
  Cancel();
  worker_.Shutdown(platform::WorkQueue::Leftover::Drop);
  // The scan may end inside one of its own calls: none after it runs.
  mailbox_->Close();
}

void Scan::Cancel() { state_->cancelled.store(true); }

}  // namespace LibraryScan
