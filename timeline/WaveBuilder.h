#pragma once
// The waveform builder of a timeline editor: on a worker thread of its own it
// opens the song, hands the movie over for the editor's player, and draws the
// wave picture (a waveform, or note bars for a Standard MIDI File). Its
// results are handed over behind a lock and run on the receiver's thread,
// woken by a queued call, in this order:
//   MovieReady (only when the song opened), Progress (now and then, rising),
//   Complete (always last, exactly once),
// and none of them after Close (or after the receiver is destroyed).
#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "midi/StandardMIDIFile.h"
#include "platform/media/Movie.h"
#include "timeline/WavePicture.h"

namespace timeline {

enum class WaveOutcome {
  Picture,          // the picture is drawn
  Missing,          // no song named, or its file is not there
  Unreadable,       // the file is there but opens as no song we can play
  NoSamples,        // the song opened (its movie was handed over) but its sound could not be decoded
  PictureFailed,    // the picture could not be made (no memory for it): nothing to show
  Cancelled,        // Cancel came first
};

// What the canvas says in place of a picture once a build has ended.
enum class WaveNotice {
  None,        // a picture, or nothing to say (cancelled; no memory for the picture)
  Missing,     // "Song File Not Found"
  Unreadable,  // the song's file is there but cannot be read as a song
};
WaveNotice NoticeAfter(WaveOutcome outcome);

struct WaveRequest {
  QString song;  // the song's file
  // Told from the file name when not given (".mid", ".midi", ".kar", ".smf", ...).
  std::optional<bool> isMIDI;
  int height = WavePictureHeight;
  WaveColors colors;
  // The parsed song whose note bars a MIDI song gets; read from the song's
  // own file when none is given.
  std::shared_ptr<const MIDIPlayer::ParsedSong> notes;
};

struct WaveBuildEvents {
  // The opened song, its time scale 10000 a second; the worker waits for this
  // handler to finish before it starts on the picture, so the player holds
  // the movie before the picture can arrive.
  std::function<void(std::shared_ptr<platform::media::Movie> movie)> MovieReady;
  std::function<void(double fraction)> Progress;
  // The picture is null unless the outcome is Picture.
  std::function<void(WaveOutcome outcome, QImage picture)> Complete;
};

class WaveBuilder {
 public:
  // Events are delivered on `receiver`'s thread; the builder closes itself
  // when the receiver is destroyed. Make it on the receiver's thread.
  WaveBuilder(QObject* receiver, WaveBuildEvents events);
  ~WaveBuilder();  // Close()
  WaveBuilder(const WaveBuilder&) = delete;
  WaveBuilder& operator=(const WaveBuilder&) = delete;

  // Starts the one build of this builder; false when it was started before.
  bool Start(WaveRequest request);
  // Asks the worker to stop; Complete(Cancelled) follows unless the work was
  // already done.
  void Cancel();
  // Stops the worker and waits for it (it stops within one decoded block);
  // nothing more is delivered, not even what was already on its way.
  void Close();
  bool Started() const { return started_; }

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  bool started_ = false;
};

// The work of the builder's thread, run on the calling thread: `post` is
// called with each result in the order above (MovieReady returns once the
// handler has run). For the builder and for measuring it.
struct WaveBuildSteps {
  std::function<void(std::shared_ptr<platform::media::Movie>)> movieReady;
  std::function<void(double)> progress;
  std::function<void(WaveOutcome, QImage)> complete;
};
void RunWaveBuild(const WaveRequest& request, const WaveBuildSteps& steps, const std::atomic<bool>& cancel);

}  // namespace timeline
