// How long the audience waits for a song after Play: the main window on the
// X display (run under xvfb-run, with QT_QPA_PLATFORM=xcb, best with
// scripts/with-window-manager.sh), its sound on the program's device
// output to a private JACK server (dummy driver, 256-frame period and
// 44,100 Hz unless --period and --rate say), recorded by a client of ours. A thread of the benchmark
// presses Play as a musician does: a real mouse click on the Play button
// through XTest, or the Play pedal's digit written at the far end of a
// pseudo-terminal that stands in for the foot controller's serial line (whose
// far end, as the controller does, takes what the program sends on it); it
// stops the song in the same way before the next press, so that each press
// but the first plays the song the selection moved on to while the one
// before played (loaded by the press, as in a show). Each song starts
// with sound on its first frame and differs from the others, so its first
// sound is the first frame that is not silent after the press. Measured per
// press, on the steady clock (the server's clock is the steady clock's
// own): the press to the moment the server plays that frame out (the start
// of its period, the frames before it in the period, the server's playback
// latency). Printed are p50 and max per way (goal: the click p50 <= 30 ms
// and max <= 50 ms, the pedal no more than 10 ms slower than the click) and
// the parts of the way: the press to its arrival in the program (the button
// release, the pedal byte read), to the song player's Play event, to the
// end of the Play command, and from the Play event to the first sound
// passing through the server (before its playback latency). With
// --show-cues every song has cue files of a show's size (bench/ShowCueFiles.h:
// a light show with a row every half second for five minutes, fading, a lyric
// line every half second, a hotkey sequence) and a record in the song
// database, whose play count Play writes; --stalls prints what the UI thread
// was doing whenever it did not come back to its event loop for 20 ms
// (bench/StallFinder.h).
// Run: QT_QPA_PLATFORM=xcb xvfb-run -a scripts/with-window-manager.sh
//      bench_show_play_latency [--clicks N] (10) [--pedals N] (6) [--period FRAMES] [--rate HZ] [--show-cues]
//      [--stalls]
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "bench/FreshHome.h"
#include "bench/JackOutputRun.h"
#include "bench/ShowCueFiles.h"
#include "bench/StallFinder.h"
#include "bench/StereoWav.h"
#include "engine/ui/SongVolumePopups.h"
#include "footcontroller/PedalMapping.h"
#include "platform/widgets/Canvas.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/SerialPort.h"
#include "platform/SerialPortList.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "tests/support/PtyPair.h"
#include "ui/mainwindow/RunWindow.h"

// Last: Xlib's macros would rename words of the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using platform::media::kSampleRate;

int64_t SteadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Song k: loud from its first frame, told apart from the others.
QByteArray SongWav(int k, int64_t frames) {
  return benchshow::StereoWav(frames, [k](int64_t n) { return int16_t(1000 + (n * 7 + k * 977) % 20000); });
}

// Moments of one press on the steady clock (microseconds); 0: not seen.
struct Press {
  bool pedal = false;
  int64_t pressed = 0;  // the click's release sent, or the pedal digit written
  int64_t arrived = 0;  // the release taken by the Play button, or the digit read
  int64_t playEvent = 0;
  int64_t commandDone = 0;
  int64_t handed = 0;  // the period in which the first sound went to the server
  int64_t heard = 0;   // the first sound out of the server
};

std::mutex pressesMutex;
std::vector<Press> presses;
std::atomic<bool> awaitingPlay{false};

Press* Current() { return presses.empty() ? nullptr : &presses.back(); }

// Stamps the Play button's release, as the program takes it.
class ReleaseWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && awaitingPlay.load()) {
      std::lock_guard<std::mutex> lock(pressesMutex);
      if (Press* p = Current(); p && !p->pedal && p->arrived == 0) p->arrived = SteadyMicroseconds();
    }
    return false;
  }
};

