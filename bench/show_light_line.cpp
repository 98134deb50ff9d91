// The show's light rows on the foot controller's serial line: how many bytes
// a second the light sender writes, and how long after its time each row
// reaches the light interface. The main window's own cue list and 35 ms light
// sender run on the real clock; a row fires as the show fires it, by
// selecting it in the light cue list at its time. The program's own output
// writes to a pseudo-terminal pair in place of the cable, set up as the
// connection sets up the line of each controller:
//  - card: the controller with the light interface card, 230,400 baud, a
//    start bit, 8 data bits, 1 stop bit (23,040 bytes a second), seven-byte
//    frames;
//  - plain: the controller without it, 9600 baud, 8 data bits, 2 stop bits
//    (872.7 bytes a second), two-byte frames.
// A thread at the far end reads it either as fast as it comes ("free") or at
// the speed of the line ("line"): a few bytes, then a sleep for as long as
// the line takes to carry them.
//
// Two shows, every channel a DMX channel:
//  - fade: a row every 0.5 s; channel 2 fades between 0 and 255 over 1 s, so
//    a fade always runs; the other channels go at once to values of the row's
//    own.
//  - chase: 4 rows a second, every channel at once to values of the row's own.
// Each row is told apart at the far end by channel 1 (its number modulo 256)
// and channel 32 (its number divided by 256); the row has arrived once both
// have (channel 32's frame is the last of the row's pass).
//
// Printed per show, line and far end: the bytes a second handed to the line
// (the output's count) and read at the far end; the light latency (the
// row's time to its frames read at the far end), p50, p99 and max, and its
// mean over the first and the last tenth of the run (a latency that grows is
// a line that carries less than it is given); the rows whose frames never
// arrived (a later row came first). The latency counts the row's whole pass:
// 10 ms of the card's line, 73 ms of the plain one. Goal: a latency that does
// not grow with the length of the show; on the card's line within a pass or
// two; on the plain line, where the chase asks for more than the line
// carries, within about half a second.
// Run: bench_show_light_line [--seconds N] (60 by default; every show on
// both lines, read at the line's speed, each run a process of its own), or
// one run: bench_show_light_line --show=fade|chase --line=card|plain
// --far-end=free|line [--seconds N]
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/ShowCueList.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "engine/ui/SongVolumePopups.h"
#include "footcontroller/FootControllerConnection.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightOutput.h"
#include "lighting/LightOutputState.h"
#include "platform/widgets/ListBox.h"
#include "platform/SerialPort.h"
#include "ui/mainwindow/RunWindow.h"
#include "bench/FreshHome.h"
#include "bench/SerialLineEnd.h"

namespace {

// The bytes a second of each controller's line.
constexpr double kCardBytesPerSecond = 230400.0 / 10.0;
constexpr double kPlainBytesPerSecond = 9600.0 / 11.0;

// Row number -> when its frames were first complete at the far end: a row
// has arrived once channel 1's frame and then channel 32's have.
std::map<int, int64_t> Arrivals(const std::vector<benchsupport::SerialLineEnd::Frame>& frames) {
  std::map<int, int64_t> arrivals;
  int low = -1;
  for (const auto& f : frames) {
    if (f.address == 1) low = f.value;
    if (f.address == 32 && low >= 0) {
      arrivals.emplace(f.value * 256 + low, f.at);
      low = -1;
    }
  }
  return arrivals;
}

// A light cue row of the list: the 32 values and speeds.
QStringList CueRow(const std::vector<int>& values, const std::vector<int>& speeds) {
  QStringList cells;
  for (int c = 0; c < LightEventRow::CueListColumns; ++c) cells << QString();
  cells[LightEventRow::NameField] = QStringLiteral("Row");
  for (int c = 0; c < LightEventRow::Channels; ++c) {
    cells[LightEventRow::FirstValueField + c] = QString::number(values[size_t(c)]);
    cells[LightEventRow::FirstSpeedField + c] = QString::number(speeds[size_t(c)]);
  }
  cells[LightEventRow::SecondsField] = QStringLiteral("0");
  return cells;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

double Mean(const std::vector<double>& v, size_t from, size_t to) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = from; i < std::min(to, v.size()); ++i, ++n) sum += v[i];
  return n ? sum / double(n) : 0;
}

