#include "tests/support/JackRecorder.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define QUORVANE_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUORVANE_TSAN 1
#endif
#endif
#ifdef QUORVANE_TSAN
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

namespace testsupport {

namespace {
// The input ports' buffers lie in the JACK server's shared memory, written by
// the client that plays into them (PortAudio's) and handed on to this one by
// the server's process graph, an order the thread sanitizer cannot see: the
// reads of the copy out of them go unchecked (its writes stay checked).
class PortBufferReads {
 public:
  PortBufferReads() {
#ifdef QUORVANE_TSAN
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
#endif
  }
  ~PortBufferReads() {
#ifdef QUORVANE_TSAN
    AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
#endif
  }
  PortBufferReads(const PortBufferReads&) = delete;
  PortBufferReads& operator=(const PortBufferReads&) = delete;
};
}  // namespace

JackRecorder::JackRecorder(int64_t capacityFrames) : buffer_(size_t(std::max<int64_t>(capacityFrames, 0)) * 2) {}

JackRecorder::~JackRecorder() {
  // A client whose server has gone is left to the process's end: closing it
  // then crashes in the JACK library. The server tells its clients of its
  // end, though not always before it has gone: its socket says so then, and
  // the library's thread may tell this client of the end later still, into
  // the flag left with it (kept for the process's life).
  if (client_ != nullptr && (serverGone_->load() || !ServerListens())) {
    static auto* leftWithClients = new std::vector<std::unique_ptr<std::atomic<bool>>>;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    leftWithClients->emplace_back(serverGone_);
    return;
  }
  if (client_ != nullptr) {
    jack_deactivate(client_);
    jack_client_close(client_);
  }
  delete serverGone_;
}

bool JackRecorder::ServerListens() const {
  const QByteArray path = socket_.toLocal8Bit();
  sockaddr_un address{};
  if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path)) return true;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  // A server killed leaves its socket's file behind, with nobody to answer.
  const bool listens = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return listens;
}

