#include "engine/Transport.h"

#include <utility>

#include "engine/PlayerRoles.h"
#include "engine/ShowEngine.h"
#include "midi/MIDISongPlayerState.h"

using TransportRules::kInactive;

int& Transport::StateOf(Button button) {
  switch (button) {
    case Button::RewindAll: return RewindAllButtonState;
    case Button::Rewind: return RewindButtonState;
    case Button::Play: return PlayButtonState;
    case Button::Stop: return StopButtonState;
    case Button::FastForward: break;
  }
  return FastForwardButtonState;
}

void Transport::Draw(Button button, int state) {
  const int shown = toneHolds_ ? TransportRules::HeldState(button, state) : state;
  StateOf(button) = shown;
  host_.DrawButton(button, shown);
}

// A song of the show sounds: not the tuning loop, nor the moment between
// two songs (a song's end, a stop on its way).
bool Transport::Performing() const { return show_.Running() && !show_.OffersPlay(); }

bool Transport::SecondFollows() {
  return PlayersFollowingTheSong(show_.RunningFlag(), show_.Players().Sounding(), host_.SecondHoldsPlayingSong()).looper;
}

bool Transport::Press(Button button) {
  switch (button) {
    case Button::RewindAll: {
      if (RewindAllButtonState == kInactive) return false;
      if (TransportRules::RewindAllAtStart(host_.MovedPlayer().Position())) {
        // Already at the start: the release does nothing unless a drag arms it.
        CancelTransportMove = true;
      } else {
        Draw(button, 2);
        CancelTransportMove = false;
        if (host_.PlaysMIDIExternally()) MIDIPlayer::StopPlaying = true;
      }
      return true;
    }
    case Button::Play:
    case Button::Stop: {
      const bool offersPlay = show_.OffersPlay();
      const TransportRules::Press press = button == Button::Play ? TransportRules::PlayPress(PlayButtonState, offersPlay)
                                                                 : TransportRules::StopPress(StopButtonState, offersPlay);
      if (press.draw) Draw(button, *press.draw);
      return press.claimed;
    }
    case Button::Rewind:
    case Button::FastForward: return MovePress(button);
  }
  return false;
}

void Transport::Drag(Button button, bool inside) {
  switch (button) {
    case Button::RewindAll:
      Draw(button, inside ? 2 : 1);
      CancelTransportMove = !inside;
      return;
    case Button::Play:
    case Button::Stop: {
      const bool offersPlay = show_.OffersPlay();
      const std::optional<int> state = button == Button::Play ? TransportRules::PlayDragState(inside, offersPlay)
                                                              : TransportRules::StopDragState(inside, offersPlay);
      if (state) Draw(button, *state);
      return;
    }
    case Button::Rewind:
    case Button::FastForward: MoveDrag(button, inside); return;
  }
}

void Transport::Release(Button button, bool inside) {
  switch (button) {
    case Button::RewindAll:
      Draw(button, 1);
      if (CancelTransportMove) return;
      // Both players, whichever sounds; a playing song plays on from 0.
      host_.SongPlayer().SetPosition(0.0);
      host_.SecondPlayer().SetPosition(0.0);
      if (host_.PlaysMIDIExternally()) {
        host_.StopCommand();
        host_.MIDINotesOff();
      }
      return;
    // The commands draw the buttons; released outside, the last drag has.
    // The stop command is given also with no song performed.
    case Button::Play:
      if (inside) host_.PlayCommand();
      return;
    case Button::Stop:
      if (inside) host_.StopCommand();
      return;
    case Button::Rewind:
    case Button::FastForward: MoveRelease(button); return;
  }
}

