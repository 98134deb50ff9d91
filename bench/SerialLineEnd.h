#pragma once
// The other end of the program's serial line for the show benchmarks, the
// steady clock they time everything on, and that clock against the JACK
// server's.
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <mutex>
#include <thread>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "engine/ui/SongVolumePopups.h"
#include "footcontroller/FootControllerConnection.h"
#include "lighting/LightOutput.h"
#include "lighting/LightOutputState.h"
#include "platform/SerialPort.h"
#include "tests/support/JackRecorder.h"
#include "ui/mainwindow/RunWindow.h"

namespace benchsupport {

inline int64_t SteadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The other end of the program's serial line: a pseudo-terminal whose slave
// end the main window's port opens; a thread reads the master end and notes
// when each light frame was complete there: the seven-byte form ("aaavvv*")
// or, given `twoByteFrames`, the two-byte form (address, value), in pairs
// from the first byte. Given a speed in bytes a second, it reads no faster
// than a real line of that speed carries (a pty has none of its own), so
// what the program writes beyond it queues.
class SerialLineEnd {
 public:
  struct Frame {
    int address;
    int value;
    int64_t at;  // steady clock, microseconds
  };
  explicit SerialLineEnd(double bytesPerSecond = 0, bool twoByteFrames = false)
      : bytesPerSecond_(bytesPerSecond), twoByteFrames_(twoByteFrames) {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    name_ = QString::fromLocal8Bit(name);
    thread_ = std::thread([this] { Run(); });
  }
  ~SerialLineEnd() {
    quit_ = true;
    if (thread_.joinable()) thread_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  QString PortName() const { return name_; }
  std::vector<Frame> Frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
  }
  int64_t Bytes() const { return bytes_.load(); }
  // Whether the frames read are kept for Frames() (on by default); a long
  // run that only counts bytes lets them go.
  void KeepFrames(bool keep) { keep_.store(keep); }

 private:
  void Run() {
    QByteArray pending;
    const bool paced = bytesPerSecond_ > 0;
    auto next = std::chrono::steady_clock::now();
    bool dry = true;
    while (!quit_.load()) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, paced ? 5 : 50) <= 0 || (p.revents & POLLIN) == 0) continue;
      char buffer[4096];
      // At a line's speed a few bytes at a time: about 9 ms of a 9600-baud
      // line, 1 ms of a 230,400-baud one.
      const size_t chunk = paced ? std::clamp<size_t>(size_t(bytesPerSecond_ / 1000), 8, 64) : sizeof buffer;
      const ssize_t n = read(master_, buffer, chunk);
      if (n <= 0) continue;
      const int64_t now = SteadyMicroseconds();
      bytes_ += n;
      if (keep_.load()) pending.append(buffer, int(n));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (; twoByteFrames_ && pending.size() >= 2; pending.remove(0, 2))
          frames_.push_back({quint8(pending[0]), quint8(pending[1]), now});
        int at;
        while (!twoByteFrames_ && (at = pending.indexOf('*')) >= 0) {
          const QByteArray frame = pending.left(at);
          pending.remove(0, at + 1);
          if (frame.size() == 6) frames_.push_back({frame.left(3).toInt(), frame.mid(3).toInt(), now});
        }
      }
      if (paced) {
        // A line never idles while bytes wait for it: a sleep that ran long
        // is made up for, and only a line that ran dry starts afresh.
        const auto steadyNow = std::chrono::steady_clock::now();
        if (dry && next < steadyNow) next = steadyNow;
        next += std::chrono::microseconds(int64_t(double(n) * 1e6 / bytesPerSecond_));
        int left = 0;
        dry = ioctl(master_, FIONREAD, &left) != 0 || left == 0;
        std::this_thread::sleep_until(next);
      }
    }
  }
  double bytesPerSecond_;
  bool twoByteFrames_;
  int master_ = -1, slave_ = -1;
  QString name_;
  std::atomic<bool> quit_{false};
  std::atomic<int64_t> bytes_{0};
  std::atomic<bool> keep_{true};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Frame> frames_;
};


// The steady clock and the JACK server's own, read together.
struct ClockPair {
  int64_t steady = 0, server = 0;
  int64_t offset() const { return steady - server; }
};
inline ClockPair ReadClocks(const testsupport::JackRecorder& recorder) {
  std::vector<std::pair<int64_t, ClockPair>> reads;  // (the read's span, the pair)
  for (int i = 0; i < 15; ++i) {
    const int64_t a = SteadyMicroseconds();
    const int64_t j = recorder.NowMicroseconds();
    const int64_t b = SteadyMicroseconds();
    reads.push_back({b - a, {(a + b) / 2, j}});
  }
  return std::min_element(reads.begin(), reads.end(), [](auto& x, auto& y) { return x.first < y.first; })->second;
}

// The main window as the show benchmarks drive it: open, with its volume
// and tuning pop-ups, and the one the program's routines reach. The caller
// holds the `Main` it runs under.
inline RunWindow* OpenShowWindow() {
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  auto* window = new RunWindow;
  window->WindowIsOpen = true;
  window->VolumeControlWindow = new VolumeSliderPopupWindow(window);
  window->TuningControlWindow = new TunerSliderPopupWindow(window);
  GlobalMethods::PlayListEditor = window;
  return window;
}

// The light interface on the window's serial line, whose other end is
// `line`: channel n at address n, as the connection sets it up for a
// controller of `kind` (the light interface card's, 230,400 baud, by
// default), in that kind's form and with its line settings; Kind::None
// keeps the port's own settings with the seven-byte form. False when the
// line cannot be opened.
inline bool ConnectLightLine(RunWindow& window, const SerialLineEnd& line,
                             FootControllerConnection::Kind kind = FootControllerConnection::Kind::WithCard) {
  GlobalMethods::FootControllerHasLumivexCard = kind != FootControllerConnection::Kind::WithoutCard;
  for (int ch = 1; ch <= 32; ++ch) App()->Channel[size_t(ch)] = ch;
  if (kind != FootControllerConnection::Kind::None)
    FootControllerConnection::ApplySettings(window.Serial1->Port(), FootControllerConnection::SettingsFor(kind));
  window.Serial1->Port().setPortName(line.PortName());
  if (!window.Serial1->Port().open(QIODevice::ReadWrite)) {
    std::fprintf(stderr, "cannot open the serial line %s\n", qPrintable(line.PortName()));
    return false;
  }
  LightOutput::ConnectSerialLine(window.Serial1);
  return true;
}

}  // namespace benchsupport
