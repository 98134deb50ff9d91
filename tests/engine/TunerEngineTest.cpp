// The tuner on its own: the tone's sequences of presses and its limit, what
// the tuning loop's command and menu do, and the loaded song's locators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PrefsStore.h"
#include "engine/LoadedSong.h"
#include "engine/Tuner.h"

namespace {

// Notes what the tuner asks of the window, in order.
class ToneRecordingHost final : public Tuner::Host {
 public:
  std::vector<std::string> asked;
  void SoundNote(int instrument, int pitch, int velocity) override {
    asked.push_back("note " + std::to_string(instrument) + " " + std::to_string(pitch) + " " + std::to_string(velocity));
  }
  void SetToneLimit(int milliseconds) override { asked.push_back("limit " + std::to_string(milliseconds)); }
  void HoldForTone() override { asked.push_back("hold"); }
  void ReleaseFromTone() override { asked.push_back("release"); }
};

using Asked = std::vector<std::string>;

}  // namespace

TEST(TunerEngine, TheTonesPressesAndItsLimit) {
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  const Asked on{"note 1 69 60", "hold", "limit 30000"};
  // Stopping takes the limit away first (0) and releases last; the note ends by the same pitch at
  // velocity 0, which MIDI reads as a note off.
  const Asked off{"limit 0", "note 1 69 0", "release"};
  enum class Do { Play, Stop, ButtonOn, ButtonOff };
  const struct {
    const char* name;
    std::vector<Do> steps;
    bool sounds;
    Asked last;  // what the last step asked
  } cases[] = {
      {"played", {Do::Play}, true, on},
      {"played twice: the second stops it", {Do::Play, Do::Play}, false, off},
      {"stopped with none sounding: restored all the same", {Do::Stop}, false, off},
      {"the button on", {Do::ButtonOn}, true, on},
      {"the button off", {Do::ButtonOn, Do::ButtonOff}, false, off},
      // The limit ran out (a stop) and the button still shows on: its next
      // press turns it off, the one after plays again.
      {"limit out, the button's next press", {Do::ButtonOn, Do::Stop, Do::ButtonOff}, false, off},
      {"limit out, the press after that", {Do::ButtonOn, Do::Stop, Do::ButtonOff, Do::ButtonOn}, true, on},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ToneRecordingHost host;
    Tuner tuner(host);
    for (Do step : c.steps) {
      // Only the last step's calls are compared: Play, Play leaves the three of `off`. Without
      // this the first step's three would stand before them.
      host.asked.clear();
      if (step == Do::Play) tuner.PlayTone();
      if (step == Do::Stop) tuner.StopTone();
      if (step == Do::ButtonOn) tuner.ButtonTurned(true);
      if (step == Do::ButtonOff) tuner.ButtonTurned(false);
    }
    EXPECT_EQ(tuner.toneSounds, c.sounds);
    EXPECT_EQ(host.asked, c.last);
  }
}

TEST(TunerEngine, TheToneFollowsThePreferencesReadEachTime) {
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  const struct {
    const char* instrument;
    const char* pitch;
    // The stored instrument counts from 0 and the note's from 1, so "24" sounds as 25; the pitch
    // goes through as it is. Text that is no number counts as 0: "strings" gives instrument 1 and
    // "A" gives pitch 0.
    int toneInstrument, tonePitch;
  } cases[] = {{"24", "57", 25, 57}, {"strings", "A", 1, 0}, {"0", "69", 1, 69}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instrument);
    PrefsStore::SetPrefString(QStringLiteral("TuningInstrument"), QString::fromLatin1(c.instrument));
    PrefsStore::SetPrefString(QStringLiteral("TuningPitch"), QString::fromLatin1(c.pitch));
    ToneRecordingHost host;
    // A new tuner for each case: on one whose tone still sounds, PlayTone would stop it instead,
    // and the first call would be the limit's.
    Tuner tuner(host);
    tuner.PlayTone();
    // Reading front() of an empty list is undefined, so a tuner that asked for nothing ends the
    // test here.
    ASSERT_FALSE(host.asked.empty());
    EXPECT_EQ(host.asked.front(), "note " + std::to_string(c.toneInstrument) + " " + std::to_string(c.tonePitch) + " 60");
  }
}

