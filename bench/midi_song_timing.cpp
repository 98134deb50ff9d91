// How exactly a MIDI song's events leave: a dense generated song (16
// channels, 20,000 channel events over 3 minutes, tempo changes along the
// way) played the way the song player plays it, while two other threads keep
// two cores busy. Every event's time of leaving is compared with its ideal
// time, worked out here from the ticks and the tempo map the song was made
// with; printed are p50, p99 and max of the difference, and the events lost
// or duplicated (goal: p99 within 1 ms, none lost or duplicated).
//  - to the Virtual MIDI system on the real clock (the time it records when
//    a message leaves);
//  - through an ALSA queue to a sequencer port of this program that stamps
//    every event on arrival, where /dev/snd/seq opens.
// Run: bench_midi_song_timing [--seconds N] (the song's length, 180 by default;
// the number of events keeps the same density)
#include <alsa/asoundlib.h>
#include <poll.h>

#include <QApplication>
#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "midi/CoreMIDI.h"
#include "midi/MidiSystem.h"
#include "midi/PlayMIDI.h"
#include "midi/SongScheduler.h"
#include "midi/StandardMIDIFile.h"

using MIDIPlayer::ParsedSong;
using MIDIPlayer::RowSettings;
using MIDIPlayer::SongMessage;
using MIDIPlayer::SongScheduler;
using Bytes = std::vector<quint8>;

namespace {

constexpr int kDivision = 480;
constexpr double kFullLength = 180;      // seconds
constexpr int kEventsInFullLength = 20000;
constexpr int kBeatsPerTempo = 8;        // a tempo change every 8 beats


// --- the song -----------------------------------------------------------------

struct TempoChange {
  qint64 tick;
  quint32 micros;  // per quarter note
};

// One channel event of the generated song.
struct GenEvent {
  qint64 tick;
  int status;  // with its channel
  int data1, data2;
};

struct GeneratedSong {
  std::vector<TempoChange> tempos;          // the first at tick 0
  std::vector<std::vector<GenEvent>> tracks;  // one per channel, by tick
  qint64 endTick = 0;
  QByteArray file;
};

// The ideal time of a tick on the tempo map, in microseconds.
double IdealMicros(const std::vector<TempoChange>& tempos, qint64 tick) {
  double t = 0;
  for (size_t i = 0; i < tempos.size() && tempos[i].tick < tick; ++i) {
    const qint64 until = i + 1 < tempos.size() ? std::min(tick, tempos[i + 1].tick) : tick;
    t += double(until - tempos[i].tick) * tempos[i].micros / kDivision;
  }
  return t;
}

void Be(QByteArray& out, quint32 v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(char((v >> (8 * i)) & 0xFF));
}

void Vlq(QByteArray& out, quint32 v) {
  QByteArray b(1, char(v & 0x7F));
  while (v >>= 7) b.prepend(char(0x80 | (v & 0x7F)));
  out.append(b);
}

void AppendTrack(QByteArray& file, const QByteArray& body) {
  file.append("MTrk");
  Be(file, quint32(body.size() + 4), 4);
  file.append(body);
  file.append(QByteArray::fromHex("00FF2F00"));
}

// Format 1: a tempo track, then one track per channel. Notes (on and off in
// pairs) make up nine in ten events; the rest are controller and program
// changes. Fixed seed: every run plays the same song.
GeneratedSong Generate(double seconds, int eventCount) {
  GeneratedSong g;
  const quint32 cycle[] = {500000, 400000, 652174, 461538, 352941, 750000, 545455};
  double t = 0;
  qint64 tick = 0;
  for (size_t i = 0; t < seconds * 1e6; ++i) {
    g.tempos.push_back({tick, cycle[i % std::size(cycle)]});
    tick += qint64(kBeatsPerTempo) * kDivision;
    t += double(kBeatsPerTempo) * g.tempos.back().micros;
  }
  // The tick at which the song's length is reached.
  const TempoChange& last = g.tempos.back();
  g.endTick = last.tick + qint64((seconds * 1e6 - IdealMicros(g.tempos, last.tick)) * kDivision / last.micros);

  std::mt19937 random(20261217);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  g.tracks.resize(16);
  std::vector<std::vector<std::pair<GenEvent, int>>> made(16);  // with the order made, for a stable sort
  int count = 0, serial = 0;
  const int controllers[] = {1, 7, 10, 11, 64, 91, 93};
  while (count < eventCount) {
    const int channel = pick(0, 15);
    const qint64 at = std::uniform_int_distribution<qint64>(0, g.endTick - 1)(random);
    const int roll = pick(0, 99);
    if (roll < 90 && eventCount - count >= 2) {
      const int note = pick(24, 108);
      const qint64 off = std::min(g.endTick, at + pick(30, 960));
      made[size_t(channel)].push_back({{at, 0x90 | channel, note, pick(1, 127)}, serial++});
      made[size_t(channel)].push_back({{off, 0x80 | channel, note, 0}, serial++});
      count += 2;
    } else if (roll < 97 || eventCount - count < 2) {
      made[size_t(channel)].push_back(
          {{at, 0xB0 | channel, controllers[pick(0, int(std::size(controllers)) - 1)], pick(0, 127)}, serial++});
      ++count;
    } else {
      made[size_t(channel)].push_back({{at, 0xC0 | channel, pick(0, 127), 0}, serial++});
      ++count;
    }
  }
  for (int c = 0; c < 16; ++c) {
    auto& list = made[size_t(c)];
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a.first.tick != b.first.tick ? a.first.tick < b.first.tick : a.second < b.second;
    });
    for (const auto& e : list) g.tracks[size_t(c)].push_back(e.first);
  }

  g.file = "MThd";
  Be(g.file, 6, 4);
  Be(g.file, 1, 2);
  Be(g.file, 17, 2);
  Be(g.file, kDivision, 2);
  QByteArray conductor;
  qint64 at = 0;
  for (const TempoChange& c : g.tempos) {
    if (c.tick > g.endTick) break;
    Vlq(conductor, quint32(c.tick - at));
    conductor.append(QByteArray::fromHex("FF5103"));
    Be(conductor, c.micros, 3);
    at = c.tick;
  }
  AppendTrack(g.file, conductor);
  for (const auto& track : g.tracks) {
    QByteArray body;
    at = 0;
    for (const GenEvent& e : track) {
      Vlq(body, quint32(e.tick - at));
      body.append(char(e.status));
      body.append(char(e.data1));
      if ((e.status & 0xF0) != 0xC0) body.append(char(e.data2));
      at = e.tick;
    }
    AppendTrack(g.file, body);
  }
  return g;
}

