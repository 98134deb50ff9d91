// The timeline editors' frames where the user meets them, on the offscreen
// platform, with a real 10-minute song opened through the main window's menu
// (its wave picture built by the editor's builder), at 100, 5,000 and 50,000
// markers on the track (the time-code list holding as many rows):
// - one event added through the MIDI events editor's window: a library event
//   selected and the Add Event to Timecode List button operated with the
//   playhead between two markers, then the time-code list and the marker
//   track painted; beside it, the same add into the timeline model alone
//   (TimelineRows, the same rows), the reference;
// - a zoom change: the zoom control's action stepping through its levels
//   (1, 4, 8, 16, 32 and back), the waveform and the marker track painted;
// - a playhead frame: the position moved on 30 ms (the song stopped, as the
//   user drags through it) and the playhead timer's action with the paints
//   it causes, the marker track painted, at each zoom (zoom 1 is the one
//   with a goal);
// - a scroll step (the scroll bar one line on at zoom 8), canvas and track
//   painted; a full repaint of the list's visible rows, and a selection of
//   1,000 rows shown and painted (from 5,000 rows);
// - a lyric slice through the lyrics editor's window: the caret at the end
//   of the lyric's first line, the Slice button operated with the playhead
//   between two rows, the list and the track painted; beside it, the model's
//   slice (bench/LyricSlices.h, as bench_lyric_slicing times it) on the same
//   rows, the reference.
// Each frame is timed alone around synchronous paints (repaint(): the paint
// events run into the window's backing store, then the events the edit
// posted) and reported as p50, p99 and max; the window's edits also as the
// ratio of their p50 to the reference's. The goals are those at 50,000
// markers: an add, a zoom change, a playhead frame at zoom 1 and a lyric
// slice each p99 < 8 ms, a frame at 120 Hz (the other frames: 8 ms for the
// canvas, 16 ms for the list).
// Run on quiet cores: taskset -c 5 bench_timeline_canvas [--sizes=100,5000,50000]
// [--only=midi|lyrics] (one editor's cases alone, as for a profile)
// [--breakdown] (after each lyric slice case: the events its timed frames
// delivered, per receiver, with their count per frame and their time)
// [--slowest] (with --breakdown: the same of the slowest frames alone, from
// the p99 frame up, and of the frames round the median, side by side)
// [--regions] (with --breakdown: each paint's last region as its rectangles)
// (offscreen on the tests' 1920 x 1080 screen unless QT_QPA_PLATFORM is set;
// under Xvfb: QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24")
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/LyricSlices.h"
#include "bench/TimelineEditorStage.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/LyricsSchema.h"
#include "lyrics/ui/LyricEdit.h"
#include "lyrics/ui/LyricEditorField.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceSchema.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/ZoomButton.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

using namespace benchtimeline;

constexpr int kSongSeconds = 600;
constexpr int kWarmUp = 10;  // untimed frames before each measure (first paints fill caches)

struct Figures {
  double p50 = 0, p99 = 0, worst = 0;
};

