/*
 * Turns the events of a parsed song into channel messages stamped with clock times and hands them
 * over one at a time. BeginPass raises the pass count and rewinds the position; SendNext then
 * takes the event there, times it with DueTime, shapes it with ComposeMessage and moves on until
 * PassDone. The waiting, looping and chaining times come from the same position, pass count and
 * loop length.
 */
#include "midi/SongScheduler.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"

namespace MIDIPlayer {

namespace {

// Field n (from 1) of a comma-joined text; "" when it has none.
QString Field(const QString& text, int n) {
  const QStringList fields = text.split(QLatin1Char(','));
  return n >= 1 && n <= fields.size() ? fields[n - 1] : QString();
}

constexpr int kDrumChannel = 10;

}  // namespace

std::optional<SongMessage> ComposeMessage(const ParsedSong& song, int k, const RowSettings& settings) {
  // EventCount() is itself a valid index, because the tables hold a dummy entry at 0; that entry
  // has kind 0 and ends up giving no message.
  if (k < 0 || k > song.EventCount()) return std::nullopt;
  const int c = song.Channels[size_t(k)];
  if (!settings.enabledTracks.isEmpty() && Field(settings.enabledTracks, c) != QLatin1String("1")) return std::nullopt;
  const int kind = song.EventType[size_t(k)];
  const int p1 = song.MIDIParam1[size_t(k)];
  const int p2 = song.MIDIParam2[size_t(k)];
  SongMessage m{kind, c - 1, p1, p2};
  switch (kind) {
    case kNoteOff:
    case kNoteOn:
      // Drum keys select sounds rather than pitches, so they stay put. Note-offs shift exactly as
      // note-ons do, or a moved note would never be released.
      if (c != kDrumChannel)
        m.data1 = platform::ToInt32((double(p1) + settings.tuning) + platform::Val(Field(settings.transpose, c)));
      if (kind == kNoteOn) {
        // The row's channel volume is in the stored velocity since the parse;
        // the channel level of 127 maps a full velocity to 100.
        const int a = platform::ToInt32(p2 / (127 * 0.01));
        // Velocity 127 gives a = 100; a song volume of 50 makes b = 50, and a system volume of 80
        // sends 40.
        const int b = platform::ToInt32((a * settings.songVolume) * 0.01);
        m.data2 = platform::ToInt32((b * double(settings.systemVolume)) * 0.01);
      }
      return m;
    case kControlChange:
      if (p1 == 7) m.data2 = platform::ToInt32(p2 * (settings.songVolume * 0.01));
      return m;
    case kProgramChange: {
      const double over = platform::Val(Field(settings.instruments, c));
      const double first = platform::Val(Field(settings.originalInstruments, c));
      // An override equal to the channel's first program changes nothing, so later program changes
      // in the song survive; a different one replaces them all.
      if (over != first && over != -1) m.data1 = platform::ToInt32(over);
      return m;
    }
    case kPolyAftertouch:
    case kChannelAftertouch:
    case kPitchWheel:
      return m;
    default:
      return std::nullopt;
  }
}

SongScheduler::SongScheduler(std::shared_ptr<const ParsedSong> song, int startNote, double now, double earliestStart)
    : song_(std::move(song)), times_(*song_), startNote_(std::clamp(startNote, 0, song_->EventCount())) {
  whichNote_ = startNote_;
  // Subtracted in the first pass, so that the start note is due at once and not after its offset
  // into the song.
  startNoteTime_ = times_.At(size_t(startNote_));
  const double p = song_->TempoList.empty() ? kDefaultTempo : song_->TempoList.back();
  const double t = song_->Times().back();
  // The rest of the last beat; computed from the whole beats so that a time
  // on a beat gives exactly 0.
  loopOffset_ = p > 0 ? std::ceil(t / p) * p - t : 0;
  // With beats of 500000, a last event at 1200000 gets a rest of 300000; one at 1000000 gets a
  // full 500000. Both passes last 1500000.
  if (loopOffset_ == 0) loopOffset_ = p;
  loopLength_ = t + loopOffset_;
  startTime_ = now;
  changeLoopStartTime_ = earliestStart < now ? now : earliestStart;
}

void SongScheduler::BeginPass() {
  // The count starts at -1, so the first call opens pass 0. NextPassStart moves on by a loop
  // length with it.
  ++loopCount_;
  whichNote_ = startNote_;
}

double SongScheduler::DueTime(int k) const {
  const double time = times_.At(size_t(k));
  if (loopCount_ <= 0) return changeLoopStartTime_ + time - startNoteTime_;
  return changeLoopStartTime_ + loopLength_ * loopCount_ + time;
}

SongScheduler::Step SongScheduler::SendNext(double now, const RowSettings& settings, const Sender& send) {
  if (PassDone()) return Step::Waiting;
  const double due = DueTime(whichNote_);
  if (due - now >= kPacketInterval) return Step::Waiting;
  const std::optional<SongMessage> message = ComposeMessage(*song_, whichNote_, settings);
  // Moves on before the outcome is known, so a muted event cannot hold up the pass.
  ++whichNote_;
  if (!message) return Step::Skipped;
  send(*message, due);
  return Step::Sent;
}

double SongScheduler::WaitBeforeNext(double now) const {
  if (PassDone()) return 0;
  // An overdue event gives 0, as does a finished pass; PassDone tells them apart.
  return std::max(0.0, DueTime(whichNote_) - kPacketInterval - now);
}

double SongScheduler::NextPassStart() const { return changeLoopStartTime_ + loopLength_ * (loopCount_ + 1); }

double SongScheduler::MoviePosition(double now, double moviePlayerStartTime) const {
  const int pass = std::max(loopCount_, 0);
  double position = (now - (startTime_ + loopLength_ * pass)) / 1000000.0;
  if (pass == 0) position += moviePlayerStartTime;
  return position;
}

double SongScheduler::NextBeatTime() const {
  const int w = whichNote_ - 1;
  if (w < 1) return changeLoopStartTime_;
  const ParsedSong& s = *song_;
  const double t = times_.At(size_t(w));
  double p = 0;
  qint64 c = 0;
  for (size_t k = 0; k < s.TempoList.size() && k < s.TempoTime.size() && k < s.ConductorTime.size(); ++k) {
    if (s.TempoTime[k] > t) break;
    p = s.TempoList[k];
    c = s.ConductorTime[k];
  }
  const qint64 clk = s.MIDIClock[size_t(w)];
  const qint64 i = s.TimeIncrement;
  const double e = loopCount_ <= 0 ? changeLoopStartTime_ + t - startNoteTime_
                                   : changeLoopStartTime_ + loopLength_ * loopCount_ + t;
  // Without a beat grid the song after it starts right after the last event.
  if (i <= 0) return e;
  // Ticks to the next beat, counted from the latest tempo change: 1000 ticks after it at 480 a
  // beat, 440 remain. Exactly on a beat, a whole beat remains.
  const qint64 n = ((clk - c) / i) * i + i - (clk - c);
  return e + double(n) * (p / double(i));
}

}  // namespace MIDIPlayer