// What should arrive: every event's message, in the order it is due, with
// its ideal time from the start of the song.
struct Expected {
  Bytes bytes;
  double micros;
};

Bytes BytesOf(const SongMessage& m) {
  Bytes b{quint8(((m.kind + 7) << 4) | m.channel), quint8(m.data1)};
  if (m.kind != MIDIPlayer::kProgramChange && m.kind != MIDIPlayer::kChannelAftertouch) b.push_back(quint8(m.data2));
  return b;
}

std::vector<Expected> ExpectedArrivals(const GeneratedSong& g) {
  // The message an event becomes under a row with the default settings, as
  // the player composes it (note-on velocities are scaled to the volumes).
  const RowSettings settings;
  std::vector<std::pair<qint64, Expected>> all;
  for (const auto& track : g.tracks)
    for (const GenEvent& e : track) {
      ParsedSong one;
      one.MIDIClock.push_back(qint32(e.tick));
      one.EventType.push_back((e.status >> 4) - 7);
      one.Channels.push_back((e.status & 0x0F) + 1);
      one.MIDIParam1.push_back(e.data1);
      one.MIDIParam2.push_back(e.data2);
      const std::optional<SongMessage> m = MIDIPlayer::ComposeMessage(one, 1, settings);
      if (m) all.push_back({e.tick, {BytesOf(*m), IdealMicros(g.tempos, e.tick)}});
    }
  // Equal ticks keep the order of the tracks: the order the file's tracks merge in.
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The player first sets every channel's volume (the song's at 100 %).
  std::vector<Expected> out;
  for (int c = 0; c < 16; ++c) out.push_back({Bytes{quint8(0xB0 | c), 7, 127}, 0});
  for (auto& [tick, e] : all) out.push_back(std::move(e));
  return out;
}

// --- playing ----------------------------------------------------------------

