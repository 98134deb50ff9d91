// The waveform canvas: seeking by click and drag, the view and the pointer
// drawn where the timeline model puts them, the wait and missing-song
// messages, the cached view and the colours from the preferences.
#include <gtest/gtest.h>

#include <QScreen>
#include <QtTest/qtestmouse.h>
#include <QtTest/qtestsystem.h>
#include <cmath>
#include <functional>
#include <map>

#include "app/PrefsStore.h"
#include "timeline/WavePicture.h"
#include "timeline/ui/WaveformCanvas.h"

namespace {

using timeline::TimelineView;
using timeline::WaveformCanvas;

struct RecordingPlayer : timeline::WavePlayerLink {
  double position = 0;
  double duration = 200;
  std::vector<double> seeks;
  double PlayerPosition() const override { return position; }
  void SeekToFraction(double f) override {
    seeks.push_back(f);
    position = f * duration;
  }
};

// A wave picture whose columns tell where they came from: picture x in
// the red and green channels, so a drawn canvas pixel names its source.
QImage CodedPicture() {
  QImage img(32000, 130, QImage::Format_RGB32);
  for (int x = 0; x < img.width(); ++x) {
    const QRgb c = qRgb(x >> 8, x & 0xff, 0x40);
    for (int y = 0; y < img.height(); ++y) img.setPixel(x, y, c);
  }
  return img;
}

// The coded picture has no background: no column of it is white.
const QColor kNoBackground(Qt::white);

const QImage& Picture() {
  static const QImage picture = CodedPicture();
  return picture;
}

struct CanvasFixture : ::testing::Test {
  RecordingPlayer player;
  WaveformCanvas canvas;
  void SetUp() override {
    canvas.resize(861, 130);
    canvas.SetPlayer(&player);
    canvas.SetWavePicture(Picture(), kNoBackground);
    Zoom(1, 0, 32000);
  }
  void Zoom(int zoom, int start, int end) {
    TimelineView v = canvas.View();
    v.zoom = zoom;
    v.drawStart = start;
    v.drawEnd = end;
    v.duration = 200;
    canvas.SetView(v);
  }
  QImage Drawn() { return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Columns drawn in the pointer's colour at mid height.
  std::vector<int> PointerColumns() {
    const QImage img = Drawn();
    std::vector<int> xs;
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, 65) == qRgb(0x5C, 0xFF, 0x1F)) xs.push_back(x);
    return xs;
  }
};

TEST_F(CanvasFixture, ClickSeeksToTheTimeUnderThePointerInTheView) {
  struct Case {
    int zoom, start, end, x;
    double seconds;
  };
  const Case cases[] = {{1, 0, 32000, 430, 99.883856}, {4, 8000, 16000, 430, 74.970964}};
  for (const Case& c : cases) {
    Zoom(c.zoom, c.start, c.end);
    player.seeks.clear();
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(c.x, 60));
    ASSERT_EQ(player.seeks.size(), 1u);
    EXPECT_NEAR(player.seeks[0] * 200, c.seconds, 5e-7) << c.zoom;
    EXPECT_DOUBLE_EQ(canvas.pointerPercentage, player.seeks[0]);
    EXPECT_NEAR(canvas.GetTimeAtXPosition(c.x), c.seconds, 5e-7);
  }
}

TEST_F(CanvasFixture, PointerIsDrawnWhereTheTimeMapsBack) {
  const double t = 430.0 / 861 * 200;
  EXPECT_EQ(canvas.GetWindowXPositionAtTime(t), 429);
  // The player keeps its position in ten-thousandths of a second: 99.8838 s
  // is drawn at 429; the exact time of the click returns to its column.
  player.position = 99.8838;
  EXPECT_EQ(PointerColumns(), (std::vector<int>{429, 430}));
  player.position = t;
  EXPECT_EQ(PointerColumns(), (std::vector<int>{430, 431}));
}

