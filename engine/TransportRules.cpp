/*
 * Pure decisions for the transport buttons: each function works from its arguments alone, so the
 * caller keeps the button states and does the drawing and the moving of players. A press yields a
 * claim and perhaps a state to draw, and the drag functions give the state that follows the
 * pointer on and off the button. For rewind and fast forward the position is tested first, then a
 * rate chosen, and ReleaseRestore turns what was noted at the press into what the player gets
 * back.
 */
#include "engine/TransportRules.h"

namespace TransportRules {

QString PictureName(Button button, int state) {
  switch (button) {
    case Button::RewindAll:
      if (state == 0) return QStringLiteral("RewindAllInactive");
      if (state == 1) return QStringLiteral("RewindAllButton");
      break;
    case Button::Rewind:
      if (state == 0) return QStringLiteral("RewindButtonInactive");
      if (state == 1) return QStringLiteral("RewindButton");
      break;
    case Button::FastForward:
      if (state == 0) return QStringLiteral("FastForwardButtonInactive");
      if (state == 1) return QStringLiteral("FastForwardButton");
      break;
    case Button::Play:
      if (state == 0) return QStringLiteral("PlayButtonInactive");
      if (state == 1) return QStringLiteral("PlayButtonOn");
      if (state == 3) return QStringLiteral("PlayButtonOff");
      break;
    case Button::Stop:
      if (state == 0) return QStringLiteral("StopButtonInactive");
      if (state == 1) return QStringLiteral("StopButtonOn");
      if (state == 3) return QStringLiteral("StopButtonOff");
      break;
  }
  // Reached by the pressed states and by any number the button does not have, such as 2 for play,
  // so a caller must be ready for an empty name.
  return QString();
}

bool IsPressedState(Button button, int state) {
  const bool playOrStop = button == Button::Play || button == Button::Stop;
  return state == (playOrStop ? 4 : 2);
}

QString ActivePictureName(Button button) {
  // Play and stop are pressed only while unlit.
  const int active = (button == Button::Play || button == Button::Stop) ? 3 : 1;
  return PictureName(button, active);
}

// A lit play button (1) stays 1; an unlit one (3) becomes 0, and so does a lit stop button.
int HeldState(Button button, int state) { return button == Button::Play && state == 1 ? 1 : kInactive; }

bool Inside(int x, int y, int width, int height) { return x >= 0 && y >= 0 && x <= width && y <= height; }

Press PlayPress(int state, bool iconStatus) {
  // While a song is performed play offers nothing to press.
  if (state == kInactive || !iconStatus) return {};
  return {true, 4};
}

Press StopPress(int state, bool iconStatus) {
  if (state == kInactive) return {};
  // With no song performed the stop button has no pressed look, but its
  // release still gives the stop command.
  if (iconStatus) return {true, std::nullopt};
  return {true, 4};
}

std::optional<int> PlayDragState(bool inside, bool iconStatus) {
  // Back on the button, an idle transport shows 4 again. Off it, the look returns to what it was
  // before the press: 3 while idle, 1 while a song is performed.
  if (inside) return iconStatus ? std::optional<int>(4) : std::nullopt;
  return iconStatus ? 3 : 1;
}

std::optional<int> StopDragState(bool inside, bool iconStatus) {
  const bool performing = !iconStatus;
  if (inside) return performing ? std::optional<int>(4) : std::nullopt;
  return performing ? 3 : 1;
}

bool RewindAllAtStart(double position) { return position < kAtStart; }

// An exact comparison, unlike RewindAllAtStart: at 0.0003 s rewind still starts, while back to the
// start counts as already done.
bool RewindRefused(double position) { return position == 0.0; }

// With duration 0 and position 0 the test reads 0 > -0.0005, which is true, so an empty player is
// refused without a case of its own.
bool FastForwardRefused(double position, double duration) { return position > duration - kNearEnd; }

double PressRate(Button button) { return button == Button::FastForward ? kFastForwardPressRate : kRewindRate; }

bool DragRestarts(Button button, double currentRate) {
  if (button == Button::FastForward) return true;
  return currentRate != kRewindRate;
}

Restore ReleaseRestore(Button button, int prevVolume, double prevRate, bool movedSongPlayer) {
  Restore r;
  r.volume = prevVolume;
  r.rate = prevRate;
  // A stopped player reads rate 0: it stays where the move left it.
  r.play = prevRate > 0;
  // Fast forward released on a player that ran at 1.0 gives play and rateAfterPlay both true; with
  // a previous rate of 0 both are false.
  r.rateAfterPlay = r.play && button == Button::FastForward;
  // Rewind muted the looper's second player with the song player.
  r.secondPlayerVolume = button == Button::Rewind && movedSongPlayer;
  return r;
}

}  // namespace TransportRules
