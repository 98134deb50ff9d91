#pragma once
// The main window's side of the widget-free show engine, transport and
// tuner: what they ask of the movie players, the note player and the
// window's controls.
#include <QString>

#include "engine/ShowEngine.h"
#include "engine/Transport.h"
#include "engine/Tuner.h"

class RunWindowShowEngine;

namespace platform::media {
class MoviePlayer;
}  // namespace platform::media

// A cell of the window's playlist, for the widget-free parts that read its rows.
QString PlaylistCellOf(const RunWindowShowEngine& window, int row, int column);

// The handlers of the players, the show's timers, the transport, the header,
// the light cue, the cue lists and the sound output's watch, wired to the
// window's routines (its constructor installs them, once).
namespace ShowHandlers {
void Install(RunWindowShowEngine& w);
void InstallLooper(RunWindowShowEngine& w);
void InstallLights(RunWindowShowEngine& w);
void InstallTransport(RunWindowShowEngine& w);
void InstallHeader(RunWindowShowEngine& w);
// Looks at the output four times a second.
void InstallSoundOutputWatch(RunWindowShowEngine& w);
}  // namespace ShowHandlers

// The window's steps of the show's one stop, in the order the engine calls
// them for every reason.
class ShowWiring final : public ShowEngine::Host {
 public:
  explicit ShowWiring(RunWindowShowEngine& window) : w(window) {}
  // The cues still due and the row's ending cues.
  void FireRemainingCues(int row) override;
  // The looper's timers and the players' follow-ons off, the players
  // stopped; the song player takes back the song the looper's second player
  // sounded, and the idle player keeps the song that was to follow.
  void EndPlayback(const StopReport& stop) override;
  void QuietShowTimers() override;
  // The idle transport, menus and playlist; the song asked for meanwhile
  // starts once the stop's event has returned.
  void DrawStoppedShow(const StopReport& stop) override;
  RunWindowShowEngine& w;
};

// A movie player of the window as the transport moves it: the song player,
// or the looper's second player.
class TransportSeat final : public Transport::Player {
 public:
  TransportSeat(RunWindowShowEngine& window, bool secondPlayer) : w(window), second(secondPlayer) {}
  platform::media::MoviePlayer& P() const;
  double Position() const override;
  double Duration() const override;
  int Volume() const override;
  double Rate() const override;
  void SetPosition(double seconds) override;
  void SetVolume(int volume) override;
  void SetRate(double rate) override;
  void Play() override;
  void Stop() override;
  RunWindowShowEngine& w;
  const bool second;
};

// The window's side of the transport: its players, the drawing of a
// button's state and the commands it asks for.
class TransportWiring final : public Transport::Host {
 public:
  explicit TransportWiring(RunWindowShowEngine& window) : w(window) {}
  Transport::Player& MovedPlayer() override;
  Transport::Player& SongPlayer() override;
  Transport::Player& SecondPlayer() override;
  bool SecondHoldsPlayingSong() override;
  void DrawButton(Transport::Button button, int state) override;
  void PlayCommand() override;
  void StopCommand() override;
  bool PlaysMIDIExternally() override;
  void RestartExternalMIDI() override;
  void MIDINotesOff() override;
  void PedalShows(bool performing) override;
  RunWindowShowEngine& w;
  TransportSeat song{w, false}, second{w, true};
};

// The window's side of the tone: its note player, its limit, the
// controls it holds while it sounds.
class TunerWiring final : public Tuner::Host {
 public:
  explicit TunerWiring(RunWindowShowEngine& window) : w(window) {}
  void SoundNote(int instrument, int pitch, int velocity) override;
  void SetToneLimit(int milliseconds) override;
  void HoldForTone() override;
  void ReleaseFromTone() override;
  RunWindowShowEngine& w;
};
