// The light-show editor's 32 channel faders on a 9600-baud serial line: every
// channel fades 0 to 255 while the song plays. The faders are the editor's
// own (EditorSceneOutput::LightSceneFaders, a 10 ms timer each), on a device
// of the 256 values "0".."255" loaded into the channel value table; a moved
// slider that changed sends its step through the editor's channel output
// (EditorSceneOutput::ChannelSliderValueChanged), as the window's slider
// does. Only the widgets are missing. The song position is a hand clock that
// this program moves along in real time every 10 ms, so the faders' timers
// and the output's timer for held frames run as on the real clock.
//
// The output is the program's own, connected to a pseudo-terminal pair in
// place of the cable; a reader thread at the far end takes the bytes at the
// line's speed (9600 baud, 8 data bits, 2 stop bits: 872.7 bytes a second):
// a few bytes, then a sleep for as long as the line takes to carry them.
// Beside it, the same run with a reference output that writes every frame to
// the line as it comes (what the program did before it held frames back).
//
// Printed per run: the cost of one tick of all 32 faders while they fade,
// with their sends and the output's held frames (p50, p99, max, µs), and of a
// tick after the fade, when only the held frames leave (p99, max);
// the bytes waiting as the program sees them (the port's and the system's
// report, plus the frames held back), sampled at every tick; the backlog the
// far end has still to receive (bytes handed to the line minus bytes read at
// the far end: how far the lights are behind the sliders), its maximum, at
// the end of the fade and two seconds after; and how many frames were
// replaced by a newer value before they were sent; and how many channels the
// far end has at 255 two seconds after the fade. Both frame forms, a
// 1-second and a 5-second fade (goal: tick p99 under 2 ms; the backlog does
// not grow with the length of the fade).
// Run: bench_light_editor_faders [--fade=SECONDS ...] (default: 1 and 5)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "lighting/DeviceFile.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/EditorSceneOutput.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightOutput.h"
#include "lighting/LightOutputState.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kChannels = 32;
constexpr int kTickMs = 10;
constexpr double kAfterSeconds = 2;
// 9600 baud, a start bit, 8 data bits, 2 stop bits.
constexpr double kLineBytesPerSecond = 9600.0 / 11.0;

// The far end of the cable: takes what arrives at the line's speed.
class LineReader {
 public:
  LineReader(int master, bool sevenByteForm)
      : master_(master), sevenByteForm_(sevenByteForm), thread_([this] { Run(); }) {}
  ~LineReader() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  qint64 BytesRead() const { return read_.load(); }
  // The channels (addresses 1-32) whose last value received is `value`;
  // read once the reader has stopped.
  int ChannelsAt(int value) const {
    int n = 0;
    for (int a = 1; a <= kChannels; ++a) n += last_[size_t(a)] == value;
    return n;
  }

 private:
  void Run() {
    Steady::time_point next = Steady::now();
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
      char buffer[8];  // a few bytes at a time, about 9 ms of the line
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      read_ += n;
      for (ssize_t i = 0; i < n; ++i) Take(quint8(buffer[i]));
      next = std::max(next, Steady::now() - std::chrono::milliseconds(1)) +
             std::chrono::microseconds(qint64(double(n) * 1e6 / kLineBytesPerSecond));
      std::this_thread::sleep_until(next);
    }
  }

  // The frames as they arrive: "AAAVVV*" or an address byte and a value byte.
  void Take(quint8 byte) {
    frame_.push_back(char(byte));
    if (sevenByteForm_ ? byte != '*' : frame_.size() < 2) return;
    int address = -1, value = -1;
    if (!sevenByteForm_) {
      address = quint8(frame_[0]);
      value = quint8(frame_[1]);
    } else if (frame_.size() == 7) {
      address = std::atoi(frame_.substr(0, 3).c_str());
      value = std::atoi(frame_.substr(3, 3).c_str());
    }
    if (address >= 0 && address < int(last_.size())) last_[size_t(address)] = value;
    frame_.clear();
  }

  int master_;
  bool sevenByteForm_;
  std::string frame_;
  std::vector<int> last_ = std::vector<int>(256, -1);
  std::atomic<bool> stop_{false};
  std::atomic<qint64> read_{0};
  std::thread thread_;
};

// The reference: every frame written to the line as it comes.
class DirectLightOutput : public LightOutput {
 public:
  explicit DirectLightOutput(platform::SerialPort& port) : port_(port) {}
  void WriteFrames(const QByteArray& frames) override {
    if (port_.Write(frames)) handed += frames.size();
  }
  void WaitUntilSent() override {}
  bool LineBusy() const override { return port_.BytesWaiting() > 0; }
  void SendMIDILight(LightFrames::LightMessage, qint32, qint32) override {}
  qint64 handed = 0;

