#pragma once
// The timing of a MIDI song played to an external destination: when each
// event of the song is due, for the first pass and for every repetition of a
// loop ending, the message each event becomes under the playing row's
// settings, and the first beat after the last event sent, where a chained
// song begins. Events leave up to half a second ahead, stamped with their
// due time, so that the MIDI system plays them on time however the player's
// thread is scheduled.
//
// The scheduler works on one immutable parsed song and keeps its own
// position; it touches no window and no module state. Times are microseconds
// of the MIDI system's host clock (MidiSystem::HostTimeNs() / 1000).
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "midi/StandardMIDIFile.h"

namespace MIDIPlayer {

// The playing row's settings the messages depend on; the player reads them
// afresh so that changes during the song act at the next event.
struct RowSettings {
  QString enabledTracks;        // column 12, "1" per enabled channel; "" enables all
  QString originalInstruments;  // column 13: each channel's first program
  QString instruments;          // column 14: program overrides, -1 keeps the file's
  QString transpose;            // column 15: semitones per channel
  double songVolume = 100;      // column 5, percent
  int systemVolume = 100;       // the system volume slider, percent
  int tuning = 0;               // semitones added to every note off channel 10
};

// One channel message as the song player's output sends it: its kind (the
// event kinds of the file reader, 1 note-off to 7 pitch wheel), channel 0-15
// and data. The output checks the ranges and sends nothing out of them.
struct SongMessage {
  int kind = 0;
  int channel = 0;
  int data1 = 0;
  int data2 = 0;
  bool operator==(const SongMessage&) const = default;
};

// The message event k of the song becomes under the settings; none for a
// channel that is not enabled or an event of no known kind. Note-on
// velocities carry the row's channel volumes from the parse already; here
// they are scaled by the song and system volumes only.
std::optional<SongMessage> ComposeMessage(const ParsedSong& song, int k, const RowSettings& settings);

class SongScheduler {
 public:
  // How far ahead of its due time an event is sent.
  static constexpr double kPacketInterval = 500000.0;

  // Starts the song now: its first pass begins at `now`, or at
  // `earliestStart` when that is later (a chained song starts on the first
  // beat after the song before it). `startNote` is the first event of the
  // first pass (0: from the song's time 0).
  SongScheduler(std::shared_ptr<const ParsedSong> song, int startNote, double now, double earliestStart);

  const ParsedSong& Song() const { return *song_; }
  int StartNote() const { return startNote_; }
  int WhichNote() const { return whichNote_; }
  int LoopCount() const { return loopCount_; }
  double StartTime() const { return startTime_; }
  double ChangeLoopStartTime() const { return changeLoopStartTime_; }
  // One pass: the last event's time rounded up to a whole beat of the last
  // tempo, a whole beat more when it lies on one.
  double LoopLength() const { return loopLength_; }
  double LoopOffset() const { return loopOffset_; }
  // The index one past the last event.
  int End() const { return song_->EventCount() + 1; }

  // A new pass: the pass count goes up and the first event comes again.
  void BeginPass();
  // Every event of the pass has been looked at.
  bool PassDone() const { return whichNote_ == End(); }

  // When event k is due in the current pass.
  double DueTime(int k) const;

  enum class Step {
    Sent,     // the next event was due and went out
    Skipped,  // it was due but plays nothing (channel off, unknown kind)
    Waiting,  // it is half a second or more ahead
  };
  // Looks at the next event: when it is due within the packet interval it
  // is composed and handed to `send` with its due time, and the position
  // moves on (also for an event that plays nothing).
  using Sender = std::function<void(const SongMessage& message, double dueMicros)>;
  Step SendNext(double now, const RowSettings& settings, const Sender& send);
  // How long the player may wait before the next event needs it (0 when it
  // is due now).
  double WaitBeforeNext(double now) const;
  // When the next pass begins: a pass lasts LoopLength, so a repetition
  // starts no sooner than this less the packet interval, even for a song
  // whose events are all sent long before.
  double NextPassStart() const;

  // The song position a movie player shows at `now`, in seconds.
  double MoviePosition(double now, double moviePlayerStartTime) const;

  // The first beat after the last event sent, on the clock: where a chained
  // song's time 0 falls. With no event sent yet, or a song without a beat
  // grid, the start of the current pass.
  double NextBeatTime() const;

 private:
  std::shared_ptr<const ParsedSong> song_;
  // The events' times, read mostly in order: the cursor steps along the
  // tempo map with them.
  mutable EventTimeCursor times_;
  int startNote_ = 0;
  double startNoteTime_ = 0;
  int whichNote_ = 0;
  int loopCount_ = -1;
  double startTime_ = 0;
  double changeLoopStartTime_ = 0;
  double loopLength_ = 0;
  double loopOffset_ = 0;
};

}  // namespace MIDIPlayer
