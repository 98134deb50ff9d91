// Painting the main window's playlist of 5,000 songs at the stage text size
// (28 points) on the offscreen platform: a full repaint of the visible rows,
// repeated, and a scroll from the first row to the last, one row a frame.
// Prints the time of one frame (one visible page painted) as p50, p99 and
// the slowest, for a 1280 x 720 and a 1920 x 1080 window.
// Run: bench_playlist_paint
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/FreshHome.h"
#include "bench/QuietResponder.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "ui/mainwindow/RunWindow.h"
#include "ui/mainwindow/ShellRules.h"

namespace {

constexpr int kSongs = 5000;


// Rows with every kind of cell the painting treats differently: each ending
// mode, each event-file code, long and non-ASCII titles, ratings.
QStringList Row(int i) {
  static const char* endings[] = {"On", "Off", "LoopGo", "LoopStop", "LoopPartialGo", "LoopPartialStop", ""};
  static const QString titles[] = {
      QStringLiteral("Song %1"),
      QStringLiteral("A rather long song title for the number %1 that does not fit its column"),
      QStringLiteral("Ærøskøbing – Ça plane pour moi %1 東京の夜 ♪"),
  };
  QStringList cells;
  PlaylistRow::MakeWhole(cells);
  cells[PlaylistRow::RowNumber] = QString::number(i + 1);
  cells[PlaylistRow::SavedSortOrder] = QString::number(i + 1);
  cells[PlaylistRow::Song] = titles[i % 3].arg(i + 1);
  cells[PlaylistRow::Vol] = QStringLiteral("100");
  cells[PlaylistRow::Tun] = QStringLiteral("+0");
  cells[PlaylistRow::StopOnOff] = QString::fromLatin1(endings[i % 7]);
  if (i & 1) cells[PlaylistRow::LightshowFilename] = QStringLiteral("show");
  if (i & 2) cells[PlaylistRow::MIDIEventsFilename] = QStringLiteral("midi");
  if (i & 4) cells[PlaylistRow::HotkeyEventsFilename] = QStringLiteral("keys");
  cells[PlaylistRow::Length] = QStringLiteral("3:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
  cells[PlaylistRow::FileTypeString] = (i % 5 == 0) ? QStringLiteral("MIDI") : QStringLiteral("MP3");
  cells[PlaylistRow::Rating] = QString::number(i % 6);
  return cells;
}

struct Figures {
  double p50 = 0, p99 = 0, worst = 0;
};

Figures Summary(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))]; };
  return {at(0.5), at(0.99), ms.back()};
}

void Measure(RunWindow& w, int width, int height) {
  w.resize(width, height);
  w.PlayListColumnSetup();
  QApplication::processEvents();
  platform::ListBox* list = w.Playlist;
  QTableView* view = list->View();
  QWidget* port = view->viewport();
  QScrollBar* bar = view->verticalScrollBar();
  const int visible = port->height() / std::max(1, list->DefaultRowHeight()) + 1;

  bar->setValue(0);
  QApplication::processEvents();
  std::vector<double> full;
  QElapsedTimer t;
  for (int i = 0; i < 300; ++i) {
    t.start();
    port->repaint();
    full.push_back(t.nsecsElapsed() / 1e6);
  }
  std::vector<double> scroll;
  for (int row = 0; row <= bar->maximum(); ++row) {
    t.start();
    bar->setValue(row);
    port->repaint();
    scroll.push_back(t.nsecsElapsed() / 1e6);
  }
  const Figures f = Summary(full);
  const Figures s = Summary(scroll);
  std::printf("window %dx%d: list %dx%d, %d rows visible, row height %d\n", width, height, port->width(),
              port->height(), visible, list->DefaultRowHeight());
  std::printf("  full repaint of the visible rows, %zu frames: p50 %.2f ms  p99 %.2f ms  max %.2f ms\n",
              full.size(), f.p50, f.p99, f.worst);
  std::printf("  scrolling top to bottom, %zu frames:        p50 %.2f ms  p99 %.2f ms  max %.2f ms\n",
              scroll.size(), s.p50, s.p99, s.worst);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  QTemporaryDir home;
  benchhome::Use(home.path());
  platform::Dialogs::SetResponder(std::make_shared<QuietResponder>());
  {
    auto app = std::make_unique<Main>();
    auto window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    RunWindow& w = *window;
    // The row height the window's opening gives the stored text size.
    w.Playlist->SetDefaultRowHeight(ShellRules::PlaylistRowHeight(w.PlayListTextSize));
    for (int i = 0; i < kSongs; ++i) w.Playlist->AddRow(Row(i));
    // A song being performed and a selection, so that both bands are drawn.
    w.Show.Start(StartReason::Play);
    w.Show.SetPlayingRow(2);
    w.Playlist->SetListIndex(4);
    w.show();
    QApplication::processEvents();
    std::printf("playlist of %d songs at %d points\n", w.Playlist->ListCount(), w.PlayListTextSize);
    Measure(w, 1280, 720);
    Measure(w, 1920, 1080);
    GlobalMethods::PlayListEditor = nullptr;
    window.reset();
    app.reset();
  }
  platform::Dialogs::SetResponder(nullptr);
  return 0;
}