bool JackRecorder::Open(const QString& server) {
  const QByteArray name = server.toUtf8();
  jack_status_t status{};
  client_ = jack_client_open("quorvane-recorder", jack_options_t(JackNoStartServer | JackServerName), &status,
                             name.constData());
  if (client_ == nullptr) {
    error_ = QStringLiteral("could not join the JACK server %1 (status 0x%2)").arg(server).arg(int(status), 0, 16);
    return false;
  }
  // Where the server listens (its default folder), named after it and the user.
  socket_ = QStringLiteral("/dev/shm/jack_%1_%2_0").arg(server).arg(getuid());
  in_[0] = jack_port_register(client_, "in_l", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
  in_[1] = jack_port_register(client_, "in_r", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
  if (in_[0] == nullptr || in_[1] == nullptr) {
    error_ = QStringLiteral("could not register the recorder's ports");
    return false;
  }
  // A period for every one the recording can hold, and a few to spare for
  // the periods that arrive once it is full.
  if (!buffer_.empty()) {
    const int64_t period = std::max<int64_t>(jack_get_buffer_size(client_), 1);
    periodLog_.resize(size_t(int64_t(buffer_.size() / 2) / period + 64));
  }
  jack_set_process_callback(client_, &JackRecorder::Process, this);
  jack_set_xrun_callback(client_, &JackRecorder::Xrun, this);
  jack_on_info_shutdown(
      client_, [](jack_status_t, const char*, void* self) { static_cast<std::atomic<bool>*>(self)->store(true); },
      serverGone_);
  if (jack_activate(client_) != 0) {
    error_ = QStringLiteral("could not activate the recorder");
    return false;
  }
  return true;
}

QString JackRecorder::ConnectToOutput() {
  const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
  std::vector<QByteArray> found;
  for (int i = 0; ports != nullptr && ports[i] != nullptr; ++i) {
    jack_port_t* p = jack_port_by_name(client_, ports[i]);
    if (p != nullptr && (jack_port_flags(p) & JackPortIsPhysical) == 0) found.emplace_back(ports[i]);
  }
  if (ports != nullptr) jack_free(ports);
  if (found.size() != 2) return QStringLiteral("expected the output's 2 ports, found %1").arg(found.size());
  for (int c = 0; c < 2; ++c) {
    if (jack_connect(client_, found[c].constData(), jack_port_name(in_[c])) != 0)
      return QStringLiteral("could not connect %1").arg(QString::fromUtf8(found[c]));
  }
  return {};
}

int JackRecorder::PeriodFrames() const { return client_ != nullptr ? int(jack_get_buffer_size(client_)) : 0; }

int JackRecorder::PlaybackLatencyFrames() const {
  if (client_ == nullptr) return 0;
  const char** ports = jack_get_ports(client_, "^system:playback_", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput);
  int latency = 0;
  if (ports != nullptr && ports[0] != nullptr) {
    jack_latency_range_t range{};
    jack_port_get_latency_range(jack_port_by_name(client_, ports[0]), JackPlaybackLatency, &range);
    latency = int(range.max);
  }
  if (ports != nullptr) jack_free(ports);
  return latency;
}

std::vector<float> JackRecorder::Recorded(int64_t from) const {
  const int64_t end = Frames();
  from = std::clamp<int64_t>(from, 0, end);
  return {buffer_.begin() + from * 2, buffer_.begin() + end * 2};
}

jack_nframes_t JackRecorder::CycleFrameTime() const { return client_ != nullptr ? jack_last_frame_time(client_) : 0; }

int64_t JackRecorder::FramesBeforePeriod(jack_nframes_t frameTime) const {
  // Latest first: the periods asked about are mostly recent ones.
  for (int64_t i = logged_.load() - 1; i >= 0; --i)
    if (periodLog_[size_t(i)].frameTime == frameTime) return periodLog_[size_t(i)].framesBefore;
  return -1;
}

int64_t JackRecorder::FrameMicroseconds(int64_t frame) const {
  const int64_t logged = logged_.load();
  // The entries are in recording order: the last that begins at or before `frame`.
  int64_t lo = 0, hi = logged;
  while (lo < hi) {
    const int64_t mid = (lo + hi) / 2;
    if (periodLog_[size_t(mid)].framesBefore <= frame) lo = mid + 1;
    else hi = mid;
  }
  if (lo == 0) return -1;
  const PeriodEntry& e = periodLog_[size_t(lo - 1)];
  if (frame >= e.framesBefore + e.frames || e.startMicroseconds < 0) return -1;
  const int64_t rate = client_ != nullptr ? int64_t(jack_get_sample_rate(client_)) : 44100;
  return e.startMicroseconds + (frame - e.framesBefore) * 1000000 / rate;
}

int64_t JackRecorder::NowMicroseconds() const { return int64_t(jack_get_time()); }

int JackRecorder::Process(jack_nframes_t n, void* arg) {
  auto* self = static_cast<JackRecorder*>(arg);
  self->periods_.fetch_add(1);
  if (const int stall = self->stallUs_.exchange(0); stall > 0) {
    const jack_time_t until = jack_get_time() + jack_time_t(stall);
    while (jack_get_time() < until) {
    }
  }
  if (self->buffer_.empty()) return 0;
  const auto* l = static_cast<const float*>(jack_port_get_buffer(self->in_[0], n));
  const auto* r = static_cast<const float*>(jack_port_get_buffer(self->in_[1], n));
  const int64_t at = self->frames_.load();
  const int64_t logged = self->logged_.load();
  const int64_t take = std::min<int64_t>(n, int64_t(self->buffer_.size() / 2) - at);
  if (logged < int64_t(self->periodLog_.size())) {
    jack_nframes_t frames = 0;
    jack_time_t start = 0, next = 0;
    float periodUsecs = 0;
    const bool timed = jack_get_cycle_times(self->client_, &frames, &start, &next, &periodUsecs) == 0;
    self->periodLog_[size_t(logged)] = {jack_last_frame_time(self->client_), at,
                                        timed ? int64_t(start) : int64_t(-1), int(take)};
    self->logged_.store(logged + 1);
  }
  {
    const PortBufferReads unseenOrder;
    for (int64_t i = 0; i < take; ++i) {
      self->buffer_[size_t(at + i) * 2] = l[i];
      self->buffer_[size_t(at + i) * 2 + 1] = r[i];
    }
  }
  self->frames_.store(at + take);
  return 0;
}

std::vector<int64_t> JackRecorder::XrunMicroseconds() const {
  const int n = std::min(xruns_.load(), kXrunTimes);
  return {xrunAt_, xrunAt_ + n};
}

int JackRecorder::Xrun(void* arg) {
  auto* self = static_cast<JackRecorder*>(arg);
  // Only this callback writes; the count is raised once the time is in.
  const int n = self->xruns_.load();
  if (n < kXrunTimes) self->xrunAt_[n] = int64_t(jack_get_time());
  self->xruns_.store(n + 1);
  return 0;
}

}  // namespace testsupport
