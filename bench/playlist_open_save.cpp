// Opening and saving a 5,000-song playlist in the main window, with every
// song file present: the first open (songs new to the song database, each
// opened for its length and entered), a later open (every song known), and
// the save. The known-songs open also reports the memory the process holds
// after it (resident set, heap in use, the button pictures kept while the
// button view is hidden), and showing the button view over those songs is
// timed with the pictures it keeps. Run: bench_playlist_open_save
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <malloc.h>
#include <memory>

#include "bench/FreshHome.h"
#include "bench/QuietResponder.h"
#include "bench/ShowPlaylist.h"
#include "app/ui/AudioFolderWindow.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "platform/ui/Dialogs.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongDatabase.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

constexpr int kSongs = 5000;

double Megabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

// The resident set of this process now (VmRSS), in bytes.
double ResidentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024.0;
  return 0;
}

// Bytes the allocator has handed out and not had back: what the program
// holds, whatever the allocator keeps for later.
double HeapInUseBytes() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks) + double(info.hblkhd);
}

void ReportMemory(benchmark::State& state, RunWindow& window) {
  state.counters["rss_MB"] = Megabytes(ResidentBytes());
  state.counters["heap_MB"] = Megabytes(HeapInUseBytes());
  state.counters["pictures_MB"] = Megabytes(double(window.ButtonViewCanvas1->PictureBytes()));
}


struct Scene {
  QTemporaryDir home;
  platform::FolderItem playlist;
  std::unique_ptr<Main> app;
  std::unique_ptr<RunWindow> window;

  Scene() {
    benchhome::Use(home.path());
    platform::Dialogs::SetResponder(std::make_shared<QuietResponder>());
    const platform::FolderItem audio(home.path() + QStringLiteral("/Music"));
    audio.CreateAsFolder();
    GlobalMethods::TheAudioFolder = audio;
    playlist = platform::FolderItem(home.path() + QStringLiteral("/Show.pls"));
    benchshow::WriteShow(audio, playlist, kSongs);
    app = std::make_unique<Main>();
    DatabaseModule::CreateNewDatabase();
    DatabaseModule::OpenDatabase();
    window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
  }
  ~Scene() {
    GlobalMethods::PlayListEditor = nullptr;
    window.reset();
    DatabaseModule::CloseDatabase();
    app.reset();
    platform::Dialogs::SetResponder(nullptr);
  }
};

// Made by main() after the application object and dropped before it.
Scene* theScene = nullptr;
Scene& TheScene() { return *theScene; }

// Songs new to the song database: each is opened for its length and entered.
void BM_OpenPlaylistNewSongs(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    scene.window->OpenPlaylist(scene.playlist);
  }
  state.counters["rows"] = scene.window->Playlist->ListCount();
}
BENCHMARK(BM_OpenPlaylistNewSongs)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every song known: the rows come from the song database.
void BM_OpenPlaylistKnownSongs(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.window->OpenPlaylist(scene.playlist);  // enters any song still new
  for (auto _ : state) {
    scene.window->OpenPlaylist(scene.playlist);
  }
  state.counters["rows"] = scene.window->Playlist->ListCount();
  ReportMemory(state, *scene.window);
}
BENCHMARK(BM_OpenPlaylistKnownSongs)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SavePlaylist(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.window->SavePlaylistNoDialog());
  }
}
BENCHMARK(BM_SavePlaylist)->Iterations(5)->Unit(benchmark::kMillisecond);

// The button view over the open playlist, shown and drawn, then the
// playlist view again.
void BM_ShowButtonView(benchmark::State& state) {
  Scene& scene = TheScene();
  RunWindow& window = *scene.window;
  double shownPictures = 0;
  for (auto _ : state) {
    window.ShowButtonView();
    benchmark::DoNotOptimize(window.ButtonViewCanvas1->grab());
    shownPictures = double(window.ButtonViewCanvas1->PictureBytes());
    window.ShowPlaylistView();
  }
  state.counters["shown_pictures_MB"] = Megabytes(shownPictures);
  ReportMemory(state, window);
}
BENCHMARK(BM_ShowButtonView)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  auto scene = std::make_unique<Scene>();
  theScene = scene.get();
  benchmark::RunSpecifiedBenchmarks();
  theScene = nullptr;
  scene.reset();
  benchmark::Shutdown();
  return 0;
}
