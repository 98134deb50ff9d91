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
  AudioMovie(const QString& path, FFmpegSource::Length length)
      : Movie(path, Kind::Audio, length.frames), decoded_(length.decoded) {}
  std::unique_ptr<AudioSource> CreateSource() const override {
    auto src = std::make_unique<FFmpegSource>();
    if (!src->Open(Path())) return nullptr;
    // A song measured by decoding it is placed by decoding too: its packets'
    // times are no truer than their durations.
    src->FindPlacesByDecoding(decoded_);
    return src;
  }

 private:
  bool decoded_;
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
  const FFmpegSource::Length length = FFmpegSource::ProbeLength(path);
  if (length.frames <= 0) return nullptr;
  return std::make_shared<AudioMovie>(path, length);
}

struct MovieOpening::State {
  std::atomic<bool> dropped{false};  // set, the worker opens nothing
  mutable std::mutex mutex;
  std::condition_variable done;
  bool ready = false;
  QString path;
  std::shared_ptr<Movie> movie;

  void Open(const std::function<QString()>& prepare) {
    const QString chosen = prepare();
    // The synthesizer's library comes in here too, the first time: loading
    // it takes a while and holds the loader, which later, on a decoder
    // thread beside the show's, could hold that thread up as well.
    if (!chosen.isEmpty() && LooksLikeMidi(chosen)) fluidsynth::Get();
    std::shared_ptr<Movie> opened = chosen.isEmpty() ? nullptr : Movie::Open(chosen);
    Finish(chosen, std::move(opened));
  }
  void Finish(const QString& chosen, std::shared_ptr<Movie> opened) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      path = chosen;
      movie = std::move(opened);
      ready = true;
    }
    done.notify_all();
  }
};

MovieOpening::MovieOpening(const QString& path) : MovieOpening(std::function<QString()>([path] { return path; })) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (!state_->ready) state_->path = path;
}

MovieOpening::MovieOpening(std::function<QString()> prepare) : state_(std::make_shared<State>()) {
  // The job holds the state, not the opening: one dropped meanwhile still ends.
  OpeningJobs().Post([state = state_, prepare = std::move(prepare)] {
    if (state->dropped.load()) {
      state->Finish(QString(), nullptr);
      return;
    }
    try {
      state->Open(prepare);
    } catch (...) {
      // Ended as a file that cannot be opened, so that a taker does not
      // wait for it without end; the queue reports what was thrown.
      state->Finish(QString(), nullptr);
      throw;
    }
  });
}

MovieOpening::~MovieOpening() { state_->dropped.store(true); }

QString MovieOpening::Path() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->path;
}

bool MovieOpening::Ready() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->ready;
}

std::shared_ptr<Movie> MovieOpening::Take() {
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