TEST_F(CanvasFixture, DragPastTheEdgesSeeksToTheViewsEnds) {
  Zoom(4, 8000, 16000);
  QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(400, 60));
  QTest::mouseMove(&canvas, QPoint(2000, 60));
  QTest::mouseMove(&canvas, QPoint(-300, 60));
  QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(-300, 60));
  ASSERT_EQ(player.seeks.size(), 3u);
  EXPECT_DOUBLE_EQ(player.seeks[1], 16000.0 / 32000);
  EXPECT_DOUBLE_EQ(player.seeks[2], 8000.0 / 32000);
}

TEST_F(CanvasFixture, PlayheadOutsideTheViewDrawsNoPointer) {
  Zoom(4, 8000, 16000);
  for (double t : {10.0, 150.0}) {
    player.position = t;
    EXPECT_TRUE(PointerColumns().empty()) << t;
  }
  player.position = 75;  // inside: drawn
  EXPECT_FALSE(PointerColumns().empty());
}

TEST_F(CanvasFixture, ViewShowsTheStretchOfThePictureScaledToTheWidth) {
  Zoom(4, 8000, 16000);
  const QImage img = Drawn();
  auto source = [&](int x) {
    const QRgb c = img.pixel(x, 60);
    return qRed(c) * 256 + qGreen(c);
  };
  EXPECT_NEAR(source(1), 8000 + 1 * 8000 / 861, 10);
  EXPECT_NEAR(source(430), 8000 + 430 * 8000 / 861, 10);
  EXPECT_GE(source(859), 15980);
  // The frame is drawn round the drawing area.
  EXPECT_EQ(img.pixel(0, 60), qRgb(0xD0, 0xD0, 0xD0));
  EXPECT_EQ(img.pixel(860, 60), qRgb(0xD0, 0xD0, 0xD0));
  EXPECT_EQ(img.pixel(300, 0), qRgb(0xD0, 0xD0, 0xD0));
}

// Songs of 120 s as the builder draws them: a click track (a click of 1 ms,
// 44 samples swinging between bytes 20 and 236, every half second from
// 0.25 s) and a MIDI song with a note of 5 ms at each of those times (note
// 60, row 69) and one note held from 10 s to 100 s (note 40, row 89).
constexpr double kSongSeconds = 120;
const QColor kPen(0x61, 0x89, 0xD1), kBack(0xCF, 0xDB, 0xEF);

std::vector<double> BeatTimes() {
  std::vector<double> times;
  for (int k = 0; k < 240; ++k) times.push_back(0.25 + 0.5 * k);
  return times;
}

QImage ClickTrackPicture() {
  const int64_t n = int64_t(kSongSeconds) * 44100;
  std::vector<uint8_t> samples(size_t(n), 128);
  for (const double t : BeatTimes())
    for (int i = 0; i < 44; ++i) samples[size_t(std::llround(t * 44100)) + size_t(i)] = i % 2 ? 20 : 236;
  timeline::WaveDrawer drawer(n, 130, {kPen, kBack});
  for (int64_t at = 0; at < n; at += 8192) drawer.Feed(samples.data() + at, std::min<int64_t>(8192, n - at));
  return drawer.TakePicture();
}

QImage NoteBarPicture() {
  MIDIPlayer::ParsedSong song;
  song.TimeIncrement = 1;  // one clock a microsecond
  song.TempoList = {1};
  const auto add = [&](double seconds, int kind, int note, int velocity) {
    song.EventType.push_back(kind);
    song.Channels.push_back(1);
    song.MIDIParam1.push_back(note);
    song.MIDIParam2.push_back(velocity);
    song.MIDIClock.push_back(qint32(std::llround(seconds * 1000000.0)));
  };
  add(0, 0, 0, 0);  // entry 0, the dummy
  add(10, MIDIPlayer::kNoteOn, 40, 100);
  for (const double t : BeatTimes()) {
    add(t, MIDIPlayer::kNoteOn, 60, 100);
    add(t + 0.005, MIDIPlayer::kNoteOff, 60, 0);
  }
  add(100, MIDIPlayer::kNoteOff, 40, 0);
  return timeline::DrawMIDI(song, kSongSeconds, 130, kBack).picture;
}

