// The MIDI events editor's frames on the offscreen platform, with a real
// 10-minute song loaded through the editor (its wave picture built by the
// editor's builder) and 100 markers on the track:
// - the playhead step (one tick of the playhead timer: the canvas redrawn at
//   the new position, the marker track repainted) at each of the five zooms;
// - a scroll step (the scroll bar one line on at zoom 8) and a zoom change
//   (the zoom control stepping through its levels), canvas and track painted;
// - the time-code list of 5,000 rows: a full repaint of its visible rows, and
//   a selection change of 1,000 rows shown through ShowEdit and painted.
// Each frame is timed around synchronous paints (repaint(): the paint events
// run into the window's backing store) and printed as p50, p99 and max
// against the goals (canvas frames p99 < 8 ms, list frames p99 < 16 ms).
// Run on one quiet core: taskset -c 5 bench_timeline_canvas
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/util/TextRoutines.h"
#include "bench/QuietResponder.h"
#include "platform/FolderItem.h"
#include "platform/ListBox.h"
#include "platform/NumberText.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/Dialogs.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/ZoomButton.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

constexpr int kSongSeconds = 600;
constexpr int kRate = 22050;

// A mono 16-bit WAVE file of a tone whose loudness swells and falls, so the
// picture has a shape to draw.
bool WriteSong(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const quint32 frames = kSongSeconds * kRate;
  QDataStream out(&f);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + frames * 2);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2) << quint16(2)
      << quint16(16);
  out.writeRawData("data", 4);
  out << quint32(frames * 2);
  std::vector<qint16> block(kRate);
  for (quint32 done = 0; done < frames; done += kRate) {
    for (int i = 0; i < kRate; ++i) {
      const double t = double(done + i) / kRate;
      const double envelope = 0.5 + 0.5 * std::sin(t * 0.7) * std::sin(t * 0.05);
      block[i] = static_cast<qint16>(30000 * envelope * std::sin(2 * M_PI * 220 * t));
    }
    out.writeRawData(reinterpret_cast<const char*>(block.data()), kRate * 2);
  }
  return f.error() == QFile::NoError;
}

struct Figures {
  double p50 = 0, p99 = 0, worst = 0;
};

Figures Summary(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))]; };
  return {at(0.5), at(0.99), ms.back()};
}

void Report(const char* what, const std::vector<double>& ms, double goal) {
  const Figures f = Summary(ms);
  std::printf("  %-44s %4zu frames: p50 %6.3f ms  p99 %6.3f ms  max %6.3f ms  (goal p99 < %.0f ms: %s)\n", what,
              ms.size(), f.p50, f.p99, f.worst, goal, f.p99 < goal ? "met" : "MISSED");
}

std::vector<double> Frames(int count, const std::function<void(int)>& frame) {
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(count));
  QElapsedTimer t;
  for (int i = 0; i < count; ++i) {
    t.start();
    frame(i);
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  return ms;
}

std::vector<timeline::Row> Rows(int count, double every) {
  std::vector<timeline::Row> rows;
  rows.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    timeline::Row row(35);
    const double time = 1 + i * every;
    row[0] = QStringLiteral("Cue %1").arg(i + 1);
    row[1] = GlobalMethods::TimeCode(time);
    row[32] = platform::Str(time);
    row[33] = QString::number(i % 16);
    rows.push_back(std::move(row));
  }
  return rows;
}

void SetZoom(MIDIEventEdit& editor, int level) {
  editor.ZoomButton1->SetZoomLevel(level);
  editor.SongPart().ZoomChanged();
}

