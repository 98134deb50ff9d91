#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/DeviceOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/NotePlayer.h"

using platform::media::NotePlayer;
using platform::media::NullOutput;

namespace {
float Peak(const std::vector<float>& v, size_t from, size_t to) {
  float p = 0;
  for (size_t i = from; i < to && i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

// Zero crossings of the left channel: a rough measure of pitch.
int Crossings(const std::vector<float>& v, size_t from, size_t to) {
  int c = 0;
  for (size_t i = from + 2; i < to && i < v.size(); i += 2)
    if ((v[i - 2] < 0) != (v[i] < 0)) ++c;
  return c;
}
}  // namespace

TEST(MediaNotePlayer, NoteSoundsUntilVelocityZero) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  NullOutput out(NullOutput::Clock::Hand);
  NotePlayer notes;
  notes.SetOutput(&out);
  out.SetRecording(true);
  out.Advance(0.1);
  EXPECT_EQ(Peak(out.Recorded(), 0, out.Recorded().size()), 0.0f);

  notes.Instrument = 1;
  notes.PlayNote(69, 60);
  out.Advance(1.5);
  const auto& r = out.Recorded();
  const size_t onAt = 4410 * 2;
  EXPECT_GT(Peak(r, onAt, r.size()), 0.01f);
  // An A at 440 Hz crosses zero about 880 times a second.
  const int crossings = Crossings(r, onAt + 4410 * 2, onAt + 4410 * 2 + 44100 * 2);
  EXPECT_GT(crossings, 600);
  EXPECT_LT(crossings, 1300);

  notes.PlayNote(69, 0);
  out.Advance(3.0);
  EXPECT_LT(Peak(r, r.size() - 4410 * 2, r.size()), 0.001f);
}

TEST(MediaNotePlayer, InstrumentChangesTheSound) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  std::vector<std::vector<float>> takes;
  for (int instrument : {1, 74}) {  // piano, flute
    NullOutput out(NullOutput::Clock::Hand);
    NotePlayer notes;
    notes.SetOutput(&out);
    out.SetRecording(true);
    notes.Instrument = instrument;
    notes.PlayNote(60, 100);
    out.Advance(0.3);
    takes.push_back(out.Recorded());
  }
  ASSERT_EQ(takes[0].size(), takes[1].size());
  double diff = 0;
  for (size_t i = 0; i < takes[0].size(); ++i) diff += std::fabs(takes[0][i] - takes[1][i]);
  EXPECT_GT(diff, 1.0);
}

// Notes asked for without waiting sound once the synthesizer, made on a
// worker, has come back to the asking thread, in the order asked: a note
// ended before then rings out rather than sounding on.
TEST(MediaNotePlayer, NotesAskedWithoutWaitingSoundInOrderOnceTheSynthesizerIsMade) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  struct Case {
    const char* name;
    bool endedBeforeMade;
  } cases[] = {{"a note held", false}, {"a note ended at once", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NullOutput out(NullOutput::Clock::Hand);
    NotePlayer notes;
    notes.SetOutput(&out);
    out.SetRecording(true);
    notes.Instrument = 1;
    notes.PlayNoteWithoutWaiting(69, 60);
    if (c.endedBeforeMade) notes.PlayNoteWithoutWaiting(69, 0);
    // Nothing sounds until the made synthesizer has been handed back.
    out.Advance(0.2);
    EXPECT_EQ(Peak(out.Recorded(), 0, out.Recorded().size()), 0.0f);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t heardFrom = 0;
    while (std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents();
      heardFrom = out.Recorded().size();
      out.Advance(0.05);
      if (Peak(out.Recorded(), heardFrom, out.Recorded().size()) > 0.01f) break;
    }
    ASSERT_GT(Peak(out.Recorded(), heardFrom, out.Recorded().size()), 0.01f) << "the note never sounded";
    if (!c.endedBeforeMade) notes.PlayNoteWithoutWaiting(69, 0);  // the voice is there: at once
    out.Advance(3.0);
    const auto& r = out.Recorded();
    EXPECT_LT(Peak(r, r.size() - 4410 * 2, r.size()), 0.001f) << "the note did not end";
  }
}

TEST(MediaOutput, WithoutADeviceTheDefaultKeepsTimeAndSaysTheDeviceIsMissing) {
  // This test wants the program's own default, not the tests' hand clock.
  platform::media::SetDefaultOutput(nullptr);
  // Probing twice is quiet and gives the same answer.
  const bool present = platform::media::AudioDevicePresent();
  EXPECT_EQ(platform::media::AudioDevicePresent(), present);
  platform::media::Output* out = platform::media::DefaultOutput();
  ASSERT_NE(out, nullptr);
  EXPECT_FALSE(out->HandDriven());
  const platform::media::OutputStatus status = out->Status();
  if (present || status.state == platform::media::OutputState::Open) return;
  // No card and no audio server: said so, with why, and songs keep time in
  // silence (the players move, an editor can place its cues).
  EXPECT_EQ(status.state, platform::media::OutputState::Missing);
  EXPECT_FALSE(status.reason.isEmpty());
  struct Counting : platform::media::Voice {
    std::atomic<int64_t> frames{0};
    void Render(float*, int n) override { frames.fetch_add(n); }
  } voice;
  ASSERT_TRUE(out->Add(&voice));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (voice.frames.load() < platform::media::kSampleRate / 10 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  out->Remove(&voice);
  EXPECT_GE(voice.frames.load(), platform::media::kSampleRate / 10);
  // It would look on for a device, and find the JACK servers that later
  // tests in this process start for outputs of their own.
  if (auto* device = dynamic_cast<platform::media::DeviceOutput*>(out)) device->StopWatching();
}
