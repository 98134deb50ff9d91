// The PortAudio output played to a real device: a JACK server on the dummy
// driver, with a client of our own recording what the output sends.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/media/PlaybackVoice.h"
#include "tests/support/JackRecorder.h"
#include "tests/support/JackServer.h"
#include "tests/support/MediaTestAudio.h"

using platform::media::Movie;
using platform::media::NullOutput;
using platform::media::PlaybackVoice;
using platform::media::PortAudioOutput;

namespace {

using namespace std::chrono_literals;

using mediatest::Eventually;

using testsupport::JackRecorder;

// Index of the first frame holding sound; the recording's size when none does.
size_t FirstSound(const std::vector<float>& s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] != 0.0f) return i / 2;
  return s.size() / 2;
}

}  // namespace

TEST(MediaJackOutput, PlaysTheSongSampleForSampleAsTheNullOutputDoes) {
  constexpr int64_t kSongFrames = 20000;
  const QString path = mediatest::WriteTestFile("jack.wav", mediatest::MakeWav(kSongFrames, 44100, 2));

  // What the Null output makes of the song.
  std::vector<float> expected;
  {
    auto movie = Movie::Open(path);
    ASSERT_TRUE(movie);
    NullOutput out(NullOutput::Clock::Hand);
    PlaybackVoice voice(movie);
    out.Add(&voice);
    voice.SetPosition(0);
    out.SetRecording(true);
    voice.Start(1.0);
    out.AdvanceFrames(kSongFrames + 4096);
    EXPECT_FALSE(voice.Playing());
    voice.Halt();
    out.Remove(&voice);
    expected = out.Recorded();
  }
  // The reference is the song itself, not silence: from its first sound on.
  const size_t lead = FirstSound(expected);
  ASSERT_LT(lead, expected.size() / 2);
  expected.erase(expected.begin(), expected.begin() + lead * 2);
  while (!expected.empty() && expected.back() == 0.0f) expected.pop_back();
  ASSERT_EQ(expected.size() % 2, 0u);

  testsupport::JackServer server;
  if (!server.Start()) GTEST_SKIP() << "No JACK server to play to: " << server.Error().toStdString();

  // A server without real-time scheduling on a busy machine may miss a period
  // (an xrun), and then a block is lost between the output and our recorder
  // through no fault of the output: such a take is played again.
  constexpr int kTakes = 5;
  std::vector<float> got;
  int xrunTakes = 0;
  for (int take = 0; take < kTakes && got.empty(); ++take) {
    JackRecorder recorder(44100 * 30);
    ASSERT_TRUE(recorder.Open(server.Name()));
    auto output = PortAudioOutput::OpenDefault();
    if (!output)
      GTEST_SKIP() << "PortAudio found no device on the JACK server " << server.Name().toStdString()
                   << " (this PortAudio may lack JACK support, or was set up before the server ran)";
    // PortAudio names its JACK device after the server's own client; any other
    // name is a card PortAudio put first, which is not what we listen to.
    if (output->Name() != QStringLiteral("system"))
      GTEST_SKIP() << "PortAudio's default device is " << output->Name().toStdString() << ", not the JACK server";
    const QString connectError = recorder.ConnectToOutput();
    ASSERT_TRUE(connectError.isEmpty()) << connectError.toStdString();

    auto movie = Movie::Open(path);
    ASSERT_TRUE(movie);
    PlaybackVoice voice(movie);
    voice.SetPosition(0);
    // Started with the song decoded, so that what arrives is the song, not the
    // decoder's pace.
    ASSERT_TRUE(Eventually([&] { return voice.DecoderAsleep(); }));
    const int xrunsBefore = recorder.Xruns();
    ASSERT_TRUE(output->Add(&voice));
    voice.Start(1.0);
    ASSERT_TRUE(Eventually([&] { return !voice.Playing(); }));
    // Let the last periods pass through the server.
    const int64_t after = recorder.Frames();
    ASSERT_TRUE(Eventually([&] { return recorder.Frames() > after + 4096; }));
    voice.Halt();
    output->Remove(&voice);
    output.reset();
    if (recorder.Xruns() != xrunsBefore) {
      ++xrunTakes;
      continue;
    }
    got = recorder.Recorded();
  }
  if (got.empty()) GTEST_SKIP() << "The JACK server missed periods in all " << xrunTakes << " takes";

  // The start offset is wherever the song's first frame turned up.
  const size_t start = FirstSound(got);
  ASSERT_LT(start, got.size() / 2) << "nothing arrived from the output";
  ASSERT_GE(got.size(), start * 2 + expected.size()) << "the song was cut short";
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(got[start * 2 + i], expected[i]) << "frame " << i / 2 << " channel " << i % 2;
  for (size_t i = start * 2 + expected.size(); i < got.size(); ++i)
    ASSERT_EQ(got[i], 0.0f) << "sound after the song's end, frame " << (i - start * 2) / 2;
}
