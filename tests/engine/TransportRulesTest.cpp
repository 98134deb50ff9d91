// The transport buttons' decisions: pictures by state, the inside test, what
// presses and drags draw, the bounds that refuse a move and what a release
// gives back.
#include <gtest/gtest.h>

#include <optional>

#include "engine/TransportRules.h"

using namespace TransportRules;

namespace {

// Puts a readable button name into the failure messages. The return after the switch covers a
// value that matches no case.
const char* NameOf(Button b) {
  switch (b) {
    case Button::RewindAll: return "RewindAll";
    case Button::Rewind: return "Rewind";
    case Button::Play: return "Play";
    case Button::Stop: return "Stop";
    case Button::FastForward: return "FastForward";
  }
  return "?";
}

}  // namespace

// The two kinds of button number their states differently. Rewind all, rewind and fast forward use
// 0 inactive, 1 offered and 2 pressed; play and stop use 0 inactive, 1 on, 3 off and 4 pressed. A
// number from the other kind, such as play 2 or rewind 4, must give no picture and not count as
// pressed.
TEST(TransportRules, EachStateShowsItsPicture) {
  struct Case {
    Button button;
    int state;
    const char* picture;  // "" for none of the named pictures
    bool pressed;
  } cases[] = {
      {Button::RewindAll, 0, "RewindAllInactive", false},
      {Button::RewindAll, 1, "RewindAllButton", false},
      {Button::RewindAll, 2, "", true},
      {Button::Rewind, 0, "RewindButtonInactive", false},
      {Button::Rewind, 1, "RewindButton", false},
      {Button::Rewind, 2, "", true},
      {Button::FastForward, 0, "FastForwardButtonInactive", false},
      {Button::FastForward, 1, "FastForwardButton", false},
      {Button::FastForward, 2, "", true},
      {Button::Play, 0, "PlayButtonInactive", false},
      {Button::Play, 1, "PlayButtonOn", false},
      {Button::Play, 2, "", false},  // not a state of play
      {Button::Play, 3, "PlayButtonOff", false},
      {Button::Play, 4, "", true},
      {Button::Stop, 0, "StopButtonInactive", false},
      {Button::Stop, 1, "StopButtonOn", false},
      {Button::Stop, 2, "", false},
      {Button::Stop, 3, "StopButtonOff", false},
      {Button::Stop, 4, "", true},
      {Button::Rewind, 4, "", false},  // not a state of the cue buttons
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureName(c.button, c.state), QString::fromLatin1(c.picture)) << NameOf(c.button) << " " << c.state;
    EXPECT_EQ(IsPressedState(c.button, c.state), c.pressed) << NameOf(c.button) << " " << c.state;
  }
  // The pressed pictures are made from the unlit, offered pictures.
  EXPECT_EQ(ActivePictureName(Button::RewindAll), "RewindAllButton");
  // For rewind and fast forward this is the picture of state 1, but for play and stop that of
  // state 3, because their state 1 is the lit one.
  EXPECT_EQ(ActivePictureName(Button::Rewind), "RewindButton");
  EXPECT_EQ(ActivePictureName(Button::Play), "PlayButtonOff");
  EXPECT_EQ(ActivePictureName(Button::Stop), "StopButtonOff");
  EXPECT_EQ(ActivePictureName(Button::FastForward), "FastForwardButton");
}

// The last two arguments are the largest coordinates still inside, not a width and a height: with
// 62 and 29, x runs from 0 to 62 and y from 0 to 29. So 62,29 is inside, while 63 or 30 or any
// negative value is outside.
TEST(TransportRules, InsideCountsTheRightAndBottomEdges) {
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {
      {0, 0, true},   {62, 29, true},  {62, 0, true},   {0, 29, true},  {30, 14, true},
      {63, 10, false}, {10, 30, false}, {-1, 10, false}, {10, -1, false}, {63, 30, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Inside(c.x, c.y, 62, 29), c.inside) << c.x << "," << c.y;
}

TEST(TransportRules, PlayAndStopPressesAndDrags) {
  // Press: inactive is never claimed; play only while it offers play; stop
  // always, pressed-looking only while a song is performed.
  struct PressCase {
    int state;
    // True while play is offered, false while a song is performed.
    bool iconStatus;
    bool playClaimed;
    // Empty means nothing is redrawn, which is not the same as refused: stop pressed while idle is
    // claimed without a draw.
    std::optional<int> playDraw;
    bool stopClaimed;
    std::optional<int> stopDraw;
  } presses[] = {
      {0, true, false, std::nullopt, false, std::nullopt},
      {0, false, false, std::nullopt, false, std::nullopt},
      {3, true, true, 4, true, std::nullopt},
      {1, false, false, std::nullopt, true, 4},
      {4, true, true, 4, true, std::nullopt},  // a press left pressed still works
  };
  for (const PressCase& c : presses) {
    // The state matters only in being 0 or not. With 0 both buttons refuse; with 1, 3 or 4 play
    // follows iconStatus and stop is claimed either way.
    const Press play = PlayPress(c.state, c.iconStatus);
    EXPECT_EQ(play.claimed, c.playClaimed) << c.state << c.iconStatus;
    EXPECT_EQ(play.draw, c.playDraw) << c.state << c.iconStatus;
    const Press stop = StopPress(c.state, c.iconStatus);
    EXPECT_EQ(stop.claimed, c.stopClaimed) << c.state << c.iconStatus;
    EXPECT_EQ(stop.draw, c.stopDraw) << c.state << c.iconStatus;
  }

  // Off the button, both go back to the picture for the show as it stands: play 3 and stop 1 when
  // idle, play 1 and stop 3 during a song. On the button, only the one that can be drawn pressed
  // gets 4, and the other is left as it is.
  struct DragCase {
    bool inside;
    bool iconStatus;
    std::optional<int> play;
    std::optional<int> stop;
  } drags[] = {
      {true, true, 4, std::nullopt},
      {false, true, 3, 1},
      {true, false, std::nullopt, 4},
      {false, false, 1, 3},
  };
  for (const DragCase& c : drags) {
    EXPECT_EQ(PlayDragState(c.inside, c.iconStatus), c.play) << c.inside << c.iconStatus;
    EXPECT_EQ(StopDragState(c.inside, c.iconStatus), c.stop) << c.inside << c.iconStatus;
  }
}

// The three limits differ. Rewind all counts anything below 0.0005 as the start, so 0.000499 does
// and 0.0005 does not. Rewind refuses at 0 itself but still moves from 0.0001. Fast forward looks
// at what is left: 0.001 s is enough, 0.0004 s is not. With a duration of 0 nothing is left, so
// all three hold.
TEST(TransportRules, BoundsThatRefuseAMove) {
  struct Case {
    double position;
    double duration;
    bool rewindAllAtStart;
    bool rewindRefused;
    bool fastForwardRefused;
  } cases[] = {
      {0.0, 10.0, true, true, false},
      {0.0001, 10.0, true, false, false},
      {0.000499, 10.0, true, false, false},
      {0.0005, 10.0, false, false, false},
      {5.0, 10.0, false, false, false},
      {9.999, 10.0, false, false, false},      // 0.001 s before the end
      {9.9996, 10.0, false, false, true},      // 0.0004 s before the end
      {10.0, 10.0, false, false, true},
      {0.0, 0.0, true, true, true},            // no movie: nothing to move
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewindAllAtStart(c.position), c.rewindAllAtStart) << c.position;
    EXPECT_EQ(RewindRefused(c.position), c.rewindRefused) << c.position;
    EXPECT_EQ(FastForwardRefused(c.position, c.duration), c.fastForwardRefused) << c.position << "/" << c.duration;
  }
}

