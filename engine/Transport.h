#pragma once
// The five transport buttons: the state each shows, whether the transport
// takes presses, and what a press, a drag and a release of each does to the
// players (back to the start, rewind and fast forward while held, the play
// and stop commands). The window hit-tests and paints; the engine decides,
// and reaches the players and the window's commands through its Host.
#include "engine/TransportRules.h"

class ShowEngine;

class Transport {
 public:
  using Button = TransportRules::Button;

  // A movie player as the transport moves it (rate 0 while stopped).
  class Player {
   public:
    virtual double Position() const = 0;
    virtual double Duration() const = 0;
    virtual int Volume() const = 0;
    virtual double Rate() const = 0;
    virtual void SetPosition(double seconds) = 0;
    virtual void SetVolume(int volume) = 0;
    virtual void SetRate(double rate) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;

   protected:
    ~Player() = default;
  };

  class Host {
   public:
    // The player whose song is heard: the looper's second player while a
    // pass sounds on it, else the song player.
    virtual Player& MovedPlayer() = 0;
    virtual Player& SongPlayer() = 0;
    virtual Player& SecondPlayer() = 0;
    // The looper's second player holds the playing row's song too (a loop's
    // pass), not a song waiting there to follow on.
    virtual bool SecondHoldsPlayingSong() = 0;
    // Shows the button's state at once.
    virtual void DrawButton(Button button, int state) = 0;
    virtual void PlayCommand() = 0;
    virtual void StopCommand() = 0;
    // The selected song goes to the external MIDI destination.
    virtual bool PlaysMIDIExternally() = 0;
    // The playing song starts again there, at the song player's position.
    virtual void RestartExternalMIDI() = 0;
    virtual void MIDINotesOff() = 0;
    // The play/stop pedal's lamps: play lit while a song is performed,
    // else stop.
    virtual void PedalShows(bool performing) = 0;

   protected:
    ~Host() = default;
  };

  Transport(Host& host, ShowEngine& show) : host_(host), show_(show) {}
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // The state each button shows (TransportRules gives the pictures).
  int& StateOf(Button button);
  int StateOf(Button button) const { return const_cast<Transport*>(this)->StateOf(button); }
  // Sets the state and has it drawn at once.
  void Draw(Button button, int state);
  // A canvas opened: it shows nothing until the transport is enabled.
  void Open(Button button) { StateOf(button) = TransportRules::kInactive; }

  // The mouse on a button. A press returns whether the button takes the
  // mouse (its drag and release follow); `inside` is whether the pointer
  // is on the button.
  bool Press(Button button);
  void Drag(Button button, bool inside);
  void Release(Button button, bool inside);

  // The transport offers its buttons again, play and stop as the show
  // stands: while a song of it sounds play lit and stop offered, else the
  // reverse (also for the tuning loop, and between two songs).
  void Enable();
  void Disable();
  // The tuner's tone or the tuning loop holds the transport while it
  // sounds: every button refuses presses, play still lit while a show
  // plays; the transport's own disabled flag is left as it was.
  void HoldForTuner();
  // The tuning loop's end: enabled again, the own flag left as it was.
  void EnableKeepingFlag();
  // The tuner's tone holds the transport from its start to its end, as
  // HoldForTuner does, and whatever the show draws meanwhile (a song's
  // start, its stop, the next song) shows held too: the buttons stay as
  // the tone wants until it ends. An enabling meanwhile draws the hold
  // again; the tone's end lets go (then the transport is enabled, or left
  // inactive for an empty playlist).
  void HoldForTone();
  void EndToneHold() { toneHolds_ = false; }
  bool ToneHolds() const { return toneHolds_; }

  // The window reads and writes these, some under the same names.
  int RewindAllButtonState = 0;
  int RewindButtonState = 0;
  int FastForwardButtonState = 0;
  int PlayButtonState = 0;
  int StopButtonState = 0;
  bool PlayButtonEnabledState = false;  // the play button accepts presses
  bool TransportDisabled = false;       // the transport's own flag (enabling sets it)
  bool CancelTransportMove = false;     // the held button's release must not act
  int MoviePlayerPrevVolume = 256;      // the moved player's volume at the press
  double MoviePlayerPrevRate = 1.0;     // and its rate

 private:
  bool Performing() const;
  // Rewind mutes the looper's second player with the song player only when
  // it follows the playing song: a song waiting there keeps its own volume.
  bool SecondFollows();
  bool MovePress(Button button);
  void MoveDrag(Button button, bool inside);
  void MoveRelease(Button button);
  void DrawAll(int rewinds, int play, int stop);

  Host& host_;
  ShowEngine& show_;
  bool toneHolds_ = false;
  bool secondMuted_ = false;  // by the press being held
};
