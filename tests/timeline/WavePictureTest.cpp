// The editors' wave picture: its arithmetic, the waveform and note bars it
// draws, and the builder that makes it on a worker thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QtCore/qtestsupport_core.h>
#include <cstring>
#include <random>
#include <vector>

#include "platform/media/Movie.h"
#include "platform/media/RawSoundData.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "timeline/WaveBuilder.h"
#include "timeline/WavePicture.h"

using namespace timeline;
using platform::media::Movie;

namespace {

const QRgb kPen = qRgb(0x10, 0x20, 0x30);
const QRgb kBack = qRgb(0xF0, 0xE0, 0xD0);
const WaveColors kColors{QColor(kPen), QColor(kBack)};

// The waveform drawn the slow way, one line per sample over the whole array
// in memory (sample i in column trunc(i x 32000 / N), from the zero line to
// its line end): what the streamed drawing of column peaks must equal.
QImage WaveOfEverySample(const std::vector<uint8_t>& samples, int height) {
  QImage p(WavePictureWidth, height, QImage::Format_RGB32);
  p.fill(kBack);
  const int64_t N = int64_t(samples.size());
  const int mid = int(height / 2.0);
  for (int64_t i = 0; i < N; ++i) {
    const int x = int(i * p.width() / N);
    int y = int(samples[size_t(i)] / 256.0 * height);
    if (y == 0) y = mid;
    for (int r = std::min(mid, y); r <= std::max(mid, y); ++r)
      if (r >= 0 && r < height) p.setPixel(x, r, kPen);
  }
  return p;
}

// The runs of neighbouring columns painted anywhere but on the zero line, as
// (first, last) columns.
std::vector<std::pair<int, int>> Spikes(const QImage& p, int mid) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < p.width(); ++x) {
    bool off = false;
    for (int y = 0; y < p.height() && !off; ++y) off = y != mid && p.pixel(x, y) == kPen;
    if (!off) continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.emplace_back(x, x);
  }
  return runs;
}

// The note bars as the steps read: every note event in table order paints
// its row from its x to the right edge; then each sounding note's first
// column is the bar's, so that a note ending in the column it starts in shows.
QImage NotesAsTheStepsRead(const MIDIPlayer::ParsedSong& song, double duration, int height) {
  QImage p(WavePictureWidth, height, QImage::Format_RGB32);
  p.fill(kBack);
  const QRgb bar = qRgb(0x61, 0x89, 0xD1);
  for (size_t i = 0; i < song.Times().size(); ++i) {
    const int kind = song.EventType[i];
    if (kind != 1 && kind != 2) continue;
    const int x = PictureXAtTime(song.Times()[i] / 1000000.0, duration);
    const int y = height - 1 - song.MIDIParam1[i];
    const QRgb c = kind == 2 && song.MIDIParam2[i] != 0 ? bar : kBack;
    for (int px = x; px < p.width(); ++px) p.setPixel(px, y, c);
  }
  for (size_t i = 0; i < song.Times().size(); ++i) {
    const int x = PictureXAtTime(song.Times()[i] / 1000000.0, duration);
    if (song.EventType[i] == 2 && song.MIDIParam2[i] != 0 && x < p.width())
      p.setPixel(x, height - 1 - song.MIDIParam1[i], bar);
  }
  return p;
}

// The rows of column x painted in `color`, as a run "first-last" ("" for none).
std::string PaintedRows(const QImage& p, int x, QRgb color) {
  int first = -1, last = -1;
  for (int y = 0; y < p.height(); ++y)
    if (p.pixel(x, y) == color) {
      if (first < 0) first = y;
      last = y;
    }
  return first < 0 ? "" : std::to_string(first) + "-" + std::to_string(last);
}

// The columns of row y painted in `color`, as a run "first-last" ("" for none).
std::string PaintedColumns(const QImage& p, int y, QRgb color) {
  int first = -1, last = -1;
  for (int x = 0; x < p.width(); ++x)
    if (p.pixel(x, y) == color) {
      if (first < 0) first = x;
      last = x;
    }
  return first < 0 ? "" : std::to_string(first) + "-" + std::to_string(last);
}

MIDIPlayer::ParsedSong SongOf(const std::vector<std::tuple<double, int, int, int>>& events) {
  MIDIPlayer::ParsedSong s;  // entry 0: the dummy
  // One clock a microsecond: an event's clock is its time.
  s.TimeIncrement = 1;
  s.TempoList = {1};
  for (const auto& [seconds, kind, note, velocity] : events) {
    s.EventType.push_back(kind);
    s.Channels.push_back(1);
    s.MIDIParam1.push_back(note);
    s.MIDIParam2.push_back(velocity);
    s.MIDIClock.push_back(qint32(std::llround(seconds * 1000000.0)));
  }
  return s;
}

}  // namespace