 private:
  platform::SerialPort& port_;
};

// A DMX device with every value 0-255 (after "Previous" in the table).
DeviceFile::Content DMXDevice() {
  DeviceFile::Content d;
  for (int v = 0; v <= 255; ++v) d.lines.push_back({QString::number(v), QString::number(v)});
  return d;
}

// Two events: every channel at 0, then every channel at 255 with the fade
// time given, both at the song's start.
std::vector<LightEventRow> FadeEvents(int fadeSeconds) {
  std::vector<LightEventRow> events;
  for (int row = 0; row < 2; ++row) {
    QStringList fields;
    for (int f = 0; f < LightEventRow::FileFieldCount; ++f) fields << QString();
    fields[LightEventRow::NameField] = QStringLiteral("Fade");
    fields[LightEventRow::TimeCodeField] = QStringLiteral("00:00:00.00");
    fields[LightEventRow::SecondsField] = QStringLiteral("0");
    for (int c = 0; c < kChannels; ++c) {
      fields[LightEventRow::FirstValueField + c] = row == 0 ? QStringLiteral("0") : QStringLiteral("255");
      fields[LightEventRow::FirstSpeedField + c] = QString::number(row == 0 ? 0 : fadeSeconds);
    }
    events.emplace_back(fields);
  }
  return events;
}

struct Result {
  std::vector<double> tickMicros;
  std::vector<double> pollMicros;  // the clock's move, with the held frames' timer
  qint64 seenMax = 0, seenAtEnd = 0, seenAfter = 0;   // BytesWaiting + held
  qint64 lagMax = 0, lagAtEnd = 0, lagAfter = 0;      // handed - read at the far end
  qint64 sends = 0, replaced = 0, lineWrites = 0, handed = 0;
  int channelsAtEnd = 0;  // channels whose lights show 255 two seconds after the fade
  bool ok = true;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

Result Run(bool sevenByteForm, bool direct, int fadeSeconds) {
  Result r;
  int master = -1, slave = -1;
  char name[256] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    r.ok = false;
    return r;
  }
  termios t{};
  tcgetattr(master, &t);
  cfmakeraw(&t);
  tcsetattr(master, TCSANOW, &t);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

  platform::SerialPort port;
  port.Port().setPortName(QString::fromLocal8Bit(name));
  if (!port.Port().open(QIODevice::ReadWrite)) {
    std::fprintf(stderr, "the port does not open: %s\n", port.Port().errorString().toUtf8().constData());
    r.ok = false;
    return r;
  }
  GlobalMethods::FootControllerHasLumivexCard = sevenByteForm;
  DirectLightOutput reference(port);
  LightOutput::Install(direct ? &reference : nullptr);
  LightOutput::ConnectSerialLine(&port);
  const LightOutput::HeldFrames before = LightOutput::ProgramHeldFrames();

  // The editor's own faders and channel output, without the widgets: the
  // sliders are numbers here, and a slider reports a change only.
  const std::vector<LightEventRow> events = FadeEvents(fadeSeconds);
  const std::vector<double> times{0.0, 0.0};
  const DeviceFile::Content device = DMXDevice();
  std::vector<QHash<QString, int>> dictionaries(kChannels);
  std::vector<int> maximum(kChannels), slider(kChannels);
  for (int c = 0; c < kChannels; ++c) {
    const std::optional<SliderValueHolder::ChannelSetup> setup = SliderValueHolder::LoadDevice(c + 1, device);
    dictionaries[size_t(c)] = setup->steps;
    maximum[size_t(c)] = setup->maximum;
    slider[size_t(c)] = setup->maximum;  // "Previous"
  }
  platform::HandClock& clock = platform::Clock::InstallHandClock(0);
  EditorSceneOutput::LightSceneFaders::Strips strips;
  strips.position = [&clock] { return double(clock.NowMicroseconds()) / 1e6; };
  strips.playing = [] { return true; };
  strips.channelMaximum = [&maximum](int c) { return maximum[size_t(c)]; };
  strips.dictionary = [&dictionaries](int c) { return dictionaries[size_t(c)]; };
  strips.moveChannelSlider = [&](int c, int value) {
    if (value == slider[size_t(c)]) return;
    slider[size_t(c)] = value;
    EditorSceneOutput::ChannelSliderValueChanged(c, maximum[size_t(c)], value);
    ++r.sends;
  };
  EditorSceneOutput::LightSceneFaders faders(std::move(strips));
  for (int c = 0; c < kChannels; ++c) faders.Start(c, events, times, 1, LightEventRow::MaxFadeSpeed);