// The runs of neighbouring canvas columns where `drawn` holds, as (first, last).
std::vector<std::pair<int, int>> ColumnRuns(const QImage& img, const std::function<bool(int x)>& drawn) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < img.width(); ++x) {
    if (!drawn(x)) continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.emplace_back(x, x);
  }
  return runs;
}

// At every zoom, in the drawing on the screen, each click is a line of its
// own from the highest to the lowest end of its samples, and each short note
// a bar as wide as the least mark that can be seen, at the canvas x of its time, however many picture columns share a
// canvas column; the held note is one bar from its start to its end.
TEST_F(CanvasFixture, EveryClickAndEveryShortNoteIsDrawnAtItsPlaceAtEveryZoom) {
  const QImage clicks = ClickTrackPicture(), notes = NoteBarPicture();
  ASSERT_FALSE(clicks.isNull());
  ASSERT_FALSE(notes.isNull());
  const QRgb pen = kPen.rgb();
  const struct {
    int zoom, start, end;
  } views[] = {{1, 0, 32000}, {4, 8000, 16000}, {32, 16000, 17000}};
  for (const bool midi : {false, true}) {
    canvas.SetWavePicture(midi ? notes : clicks, kBack, midi);
    for (const auto& v : views) {
      SCOPED_TRACE(::testing::Message() << (midi ? "notes" : "clicks") << " at zoom " << v.zoom);
      TimelineView view = canvas.View();
      view.zoom = v.zoom;
      view.drawStart = v.start;
      view.drawEnd = v.end;
      view.duration = kSongSeconds;
      canvas.SetView(view);
      player.position = kSongSeconds;  // the playhead out of the way
      const QImage img = Drawn();
      const auto runs = ColumnRuns(img, [&](int x) {
        return midi ? img.pixel(x, 69) == pen : img.pixel(x, 30) == pen && img.pixel(x, 100) == pen;
      });
      std::vector<int> expected;
      for (const double t : BeatTimes())
        if (t >= v.start * kSongSeconds / 32000 && t < v.end * kSongSeconds / 32000)
          expected.push_back(canvas.GetWindowXPositionAtTime(t));
      EXPECT_EQ(runs.size(), expected.size());
      if (runs.size() != expected.size()) continue;
      for (size_t k = 0; k < runs.size(); ++k) {
        EXPECT_LE(std::abs(runs[k].first - expected[k]), 1) << "beat " << k << " drawn at " << runs[k].first;
        // A short note is as wide as the least mark that can be seen.
        // A short note is as wide as the least mark that can be seen, where
        // the next note leaves room for it and a pixel between.
        if (midi) {
          const int width = runs[k].second - runs[k].first + 1;
          // The last is bounded by the frame drawn over the drawing's edge.
          const int frame = canvas.View().marginLeft + canvas.View().DrawingWidth() - 1;
          const int room = k + 1 < runs.size() ? runs[k + 1].first - runs[k].first - 1 : frame - runs[k].first;
          EXPECT_LE(width, timeline::LeastNoteWidth) << "beat " << k;
          EXPECT_GE(width, std::min(timeline::LeastNoteWidth, room)) << "beat " << k;
          continue;
        }
        EXPECT_LE(runs[k].second - runs[k].first, 1) << "beat " << k;
        // The line runs from the 236's end (row 119) up to the 20's (row 10).
        for (int y = 1; y < 129; ++y)
          EXPECT_EQ(img.pixel(runs[k].first, y) == pen, y >= 10 && y <= 119) << "beat " << k << " row " << y;
      }
      if (!midi) continue;
      // The held note: one bar over the drawing area's stretch of 10 s to 100 s.
      const int from = std::max(canvas.GetWindowXPositionAtTime(10), 1);
      const int to = std::min(canvas.GetWindowXPositionAtTime(100), 859);
      const auto held = ColumnRuns(img, [&](int x) { return img.pixel(x, 89) == pen; });
      EXPECT_EQ(held.size(), 1u);
      if (held.size() != 1) continue;
      EXPECT_LE(std::abs(held[0].first - from), 1);
      EXPECT_LE(std::abs(held[0].second - to), 1);
    }
  }
}