// --- arithmetic ----------------------------------------------------------------

TEST(WavePictureTest, TheColumnsShareTheSongsSamplesOut) {
  const struct {
    int64_t samples;
    int64_t firstOfColumn1;  // how many samples column 0 covers
    int lastSamplesColumn;
  } cases[] = {
      {26460000, 827, 31999},           // 10 minutes: 826.875 samples a column
      {13230000, 414, 31999},           // 5 minutes
      {158760000, 4962, 31999},         // an hour: 4961.25
      {64000, 2, 31999},
      {441000, 14, 31999},              // 10 seconds: 13.78125
      {16000, 1, 31998},                // fewer samples than columns: every other column
      {1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.samples);
    const WaveLayout l = WaveLayout::Of(c.samples);
    EXPECT_EQ(l.mid, 65);
    EXPECT_EQ(l.FirstSampleOf(0), 0);
    EXPECT_EQ(l.FirstSampleOf(1), c.firstOfColumn1);
    EXPECT_EQ(l.FirstSampleOf(WavePictureWidth), c.samples);
    EXPECT_EQ(l.ColumnOf(0), 0);
    EXPECT_EQ(l.ColumnOf(c.samples - 1), c.lastSamplesColumn);
    // Every sample lies in the column whose stretch holds it: the stretches
    // follow one another without a gap or an overlap.
    for (int x = 0; x < WavePictureWidth; x += 997) {
      const int64_t first = l.FirstSampleOf(x), end = l.FirstSampleOf(x + 1);
      ASSERT_LE(first, end) << x;
      if (first < end) {
        EXPECT_EQ(l.ColumnOf(first), x) << x;
        EXPECT_EQ(l.ColumnOf(end - 1), x) << x;
      }
      if (end < c.samples) {
        EXPECT_GT(l.ColumnOf(end), x) << x;
      }
    }
  }
  // A song of no samples draws nothing anywhere.
  EXPECT_EQ(WaveLayout::Of(0).FirstSampleOf(WavePictureWidth), 0);
}

TEST(WavePictureTest, SampleBytesAndNotesMapToRows) {
  const struct {
    int byte, end;
  } bytes[] = {{0, 65}, {1, 65}, {2, 1}, {127, 64}, {128, 65}, {129, 65}, {255, 129}};
  for (const auto& b : bytes) EXPECT_EQ(WaveLineEnd(b.byte), b.end) << b.byte;
  EXPECT_EQ(NoteRow(60), 69);
  EXPECT_EQ(NoteRow(127), 2);
  EXPECT_EQ(NoteRow(0), 129);
  EXPECT_EQ(PictureXAtTime(100, 200), 16000);
  EXPECT_EQ(PictureXAtTime(199.99999, 200), 31999);
  EXPECT_EQ(PictureXAtTime(5, 0), 0);  // a song of no length puts everything at 0
}

// --- the waveform -----------------------------------------------------------------

TEST(WavePictureTest, EachSampleByteDrawsItsLineFromTheZeroLine) {
  // 10 s of silence with single bytes at known places: every sample drawn,
  // ratio 13.78125, so sample i lands at column trunc(i / 13.78125).
  std::vector<uint8_t> samples(441000, 128);
  const struct {
    int64_t at;
    uint8_t byte;
    int column;
    const char* rows;  // painted in the pen colour
  } cases[] = {
      {0, 255, 0, "65-129"},     // down to the bottom row
      {1000, 2, 72, "1-65"},     // up to row 1
      {2000, 0, 145, "65-65"},   // a point on the zero line
      {3000, 1, 217, "65-65"},
      {4000, 192, 290, "65-97"},
  };
  for (const auto& c : cases) samples[size_t(c.at)] = c.byte;
  WaveDrawer drawer(int64_t(samples.size()), 130, kColors);
  ASSERT_TRUE(drawer.HasPicture());
  drawer.Feed(samples.data(), int64_t(samples.size()));
  const QImage p = drawer.TakePicture();
  ASSERT_EQ(p.size(), QSize(32000, 130));
  for (const auto& c : cases) {
    EXPECT_EQ(int(double(c.at) / 13.78125), c.column);
    EXPECT_EQ(PaintedRows(p, c.column, kPen), c.rows) << c.at;
  }
  // Silence is the zero line alone; nothing else is painted.
  EXPECT_EQ(PaintedRows(p, 31999, kPen), "65-65");
  EXPECT_EQ(PaintedColumns(p, 0, kPen), "");
  EXPECT_EQ(PaintedColumns(p, 64, kPen), "72-72");
}