void Measure(MIDIEventEdit& editor) {
  timeline::WaveformCanvas* canvas = editor.WaveformCanvas1;
  timeline::DragCanvas* track = editor.EventTrack1;
  editor.ShowEdit(editor.Rows()->Load(Rows(100, 5.9)), true);
  QApplication::processEvents();
  std::printf("canvas %dx%d, track %dx%d, picture %dx%d, %d markers\n", canvas->width(), canvas->height(),
              track->width(), track->height(), canvas->WavePicture().width(), canvas->WavePicture().height(),
              track->MarkerCount());

  // The playhead timer's tick (30 ms of song a frame) at each zoom, from the song's start.
  for (int zoom : {1, 4, 8, 16, 32}) {
    editor.SongPart().Player()->SetPosition(0);
    SetZoom(editor, zoom);
    editor.ScrollBar1->setValue(0);
    QApplication::processEvents();
    const std::vector<double> ms = Frames(600, [&](int i) {
      editor.SongPart().Player()->SetPosition(0.03 * (i + 1));
      editor.SongPart().RedrawPlayhead();
      track->repaint();
    });
    char what[64];
    std::snprintf(what, sizeof what, "playhead step at zoom %d", zoom);
    Report(what, ms, 8);
  }

  // The scroll bar one line on per frame at zoom 8.
  editor.SongPart().Player()->SetPosition(0);
  SetZoom(editor, 8);
  editor.ScrollBar1->setValue(0);
  QApplication::processEvents();
  const int line = std::max(1, editor.ScrollBar1->singleStep());
  Report("scroll step at zoom 8", Frames(600, [&](int i) {
           editor.ScrollBar1->setValue((i + 1) * line % std::max(1, editor.ScrollBar1->maximum()));
           canvas->repaint();
           track->repaint();
         }),
         8);

  // The zoom control stepping through its levels and back, all changes and
  // by the level changed to (level 1 draws the whole picture again).
  const int levels[] = {1, 4, 8, 16, 32, 16, 8, 4};
  editor.SongPart().Player()->SetPosition(kSongSeconds / 2.0);
  const std::vector<double> zooms = Frames(800, [&](int i) {
    SetZoom(editor, levels[i % 8]);
    canvas->repaint();
    track->repaint();
  });
  Report("zoom change", zooms, 8);
  for (int level : {1, 4, 8, 16, 32}) {
    std::vector<double> to;
    for (size_t i = 0; i < zooms.size(); ++i)
      if (levels[i % 8] == level) to.push_back(zooms[i]);
    char what[64];
    std::snprintf(what, sizeof what, "  of them to zoom %d", level);
    Report(what, to, 8);
  }
}

void MeasureList(MIDIEventEdit& editor) {
  platform::ListBox* list = editor.ListBox2;
  QWidget* port = list->View()->viewport();
  QElapsedTimer t;
  t.start();
  editor.ShowEdit(editor.Rows()->Load(Rows(5000, 0.1)), true);
  const double load = t.nsecsElapsed() / 1e6;
  QApplication::processEvents();
  std::printf("time-code list %dx%d, %d rows (shown from the rows in %.1f ms)\n", port->width(), port->height(),
              list->ListCount(), load);
  Report("full repaint of the list", Frames(300, [&](int) { port->repaint(); }), 16);
  // 1,000 rows selected, a different thousand every frame, shown and painted.
  timeline::TimelineRows& rows = *editor.Rows();
  Report("selection of 1,000 rows through ShowEdit", Frames(300, [&](int i) {
           std::vector<int> chosen(1000);
           const int first = (i % 2) * 500 + (i % 7);
           for (int k = 0; k < 1000; ++k) chosen[static_cast<size_t>(k)] = first + k;
           editor.ShowEdit(rows.SelectRows(chosen));
           port->repaint();
         }),
         16);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  QDir(home.path()).mkpath(QStringLiteral("Documents"));
  QDir(home.path()).mkpath(QStringLiteral(".config"));
  platform::Dialogs::SetResponder(std::make_shared<QuietResponder>());
  const QString song = QDir(home.path()).filePath(QStringLiteral("Ten Minutes.wav"));
  if (!WriteSong(song)) {
    std::printf("could not write the song\n");
    return 1;
  }
  int result = 0;
  {
    auto app = std::make_unique<Main>();
    auto window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    QStringList cells;
    PlaylistRow::MakeWhole(cells);
    cells[PlaylistRow::Song] = QStringLiteral("Ten Minutes");
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(song));
    window->Playlist->AddRow(cells);
    window->Playlist->SetListIndex(0);

    auto* editor = new MIDIEventEdit;
    GlobalMethods::MIDIEditor = editor;
    editor->show();
    QElapsedTimer wait;
    wait.start();
    while (!editor->WaveformCanvas1->WavePictureReady() && wait.elapsed() < 120000) QApplication::processEvents();
    if (!editor->WaveformCanvas1->WavePictureReady() || editor->WaveformCanvas1->WavePicture().isNull()) {
      std::printf("the song's picture was not built\n");
      result = 1;
    } else {
      std::printf("10-minute song loaded in %.1f s\n", wait.elapsed() / 1000.0);
      Measure(*editor);
      MeasureList(*editor);
    }
    delete editor;
    GlobalMethods::PlayListEditor = nullptr;
    window.reset();
    app.reset();
  }
  platform::Dialogs::SetResponder(nullptr);
  return result;
}
