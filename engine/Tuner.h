#pragma once
// The tuner: the reference tone, at the preferences' instrument and pitch,
// which ends by itself once its limit runs out, and the tuning loop's
// choices: what its menu offers and what the loop command does.
#include <QString>
#include <QStringList>
#include <optional>

class Tuner {
 public:
  class Host {
   public:
    // The note `pitch` on `instrument` (from 1) at `velocity`; 0 ends it.
    virtual void SoundNote(int instrument, int pitch, int velocity) = 0;
    // The tone's limit armed for `milliseconds` as a single shot, or off (0).
    virtual void SetToneLimit(int milliseconds) = 0;
    // The controls the tone takes while it sounds, and gives back.
    virtual void HoldForTone() = 0;
    virtual void ReleaseFromTone() = 0;

   protected:
    ~Host() = default;
  };

  static constexpr int kToneVelocity = 60;
  static constexpr int kToneLimitMs = 30000;

  explicit Tuner(Host& host) : host_(host) {}
  Tuner(const Tuner&) = delete;
  Tuner& operator=(const Tuner&) = delete;

  // The tone; one already sounding is stopped instead.
  void PlayTone();
  // Ends the tone and gives the controls back; also when none sounds.
  void StopTone();
  // The tuner's two-state button turned on or off (its limit running out
  // leaves the button as it is).
  void ButtonTurned(bool on);
  // The instrument (from 1) and the note the preferences give, read anew
  // each time: text that is no number counts as 0.
  static int ToneInstrument();
  static int TonePitch();

  // The tuning loop's menu, its last item following whether the loop plays.
  enum class Item { SetLeftLocator, SetRightLocator, GoToLeftLocator, GoToRightLocator, PlayOrStopLoop };
  static QStringList MenuItems(bool loopPlays);
  static std::optional<Item> ItemOf(const QString& text);
  // What the loop command does: a loop that plays stops; without one it
  // starts, unless a song is performed, which it does not cut off.
  enum class LoopStep { Start, Stop, Nothing };
  static LoopStep LoopCommand(bool loopPlays, bool showRuns);

  bool toneSounds = false;  // the window's TunerStatus

 private:
  Host& host_;
};