int RunOne(int argc, char** argv, const std::string& show, bool card, bool atLineSpeed, double seconds) {
  QTemporaryDir home;
  benchhome::Use(home.path());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUORVANE_MIDI_BACKEND", "virtual");
  QApplication qapp(argc, argv);

  const double lineBytesPerSecond = card ? kCardBytesPerSecond : kPlainBytesPerSecond;
  benchsupport::SerialLineEnd line(atLineSpeed ? lineBytesPerSecond : 0, !card);
  if (line.PortName().isEmpty()) {
    std::fprintf(stderr, "no pseudo-terminal for the serial line\n");
    return 1;
  }
  Main app;
  auto* window = benchsupport::OpenShowWindow();
  using FootControllerConnection::Kind;
  if (!benchsupport::ConnectLightLine(*window, line, card ? Kind::WithCard : Kind::WithoutCard)) return 1;
  window->Show.Start(StartReason::Play);

  const bool fade = show == "fade";
  const double period = fade ? 0.5 : 0.25;
  const int rows = int(seconds / period);
  for (int r = 0; r < rows; ++r) {
    std::vector<int> values(32), speeds(32, 0);
    for (int c = 0; c < 32; ++c) values[size_t(c)] = (c * 37 + r * 11) % 256;
    values[0] = r % 256;
    values[31] = r / 256;
    if (fade) {
      values[1] = r % 2 ? 0 : 255;
      speeds[1] = 1;
    }
    window->LightShowSequence->AddRow(LightCueRowOf(CueRow(values, speeds)));
  }

  std::vector<int64_t> fired(size_t(rows), 0);
  const LightOutput::HeldFrames before = LightOutput::ProgramHeldFrames();
  const int64_t start = benchsupport::SteadyMicroseconds() + 200000;
  int next = 0;
  QTimer pace;
  pace.setTimerType(Qt::PreciseTimer);
  pace.setInterval(1);
  QObject::connect(&pace, &QTimer::timeout, [&] {
    const int64_t now = benchsupport::SteadyMicroseconds();
    // One row a turn, at its time, as the show's loop fires its cues.
    if (next < rows && now >= start + int64_t(next * period * 1e6)) {
      fired[size_t(next)] = now;
      window->LightShowSequence->SetListIndex(next);
      ++next;
    }
    // The run ends a few seconds after the last row, for what is still on the line.
    if (next >= rows && now >= start + int64_t((seconds + 3) * 1e6)) qapp.quit();
  });
  pace.start();
  qapp.exec();
  const int64_t farBytes = line.Bytes();
  const LightOutput::HeldFrames after = LightOutput::ProgramHeldFrames();
  const std::map<int, int64_t> arrivals = Arrivals(line.Frames());

  std::vector<double> latency;  // ms, in row order
  int lost = 0;
  for (int r = 0; r < rows; ++r) {
    const auto found = arrivals.find(r);
    if (found == arrivals.end()) {
      ++lost;
      continue;
    }
    latency.push_back(double(found->second - fired[size_t(r)]) / 1000.0);
  }
  const double written = double(after.lineBytes - before.lineBytes) / seconds;
  const double read = double(farBytes) / (seconds + 3);
  const size_t tenth = std::max<size_t>(1, latency.size() / 10);
  std::printf("%-5s %-5s far end %-4s %3.0f s, %4d rows | written %7.1f bytes/s (%5.3f x the line), read %7.1f"
              " bytes/s | latency ms p50 %7.1f p99 %7.1f max %7.1f, first tenth %7.1f, last tenth %7.1f | rows"
              " never arrived %d\n",
              show.c_str(), card ? "card" : "plain", atLineSpeed ? "line" : "free", seconds, rows, written,
              written / lineBytesPerSecond, read, Percentile(latency, 0.5), Percentile(latency, 0.99),
              Percentile(latency, 1.0), Mean(latency, 0, tenth),
              Mean(latency, latency.size() - std::min(tenth, latency.size()), latency.size()), lost);
  std::fflush(stdout);
  LightOutput::ConnectSerialLine(nullptr);
  window->Serial1->Port().close();
  delete window;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string show, lineKind, farEnd;
  double seconds = 60;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--show=", 7) == 0) show = argv[i] + 7;
    else if (std::strncmp(argv[i], "--line=", 7) == 0) lineKind = argv[i] + 7;
    else if (std::strncmp(argv[i], "--far-end=", 10) == 0) farEnd = argv[i] + 10;
    else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::max(5.0, std::atof(argv[++i]));
    else {
      std::fprintf(stderr, "usage: %s [--show=fade|chase --line=card|plain --far-end=free|line] [--seconds N]\n",
                   argv[0]);
      return 2;
    }
  }
  if (!show.empty() || !lineKind.empty() || !farEnd.empty()) {
    if ((show != "fade" && show != "chase") || (lineKind != "card" && lineKind != "plain") ||
        (farEnd != "free" && farEnd != "line")) {
      std::fprintf(stderr, "--show is fade or chase, --line card or plain, --far-end free or line\n");
      return 2;
    }
    return RunOne(argc, argv, show, lineKind == "card", farEnd == "line", seconds);
  }
  QCoreApplication qapp(argc, argv);
  std::printf("light rows, 32 DMX channels, on the card's line (230,400 baud 8N1, %.0f bytes/s, seven-byte"
              " frames) and the plain controller's (9600 baud 8N2, %.1f bytes/s, two-byte frames)\n",
              kCardBytesPerSecond, kPlainBytesPerSecond);
  std::fflush(stdout);
  int worst = 0;
  for (const char* s : {"fade", "chase"}) {
    for (const char* l : {"card", "plain"}) {
      // One main window a process: each run is a process of its own.
      const int status = QProcess::execute(QString::fromLocal8Bit(argv[0]),
                                           {QStringLiteral("--show=") + QLatin1String(s),
                                            QStringLiteral("--line=") + QLatin1String(l),
                                            QStringLiteral("--far-end=line"), QStringLiteral("--seconds"),
                                            QString::number(seconds)});
      if (status != 0) std::printf("the %s run on the %s line did not end normally (%d)\n", s, l, status);
      std::fflush(stdout);
      worst = std::max(worst, status < 0 ? 3 : status);
    }
  }
  return worst;
}