// The breakdown (--breakdown): every event delivered while a timed frame
// runs, by its type and receiver, counted and timed inclusively (a paint
// holds its children's when the backing store paints them from it).
class BreakdownApp : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (!recording) return QApplication::notify(receiver, event);
    QElapsedTimer t;
    t.start();
    const double nestedBefore = nested_;
    ++depth_;
    const bool done = QApplication::notify(receiver, event);
    --depth_;
    const double ms = t.nsecsElapsed() / 1e6;
    const double inner = nested_ - nestedBefore;
    nested_ = nestedBefore + ms;
    if (depth_ == 0) outermost += ms;
    static const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    const char* type = types.valueToKey(event->type());
    QString name = QString::fromLatin1(type ? type : "?") + u' ' +
                   QString::fromLatin1(receiver->metaObject()->className());
    // The receiver by its name, or else by the nearest named widget it is in.
    if (!receiver->objectName().isEmpty()) name += u' ' + receiver->objectName();
    for (QObject* up = receiver->parent(); up; up = up->parent())
      if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
        name += QStringLiteral(" in ") + up->objectName();
        break;
      }
    std::string size;
    if (event->type() == QEvent::Paint) {
      const QRect r = static_cast<QPaintEvent*>(event)->rect();
      size = QStringLiteral("%1x%2").arg(r.width()).arg(r.height()).toStdString();
      if (regions) {
        // Each rectangle of the region asked for, at its place.
        size.clear();
        for (const QRect& part : static_cast<QPaintEvent*>(event)->region())
          size += QStringLiteral(" %1x%2+%3+%4").arg(part.width()).arg(part.height()).arg(part.x()).arg(part.y())
                      .toStdString();
      }
    }
    const std::string key = name.toStdString();
    for (std::map<std::string, Tally>* into : {&tallies, slowest ? &frame_ : nullptr}) {
      if (!into) continue;
      Tally& tally = (*into)[key];
      ++tally.count;
      tally.ms += ms;
      tally.self += ms - inner;
      if (!size.empty()) tally.last = size;
      if (regions && !size.empty()) ++tally.regions[size];
    }
    return done;
  }
  struct Tally {
    int count = 0;
    double ms = 0;
    double self = 0;  // less the events delivered inside it
    std::string last;  // a paint's last rectangle
    std::map<std::string, int> regions;  // --regions: how often each was asked for
  };

 private:
  int depth_ = 0;
  double nested_ = 0;
  std::map<std::string, Tally> frame_;  // the tallies of the frame being timed

  struct Frame {
    double ms = 0;      // the frame's time
    double inside = 0;  // of it in events delivered from outside any other
    long preempted = 0;  // times the system gave this thread's core to another
    std::map<std::string, Tally> tallies;
  };
  std::vector<Frame> frames_;  // each timed frame's (--slowest)

  static void PrintTallies(const std::map<std::string, Tally>& tallies, double frames, double outside,
                           double inside) {
    std::vector<std::pair<std::string, Tally>> rows(tallies.begin(), tallies.end());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
    std::printf("    per frame: %.3f ms outside events, %.3f ms in them; the events (count, ms inclusive, ms "
                "self):\n",
                outside / frames, inside / frames);
    for (const auto& [name, t] : rows)
      if (t.ms / frames >= 0.005) {
        std::printf("    %6.2f x %7.3f ms %7.3f ms  %s %s\n", double(t.count) / frames, t.ms / frames,
                    t.self / frames, name.c_str(), t.last.c_str());
        std::vector<std::pair<int, std::string>> often;
        for (const auto& [region, n] : t.regions) often.emplace_back(n, region);
        std::sort(often.rbegin(), often.rend());
        for (size_t k = 0; k < std::min<size_t>(3, often.size()); ++k)
          std::printf("             %5.2f x  %s\n", often[k].first / frames, often[k].second.c_str());
      }
  }

 public:
  bool enabled = false;    // --breakdown
  bool slowest = false;    // --slowest
  bool regions = false;    // --regions: a paint's last region, rectangle by rectangle
  bool recording = false;  // inside a timed frame
  std::map<std::string, Tally> tallies;
  double outermost = 0;  // the time of the events delivered from outside any other

  // The frames' time outside every event.
  double framesMs = 0;

 private:
  double frameStart_ = 0;
  long preemptedBefore_ = 0;
  static long Preemptions() {
    rusage use{};
    getrusage(RUSAGE_THREAD, &use);
    return use.ru_nivcsw;
  }

 public:

  // Forgets the frames timed so far (another case's).
  void Reset() {
    tallies.clear();
    frames_.clear();
    frame_.clear();
    outermost = framesMs = 0;
  }

  // A timed frame begins; it ended after `ms`.
  void BeginFrame() {
    frame_.clear();
    frameStart_ = outermost;
    preemptedBefore_ = Preemptions();
  }
  void EndFrame(double ms) {
    framesMs += ms;
    if (slowest) frames_.push_back({ms, outermost - frameStart_, Preemptions() - preemptedBefore_, std::move(frame_)});
    frame_.clear();
  }

  // The tallies of `frames` frames, the most costly first, then forgotten;
  // with --slowest, then those of the slowest frames and of the median's
  // neighbours alone.
  void Print(int frames) {
    PrintTallies(tallies, frames, framesMs - outermost, outermost);
    if (slowest && !frames_.empty()) {
      std::vector<const Frame*> byTime;
      for (const Frame& f : frames_) byTime.push_back(&f);
      std::sort(byTime.begin(), byTime.end(), [](const Frame* a, const Frame* b) { return a->ms < b->ms; });
      const size_t n = byTime.size();
      const size_t p99 = std::min(n - 1, static_cast<size_t>(0.99 * (n - 1) + 0.5));
      const size_t tenth = std::max<size_t>(1, n / 20);  // round the median: a tenth of the frames
      const auto group = [&](const char* what, size_t from, size_t to) {
        std::map<std::string, Tally> sum;
        double ms = 0, inside = 0;
        long preempted = 0;
        std::string which;
        for (size_t i = from; i < to; ++i) {
          const Frame& f = *byTime[i];
          ms += f.ms;
          inside += f.inside;
          preempted += f.preempted;
          for (const auto& [name, t] : f.tallies) {
            Tally& s = sum[name];
            s.count += t.count;
            s.ms += t.ms;
            s.self += t.self;
            if (!t.last.empty()) s.last = t.last;
            for (const auto& [region, count] : t.regions) s.regions[region] += count;
          }
          if (to - from <= 8) which += ' ' + std::to_string(byTime[i] - frames_.data());
        }
        std::printf("  %s: %zu frames, %.3f to %.3f ms, preempted %.1f times a frame%s%s\n", what, to - from,
                    byTime[from]->ms, byTime[to - 1]->ms, double(preempted) / double(to - from),
                    which.empty() ? "" : ", frames", which.c_str());
        PrintTallies(sum, double(to - from), ms - inside, inside);
      };
      group("the slowest frames (p99 and up)", p99, n);
      group("the frames round the median", n / 2 - std::min(n / 2, tenth), std::min(n, n / 2 + tenth));
    }
    Reset();
  }
};
BreakdownApp* breakdown = nullptr;