  LineReader reader(master, sevenByteForm);
  const auto handed = [&] {
    return direct ? reference.handed : LightOutput::ProgramHeldFrames().lineBytes - before.lineBytes;
  };
  const auto sample = [&](qint64& seen, qint64& lag) {
    seen = port.BytesWaiting() + (direct ? 0 : LightOutput::ProgramHeldFrames().bytes);
    lag = handed() - reader.BytesRead();
  };

  const Steady::time_point start = Steady::now();
  bool fading = true;
  qint64 fadeEndTick = -1;
  for (qint64 tick = 1;; ++tick) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(tick * kTickMs));
    const qint64 elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - start).count();
    // The faders' timers (and the output's timer for held frames) fire here.
    const Steady::time_point t0 = Steady::now();
    clock.Set(std::max(clock.NowMicroseconds(), elapsed));
    const double cost = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - t0).count()) / 1000.0;
    if (fading) r.tickMicros.push_back(cost); else r.pollMicros.push_back(cost);
    QCoreApplication::processEvents();  // the port writes what it still holds
    if (fading) {
      bool anyRunning = false;
      for (int c = 0; c < kChannels; ++c) anyRunning = anyRunning || faders.Running(c);
      if (!anyRunning) {
        fading = false;
        fadeEndTick = tick;
      }
    }
    qint64 seen = 0, lag = 0;
    sample(seen, lag);
    r.seenMax = std::max(r.seenMax, seen);
    r.lagMax = std::max(r.lagMax, lag);
    if (tick == fadeEndTick) {
      r.seenAtEnd = seen;
      r.lagAtEnd = lag;
    }
    if (fadeEndTick > 0 && tick == fadeEndTick + qint64(kAfterSeconds * 1000 / kTickMs)) {
      r.seenAfter = seen;
      r.lagAfter = lag;
      break;
    }
  }
  reader.Stop();
  r.channelsAtEnd = reader.ChannelsAt(255);
  const LightOutput::HeldFrames after = LightOutput::ProgramHeldFrames();
  r.replaced = direct ? 0 : after.replaced - before.replaced;
  r.lineWrites = direct ? r.sends : after.lineWrites - before.lineWrites;
  r.handed = handed();
  LightOutput::ConnectSerialLine(nullptr);
  LightOutput::Install(nullptr);
  platform::Clock::UseRealClock();
  port.Port().close();
  ::close(master);
  ::close(slave);
  return r;
}

void Print(const char* form, const char* output, int fadeSeconds, const Result& r) {
  std::printf("%-7s %-6s %2d s | tick us p50 %6.1f p99 %6.1f max %7.1f | after us p99 %5.1f max %6.1f |"
              " seen max %6lld end %6lld +2s %6lld |"
              " behind max %6lld end %6lld (%5.1f s) +2s %6lld (%5.1f s) | sends %5lld replaced %5lld writes %5lld |"
              " at 255 +2s %2d/32\n",
              form, output, fadeSeconds, Percentile(r.tickMicros, 0.5), Percentile(r.tickMicros, 0.99),
              Percentile(r.tickMicros, 1.0), Percentile(r.pollMicros, 0.99), Percentile(r.pollMicros, 1.0),
              (long long)r.seenMax, (long long)r.seenAtEnd, (long long)r.seenAfter,
              (long long)r.lagMax, (long long)r.lagAtEnd, double(r.lagAtEnd) / kLineBytesPerSecond,
              (long long)r.lagAfter, double(r.lagAfter) / kLineBytesPerSecond, (long long)r.sends,
              (long long)r.replaced, (long long)r.lineWrites, r.channelsAtEnd);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> fades;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--fade=", 0) == 0 && std::atoi(arg.c_str() + 7) > 0) {
      fades.push_back(std::atoi(arg.c_str() + 7));
    } else {
      std::fprintf(stderr, "usage: %s [--fade=SECONDS ...]\n", argv[0]);
      return 2;
    }
  }
  if (fades.empty()) fades = {1, 5};
  QCoreApplication app(argc, argv);
  std::printf("32 faders, 0 to 255, 10 ms ticks, 9600 baud 8N2 (%.1f bytes/s) drained at the far end\n"
              "seen: BytesWaiting + held, bytes; behind: handed to the line - read at the far end, bytes"
              " (and seconds of line)\n",
              kLineBytesPerSecond);
  // One short run first, not printed: the first frames of a process pay for
  // what is set up once (the output's timer, the port's buffers).
  bool ok = Run(true, false, 1).ok;
  for (const int fade : fades) {
    for (const bool seven : {true, false}) {
      for (const bool direct : {false, true}) {
        const Result r = Run(seven, direct, fade);
        ok = ok && r.ok;
        Print(seven ? "7-byte" : "2-byte", direct ? "direct" : "held", fade, r);
      }
    }
  }
  return ok ? 0 : 1;
}
