// The program's processor use while it sits idle (nothing playing): starts
// the program with the offscreen platform and a fresh home folder whose
// preferences answer the first start's questions (mailing list, audio
// folder), so that the main window opens and its timers run; lets it settle,
// then reads its processor time (user + system, /proc/<pid>/stat) over a
// measuring window and prints it as a percentage of one core, with how often
// the main thread woke (its voluntary context switches) in that window.
//
// Then the same with each timeline editor open on a song, stopped: the main
// window is made in this process and each editor opened by the main window's
// menu command on its selected song, as the user opens it (the program has no
// way to open an editor from outside); once its wave picture is built (waited
// for in the event loop, which sleeps meanwhile), the event loop runs on the
// real clock while this process's own processor time is read; first with the
// main window alone, for the baseline of this way of measuring. The main thread's share (the windows and their timers)
// is printed apart from the other threads' (on a machine without a sound
// card, the stand-in audio output's thread). Goal: under 0.2 % of a core
// with an editor open.
// Run: bench_idle_cpu [--program=PATH] [--settle=SECONDS] [--seconds=SECONDS]
//                     [--no-program] [--no-editors]
#include <sys/resource.h>

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "bench/ProgramRun.h"
#include "bench/QuietResponder.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "lighting/ConfigStore.h"
#include "lighting/ui/LightShowEditor.h"
#include "lyrics/ui/LyricEdit.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/ui/Dialogs.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/mainwindow/RunWindow.h"

using benchrun::CpuTicks;
using benchrun::MainThreadWakeUps;

namespace {

// A 60-second mono song of a quiet tone.
bool WriteSong(const QString& path) {
  constexpr quint32 kRate = 22050, kFrames = 60 * kRate;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QDataStream out(&f);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + kFrames * 2);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << kRate << quint32(kRate * 2) << quint16(2) << quint16(16);
  out.writeRawData("data", 4);
  out << quint32(kFrames * 2);
  for (quint32 i = 0; i < kFrames; ++i) out << qint16((i / 50) % 2 ? 3000 : -3000);
  return f.error() == QFileDevice::NoError;
}

// This process's processor time (all threads), in seconds.
double OwnCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Processor time of each thread of a process ("self" or its id), in clock
// ticks, with its name.
std::map<std::string, std::pair<std::string, long long>> ThreadTicks(const std::string& process = "self") {
  std::map<std::string, std::pair<std::string, long long>> threads;
  const std::string base = "/proc/" + process + "/task/";
  const QDir tasks(QString::fromStdString(base));
  for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const long long ticks = benchrun::CpuTicksIn(base + tid.toStdString() + "/stat");
    std::ifstream comm(base + tid.toStdString() + "/comm");
    std::string name;
    std::getline(comm, name);
    if (ticks >= 0) threads[tid.toStdString()] = {name, ticks};
  }
  return threads;
}

// Runs the event loop for `seconds` on the real clock.
void RunFor(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

// What each named thread but `mainTid` spent between two readings, as
// " name x.xxx %" parts, and the main thread's seconds.
std::string OtherThreads(const std::map<std::string, std::pair<std::string, long long>>& before,
                         const std::map<std::string, std::pair<std::string, long long>>& after,
                         const std::string& mainTid, double elapsed, double& mainCpu) {
  std::string others;
  std::map<std::string, double> byName;
  for (const auto& [tid, thread] : after) {
    const auto was = before.find(tid);
    const long long spent = thread.second - (was == before.end() ? 0 : was->second.second);
    const double seconds = double(spent) / double(sysconf(_SC_CLK_TCK));
    if (tid == mainTid) mainCpu = seconds;
    else if (spent > 0) byName[thread.first] += seconds;
  }
  for (const auto& [name, seconds] : byName) {
    char part[96];
    std::snprintf(part, sizeof part, " %s %.3f %%", name.c_str(), 100.0 * seconds / elapsed);
    others += part;
  }
  return others;
}

// Runs the event loop for `settle` seconds, then measures `seconds` of it.
void MeasureHere(const char* what, double settle, double seconds) {
  RunFor(settle);
  const pid_t self = getpid();
  const double before = OwnCpuSeconds();
  const long long wakesBefore = MainThreadWakeUps(self);
  const auto threadsBefore = ThreadTicks();
  QElapsedTimer wall;
  wall.start();
  RunFor(seconds);
  const double cpu = OwnCpuSeconds() - before;
  const long long wakes = MainThreadWakeUps(self) - wakesBefore;
  const double elapsed = wall.nsecsElapsed() / 1e9;
  // The main thread is the windows'; the others (the audio output's) are named apart.
  double mainCpu = 0;
  const std::string others = OtherThreads(threadsBefore, ThreadTicks(), std::to_string(self), elapsed, mainCpu);
  std::printf("%-22s %.3f %% of a core (main thread %.3f %%, woke %.1f times a second)%s%s\n", what,
              100.0 * cpu / elapsed, 100.0 * mainCpu / elapsed, double(wakes) / elapsed,
              others.empty() ? "" : "; other threads:", others.c_str());
}

// The editor that the main window's menu item `command` opens on its
// selected song, measured once its picture is built.
template <class Editor>
int MeasureEditor(RunWindow& window, const char* command, const char* name, double settle, double seconds) {
  window.HandleMenuCommand(QString::fromLatin1(command), 0);
  QPointer<Editor> editor;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<Editor*>(w); e && e->isVisible()) editor = e;
  if (!editor) {
    std::printf("%-22s %s opened no editor\n", name, command);
    return 1;
  }
  // The picture is built in the background: the event loop waits for it,
  // asleep between looks, for at most a minute.
  {
    QEventLoop wait;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      if (!editor || editor->WaveformCanvas1->WavePictureReady()) wait.quit();
    });
    look.start(50);
    QTimer::singleShot(60000, &wait, &QEventLoop::quit);
    wait.exec();
  }
  if (!editor || !editor->WaveformCanvas1->WavePictureReady()) {
    std::printf("%-22s did not open on the song\n", name);
    delete editor.data();
    return 1;
  }
  MeasureHere(name, settle, seconds);
  editor->WindowNeedsSaving = false;
  delete editor.data();
  return 0;
}