Figures Summary(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))]; };
  return {at(0.5), at(0.99), ms.back()};
}

// The figures of the cases with a goal, for the table at the end.
struct Row {
  std::string what;
  int markers;
  Figures f;
  double goal;
};
std::vector<Row> table;

Figures Report(const char* what, int markers, const std::vector<double>& ms, double goal, bool inTable = false) {
  const Figures f = Summary(ms);
  std::printf("  %-44s %4zu frames: p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms  (goal p99 < %.0f ms: %s)\n", what,
              ms.size(), f.p50, f.p99, f.worst, goal, f.p99 < goal ? "met" : "MISSED");
  std::fflush(stdout);
  if (inTable) table.push_back({what, markers, f, goal});
  return f;
}

void Ratio(const char* what, const Figures& window, const Figures& reference) {
  std::printf("  %-44s window/model p50 %.1fx, p99 %.1fx\n", what, window.p50 / reference.p50,
              window.p99 / reference.p99);
}

// `count` frames, each timed alone after its untimed `prepare` (what the
// user does before the timed action); the event loop runs between them,
// untimed, as it does between a user's actions.
std::vector<double> Frames(int count, const std::function<void(int)>& frame,
                           const std::function<void(int)>& prepare = nullptr) {
  for (int i = 0; i < kWarmUp; ++i) {
    if (prepare) prepare(count + i);
    frame(count + i);
  }
  QApplication::processEvents();
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(count));
  QElapsedTimer t;
  for (int i = 0; i < count; ++i) {
    if (prepare) {
      prepare(i);
      QApplication::processEvents();
    }
    t.start();
    if (breakdown) {
      breakdown->recording = breakdown->enabled;
      breakdown->BeginFrame();
    }
    frame(i);
    if (breakdown) breakdown->recording = false;
    ms.push_back(t.nsecsElapsed() / 1e6);
    if (breakdown) breakdown->EndFrame(ms.back());
    QApplication::processEvents();
  }
  return ms;
}

// The markers' spacing at `markers` on the song, and the place of the i-th
// edit: half-way between two markers that move through the song from edit
// to edit, 10 ms on after each round of the markers (never within the
// replacement tolerance of a marker or of an earlier edit).
double Every(int markers) { return (kSongSeconds - 10.0) / markers; }
double Between(int markers, int i) {
  return 1 + ((i * 7919) % markers + 0.5) * Every(markers) + (i / markers) * 0.01;
}

