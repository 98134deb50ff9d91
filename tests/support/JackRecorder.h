#pragma once
// A JACK client of our own on a test's server: it records what arrives on its
// two input ports (connected to the program's output) and counts the server's
// xruns. Used by the output's tests and by the benchmarks that play to JACK.
#include <jack/jack.h>

#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

namespace testsupport {

class JackRecorder {
 public:
  // Keeps at most `capacityFrames` frames of interleaved stereo, sized up front:
  // the process callback runs on JACK's real-time thread and must not
  // allocate. 0 records nothing and only counts xruns.
  explicit JackRecorder(int64_t capacityFrames = 0);
  ~JackRecorder();
  JackRecorder(const JackRecorder&) = delete;
  JackRecorder& operator=(const JackRecorder&) = delete;

  // Joins the server and starts taking its periods. False, with Error(), when
  // it cannot. What it recorded stays readable after its server has gone.
  bool Open(const QString& server);
  // Connects our inputs to the first two output ports that are neither the
  // server's own nor ours: the program's output. Empty, or what went wrong.
  QString ConnectToOutput();

  int64_t Frames() const { return frames_.load(); }
  int Xruns() const { return xruns_.load(); }
  // Holds the server's next period up for `microseconds` (our callback
  // busy-waits in it once): longer than a period, the server loses one.
  void StallOnce(int microseconds) { stallUs_.store(microseconds); }
  // When the server told of each xrun, on its clock (microseconds), the
  // first kXrunTimes of them.
  std::vector<int64_t> XrunMicroseconds() const;
  // Periods the server ran since Open (our process callback's calls).
  int64_t Periods() const { return periods_.load(); }
  // The server's period and what it says is its playback latency, in frames.
  int PeriodFrames() const;
  int PlaybackLatencyFrames() const;
  // What arrived from frame `from` of the recording on.
  std::vector<float> Recorded(int64_t from = 0) const;

  // The server's frame time at the start of the period it runs now. Read from
  // another client's process callback, it names the period that client runs
  // in: every client of a period sees the same frame time.
  jack_nframes_t CycleFrameTime() const;
  // Frames recorded in the periods before the one that began at `frameTime`;
  // -1 when that period is not among those recorded.
  int64_t FramesBeforePeriod(jack_nframes_t frameTime) const;
  // When recorded frame `frame` passed through the server: the start of its
  // period on the server's clock (jack_get_time, CLOCK_MONOTONIC on Linux,
  // the steady clock's own), in microseconds, moved on by the frames before
  // it in that period. -1 when the frame is not among those recorded.
  int64_t FrameMicroseconds(int64_t frame) const;
  // The server's clock now, in microseconds.
  int64_t NowMicroseconds() const;
  QString Error() const { return error_; }

 private:
  // Whether the server still answers on its socket.
  bool ServerListens() const;
  static int Process(jack_nframes_t n, void* arg);
  static int Xrun(void* arg);
  jack_client_t* client_ = nullptr;
  jack_port_t* in_[2] = {nullptr, nullptr};
  std::vector<float> buffer_;
  // One entry per period recorded, sized on Open (the process callback must
  // not allocate); `logged_` entries are complete.
  struct PeriodEntry {
    jack_nframes_t frameTime;
    int64_t framesBefore;
    int64_t startMicroseconds;  // the period's start on the server's clock
    int frames;
  };
  std::vector<PeriodEntry> periodLog_;
  std::atomic<int64_t> logged_{0};
  std::atomic<int64_t> frames_{0};
  std::atomic<int64_t> periods_{0};
  std::atomic<int> xruns_{0};
  std::atomic<int> stallUs_{0};
  // The server told of its end. Its own, on the heap: a client left open
  // because its server has gone keeps it, as the JACK library may still
  // tell that client of the end once the recorder is gone.
  std::atomic<bool>* serverGone_ = new std::atomic<bool>(false);
  QString socket_;                        // the server's socket file
  static constexpr int kXrunTimes = 4096;
  int64_t xrunAt_[kXrunTimes] = {};
  QString error_;
};

}  // namespace testsupport
