#include "playlist/LibraryScan.h"

#include "app/util/FileLists.h"
#include "app/util/MediaFacts.h"
#include "platform/Mailbox.h"
#include "platform/media/Movie.h"
#include "playlist/DatabaseModule.h"

namespace LibraryScan {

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

Scan::Scan(const platform::FolderItem& folder, View view, QObject* context, Deliver deliver, Finish finish)
    : state_(std::make_shared<State>()), mailbox_(platform::Mailbox::For(context)) {
  worker_.Post([state = state_, folder, view, mailbox = mailbox_, deliver = std::move(deliver),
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
    const std::vector<platform::FolderItem> files = GlobalMethods::FilesBelow(folder, &unreadable);
    std::vector<Found> batch;
    for (const platform::FolderItem& file : files) {
      if (state->cancelled.load()) return;
      if (!TakesFile(view, file)) continue;
      Found found;
      found.file = file;
      found.known = DatabaseModule::IsSongInDatabase(file);
      // Opening reads through the file: the slow part of a song new to the library.
      if (!found.known) found.movie = platform::media::Movie::Open(file.Path());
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

Scan::~Scan() {
  Cancel();
  worker_.Shutdown(platform::WorkQueue::Leftover::Drop);
  // The scan may end inside one of its own calls: none after it runs.
  mailbox_->Close();
}

void Scan::Cancel() { state_->cancelled.store(true); }

}  // namespace LibraryScan