// The parts of an editor's song view.
struct SongView {
  explicit SongView(QWidget& editor)
      : canvas(Find<timeline::WaveformCanvas>(editor, "WaveformCanvas1")),
        track(Find<timeline::DragCanvas>(editor, "EventTrack1")),
        scroll(Find<QScrollBar>(editor, "ScrollBar1")),
        zoom(Find<timeline::ZoomButton>(editor, "ZoomButton1")),
        list(Find<platform::ListBox>(editor, "ListBox2")),
        playhead(Find<platform::Timer>(editor, "PlayheadTimer")),
        player(*editor.findChild<platform::media::MoviePlayer*>()) {}
  // The user's pick on the zoom control: its level, then its action.
  void Zoom(int level) {
    zoom.SetZoomLevel(level);
    emit zoom.Action();
  }
  QWidget* ListPort() const { return list.View()->viewport(); }

  timeline::WaveformCanvas& canvas;
  timeline::DragCanvas& track;
  QScrollBar& scroll;
  timeline::ZoomButton& zoom;
  platform::ListBox& list;
  platform::Timer& playhead;
  platform::media::MoviePlayer& player;
};

void MeasureSongView(SongView& v, int markers) {
  // The playhead timer's tick (30 ms of song a frame) at each zoom, from the song's start.
  for (int zoom : {1, 4, 8, 16, 32}) {
    v.player.SetPosition(0);
    v.Zoom(zoom);
    v.scroll.setValue(0);
    QApplication::processEvents();
    const std::vector<double> ms = Frames(zoom == 1 ? 600 : 300, [&](int i) {
      v.player.SetPosition(0.03 * (i + 1));
      v.playhead.Action();
      Paint({&v.track});
    });
    char what[64];
    std::snprintf(what, sizeof what, "playhead frame at zoom %d", zoom);
    Report(what, markers, ms, 8, zoom == 1);
  }

  // The scroll bar one line on per frame at zoom 8.
  v.player.SetPosition(0);
  v.Zoom(8);
  v.scroll.setValue(0);
  QApplication::processEvents();
  const int line = std::max(1, v.scroll.singleStep());
  Report("scroll step at zoom 8", markers, Frames(300, [&](int i) {
           v.scroll.setValue((i + 1) * line % std::max(1, v.scroll.maximum()));
           Paint({&v.canvas, &v.track});
         }),
         8);

  // The zoom control stepping through its levels and back.
  const int levels[] = {1, 4, 8, 16, 32, 16, 8, 4};
  v.player.SetPosition(kSongSeconds / 2.0);
  const std::vector<double> zooms = Frames(400, [&](int i) {
    v.Zoom(levels[i % 8]);
    Paint({&v.canvas, &v.track});
  });
  Report("zoom change", markers, zooms, 8, true);
  for (int level : {1, 4, 8, 16, 32}) {
    std::vector<double> to;
    for (size_t i = 0; i < zooms.size(); ++i)
      if (levels[i % 8] == level) to.push_back(zooms[i]);
    char what[64];
    std::snprintf(what, sizeof what, "  of them to zoom %d", level);
    Report(what, markers, to, 8);
  }
  v.Zoom(1);
}

