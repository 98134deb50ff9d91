// What goes into the idle player, and when, without a window: the song the
// hand-over needs (held, kept for the player, or opened now), a song kept
// while that player plays out the song before, and a song the media worker
// could not open, which a show passes over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "platform/media/BackgroundJobs.h"
#include "tests/engine/ShowWindowFake.h"
#include "tests/support/MediaTestAudio.h"

using showfake::LooperRig;
using showfake::Song;
using showfake::Steps;

namespace {

SongReadAhead::Request RequestOf(const QString& path) {
  SongReadAhead::Request request;
  request.reference = platform::MakePersistentReference(platform::FolderItem(path));
  return request;
}

// The steps with a song's path cut to its file name.
Steps Named(const Steps& steps) {
  Steps out;
  for (const std::string& s : steps) {
    const auto slash = s.rfind('/');
    out.push_back(slash == std::string::npos ? s : s.substr(0, s.find(' ', s.find(' ') + 1) + 1) + s.substr(slash + 1));
  }
  return out;
}

}  // namespace

// The hand-over needs the row's song in the looper's next player: the one it
// holds, the one kept for it, or one opened now (in its place, the player
// stopped first); never an older song the selection could not replace. A
// MIDI song for the external destination plays without one.
TEST(IdlePlayerFeed, TheHandOverHasTheRowsSongInTheNextPlayer) {
  const QString wav =
      mediatest::WriteTestFile(QStringLiteral("Feed/Next.wav"), mediatest::MakeWav(4410, 44100, 2));
  const QString gone = wav + QStringLiteral(".gone");
  enum class Held { RowsSong, KeptForIt, OlderSong };
  const struct {
    const char* name;
    Held held;
    int row;
    QString file;  // what the worker is asked to open
    bool external;
    bool holds;
    Steps steps;
  } cases[] = {
      {"it holds the row's song", Held::RowsSong, 1, gone, false, true, {}},
      {"a row after one passed over is selected first", Held::RowsSong, 2, gone, false, true, {"select 2"}},
      {"the song kept for it goes in", Held::KeptForIt, 1, gone, false, true, {"into Looper B"}},
      {"an older song: the row's is opened now", Held::OlderSong, 1, wav, false, true,
       {"request 1 parsed copied", "stop Looper", "into Looper Next.wav", "follow on Looper"}},
      {"an older song, the row's cannot be opened", Held::OlderSong, 1, gone, false, false,
       {"request 1 parsed copied"}},
      {"the same for the external destination", Held::OlderSong, 1, gone, true, true, {"request 1 parsed copied"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    rig.Playing(0, QStringLiteral("Off"));
    rig.host.request = RequestOf(c.file);
    rig.host.external = c.external;
    auto& next = rig.host.Of(ShowPlayer::Looper);
    next.plays = false;
    if (c.held == Held::RowsSong) rig.IdleHolds(c.row);
    if (c.held == Held::KeptForIt) {
      // Kept while the player still played out the song before.
      rig.idle.PutInto(ShowPlayer::Looper, Song("B"), rig.host.keys[c.row], platform::FolderItem(), false, true);
    }
    if (c.held == Held::OlderSong) {
      rig.IdleHolds(0);
      next.plays = true;  // it sounded the song before's last moments
    }
    const std::shared_ptr<platform::media::Movie> before = next.song;
    EXPECT_EQ(rig.feed.HoldInIdlePlayer(c.row), c.holds);
    EXPECT_EQ(Named(rig.host.steps), c.steps);
    EXPECT_FALSE(rig.idle.WaitsFor(ShowPlayer::Looper));
    if (c.holds && !c.external) {
      EXPECT_TRUE(rig.idle.Holds(rig.host.keys[c.row]));
    } else {
      EXPECT_EQ(next.song, before);
    }
  }
}

// A song put into the idle player while it plays out the song before is
// kept, and goes in once that player's stop has returned, then follows on;
// not when the player sounds by then (a hand-over came first), plays again,
// or the looper has let go.
TEST(IdlePlayerFeed, ASongKeptForAPlayerPlayingOutGoesInOnceItHasStopped) {
  enum class Meanwhile { Nothing, HandedOver, PlaysAgain, LooperLetGo };
  const struct {
    const char* name;
    Meanwhile meanwhile;
    Steps steps;
  } cases[] = {
      {"it stopped and is still the idle one", Meanwhile::Nothing, {"take kept soon", "into Looper B", "follow on Looper"}},
      {"handed over to meanwhile", Meanwhile::HandedOver, {"take kept soon"}},
      {"it plays again", Meanwhile::PlaysAgain, {"take kept soon"}},
      {"the looper let go", Meanwhile::LooperLetGo, {"take kept soon"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    rig.Playing(0, QStringLiteral("Off"));
    rig.show.PassOver(2, 4);
    auto& idle = rig.host.Of(ShowPlayer::Looper);
    idle.plays = true;
    rig.feed.PutIntoIdlePlayer(ShowPlayer::Looper, Song("B"), QStringLiteral("B"), platform::FolderItem(), false);
    // Nothing goes in yet, but the songs passed over are behind.
    EXPECT_TRUE(rig.host.steps.empty());
    EXPECT_FALSE(rig.show.IsPassedOver(2));
    EXPECT_TRUE(rig.idle.Holds(QStringLiteral("B")));
    // The other player's stop is none of its concern.
    rig.feed.TakePendingIdleMovie(ShowPlayer::Song);
    EXPECT_TRUE(rig.host.steps.empty());
    idle.plays = false;
    rig.feed.TakePendingIdleMovie(ShowPlayer::Looper);
    if (c.meanwhile == Meanwhile::HandedOver) rig.show.HandOverPlayers();
    if (c.meanwhile == Meanwhile::PlaysAgain) idle.plays = true;
    if (c.meanwhile == Meanwhile::LooperLetGo) rig.show.SetLooperPlays(false);
    rig.feed.TakeKeptSong();
    EXPECT_EQ(rig.host.steps, c.steps);
    EXPECT_FALSE(rig.idle.WaitsFor(ShowPlayer::Looper));
  }
}

// The selected song goes to the worker with the idle player disarmed; what
// the worker could not open is passed over while a show runs, and the row
// it gives selected. A selection that moved past it leaves it alone.
TEST(IdlePlayerFeed, ASongTheWorkerCannotOpenIsPassedOverInAShow) {
  const QString gone = mediatest::WriteTestFile(QStringLiteral("Feed/Gone.wav"), QByteArray()) + QStringLiteral(".gone");
  const struct {
    const char* name;
    bool showRuns;
    int selectedAfter;  // the selection when the opening is taken
    int passOverTo;
    Steps steps;
  } cases[] = {
      {"in a show: the row it gives is selected", true, 1, 2, {"pass over 1", "select 2"}},
      {"in a show, none left", true, 1, -1, {"pass over 1"}},
      {"no show", false, 1, 2, {}},
      {"the selection moved past it", true, 3, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    if (c.showRuns) rig.Playing(0, QStringLiteral("Off"));
    rig.host.request = RequestOf(gone);
    rig.host.passOverTo = c.passOverTo;
    rig.host.Of(ShowPlayer::Looper).armed = true;
    rig.feed.ReadAheadForIdlePlayer(1, true);
    EXPECT_EQ(rig.host.steps, (Steps{"cancel Looper", "request 1 parsed copied", "look on"}));
    EXPECT_TRUE(rig.idle.OpeningOf(QStringLiteral("B")));
    rig.host.steps.clear();
    rig.host.selected = c.selectedAfter;
    rig.feed.AdoptIdleOpening();
    EXPECT_EQ(rig.host.steps, c.steps);
    EXPECT_FALSE(rig.idle.Opening());
    EXPECT_FALSE(rig.idle.Holds(QStringLiteral("B")));
    // Nothing left to look at: the look ends.
    rig.host.steps.clear();
    rig.feed.LookAtOpening();
    EXPECT_EQ(rig.host.steps, (Steps{"look off"}));
  }
}

// The worker is asked as the row's song plays: a MIDI song for the external
// destination neither parsed nor copied (its own read-ahead does that), and
// the player disarmed is the idle one by the show's roles.
TEST(IdlePlayerFeed, TheWorkerIsAskedAsTheRowsSongPlays) {
  const struct {
    const char* name;
    bool secondSounds;
    bool externalRow;
    bool parse;
    Steps steps;
  } cases[] = {
      {"a song through the players", false, false, true, {"cancel Looper", "request 2 parsed copied", "look on"}},
      {"not parsed", false, false, false, {"cancel Looper", "request 2 copied", "look on"}},
      {"for the external destination", false, true, true, {"cancel Looper", "request 2", "look on"}},
      {"the second player sounds", true, false, true, {"cancel Song", "request 2 parsed copied", "look on"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    if (c.secondSounds) rig.show.HandOverPlayers();
    if (c.externalRow) rig.host.externalRows = {2};
    rig.host.request = RequestOf(QStringLiteral("/nowhere/song.wav"));
    rig.feed.ReadAheadForIdlePlayer(2, c.parse);
    EXPECT_EQ(rig.host.steps, c.steps);
    rig.idle.DropOpening();
  }
}

// What the idle player is to hold once the show ends: the song kept for it
// rather than the one it still has, the kept one let go.
TEST(IdlePlayerFeed, TheFollowingSongIsTheOneKeptForThePlayer) {
  LooperRig rig(false);
  rig.host.Of(ShowPlayer::Looper).song = Song("own");
  rig.idle.PutInto(ShowPlayer::Looper, Song("kept"), QStringLiteral("B"), platform::FolderItem(), false, true);
  EXPECT_EQ(showfake::NameOf(rig.feed.TakeFollowingMovie(ShowPlayer::Looper)), "kept");
  EXPECT_FALSE(rig.idle.WaitsFor(ShowPlayer::Looper));
  EXPECT_EQ(showfake::NameOf(rig.feed.TakeFollowingMovie(ShowPlayer::Looper)), "own");
}

// A load put off until the worker has opened the song (a choice while no
// show runs, the show's end) is what the look at the opening carries out,
// once, in place of taking the opening into the idle player itself; during
// a show the look takes the opening as ever.
TEST(IdlePlayerFeed, TheLookAtTheOpeningCarriesOutALoadPutOffForIt) {
  for (const bool showRuns : {false, true}) {
    SCOPED_TRACE(showRuns ? "a show runs" : "no show runs");
    LooperRig rig(false);
    rig.host.request = RequestOf(QStringLiteral("/nowhere/song.wav"));
    rig.feed.ReadAheadForIdlePlayer(1, true);
    rig.idle.LoadOnceOpened();
    if (showRuns) rig.Playing(0, QStringLiteral("Off"));
    platform::media::OpeningJobs().WaitUntilIdle();
    rig.host.steps.clear();
    rig.feed.LookAtOpening();
    if (!showRuns) {
      EXPECT_EQ(rig.host.steps, (Steps{"load selected"}));
      EXPECT_TRUE(rig.idle.OpeningOf(QStringLiteral("B"))) << "the look took the opening the load takes";
    } else {
      EXPECT_EQ(std::count(rig.host.steps.begin(), rig.host.steps.end(), std::string("load selected")), 0);
      EXPECT_FALSE(rig.idle.Opening()) << "the look did not take the opening";
    }
    // Once only: the next look takes the opening itself.
    rig.host.steps.clear();
    rig.feed.LookAtOpening();
    EXPECT_EQ(std::count(rig.host.steps.begin(), rig.host.steps.end(), std::string("load selected")), 0);
  }
}