// Press of rewind or fast forward: a move muted at -8 or 8 times the speed,
// unless the player stands at the bound it would move to.
bool Transport::MovePress(Button button) {
  if (StateOf(button) == kInactive) return false;
  Player& p = host_.MovedPlayer();
  const bool refused = button == Button::FastForward ? TransportRules::FastForwardRefused(p.Position(), p.Duration())
                                                     : TransportRules::RewindRefused(p.Position());
  if (refused) {
    CancelTransportMove = true;
  } else {
    CancelTransportMove = false;
    Draw(button, 2);
    show_.BeginTransportMove();
    MoviePlayerPrevVolume = p.Volume();
    MoviePlayerPrevRate = p.Rate();
    p.SetVolume(0);
    p.Play();
    p.SetRate(TransportRules::PressRate(button));
    secondMuted_ = button == Button::Rewind && &p == &host_.SongPlayer() && SecondFollows();
    if (secondMuted_) host_.SecondPlayer().SetVolume(0);
  }
  // The MIDI song is asked to stop even when the move is refused.
  if (host_.PlaysMIDIExternally()) MIDIPlayer::StopPlaying = true;
  return true;
}

void Transport::MoveDrag(Button button, bool inside) {
  // A stop has ended the move: a drag neither pauses nor moves the player.
  if (CancelTransportMove || !show_.TransportMovingFlag()) return;
  Player& p = host_.MovedPlayer();
  if (!inside) {
    // Off the button the move pauses where it is.
    Draw(button, 1);
    p.Stop();
    MIDIPlayer::StopPlaying = true;
    return;
  }
  Draw(button, 2);
  if (TransportRules::DragRestarts(button, p.Rate())) {
    p.Play();
    p.SetRate(button == Button::FastForward ? TransportRules::kFastForwardDragRate : TransportRules::kRewindRate);
  }
}

void Transport::MoveRelease(Button button) {
  if (CancelTransportMove) return;
  Draw(button, 1);
  Player& p = host_.MovedPlayer();
  // Stopped while the move is still on: the player's Stop event makes no
  // end-of-song decision for it.
  const bool moving = show_.TransportMovingFlag();
  if (moving) p.Stop();
  // A show stopped during the move has ended it: the player keeps its
  // place and its sound, and is not started again.
  show_.EndTransportMove();
  const TransportRules::Restore r =
      TransportRules::ReleaseRestore(button, MoviePlayerPrevVolume, MoviePlayerPrevRate, &p == &host_.SongPlayer());
  p.SetVolume(r.volume);
  // Given back only what the press muted.
  if (r.secondPlayerVolume && std::exchange(secondMuted_, false)) host_.SecondPlayer().SetVolume(r.volume);
  p.SetRate(r.rate);
  if (r.play && moving) {
    p.Play();
    if (r.rateAfterPlay) p.SetRate(r.rate);
  }
  if (host_.PlaysMIDIExternally() && show_.Running()) host_.RestartExternalMIDI();
}

void Transport::DrawAll(int rewinds, int play, int stop) {
  Draw(Button::RewindAll, rewinds);
  Draw(Button::Rewind, rewinds);
  Draw(Button::FastForward, rewinds);
  Draw(Button::Play, play);
  Draw(Button::Stop, stop);
}

void Transport::Enable() {
  EnableKeepingFlag();
  TransportDisabled = false;
}

void Transport::EnableKeepingFlag() {
  // A show goes on under whatever enabled the transport (the tuner's tone
  // ending, say): it is drawn playing, not as if it had stopped.
  const bool performing = Performing();
  DrawAll(1, performing ? 1 : 3, performing ? 3 : 1);
  // The pedals' lamps are not the tone's: they tell the show as it stands.
  host_.PedalShows(performing);
  PlayButtonEnabledState = !toneHolds_;
}

void Transport::Disable() {
  DrawAll(kInactive, kInactive, kInactive);
  PlayButtonEnabledState = false;
  TransportDisabled = true;
}

void Transport::HoldForTone() {
  toneHolds_ = true;
  HoldForTuner();
}

void Transport::HoldForTuner() {
  // Lit play takes no press either: it goes on telling a song is performed.
  DrawAll(kInactive, Performing() ? 1 : kInactive, kInactive);
  PlayButtonEnabledState = false;
}