// The shrunk view is kept from one paint to the next: after every change of
// the view, the scroll or the size, the canvas draws what a canvas given
// that view from the start draws, never the view before.
TEST_F(CanvasFixture, EveryViewChangeDrawsWhatAFreshCanvasOfThatViewDraws) {
  const auto fresh = [&] {
    WaveformCanvas twin;
    twin.resize(canvas.size());
    twin.SetPlayer(&player);
    twin.SetWavePicture(Picture(), kNoBackground);
    twin.SetView(canvas.View());
    return twin.grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"the first drawing", [] {}},
      {"the playhead on", [&] { player.position = 10.03; }},
      {"a zoom", [&] { Zoom(4, 0, 8000); }},
      {"a scroll", [&] { Zoom(4, 8000, 16000); }},
      {"a wider canvas", [&] { canvas.resize(900, 130); }},
      {"zoomed out again", [&] { Zoom(1, 0, 32000); }},
  };
  player.position = 10;
  for (const auto& s : steps) {
    s.change();
    Drawn();
    EXPECT_TRUE(Drawn() == fresh()) << s.what;
  }
}

TEST_F(CanvasFixture, AlignmentGuideIsBlackOverTheViewAndGoesWithTheDrag) {
  canvas.ShowAlignmentGuide(true, 300);
  QImage img = Drawn();
  EXPECT_EQ(img.pixel(300, 65), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(301, 65), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(300, 0), qRgb(0xD0, 0xD0, 0xD0));  // the frame lies over it
  canvas.ShowAlignmentGuide(false);
  img = Drawn();
  EXPECT_NE(img.pixel(300, 65), qRgb(0, 0, 0));
}

