// The first start's library view while its scan runs, as the window's event
// loop sees it: the All Songs view built in the background from an audio
// folder of N songs new to the song database (short WAV files in folders of
// 100), the window's event loop stamped by a timer of 1 ms: a gap between
// two stamps is a time the window could neither draw nor answer (1 ms while
// it is idle). Prints, for each size, the longest gap, the 99th percentile, the
// gaps over 50 ms and the time until every row stood; then the same view
// built again, every song now known. The same source builds against an
// earlier tree, to run side by side with it. --stalls prints what the
// window's thread was doing in each turn of 12 ms or more (bench/StallFinder.h).
// --mp3 writes five-minute MP3s of silence instead (4.8 MB each), and first
// checks that the program reads such a song's length right.
// Run: bench_library_scan_turns [--songs=N,N,...] [--runs=N] [--stalls] [--mp3]
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "bench/FreshHome.h"
#include "bench/QuietResponder.h"
#include "bench/ShowPlaylist.h"
#include "bench/StallFinder.h"
#include "platform/FolderItem.h"
#include "platform/media/Media.h"
#include "platform/media/Movie.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SongWrites.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Turns {
  double longest = 0;
  double p99 = 0;
  int over50 = 0;
  double total = 0;
  int rows = 0;
  double longestAtMs = 0;                // when the longest gap began
  std::pair<int, int> longestRows{0, 0};  // the rows shown before and after it
};

// Builds the view and stamps the event loop's turns until it stands.
Turns BuildAndStamp(RunWindow& window) {
  std::vector<double> stamps;
  std::vector<int> rowsAt;
  QTimer stamper;
  stamper.setTimerType(Qt::PreciseTimer);
  stamper.setInterval(1);
  QObject::connect(&stamper, &QTimer::timeout, [&] {
    stamps.push_back(NowMs());
    rowsAt.push_back(window.Playlist->ListCount());
  });
  const double start = NowMs();
  stamps.push_back(start);
  rowsAt.push_back(0);
  stamper.start();
  window.AddEntireLibraryToPlayList();
  while (window.ViewBeingBuilt) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  stamper.stop();
  Turns turns;
  turns.total = NowMs() - start;
  stamps.push_back(NowMs());
  rowsAt.push_back(window.Playlist->ListCount());
  std::vector<double> gaps;
  size_t longestAt = 1;
  for (size_t i = 1; i < stamps.size(); ++i) {
    gaps.push_back(stamps[i] - stamps[i - 1]);
    if (gaps.back() > stamps[longestAt] - stamps[longestAt - 1]) longestAt = i;
  }
  turns.longestAtMs = stamps[longestAt - 1] - start;
  turns.longestRows = {rowsAt[longestAt - 1], rowsAt[longestAt]};
  std::sort(gaps.begin(), gaps.end());
  turns.longest = gaps.back();
  turns.p99 = gaps[std::min(gaps.size() - 1, size_t(double(gaps.size()) * 0.99))];
  turns.over50 = int(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 50; }));
  turns.rows = window.Playlist->ListCount();
  return turns;
}

void Print(const char* what, const Turns& t) {
  std::printf("  %-12s longest gap %6.1f ms (at %.0f ms, rows %d to %d), p99 %5.1f ms, gaps over 50 ms %3d; %d rows in "
              "%.0f ms\n",
              what, t.longest, t.longestAtMs, t.longestRows.first, t.longestRows.second, t.p99, t.over50, t.rows,
              t.total);
}

int64_t SteadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct SongFiles {
  QByteArray bytes = benchshow::SmallWav();
  QString suffix = QStringLiteral("wav");
  const char* name = "WAV files";
};

constexpr int kMp3Seconds = 300;

// The length the program reads of one of the MP3s, against what it holds.
bool Mp3LengthIsRight(const QByteArray& mp3) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/Song.mp3");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(mp3) != mp3.size()) return false;
  file.close();
  const auto movie = platform::media::Movie::Open(path);
  const double seconds = movie ? movie->Duration() : -1;
  std::printf("The program reads a %d s MP3 of this benchmark as %.4f s long.\n", kMp3Seconds, seconds);
  // Within one frame: a decoder may drop its delay at the start.
  return movie && std::abs(seconds - kMp3Seconds) <= 1152.0 / 48000;
}

void Measure(int songs, int runs, bool findStalls, const SongFiles& kind) {
  std::printf("%d songs new to the song database (%s), %d runs:\n", songs, kind.name, runs);
  for (int run = 0; run < runs; ++run) {
    QTemporaryDir home;
    benchhome::Use(home.path());
    const platform::FolderItem audio(home.path() + QStringLiteral("/Music"));
    audio.CreateAsFolder();
    GlobalMethods::TheAudioFolder = audio;
    benchshow::WriteShow(audio, platform::FolderItem(home.path() + QStringLiteral("/Show.pls")), songs, kind.bytes,
                         kind.suffix);
    {
      auto app = std::make_unique<Main>();
      DatabaseModule::CreateNewDatabase();
      DatabaseModule::OpenDatabase();
      // As the program starts: the media libraries load on their own thread
      // 200 ms in.
      static bool loading = false;
      if (!std::exchange(loading, true)) QTimer::singleShot(200, [] { platform::media::LoadLibrariesInBackground(); });
      auto window = std::make_unique<RunWindow>();
      GlobalMethods::PlayListEditor = window.get();
      window->show();
      QCoreApplication::processEvents();
      std::unique_ptr<benchsupport::StallFinder> stalls;
      if (findStalls) stalls = std::make_unique<benchsupport::StallFinder>(12);
      const int64_t firstStart = SteadyMicroseconds();
      Print("first start", BuildAndStamp(*window));
      DatabaseModule::FlushSongWrites();
      const int64_t knownStart = SteadyMicroseconds();
      Print("known songs", BuildAndStamp(*window));
      if (stalls) {
        stalls->Stop();
        stalls->Print(12, [&](int64_t at) {
          char text[80];
          if (at >= knownStart)
            std::snprintf(text, sizeof text, "at +%.1f ms of the known songs' build", double(at - knownStart) / 1000);
          else
            std::snprintf(text, sizeof text, "at +%.1f ms of the first start", double(at - firstStart) / 1000);
          return std::string(text);
        });
      }
      GlobalMethods::PlayListEditor = nullptr;
      window.reset();
      DatabaseModule::CloseDatabase();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::Dialogs::SetResponder(std::make_shared<QuietResponder>());
  std::vector<int> sizes{2000, 20000};
  int runs = 3;
  bool findStalls = false;
  SongFiles kind;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--songs=", 0) == 0) {
      sizes.clear();
      for (const QString& n : QString::fromStdString(arg.substr(8)).split(QLatin1Char(','))) sizes.push_back(n.toInt());
    }
    if (arg.rfind("--runs=", 0) == 0) runs = std::stoi(arg.substr(7));
    if (arg == "--stalls") findStalls = true;
    if (arg == "--mp3") {
      kind.bytes = benchshow::SilentMp3(kMp3Seconds);
      kind.suffix = QStringLiteral("mp3");
      kind.name = "five-minute MP3 files";
    }
  }
  if (kind.suffix == QLatin1String("mp3") && !Mp3LengthIsRight(kind.bytes)) {
    std::fprintf(stderr, "The MP3s are not read as %d s long: not measured.\n", kMp3Seconds);
    return 1;
  }
  for (const int songs : sizes) Measure(songs, runs, findStalls, kind);
  platform::Dialogs::SetResponder(nullptr);
  return 0;
}
