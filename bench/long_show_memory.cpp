// How the memory of a long show grows: --songs N WAV songs of --seconds S
// (193 by default; N by default enough for --hours H, 3 unless told), each
// with cue files of a show's size (bench/ShowCueFiles.h: a light-show row
// with a fade, a MIDI cue, a hotkey and a lyric line every half second) and
// a record in the song database, played one after the other by the main
// window (each song ends "Off", the last "On") on the program's device
// output to a private JACK server (dummy driver, 256-frame period), in real
// time: a server that runs its cycles faster (the dummy driver's wait
// shorter than a period) does not play the show faster, the songs still
// take their wall-clock length. Many short songs put as many hand-overs into
// a short run as a long show has, at the same rate of cues a second. The
// light line's far end reads and drops what it gets (a recording of it would
// be the benchmark's own growth: its rate in bytes a second is printed).
// A thread of the benchmark samples, every half second, the process's
// resident set (VmRSS) and the heap in use (mallinfo2: chunks in use and
// mmapped blocks) against the show's time (the server's periods).
// Printed: a row every 10 show minutes; at Play; the means over the show's
// first and last 10 minutes; the least-squares slope per hour over the
// whole show and over its second half (a memory that levels off has the
// second near 0); and the heap in use at each song's start fitted per song.
// With --trim each sample is taken after malloc_trim, so that the resident
// set shows what the program holds, not what the allocator kept.
// Run: bench_long_show_memory [--hours H] [--songs N] [--seconds S] [--trim]
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "bench/FreshHome.h"
#include "bench/JackOutputRun.h"
#include "bench/SerialLineEnd.h"
#include "bench/ShowCueFiles.h"
#include "bench/StereoWav.h"
#include "engine/ui/SongVolumePopups.h"
#include "lighting/LightOutput.h"
#include "midi/MIDIPlayer.h"
#include "midi/MidiSongReader.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/media/AudioOutput.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using platform::media::kSampleRate;

struct Sample {
  double showSeconds;  // the server's time since Play
  int song;            // the song playing then
  double rssMb;
  double heapMb;       // in use: chunks handed out and mmapped blocks
  double freeMb;       // held by the allocator, free
};

double ResidentMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

// Least-squares slope of y over x; 0 with fewer than two points.
double Slope(const std::vector<double>& x, const std::vector<double>& y) {
  const size_t n = x.size();
  if (n < 2) return 0;
  double mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) mx += x[i], my += y[i];
  mx /= double(n);
  my /= double(n);
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < n; ++i) sxy += (x[i] - mx) * (y[i] - my), sxx += (x[i] - mx) * (x[i] - mx);
  return sxx > 0 ? sxy / sxx : 0;
}

}  // namespace