// A drag onto rewind restarts it only if it is not already running at -8, so moving the mouse
// about on the button leaves the move alone. Fast forward restarts whatever its rate, even at 8,
// and this is how a drag on the button can change a running move.
TEST(TransportRules, MoveRatesAndDragRestarts) {
  EXPECT_EQ(PressRate(Button::Rewind), -8.0);
  EXPECT_EQ(PressRate(Button::FastForward), 8.0);
  struct Case {
    Button button;
    double rate;
    bool restarts;
  } cases[] = {
      {Button::Rewind, -8.0, false}, {Button::Rewind, 0.0, true},   {Button::Rewind, 1.0, true},
      {Button::FastForward, 8.0, true}, {Button::FastForward, 6.0, true}, {Button::FastForward, 0.0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(DragRestarts(c.button, c.rate), c.restarts) << NameOf(c.button) << c.rate;
}

TEST(TransportRules, ReleaseGivesBackVolumeRateAndPlay) {
  struct Case {
    Button button;
    int volume;
    double rate;
    // Whether the player moved was the song player. Only then does a rewind also give its volume
    // to the second player, even when the song stood still; fast forward never does.
    bool songPlayer;
    bool play;
    // Set only for a fast forward that found the player running. With a rate of 0 there is no
    // start to follow, so it stays false.
    bool rateAfterPlay;
    bool secondPlayerVolume;
  } cases[] = {
      {Button::Rewind, 200, 0.97, true, true, false, true},
      {Button::Rewind, 200, 0.97, false, true, false, false},
      {Button::Rewind, 128, 0.0, true, false, false, true},  // standing still: stays still
      {Button::FastForward, 256, 1.006, true, true, true, false},
      {Button::FastForward, 256, 1.006, false, true, true, false},
      {Button::FastForward, 64, 0.0, true, false, false, false},
  };
  for (const Case& c : cases) {
    // Volume and rate must come back exactly as they went in, hence the plain equality on doubles.
    // Play is asked for only when the rate found at the press was not 0, so 0.97 starts the player
    // again and 0.0 leaves it still.
    const Restore r = ReleaseRestore(c.button, c.volume, c.rate, c.songPlayer);
    EXPECT_EQ(r.volume, c.volume) << NameOf(c.button) << c.rate;
    EXPECT_EQ(r.rate, c.rate) << NameOf(c.button) << c.rate;
    EXPECT_EQ(r.play, c.play) << NameOf(c.button) << c.rate;
    EXPECT_EQ(r.rateAfterPlay, c.rateAfterPlay) << NameOf(c.button) << c.rate;
    EXPECT_EQ(r.secondPlayerVolume, c.secondPlayerVolume) << NameOf(c.button) << c.songPlayer;
  }
}

// Play 1 stays 1, and every other pair in the table becomes 0, including a pressed play 4 and an
// offered stop 3. This is the rule behind the held pictures that the transport shows during the
// tone.
TEST(TransportRules, TheTonesHoldKeepsOnlyALitPlay) {
  const struct {
    Button button;
    int state, held;
  } cases[] = {
      {Button::Play, 1, 1},      {Button::Play, 3, 0},       {Button::Play, 4, 0},        {Button::Play, 0, 0},
      {Button::Stop, 1, 0},      {Button::Stop, 3, 0},       {Button::Stop, 4, 0},        {Button::RewindAll, 1, 0},
      {Button::RewindAll, 2, 0}, {Button::Rewind, 1, 0},     {Button::FastForward, 1, 0}, {Button::FastForward, 2, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TransportRules::HeldState(c.button, c.state), c.held) << int(c.button) << " in state " << c.state;
}
