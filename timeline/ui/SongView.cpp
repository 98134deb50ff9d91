/*
 * Runs the song's side of a timeline editor: a hidden movie player, the waveform canvas, marker
 * track, scroll bar, zoom and progress wheel. Build makes the controls and hands them to Attach;
 * Load then starts a WaveBuilder, which reports back through SongMovieReady and WaveComplete. The
 * canvas's TimelineView holds the duration, zoom and scroll position, so changes are made by
 * computing a new view, setting it and then moving the markers to match. Close ends the build and
 * lets the song go without signalling a stop.
 */
#include "timeline/ui/SongView.h"

#include <QScrollBar>
#include <QToolButton>

#include "app/util/MediaFacts.h"
#include "platform/FolderItem.h"
#include "platform/Timer.h"
#include "platform/widgets/Window.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "timeline/TimelineView.h"
#include "timeline/WaveBuilder.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/ProgressWheel.h"
#include "timeline/ui/ZoomButton.h"

namespace timeline {

SongView::SongView(platform::Window& window) : window_(window) {
  player_ = new platform::media::MoviePlayer(window.Content());
  player_->setObjectName(QStringLiteral("WaveformPlayer1"));
  player_->Controller = 0;
  player_->hide();
  player_->setGeometry(0, 620, 200, 16);
  // Both callbacks use playheadTimer_, which is created further down; that works because they read
  // the member only when the player starts or stops.
  player_->Play = [this] {
    playheadTimer_->SetPeriod(30);
    playheadTimer_->SetMode(platform::Timer::ModeMultiple);
    emit played();
  };
  player_->Stop = [this] {
    playheadTimer_->SetMode(platform::Timer::ModeOff);
    emit stopped();
  };
  playheadTimer_ = new platform::Timer(&window, platform::Timer::ModeOff, 30);
  playheadTimer_->setObjectName(QStringLiteral("PlayheadTimer"));
  playheadTimer_->Action = [this] { RedrawPlayhead(); };
}

SongView::~SongView() {
  // Nothing of the build, the player or the timer reaches a view being taken down.
  builder_.reset();
  // These callbacks and the timer's action capture this view, while the player and the timer
  // belong to the window and may live on after it.
  player_->Play = nullptr;
  player_->Stop = nullptr;
  playheadTimer_->Action = nullptr;
  // A host such as MarkerTrackLink refers to this view for its times and positions, so the track
  // must stop asking it.
  if (track_) track_->SetHost(nullptr);
}

SongView::Controls SongView::Build(const Places& places, MarkerTrackHost* trackHost) {
  using platform::Anchors;
  Controls view{};
  view.canvas = new WaveformCanvas;
  window_.PlaceControl(view.canvas, QStringLiteral("WaveformCanvas1"), places.canvas, Anchors::LeftRightBottom());
  view.track = new DragCanvas;
  window_.PlaceControl(view.track, QStringLiteral("EventTrack1"), places.track, Anchors::LeftRightBottom());
  // The track, the play button and the scroll bar refuse focus, so a click on them leaves the
  // keyboard with the widget that had it.
  view.track->setFocusPolicy(Qt::NoFocus);
  view.play = new QToolButton;
  view.play->setText(QStringLiteral("\u25B6"));
  view.play->setToolTip(QStringLiteral("Play"));
  view.play->setFocusPolicy(Qt::NoFocus);
  view.play->setCheckable(true);
  window_.PlaceControl(view.play, QStringLiteral("PlayButton"), places.play, Anchors::LeftBottom());
  connect(view.play, &QToolButton::clicked, this, [this] { TogglePlay(); });
  play_ = view.play;
  view.scroll = new QScrollBar(Qt::Horizontal);
  view.scroll->setRange(0, 100);
  view.scroll->setSingleStep(1);
  view.scroll->setPageStep(20);
  view.scroll->setTracking(true);
  view.scroll->setFocusPolicy(Qt::NoFocus);
  window_.PlaceControl(view.scroll, QStringLiteral("ScrollBar1"), places.scroll, Anchors::LeftRightBottom());
  // Stays disabled until WaveComplete has a picture to scroll.
  view.scroll->setEnabled(false);
  view.zoom = new ZoomButton;
  window_.PlaceControl(view.zoom, QStringLiteral("ZoomButton1"), places.zoom, Anchors::RightBottom());
  Attach(view.canvas, view.track, view.scroll, view.zoom, places.wheel);
  // Set after Attach, so the track's first question to its host finds the canvas in place; before
  // that TimeAtX and XAtTime answer 0.
  view.track->SetHost(trackHost);
  return view;
}

void SongView::Attach(WaveformCanvas* canvas, DragCanvas* track, QScrollBar* scroll, ZoomButton* zoom,
                      QPoint wheelAt) {
  canvas_ = canvas;
  track_ = track;
  scroll_ = scroll;
  zoom_ = zoom;
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) { Scrolled(value); });
  connect(zoom_, &ZoomButton::Action, this, [this] { ZoomChanged(); });
  // 36 x 36, locked right and bottom; hidden and disabled.
  wheel_ = new ProgressWheel(canvas_);
  wheel_->setObjectName(QStringLiteral("ProgressWheel1"));
  // The wheel is the canvas's child, so the given point is shifted into the canvas's coordinates:
  // (500, 300) with the canvas at (10, 200) becomes (490, 100). The canvas must therefore be
  // placed before Attach is called.
  wheel_->Place(QRect(wheelAt - canvas_->pos(), QSize(36, 36)));
}