// The main window with a song selected, then each editor open on it in turn.
int MeasureEditors(const QString& home, const QString& song, double settle, double seconds) {
  QDir(home).mkpath(QStringLiteral("Documents/Devices"));
  PrefsStore::SetPrefFolderItem(QStringLiteral("DeviceFolder"),
                                platform::FolderItem(QDir(home).filePath(QStringLiteral("Documents/Devices"))));
  ConfigStore::InitOpenConfig();
  platform::Dialogs::SetResponder(std::make_shared<QuietResponder>());
  int result = 0;
  {
    Main app;
    auto window = std::make_unique<RunWindow>();
    window->WindowIsOpen = true;
    GlobalMethods::PlayListEditor = window.get();
    QStringList cells;
    PlaylistRow::MakeWhole(cells);
    cells[PlaylistRow::Song] = QStringLiteral("Idle Song");
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(song));
    window->Playlist->AddRow(cells);
    window->Playlist->SetListIndex(0);
    window->show();
    MeasureHere("main window alone", settle, seconds);

    result |= MeasureEditor<Window1>(*window, "LightsBuildLightshow", "light-show editor", settle, seconds);
    result |= MeasureEditor<MIDIEventEdit>(*window, "MIDIBuildMIDIEvents", "MIDI events editor", settle, seconds);
    result |= MeasureEditor<LyricEdit>(*window, "LyricsEditLyrics", "lyrics editor", settle, seconds);
    result |= MeasureEditor<HotkeyEventEdit>(*window, "HotkeysBuildHotkeyEvents", "hotkey events editor", settle,
                                             seconds);
    GlobalMethods::PlayListEditor = nullptr;
  }
  platform::Dialogs::SetResponder(nullptr);
  return result;
}

int MeasureProgram(const std::string& program, double settle, double seconds) {
  const pid_t pid = benchrun::Start(program);
  if (pid == 0) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  const std::string process = std::to_string(pid);
  const long long before = CpuTicks(pid);
  const long long wakesBefore = MainThreadWakeUps(pid);
  const auto threadsBefore = ThreadTicks(process);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long long after = CpuTicks(pid);
  const long long wakesAfter = MainThreadWakeUps(pid);
  const auto threadsAfter = ThreadTicks(process);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchrun::Stop(pid);
  if (before < 0 || after < 0) {
    std::fprintf(stderr, "the program ended before the measurement did\n");
    return 1;
  }
  const double cpu = double(after - before) / double(sysconf(_SC_CLK_TCK));
  double mainCpu = 0;
  const std::string others = OtherThreads(threadsBefore, threadsAfter, process, wall, mainCpu);
  std::printf("idle: %.3f s of processor time in %.1f s = %.3f %% of a core (main thread %.3f %%, %zu threads)%s%s\n",
              cpu, wall, 100.0 * cpu / wall, 100.0 * mainCpu / wall, threadsAfter.size(),
              others.empty() ? "" : "; other threads:", others.c_str());
  if (wakesBefore >= 0 && wakesAfter >= 0)
    std::printf("main thread woke %.1f times a second\n", double(wakesAfter - wakesBefore) / wall);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = QUORVANE_PROGRAM;
  double settle = 10, seconds = 30;
  bool runProgram = true, runEditors = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--program=", 0) == 0) program = arg.substr(10);
    if (arg.rfind("--settle=", 0) == 0) settle = std::stod(arg.substr(9));
    if (arg.rfind("--seconds=", 0) == 0) seconds = std::stod(arg.substr(10));
    if (arg == "--no-program") runProgram = false;
    if (arg == "--no-editors") runEditors = false;
  }
  benchrun::ProgramHome home;
  if (!home.Prepare()) {
    std::fprintf(stderr, "cannot write the preferences\n");
    return 1;
  }
  // In the audio folder: the program's library views hold it.
  const QString song = QDir(home.Path()).filePath(QStringLiteral("Documents/Idle Song.wav"));
  if (!WriteSong(song)) {
    std::fprintf(stderr, "cannot write the song\n");
    return 1;
  }
  if (runProgram && MeasureProgram(program, settle, seconds) != 0) return 1;
  if (!runEditors) return 0;
  QApplication qapp(argc, argv);
  return MeasureEditors(home.Path(), song, settle, seconds);
}
