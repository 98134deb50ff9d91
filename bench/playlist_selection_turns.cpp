// What a user meets going down a big playlist, as the window's event loop
// sees it: the main window (offscreen) with a list of N songs (short WAV
// files of their own, in folders of 100), the event loop stamped by a timer
// of 1 ms while the keys and clicks come one every 40 ms: the arrow key
// down, a click on a row, Page Down (its selection of the first row shown
// follows 100 ms later), a title typed letter by letter and Tab searching
// again. For each kind, the longest gap between two stamps from its key up
// to the next one is its turn: a time the window could neither draw nor
// answer. Prints p50, p99 and the longest turn of each kind and size.
// --button-view steps through the button view instead: the arrow keys down
// and right, Page Down and a press on a button.
// Run: bench_playlist_selection_turns [--songs=N,N,...] [--steps=N] [--button-view]
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/ShowSettings.h"
#include "bench/FreshHome.h"
#include "bench/QuietResponder.h"
#include "bench/ShowPlaylist.h"
#include "platform/FolderItem.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop for `ms`, stamping it; the longest gap between stamps.
double LongestGapWithin(double ms) {
  double longest = 0;
  double last = NowMs();
  const double end = last + ms;
  QTimer stamper;
  stamper.setTimerType(Qt::PreciseTimer);
  stamper.setInterval(1);
  QObject::connect(&stamper, &QTimer::timeout, [&] {
    const double now = NowMs();
    longest = std::max(longest, now - last);
    last = now;
  });
  stamper.start();
  while (NowMs() < end) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  stamper.stop();
  return std::max(longest, NowMs() - last);
}

struct Figures {
  double p50 = 0, p99 = 0, longest = 0;
};

Figures Summary(std::vector<double> turns) {
  std::sort(turns.begin(), turns.end());
  const auto at = [&](double q) { return turns[std::min(turns.size() - 1, size_t(q * double(turns.size() - 1) + 0.5))]; };
  return {at(0.5), at(0.99), turns.back()};
}

void Key(QWidget* to, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(to, &release);
}

void Click(QTableView* view, int row) {
  view->scrollTo(view->model()->index(row, 2));
  QCoreApplication::processEvents();
  const QPoint at = view->visualRect(view->model()->index(row, 2)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(view->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view->viewport(), &release);
}

void Measure(int songs, int steps, bool buttonView) {
  QTemporaryDir home;
  benchhome::Use(home.path());
  const QByteArray wav = benchshow::SmallWav();
  auto app = std::make_unique<Main>();
  auto window = std::make_unique<RunWindow>();
  GlobalMethods::PlayListEditor = window.get();
  RunWindow& w = *window;
  for (int i = 0; i < songs; ++i) {
    QStringList row = benchshow::WriteSong(home.path() + QStringLiteral("/Music"), i, wav);
    row[PlaylistRow::RowNumber] = QString::number(i + 1);
    row[PlaylistRow::SongLength] = QStringLiteral("0.1");
    row[PlaylistRow::Length] = QStringLiteral("0:00");
    w.Playlist->AddRow(row);
  }
  GlobalMethods::FileValidityCheck = true;
  GlobalMethods::ShowTimeRemaining = true;
  w.resize(1280, 800);
  w.show();
  LongestGapWithin(200);
  QTableView* view = w.Playlist->View();
  w.Playlist->SetListIndex(0);
  LongestGapWithin(100);

  struct Kind {
    const char* name;
    std::function<void(int step)> act;
    double after;  // the event loop's time given to one step
  };
  // The button view takes its keys at the window.
  const std::vector<Kind> buttonKinds = {
      {"arrow down", [&](int) { Key(&w, Qt::Key_Down); }, 40},
      {"arrow right", [&](int) { Key(&w, Qt::Key_Right); }, 40},
      {"page down", [&](int) { Key(&w, Qt::Key_PageDown); }, 160},
      {"button", [&](int step) { w.ButtonViewCanvas1_SongButtonPressed((step * 7919) % songs + 1); }, 40},
  };
  if (buttonView) {
    w.ShowButtonView();
    LongestGapWithin(200);
  }
  const std::vector<Kind> listKinds = {
      {"arrow down", [&](int) { Key(view, Qt::Key_Down); }, 40},
      {"click", [&](int step) { Click(view, (step * 7919) % songs); }, 40},
      {"page down", [&](int) { Key(view, Qt::Key_PageDown); }, 160},
      {"typed title", [&](int step) {
         const QString title = QStringLiteral("song %1").arg((step * 7919) % songs);
         Key(view, title.at(step % title.size()).toUpper().unicode(), title.mid(step % title.size(), 1));
       }, 40},
      {"tab again", [&](int) { Key(view, Qt::Key_Tab, QStringLiteral("\t")); }, 40},
  };
  std::printf("%d songs, %d steps of each kind%s:\n", songs, steps, buttonView ? " in the button view" : "");
  for (const Kind& kind : buttonView ? buttonKinds : listKinds) {
    w.Playlist->SetListIndex(0);
    LongestGapWithin(60);
    std::vector<double> turns;
    for (int step = 0; step < steps; ++step) {
      const double start = NowMs();
      kind.act(step);
      const double own = NowMs() - start;  // the key's own handling, before the loop turns
      turns.push_back(std::max(own, LongestGapWithin(kind.after)));
    }
    const Figures f = Summary(turns);
    std::printf("  %-12s p50 %6.2f ms  p99 %6.2f ms  longest %6.2f ms  (selected row %d)\n", kind.name, f.p50, f.p99,
                f.longest, w.Playlist->ListIndex());
  }
  GlobalMethods::PlayListEditor = nullptr;
  window.reset();
  app.reset();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  platform::Dialogs::SetResponder(std::make_shared<QuietResponder>());
  std::vector<int> sizes{2000, 20000};
  int steps = 100;
  bool buttonView = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--songs=", 0) == 0) {
      sizes.clear();
      for (const QString& n : QString::fromStdString(arg.substr(8)).split(QLatin1Char(','))) sizes.push_back(n.toInt());
    }
    if (arg.rfind("--steps=", 0) == 0) steps = std::stoi(arg.substr(8));
    if (arg == "--button-view") buttonView = true;
  }
  for (const int songs : sizes) Measure(songs, steps, buttonView);
  platform::Dialogs::SetResponder(nullptr);
  return 0;
}
