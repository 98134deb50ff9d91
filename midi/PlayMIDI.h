#pragma once
// The MIDI song player: plays a parsed song to the song destination of the
// song player's output (CoreMIDI) on a thread of its own, pass after pass for
// a loop ending, and ends the song as its ending mode says. It never touches
// a window: what the show around it must know or do (the playing row's
// settings and ending mode, the start of each pass, the song position, the
// flashing play button, how the song ended) goes through a Host, whose
// implementation hands widget work to the user-interface thread.
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "midi/MidiSystem.h"
#include "midi/SongScheduler.h"

namespace MIDIPlayer {

class PlayMIDI {
 public:
  // How a song ended.
  enum class Ending {
    NextSong,  // the show goes on with the next song ("Off", "LoopGo", "LoopPartialGo")
    EndOfRun,  // the show stops here
  };

  struct Host {
    // The playing row's settings, read for every event.
    std::function<RowSettings()> Settings;
    // The playing row's ending mode (its column 9): "On", "Off", "LoopGo",
    // "LoopStop", "LoopPartialGo" or "LoopPartialStop".
    std::function<QString()> EndingMode;
    // The show took the song away (another playlist, a stop of the player).
    std::function<bool()> ShowStopped;
    // A pass begins (0 for the first): the cue lists start again and the
    // song's play count reaches the database.
    std::function<void(int pass)> PassStarting;
    // The song position in seconds, while the player waits for an event.
    std::function<void(double seconds)> MoviePosition;
    // Every event of a song that stops or continues at its end has been sent.
    std::function<void()> LastEventSent;
    // The rest of a looped song is being played out after a stop request:
    // the play button flashes (true), or is lit again (false).
    std::function<void(bool flashing)> PlayingOut;
    // Waits; the default sleeps the thread. Tests move the MIDI clock instead.
    std::function<void(double micros)> Sleep;
  };

  // Song-start choices read from the preferences and the row by the caller.
  struct SongStart {
    int startNote = 0;          // first event of the first pass
    bool resetControllers = true;  // "MIDIReset": controller 121 on every channel first
    qint32 songVolume = 100;    // column 5, for the channel volumes sent at the start
    bool sendPreEvents = false; // "SendMIDIPreEvents"
    bool notesOffAtEnd = false; // "SendMIDINotesOff"
  };

  explicit PlayMIDI(Host host);
  // Asks a running song to stop, then waits for the thread.
  ~PlayMIDI();
  PlayMIDI(const PlayMIDI&) = delete;
  PlayMIDI& operator=(const PlayMIDI&) = delete;

  // Plays the live song (MIDIPlayer::LiveSong()) on the player's thread;
  // `done` is called on that thread with how it ended.
  void Start(const SongStart& start, std::function<void(Ending)> done);
  // Plays `song` here and now, to its end: what the thread runs.
  Ending PlaySong(std::shared_ptr<const ParsedSong> song, const SongStart& start);
  void Join();

  // The stop command of the show: ends the passes of every ending mode (a
  // looped song that goes or stops after playing out first plays the rest).
  std::atomic<bool> StopLoopedAudio{false};
  // Where the time 0 of the song played last fell (microseconds on the MIDI
  // host clock).
  double SongTimeZero() const { return songTimeZero_; }
  // Ends the song at once, whatever its ending mode: a jump of the transport
  // replaces this player by one that starts at the new position.
  std::atomic<bool> Abort{false};

 private:
  bool KeepSteaming(const SongScheduler& s, const QString& mode);
  // One round of the play loop: the next event out, or a wait.
  void Round(SongScheduler& s);

  Host host_;
  std::thread thread_;
  double lastSentDue_ = 0;  // the due time of the latest event sent
  std::atomic<double> songTimeZero_{0};
};

// What the show tells a playing song: the playing row's settings and ending
// mode, kept up to date by the user-interface thread and read by the player's
// thread for every event.
class PlayingRow {
 public:
  void Set(const RowSettings& settings, const QString& endingMode, bool showStopped);
  RowSettings Settings() const;
  QString EndingMode() const;
  bool ShowStopped() const;

 private:
  mutable std::mutex mutex_;
  RowSettings settings_;
  QString endingMode_ = QStringLiteral("On");
  bool showStopped_ = false;
};

// The grey of the play button's tint mask at a moment of the flash while a
// looped song is played out: 255 (no tint) on each whole second, down to 159
// at half past in tenths; in the second half of a second the value lies above
// 255, which shows no tint.
int PlayButtonFlashGrey(double nowMicros);

// The event a song player starts from at a song position (seconds): the
// last event of `times` (entry 0 a placeholder, events from 1) that lies
// before the position; 0 when none does.
int StartEventAt(const std::vector<double>& times, double positionSeconds);
int StartEventAt(const EventTimes& times, double positionSeconds);

// The song destination among the endpoints: the one whose display name (the
// connected device's name, else its own) equals `name` ignoring case; the
// first such endpoint, or with `lastMatch` the last. None when no endpoint
// has that name.
std::optional<QString> FindSongDestination(const std::vector<MidiSystem::Endpoint>& endpoints, const QString& name,
                                           bool lastMatch);

// Sends one song message through the song player's output, stamped with its
// due time (microseconds on the MIDI host clock).
void SendSongMessage(const SongMessage& message, double dueMicros);

}  // namespace MIDIPlayer