// The MIDI events editor at `markers`: the song view, then the list, then
// adding events.
bool MeasureMIDIEditor(MIDIEventEdit& editor, SongView& v, int markers) {
  const timeline::RowSchema schema = MIDISequenceSchema::Rows();
  ShowRows(editor, Rows(schema, markers, 1, Every(markers)));
  QApplication::processEvents();
  std::printf("%d markers (track %dx%d, %d markers; list %d rows)\n", markers, v.track.width(), v.track.height(),
              v.track.MarkerCount(), v.list.ListCount());
  if (v.track.MarkerCount() != markers || v.list.ListCount() != markers) {
    std::printf("the rows were not shown\n");
    return false;
  }
  MeasureSongView(v, markers);

  Report("full repaint of the list", markers, Frames(300, [&](int) { v.ListPort()->repaint(); }), 16);
  if (markers >= 5000) {
    // 1,000 rows selected, a different thousand every frame, shown and painted.
    Report("selection of 1,000 rows shown", markers, Frames(300, [&](int i) {
             std::vector<int> chosen(1000);
             const int first = (i % 2) * 500 + (i % 7);
             for (int k = 0; k < 1000; ++k) chosen[static_cast<size_t>(k)] = first + k;
             ShowSelection(editor, chosen);
             Paint({v.ListPort(), &v.track});
           }),
           16);
  }

  // The library's event selected, then the add button at a playhead that
  // moves through the song from frame to frame.
  auto& library = Find<platform::ListBox>(editor, "ListBox1");
  auto& add = Find<SkinnedButtonBase>(editor, "AddToTimeCodeListButton");
  library.SetListIndex(0);
  if (!add.isEnabled() || !add.Action) {
    std::printf("the library event does not arm the add button\n");
    return false;
  }
  constexpr int kAdds = 300;
  const std::vector<double> adds = Frames(
      kAdds,
      [&](int) {
        add.Action();
        Paint({v.ListPort(), &v.track});
      },
      [&](int i) { v.player.SetPosition(Between(markers, i)); });
  if (v.list.ListCount() != markers + kAdds + kWarmUp || v.track.MarkerCount() != markers + kAdds + kWarmUp) {
    std::printf("the add button added %d rows and %d markers, not %d\n", v.list.ListCount() - markers,
                v.track.MarkerCount() - markers, kAdds + kWarmUp);
    return false;
  }
  const Figures window = Report("event added, shown and painted", markers, adds, 8, true);

  // The reference: the same adds into the model alone, on the same rows.
  timeline::TimelineRows model(schema);
  model.Load(Rows(schema, markers, 1, Every(markers)));
  const timeline::Row placed = Rows(schema, 1, 0, 0, QStringLiteral("Intro"))[0];
  const Figures reference = Report("  the model's add alone (TimelineRows)", markers, Frames(kAdds, [&](int i) {
                                     model.AddRow(std::round(Between(markers, i) * 1000) / 1000, placed, false,
                                                  false);
                                   }),
                                   8);
  Ratio("event added", window, reference);
  return true;
}

// The lyrics editor at `markers`: slices of the lyric's first line through
// the window, then the same through the model.
bool MeasureLyricEditor(LyricEdit& editor, SongView& v, int markers) {
  const timeline::RowSchema schema = LyricsSchema::Rows();
  auto& field = Find<LyricEditorField>(editor, "LyricDisplay");
  auto& slice = Find<SkinnedButtonBase>(editor, "SliceButton");
  const QString text = GlobalMethods::MakeRichText(QStringLiteral("Sing it all night long"));
  const auto fill = [&](LyricEditorField& f) {
    f.SetRTF(benchlyrics::StyledLyric());
    QTextCursor start = f.textCursor();
    start.movePosition(QTextCursor::Start);
    f.setTextCursor(start);
  };
  ShowRows(editor, Rows(schema, markers, 1, Every(markers), text));
  fill(field);
  QApplication::processEvents();
  std::printf("%d lyric rows (track %d markers; list %d rows)\n", markers, v.track.MarkerCount(), v.list.ListCount());
  if (v.track.MarkerCount() != markers || v.list.ListCount() != markers) {
    std::printf("the rows were not shown\n");
    return false;
  }
  // One slice per line of the lyric, warm-up included.
  constexpr int kSlices = benchlyrics::kLines - kWarmUp;
  breakdown->Reset();
  const std::vector<double> slices = Frames(
      kSlices,
      [&](int) {
        slice.Action();
        Paint({v.ListPort(), &v.track});
      },
      [&](int i) {  // the user places the playhead and the caret at the end of the first line
        v.player.SetPosition(Between(markers, i));
        QTextCursor cursor = field.textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::NextCharacter);
        field.setTextCursor(cursor);
      });
  if (v.list.ListCount() != markers + benchlyrics::kLines || !field.GetText().trimmed().isEmpty()) {
    std::printf("the slices made %d rows, not %d, and left \"%s\" in the field\n", v.list.ListCount() - markers,
                benchlyrics::kLines, qPrintable(field.GetText().left(40)));
    return false;
  }
  const Figures window = Report("lyric slice through the window", markers, slices, 8, true);
  if (breakdown->enabled) breakdown->Print(kSlices);

  // The reference: the model's slice of the same lines at the same places.
  benchlyrics::LyricField alone(true);
  timeline::TimelineRows model(schema);
  model.Load(Rows(schema, markers, 1, Every(markers), text));
  const Figures reference =
      Report("  the model's slice (LyricSlicing)", markers, Frames(kSlices, [&](int i) {
               benchlyrics::SliceFirstLine(*alone.field, model, Between(markers, i), i % 16);
             }),
             8);
  Ratio("lyric slice", window, reference);
  return true;
}