// The song player itself, on its own thread: one pass of a song that stops
// at its end, each event sent through the song output half a second ahead
// of its due time. Returns the time the pass started (host clock,
// microseconds) once the player has ended.
double PlayOnThePlayerThread(const std::shared_ptr<const ParsedSong>& song) {
  MIDIPlayer::PlayMIDI::Host host;
  host.EndingMode = [] { return QStringLiteral("On"); };
  MIDIPlayer::PlayMIDI player(host);
  MIDIPlayer::PlayMIDI::SongStart start;
  start.resetControllers = false;
  std::thread thread([&] { player.PlaySong(song, start); });
  thread.join();
  return player.SongTimeZero();
}

// Two threads of tight arithmetic for as long as the object lives.
class BusyCores {
 public:
  BusyCores() {
    for (int i = 0; i < 2; ++i)
      threads_.emplace_back([this, i] {
        double x = 1.0 + i;
        while (!stop_.load(std::memory_order_relaxed))
          for (int k = 0; k < 100000; ++k) x = x * 1.0000001 + 0.5 - x * 0.0000001;
        sink_ += x;
      });
  }
  ~BusyCores() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<double> sink_{0};
  std::vector<std::thread> threads_;
};

struct Arrival {
  Bytes bytes;
  quint64 timeNs;
};