// A real mouse click at a point of the root window.
void Click(Display* dpy, QPoint at, int64_t* releasedAt) {
  XTestFakeMotionEvent(dpy, -1, at.x(), at.y(), CurrentTime);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XFlush(dpy);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  if (releasedAt) *releasedAt = SteadyMicroseconds();
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XFlush(dpy);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void PrintFigures(const char* what, const std::vector<double>& v) {
  if (v.empty()) {
    std::printf("  %-42s -\n", what);
    return;
  }
  std::printf("  %-42s p50 %7.2f  max %7.2f ms  (%zu)\n", what, Percentile(v, 0.5), *std::max_element(v.begin(), v.end()),
              v.size());
}

}  // namespace

int main(int argc, char** argv) {
  int clicks = 10, pedals = 6;
  int period = benchsupport::JackOutputRun::kPeriodFrames;
  int rate = platform::media::kSampleRate;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--clicks") == 0) clicks = std::max(0, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--pedals") == 0) pedals = std::max(0, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--period") == 0) period = std::max(16, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--rate") == 0) rate = std::max(8000, std::atoi(argv[i + 1]));
  }
  bool showCues = false, findStalls = false;
  for (int i = 1; i < argc; ++i) showCues = showCues || std::strcmp(argv[i], "--show-cues") == 0;
  for (int i = 1; i < argc; ++i) findStalls = findStalls || std::strcmp(argv[i], "--stalls") == 0;
  QTemporaryDir home;
  benchhome::Use(home.path());
  qputenv("QUORVANE_MIDI_BACKEND", "virtual");
  QApplication qapp(argc, argv);
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr || QGuiApplication::platformName() != QStringLiteral("xcb")) {
    std::printf("Play latency: needs an X display and QT_QPA_PLATFORM=xcb (run under xvfb-run)\n");
    return 3;
  }
  int ev = 0, er = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(dpy, &ev, &er, &major, &minor)) {
    std::printf("Play latency: the X server has no XTest\n");
    return 3;
  }

  const int songs = clicks + pedals;
  const double seconds = songs * 1.6 + 10;
  benchsupport::JackOutputRun jackRun(int64_t(seconds * rate), period, rate);
  if (!jackRun.StartServer() || !jackRun.OpenOutput()) {
    std::printf("Play latency: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  platform::media::SetDefaultOutput(jackRun.Output());

  testsupport::PtyPair pty;
  platform::FixedSerialPortList ports;
  ports.ports = {{"usbserial-QX7001", pty.PortName()}};
  platform::SerialPortList::Install(&ports);

  Main app;
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  GlobalMethods::LoadButtonMapping();
  auto* window = new RunWindow;
  window->WindowIsOpen = true;
  window->VolumeControlWindow = new VolumeSliderPopupWindow(window);
  window->TuningControlWindow = new TunerSliderPopupWindow(window);
  GlobalMethods::PlayListEditor = window;
  if (showCues) {
    GlobalMethods::TheAudioFolder = platform::FolderItem(home.path());
    DatabaseModule::CreateNewDatabase();
    DatabaseModule::OpenDatabase();
    const platform::FolderItem lyricsFolder(home.path() + QStringLiteral("/Lyric Files"));
    lyricsFolder.CreateAsFolder();
    PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), lyricsFolder);
  }
  for (int k = 0; k < std::max(songs, 2); ++k) {
    const QString path = home.path() + QStringLiteral("/Song %1.wav").arg(k);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(SongWav(k, kSampleRate * 3)) < 0) return 1;
    f.close();
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(k);
    cells[PlaylistRow::Vol] = QStringLiteral("100");
    cells[PlaylistRow::Tun] = QStringLiteral("+0");
    cells[PlaylistRow::StopOnOff] = QStringLiteral("On");
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(path));
    if (showCues) {
      // Five minutes of cues, as a show's song has.
      const QString light = home.path() + QStringLiteral("/Song %1.lsh").arg(k);
      const QString keys = home.path() + QStringLiteral("/Song %1.hks").arg(k);
      if (!benchshow::WriteFile(light, benchshow::ShowLightShow(300, true, 1 + k % 250, 2 + k % 250)) ||
          !benchshow::WriteFile(keys, benchshow::ShowHotkeys(300)) ||
          !benchshow::WriteShowLyrics(cells[PlaylistRow::Song], 300))
        return 1;
      cells[PlaylistRow::LightshowFilename] = MakeSavedFileReference(platform::FolderItem(light));
      cells[PlaylistRow::HotkeyEventsFilename] = MakeSavedFileReference(platform::FolderItem(keys));
    }
    window->Playlist->AddRow(cells);
    if (showCues) DatabaseModule::SaveSongToDatabase(window->Playlist->ListCount() - 1);
  }
  window->resize(1280, 720);
  window->show();
  window->Playlist->SetListIndex(0);
  window->ConnectFootController_Action();
  window->WindowIsActive = true;
  {
    QEventLoop settle;
    QTimer::singleShot(1500, &settle, &QEventLoop::quit);
    settle.exec();
  }
  if (pedals > 0 && !window->PortTest) {
    std::printf("Play latency: the foot controller's line did not open on %s\n", qPrintable(pty.PortName()));
    return 3;
  }
  pty.ReadAvailable(50);  // the fog set-up

  ReleaseWatch releases;
  window->PlayButton->installEventFilter(&releases);
  // The player's Play event and the command's end, chained to the window's own.
  for (platform::media::MoviePlayer* player : {window->WaveformPlayer1, window->MovieLooper2}) {
    if (player == nullptr) continue;
    auto own = player->Play;
    player->Play = [own] {
      {
        std::lock_guard<std::mutex> lock(pressesMutex);
        if (Press* p = Current(); p && awaitingPlay.load() && p->playEvent == 0) p->playEvent = SteadyMicroseconds();
      }
      if (own) own();
    };
  }
  // The pedal digit taken off the line.
  if (window->Serial1) {
    QObject::connect(&window->Serial1->Port(), &QIODevice::readyRead, [] {
      std::lock_guard<std::mutex> lock(pressesMutex);
      if (Press* p = Current(); p && p->pedal && awaitingPlay.load() && p->arrived == 0) p->arrived = SteadyMicroseconds();
    });
  }
  // The Play command has ended when the event loop turns after the Play event.
  QTimer done;
  QObject::connect(&done, &QTimer::timeout, [] {
    std::lock_guard<std::mutex> lock(pressesMutex);
    Press* p = Current();
    if (p && p->playEvent != 0 && p->commandDone == 0) {
      p->commandDone = SteadyMicroseconds();
      awaitingPlay.store(false);
    }
  });
  done.start(0);

  if (!jackRun.StartCounting(true)) {
    std::printf("Play latency: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  const int64_t offsetUs = SteadyMicroseconds() - jackRun.Recorder().NowMicroseconds();
  const QPoint play = window->PlayButton->mapToGlobal(window->PlayButton->rect().center());
  const QPoint stop = window->StopButton->mapToGlobal(window->StopButton->rect().center());

  std::unique_ptr<benchsupport::StallFinder> stalls;
  if (findStalls) stalls = std::make_unique<benchsupport::StallFinder>(20);
  std::atomic<bool> finished{false};
  // The foot controller takes what the program sends on its line (the light
  // show's DMX frames): a far end left unread fills the pty until the
  // program's writes fail and it counts the line as lost.
  std::thread lineReader([&] {
    while (!finished.load()) {
      pty.ReadNow();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::thread driver([&] {
    Display* own = XOpenDisplay(nullptr);
    for (int i = 0; i < songs; ++i) {
      const bool pedal = i >= clicks;
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      {
        std::lock_guard<std::mutex> lock(pressesMutex);
        presses.push_back(Press{});
        presses.back().pedal = pedal;
        awaitingPlay.store(true);
      }
      int64_t at = 0;
      if (pedal) {
        at = SteadyMicroseconds();
        pty.WriteMaster("1");
      } else {
        Click(own, play, &at);
      }
      {
        std::lock_guard<std::mutex> lock(pressesMutex);
        presses.back().pressed = at;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(900));
      if (pedal)
        pty.WriteMaster("1");
      else
        Click(own, stop, nullptr);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    XCloseDisplay(own);
    finished.store(true);
  });
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (finished.load()) loop.quit();
  });
  check.start(50);
  loop.exec();
  driver.join();
  lineReader.join();
  if (stalls) stalls->Stop();

  // Each press's first sound: the first frame that is not silent after it.
  const testsupport::JackRecorder& recorder = jackRun.Recorder();
  const std::vector<float> rec = recorder.Recorded(0);
  const int64_t recFrames = int64_t(rec.size() / 2);
  const int latencyFrames = recorder.PlaybackLatencyFrames();
  int64_t frame = 0;
  int unheard = 0;
  for (Press& p : presses) {
    // Silence before the press's sound: the stop before it has been heard.
    while (frame < recFrames) {
      const int64_t us = recorder.FrameMicroseconds(frame);
      if (us >= 0 && us + offsetUs >= p.pressed) break;
      ++frame;
    }
    while (frame < recFrames && rec[size_t(frame) * 2] == 0.0f) ++frame;
    const int64_t us = frame < recFrames ? recorder.FrameMicroseconds(frame) : -1;
    if (us < 0) {
      ++unheard;
      continue;
    }
    p.heard = us + offsetUs + int64_t(latencyFrames) * 1000000 / rate;
    p.handed = p.heard - int64_t(latencyFrames) * 1000000 / rate;
    // Past the song's sound: the next press is looked for after its stop.
    while (frame < recFrames && rec[size_t(frame) * 2] != 0.0f) ++frame;
  }

  std::printf("Play -> first sound on the device output (JACK, %d-frame period)\n", period);
  jackRun.PrintSetup();
  for (const bool pedal : {false, true}) {
    std::vector<double> total, arrive, toPlay, toDone, toHanded;
    for (const Press& p : presses) {
      if (p.pedal != pedal || p.heard == 0) continue;
      total.push_back(double(p.heard - p.pressed) / 1000);
      if (p.arrived) arrive.push_back(double(p.arrived - p.pressed) / 1000);
      if (p.playEvent) toPlay.push_back(double(p.playEvent - (p.arrived ? p.arrived : p.pressed)) / 1000);
      if (p.commandDone && p.playEvent) toDone.push_back(double(p.commandDone - p.playEvent) / 1000);
      if (p.playEvent) toHanded.push_back(double(p.handed - p.playEvent) / 1000);
    }
    std::printf("%s:\n", pedal ? "pedal Play (the digit written on the line)" : "click on Play (the release sent)");
    PrintFigures("press -> first sound out of the server", total);
    PrintFigures("press -> taken by the program", arrive);
    PrintFigures("taken -> the player's Play event", toPlay);
    PrintFigures("Play event -> the command's end", toDone);
    PrintFigures("Play event -> first sound through the server", toHanded);
  }
  std::printf("presses not heard: %d; server xruns: %d\n", unheard, jackRun.Xruns());
  for (const Press& p : presses)
    std::printf("  %s %8.2f ms (pressed at %lld us, heard at %lld us)\n", p.pedal ? "pedal" : "click",
                p.heard ? double(p.heard - p.pressed) / 1000 : -1.0, static_cast<long long>(p.pressed),
                static_cast<long long>(p.heard));
  if (stalls)
    stalls->Print(20, [&](int64_t at) {
      // The press before the stall.
      const Press* last = nullptr;
      for (const Press& p : presses)
        if (p.pressed <= at + 5000) last = &p;
      char text[96];
      if (last == nullptr) return std::string("before the first press");
      std::snprintf(text, sizeof text, "%+.1f ms from a %s press", double(at - last->pressed) / 1000,
                    last->pedal ? "pedal" : "click");
      return std::string(text);
    });
  window->StopButtonPressed();
  platform::SerialPortList::Install(nullptr);
  delete window;
  XCloseDisplay(dpy);
  return 0;
}