TEST(TunerEngine, TheLoopCommandAndMenu) {
  const struct {
    // A playing loop decides first: Stop comes out whether or not showRuns is set. With neither
    // set the loop starts; a show without the loop gives Nothing, so a performance goes on.
    bool loopPlays, showRuns;
    Tuner::LoopStep step;
  } commands[] = {{false, false, Tuner::LoopStep::Start},
                  {false, true, Tuner::LoopStep::Nothing},
                  {true, true, Tuner::LoopStep::Stop},
                  {true, false, Tuner::LoopStep::Stop}};
  for (const auto& c : commands) EXPECT_EQ(Tuner::LoopCommand(c.loopPlays, c.showRuns), c.step);

  EXPECT_EQ(Tuner::MenuItems(true).value(4), "Stop Tuning Loop");
  const struct {
    const char* text;
    // Both of the loop's texts give one item, as the command itself works out whether to play or
    // stop. The match is exact: lower case or empty text gives no item.
    std::optional<Tuner::Item> item;
  } items[] = {{"Set Left Locator", Tuner::Item::SetLeftLocator},
               {"Set Right Locator", Tuner::Item::SetRightLocator},
               {"Go to Left Locator", Tuner::Item::GoToLeftLocator},
               {"Go to Right Locator", Tuner::Item::GoToRightLocator},
               {"Play Tuning Loop", Tuner::Item::PlayOrStopLoop},
               {"Stop Tuning Loop", Tuner::Item::PlayOrStopLoop},
               {"", std::nullopt},
               {"set left locator", std::nullopt}};
  for (const auto& c : items) EXPECT_EQ(Tuner::ItemOf(QString::fromLatin1(c.text)), c.item) << c.text;
}

TEST(TunerEngine, TheLoadedSongsLocatorsStayInOrderAndGiveTheLoopsStretch) {
  enum class Set { Left, Right };
  const struct {
    const char* name;
    double left, right;
    Set set;
    double at;
    double newLeft, newRight;
  } cases[] = {
      {"left before the right one", 1, 8, Set::Left, 3, 3, 8},
      {"left past the right one: the right one to the end", 1, 4, Set::Left, 6, 6, 10},
      {"right after the left one", 2, 4, Set::Right, 9, 2, 9},
      {"right before the left one: the left one to 0", 6, 8, Set::Right, 2, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedSong song;
    // A left locator set past the right one sends the right one to the song's end, so the length
    // is needed: with the right one at 4, setting the left one to 6 moves the right one to 10.
    song.length = 10;
    song.loopLeft = c.left;
    song.loopRight = c.right;
    if (c.set == Set::Left)
      song.SetLeftLocator(c.at);
    else
      song.SetRightLocator(c.at);
    EXPECT_DOUBLE_EQ(song.loopLeft, c.newLeft);
    EXPECT_DOUBLE_EQ(song.loopRight, c.newRight);
    EXPECT_DOUBLE_EQ(song.LoopSpan().start, c.newLeft);
    // The span is a start and a length, not two ends: 6 and 10 give a length of 4.
    EXPECT_DOUBLE_EQ(song.LoopSpan().length, c.newRight - c.newLeft);
  }
  // Equal locators: a stretch of none, as they stand.
  LoadedSong same;
  // Written to the fields directly, so what is checked is LoopSpan alone: it does not widen 3 to 3
  // into the whole song.
  same.loopLeft = same.loopRight = 3;
  EXPECT_DOUBLE_EQ(same.LoopSpan().length, 0);
}