// The playhead timer's redraw paints only the playhead's old and new bands
// while the rest of the drawing stands, and what it leaves is what a whole
// drawing shows (a twin canvas drawn whole): wherever the playhead goes,
// over the guide and the frame, out of the view and back; a change to
// anything else draws it all again.
TEST_F(CanvasFixture, APlayheadRedrawPaintsItsBandsAndLeavesWhatAWholeDrawingShows) {
  WaveformCanvas twin;
  twin.resize(canvas.size());
  twin.SetPlayer(&player);
  twin.SetWavePicture(Picture(), kNoBackground);
  twin.SetView(canvas.View());
  canvas.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
  player.position = 10;
  canvas.Redraw();
  const auto zoom4 = [](WaveformCanvas& c) {
    TimelineView v = c.View();
    v.zoom = 4;
    v.drawStart = 0;
    v.drawEnd = 8000;
    c.SetView(v);
  };
  // At zoom 4 on 0-8000 (0-50 s) the playhead at 17.42 s stands on x 300.
  const struct {
    const char* what;
    double position;  // below 0: where it was
    std::function<void(WaveformCanvas&)> change;
  } steps[] = {
      {"a frame on", 10.03, nullptr},
      {"another", 10.06, nullptr},
      {"a jump", 120, nullptr},
      {"to the view's start", 0, nullptr},
      {"to the view's last column", 199.8, nullptr},
      {"to the song's end", 200, nullptr},
      {"a zoom, the playhead out of the view", 150, zoom4},
      {"back into it", 20, nullptr},
      {"a guide shown", -1, [](WaveformCanvas& c) { c.ShowAlignmentGuide(true, 300); }},
      {"onto the guide", 17.42, nullptr},
      {"half over it", 17.47, nullptr},
      {"past it", 18, nullptr},
      {"in a new colour", 19, [](WaveformCanvas& c) { c.setProperty("PointerColor", QColor(0xFF, 0x20, 0x20)); }},
      {"not moved", -1, nullptr},
      {"a frame on in it", 19.03, nullptr},
  };
  for (const auto& s : steps) {
    if (s.position >= 0) player.position = s.position;
    if (s.change) {
      s.change(canvas);
      s.change(twin);
    }
    canvas.Redraw();
    // What the screen holds, not a fresh paint: a band paint leaves the rest
    // of what was there.
    const QImage left = canvas.screen()->grabWindow(canvas.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(left == twin.grab().toImage().convertToFormat(QImage::Format_RGB32)) << s.what;
  }
}

// The lowest painted row of the message's first letter ("G" or "S", no
// descender) lies on the baseline's row above y 83.
int FirstLetterBottom(const QImage& img, QRgb backdrop, int* left) {
  *left = -1;
  for (int x = 0; x < img.width() && *left < 0; ++x)
    for (int y = 0; y < img.height(); ++y)
      if (img.pixel(x, y) != backdrop) {
        *left = x;
        break;
      }
  int bottom = -1;
  for (int x = *left; x < *left + 12; ++x)
    for (int y = 0; y < img.height(); ++y)
      if (img.pixel(x, y) != backdrop) bottom = std::max(bottom, y);
  return bottom;
}

// A message on the baseline above y 83, centred: as much room on the right
// as on the left (within a letter's slack).
void ExpectCentredMessage(const QImage& img, QRgb backdrop) {
  int left = 0;
  const int bottom = FirstLetterBottom(img, backdrop, &left);
  EXPECT_GE(bottom, 81);
  EXPECT_LE(bottom, 83);
  int right = img.width() - 1;
  for (bool found = false; right > 0 && !found; --right)
    for (int y = 0; y < img.height() && !found; ++y) found = img.pixel(right, y) != backdrop;
  EXPECT_NEAR(left, img.width() - 1 - right, 4);
}

TEST(WaveformCanvas, WaitMessageBeforeTheDeliveryThenTheMissingSongMessage) {
  WaveformCanvas canvas;
  canvas.resize(861, 130);
  EXPECT_EQ(WaveformCanvas::WaitMessage(), QStringLiteral("Generating Waveform Display\u2026"));
  const QRgb backdrop = qRgb(0xE5, 0xE5, 0xE5);
  QImage waiting = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ExpectCentredMessage(waiting, backdrop);

  canvas.SetSongMissing(true);
  const QImage missing = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_NE(missing, waiting);
  EXPECT_NE(WaveformCanvas::MissingSongMessage(), WaveformCanvas::WaitMessage());
}

TEST(WaveformCanvas, ASongThatCannotBeReadSaysSoAsAMissingOneDoes) {
  EXPECT_EQ(WaveformCanvas::MissingSongMessage(), QStringLiteral("Song File Not Found"));
  EXPECT_EQ(WaveformCanvas::UnreadableSongMessage(), QStringLiteral("Song File Cannot Be Read"));
  const QRgb backdrop = qRgb(0xE5, 0xE5, 0xE5);
  enum class Said { Wait, Missing, Unreadable };
  const struct {
    const char* name;
    bool delivered;  // an empty picture delivered first, as a build that failed delivers
    bool missing, unreadable;
    Said said;
  } cases[] = {
      {"waiting", false, false, false, Said::Wait},
      {"missing before any build", false, true, false, Said::Missing},
      {"unreadable", true, false, true, Said::Unreadable},
      {"gone while the build ran", true, true, false, Said::Missing},
      {"unreadable before any build", false, false, true, Said::Unreadable},
  };
  std::map<Said, QImage> drawn;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WaveformCanvas canvas;
    canvas.resize(861, 130);
    if (c.delivered) canvas.SetWavePicture(QImage(), kNoBackground);
    if (c.missing) canvas.SetSongMissing(true);
    if (c.unreadable) canvas.SetSongUnreadable(true);
    EXPECT_EQ(canvas.SongUnreadable(), c.unreadable);
    const QImage img = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ExpectCentredMessage(img, backdrop);
    // One drawing for each message, a different one for each other message.
    for (const auto& [said, other] : drawn) {
      if (said == c.said) {
        EXPECT_EQ(img, other);
      } else {
        EXPECT_NE(img, other);
      }
    }
    drawn[c.said] = img;
  }
  // A picture delivered later clears the message.
  WaveformCanvas canvas;
  canvas.resize(861, 130);
  canvas.SetSongUnreadable(true);
  canvas.SetWavePicture(Picture(), kNoBackground);
  EXPECT_FALSE(canvas.SongUnreadable());
  EXPECT_NE(canvas.grab().toImage().convertToFormat(QImage::Format_RGB32), drawn[Said::Unreadable]);
}

