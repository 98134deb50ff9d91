#include "midi/PlayMIDI.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "midi/CoreMIDI.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiSystem.h"
#include "platform/NumberText.h"

namespace MIDIPlayer {

namespace {

double NowMicros() { return double(MidiSystem::HostTimeNs()) / 1000.0; }

bool IsLoop(const QString& mode) { return mode.startsWith(QLatin1String("Loop")); }
bool IsOneShot(const QString& mode) { return mode == QLatin1String("On") || mode == QLatin1String("Off"); }

// The longest the thread sleeps while it waits for the next event.
constexpr double kWaitStep = 1000.0;

}  // namespace

void SendSongMessage(const SongMessage& m, double dueMicros) {
  const auto stamp = quint64(std::max(0.0, dueMicros) * 1000.0);
  switch (m.kind) {
    case kNoteOff:
      CoreMIDI::SendNoteOff(m.data1, m.channel, stamp);
      break;
    case kNoteOn:
      CoreMIDI::SendNoteOn(m.data1, m.data2, m.channel, stamp);
      break;
    case kPolyAftertouch:
      CoreMIDI::SendPolyAfterTouch(m.channel, m.data1, m.data2, stamp);
      break;
    case kControlChange:
      CoreMIDI::SendCtlMsg(m.channel, m.data1, m.data2, stamp);
      break;
    case kProgramChange:
      CoreMIDI::SendPgm(m.channel, m.data1, stamp);
      break;
    case kChannelAftertouch:
      CoreMIDI::SendChannelAT(m.channel, m.data1, stamp);
      break;
    case kPitchWheel:
      CoreMIDI::SendPitchWheel(m.channel, m.data1, m.data2, stamp);
      break;
    default:
      break;
  }
}

int PlayButtonFlashGrey(double nowMicros) {
  const double n = std::round(nowMicros / 100000.0) - 10 * std::round(nowMicros / 1000000.0);
  const double level = (n / 10) * 0.75;
  return int(255 - level * 255);
}

namespace {

template <typename Times>
int FirstEventFrom(const Times& times, double positionSeconds) {
  int start = 0;
  size_t i = 0;
  for (auto it = times.begin(); it != times.end(); ++it, ++i) {
    if (i == 0) continue;  // the placeholder
    if (*it / 1000000.0 >= positionSeconds) break;
    start = int(i);
  }
  return start;
}

}  // namespace

int StartEventAt(const std::vector<double>& times, double positionSeconds) {
  return FirstEventFrom(times, positionSeconds);
}

int StartEventAt(const EventTimes& times, double positionSeconds) { return FirstEventFrom(times, positionSeconds); }

std::optional<QString> FindSongDestination(const std::vector<MidiSystem::Endpoint>& endpoints, const QString& name,
                                           bool lastMatch) {
  std::optional<QString> found;
  for (const MidiSystem::Endpoint& endpoint : endpoints) {
    const QString device = CoreMIDI::GetDeviceNames(endpoint);
    const QString shown = device.isEmpty() ? endpoint.Name : device;
    if (shown.compare(name, Qt::CaseInsensitive) != 0) continue;
    found = endpoint.Id;
    if (!lastMatch) break;
  }
  return found;
}

void PlayingRow::Set(const RowSettings& settings, const QString& endingMode, bool showStopped) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_ = settings;
  endingMode_ = endingMode;
  showStopped_ = showStopped;
}

RowSettings PlayingRow::Settings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings_;
}

QString PlayingRow::EndingMode() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return endingMode_;
}

bool PlayingRow::ShowStopped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return showStopped_;
}

PlayMIDI::PlayMIDI(Host host) : host_(std::move(host)) {
  if (!host_.Sleep)
    host_.Sleep = [](double micros) { std::this_thread::sleep_for(std::chrono::microseconds(qint64(micros))); };
}

PlayMIDI::~PlayMIDI() {
  StopLoopedAudio = true;
  Join();
}

void PlayMIDI::Join() {
  if (thread_.joinable()) thread_.join();
}

void PlayMIDI::Start(const SongStart& start, std::function<void(Ending)> done) {
  Join();
  // Cleared here, not on the thread, so that a stop given right after the
  // start is not lost.
  StopLoopedAudio = false;
  Abort = false;
  std::shared_ptr<const ParsedSong> song = LiveSong();
  thread_ = std::thread([this, start, song, done = std::move(done)] {
    const Ending ending = PlaySong(song, start);
    if (done) done(ending);
  });
}

bool PlayMIDI::KeepSteaming(const SongScheduler& s, const QString& mode) {
  if (Abort) return false;
  if (IsLoop(mode)) return !StopLoopedAudio && !s.PassDone();
  if (s.PassDone()) {
    if (host_.LastEventSent) host_.LastEventSent();
    return false;
  }
  if (StopPlaying) return false;
  return !StopLoopedAudio;
}