int main(int argc, char** argv) {
  double hours = 3, songSeconds = 193;
  int songs = 0;
  bool trim = false;
  for (int i = 1; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (more && std::strcmp(argv[i], "--hours") == 0) hours = std::max(0.01, std::atof(argv[i + 1]));
    if (more && std::strcmp(argv[i], "--songs") == 0) songs = std::max(2, std::atoi(argv[i + 1]));
    if (more && std::strcmp(argv[i], "--seconds") == 0) songSeconds = std::max(2.0, std::atof(argv[i + 1]));
    trim = trim || std::strcmp(argv[i], "--trim") == 0;
  }
  if (songs == 0) songs = std::max(2, int(std::ceil(hours * 3600 / songSeconds)));
  const int period = benchsupport::JackOutputRun::kPeriodFrames;

  QTemporaryDir home;
  benchhome::Use(home.path());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUORVANE_MIDI_BACKEND", "virtual");
  QApplication qapp(argc, argv);

  benchsupport::JackOutputRun jackRun(0, period, kSampleRate);
  if (!jackRun.StartServer() || !jackRun.OpenOutput()) {
    std::printf("long show memory: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  platform::media::SetDefaultOutput(jackRun.Output());

  Main app;
  auto* window = benchsupport::OpenShowWindow();
  benchsupport::SerialLineEnd line;
  line.KeepFrames(false);
  if (!benchsupport::ConnectLightLine(*window, line)) return 1;
  const platform::FolderItem lyricsFolder(home.path() + QStringLiteral("/Lyric Files"));
  lyricsFolder.CreateAsFolder();
  PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), lyricsFolder);
  MIDIPlayer::MIDIFileDestination = -1;
  MIDIPlayer::InstallMidiSongReader();
  GlobalMethods::TheAudioFolder = platform::FolderItem(home.path());
  DatabaseModule::CreateNewDatabase();
  DatabaseModule::OpenDatabase();
  if (!DatabaseModule::SongDatabase()) {
    std::printf("long show memory: the song database could not be made\n");
    return 3;
  }
  for (int k = 0; k < songs; ++k) {
    const QString title = QStringLiteral("Song %1").arg(k);
    const QString base = home.path() + '/' + title;
    // Each song of its own length and sound, never silent.
    const int64_t frames = int64_t(songSeconds * kSampleRate) + 1237 * k;
    const QByteArray wav = benchshow::StereoWav(frames, [k](int64_t n) {
      return int16_t(2000 + ((n * (k + 3)) % 4000));
    });
    const QString light = base + QStringLiteral(".lsh"), midi = base + QStringLiteral(".mds"),
                  hotkeys = base + QStringLiteral(".hks");
    const double length = double(frames) / kSampleRate;
    if (!benchshow::WriteFile(base + QStringLiteral(".wav"), wav) ||
        !benchshow::WriteFile(light, benchshow::ShowLightShow(length, true, 1 + k % 250, 2 + k % 250)) ||
        !benchshow::WriteFile(midi, benchshow::ShowMidiEvents(length)) ||
        !benchshow::WriteFile(hotkeys, benchshow::ShowHotkeys(length)) || !benchshow::WriteShowLyrics(title, length)) {
      std::fprintf(stderr, "cannot write song %d\n", k);
      return 1;
    }
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = title;
    cells[PlaylistRow::Vol] = QStringLiteral("100");
    cells[PlaylistRow::Tun] = QStringLiteral("+0");
    cells[PlaylistRow::StopOnOff] = k + 1 >= songs ? QStringLiteral("On") : QStringLiteral("Off");
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(base + QStringLiteral(".wav")));
    cells[PlaylistRow::LightshowFilename] = MakeSavedFileReference(platform::FolderItem(light));
    cells[PlaylistRow::MIDIEventsFilename] = MakeSavedFileReference(platform::FolderItem(midi));
    cells[PlaylistRow::HotkeyEventsFilename] = MakeSavedFileReference(platform::FolderItem(hotkeys));
    cells[PlaylistRow::TrackforLyricText] = QStringLiteral("0");
    window->Playlist->AddRow(cells);
    DatabaseModule::SaveSongToDatabase(window->Playlist->ListCount() - 1);
  }
  window->resize(1280, 720);
  window->show();
  window->Playlist->SetListIndex(0);  // loads the first song
  {
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
  }
  if (!jackRun.StartCounting(false)) {
    std::printf("long show memory: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }

  std::atomic<int> playing{0};
  std::atomic<bool> done{false};
  std::mutex samplesMutex;
  std::vector<Sample> samples;
  const auto take = [&] {
    if (trim) malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    const Sample s{double(jackRun.Periods()) * period / kSampleRate, playing.load(), ResidentMb(),
                   double(info.uordblks + info.hblkhd) / 1048576.0, double(info.fordblks) / 1048576.0};
    std::lock_guard<std::mutex> lock(samplesMutex);
    samples.push_back(s);
  };
  take();  // at Play
  const auto wallStart = std::chrono::steady_clock::now();
  window->PlayButtonPressed();
  std::thread sampler([&] {
    while (!done.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      take();
    }
  });
  QEventLoop loop;
  QTimer check;
  int lastStarted = 0;
  QObject::connect(&check, &QTimer::timeout, [&] {
    lastStarted = std::max(lastStarted, window->IndexOfPlayingSong);
    if (window->IndexOfPlayingSong >= 0) playing.store(window->IndexOfPlayingSong);
    if (!window->ShowIsRunning) loop.quit();
  });
  check.start(100);
  // Each song a little longer than the one before (see its frames above).
  double showLength = 0;
  for (int k = 0; k < songs; ++k) showLength += songSeconds + 1237.0 * k / kSampleRate + 0.5;
  QTimer::singleShot(int((showLength + 120) * 1000), &loop, &QEventLoop::quit);
  loop.exec();
  done.store(true);
  sampler.join();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  std::printf("long show memory: %d songs of %.0f s (a show's cues each)%s\n", songs, songSeconds,
              trim ? ", malloc_trim before each sample" : "");
  const double shown = samples.back().showSeconds;
  std::printf("the show played %.1f min of server time in %.1f min; songs started: %d of %d; server xruns: %d; "
              "the light line carried %.0f bytes a second\n",
              shown / 60, wall / 60, lastStarted + 1, songs, jackRun.Xruns(), double(line.Bytes()) / std::max(1.0, wall));
  std::printf("%10s %6s %10s %10s %10s\n", "show min", "song", "RSS MB", "heap MB", "free MB");
  double nextRow = 0;
  for (const Sample& s : samples) {
    if (s.showSeconds + 1e-9 < nextRow) continue;
    std::printf("%10.1f %6d %10.1f %10.1f %10.1f\n", s.showSeconds / 60, s.song, s.rssMb, s.heapMb, s.freeMb);
    nextRow += 600;
  }
  const Sample& last = samples.back();
  std::printf("%10.1f %6d %10.1f %10.1f %10.1f  (the end)\n", last.showSeconds / 60, last.song, last.rssMb,
              last.heapMb, last.freeMb);
  const auto meanOver = [&](double from, double to, double Sample::*field) {
    double sum = 0;
    int n = 0;
    for (const Sample& s : samples)
      if (s.showSeconds >= from && s.showSeconds <= to) sum += s.*field, ++n;
    return n ? sum / n : 0;
  };
  const auto slopeOver = [&](double from, double Sample::*field) {
    std::vector<double> x, y;
    for (const Sample& s : samples)
      if (s.showSeconds >= from) x.push_back(s.showSeconds / 3600), y.push_back(s.*field);
    return Slope(x, y);
  };
  const Sample& first = samples.front();
  for (auto [name, field] : {std::pair{"resident set", &Sample::rssMb}, std::pair{"heap in use", &Sample::heapMb}})
    std::printf("%s: %.1f MB at Play, %.1f over the first 10 min, %.1f over the last 10; %+.1f MB an hour fitted "
                "over the show, %+.1f over its second half\n",
                name, first.*field, meanOver(0, 600, field), meanOver(shown - 600, shown, field), slopeOver(0, field),
                slopeOver(shown / 2, field));
  // The heap at each song's start (its first sample), fitted per song from the third on.
  std::vector<double> x, y;
  int seenSong = -1;
  for (const Sample& s : samples)
    if (s.song != seenSong) {
      seenSong = s.song;
      if (s.song >= 2) x.push_back(s.song), y.push_back(s.heapMb * 1024);
    }
  std::printf("heap in use at each song's start: %+.1f KB a song fitted (songs 2 .. %d)\n", Slope(x, y), seenSong);
  return 0;
}