// ---- the song and its picture ----

void SongView::Load(const platform::FolderItem& song, bool isMIDI) {
  if (!canvas_) return;
  if (song.IsNull() || !song.Exists()) {
    // Nothing to wait for: the canvas says so, no alert.
    canvas_->SetSongMissing(true);
    return;
  }
  emit buildStarted();
  wheel_->SetSpinning(true);
  WaveBuildEvents events;
  events.MovieReady = [this](std::shared_ptr<platform::media::Movie> movie) { SongMovieReady(std::move(movie)); };
  events.Complete = [this](WaveOutcome outcome, QImage picture) { WaveComplete(outcome, picture); };
  // Loading again destroys the earlier builder, since only one is held.
  builder_ = std::make_unique<WaveBuilder>(this, std::move(events));
  WaveRequest request;
  request.song = song.Path();
  request.isMIDI = isMIDI;
  request.height = canvas_->height();
  request.colors = {canvas_->PenColor(), canvas_->WaveBackgroundColor()};
  // Kept because the picture arrives later: WaveComplete has to describe it by the background and
  // kind it was built with, even if the canvas's colours have changed since.
  builtBackground_ = request.colors.background;
  builtNotes_ = isMIDI;
  builder_->Start(std::move(request));
}

// Does not wait for the picture: the player is enabled and the view learns the duration as soon as
// the movie is there. A null movie leaves everything as it was.
void SongView::SongMovieReady(std::shared_ptr<platform::media::Movie> movie) {
  if (!movie) return;
  player_->SetMovie(movie);
  movie_ = movie;
  TimelineView view = canvas_->View();
  view.duration = movie->Duration();
  canvas_->SetView(view);
  canvas_->SetPlayer(this);
  player_->setEnabled(true);
  emit moved();
}

void SongView::UseMovie(std::shared_ptr<platform::media::Movie> movie) {
  // The player gets its pointer before the move; the other way round it would be handed null. The
  // canvas's view is left alone and no signal is sent.
  player_->SetMovie(movie);
  movie_ = std::move(movie);
}

void SongView::WaveComplete(WaveOutcome outcome, const QImage& picture) {
  // An image counts only with the Picture outcome. Any other outcome yields a null image and a
  // width of 0, so the scroll bar is left as it was while the wheel still stops and buildEnded
  // still goes out.
  const QImage shown = outcome == WaveOutcome::Picture ? picture : QImage();
  canvas_->SetWavePicture(shown, builtBackground_, builtNotes_);
  // A song that went away meanwhile, or that is there but does not decode,
  // says so on the canvas rather than leaving it blank.
  switch (NoticeAfter(outcome)) {
    case WaveNotice::Missing: canvas_->SetSongMissing(true); break;
    case WaveNotice::Unreadable: canvas_->SetSongUnreadable(true); break;
    case WaveNotice::None: break;
  }
  const TimelineView view = Loaded(canvas_->View(), shown.isNull() ? 0 : shown.width());
  canvas_->SetView(view);
  if (view.HasPicture()) {
    const ScrollSettings settings = ScrollFor(view.pictureWidth, view.zoom);
    scroll_->setRange(0, settings.maximum);
    scroll_->setValue(0);
    scroll_->setPageStep(settings.pageStep);
    scroll_->setEnabled(true);
  }
  canvas_->Redraw();
  track_->UpdateMarkerPositions();
  wheel_->SetSpinning(false);
  emit buildEnded(view.HasPicture(), zoom_->ZoomLevel() == 1);
}

void SongView::Close() {
  // A build still running delivers nothing more to the closed window.
  if (builder_) builder_->Close();
  playheadTimer_->SetMode(platform::Timer::ModeOff);
  if (wheel_) wheel_->SetSpinning(false);
  // The song is let go silently: no Stop event reaches a closing window.
  player_->Play = nullptr;
  player_->Stop = nullptr;
  player_->SetMovie(nullptr);
  movie_.reset();
}