// Plays the song on its own thread while two cores are busy, then waits
// until the last event is due and a little more. Returns the start.
double PlayWithBusyCores(const std::shared_ptr<const ParsedSong>& song, double lastIdealMicros) {
  BusyCores busy;
  double start = 0;
  start = PlayOnThePlayerThread(song);
  const double until = start + lastIdealMicros + 100000;
  while (MidiSystem::HostTimeNs() / 1000.0 < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return start;
}

// --- the figures --------------------------------------------------------------

// Arrivals are matched to the expected messages by their bytes and order:
// the n-th arrival of some bytes is the n-th event that sends them.
void Report(const char* what, const std::vector<Expected>& expected, const std::vector<Arrival>& arrivals,
            double startMicros) {
  std::map<Bytes, std::vector<double>> due;  // ideal times, in order, by bytes
  for (const Expected& e : expected) due[e.bytes].push_back(e.micros);
  std::map<Bytes, size_t> used;
  std::vector<double> errors;  // nanoseconds, signed
  long duplicated = 0;
  for (const Arrival& a : arrivals) {
    const auto it = due.find(a.bytes);
    size_t& n = used[a.bytes];
    if (it == due.end() || n >= it->second.size()) {
      ++duplicated;
      continue;
    }
    const double ideal = (startMicros + it->second[n++]) * 1000.0;
    errors.push_back(double(a.timeNs) - ideal);
  }
  const long lost = long(expected.size()) - long(errors.size());
  std::vector<double> size(errors.size());
  std::transform(errors.begin(), errors.end(), size.begin(), [](double e) { return std::fabs(e); });
  std::sort(size.begin(), size.end());
  const auto rank = [&](double p) {
    if (size.empty()) return 0.0;
    const size_t k = size_t(std::ceil(p * double(size.size())));
    return size[std::clamp<size_t>(k, 1, size.size()) - 1] / 1e6;
  };
  const long early = long(std::count_if(errors.begin(), errors.end(), [](double e) { return e < 0; }));
  std::printf("%s: %zu of %zu events arrived\n", what, errors.size(), expected.size());
  std::printf("  |time left - ideal time|: p50 %.3f ms, p99 %.3f ms, max %.3f ms (goal p99 <= 1 ms: %s)\n", rank(0.5),
              rank(0.99), size.empty() ? 0.0 : size.back() / 1e6, rank(0.99) <= 1.0 ? "met" : "NOT met");
  std::printf("  lost %ld, duplicated %ld, left before their ideal time %ld\n", lost, duplicated, early);
  std::fflush(stdout);
}

// --- Virtual ------------------------------------------------------------------

void TimeVirtual(const std::shared_ptr<const ParsedSong>& song, const std::vector<Expected>& expected) {
  MidiSystem::SelectBackend(MidiSystem::Backend::Virtual);
  MidiSystem::Virtual::Reset();
  MidiSystem::Virtual::UseRealClock(true);
  const QString name = QStringLiteral("Timing");
  const QString id = MidiSystem::Virtual::AddDestination(name);
  CoreMIDI::CMInitMIDI();
  if (!CoreMIDI::IsSetUp()) {
    std::printf("Virtual MIDI system: the song output could not be set up; skipped\n");
    return;
  }
  CoreMIDI::SetCurrentDest(id);
  const double start = PlayWithBusyCores(song, expected.back().micros);
  MidiSystem::Virtual::UseRealClock(false);
  std::vector<Arrival> arrivals;
  for (const MidiSystem::Virtual::Message& m : MidiSystem::Virtual::Delivered())
    if (m.Destination == name) arrivals.push_back({m.Bytes, m.TimeNs});
  CoreMIDI::ShutDown();
  Report("Virtual MIDI system, real clock", expected, arrivals, start);
}

// --- ALSA -----------------------------------------------------------------------

// A sequencer input port of this program: its events get the real time of
// their arrival from a queue of its own, turned into monotonic-clock times.
class AlsaReceiver {
 public:
  ~AlsaReceiver() {
    Stop();
    if (decoder_) snd_midi_event_free(decoder_);
    if (seq_) snd_seq_close(seq_);
  }

  bool Open(std::string* why) {
    int rc = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    if (rc < 0) {
      seq_ = nullptr;
      *why = std::string("/dev/snd/seq does not open: ") + snd_strerror(rc);
      return false;
    }
    snd_seq_set_client_name(seq_, "Timing receiver");
    queue_ = snd_seq_alloc_named_queue(seq_, "Timing receiver");
    if (queue_ < 0) return Failed(queue_, why);
    snd_seq_port_info_t* info = nullptr;
    snd_seq_port_info_alloca(&info);
    snd_seq_port_info_set_name(info, "in");
    snd_seq_port_info_set_capability(info, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
    snd_seq_port_info_set_type(info, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    snd_seq_port_info_set_timestamping(info, 1);
    snd_seq_port_info_set_timestamp_real(info, 1);
    snd_seq_port_info_set_timestamp_queue(info, queue_);
    if ((rc = snd_seq_create_port(seq_, info)) < 0) return Failed(rc, why);
    port_ = snd_seq_port_info_get_port(info);
    if ((rc = snd_midi_event_new(16, &decoder_)) < 0) return Failed(rc, why);
    snd_midi_event_no_status(decoder_, 1);
    if ((rc = snd_seq_start_queue(seq_, queue_, nullptr)) < 0) return Failed(rc, why);
    snd_seq_drain_output(seq_);
    // The queue's time 0 on the monotonic clock: its time read between two
    // clock readings.
    snd_seq_queue_status_t* status = nullptr;
    snd_seq_queue_status_alloca(&status);
    const quint64 before = MidiSystem::HostTimeNs();
    if ((rc = snd_seq_get_queue_status(seq_, queue_, status)) < 0) return Failed(rc, why);
    const quint64 after = MidiSystem::HostTimeNs();
    const snd_seq_real_time_t* rt = snd_seq_queue_status_get_real_time(status);
    origin_ = (before + after) / 2 - (quint64(rt->tv_sec) * 1000000000ull + rt->tv_nsec);
    reader_ = std::thread([this] { Run(); });
    return true;
  }

  QString Id() const { return QStringLiteral("%1:%2").arg(snd_seq_client_id(seq_)).arg(port_); }
  long Overruns() const { return overruns_; }

  std::vector<Arrival> Stop() {
    if (reader_.joinable()) {
      stop_ = true;
      reader_.join();
    }
    return std::move(arrivals_);
  }

 private:
  bool Failed(int rc, std::string* why) {
    *why = snd_strerror(rc);
    return false;
  }

  void Run() {
    std::vector<pollfd> fds(size_t(snd_seq_poll_descriptors_count(seq_, POLLIN)));
    snd_seq_poll_descriptors(seq_, fds.data(), unsigned(fds.size()), POLLIN);
    while (!stop_) {
      poll(fds.data(), nfds_t(fds.size()), 10);
      for (;;) {
        snd_seq_event_t* ev = nullptr;
        const int rc = snd_seq_event_input(seq_, &ev);
        if (rc == -ENOSPC) {
          ++overruns_;  // the kernel dropped events: they count as lost
          continue;
        }
        if (rc < 0 || !ev) break;
        quint64 at = MidiSystem::HostTimeNs();
        if ((ev->flags & SND_SEQ_TIME_STAMP_MASK) == SND_SEQ_TIME_STAMP_REAL)
          at = origin_ + quint64(ev->time.time.tv_sec) * 1000000000ull + ev->time.time.tv_nsec;
        unsigned char buffer[16];
        snd_midi_event_reset_decode(decoder_);
        const long n = snd_midi_event_decode(decoder_, buffer, sizeof buffer, ev);
        if (n > 0) arrivals_.push_back({Bytes(buffer, buffer + n), at});
      }
    }
  }

  snd_seq_t* seq_ = nullptr;
  snd_midi_event_t* decoder_ = nullptr;
  int port_ = -1;
  int queue_ = -1;
  quint64 origin_ = 0;
  std::atomic<bool> stop_{false};
  long overruns_ = 0;
  std::vector<Arrival> arrivals_;
  std::thread reader_;
};

void TimeAlsa(const std::shared_ptr<const ParsedSong>& song, const std::vector<Expected>& expected) {
  AlsaReceiver receiver;
  std::string why;
  if (!receiver.Open(&why)) {
    std::printf("ALSA sequencer: skipped (%s). Load the snd-seq-dummy module (modprobe snd-seq-dummy) or use a "
                "machine with sound to time an ALSA queue.\n",
                why.c_str());
    return;
  }
  MidiSystem::SelectBackend(MidiSystem::Backend::Alsa);
  CoreMIDI::CMInitMIDI();
  const QString id = receiver.Id();
  const bool listed = std::any_of(CoreMIDI::realDestinations.begin(), CoreMIDI::realDestinations.end(),
                                  [&](const MidiSystem::Endpoint& e) { return e.Id == id; });
  if (!CoreMIDI::IsSetUp() || !listed) {
    std::printf("ALSA sequencer: the song output could not reach this program's port %s; skipped\n",
                id.toUtf8().constData());
    return;
  }
  CoreMIDI::SetCurrentDest(id);
  const double start = PlayWithBusyCores(song, expected.back().micros);
  CoreMIDI::ShutDown();
  const std::vector<Arrival> arrivals = receiver.Stop();
  Report("ALSA sequencer queue", expected, arrivals, start);
  if (receiver.Overruns() > 0) std::printf("  input overruns: %ld\n", receiver.Overruns());
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = kFullLength;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (arg.rfind("--seconds=", 0) == 0) {
      seconds = std::atof(arg.c_str() + 10);
    } else {
      std::fprintf(stderr, "usage: %s [--seconds N]\n", argv[0]);
      return 2;
    }
  }
  if (!(seconds >= 1)) {
    std::fprintf(stderr, "the song must last at least a second\n");
    return 2;
  }
  // An alert of the MIDI set-up needs an application; nothing is shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  const int eventCount = int(std::lround(kEventsInFullLength * seconds / kFullLength));
  const GeneratedSong g = Generate(seconds, eventCount);
  const MIDIPlayer::SMFReadResult read =
      MIDIPlayer::ReadStandardMIDIFile(g.file, MIDIPlayer::ChannelVolumesFromText(QString()));
  if (!read.ok) {
    std::fprintf(stderr, "the generated song does not read: %s\n", read.error.toUtf8().constData());
    return 1;
  }
  const std::vector<Expected> expected = ExpectedArrivals(g);
  // The player sets the 16 channel volumes before the song.
  if (read.song.EventCount() != eventCount || int(expected.size()) != eventCount + 16) {
    std::fprintf(stderr, "the song has %d events, the reader found %d\n", eventCount, read.song.EventCount());
    return 1;
  }
  int tempoChanges = 0;
  for (const TempoChange& c : g.tempos) tempoChanges += c.tick > 0 && c.tick <= g.endTick;
  std::printf("Song: 16 channels, %d channel events over %.1f s (the last at %.1f s), %d tempo changes; two other "
              "threads busy\n",
              eventCount, seconds, expected.back().micros / 1e6, tempoChanges);
  std::fflush(stdout);
  const auto song = std::make_shared<const ParsedSong>(read.song);

  TimeVirtual(song, expected);
  TimeAlsa(song, expected);
  return 0;
}
