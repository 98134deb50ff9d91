// The song's view on a bare window, as every editor builds it: the controls
// under their names, the nudge step by zoom, the stopped player moved to a
// time, play and stop with the playhead timer, a missing song, closing and
// songs that promise more than decodes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QToolButton>

#include "platform/FolderItem.h"
#include "platform/Timer.h"
#include "platform/widgets/Window.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "timeline/TimelineView.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/ProgressWheel.h"
#include "timeline/ui/SongView.h"
#include "timeline/ui/ZoomButton.h"

using timeline::SongView;

namespace {

// A window with the song's view of the MIDI events editor's places and a
// twenty-second song in its player (no picture), played on the hand clock;
// what reaches the hooks is logged.
struct SongWindow {
  platform::media::NullOutput out{platform::media::NullOutput::Clock::Hand};
  platform::Window window;
  QStringList log;
  std::unique_ptr<SongView> song;
  SongView::Controls controls{};

  SongWindow() {
    window.SetContentSize(1055, 566);
    song = std::make_unique<SongView>(window);
    QObject::connect(song.get(), &SongView::played, [this] { log << "played"; });
    QObject::connect(song.get(), &SongView::stopped, [this] { log << "stopped"; });
    QObject::connect(song.get(), &SongView::moved, [this] { log << "moved"; });
    QObject::connect(song.get(), &SongView::playingShown, [this](bool playing) { log << (playing ? "playing" : "paused"); });
    QObject::connect(song.get(), &SongView::buildStarted, [this] { log << "build"; });
    controls = song->Build({QRect(0, 186, 861, 130), QRect(0, 316, 861, 30), QRect(0, 346, 30, 15),
                            QRect(30, 346, 773, 15), QRect(804, 346, 57, 15), QPoint(804, 240)},
                           nullptr);
  }
  ~SongWindow() { song.reset(); }
  void GiveSong(int seconds) {
    song->Player()->SetOutput(&out);
    song->UseMovie(platform::media::Movie::Open(
        mediatest::WriteTestFile(QStringLiteral("Song.wav"), mediatest::MakeWav(8000 * seconds, 8000, 1))));
    timeline::TimelineView view = song->Canvas()->View();
    view.duration = song->Movie()->Duration();
    song->Canvas()->SetView(view);
  }
};

}  // namespace