TEST(WavePictureTest, EveryClickOfALongClickTrackShowsAtZoomOne) {
  // Clicks of two samples (full up, full down) at 119 beats a minute over
  // silence: each is a spike of its own in the column (or the two) its
  // samples fall in, for a 5-minute song and for an hour.
  for (const int64_t seconds : {300LL, 3600LL}) {
    SCOPED_TRACE(seconds);
    const int64_t n = seconds * 44100;
    std::vector<uint8_t> samples(size_t(n), 128);
    std::vector<int64_t> clicks;
    for (int64_t k = 0;; ++k) {
      const int64_t at = std::llround(double(k) * 44100 * 60 / 119);
      if (at + 2 > n) break;
      clicks.push_back(at);
      samples[size_t(at)] = 255;
      samples[size_t(at + 1)] = 2;
    }
    WaveDrawer drawer(n, 130, kColors);
    for (int64_t at = 0; at < n; at += 8192) drawer.Feed(samples.data() + at, std::min<int64_t>(8192, n - at));
    const QImage p = drawer.TakePicture();
    const auto spikes = Spikes(p, 65);
    ASSERT_EQ(spikes.size(), clicks.size());
    const WaveLayout& l = drawer.Layout();
    for (size_t k = 0; k < spikes.size(); ++k) {
      EXPECT_EQ(spikes[k].first, l.ColumnOf(clicks[k])) << k;
      EXPECT_EQ(spikes[k].second, l.ColumnOf(clicks[k] + 1)) << k;
      // The column's peak: from the highest sample's line end to the lowest's.
      if (spikes[k].first == spikes[k].second) {
        EXPECT_EQ(PaintedRows(p, spikes[k].first, kPen), "1-129") << k;
      }
    }
  }
}

TEST(WavePictureTest, StreamedWaveformEqualsTheWholeSongDrawnLineByLine) {
  std::mt19937 random(7);
  for (const int64_t n : {1000LL, 441000LL, 1100001LL}) {
    std::vector<uint8_t> samples(static_cast<size_t>(n));
    for (auto& s : samples) s = uint8_t(random());
    const QImage expected = WaveOfEverySample(samples, 130);
    // Blocks of uneven sizes, as a decoder hands them over.
    WaveDrawer drawer(n, 130, kColors);
    for (int64_t at = 0, size = 1; at < n; at += size, size = size * 3 % 9001 + 1)
      drawer.Feed(samples.data() + at, std::min(size, n - at));
    EXPECT_TRUE(drawer.TakePicture() == expected) << n;
  }
}

TEST(WavePictureTest, ASongOfNoSamplesIsBackgroundOnly) {
  WaveDrawer drawer(0, 130, kColors);
  QImage p = drawer.TakePicture();
  ASSERT_FALSE(p.isNull());
  QImage back(p.size(), p.format());
  back.fill(kBack);
  EXPECT_TRUE(p == back);
}

TEST(WavePictureTest, APictureThatCannotBeMadeIsReportedNotDrawn) {
  auto movie = Movie::Open(mediatest::WriteTestFile("flat.wav", mediatest::MakeWav(44100, 44100, 2)));
  ASSERT_TRUE(movie);
  const DrawResult r = DrawWave(*movie, 0, kColors);
  EXPECT_EQ(r.status, DrawStatus::PictureFailed);
  EXPECT_TRUE(r.picture.isNull());
  EXPECT_EQ(DrawMIDI(SongOf({{0, 2, 60, 100}}), 1, 0, QColor(kBack)).status, DrawStatus::PictureFailed);
}

TEST(WavePictureTest, DrawingAMovieStreamsItsSoundAndCanBeCancelled) {
  // Left channel a constant +0.5, right silent: every mono byte is 160, whose line ends on row 81.
  const auto half = [](int64_t, int c) -> int16_t { return c == 0 ? 16384 : 0; };
  auto movie = Movie::Open(mediatest::WriteTestFile("half.wav", mediatest::MakeWav(44100 * 13, 44100, 2, half)));
  ASSERT_TRUE(movie);
  std::vector<double> reports;
  const DrawResult r = DrawWave(*movie, 130, kColors, [&](double f) { reports.push_back(f); });
  ASSERT_EQ(r.status, DrawStatus::Drawn);
  for (int x : {0, 1, 16000, 31999}) EXPECT_EQ(PaintedRows(r.picture, x, kPen), "65-81") << x;
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports.back(), 1.0);

  std::atomic<bool> cancel{false};
  const DrawResult cancelled = DrawWave(*movie, 130, kColors, [&](double f) { cancel = f > 0.3; }, &cancel);
  EXPECT_EQ(cancelled.status, DrawStatus::Cancelled);
  EXPECT_TRUE(cancelled.picture.isNull());
}

