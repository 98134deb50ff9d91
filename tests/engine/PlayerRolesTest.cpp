// Which of the show's two players sounds and which waits with the next
// song, through the looper's hand-overs and its letting go.
#include <gtest/gtest.h>

#include "engine/PlayerRoles.h"

namespace {

using P = ShowPlayer;

TEST(PlayerRolesTest, EachPartOfThePlayersFollowsWhoSoundsTheLooperAndTheExternalDestination) {
  struct Case {
    int handOvers;
    bool looperPlays;
    bool external;
    P sounding, idle, loadsInto, followed;
    bool mayRefill;
  };
  const Case cases[] = {
      // No hand-over yet: the song player sounds, the second waits.
      {0, false, false, P::Song, P::Looper, P::Song, P::Song, true},
      {0, true, false, P::Song, P::Looper, P::Looper, P::Song, true},
      // After one the second sounds: a load goes to the song player, now the
      // idle one, only while the looper plays; without the looper the song
      // player is the one that sounds and is never refilled.
      {1, true, false, P::Looper, P::Song, P::Song, P::Looper, true},
      {1, false, false, P::Looper, P::Song, P::Song, P::Looper, false},
      // A MIDI song on the external destination keeps the cues on the song
      // player whoever sounds.
      {1, true, true, P::Looper, P::Song, P::Song, P::Song, true},
      {0, false, true, P::Song, P::Looper, P::Song, P::Song, true},
      // Two hand-overs: back where it began.
      {2, true, false, P::Song, P::Looper, P::Looper, P::Song, true},
      {3, true, false, P::Looper, P::Song, P::Song, P::Looper, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.handOvers << " hand-overs, looper " << c.looperPlays << ", external "
                                    << c.external);
    PlayerRoles roles;
    for (int i = 0; i < c.handOvers; ++i) roles.HandOver();
    EXPECT_EQ(roles.Sounding(), c.sounding);
    EXPECT_EQ(roles.Idle(), c.idle);
    EXPECT_NE(roles.Sounding(), roles.Idle());
    EXPECT_EQ(roles.SecondSounds(), c.sounding == P::Looper);
    EXPECT_EQ(roles.LoadsInto(c.looperPlays), c.loadsInto);
    EXPECT_EQ(roles.FollowedByCues(c.external), c.followed);
    EXPECT_EQ(roles.MayRefillIdle(c.looperPlays), c.mayRefill);
  }
}

TEST(PlayerRolesTest, LettingGoGivesTheSoundBackToTheSongPlayerAndSaysWhetherItHadIt) {
  PlayerRoles roles;
  // The song player sounded all along: nothing to take back.
  EXPECT_FALSE(roles.BackToSongPlayer());
  EXPECT_EQ(roles.Sounding(), P::Song);
  roles.HandOver();
  EXPECT_TRUE(roles.BackToSongPlayer());
  EXPECT_EQ(roles.Sounding(), P::Song);
  EXPECT_EQ(roles.Idle(), P::Looper);
  // Once given back it stays given back.
  EXPECT_FALSE(roles.BackToSongPlayer());
}

}  // namespace