// ---- the transport and the playhead ----

void SongView::TogglePlay() {
  if (player_->Rate() == 0)
    player_->PlayMovie();
  else
    player_->StopMovie();
  // A click has already flipped the checkable button by itself. The rate read back after the call
  // decides what it shows, so a player that did not start puts it back to Play.
  ShowPlaying(player_->Rate() != 0);
  emit playingShown(player_->Rate() != 0);
}

void SongView::ShowPlaying(bool playing) {
  if (!play_) return;
  play_->setChecked(playing);
  play_->setText(playing ? QStringLiteral("\u275A\u275A") : QStringLiteral("\u25B6"));
  play_->setToolTip(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void SongView::ShowPlayheadAtPlayer() {
  // The playhead is a fraction of the song: 30 s into 120 s gives 0.25. With no movie or a zero
  // duration the old fraction stays, which avoids dividing by zero. The canvas must exist;
  // MovePlayerTo and Nudge test for it first.
  if (movie_ && movie_->Duration() > 0) canvas_->pointerPercentage = player_->Position() / movie_->Duration();
}

// Selecting or dragging a marker ends up here, and a song that is playing must not jump because of
// it.
void SongView::MoveStoppedPlayerTo(double seconds) {
  if (player_->Rate() == 0) MovePlayerTo(seconds);
}

void SongView::MovePlayerTo(double seconds) {
  player_->SetPosition(seconds);
  // Sent before the canvas is tested, so listeners hear of the move even when there is nothing to
  // draw on.
  emit moved();
  if (!canvas_) return;
  ShowPlayheadAtPlayer();
  canvas_->Redraw();
}

void SongView::Nudge(int direction) {
  if (!canvas_) return;
  const std::optional<double> to = Nudged(canvas_->View(), player_->Position(), direction);
  // No target means no move, so neither the signal nor a redraw follows.
  if (!to) return;
  player_->SetPosition(*to);
  emit moved();
  ShowPlayheadAtPlayer();
  canvas_->Redraw();
}

void SongView::ZoomChanged() {
  if (!canvas_) return;
  const TimelineView view = Zoomed(canvas_->View(), zoom_->ZoomLevel(), canvas_->pointerPercentage);
  canvas_->SetView(view);
  if (!view.HasPicture()) return;
  const ScrollSettings settings = ScrollFor(view.pictureWidth, view.zoom);
  // Changing the maximum can clamp the bar's value and emit valueChanged at once: a value of 900
  // under a new maximum of 400 becomes 400. The flag makes Scrolled ignore this and the setValue
  // below, which would otherwise write passing values over the view just set.
  zooming_ = true;
  scroll_->setMaximum(settings.maximum);
  scroll_->setPageStep(settings.pageStep);
  scroll_->setValue(view.drawStart);
  scroll_->setSingleStep(settings.lineStep);
  zooming_ = false;
  track_->UpdateMarkerPositions();
}

void SongView::Scrolled(int value) {
  if (zooming_ || !canvas_ || !canvas_->View().HasPicture()) return;
  // The namespace is spelled out because the member function of the same name hides the free one.
  canvas_->SetView(timeline::Scrolled(canvas_->View(), value));
  track_->UpdateMarkerPositions();
}

void SongView::RedrawPlayhead() {
  if (!canvas_ || !canvas_->View().HasPicture()) return;
  // Read once, so the fraction and the page-turn decision refer to the same moment.
  const double position = player_->Position();
  if (movie_ && movie_->Duration() > 0) canvas_->pointerPercentage = position / movie_->Duration();
  // A page turn goes through the scroll bar alone: its valueChanged runs Scrolled, which sets the
  // view and moves the markers. Setting the view here as well would repeat that work.
  if (const std::optional<PlayheadStep> step = PlayheadTick(canvas_->View(), position))
    if (step->pageTurnTo) scroll_->setValue(*step->pageTurnTo);
  canvas_->Redraw();
  track_->update();
}

double SongView::PlayerPosition() const { return player_->Position(); }

bool SongView::Playing() const { return player_->isPlaying(); }

bool SongView::Standing() const { return player_->Rate() == 0; }

void SongView::SeekToFraction(double fraction) {
  const double target = fraction * player_->Duration();
  // Already being there sends no signal. Otherwise a fraction of 0.25 in a 120 s song seeks to 30
  // s; the canvas's own playhead fraction is not touched here.
  if (player_->Position() == target) return;
  player_->SetPosition(target);
  emit moved();
}

double SongView::TimeAtX(int x) const { return canvas_ ? MarkerTimeAtX(canvas_->View(), x) : 0; }

int SongView::XAtTime(double time) const { return canvas_ ? timeline::XAtTime(canvas_->View(), time) : 0; }

}  // namespace timeline
