// The song the idle player holds or will: which one after each sequence of
// choices, openings the worker finished or could not, songs kept for a
// player still playing out, and hand-overs; and when that player may follow
// on from the song that sounds.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/IdleSong.h"
#include "platform/FileReference.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/Movie.h"
#include "tests/engine/ShowWindowFake.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"

namespace {

using Player = IdleSong::Player;

struct Songs {
  QString paths[3];
  QString keys[3] = {QStringLiteral("key A"), QStringLiteral("key B"), QStringLiteral("key C")};
  Songs() {
    for (int i = 0; i < 3; ++i)
      paths[i] = mediatest::WriteTestFile(QStringLiteral("Idle/Song%1.wav").arg(i),
                                          mediatest::MakeWav(4410 * (i + 1), 44100, 2));
  }
  SongReadAhead::Request RequestOf(int song) const {
    SongReadAhead::Request request;
    request.reference = platform::MakePersistentReference(platform::FolderItem(paths[song]));
    return request;
  }
};

// The idle player's filling with the show's two players, the playlist's rows
// holding the three songs' keys and `extraKey`'s: what the worker opened is
// taken as the product takes it (IdlePlayerFeed), into the idle player or
// kept for it, or not at all once the selection has gone past it.
struct Feed {
  explicit Feed(const Songs& songs, const QString& extraKey = QString()) {
    rig.host.keys = {songs.keys[0], songs.keys[1], songs.keys[2], extraKey};
    rig.host.Of(Player::Looper).plays = false;
  }
  // `selected` (3: the extra key's row) is selected; `idlePlays`: the idle
  // player still plays out the song before, under the looper.
  void TakeForSelected(int selected, bool idlePlays) {
    rig.host.selected = selected;
    rig.host.Of(Player::Looper).plays = idlePlays;
    rig.show.SetLooperPlays(idlePlays);
    rig.feed.TakeIdleOpening();
  }
  std::shared_ptr<platform::media::Movie> InIdlePlayer() const { return rig.host.Of(Player::Looper).song; }
  showfake::LooperRig rig{false};
  IdleSong& idle = rig.idle;
};

}  // namespace

