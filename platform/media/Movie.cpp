#include "platform/media/Movie.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/media/BackgroundJobs.h"

#include "platform/media/FFmpegSource.h"
#include "platform/media/FluidSynthLibrary.h"
#include "platform/media/MidiSong.h"

namespace platform::media {

namespace {

class AudioMovie : public Movie {
 public:
  AudioMovie(const QString& path, int64_t frames) : Movie(path, Kind::Audio, frames) {}
  std::unique_ptr<AudioSource> CreateSource() const override {
    auto src = std::make_unique<FFmpegSource>();
    if (!src->Open(Path())) return nullptr;
    return src;
  }
};

class MidiMovie : public Movie {
 public:
  MidiMovie(const QString& path, std::shared_ptr<const MidiSong> song)
      : Movie(path, Kind::MIDI, song->FrameCount()), song_(std::move(song)) {}
  std::unique_ptr<AudioSource> CreateSource() const override { return CreateMidiSource(song_); }

 private:
  std::shared_ptr<const MidiSong> song_;
};

bool LooksLikeMidi(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "mid" || suffix == "midi" || suffix == "kar" || suffix == "smf") return true;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return f.read(4) == "MThd";
}

}  // namespace

std::shared_ptr<Movie> Movie::Open(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return nullptr;
  if (LooksLikeMidi(path)) {
    auto song = MidiSong::Load(path);
    if (!song || song->FrameCount() <= 0 || SoundFontPath().isEmpty()) return nullptr;
    return std::make_shared<MidiMovie>(path, std::move(song));
  }
  const int64_t frames = FFmpegSource::ProbeFrames(path);
  if (frames <= 0) return nullptr;
  return std::make_shared<AudioMovie>(path, frames);
}

struct MovieOpening::State {
  std::atomic<bool> claimed{false};  // whoever sets it opens the file
  std::mutex mutex;
  std::condition_variable done;
  bool ready = false;
  std::shared_ptr<Movie> movie;

  void Open(const QString& path) {
    std::shared_ptr<Movie> opened = Movie::Open(path);
    {
      std::lock_guard<std::mutex> lock(mutex);
      movie = std::move(opened);
      ready = true;
    }
    done.notify_all();
  }
};

MovieOpening::MovieOpening(const QString& path) : path_(path), state_(std::make_shared<State>()) {
  // The job holds the state, not the opening: one dropped meanwhile still ends.
  OpeningJobs().Post([state = state_, path] {
    if (state->claimed.exchange(true)) return;
    // The synthesizer's library comes in here too, the first time: loading
    // it takes a while and holds the loader, which later, on a decoder
    // thread beside the show's, could hold that thread up as well.
    if (LooksLikeMidi(path)) fluidsynth::Get();
    state->Open(path);
  });
}

MovieOpening::~MovieOpening() { state_->claimed.store(true); }

bool MovieOpening::Ready() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->ready;
}

std::shared_ptr<Movie> MovieOpening::Take() {
  if (!state_->claimed.exchange(true)) state_->Open(path_);
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->done.wait(lock, [this] { return state_->ready; });
  return std::move(state_->movie);
}

QString SoundFontPath() {
  static const QString found = [] {
    const char* candidates[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                "/usr/share/sounds/sf2/default-GM.sf2"};
    for (const char* c : candidates)
      if (QFileInfo(QString::fromUtf8(c)).isFile()) return QString::fromUtf8(c);
    return QString();
  }();
  return found;
}

}  // namespace platform::media