TEST(SongView, BuildsItsControlsUnderTheirNamesAtTheEditorsPlaces) {
  SongWindow w;
  const struct {
    const char* name;
    QWidget* control;
    QRect place;
  } cases[] = {
      {"WaveformCanvas1", w.controls.canvas, QRect(0, 186, 861, 130)},
      {"EventTrack1", w.controls.track, QRect(0, 316, 861, 30)},
      {"PlayButton", w.controls.play, QRect(0, 346, 30, 15)},
      {"ScrollBar1", w.controls.scroll, QRect(30, 346, 773, 15)},
      {"ZoomButton1", w.controls.zoom, QRect(804, 346, 57, 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(w.window.Control(QString::fromLatin1(c.name)), c.control);
    EXPECT_EQ(c.control->geometry(), c.place);
  }
  EXPECT_FALSE(w.controls.scroll->isEnabled());  // until there is a picture
  EXPECT_EQ(w.song->Player()->objectName(), QStringLiteral("WaveformPlayer1"));
  EXPECT_TRUE(w.song->Player()->isHidden());
  ASSERT_TRUE(w.song->Wheel());
  EXPECT_EQ(w.song->Wheel()->mapTo(w.window.Content(), QPoint(0, 0)), QPoint(804, 240));
  EXPECT_EQ(w.song->PlayheadTimer()->objectName(), QStringLiteral("PlayheadTimer"));
  EXPECT_EQ(w.song->PlayheadTimer()->Mode(), platform::Timer::ModeOff);
}

TEST(SongView, TheNudgeStepShrinksWithTheZoomAndStaysInsideTheSong) {
  const struct {
    int zoom;
    double from;
    int direction;
    double to;
  } cases[] = {
      {1, 10, +1, 10.16},  {1, 10, -1, 9.84},  {4, 10, +1, 10.04},   {8, 10, -1, 9.98},
      {16, 10, +1, 10.01}, {32, 10, -1, 9.995}, {1, 0.05, -1, 0},     {1, 19.9, +1, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " from " << c.from << " by " << c.direction);
    SongWindow w;
    w.GiveSong(20);
    w.controls.zoom->SetZoomLevel(c.zoom);
    w.song->ZoomChanged();
    ASSERT_EQ(w.controls.canvas->View().zoom, c.zoom);
    w.song->Player()->SetPosition(c.from);
    w.log.clear();
    w.song->Nudge(c.direction);
    EXPECT_NEAR(w.song->Player()->Position(), c.to, 1e-4);  // within a frame
    EXPECT_EQ(w.log, QStringList{"moved"});
    EXPECT_NEAR(w.controls.canvas->pointerPercentage, w.song->Player()->Position() / 20, 1e-9);
  }
  // Without a song there is nothing to nudge along.
  SongWindow empty;
  empty.song->Nudge(+1);
  EXPECT_EQ(empty.song->Player()->Position(), 0);
  EXPECT_TRUE(empty.log.isEmpty());
}

TEST(SongView, PlayAndStopRunThePlayheadAndTellTheFrame) {
  SongWindow w;
  w.GiveSong(20);
  w.song->Player()->SetPosition(2);
  w.song->TogglePlay();
  EXPECT_EQ(w.log, (QStringList{"played", "playing"}));
  EXPECT_TRUE(w.controls.play->isChecked());
  EXPECT_EQ(w.controls.play->toolTip(), QStringLiteral("Pause"));
  EXPECT_EQ(w.song->PlayheadTimer()->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(w.song->PlayheadTimer()->Period(), 30);
  // A playing player is not moved by a stopped-player move; any move goes.
  w.log.clear();
  w.song->MoveStoppedPlayerTo(5);
  EXPECT_NEAR(w.song->Player()->Position(), 2, 1e-3);
  EXPECT_TRUE(w.log.isEmpty());
  w.song->MovePlayerTo(5);
  EXPECT_NEAR(w.song->Player()->Position(), 5, 1e-3);
  EXPECT_EQ(w.log, QStringList{"moved"});

  w.log.clear();
  w.song->TogglePlay();
  EXPECT_EQ(w.log, (QStringList{"stopped", "paused"}));
  EXPECT_FALSE(w.controls.play->isChecked());
  EXPECT_EQ(w.controls.play->toolTip(), QStringLiteral("Play"));
  EXPECT_EQ(w.song->PlayheadTimer()->Mode(), platform::Timer::ModeOff);
  w.log.clear();
  w.song->MoveStoppedPlayerTo(7.5);
  EXPECT_NEAR(w.song->Player()->Position(), 7.5, 1e-3);
  EXPECT_EQ(w.log, QStringList{"moved"});
  EXPECT_NEAR(w.controls.canvas->pointerPercentage, w.song->Player()->Position() / 20, 1e-9);
}

TEST(SongView, AMissingSongSaysSoAndStartsNoBuild) {
  for (const platform::FolderItem& song :
       {platform::FolderItem(), platform::FolderItem(mediatest::WriteTestFile(QStringLiteral("Gone.wav"), {}) +
                                                     QStringLiteral(".missing"))}) {
    SongWindow w;
    w.song->Load(song, false);
    EXPECT_TRUE(w.controls.canvas->SongMissing());
    EXPECT_TRUE(w.log.isEmpty());
    EXPECT_FALSE(w.song->Wheel()->isVisible());
  }
}

TEST(SongView, AClosedViewLetsTheSongGoSilently) {
  SongWindow w;
  w.GiveSong(20);
  w.song->TogglePlay();
  ASSERT_TRUE(w.song->Player()->isPlaying());
  w.log.clear();
  w.song->Close();
  EXPECT_FALSE(w.song->Movie());
  EXPECT_FALSE(w.song->Player()->HasMovie());
  EXPECT_EQ(w.song->PlayheadTimer()->Mode(), platform::Timer::ModeOff);
  EXPECT_TRUE(w.log.isEmpty());  // no Stop reaches the closed window
}

TEST(SongView, ASongThatPromisesMoreThanDecodesIsSpreadOverWhatPlays) {
  // Songs whose header or packets promise more than decodes: the view spans
  // the decoded sound, its picture sounds to the right end, and a cue put at
  // the end of the picture falls where the song still sounds.
  for (const char* name : {"aiff-2s-cut-after-0.5s.aif", "mp3-then-wav-bytes.mp3", "m4a-mono-six-stereo-remuxed.m4a",
                           "adts-5.1-48k-then-mono-48k-wave-file.aac", "adts-44k-then-48k.aac"}) {
    SCOPED_TRACE(name);
    const QString path = testsupport::TestFixture(QStringLiteral("reproducers/media/") + QLatin1String(name));
    SongWindow w;
    w.song->Player()->SetOutput(&w.out);
    w.song->Load(platform::FolderItem(path), false);
    ASSERT_TRUE(mediatest::Eventually([&] {
      QApplication::processEvents();
      return w.controls.canvas->WavePictureReady();
    }));
    ASSERT_TRUE(w.song->Movie());
    const double seconds = double(mediatest::DecodedFrames(*w.song->Movie())) / 44100;
    const double block = double(mediatest::kFrameBlock) / 44100;

    const timeline::TimelineView view = w.controls.canvas->View();
    EXPECT_NEAR(view.duration, seconds, block);
    EXPECT_NEAR(w.song->Player()->Duration(), seconds, block);
    EXPECT_NEAR(timeline::MarkerTimeAtX(view, view.marginLeft + view.DrawingWidth()), seconds, block);

    // The last column of the picture with more than the zero line in it.
    const QImage& picture = w.controls.canvas->WavePicture();
    ASSERT_FALSE(picture.isNull());
    const QRgb pen = w.controls.canvas->PenColor().rgb();
    int lastSounding = -1;
    for (int x = picture.width() - 1; x >= 0 && lastSounding < 0; --x) {
      int painted = 0;
      for (int y = 0; y < picture.height(); ++y) painted += picture.pixel(x, y) == pen ? 1 : 0;
      if (painted > 1) lastSounding = x;
    }
    EXPECT_GE(double(lastSounding), picture.width() * (1.0 - block / seconds) - 1) << "of " << picture.width();
  }
}
