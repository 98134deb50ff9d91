// What the audience hears where one song of a show hands over to the next:
// a playlist of short songs, WAV and MP3 in turn, each ending "Off" (go on
// with the next song; the last "On"), played by the main window on the
// program's PortAudio output to a private JACK server (256-frame period,
// dummy driver), while a client of ours records what the output sends. Each
// song is found again, sample for sample, in the recording; printed per
// hand-over is the silence between the last frame of a song and the first
// frame of the next (negative: they overlapped), and the count and extremes
// over the run (goal: 0 frames at every hand-over, the recording there being
// exactly one song followed by the other). With --ending LoopGo every song
// but the last loops ("Loop And Continue") and the stop command is given
// half-way through its second pass: the pass plays out and the next song
// follows it; each song is then found twice in a row (its wrap must be exact
// too) before the next.
// Run: bench_show_handover_gap [--songs N] (12 by default, at least 2)
//                              [--ending Off|LoopGo] [--period FRAMES] (256)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "bench/JackOutputRun.h"
#include "bench/StereoWav.h"
#include "engine/ui/SongVolumePopups.h"
#include "platform/FolderItem.h"
#include "platform/ListBox.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

namespace mediatest {
QByteArray MakeMp3(int64_t frames, int rate);
}

namespace {

using platform::media::kSampleRate;

// Song k's WAV: 16-bit stereo, never silent, its frames told apart from
// every other song's.
QByteArray CountingWav(int k, int64_t frames) {
  return benchshow::StereoWav(frames, [k](int64_t n) { return int16_t(1 + (n * 3 + k * 4111) % 30000); });
}

// The song as the engine decodes it (interleaved stereo).
std::vector<float> Decoded(const QString& path) {
  std::vector<float> all;
  std::shared_ptr<platform::media::Movie> movie = platform::media::Movie::Open(path);
  if (!movie) return all;
  std::unique_ptr<platform::media::AudioSource> source = movie->CreateSource();
  std::vector<float> block(4096 * 2);
  for (int n; source && (n = source->Read(block.data(), 4096)) > 0;) all.insert(all.end(), block.begin(), block.begin() + n * 2);
  return all;
}

// Where frame 0 of `song` lies in `rec` (frames), searched from frame `from`
// on: the song's middle, all but 50 ms at either end, must match exactly.
// -1 when it is not there.
int64_t Find(const std::vector<float>& rec, const std::vector<float>& song, int64_t from) {
  const int64_t n = int64_t(song.size() / 2);
  const int64_t margin = kSampleRate / 20;
  if (n <= 2 * margin) return -1;
  const int64_t recFrames = int64_t(rec.size() / 2);
  for (int64_t at = std::max<int64_t>(from, 0); at + n - margin <= recFrames; ++at) {
    if (rec[size_t(at + margin) * 2] != song[size_t(margin) * 2]) continue;
    bool same = true;
    for (int64_t i = margin * 2; i < (n - margin) * 2 && same; ++i) same = rec[size_t(at * 2 + i)] == song[size_t(i)];
    if (same) return at;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  int songs = 12;
  int period = benchsupport::JackOutputRun::kPeriodFrames;
  QString ending = QStringLiteral("Off");
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--songs") == 0) songs = std::max(2, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--period") == 0) period = std::max(16, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--ending") == 0) ending = QString::fromLatin1(argv[i + 1]);
  }
  const bool loops = ending == QStringLiteral("LoopGo");
  const int passes = loops ? 2 : 1;

  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  QDir(home.path()).mkpath(QStringLiteral("Documents"));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUORVANE_MIDI_BACKEND", "virtual");
  QApplication qapp(argc, argv);

  // Before anything of the program's may set up PortAudio.
  const double seconds = songs * 1.3 * passes + 10;
  benchsupport::JackOutputRun jackRun(int64_t(seconds * kSampleRate), period);
  if (!jackRun.StartServer() || !jackRun.OpenOutput()) {
    std::printf("hand-over gap on JACK: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  platform::media::SetDefaultOutput(jackRun.Output());

  Main app;
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  auto* window = new RunWindow;
  window->WindowIsOpen = true;
  window->VolumeControlWindow = new VolumeSliderPopupWindow(window);
  window->TuningControlWindow = new TunerSliderPopupWindow(window);
  GlobalMethods::PlayListEditor = window;

  // WAV and MP3 in turn, of slightly different lengths, so that the songs'
  // ends fall at different places in the server's periods.
  const QByteArray mp3 = mediatest::MakeMp3(kSampleRate, kSampleRate);
  std::vector<QString> paths;
  std::vector<bool> isMp3;
  for (int k = 0; k < songs; ++k) {
    const bool asMp3 = k % 2 == 1 && !mp3.isEmpty();
    const QString path = home.path() + QStringLiteral("/Song %1.%2").arg(k).arg(asMp3 ? "mp3" : "wav");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(asMp3 ? mp3 : CountingWav(k, kSampleRate + 1237 * k)) < 0) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    f.close();
    paths.push_back(path);
    isMp3.push_back(asMp3);
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(k);
    cells[PlaylistRow::Vol] = QStringLiteral("100");
    cells[PlaylistRow::Tun] = QStringLiteral("+0");
    cells[PlaylistRow::StopOnOff] = k + 1 < songs ? ending : QStringLiteral("On");
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(path));
    window->Playlist->AddRow(cells);
  }
  if (mp3.isEmpty()) std::printf("this FFmpeg has no MP3 encoder: WAV songs only\n");
  window->Playlist->SetListIndex(0);  // loads the first song
  {
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
  }

