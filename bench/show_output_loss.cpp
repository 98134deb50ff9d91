// The audio server lost mid-song, as the musician meets it: the main window
// plays a show to the program's device output on a private JACK server
// (dummy driver, 256-frame period), recorded by a client of ours; the server
// is killed (SIGKILL) or ended (SIGTERM) while a song plays and started again
// under its name, and Play is pressed once the output is back. Measured per
// round, on the steady clock: the server's end to the show's stop and to the
// notice; the server's return (taking clients) to the output open again and
// to the notice that says so; Play to its first sound out of the server; and,
// from the sound the server took, where Play went on against the last sample
// heard before the loss (each frame of the songs names itself). The song goes
// on from where it stopped. Offscreen is enough.
// Run: QT_QPA_PLATFORM=offscreen bench_show_output_loss [--rounds N] (6)
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/ui/AlertWindows.h"
#include "bench/FreshHome.h"
#include "bench/StereoWav.h"
#include "engine/ui/SongVolumePopups.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/media/AudioOutput.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/JackRecorder.h"
#include "tests/support/JackServer.h"
#include "ui/mainwindow/RunWindow.h"
#include "bench/SerialLineEnd.h"

namespace {

using platform::media::kSampleRate;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Turns the event loop until `done`, at most `ms`; false when it never was.
bool Until(const std::function<bool()>& done, int ms = 10000) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (Clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

void Wait(int ms) {
  Until([] { return false; }, ms);
}

// Each frame names itself: the left sample is the frame modulo 20,000, the
// right one the frame over 20,000 (the second song's from 1,000 on).
constexpr int64_t kNameSpan = 20000;
int16_t NameLow(int64_t frame) { return int16_t(1 + frame % kNameSpan); }
int16_t NameHigh(int64_t frame, int song) { return int16_t(-1 - frame / kNameSpan - 1000 * song); }
// The frame a recorded frame names (of the first song); -1 for silence.
int64_t NamedFrame(const std::vector<float>& s, size_t frame) {
  if (s[frame * 2] == 0.0f) return -1;
  const int64_t low = std::lround(double(s[frame * 2]) * 32768.0) - 1;
  const int64_t high = -std::lround(double(s[frame * 2 + 1]) * 32768.0) - 1;
  return high * kNameSpan + low;
}
int64_t LastNamedFrame(const std::vector<float>& s) {
  for (size_t i = s.size() / 2; i-- > 0;)
    if (s[i * 2] != 0.0f) return NamedFrame(s, i);
  return -1;
}
int64_t FirstNamedFrame(const std::vector<float>& s) {
  for (size_t i = 0; i < s.size() / 2; ++i)
    if (s[i * 2] != 0.0f) return NamedFrame(s, i);
  return -1;
}

bool Heard(const testsupport::JackRecorder& recorder, int64_t from) {
  for (float s : recorder.Recorded(from))
    if (s != 0.0f) return true;
  return false;
}

void PrintFigures(const char* what, std::vector<double> v) {
  if (v.empty()) {
    std::printf("  %-52s -\n", what);
    return;
  }
  std::sort(v.begin(), v.end());
  std::printf("  %-52s p50 %7.1f  max %7.1f ms  (%zu)\n", what, v[v.size() / 2], v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 6;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  QTemporaryDir home;
  benchhome::Use(home.path());
  qputenv("QUORVANE_MIDI_BACKEND", "virtual");
  qunsetenv("QUORVANE_NULL_AUDIO");
  QApplication qapp(argc, argv);

  // The server first: the program's output finds it under its name.
  testsupport::JackServer server(256);
  if (!server.Start()) {
    std::printf("Output loss: no JACK server: %s\n", qPrintable(server.Error()));
    return 3;
  }
  platform::media::Output* output = platform::media::DefaultOutput();
  if (output->Status().state != platform::media::OutputState::Open) {
    std::printf("Output loss: the output found no server: %s\n", qPrintable(output->Status().reason));
    return 3;
  }
  // The stage notice's first text, and when it first said so: looked at at
  // each turn of the event loop.
  QString lastNotice;
  Clock::time_point noticeAt{};
  const auto noticeSays = [&](const QString& start) {
    const StageNotice* notice = StageNotice::Open();
    const QString text = notice ? notice->BigText->text() : QString();
    if (text != lastNotice) {
      lastNotice = text;
      noticeAt = Clock::now();
    }
    return lastNotice.startsWith(start);
  };

  Main app;
  auto* window = benchsupport::OpenShowWindow();
  for (int k = 0; k < 2; ++k) {
    const QString path = home.path() + QStringLiteral("/Song %1.wav").arg(k);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(benchshow::StereoWav(int64_t(kSampleRate) * 60, NameLow,
                                     [k](int64_t n) { return NameHigh(n, k); })) < 0)
      return 1;
    f.close();
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(k);
    cells[PlaylistRow::Vol] = QStringLiteral("100");
    cells[PlaylistRow::Tun] = QStringLiteral("+0");
    cells[PlaylistRow::StopOnOff] = QStringLiteral("Off");
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(path));
    window->Playlist->AddRow(cells);
  }
  window->show();
  window->Playlist->SetListIndex(0);
  Wait(1000);

  std::vector<double> stopped, told, reopened, toldBack, firstSound, positionJump, resumeOffset;
  int failed = 0;
  for (int round = 0; round < rounds; ++round) {
    const int signal = round % 2 == 0 ? SIGKILL : SIGTERM;
    auto recorder = std::make_unique<testsupport::JackRecorder>(int64_t(kSampleRate) * 30);
    if (!recorder->Open(server.Name()) || !recorder->ConnectToOutput().isEmpty()) {
      std::printf("round %d: the recorder could not listen\n", round + 1);
      return 3;
    }
    window->PlayButtonPressed();
    if (!Until([&] { return Heard(*recorder, 0); })) {
      std::printf("round %d: the song was never heard\n", round + 1);
      return 3;
    }
    Wait(700);
    lastNotice.clear();
    const Clock::time_point gone = Clock::now();
    server.End(signal);
    const Clock::time_point ended = Clock::now();
    Clock::time_point stop{};
    const bool stops = Until([&] {
      if (window->ShowIsRunning) return false;
      if (stop == Clock::time_point{}) stop = Clock::now();
      return noticeSays(QStringLiteral("The sound output was lost"));
    });
    if (!stops) {
      ++failed;
      std::printf("round %d: the show never stopped with its notice\n", round + 1);
      return 3;
    }
    // The recorder heard the server to its end.
    const int64_t lastHeard = LastNamedFrame(recorder->Recorded());
    recorder.reset();
    stopped.push_back(Ms(gone, stop));
    told.push_back(Ms(gone, noticeAt));
    const double stoppedAt = window->WaveformPlayer1->Position();
    std::printf("round %d (%s): server gone in %.1f ms; show stopped %.1f ms, notice %.1f ms after the signal, "
                "at %.3f s of the song\n",
                round + 1, signal == SIGKILL ? "killed" : "ended", Ms(gone, ended), Ms(gone, stop), Ms(gone, noticeAt),
                stoppedAt);
    Wait(500);

    lastNotice.clear();
    if (!server.Start()) {
      std::printf("round %d: the server did not start again: %s\n", round + 1, qPrintable(server.Error()));
      return 3;
    }
    const Clock::time_point back = Clock::now();
    Clock::time_point open{};
    if (!Until([&] {
          if (open == Clock::time_point{} && output->Status().state == platform::media::OutputState::Open)
            open = Clock::now();
          return noticeSays(QStringLiteral("The sound output is back")) && open != Clock::time_point{};
        })) {
      std::printf("round %d: the output never came back\n", round + 1);
      return 3;
    }
    reopened.push_back(Ms(back, open));
    toldBack.push_back(Ms(back, noticeAt));
    recorder = std::make_unique<testsupport::JackRecorder>(int64_t(kSampleRate) * 30);
    if (!recorder->Open(server.Name()) || !recorder->ConnectToOutput().isEmpty()) {
      std::printf("round %d: the recorder could not listen again\n", round + 1);
      return 3;
    }
    const int64_t mark = recorder->Frames();
    const Clock::time_point play = Clock::now();
    window->PlayButtonPressed();
    if (!Until([&] { return Heard(*recorder, mark); })) {
      std::printf("round %d: Play brought no sound\n", round + 1);
      return 3;
    }
    firstSound.push_back(Ms(play, Clock::now()));
    positionJump.push_back(std::abs(window->SoundingPlayer()->Position() - stoppedAt) * 1000);
    const int64_t resumed = FirstNamedFrame(recorder->Recorded(mark));
    const double offsetMs = double(resumed - (lastHeard + 1)) * 1000.0 / kSampleRate;
    resumeOffset.push_back(std::abs(offsetMs));
    std::printf("round %d: last frame heard %lld, Play went on from %lld: %+.1f ms\n", round + 1,
                (long long)lastHeard, (long long)resumed, offsetMs);
    Wait(300);
    window->StopButtonPressed();
    Wait(300);
    window->Playlist->SetListIndex(window->IndexOfPlayingSong >= 0 ? window->IndexOfPlayingSong : window->Playlist->ListIndex());
  }
  std::printf("sound output lost and back on JACK (256-frame period), %d rounds, killed and ended in turn:\n", rounds);
  PrintFigures("server's signal -> the show stopped", stopped);
  PrintFigures("server's signal -> the notice", told);
  PrintFigures("server taking clients again -> the output open", reopened);
  PrintFigures("server taking clients again -> the notice it is back", toldBack);
  PrintFigures("Play -> its first sound at the server (polled)", firstSound);
  PrintFigures("the song's position at Play's sound vs at the stop", positionJump);
  PrintFigures("Play's first sample vs the one after the last heard (|ms|)", resumeOffset);
  std::printf("rounds that failed: %d\n", failed);
  delete window;
  return failed == 0 ? 0 : 1;
}
