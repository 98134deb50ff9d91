#include "engine/LightSender.h"

#include "app/Main.h"
#include "engine/CueSenders.h"
#include "lighting/LightOutput.h"
#include "platform/Clock.h"
#include "platform/Timer.h"

bool LightSender::Running() const { return timer_ && timer_->Mode() != platform::Timer::ModeOff; }

void LightSender::CueReached(int row, const LightFades::LightCue& cue, double playerPosition) {
  if (row < 0 && Running()) {
    // No row, the sender running: every channel is to be sent again. A
    // song's start clears the list before its sound is heard, so the pass
    // waits for that: the show loop sends it then (a 0 s cue fired then
    // sends its own instead), and until then the sender's ticks go on with
    // the fades alone, none of them sending the lights' state before the
    // song. Without a show the sender's next tick sends it.
    passDue_ = true;
    return;
  }
  const qint64 now = platform::Clock::NowMicroseconds();
  passDue_ = false;  // a cue's pass sends every channel
  if (!LightFades::ApplyLightCue(row, cue, now, running_, playerPosition)) return;
  Start(now);
}

void LightSender::SendDuePass(bool cuesPass) {
  if (!passDue_) return;
  passDue_ = false;
  // Every channel incomplete: the pass sends them all.
  const qint64 now = platform::Clock::NowMicroseconds();
  LightFades::ApplyLightCue(-1, {}, now, running_, 0);
  // A sender switched off meanwhile (an editor came to the front, or the
  // fades ended) sends nothing until the next cue.
  if (cuesPass && Running()) RunPass(now, true);
}

void LightSender::Start(qint64 fadesStartedAt) {
  if (!timer_) return;
  timer_->SetPeriod(CueSenders::kLightSenderPeriodMs);
  timer_->SetMode(platform::Timer::ModeMultiple);
  // The new values leave with the cue that set them: waiting for the timer
  // would put them a whole period (and, with cues closer together than that,
  // each restarting the timer, many periods) behind the music. They are
  // reckoned at the reading the fades began with: a reading taken a few
  // microseconds later finds a fade down from 255 already at 254.99, which
  // goes out as 254, one step short of where the fade before it ended.
  // A pass still leaving does not hold the cue's back, a full line does: the
  // timer's next pass with room sends it.
  RunPass(fadesStartedAt, true);
}

void LightSender::SendScene(const std::optional<CueSenders::SceneCue>& scene) {
  const qint64 now = platform::Clock::NowMicroseconds();
  if (CueSenders::ApplyEndingScene(scene, now)) Start(now);
}

void LightSender::SendPedalScene(int slot) {
  const qint64 now = platform::Clock::NowMicroseconds();
  if (CueSenders::ApplyPedalScene(slot, now)) Start(now);
}

void LightSender::Tick() {
  // Without a show no song's sound is waited for: the tick sends every
  // channel, as it does after any clearing.
  if (!running_) SendDuePass(false);
  RunPass(platform::Clock::NowMicroseconds(), false);
}

void LightSender::RunPass(qint64 nowMicroseconds, bool cuesPass) {
  const LightOutput& output = LightOutput::Current();
  // This runs on the thread that fires the cues, so it never waits for the
  // line. The card's line (230,400 baud, 8N1) carries a pass of 32 channels
  // and its second copy in 20 ms, the plain controller's (9600 baud, 8N2)
  // 32 two-byte frames twice in 150 ms. While the last pass is still
  // leaving, the timer's pass is left out, and while the line is full any
  // pass is; the fades are reckoned from the clock, so the next pass sends
  // where they have got to and nothing is lost but values the line could not
  // have carried in time.
  if (output.LineFull() || (!cuesPass && output.LineBusy())) return;
  SendPass(nowMicroseconds);
}

void LightSender::SendPass(qint64 nowMicroseconds) {
  static const GlobalMethods::LightChannelArray<qint32> noAddresses{};
  LightOutput& output = LightOutput::Current();
  const LightFades::SenderPass pass =
      LightFades::RunSenderPass(nowMicroseconds, App() ? App()->Channel : noAddresses);
  if (pass.switchOff && timer_) timer_->SetMode(platform::Timer::ModeOff);
  // The output layer queues MIDI messages in order, so none waits here.
  for (const LightFades::MIDILight& m : pass.midi) output.SendMIDILight(m.message, m.address, m.value);
  // Every pass goes out twice, the second copy once the first has left the
  // line: a frame the interface drops in one it takes from the other.
  if (!pass.serial.isEmpty()) output.WritePass(pass.serial);
}

void LightSender::SendStateToNewLine() {
  // Every channel at the level it has now, a fade that runs where it has got
  // to: what the cues set while the line was gone reaches the lights. The
  // fades go on as they were; a sender at rest stays at rest.
  const qint64 now = platform::Clock::NowMicroseconds();
  LightFades::ApplyLightCue(-1, {}, now, running_, 0);
  SendPass(now);
}
