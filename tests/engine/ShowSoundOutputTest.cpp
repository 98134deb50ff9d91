// The show and its sound output without a window: whether a change stops the
// show, in which order the stop, the output's status and the notice come,
// and when a Play through an output without its device is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ShowEngine.h"
#include "engine/ShowSoundOutput.h"

namespace {

using platform::media::OutputState;
using platform::media::OutputStatus;
using platform::media::SoundOutputChange;
using Steps = std::vector<std::string>;

// Writes into the same Steps list as RecordingOutput below, so one comparison covers the order
// between the show's stop and the output's telling. Two separate lists could not show which of
// them came first.
class StopRecorder final : public ShowEngine::Host {
 public:
  explicit StopRecorder(Steps& steps) : steps_(steps) {}
  void FireRemainingCues(int row) override { steps_.push_back("cues " + std::to_string(row)); }
  void EndPlayback(const StopReport& stop) override {
    steps_.push_back(stop.keepsPlace ? "playback ends, place kept" : "playback ends");
  }
  // Not noted, so no expected list says whether or when the timers are quieted.
  void QuietShowTimers() override {}
  void DrawStoppedShow(const StopReport&) override { steps_.push_back("stopped drawn"); }

 private:
  Steps& steps_;
};

class RecordingOutput final : public ShowSoundOutput::Host {
 public:
  explicit RecordingOutput(Steps& steps) : steps_(steps) {}
  std::optional<SoundOutputChange> change;
  OutputStatus status;
  bool externalMIDI = false;
  bool playerSounds = true;
  std::vector<bool> toldStopped;
  std::vector<OutputState> toldStates;

  std::optional<SoundOutputChange> LookAtOutput() override {
    steps_.push_back("look");
    return change;
  }
  OutputStatus StatusNow() override {
    steps_.push_back("status");
    return status;
  }
  // The state turns to Open here, so a status read after the retry no longer shows Lost or
  // Missing. The Play test depends on this to catch a notice built from a second reading.
  void RetryOutput() override {
    steps_.push_back("retry");
    status.state = OutputState::Open;  // the search may find it at once
  }
  bool ExternalMIDIPlays() const override { return externalMIDI; }
  bool PlayerSounds() const override { return playerSounds; }
  void TellChange(SoundOutputChange, const platform::media::OutputStatus& told, bool stopped) override {
    steps_.push_back("told");
    toldStopped.push_back(stopped);
    toldStates.push_back(told.state);
  }
  void TellSilentPlay(const platform::media::OutputStatus& told) override {
    steps_.push_back("told silent play");
    toldStates.push_back(told.state);
  }

 private:
  Steps& steps_;
};

// Members are built in this order and destroyed in reverse: steps has to come before the two
// recorders that keep a reference to it, and show and output before sound, which is built from
// both.
class ShowSoundOutputTest : public ::testing::Test {
 protected:
  Steps steps;
  StopRecorder stops{steps};
  ShowEngine show{stops};
  RecordingOutput output{steps};
  ShowSoundOutput sound{output, show};
};

TEST_F(ShowSoundOutputTest, ALostOutputStopsTheShowBeforeItIsTold) {
  enum class Show { Plays, LooperPlays, TuningLoop, None };
  const Steps stoppedThenTold{"look", "cues 1", "playback ends, place kept", "stopped drawn", "status", "told"};
  // Between two passes no cue is due: the stop sends none.
  const Steps stoppedBetweenPasses{"look", "playback ends, place kept", "stopped drawn", "status", "told"};
  const struct {
    const char* name;
    std::optional<SoundOutputChange> change;
    Show state;
    bool externalMIDI, playerSounds;
    Steps expected;
    bool stopped;
  } cases[] = {
      {"lost while a song plays", SoundOutputChange::Lost, Show::Plays, false, true, stoppedThenTold, true},
      {"lost while the looper plays a song", SoundOutputChange::Lost, Show::LooperPlays, false, false,
       stoppedBetweenPasses, true},
      {"lost while the song plays on the external destination", SoundOutputChange::Lost, Show::Plays, true, true,
       {"look", "status", "told"}, false},
      {"lost under the tuning loop: it stands where the sound stopped", SoundOutputChange::Lost, Show::TuningLoop,
       false, true, {"look", "status", "told"}, false},
      {"lost with nothing sounding", SoundOutputChange::Lost, Show::None, false, false, {"look", "status", "told"},
       false},
      {"a stall stops nothing", SoundOutputChange::Stalled, Show::Plays, false, true, {"look", "status", "told"},
       false},
      {"back", SoundOutputChange::Back, Show::Plays, false, true, {"look", "status", "told"}, false},
      {"no change", SoundOutputChange::None, Show::Plays, false, true, {"look"}, false},
      {"the output is still being made", std::nullopt, Show::Plays, false, true, {"look"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so a show left running by the case before is ended first; the
    // steps this notes are cleared before the look.
    show.Stop(StopReason::User);
    show.SetPlayingRow(1);
    if (c.state == Show::LooperPlays) show.SetLooperPlays(true);
    if (c.state != Show::None) show.Start(c.state == Show::TuningLoop ? StartReason::TuningLoop : StartReason::Play);
    if (c.state == Show::TuningLoop) show.SetTuningLoopPlays(true);
    if (c.state == Show::LooperPlays) show.SongEnded();  // between passes: no player sounds, the looper owns it
    output.change = c.change;
    output.externalMIDI = c.externalMIDI;
    output.playerSounds = c.playerSounds;
    // Exactly one telling is checked below, so the tellings of earlier cases have to go.
    output.toldStopped.clear();
    steps.clear();
    sound.Look();
    EXPECT_EQ(steps, c.expected);
    // Cases that end with look expect no telling and have no flag to check. The flag agrees with
    // the order: where stopped is true, the stop's steps stand before told.
    if (c.expected.back() == "told") {
      ASSERT_EQ(output.toldStopped.size(), 1u);
      EXPECT_EQ(output.toldStopped[0], c.stopped);
    }
    // Only a case marked stopped ends a running show. For the tuning loop stopped is false and the
    // state is not None, so the show must still be active; with None it was not started, and both
    // sides are false.
    EXPECT_EQ(show.Active(), !c.stopped && c.state != Show::None);
  }
}

TEST_F(ShowSoundOutputTest, APlayWithoutADeviceSearchesAtOnceAndIsToldAsTheOutputWas) {
  const struct {
    OutputState state;
    Steps expected;
  } cases[] = {
      {OutputState::Open, {"status"}},
      // A server that stopped answering is told already.
      {OutputState::Stalled, {"status"}},
      {OutputState::Lost, {"status", "retry", "told silent play"}},
      {OutputState::Missing, {"status", "retry", "told silent play"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.state));
    steps.clear();
    output.toldStates.clear();
    // Set for each case, since the retry of the Lost case leaves Open behind.
    output.status.state = c.state;
    sound.TellPlayWithoutSound();
    EXPECT_EQ(steps, c.expected);
    // Lists of one step expect no notice. For Lost the trace is: the status reads Lost, the retry
    // makes it Open, and the notice must still carry Lost.
    if (c.expected.size() > 1) {
      ASSERT_EQ(output.toldStates.size(), 1u);
      EXPECT_EQ(output.toldStates[0], c.state) << "told as it was when the song was to sound";
    }
  }
}

}  // namespace
