// The light pass at a song's start, read off the serial line at the far end
// of a pseudo-terminal while the show plays on the hand clock: with a fade
// of the song before still running, the next song's start sends every
// channel again when its sound is heard, whether or not the song has a cue
// at 0 s, at Play and at a hand-over alike.
#include <optional>

#include "engine/ShowCueList.h"
#include "engine/PedalCueTables.h"
#include "lighting/LightOutputState.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/engine/ui/LightLineShow.h"

namespace {

constexpr int kLatencyMs = 10;  // between a block handed to the device and its sound

class SongStartLightPassTest : public LightLineShow {
 protected:
  void SetUp() override {
    LightLineShow::SetUp();
    out->LatencyFrames = platform::media::kSampleRate * kLatencyMs / 1000;
  }

  // Steps sound and clock a millisecond at a time for `ms`, reading the line
  // after each step; `startedAt` is set to the step at which `started` first
  // holds. Returns the step at which the first whole pass (channel 32's frame
  // among them) left, and that pass's channel 2 frame.
  struct Pass {
    int at = -1;
    QString channel2;
    qsizetype whole = 0;  // whole passes read from the start on
  };
  template <typename Started>
  Pass StepAndRead(int ms, Started started, int& startedAt) {
    Pass pass;
    QByteArray line;
    for (int step = 0; step < ms; ++step) {
      out->Advance(0.001);
      clock->AdvanceMilliseconds(1);
      if (startedAt < 0 && started()) startedAt = step;
      line += pty.ReadAvailable(1);
      if (pass.at < 0 && startedAt >= 0 && line.contains("*032")) {
        // The whole pass is in what was read since the start.
        pass.at = step;
        const qsizetype at = line.indexOf("*002");
        pass.channel2 = at < 0 ? QString() : QString::fromLatin1(line.mid(at + 1, 7));
      }
      if (startedAt < 0) line.clear();
    }
    pass.whole = line.count("*032");
    return pass;
  }
};

// The song before fades channel 1 over 20 s (at a Play after a Stop, a
// pedal's scene does), so the sender is running when the next song starts;
// the next song has or has not a cue at 0 s (channel 2 to 77), and has one
// at 0.5 s. Its start pass leaves when its sound is heard, not with the
// sender's next tick, and only once: a 0 s cue's pass is that pass.
TEST_F(SongStartLightPassTest, TheSongStartPassLeavesWhenTheNextSongIsHeard) {
  const QString fadeCue = LightLine("0", {"250"}, {"20"});
  const QString lateCue = LightLine("0.5", {"999", "40"}, {});
  const QString zeroCue = LightLine("0", {"999", "77"}, {});
  // Some starts have a tick of the sender between the song's start and its
  // sound: that tick must not send the pass before the song is heard.
  const struct Case {
    const char* what;
    bool handOver;  // a Continue hand-over; otherwise a Play from the song's start
    bool zeroSecondCue;
    const char* channel2;  // in the start pass
    int lead;              // ms: the song before's length past 1 s, or the Play's wait past 0.4 s
  } cases[] = {
      {"hand-over, no 0 s cue", true, false, "002000*", 0},
      {"hand-over, no 0 s cue, a tick before the sound", true, false, "002000*", 15},
      {"hand-over, a 0 s cue", true, true, "002077*", 0},
      {"hand-over, a 0 s cue, a tick before the sound", true, true, "002077*", 15},
      {"Play, no 0 s cue", false, false, "002040*", 0},  // as its 0.5 s cue left it
      {"Play, no 0 s cue, a tick before the sound", false, false, "002040*", 10},
      {"Play, a 0 s cue", false, true, "002077*", 0},
      {"Play, a 0 s cue, a tick before the sound", false, true, "002077*", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window->Playlist->DeleteAllRows();
    // At a Play the song is the playlist's only one.
    if (c.handOver) {
      AddSong("Opener", "Off", 1.0 + c.lead / 1000.0);
      AttachLights(0, fadeCue);
    }
    AddSong("Next", "On", 2.0);
    const int next = window->Playlist->ListCount() - 1;
    AttachLights(next, c.zeroSecondCue ? zeroCue + lateCue : lateCue);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    ASSERT_TRUE(window->ShowIsRunning);
    int startedAt = -1;
    Pass pass;
    if (c.handOver) {
      // Up to just before the run-out, then a millisecond at a time.
      Run(0.9);
      pty.ReadAvailable(20);
      pass = StepAndRead(200, [&] { return window->IndexOfPlayingSong == 1; }, startedAt);
    } else {
      // The next song played past its cue at 0.5 s, stopped (which ends
      // the fades), a pedal's scene fading channel 1 over 10 s, the song
      // taken back to its start and played again.
      Run(0.7);
      ASSERT_EQ(window->IndexOfPlayingSong, 0);
      window->StopButtonPressed();
      Run(0.1);
      ASSERT_FALSE(window->ShowIsRunning);
      ASSERT_GE(window->LightShowSequence->ListIndex(), 0);
      GlobalMethods::PedalCues().LightScene[1].fill("999");
      GlobalMethods::PedalCues().LightSceneSpeed[1].fill("0");
      GlobalMethods::PedalCues().LightScene[1][1] = "200";
      GlobalMethods::PedalCues().LightSceneSpeed[1][1] = "10";
      window->SendLightScene(1);
      Run(0.4 + c.lead / 1000.0);  // the line has carried the scene's pass
      ASSERT_NE(window->LightshowSender->Mode(), platform::Timer::ModeOff) << "the fade still runs";
      window->WaveformPlayer1->SetPosition(0);
      ASSERT_EQ(window->Playlist->ListIndex(), 0);
      pty.ReadAvailable(20);
      bool pressed = false;
      pass = StepAndRead(
          100,
          [&] {
            if (!pressed) window->PlayButtonPressed();
            pressed = true;
            return true;
          },
          startedAt);
    }
    ASSERT_GE(startedAt, 0);
    ASSERT_GE(pass.at, 0) << "no start pass on the line";
    // The song is heard the device's latency after it starts; the pass
    // leaves then, within the step the loop wakes in.
    EXPECT_GE(pass.at - startedAt, kLatencyMs - 1);
    EXPECT_LE(pass.at - startedAt, kLatencyMs + 1);
    EXPECT_EQ(pass.channel2, QString::fromLatin1(c.channel2));
    // The start pass once, in its two copies; a 0 s cue sets every channel
    // at once, so its pass is followed by the final pass (two copies more).
    EXPECT_EQ(pass.whole, c.zeroSecondCue ? 4 : 2) << "the start pass went out more than once";
    window->StopButtonPressed();
    Run(0.1);
  }
}

}  // namespace