// --- the note bars -----------------------------------------------------------------

TEST(WavePictureTest, NoteBarsRunFromNoteOnToNoteOff) {
  const QRgb bar = qRgb(0x61, 0x89, 0xD1);
  // A 10-second song: 3200 picture columns a second.
  const auto song = SongOf({
      {1.0, 2, 60, 100}, {2.0, 1, 60, 0},   // note 60: row 69, 1 s to 2 s
      {3.0, 2, 61, 90}, {4.0, 2, 61, 0},    // a note on of velocity 0 ends a bar
      {5.0, 2, 62, 80}, {6.0, 1, 62, 64},   // a note off ends it, whatever its velocity
      {7.0, 2, 127, 1},                     // never ended: to the right edge, on row 2
      {8.0, 4, 63, 10}, {9.0, 5, 64, 0},    // other kinds draw nothing
  });
  const DrawResult r = DrawMIDI(song, 10.0, 130, QColor(kBack));
  ASSERT_EQ(r.status, DrawStatus::Drawn);
  const struct {
    int row;
    const char* columns;
  } rows[] = {{69, "3200-6399"}, {68, "9600-12799"}, {67, "16000-19199"}, {2, "22400-31999"}, {66, ""}, {65, ""}};
  for (const auto& c : rows) EXPECT_EQ(PaintedColumns(r.picture, c.row, bar), c.columns) << c.row;
  EXPECT_TRUE(r.picture == NotesAsTheStepsRead(song, 10.0, 130));
  // The bar colour is fixed; the rest is background.
  EXPECT_EQ(r.picture.pixel(0, 69), kBack);
  EXPECT_EQ(r.picture.pixel(6400, 69), kBack);
}