  if (!jackRun.StartCounting(true)) {
    std::printf("hand-over gap on JACK: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  window->PlayButtonPressed();
  QEventLoop loop;
  QTimer check;
  // A looping song gets its stop half-way through its second pass.
  int stoppedRow = -1;
  QElapsedTimer songClock;
  int playingRow = -1;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (!window->ShowIsRunning) loop.quit();
    if (!loops) return;
    if (window->IndexOfPlayingSong != playingRow) {
      playingRow = window->IndexOfPlayingSong;
      songClock.start();
    }
    if (playingRow >= 0 && playingRow + 1 < songs && stoppedRow != playingRow && songClock.elapsed() > 1500) {
      stoppedRow = playingRow;
      window->StopButtonPressed();
    }
  });
  check.start(loops ? 20 : 100);
  QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
  {
    QEventLoop drain;
    QTimer::singleShot(300, &drain, &QEventLoop::quit);
    drain.exec();
  }
  const int xruns = jackRun.Xruns();
  const std::vector<float> rec = jackRun.Recorder().Recorded();

  std::printf("hand-over gap on the PortAudio output (JACK, %d-frame period): %d songs, WAV and MP3 in turn, "
              "ending \"%s\"\n",
              period, songs, qPrintable(ending));
  jackRun.PrintSetup();
  int64_t from = 0, previousEnd = -1;
  int handOvers = 0, silent = 0, overlapped = 0, exact = 0, unmeasured = 0;
  int64_t most = 0, least = 0;
  std::vector<int64_t> gaps;
  std::vector<float> previous;
  for (int k = 0; k < songs; ++k) {
    const std::vector<float> song = Decoded(paths[size_t(k)]);
    const int64_t at = Find(rec, song, from);
    if (at < 0) {
      // A period the server missed loses sound between the output and our
      // client: the hand-overs on either side of it are not measured.
      std::printf("  song %d (%s) is not whole in the recording: not measured\n", k, isMp3[size_t(k)] ? "MP3" : "WAV");
      ++unmeasured;
      previousEnd = -1;
      continue;
    }
    const int64_t frames = int64_t(song.size() / 2);
    // A looped song's next pass follows its first exactly.
    int64_t end = at + frames;
    for (int pass = 1; pass < passes && k + 1 < songs; ++pass) {
      if (Find(rec, song, end - kSampleRate / 20) != end) {
        std::printf("  song %d's pass %d does not follow its pass before exactly\n", k, pass + 1);
        break;
      }
      end += frames;
    }
    if (previousEnd >= 0) {
      const int64_t gap = at - previousEnd;
      // Exact: the frames around the boundary are the end of the one song
      // and the start of the other, nothing between and nothing added.
      bool same = gap == 0;
      const int64_t span = kSampleRate / 20;
      for (int64_t i = -span; i < span && same; ++i) {
        const float* want = i < 0 ? &previous[size_t(int64_t(previous.size() / 2) + i) * 2] : &song[size_t(i) * 2];
        same = rec[size_t(at + i) * 2] == want[0] && rec[size_t(at + i) * 2 + 1] == want[1];
      }
      std::printf("  %d -> %d (%s -> %s): %+lld frames (%+.2f ms)%s\n", k - 1, k, isMp3[size_t(k - 1)] ? "MP3" : "WAV",
                  isMp3[size_t(k)] ? "MP3" : "WAV", static_cast<long long>(gap), 1000.0 * double(gap) / kSampleRate,
                  same ? ", exact" : "");
      ++handOvers;
      gaps.push_back(gap);
      silent += gap > 0;
      overlapped += gap < 0;
      exact += same;
      most = handOvers == 1 ? gap : std::max(most, gap);
      least = handOvers == 1 ? gap : std::min(least, gap);
    }
    previousEnd = end;
    previous = song;
    from = previousEnd - kSampleRate / 2;
  }
  std::sort(gaps.begin(), gaps.end());
  const int64_t median = gaps.empty() ? 0 : gaps[gaps.size() / 2];
  std::printf("hand-overs: %d; with silence: %d, overlapping: %d, exact: %d; gap from %+lld to %+lld frames "
              "(%+.2f .. %+.2f ms), median %+lld (%+.2f ms); songs not found whole: %d; server xruns during the "
              "show: %d\n",
              handOvers, silent, overlapped, exact, static_cast<long long>(least), static_cast<long long>(most),
              1000.0 * double(least) / kSampleRate, 1000.0 * double(most) / kSampleRate,
              static_cast<long long>(median), 1000.0 * double(median) / kSampleRate, unmeasured, xruns);
  window->StopButtonPressed();
  delete window;
  return 0;
}
