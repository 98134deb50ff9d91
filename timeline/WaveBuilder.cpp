#include "timeline/WaveBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "app/util/MediaFacts.h"
#include "platform/FolderItem.h"
#include "platform/Mailbox.h"
#include "platform/WorkQueue.h"

namespace timeline {

namespace {

WaveOutcome OutcomeOf(DrawStatus status) {
  switch (status) {
    case DrawStatus::Drawn: return WaveOutcome::Picture;
    case DrawStatus::NoSamples: return WaveOutcome::NoSamples;
    case DrawStatus::PictureFailed: return WaveOutcome::PictureFailed;
    case DrawStatus::Cancelled: return WaveOutcome::Cancelled;
  }
  return WaveOutcome::NoSamples;
}

// The song's own notes, read with the program's one MIDI file reader.
std::shared_ptr<const MIDIPlayer::ParsedSong> ReadNotes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  std::array<qint32, 16> fullVolume;
  fullVolume.fill(100);
  MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(file.readAll(), fullVolume);
  if (!read.ok) return nullptr;
  return std::make_shared<const MIDIPlayer::ParsedSong>(std::move(read.song));
}

}  // namespace

WaveNotice NoticeAfter(WaveOutcome outcome) {
  switch (outcome) {
    case WaveOutcome::Missing: return WaveNotice::Missing;
    case WaveOutcome::Unreadable:
    case WaveOutcome::NoSamples: return WaveNotice::Unreadable;
    case WaveOutcome::Picture:
    case WaveOutcome::PictureFailed:
    case WaveOutcome::Cancelled: return WaveNotice::None;
  }
  return WaveNotice::None;
}

void RunWaveBuild(const WaveRequest& request, const WaveBuildSteps& steps, const std::atomic<bool>& cancel) {
  const auto complete = [&](WaveOutcome outcome, QImage picture = {}) {
    if (steps.complete) steps.complete(outcome, std::move(picture));
  };
  if (request.song.isEmpty() || !QFileInfo::exists(request.song)) return complete(WaveOutcome::Missing);
  std::shared_ptr<platform::media::Movie> movie = platform::media::Movie::Open(request.song);
  if (cancel.load()) return complete(WaveOutcome::Cancelled);
  if (!movie) return complete(QFileInfo::exists(request.song) ? WaveOutcome::Unreadable : WaveOutcome::Missing);
  movie->TimeScale = 10000;  // player positions to 0.1 ms
  const double duration = movie->Duration();
  if (steps.movieReady) steps.movieReady(movie);
  if (cancel.load()) return complete(WaveOutcome::Cancelled);

  const bool isMIDI =
      request.isMIDI.value_or(GlobalMethods::IsLibraryFileMIDI(platform::FolderItem(request.song)));
  if (!isMIDI) {
    DrawResult drawn = DrawWave(*movie, request.height, request.colors, steps.progress, &cancel);
    return complete(OutcomeOf(drawn.status), std::move(drawn.picture));
  }
  // A MIDI song's picture is its note bars alone: its rendered sound would
  // be drawn only to be painted over.
  if (steps.progress) steps.progress(0.0);
  const std::shared_ptr<const MIDIPlayer::ParsedSong> notes = request.notes ? request.notes : ReadNotes(request.song);
  if (!notes) return complete(cancel.load() ? WaveOutcome::Cancelled : WaveOutcome::NoSamples);
  DrawResult drawn = DrawMIDI(*notes, duration, request.height, request.colors.background, &cancel);
  if (drawn.status == DrawStatus::Drawn && steps.progress) steps.progress(1.0);
  complete(OutcomeOf(drawn.status), std::move(drawn.picture));
}

struct WaveBuilder::Shared : std::enable_shared_from_this<WaveBuilder::Shared> {
  WaveBuildEvents events;
  std::shared_ptr<platform::Mailbox> mailbox;  // the receiver's: closed when it is destroyed
  QMetaObject::Connection onDestroyed;
  std::atomic<bool> cancel{false};
  bool closed = false;               // receiver's thread only
  std::mutex lock;
  std::condition_variable handed;    // the movie's handler ran, or the work is to stop
  bool movieTaken = false;
  // The build's own worker, so that one editor's wave never waits for
  // another's. Last: its worker ends before the rest goes.
  platform::WorkQueue worker{platform::WorkQueue::Options{"quorvane-wave"}};

  // Worker: hands `call` to the receiver's thread, where it runs unless the
  // builder closed first.
  void Post(std::function<void(Shared&)> call) {
    // The handlers may end the builder; its state stays until they are done.
    mailbox->Post([weak = weak_from_this(), call = std::move(call)] {
      if (const std::shared_ptr<Shared> self = weak.lock(); self && !self->closed) call(*self);
    });
  }

  static void Close(const std::shared_ptr<Shared>& self) {
    if (!self->closed) {
      self->closed = true;
      QObject::disconnect(self->onDestroyed);
    }
    {
      std::lock_guard<std::mutex> guard(self->lock);
      self->cancel = true;
    }
    self->handed.notify_all();
    self->worker.Shutdown(platform::WorkQueue::Leftover::Drop);
    // What was on its way is dropped: the movie and picture go now.
    if (self->mailbox) self->mailbox->Close();
  }
};

WaveBuilder::WaveBuilder(QObject* receiver, WaveBuildEvents events) : shared_(std::make_shared<Shared>()) {
  shared_->events = std::move(events);
  shared_->mailbox = platform::Mailbox::For(receiver);
  if (receiver == nullptr) {
    shared_->closed = true;  // nowhere to deliver: Start refuses
    return;
  }
  std::weak_ptr<Shared> weak = shared_;
  shared_->onDestroyed = QObject::connect(receiver, &QObject::destroyed, [weak] {
    if (auto self = weak.lock()) Shared::Close(self);
  });
}

WaveBuilder::~WaveBuilder() { Close(); }

bool WaveBuilder::Start(WaveRequest request) {
  if (started_ || shared_->closed) return false;
  started_ = true;
  std::shared_ptr<Shared> self = shared_;
  self->worker.Post([self, request = std::move(request)] {
    double reported = -1;
    WaveBuildSteps steps;
    steps.movieReady = [&](std::shared_ptr<platform::media::Movie> movie) {
      self->Post([movie](Shared& shared) {
        if (shared.events.MovieReady) shared.events.MovieReady(movie);
        {
          std::lock_guard<std::mutex> guard(shared.lock);
          shared.movieTaken = true;
        }
        shared.handed.notify_all();
      });
      // The player holds the movie before the picture work starts.
      std::unique_lock<std::mutex> wait(self->lock);
      self->handed.wait(wait, [&] { return self->movieTaken || self->cancel.load(); });
    };
    steps.progress = [&](double fraction) {
      // At most about a hundred reports a song.
      if (fraction < 1.0 && fraction - reported < 0.01) return;
      reported = fraction;
      self->Post([fraction](Shared& shared) {
        if (shared.events.Progress) shared.events.Progress(fraction);
      });
    };
    steps.complete = [&](WaveOutcome outcome, QImage picture) {
      self->Post([outcome, picture = std::move(picture)](Shared& shared) mutable {
        if (shared.events.Complete) shared.events.Complete(outcome, std::move(picture));
      });
    };
    RunWaveBuild(request, steps, self->cancel);
  });
  return true;
}

void WaveBuilder::Cancel() {
  {
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->cancel = true;
  }
  shared_->handed.notify_all();
}

void WaveBuilder::Close() { Shared::Close(shared_); }

}  // namespace timeline