std::vector<int> Sizes(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--sizes=", 8) == 0)
      for (const QString& n : QString::fromLatin1(argv[i] + 8).split(u',', Qt::SkipEmptyParts))
        if (n.toInt() > 0) sizes.push_back(n.toInt());
  if (sizes.empty()) sizes = {100, 5000, 50000};
  return sizes;
}

// --only=midi or --only=lyrics: that editor's cases alone; both without it.
bool Wanted(int argc, char** argv, const char* editor) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--only=", 7) == 0) return std::strcmp(argv[i] + 7, editor) == 0;
  return true;
}

void PrintTable() {
  std::printf("\n%-34s %8s %10s %10s %10s\n", "case", "markers", "p50 ms", "p99 ms", "goal p99");
  for (const Row& r : table)
    std::printf("%-34s %8d %10.3f %10.3f %8.0f ms%s\n", r.what.c_str(), r.markers, r.f.p50, r.f.p99, r.goal,
                r.markers < 50000 ? "" : r.f.p99 < r.goal ? "  met" : "  MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen, the tests' screen of 1920 x 1080, which holds every editor's
  // design (the plugin's own 800 x 600 fits the editors down to their minimum).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUORVANE_SOURCE_DIR "/tests/fixtures/screens/offscreen-1920x1080.json");
  BreakdownApp qapp(argc, argv);
  breakdown = &qapp;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--breakdown") == 0) qapp.enabled = true;
    else if (std::strcmp(argv[i], "--slowest") == 0) qapp.slowest = true;
    else if (std::strcmp(argv[i], "--regions") == 0) qapp.regions = true;
  const std::vector<int> sizes = Sizes(argc, argv);
  int result = 0;
  {
    Stage stage;
    const QString song = stage.Path(QStringLiteral("Ten Minutes.wav"));
    if (!WriteSong(song, kSongSeconds)) {
      std::printf("could not write the song\n");
      return 1;
    }
    const platform::FolderItem events =
        stage.Folder(QStringLiteral("MIDIEventsFolder"), QStringLiteral("Documents/MIDI Events"));
    stage.Folder(QStringLiteral("MIDISequencesFolder"), QStringLiteral("Documents/MIDI Sequences"));
    stage.Folder(QStringLiteral("LyricsFolder"), QStringLiteral("Documents/Lyric Files"));
    MIDIEvent intro;
    intro.SubEvents[0] = MIDISubEvent{"3", "Port A", "4", "60", "100"};
    intro.MarkerColor = 7;
    MIDIEventFile::Write(events.Child(QStringLiteral("Intro") + MIDIEventFile::Extension()), intro);
    stage.SelectSong(QStringLiteral("Ten Minutes"), song);

    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    if (!Wanted(argc, argv, "midi")) {
    } else if (auto* midi = stage.Open<MIDIEventEdit>("MIDIBuildMIDIEvents")) {
      SongView view(*midi);
      std::printf("canvas %dx%d, picture %dx%d\n", view.canvas.width(), view.canvas.height(),
                  view.canvas.WavePicture().width(), view.canvas.WavePicture().height());
      for (int markers : sizes)
        if (!MeasureMIDIEditor(*midi, view, markers)) result = 1;
      if (stage.Answered() > 0) {
        std::printf("the MIDI events editor showed %d alerts or questions while measured\n", stage.Answered());
        result = 1;
      }
      delete midi;
    } else {
      result = 1;
    }
    if (!Wanted(argc, argv, "lyrics")) {
    } else if (auto* lyrics = stage.Open<LyricEdit>("LyricsEditLyrics")) {
      SongView view(*lyrics);
      const int before = stage.Answered();
      for (int markers : sizes)
        if (!MeasureLyricEditor(*lyrics, view, markers)) result = 1;
      if (stage.Answered() > before) {
        std::printf("the lyrics editor showed %d alerts or questions while measured\n", stage.Answered() - before);
        result = 1;
      }
      delete lyrics;
    } else {
      result = 1;
    }
  }
  PrintTable();
  return result;
}
