#pragma once
// The show's light cue and the 35 ms light sender: a cue of the light cue
// list sets the fades and its pass leaves with it; the sender's timer sends
// where the fades have got to from then on, never waiting for the line. A
// cleared list asks for every channel to be sent again, once the song is heard.
#include <QtGlobal>

#include <optional>

#include "engine/CueSenders.h"
#include "lighting/LightFades.h"

namespace platform {
class Timer;
}  // namespace platform

class LightSender {
 public:
  // `showRunning`: a song is being performed (the show engine's flag).
  explicit LightSender(const bool& showRunning) : running_(showRunning) {}
  LightSender(const LightSender&) = delete;
  LightSender& operator=(const LightSender&) = delete;

  // The sender's timer, whose Action is to call Tick.
  void SetTimer(platform::Timer* timer) { timer_ = timer; }
  // The light cue list reached `row` (-1: none), whose cue is `cue`; the
  // loaded song's player stands at `playerPosition`.
  void CueReached(int row, const LightFades::LightCue& cue, double playerPosition);
  // What every writer of the fades does once they are set up: the sender runs
  // every 35 ms from now on, and its first pass goes out at once, reckoned at
  // the clock reading the writer started the fades with.
  void Start(qint64 fadesStartedAt);
  // A scene sent as the ending cue or from its file (none: the running fades
  // are cut short all the same), and the scene of a pedal's slot 1-12.
  void SendScene(const std::optional<CueSenders::SceneCue>& scene);
  void SendPedalScene(int slot);
  // The timer's pass.
  void Tick();
  // One pass of the sender with the clock reading `nowMicroseconds`: the
  // pass that leaves with a cue (`cuesPass`) or one of the timer's.
  void RunPass(qint64 nowMicroseconds, bool cuesPass);
  // The pass itself, whatever the line holds.
  void SendPass(qint64 nowMicroseconds);
  // A cleared light cue list with the sender running: every channel is to be
  // sent again, once the song is heard (with the hand-over or Play, not up
  // to a whole period later) unless a cue's pass sends them first.
  bool PassDue() const { return passDue_; }
  // Makes every channel incomplete again; with `cuesPass` a running sender
  // sends them at once, otherwise its tick does.
  void SendDuePass(bool cuesPass = true);
  // A light line back after it was lost: one pass sends every channel at its
  // level now, at once; the fades then go on as they were.
  void SendStateToNewLine();

 private:
  bool Running() const;
  const bool& running_;
  platform::Timer* timer_ = nullptr;
  bool passDue_ = false;
};