TEST(IdleSongTest, TheIdlePlayerHoldsTheSongOfTheLastChoiceOnceItsOpeningIsTaken) {
  const Songs songs;
  const QString gone = mediatest::WriteTestFile(QStringLiteral("Idle/Gone.wav"), mediatest::MakeWav(441, 44100, 2));
  const QString goneReference = platform::MakePersistentReference(platform::FolderItem(gone));
  ASSERT_TRUE(QFile::remove(gone));
  const QString goneKey = QStringLiteral("key gone");
  // One step of a sequence: a choice of a song read ahead, the worker's
  // opening taken for the selection, a hand-over's hold, a drop.
  using Step = std::function<void(Feed&)>;
  const auto choose = [&](int song) {
    return Step([&, song](Feed& f) { f.idle.ReadAhead(songs.RequestOf(song), songs.keys[song]); });
  };
  const auto chooseGone = Step([&](Feed& f) {
    SongReadAhead::Request request;
    request.reference = goneReference;
    f.idle.ReadAhead(request, goneKey);
  });
  const auto take = [&](int selected, bool idlePlays) {
    return Step([selected, idlePlays](Feed& f) { f.TakeForSelected(selected < 0 ? 3 : selected, idlePlays); });
  };
  const auto hold = [&](int song) { return Step([&, song](Feed& f) { f.idle.Hold(songs.keys[song], {}, false); }); };
  const Step drop = [](Feed& f) { f.idle.DropWaiting(); };
  const Step playedOut = [](Feed& f) { f.idle.TakeWaiting(Player::Looper); };
  const struct {
    const char* name;
    std::vector<Step> steps;
    int holds;         // the song the idle player holds after them, -1: none
    bool waits;        // a movie is kept for the player that plays out
    int opening;       // the song still being opened, -1: none
  } cases[] = {
      {"chosen, not yet opened: it holds none", {choose(0)}, -1, false, 0},
      {"chosen and opened", {choose(0), take(0, false)}, 0, false, -1},
      {"opened while the player plays out the song before", {choose(1), take(1, true)}, 1, true, -1},
      {"... and taken once it has played out", {choose(1), take(1, true), playedOut}, 1, false, -1},
      {"a second choice supersedes the first's opening", {choose(0), choose(2)}, -1, false, 2},
      {"... whose own opening is the one taken", {choose(0), choose(2), take(2, false)}, 2, false, -1},
      {"an opening taken after the selection moved on is not put in", {choose(0), take(1, false)}, -1, false, -1},
      {"a choice drops the movie kept for the player", {choose(1), take(1, true), choose(0)}, -1, false, 0},
      {"a song that cannot be opened: none held", {chooseGone, take(-1, false)}, -1, false, -1},
      {"the one after it, chosen in its place, is held", {chooseGone, take(-1, false), choose(2), take(2, false)}, 2,
       false, -1},
      {"a hand-over's hold of a song opened then", {choose(0), drop, hold(1)}, 1, false, -1},
      {"a choice after a hold holds none until opened", {hold(1), choose(2)}, -1, false, 2},
      {"a drop lets go of the opening and the kept movie", {choose(1), take(1, true), choose(2), drop}, -1, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Feed feed(songs, goneKey);
    IdleSong& idle = feed.idle;
    for (const Step& step : c.steps) step(feed);
    for (int song = 0; song < 3; ++song) {
      EXPECT_EQ(idle.Holds(songs.keys[song]), song == c.holds) << "song " << song;
      EXPECT_EQ(idle.OpeningOf(songs.keys[song]), song == c.opening) << "song " << song;
    }
    EXPECT_EQ(idle.Key().isEmpty(), c.holds < 0);
    EXPECT_EQ(idle.Opening(), c.opening >= 0);
    EXPECT_EQ(idle.WaitsFor(Player::Looper), c.waits);
    EXPECT_FALSE(idle.WaitsFor(Player::Song));
    if (c.opening >= 0) {
      // What is still being opened is the last choice's song, from its file.
      const IdleSong::Opened opened = idle.TakeOpening();
      ASSERT_TRUE(opened.movie);
      EXPECT_EQ(opened.movie->Path(), songs.paths[c.opening]);
      EXPECT_EQ(opened.file.Path(), songs.paths[c.opening]);
    }
  }
}

// The movie of the song held, as a Play or a hand-over takes it: the one
// kept for the player before the player's own, matched by its file or, for
// a MIDI song, by the name of the row's copy; none of another song.
TEST(IdleSongTest, TheHeldSongsMovieIsFoundByItsFileOrItsCopysName) {
  const Songs songs;
  const QString copy = mediatest::WriteTestFile(QStringLiteral("Idle/Copy-1.wav"), mediatest::MakeWav(441, 44100, 2));
  const auto open = [](const QString& path) { return platform::media::Movie::Open(path); };
  const std::shared_ptr<platform::media::Movie> a = open(songs.paths[0]), b = open(songs.paths[1]), c = open(copy);
  ASSERT_TRUE(a && b && c);
  const struct {
    const char* name;
    std::shared_ptr<platform::media::Movie> kept, inPlayer;
    QString key, path, copyName;
    std::shared_ptr<platform::media::Movie> found;
  } cases[] = {
      {"the player's own", nullptr, a, songs.keys[0], songs.paths[0], "", a},
      {"the one kept for it, not the older one in the player", b, a, songs.keys[0], songs.paths[1], "", b},
      {"the player's own when the kept one is another file", b, a, songs.keys[0], songs.paths[0], "", a},
      {"of another file", nullptr, a, songs.keys[0], songs.paths[2], "", nullptr},
      {"of another song", nullptr, a, songs.keys[1], songs.paths[0], "", nullptr},
      {"a MIDI song's copy, by its name", nullptr, c, songs.keys[0], "", "Copy-1.wav", c},
      {"another row's copy", nullptr, c, songs.keys[0], "", "Copy-2.wav", nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    IdleSong idle;
    ASSERT_EQ(idle.PutInto(Player::Looper, k.kept ? k.kept : a, songs.keys[0], {}, false, k.kept != nullptr),
              k.kept ? IdleSong::Put::Later : IdleSong::Put::Now);
    EXPECT_EQ(idle.MovieOf(k.key, k.inPlayer, k.path, k.copyName), k.found);
  }
  // No movie: the player holds no song at all.
  IdleSong idle;
  idle.Hold(songs.keys[0], {}, false);
  EXPECT_EQ(idle.PutInto(Player::Song, nullptr, songs.keys[1], {}, false, false), IdleSong::Put::Nothing);
  EXPECT_FALSE(idle.Holds(songs.keys[1]));
  EXPECT_TRUE(idle.Key().isEmpty());
}

// A song needed at once is opened on the worker; one whose file is gone gives none.
TEST(IdleSongTest, ASongOpenedAtOnceIsOpenedFromTheFileTheWorkerFound) {
  const Songs songs;
  IdleSong::Opened opened = IdleSong::OpenNow(songs.RequestOf(1), songs.keys[1]);
  ASSERT_TRUE(opened.movie);
  EXPECT_EQ(opened.movie->Path(), songs.paths[1]);
  EXPECT_EQ(opened.key, songs.keys[1]);
  EXPECT_EQ(opened.file.Path(), songs.paths[1]);
  SongReadAhead::Request none;
  none.reference = platform::MakePersistentReference(platform::FolderItem(songs.paths[1] + QStringLiteral(".gone")));
  EXPECT_FALSE(IdleSong::OpenNow(none, songs.keys[1]).movie);
}

// The idle player is armed to follow on only while it holds the selected
// song and no other song is kept to replace it there.
TEST(IdleSongTest, TheIdlePlayerFollowsOnOnlyWithTheSelectedSongAndNoneKeptForIt) {
  const Songs songs;
  const std::shared_ptr<platform::media::Movie> movie = platform::media::Movie::Open(songs.paths[0]);
  ASSERT_TRUE(movie);
  const struct {
    const char* name;
    bool kept;          // a movie is kept for the looper's player
    int selected;       // the selected song
    bool hasMovie;      // the next player holds a movie
    Player next;
    bool follows;
  } cases[] = {
      {"the selected song, in the player", false, 0, true, Player::Looper, true},
      {"the player holds no movie", false, 0, false, Player::Looper, false},
      {"another song is selected", false, 1, true, Player::Looper, false},
      {"a song is kept to replace it", true, 0, true, Player::Looper, false},
      {"a song is kept for the other player", true, 0, true, Player::Song, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IdleSong idle;
    idle.PutInto(Player::Looper, movie, songs.keys[0], {}, false, c.kept);
    EXPECT_EQ(idle.MayFollowOn(songs.keys[c.selected], c.next, c.hasMovie), c.follows);
  }
}

TEST(IdleSongTest, TheShowHandsOverAtARunOutOnlyAtTheEndOfASongThatGoesOn) {
  const struct {
    const char* name;
    IdleSong::RunOut runOut;
    bool armed, handsOver;
  } cases[] = {
      {"at its end, going on", {true, true, true, false, 3.0, 3.0, "Off"}, true, true},
      {"within a frame of its end", {true, true, true, false, 2.999, 3.0, "LoopGo"}, true, true},
      {"its file gave out early", {true, true, true, true, 1.0, 3.0, "Off"}, true, true},
      {"stopped before its end", {true, true, true, false, 1.0, 3.0, "Off"}, false, false},
      {"a song that stops the show", {true, true, true, false, 3.0, 3.0, "On"}, true, false},
      {"a loop that stops the show", {true, true, true, false, 3.0, 3.0, "LoopStop"}, true, false},
      {"the next song is not armed", {true, true, false, false, 3.0, 3.0, "Off"}, false, false},
      {"the idle player ran out", {true, false, true, false, 3.0, 3.0, "Off"}, false, false},
      {"the looper has let go", {false, true, true, false, 3.0, 3.0, "Off"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IdleSong::RanOutArmed(c.runOut), c.armed);
    EXPECT_EQ(IdleSong::HandsOverAtRunOut(c.runOut), c.handsOver);
  }
}

// A load takes its song from the worker whether a show runs or not: a song
// held as the load needs it is taken as it is, one on its way is taken
// (the take waits for the worker), any other is asked for and taken; a MIDI
// song made ready unparsed is asked for once more, parsed, where no show
// runs, and played from its own file in a show or on the destination; a
// song held that the player no longer has is asked for again.
TEST(IdleSongTest, ALoadTakesItsSongFromTheWorkerAskingForItWhereNothingReadyFits) {
  const Songs songs;
  const QString gone = mediatest::WriteTestFile(QStringLiteral("Idle/Lost.wav"), mediatest::MakeWav(441, 44100, 2));
  const QString goneReference = platform::MakePersistentReference(platform::FolderItem(gone));
  ASSERT_TRUE(QFile::remove(gone));
  const platform::FolderItem midi(QStringLiteral("/songs/Tune.mid"));
  // What the worker is asked for and gives: the row's song (song 0, or one
  // that is gone), as a MIDI song's when `midiSong` (its file named so),
  // parsed when the ask was the load's own.
  struct Row {
    bool midiSong = false;
    bool lost = false;
  };
  enum class State { Nothing, Held, HeldNotInPlayer, HeldUnparsed, OtherHeld, OnItsWay, OnItsWayUnparsed, OtherOnItsWay };
  const struct {
    const char* name;
    State state;
    Row row;
    bool playsExternally, showRunning;
    const char* steps;  // the load's asks and takes, in order
    bool ready;
  } cases[] = {
      {"held, no show", State::Held, {}, false, false, "", true},
      {"held, in a show", State::Held, {}, false, true, "", true},
      {"on its way, no show", State::OnItsWay, {}, false, false, "take", true},
      {"on its way, in a show", State::OnItsWay, {}, false, true, "take", true},
      {"nothing ready, no show", State::Nothing, {}, false, false, "ask take", true},
      {"nothing ready, in a show", State::Nothing, {}, false, true, "ask take", true},
      {"another song held", State::OtherHeld, {}, false, false, "ask take", true},
      {"held, but the player has another song now", State::HeldNotInPlayer, {}, false, false, "ask take", true},
      {"held, but the player has another song now, in a show", State::HeldNotInPlayer, {}, false, true, "ask take",
       true},
      {"another song on its way", State::OtherOnItsWay, {}, false, false, "ask take", true},
      {"a MIDI song held unparsed, no show", State::HeldUnparsed, {true}, false, false, "ask take", true},
      {"a MIDI song held unparsed, in a show", State::HeldUnparsed, {true}, false, true, "", true},
      {"a MIDI song held unparsed, for the destination", State::HeldUnparsed, {true}, true, false, "", true},
      {"a MIDI song on its way unparsed, no show", State::OnItsWayUnparsed, {true}, false, false, "take ask take", true},
      {"a MIDI song on its way unparsed, in a show", State::OnItsWayUnparsed, {true}, false, true, "take", true},
      {"a MIDI song held parsed, no show", State::Held, {true}, false, false, "", true},
      {"it cannot be opened", State::Nothing, {false, true}, false, false, "ask take", false},
      {"on its way, it cannot be opened", State::OnItsWay, {false, true}, false, false, "take", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IdleSong idle;
    const QString& key = songs.keys[0];
    SongReadAhead::Request request = songs.RequestOf(0);
    if (c.row.lost) request.reference = goneReference;
    bool asksParse = true;
    // The player has the song held unless the case gave it another.
    bool inPlayer = true;
    std::string steps;
    const IdleSong::LoadSteps load{
        [&] {
          steps += steps.empty() ? "ask" : " ask";
          asksParse = true;
          idle.ReadAhead(request, key);
        },
        [&] {
          steps += steps.empty() ? "take" : " take";
          IdleSong::Opened opened = idle.TakeOpening();
          const bool isOpen = opened.movie != nullptr;
          idle.PutInto(Player::Looper, std::move(opened.movie), opened.key, c.row.midiSong ? midi : opened.file,
                       c.row.midiSong && asksParse, false);
          inPlayer = isOpen;
          return isOpen;
        },
        [&] { return inPlayer && idle.Holds(key); }};
    switch (c.state) {
      case State::Nothing: break;
      case State::Held: idle.Hold(key, c.row.midiSong ? midi : platform::FolderItem(songs.paths[0]), c.row.midiSong); break;
      case State::HeldNotInPlayer:
        idle.Hold(key, platform::FolderItem(songs.paths[0]), false);
        inPlayer = false;
        break;
      case State::HeldUnparsed: idle.Hold(key, midi, false); break;
      case State::OtherHeld: idle.Hold(songs.keys[1], platform::FolderItem(songs.paths[1]), false); break;
      case State::OnItsWay: idle.ReadAhead(request, key); break;
      case State::OnItsWayUnparsed:
        idle.ReadAhead(request, key);
        asksParse = false;
        break;
      case State::OtherOnItsWay: idle.ReadAhead(songs.RequestOf(1), songs.keys[1]); break;
    }
    EXPECT_EQ(idle.ReadyForLoad(key, c.playsExternally, c.showRunning, load), c.ready);
    EXPECT_EQ(steps, c.steps);
    EXPECT_FALSE(idle.Opening()) << "an opening was left behind";
    EXPECT_EQ(idle.Holds(key), c.ready);
    idle.DropOpening();
  }
}

// A choice asks the worker for its song unless that song is asked for so
// already: held by the idle player (which still has it) or on its way, with
// the same key (a settings change gives another) and parsed where the choice
// parses it. What is asked for ahead of a choice is then opened once.
TEST(IdleSongTest, AChoiceAsksNoSecondTimeForTheSongAlreadyAskedForSo) {
  const Songs songs;
  const platform::FolderItem midi(QStringLiteral("/songs/Tune.mid"));
  enum class State { Nothing, Held, OnItsWay };
  const struct {
    const char* name;
    State state;
    bool sameKey;
    bool midiSong;     // the song is a MIDI song: `parsedBefore` says how it was asked
    bool parsedBefore;
    bool parse;        // the choice parses it
    bool inPlayer;
    bool asked;
  } cases[] = {
      {"nothing asked for", State::Nothing, true, false, false, false, true, false},
      {"held", State::Held, true, false, false, false, true, true},
      {"on its way", State::OnItsWay, true, false, false, false, true, true},
      {"another song held", State::Held, false, false, false, false, true, false},
      {"another song on its way", State::OnItsWay, false, false, false, false, true, false},
      {"held, but the player has another song now", State::Held, true, false, false, false, false, false},
      {"a MIDI song held parsed, the choice parses", State::Held, true, true, true, true, true, true},
      {"a MIDI song held unparsed, the choice parses", State::Held, true, true, false, true, true, false},
      {"a MIDI song held unparsed, the choice does not parse", State::Held, true, true, false, false, true, true},
      {"a MIDI song on its way parsed, the choice parses", State::OnItsWay, true, true, true, true, true, true},
      {"a MIDI song on its way unparsed, the choice parses", State::OnItsWay, true, true, false, true, true, false},
      {"a MIDI song on its way parsed, the choice does not parse", State::OnItsWay, true, true, true, false, true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IdleSong idle;
    // The key the idle player holds or the worker opens: the row's own, or
    // another's (another song, or the row with other settings).
    const QString& before = c.sameKey ? songs.keys[0] : songs.keys[1];
    SongReadAhead::Request asked = songs.RequestOf(0);
    asked.midi = c.midiSong && c.parsedBefore;
    switch (c.state) {
      case State::Nothing: break;
      case State::Held:
        idle.Hold(before, c.midiSong ? midi : platform::FolderItem(songs.paths[0]), c.midiSong && c.parsedBefore);
        break;
      case State::OnItsWay: idle.ReadAhead(asked, before); break;
    }
    SongReadAhead::Request choice = songs.RequestOf(0);
    choice.midi = c.midiSong && c.parse;
    EXPECT_EQ(idle.AskedFor(choice, songs.keys[0], c.inPlayer), c.asked);
    idle.DropOpening();
  }
}

// Where a load takes the song made ready in the idle player from: a song
// that is no MIDI song, or one for the destination, from its file; a MIDI
// song from its copy when its parse was adopted and it plays here, during a
// show from its own file when the worker did not parse it; nothing when
// nothing was made ready.
TEST(IdleSongTest, ALoadTakesTheReadySongFromItsFileOrItsCopyByWhatWasMadeReady) {
  const platform::FolderItem audio(QStringLiteral("/songs/Tune.wav"));
  const platform::FolderItem midi(QStringLiteral("/songs/Tune.mid"));
  const struct {
    const char* name;
    platform::FolderItem file;
    bool parsed, playsExternally, showRunning;
    std::optional<QString> path;
  } cases[] = {
      {"an audio song", audio, false, false, false, audio.Path()},
      {"an audio song during a show", audio, false, false, true, audio.Path()},
      {"an audio song, the row set to the destination", audio, false, true, false, audio.Path()},
      {"a MIDI song parsed, played here", midi, true, false, false, QString()},
      {"a MIDI song parsed, played here, in a show", midi, true, false, true, QString()},
      {"a MIDI song parsed, for the destination", midi, true, true, false, midi.Path()},
      {"a MIDI song not parsed, for the destination", midi, false, true, false, midi.Path()},
      {"a MIDI song parsed, for the destination, in a show", midi, true, true, true, midi.Path()},
      {"a MIDI song not parsed", midi, false, false, false, std::nullopt},
      {"a MIDI song not parsed, in a show", midi, false, false, true, midi.Path()},
      {"nothing made ready", platform::FolderItem(), false, false, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IdleSong idle;
    idle.Hold(QStringLiteral("key"), c.file, c.parsed);
    EXPECT_EQ(idle.ReadyPath(c.playsExternally, c.showRunning), c.path);
  }
}

// The song after the one that starts is made ready once that one is heard:
// a selection change during a show inside a deferral waits for the first
// look that hears the song, which makes it due once; outside a deferral, or
// with no show, it is made ready at once, and the deferral ends with its scope.
TEST(IdleSongTest, ThePreloadOfTheSongAfterWaitsForTheStartingSongToBeHeardOnce) {
  enum Step { DeferredChange, NotDeferredChange, ChangeWithNoShow, LookUnheard, LookHeard, ChangeAfterScope };
  const struct {
    const char* name;
    std::vector<Step> steps;
    // What each step said: a change whether it preloads now, a look whether the preload is due.
    std::vector<bool> said;
  } cases[] = {
      {"deferred, then heard", {DeferredChange, LookHeard, LookHeard}, {false, true, false}},
      {"deferred, not yet heard", {DeferredChange, LookUnheard, LookUnheard, LookHeard}, {false, false, false, true}},
      {"not deferred", {NotDeferredChange, LookHeard}, {true, false}},
      {"deferred with no show running", {ChangeWithNoShow, LookHeard}, {true, false}},
      {"a later change outside the deferral makes it ready itself", {DeferredChange, ChangeAfterScope, LookHeard},
       {false, true, false}},
      {"no change: nothing is due", {LookHeard, LookUnheard}, {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IdleSong idle;
    std::vector<bool> said;
    for (Step step : c.steps) {
      switch (step) {
        case DeferredChange: {
          const IdleSong::Deferral deferred = idle.DeferPreload(true);
          said.push_back(idle.PreloadNow(true));
          break;
        }
        case NotDeferredChange: {
          const IdleSong::Deferral deferred = idle.DeferPreload(false);
          said.push_back(idle.PreloadNow(true));
          break;
        }
        case ChangeWithNoShow: {
          const IdleSong::Deferral deferred = idle.DeferPreload(true);
          said.push_back(idle.PreloadNow(false));
          break;
        }
        case ChangeAfterScope:
          said.push_back(idle.PreloadNow(true));
          break;
        case LookUnheard:
          said.push_back(idle.PreloadDue(false));
          break;
        case LookHeard:
          said.push_back(idle.PreloadDue(true));
          break;
      }
    }
    EXPECT_EQ(said, c.said);
  }
}

// The song held in the idle player, its file written again by another
// program after the worker opened it: a look opens it anew from what the
// file holds now, for the player that still holds the song as it was
// opened; the opening held stays otherwise.
TEST(IdleSongTest, ASongWrittenSinceItsOpeningIsOpenedAnewOnlyWhileTheIdlePlayerHoldsIt) {
  const Songs songs;
  struct State {
    explicit State(const Songs& songs) : feed(songs) {}
    Feed feed;
    IdleSong& idle = feed.idle;
    std::shared_ptr<platform::media::Movie> held;  // the idle player's movie
    int64_t reopened = -1;                         // the frames of the last movie opened anew; -1: none
  };
  using Step = std::function<void(State&)>;
  const auto choose = [&](int song) {
    return Step([&, song](State& s) {
      s.idle.ReadAhead(songs.RequestOf(song), songs.keys[song]);
      s.feed.TakeForSelected(song, false);
      if (song == 0) s.held = s.feed.InIdlePlayer();
    });
  };
  // Written in place with `frames` frames; 0: with bytes that are no sound.
  const auto write = [&](int64_t frames) {
    return Step([&, frames](State&) {
      QFile file(songs.paths[0]);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(frames > 0 ? mediatest::MakeWav(frames, 44100, 2) : QByteArray("no sound at all"));
    });
  };
  const auto look = [](bool fresh) { return Step([fresh](State& s) { s.idle.LookAgain(fresh); }); };
  // As the window takes it: into the idle player, which then holds it.
  const auto take = [&](bool handedOver) {
    return Step([&, handedOver](State& s) {
      const std::shared_ptr<platform::media::Movie> other = platform::media::Movie::Open(songs.paths[1]);
      std::optional<IdleSong::Opened> opened = s.idle.TakeReopened(handedOver ? other : s.held, true);
      s.reopened = opened && opened->movie ? opened->movie->FrameCount() : -1;
      if (!opened) return;
      s.held = opened->movie;
      s.idle.PutInto(Player::Looper, opened->movie, opened->key, opened->file, false, false);
    });
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    int64_t reopened;  // -1: nothing opened anew at the last take
    int64_t held;      // the frames of the idle player's movie after them
  } cases[] = {
      {"not written: nothing is opened anew", {choose(0), look(false), take(false)}, -1, 4410},
      {"written: opened anew from what it holds now", {choose(0), write(8820), look(false), take(false)}, 8820, 8820},
      {"written twice: each writing is found",
       {choose(0), write(8820), look(false), take(false), write(13230), look(false), take(false)}, 13230, 13230},
      {"once taken, nothing new until written again",
       {choose(0), write(8820), look(false), take(false), look(false), take(false)}, -1, 8820},
      {"a look begun before the writing gives way to a fresh one",
       {choose(0), look(false), write(8820), look(true), take(false)}, 8820, 8820},
      {"a writing that is no sound: the opening held stays", {choose(0), write(0), look(false), take(false)}, -1, 4410},
      {"... and its next writing is found",
       {choose(0), write(0), look(false), take(false), write(8820), look(false), take(false)}, 8820, 8820},
      {"handed over: the player holds another song, none is opened for it",
       {choose(0), write(8820), look(false), take(true)}, -1, 4410},
      {"... nor later", {choose(0), write(8820), look(false), take(true), look(false), take(false)}, -1, 4410},
      {"another song chosen: the first is not looked at", {choose(0), choose(1), write(8820), look(false), take(false)},
       -1, 4410},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case from the song as it was first written.
    QFile::remove(songs.paths[0]);
    mediatest::WriteTestFile(QStringLiteral("Idle/Song0.wav"), mediatest::MakeWav(4410, 44100, 2));
    State state(songs);
    for (const Step& step : c.steps) step(state);
    EXPECT_EQ(state.reopened, c.reopened);
    ASSERT_TRUE(state.held);
    EXPECT_EQ(state.held->FrameCount(), c.held);
  }
}