TEST(WaveformCanvas, WithoutAPictureAfterDeliveryTheViewIsEmpty) {
  RecordingPlayer player;
  WaveformCanvas canvas;
  canvas.resize(861, 130);
  canvas.SetPlayer(&player);
  canvas.SetWavePicture(QImage(), kNoBackground);
  TimelineView v = canvas.View();
  v.duration = 200;
  canvas.SetView(v);
  const QImage img = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int x : {0, 100, 430, 860}) EXPECT_EQ(img.pixel(x, 65), qRgb(0xE5, 0xE5, 0xE5)) << x;
  QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(430, 60));
  EXPECT_EQ(player.seeks, std::vector<double>{0.0});  // the song's start
}

TEST(WaveformCanvas, WithoutAPlayerClicksOnlyRedrawAndConversionsGiveZero) {
  WaveformCanvas canvas;
  canvas.resize(861, 130);
  QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(430, 60));
  EXPECT_EQ(canvas.pointerPercentage, 0);
  EXPECT_EQ(canvas.GetTimeAtXPosition(430), 0);
  EXPECT_EQ(canvas.GetWindowXPositionAtTime(12), 0);
}

TEST(WaveformCanvas, ColoursComeFromThePreferencesAndTheFontsPageFindsThem) {
  {
    WaveformCanvas defaults;
    EXPECT_EQ(defaults.PenColor(), QColor(0x61, 0x89, 0xD1));
    EXPECT_EQ(defaults.WaveBackgroundColor(), QColor(0xCF, 0xDB, 0xEF));
  }
  PrefsStore::SetPrefColor(QStringLiteral("WaveformColor"), QColor(0x11, 0x22, 0x33));
  PrefsStore::SetPrefColor(QStringLiteral("WaveformBackgroundColor"), QColor(0x44, 0x55, 0x66));
  QWidget editor;
  auto* canvas = new WaveformCanvas(&editor);
  canvas->setObjectName(QStringLiteral("WaveformCanvas1"));
  EXPECT_EQ(canvas->PenColor(), QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(canvas->WaveBackgroundColor(), QColor(0x44, 0x55, 0x66));
  // What the preferences window does with a newly chosen colour.
  QWidget* found = editor.findChild<QWidget*>(QStringLiteral("WaveformCanvas1"));
  ASSERT_EQ(found, canvas);
  EXPECT_TRUE(found->setProperty("PenColor", QColor(0x77, 0x88, 0x99)));
  EXPECT_TRUE(found->setProperty("WaveBackgroundColor", QColor(0xAA, 0xBB, 0xCC)));
  EXPECT_EQ(canvas->PenColor(), QColor(0x77, 0x88, 0x99));
  EXPECT_EQ(canvas->WaveBackgroundColor(), QColor(0xAA, 0xBB, 0xCC));
}

}  // namespace
