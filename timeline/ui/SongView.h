#pragma once
// The song's view in a timeline editor: the waveform, the marker track, the
// play button, the scroll bar, the zoom control, the progress wheel and the
// invisible song player (WaveformPlayer1), with the playhead, the nudge and
// the build of the song's wave picture. The editor places it; the frame
// learns of play, stop, a moved playhead and the end of the build through
// its signals, and knows nothing of the controls' arithmetic.
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <memory>
#include <optional>

#include "timeline/ui/RowFollow.h"
#include "timeline/ui/WaveformCanvas.h"

class QScrollBar;
class QToolButton;
namespace platform {
class FolderItem;
class Timer;
class Window;
namespace media {
class Movie;
class MoviePlayer;
}  // namespace media
}  // namespace platform

namespace timeline {

class DragCanvas;
class MarkerTrackHost;
class ProgressWheel;
class WaveBuilder;
class ZoomButton;
enum class WaveOutcome;

class SongView : public QObject, public WavePlayerLink, public RowFollow::Transport {
  Q_OBJECT
 public:
  explicit SongView(platform::Window& window);
  ~SongView() override;

  // The controls at the editor's places, under their names (WaveformCanvas1,
  // EventTrack1, PlayButton, ScrollBar1, ZoomButton1), the marker track
  // reporting to `trackHost`; the progress wheel at `wheel` inside the waveform.
  struct Places {
    QRect canvas, track, play, scroll, zoom;
    QPoint wheel;
  };
  struct Controls {
    WaveformCanvas* canvas;
    DragCanvas* track;
    QToolButton* play;
    QScrollBar* scroll;
    ZoomButton* zoom;
  };
  Controls Build(const Places& places, MarkerTrackHost* trackHost);

  WaveformCanvas* Canvas() const { return canvas_; }
  DragCanvas* Track() const { return track_; }
  QScrollBar* Scroll() const { return scroll_; }
  ZoomButton* Zoom() const { return zoom_; }
  // Spins inside the waveform canvas while the wave picture is built (ProgressWheel1).
  ProgressWheel* Wheel() const { return wheel_; }
  // The song player (WaveformPlayer1), invisible.
  platform::media::MoviePlayer* Player() const { return player_; }
  // The follow's questions: the player plays; its rate is 0.
  bool Playing() const override;
  bool Standing() const override;
  // The loaded song's movie, the one in the player; none until the builder
  // hands it over, and none again once the view is closed.
  const std::shared_ptr<platform::media::Movie>& Movie() const { return movie_; }
  // The player takes `movie` as the loaded song's, without the build (the
  // view is left as it is).
  void UseMovie(std::shared_ptr<platform::media::Movie> movie);
  // 30 ms while playing: the playhead (PlayheadTimer).
  platform::Timer* PlayheadTimer() const { return playheadTimer_; }

  // The builder starts on `song` (a missing song shows the canvas's
  // missing-song message and starts nothing).
  void Load(const platform::FolderItem& song, bool isMIDI);
  // Nothing of the build reaches the view any more, the timers stop and the
  // song is let go silently (no Stop event).
  void Close();

  // ---- the transport and the playhead ----
  void TogglePlay();
  // Sets the play button's state.
  void ShowPlaying(bool playing);
  // The player goes to `seconds`, playing or not; the playhead follows.
  void MovePlayerTo(double seconds);
  // Only a stopped player goes.
  void MoveStoppedPlayerTo(double seconds);
  // The playhead a nudge step back (-1) or on (+1); the step shrinks with the zoom.
  void Nudge(int direction);
  void RedrawPlayhead();
  // The zoom control's or the scroll bar's new value.
  void ZoomChanged();
  void Scrolled(int value);
  // The canvas's link to the player.
  double PlayerPosition() const override;
  void SeekToFraction(double fraction) override;
  // Marker track x and time, through the canvas's view (to the millisecond).
  double TimeAtX(int x) const;
  int XAtTime(double time) const;

 signals:
  void played();   // the player started
  void stopped();  // the player stopped
  // A toggle of the transport, once the play button shows its state.
  void playingShown(bool playing);
  void moved();         // the standing playhead moved, or the song arrived
  void buildStarted();  // the wave picture's build began
  // The build ended: with or without a picture, and whether the zoom shows all.
  void buildEnded(bool hasPicture, bool zoomedOut);

 private:
  void SongMovieReady(std::shared_ptr<platform::media::Movie> movie);
  void WaveComplete(WaveOutcome outcome, const QImage& picture);
  // The canvas's playhead at the player's position.
  void ShowPlayheadAtPlayer();
  void Attach(WaveformCanvas* canvas, DragCanvas* track, QScrollBar* scroll, ZoomButton* zoom, QPoint wheelAt);
  platform::Window& window_;
  WaveformCanvas* canvas_ = nullptr;
  DragCanvas* track_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  ZoomButton* zoom_ = nullptr;
  QToolButton* play_ = nullptr;
  ProgressWheel* wheel_ = nullptr;
  platform::media::MoviePlayer* player_ = nullptr;
  platform::Timer* playheadTimer_ = nullptr;
  std::shared_ptr<platform::media::Movie> movie_;
  std::unique_ptr<WaveBuilder> builder_;
  QColor builtBackground_;  // the picture's background, as the build was asked for
  bool builtNotes_ = false;  // the picture is a MIDI song's note bars
  // The zoom sets the scroll bar: its value change places nothing (the zoom
  // places the markers once, at the end).
  bool zooming_ = false;
};

}  // namespace timeline
