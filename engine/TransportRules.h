#pragma once
// The decisions of the five transport buttons that need no window: the
// picture each state shows, what a press, a drag and a release draw, where a
// move is refused and what a release gives the moved player back.
#include <QString>
#include <optional>

namespace TransportRules {

enum class Button { RewindAll, Rewind, Play, Stop, FastForward };

// States. Back to the start, rewind and fast forward: 0 inactive, 1 active,
// 2 pressed. Play and stop: 0 inactive, 1 lit (play: a song is performed;
// stop: none is), 3 unlit, 4 pressed; 2 is not theirs.
constexpr int kInactive = 0;

// The named picture of a state; empty for the pressed state, whose picture
// the window makes from the active one, and for a state the button lacks.
QString PictureName(Button button, int state);
// True for the button's pressed state (2, or 4 for play and stop).
bool IsPressedState(Button button, int state);
// The active picture's name, from which the pressed picture is made.
QString ActivePictureName(Button button);

// What a button shows in place of `state` while the tuner's tone holds the
// transport: play stays lit (a song is performed), every other look is the
// inactive one, which takes no press.
int HeldState(Button button, int state);

// A point relative to a canvas is on it with the right and bottom edges
// counted in (x == width, y == height).
bool Inside(int x, int y, int width, int height);

// What a press does to a button's look: whether the canvas takes the mouse,
// and the state it draws at once (none: the picture stays).
struct Press {
  bool claimed = false;
  std::optional<int> draw;
};
// `iconStatus`: the transport is idle and offers play.
Press PlayPress(int state, bool iconStatus);
Press StopPress(int state, bool iconStatus);
// The state a drag draws (none: nothing is drawn).
std::optional<int> PlayDragState(bool inside, bool iconStatus);
std::optional<int> StopDragState(bool inside, bool iconStatus);

// Back to the start: a player closer than this to 0 s is already there.
constexpr double kAtStart = 0.0005;
bool RewindAllAtStart(double position);
// Rewind starts from anywhere but exactly 0 s.
bool RewindRefused(double position);
// Fast forward is refused closer than 0.0005 s to the end; a player with no
// movie has no end (duration 0) and is refused too.
constexpr double kNearEnd = 0.0005;
bool FastForwardRefused(double position, double duration);

constexpr double kRewindRate = -8.0;
constexpr double kFastForwardPressRate = 8.0;
constexpr double kFastForwardDragRate = 6.0;
// The rate a press of rewind or fast forward moves the player at.
double PressRate(Button button);
// Whether a drag on the button (re)starts the move: fast forward every time
// (so it slows from 8 to 6), rewind only when the player is not moving at
// its rate already.
bool DragRestarts(Button button, double currentRate);

// What the release of rewind or fast forward gives the moved player back.
struct Restore {
  int volume = 256;
  double rate = 1.0;
  bool play = false;            // it was playing at the press
  bool rateAfterPlay = false;   // the rate is set once more after the start
  bool secondPlayerVolume = false;  // the looper's second player's volume too
};
// `movedSongPlayer`: the moved player is the song player (not the looper's
// second player).
Restore ReleaseRestore(Button button, int prevVolume, double prevRate, bool movedSongPlayer);

}  // namespace TransportRules