TEST(WavePictureTest, ANoteShorterThanAColumnShowsTheColumnItStartsIn) {
  const QRgb bar = qRgb(0x61, 0x89, 0xD1);
  // A 100-second song: 320 columns a second, 3.125 ms a column; note 60 on row 69.
  const struct {
    const char* what;
    std::vector<std::tuple<double, int, int, int>> events;
    const char* columns;  // row 69 in the bar colour
  } cases[] = {
      {"one tick, inside a column", {{10.0, 2, 60, 100}, {10.001, 1, 60, 0}}, "3200-3200"},
      {"ended by a note on of velocity 0", {{10.0, 2, 60, 100}, {10.001, 2, 60, 0}}, "3200-3200"},
      {"on and off at one time", {{10.0, 2, 60, 100}, {10.0, 1, 60, 0}}, "3200-3200"},
      {"across a column's edge", {{10.003, 2, 60, 100}, {10.007, 1, 60, 0}}, "3200-3201"},
      {"a note on of velocity 0 alone", {{10.0, 2, 60, 0}, {10.001, 1, 60, 0}}, ""},
      {"a note off alone", {{10.0, 1, 60, 0}}, ""},
      {"at the song's very end", {{100.0, 2, 60, 100}, {100.0, 1, 60, 0}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto song = SongOf(c.events);
    const DrawResult r = DrawMIDI(song, 100.0, 130, QColor(kBack));
    ASSERT_EQ(r.status, DrawStatus::Drawn);
    EXPECT_EQ(PaintedColumns(r.picture, 69, bar), c.columns);
    EXPECT_TRUE(r.picture == NotesAsTheStepsRead(song, 100.0, 130));
  }
}

TEST(WavePictureTest, NoteBarsEqualTheEventsPaintedInOrder) {
  // Overlapping notes of one number, notes at one time, events beyond the
  // song's end and out of time order: each leaves what painting every event
  // in table order would.
  std::mt19937 random(11);
  for (int round = 0; round < 8; ++round) {
    std::vector<std::tuple<double, int, int, int>> events;
    double t = 0;
    for (int i = 0; i < 400; ++i) {
      t += (random() % 5) * 0.01;
      const double at = round % 4 == 3 ? (random() % 1100) * 0.01 : t;  // some songs out of order
      events.emplace_back(at, 1 + int(random() % 3), 58 + int(random() % 6), int(random() % 3) * 50);
    }
    const auto song = SongOf(events);
    const DrawResult r = DrawMIDI(song, 10.0, 130, QColor(kBack));
    ASSERT_EQ(r.status, DrawStatus::Drawn);
    EXPECT_TRUE(r.picture == NotesAsTheStepsRead(song, 10.0, 130)) << round;
  }
  // A song of no length puts every note at x 0.
  const DrawResult atZero = DrawMIDI(SongOf({{3.0, 2, 60, 100}}), 0.0, 130, QColor(kBack));
  EXPECT_EQ(PaintedColumns(atZero.picture, 69, qRgb(0x61, 0x89, 0xD1)), "0-31999");
}

// --- the view shrunk to the canvas ------------------------------------------------

// A small picture from text: '.' the background, '#' the waveform's colour,
// 'o' the note bars'; and the text of a picture drawn in them ('?' any other).
QImage PictureOf(const std::vector<std::string>& rows) {
  QImage p(int(rows.front().size()), int(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      const char c = rows[size_t(y)][size_t(x)];
      p.setPixel(x, y, c == '#' ? kPen : c == 'o' ? NoteBarColor().rgb() : kBack);
    }
  return p;
}
std::vector<std::string> TextOf(const QImage& p) {
  std::vector<std::string> rows;
  for (int y = 0; y < p.height(); ++y) {
    std::string row;
    for (int x = 0; x < p.width(); ++x) {
      const QRgb c = p.pixel(x, y);
      row += c == kPen ? '#' : c == NoteBarColor().rgb() ? 'o' : c == kBack ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(WavePictureTest, AShrunkStretchShowsEveryLineOfTheColumnsEachPixelCovers) {
  // Three spikes of one column each over the zero line (row 3), and a note
  // bar picture with bars of one and of many columns.
  const std::vector<std::string> wave = {
      "............",  //
      "..#.........",  //
      ".##......#..",  //
      "############",  //
      "..#...#.....",  //
  };
  const std::vector<std::string> notes = {
      "o...........",  //
      "....oooooooo",  //
      "......o.....",  //
      "............",  //
  };
  const struct {
    const char* what;
    const std::vector<std::string>& picture;
    QRect stretch;
    QSize size;
    std::vector<std::string> shown;
  } cases[] = {
      {"four columns a pixel: each the highest and lowest line ends of its four", wave, {0, 0, 12, 5}, {3, 5},
       {"...", "#..", "#.#", "###", "##."}},
      {"a stretch from the middle", wave, {4, 0, 8, 5}, {2, 5}, {"..", "..", ".#", "##", "#."}},
      {"widened: each pixel the column it falls on", wave, {1, 0, 3, 5}, {6, 5},
       {"......", "..##..", "####..", "######", "..##.."}},
      {"the rows shrink the same way", wave, {0, 0, 12, 5}, {3, 2}, {"#..", "###"}},
      {"a one-column note and a long one both show", notes, {0, 0, 12, 4}, {4, 4},
       {"o...", ".ooo", "..o.", "...."}},
      {"a stretch running off the picture: background there", notes, {8, 0, 8, 4}, {4, 4},
       {"....", "oo..", "....", "...."}},
      {"a stretch starting left of it", wave, {-3, 0, 6, 5}, {2, 5}, {"..", ".#", ".#", ".#", ".#"}},
      {"the width of a whole canvas over the whole picture", wave, {0, 0, 12, 5}, {1, 5},
       {".", "#", "#", "#", "#"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextOf(ShrunkStretch(PictureOf(c.picture), c.stretch, c.size, QColor(kBack))), c.shown) << c.what;
  }
}

TEST(WavePictureTest, AShrunkStretchKeepsThePicturesOwnColours) {
  // Where many colours meet in one pixel it takes the first drawn one, row
  // by row from the top and left to right; an ARGB picture reads the same.
  const struct {
    const char* what;
    std::vector<std::string> picture;
    QImage::Format format;
    std::vector<std::string> shown;
  } cases[] = {
      {"the note colour first in the row", {".o#.", "...."}, QImage::Format_RGB32, {"o", "."}},
      {"the wave colour first", {"..#o", "...."}, QImage::Format_RGB32, {"#", "."}},
      {"an upper row first", {"...#", "o..."}, QImage::Format_RGB32, {"#"}},
      {"a picture with alpha", {"...#", "o..."}, QImage::Format_ARGB32, {"#"}},
  };
  for (const auto& c : cases) {
    const QImage picture = PictureOf(c.picture).convertToFormat(c.format);
    const QSize size(1, int(c.shown.size()));
    EXPECT_EQ(TextOf(ShrunkStretch(picture, picture.rect(), size, QColor(kBack))), c.shown) << c.what;
  }
  // No picture, or nothing to draw into.
  EXPECT_EQ(TextOf(ShrunkStretch(QImage(), {0, 0, 10, 2}, {2, 2}, QColor(kBack))),
            (std::vector<std::string>{"..", ".."}));
  EXPECT_TRUE(ShrunkStretch(PictureOf({"#"}), {0, 0, 1, 1}, {0, 5}, QColor(kBack)).isNull());
}

// --- the builder -------------------------------------------------------------------

namespace {

// What a builder delivered, in order.
struct Delivered {
  QStringList order;  // "movie", "progress", "complete"
  std::shared_ptr<Movie> movie;
  std::vector<double> progress;
  std::optional<WaveOutcome> outcome;
  QImage picture;
  bool movieBeforeComplete = false;

  WaveBuildEvents Events() {
    return {[this](std::shared_ptr<Movie> m) {
              order << "movie";
              movie = std::move(m);
            },
            [this](double f) {
              if (order.isEmpty() || order.back() != "progress") order << "progress";
              progress.push_back(f);
            },
            [this](WaveOutcome o, QImage p) {
              order << "complete";
              outcome = o;
              picture = std::move(p);
            }};
  }
  bool WaitForComplete() {
    return QTest::qWaitFor([&] { return outcome.has_value(); }, 20000);
  }
};

WaveRequest RequestFor(const QString& path) {
  WaveRequest r;
  r.song = path;
  r.colors = kColors;
  return r;
}

// Delivers whatever was posted, with the worker known to be done.
void DeliverEverythingPosted() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents();
}

}  // namespace

TEST(WaveBuilderTest, AWavSongArrivesAsMovieProgressAndPicture) {
  const auto half = [](int64_t, int c) -> int16_t { return c == 0 ? 16384 : 0; };
  const QString path = mediatest::WriteTestFile("song.wav", mediatest::MakeWav(44100 * 12, 44100, 2, half));
  QObject receiver;
  Delivered got;
  WaveBuilder builder(&receiver, got.Events());
  ASSERT_TRUE(builder.Start(RequestFor(path)));
  EXPECT_FALSE(builder.Start(RequestFor(path)));  // one build a builder
  ASSERT_TRUE(got.WaitForComplete());
  EXPECT_EQ(got.order, QStringList({"movie", "progress", "complete"}));
  ASSERT_TRUE(got.movie);
  EXPECT_EQ(got.movie->TimeScale, 10000);
  EXPECT_DOUBLE_EQ(got.movie->Duration(), 12.0);
  EXPECT_TRUE(std::is_sorted(got.progress.begin(), got.progress.end()));
  EXPECT_EQ(got.progress.back(), 1.0);
  EXPECT_LE(got.progress.size(), 102u);
  EXPECT_EQ(*got.outcome, WaveOutcome::Picture);
  ASSERT_EQ(got.picture.size(), QSize(32000, 130));
  for (int x : {0, 12345, 31999}) EXPECT_EQ(PaintedRows(got.picture, x, kPen), "65-81") << x;
  EXPECT_EQ(got.picture.pixel(100, 0), kBack);
}

TEST(WaveBuilderTest, AnMp3SongIsDrawnFromItsDecodedSound) {
  const QByteArray mp3 = mediatest::MakeMp3(44100 * 5, 44100);
  if (mp3.isEmpty()) GTEST_SKIP() << "this FFmpeg has no MP3 encoder";
  const QString path = mediatest::WriteTestFile("tone.mp3", mp3);
  QObject receiver;
  Delivered got;
  WaveBuilder builder(&receiver, got.Events());
  builder.Start(RequestFor(path));
  ASSERT_TRUE(got.WaitForComplete());
  EXPECT_EQ(got.order, QStringList({"movie", "progress", "complete"}));
  ASSERT_EQ(*got.outcome, WaveOutcome::Picture);
  // The same picture as the song's samples drawn line by line.
  auto movie = Movie::Open(path);
  const auto bytes = platform::media::RawSoundData(*movie, 0, movie->Duration());
  ASSERT_TRUE(bytes);
  const std::vector<uint8_t> samples(bytes->begin(), bytes->end());
  EXPECT_TRUE(got.picture == WaveOfEverySample(samples, 130));
  // A tone reaches well above and below the zero line.
  EXPECT_NE(PaintedRows(got.picture, 16000, kPen), "65-65");
}

TEST(WaveBuilderTest, SongsWhoseFramesChangeLayoutOrRateAreDrawnWhole) {
  // Two MP3s joined, a mono frame among stereo ones: the picture is that of
  // every decoded sample, to the song's end.
  for (const char* name : {"reproducers/media/stereo-mp3-then-mono-mp3-joined.mp3",
                           "reproducers/media/stereo-mono-stereo-frames.mp3",
                           "reproducers/media/stereo-then-mono-frame.mp3", "media/mono-mp3-then-stereo-mp3-joined.mp3",
                           "media/stereo-44k-mp3-then-mono-48k-mp3-joined.mp3"}) {
    SCOPED_TRACE(name);
    const QString path = testsupport::TestFixture(QString::fromUtf8(name));
    QObject receiver;
    Delivered got;
    WaveBuilder builder(&receiver, got.Events());
    builder.Start(RequestFor(path));
    ASSERT_TRUE(got.WaitForComplete());
    ASSERT_EQ(*got.outcome, WaveOutcome::Picture);
    auto movie = Movie::Open(path);
    ASSERT_TRUE(movie);
    const auto bytes = platform::media::RawSoundData(*movie, 0, movie->Duration());
    ASSERT_TRUE(bytes);
    const std::vector<uint8_t> samples(bytes->begin(), bytes->end());
    EXPECT_TRUE(got.picture == WaveOfEverySample(samples, 130));
  }
}

TEST(WaveBuilderTest, AMidiSongGetsItsNoteBars) {
  // Four notes up from middle C, a quarter note (0.5 s) apart, each held an
  // eighth; the song ends with the last note off at 1.75 s.
  const QString path = testsupport::WriteFile("songs/scale.mid", testsupport::FourNotes(60));
  QObject receiver;
  Delivered got;
  WaveBuilder builder(&receiver, got.Events());
  builder.Start(RequestFor(path));
  ASSERT_TRUE(got.WaitForComplete());
  EXPECT_EQ(got.order, QStringList({"movie", "progress", "complete"}));
  ASSERT_TRUE(got.movie);
  EXPECT_EQ(got.movie->GetKind(), Movie::Kind::MIDI);
  ASSERT_EQ(*got.outcome, WaveOutcome::Picture);
  const double d = got.movie->Duration();
  ASSERT_NEAR(d, 1.75, 0.001);
  const QRgb bar = qRgb(0x61, 0x89, 0xD1);
  for (int i = 0; i < 4; ++i) {
    const std::string expected = std::to_string(PictureXAtTime(0.5 * i, d)) + "-" +
                                 std::to_string(PictureXAtTime(0.5 * i + 0.25, d) - 1);
    EXPECT_EQ(PaintedColumns(got.picture, NoteRow(60 + i), bar), expected) << i;
  }
  EXPECT_EQ(PaintedColumns(got.picture, NoteRow(64), bar), "");
  // The bars are all there is: the waveform colour appears nowhere.
  EXPECT_EQ(PaintedRows(got.picture, 100, kPen), "");

  // Notes handed in (the tables of a parse already made) are used as given.
  QObject receiver2;
  Delivered given;
  WaveBuilder builder2(&receiver2, given.Events());
  WaveRequest request = RequestFor(path);
  request.notes = std::make_shared<MIDIPlayer::ParsedSong>(SongOf({{0.0, 2, 100, 1}}));
  builder2.Start(request);
  ASSERT_TRUE(given.WaitForComplete());
  EXPECT_EQ(PaintedColumns(given.picture, NoteRow(100), bar), "0-31999");
  EXPECT_EQ(PaintedColumns(given.picture, NoteRow(60), bar), "");
}

TEST(WaveBuilderTest, MissingAndUnreadableSongsHaveOutcomesOfTheirOwn) {
  const QString garbage = testsupport::WriteFile("songs/garbage.wav", QByteArray(5000, 'x'));
  const QString empty = testsupport::WriteFile("songs/empty.mp3", QByteArray());
  const struct {
    QString path;
    WaveOutcome outcome;
  } cases[] = {
      {testsupport::TestHome() + "/songs/gone.mp3", WaveOutcome::Missing},
      {"", WaveOutcome::Missing},
      {garbage, WaveOutcome::Unreadable},
      {empty, WaveOutcome::Unreadable},
      {testsupport::TestHome() + "/songs", WaveOutcome::Unreadable},  // a folder
  };
  for (const auto& c : cases) {
    QObject receiver;
    Delivered got;
    WaveBuilder builder(&receiver, got.Events());
    builder.Start(RequestFor(c.path));
    ASSERT_TRUE(got.WaitForComplete()) << c.path.toStdString();
    EXPECT_EQ(*got.outcome, c.outcome) << c.path.toStdString();
    EXPECT_EQ(got.order, QStringList({"complete"})) << c.path.toStdString();  // no movie, no progress
    EXPECT_TRUE(got.picture.isNull());
  }
}

TEST(WaveBuilderTest, CancelledWhileThePlayerTakesTheMovie) {
  const QString path = mediatest::WriteTestFile("long.wav", mediatest::MakeWav(44100 * 30, 44100, 2));
  QObject receiver;
  Delivered got;
  WaveBuilder* self = nullptr;
  WaveBuildEvents events = got.Events();
  const auto movieReady = events.MovieReady;
  events.MovieReady = [&](std::shared_ptr<Movie> m) {
    movieReady(std::move(m));
    self->Cancel();  // before the picture work starts: the worker waits for this handler
  };
  WaveBuilder builder(&receiver, events);
  self = &builder;
  builder.Start(RequestFor(path));
  ASSERT_TRUE(got.WaitForComplete());
  EXPECT_EQ(got.order, QStringList({"movie", "complete"}));
  EXPECT_EQ(*got.outcome, WaveOutcome::Cancelled);
  EXPECT_TRUE(got.picture.isNull());
  EXPECT_TRUE(got.movie);  // the player keeps the song: it can still be played
}

TEST(WaveBuilderTest, NothingArrivesAfterTheEditorCloses) {
  const QString path = mediatest::WriteTestFile("long.wav", mediatest::MakeWav(44100 * 30, 44100, 2));
  enum class CloseAt { MovieReady, FirstProgress, RightAfterStart, ReceiverDestroyed };
  for (const CloseAt at : {CloseAt::MovieReady, CloseAt::FirstProgress, CloseAt::RightAfterStart,
                           CloseAt::ReceiverDestroyed}) {
    auto receiver = std::make_unique<QObject>();
    Delivered got;
    std::unique_ptr<WaveBuilder> builder;
    WaveBuildEvents events = got.Events();
    const auto movieReady = events.MovieReady;
    const auto progress = events.Progress;
    bool destroyed = false;
    QObject::connect(receiver.get(), &QObject::destroyed, [&] { destroyed = true; });
    events.MovieReady = [&](std::shared_ptr<Movie> m) {
      movieReady(std::move(m));
      if (at == CloseAt::MovieReady) builder->Close();
      if (at == CloseAt::ReceiverDestroyed) receiver.release()->deleteLater();
    };
    events.Progress = [&](double f) {
      progress(f);
      if (at == CloseAt::FirstProgress) builder->Close();
    };
    builder = std::make_unique<WaveBuilder>(receiver.get(), events);
    builder->Start(RequestFor(path));
    if (at == CloseAt::RightAfterStart) builder->Close();
    if (at == CloseAt::ReceiverDestroyed) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return destroyed; }, 20000));
    }
    if (at == CloseAt::MovieReady || at == CloseAt::FirstProgress) {
      const QString last = at == CloseAt::MovieReady ? "movie" : "progress";
      ASSERT_TRUE(QTest::qWaitFor([&] { return !got.order.isEmpty() && got.order.back() == last; }, 20000));
    }
    // Closing waited for the worker; whatever it posted is now delivered or dropped.
    builder->Close();
    DeliverEverythingPosted();
    EXPECT_FALSE(got.outcome.has_value()) << int(at);
    if (at == CloseAt::FirstProgress) {
      EXPECT_EQ(got.progress.size(), 1u);
    }
    if (at == CloseAt::RightAfterStart) {
      EXPECT_TRUE(got.order.isEmpty());
    }
    builder.reset();
    DeliverEverythingPosted();
    EXPECT_FALSE(got.outcome.has_value()) << int(at);
  }
}

// What the canvas does to a shown stretch of note bars: a run narrower than
// the least width grows to it over the background after it, or before it at
// the stretch's end, keeping a pixel of background before the next run; a
// wide run, and every drawn pixel, stay as they were.
TEST(WidenShortMarks, ARunNarrowerThanTheLeastWidthGrowsOverTheBackground) {
  const struct {
    const char* row;  // '.' background, 'o' a bar
    const char* widened;
  } cases[] = {
      {"..o.......", "..ooo....."},
      {"..oo......", "..ooo....."},
      {"..oooo....", "..oooo...."},
      {"o.o.......", "o.ooo....."},
      {"o..o......", "oo.ooo...."},
      {"o...o.....", "ooo.ooo..."},
      {".........o", ".......ooo"},
      {"........o.", ".......ooo"},
      {"..........", ".........."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const int width = int(std::strlen(c.row));
    QImage shown(width, 1, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) shown.setPixel(x, 0, c.row[x] == 'o' ? NoteBarColor().rgb() : kBack);
    WidenShortMarks(shown, QColor(kBack), 3);
    QString got;
    for (int x = 0; x < width; ++x) got += shown.pixel(x, 0) == NoteBarColor().rgb() ? 'o' : '.';
    EXPECT_EQ(got, c.widened);
  }
}