void PlayMIDI::Round(SongScheduler& s) {
  const double now = NowMicros();
  const SongScheduler::Step step =
      s.SendNext(now, host_.Settings ? host_.Settings() : RowSettings{}, [this](const SongMessage& m, double due) {
        SendSongMessage(m, due);
        lastSentDue_ = std::max(lastSentDue_, due);
      });
  if (step != SongScheduler::Step::Waiting) return;
  if (host_.MoviePosition) host_.MoviePosition(s.MoviePosition(now, MoviePlayerStartTime));
  host_.Sleep(std::clamp(s.WaitBeforeNext(now), 1.0, kWaitStep));
}

PlayMIDI::Ending PlayMIDI::PlaySong(std::shared_ptr<const ParsedSong> song, const SongStart& start) {
  const auto mode = [this] { return host_.EndingMode ? host_.EndingMode() : QStringLiteral("On"); };
  MIDIIsPlaying = true;
  lastSentDue_ = 0;
  // The song's time 0 is taken first: the set-up messages below go out
  // within the half second the events are sent ahead.
  SongScheduler s(std::move(song), start.startNote, NowMicros(), EarliestStartTime);
  songTimeZero_ = s.ChangeLoopStartTime();
  if (start.resetControllers) CoreMIDI::SendReset();
  // Every channel at full level scaled by the song's volume, through the
  // song's own output so that it comes before the song's first events. The
  // row's channel percentages are in the note velocities already.
  for (int channel = 0; channel < 16; ++channel)
    CoreMIDI::SendCtlMsg(channel, 7, platform::ToInt32(127 * (start.songVolume * 0.01)));
  if (start.sendPreEvents) SendMIDIPreEvents(start.startNote, start.songVolume);

  QString stopAction = mode();
  bool passes = true;
  bool resume = false;  // back into the pass that was being played out
  while (passes) {
    // Passes, until a stop request or, for a song that stops or continues,
    // its last event.
    while (true) {
      if (!resume) {
        if (StopLoopedAudio || Abort) break;
        stopAction = mode();
        if (host_.PassStarting) host_.PassStarting(s.LoopCount() + 1);
        s.BeginPass();
      }
      resume = false;
      while (KeepSteaming(s, stopAction)) {
        stopAction = mode();
        while (KeepSteaming(s, stopAction)) Round(s);
      }
      if (IsOneShot(stopAction)) break;
      // A pass lasts the loop length, even for a song without events.
      while (!StopLoopedAudio && !Abort) {
        const double wait = s.NextPassStart() - SongScheduler::kPacketInterval - NowMicros();
        if (wait <= 0) break;
        host_.Sleep(std::min(wait, kWaitStep));
      }
    }
    passes = false;
    if (Abort) {
      MIDIIsPlaying = false;
      return Ending::EndOfRun;
    }
    stopAction = mode();
    if (host_.ShowStopped && host_.ShowStopped()) break;
    if (stopAction == QLatin1String("LoopGo") || stopAction == QLatin1String("LoopStop")) {
      // Play the rest of the song out; a change of the ending mode meanwhile
      // takes the stop back and the song goes on under the new mode.
      if (host_.PlayingOut) host_.PlayingOut(true);
      while (!s.PassDone() && !Abort) {
        Round(s);
        if (mode() != stopAction) {
          StopLoopedAudio = false;
          stopAction = mode();
          passes = resume = true;
          break;
        }
      }
      if (host_.PlayingOut) host_.PlayingOut(false);
    }
  }
  const bool next = !(host_.ShowStopped && host_.ShowStopped()) &&
                    (stopAction.endsWith(QLatin1String("Go")) || stopAction == QLatin1String("Off"));
  if (next) {
    EarliestStartTime = s.NextBeatTime();
    return Ending::NextSong;
  }
  // Events leave ahead of their time: the run ends when the last one sent
  // has sounded, so that nothing plays after the notes are switched off.
  // At most the packet interval: a clock that stands still ends it too.
  const double longest = lastSentDue_ - NowMicros();
  for (double waited = 0, wait = longest; wait > 0 && waited <= longest; wait = lastSentDue_ - NowMicros()) {
    host_.Sleep(std::min(wait, kWaitStep));
    waited += std::min(wait, kWaitStep);
  }
  if (start.notesOffAtEnd) SendAllMIDINotesOffCM();
  // Cleared only now: whoever waits for the flag knows this player sends no more.
  MIDIIsPlaying = false;
  return Ending::EndOfRun;
}

}  // namespace MIDIPlayer
