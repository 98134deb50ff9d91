// MIDI songs in the media engine, read by the program's Standard MIDI File
// reader as the MIDI module hands it down.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "midi/MidiSongReader.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MidiSong.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/support/TestSupport.h"

using platform::media::MidiSong;
using platform::media::Movie;
using testsupport::SharedFixture;

namespace {

class MidiSongReading : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::media::SetMidiFileReader(nullptr);
    MIDIPlayer::InstallMidiSongReader();
  }
  void TearDown() override { platform::media::SetMidiFileReader(previous_); }
  static bool NoSoundFont() { return platform::media::SoundFontPath().isEmpty(); }

 private:
  platform::media::MidiFileReader previous_ = nullptr;
};

void Be(QByteArray& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(char((v >> (8 * i)) & 0xFF));
}

// A format-0 file of one track's bytes, 96 ticks a quarter note.
QByteArray Smf(const QByteArray& track) {
  QByteArray file("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
  file.append("MTrk");
  Be(file, uint32_t(track.size()), 4);
  return file + track;
}

}  // namespace

TEST_F(MidiSongReading, FixturesOpenWithTheSongLength) {
  if (NoSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  // Eight quarter notes at the default 120 beats a minute.
  auto scale = Movie::Open(SharedFixture("midi/test-c-major-scale.mid"));
  ASSERT_TRUE(scale);
  EXPECT_EQ(scale->GetKind(), Movie::Kind::MIDI);
  EXPECT_DOUBLE_EQ(scale->Duration(), 4.0);

  for (const char* name : {"midi/test-2-tracks-type-0.mid", "midi/test-2-tracks-type-1.mid",
                           "midi/test-karaoke-kar.mid", "midi/test-running-status-metaevent.mid",
                           "midi/test-vlq-2-byte.mid", "midi/test-non-midi-track.mid",
                           "midi/test-multichannel-chords-0.mid", "midi/test-all-gm-sounds.mid"}) {
    EXPECT_TRUE(Movie::Open(SharedFixture(name))) << name;
  }
  // One stray byte after the last track leaves every event whole: the song
  // reads as the MIDI file reader reads it, and plays.
  auto extraByte = Movie::Open(SharedFixture("midi/test-corrupt-file-extra-byte.mid"));
  ASSERT_TRUE(extraByte);
  EXPECT_GT(extraByte->Duration(), 0.0);

  for (const char* name : {"midi/test-empty-file.mid", "midi/test-not-a-midi-file.mid"})
    EXPECT_FALSE(Movie::Open(SharedFixture(name))) << name;
}

TEST_F(MidiSongReading, TempoChangesAndDamage) {
  // A tempo of 1 s a quarter from tick 0, then 0.5 s from tick 96; end of
  // track at tick 192: 1 + 0.5 = 1.5 s.
  QByteArray trk;
  trk.append(QByteArray("\x00\xFF\x51\x03\x0F\x42\x40", 7));
  trk.append(QByteArray("\x00\x90\x3C\x40", 4));
  trk.append(QByteArray("\x60\xFF\x51\x03\x07\xA1\x20", 7));
  trk.append(QByteArray("\x60\x80\x3C\x00", 4));
  trk.append(QByteArray("\x00\xFF\x2F\x00", 4));
  const QByteArray whole = Smf(trk);
  const int n = trk.size();
  auto song = MidiSong::Parse(whole);
  ASSERT_TRUE(song);
  EXPECT_DOUBLE_EQ(song->Duration(), 1.5);
  ASSERT_EQ(song->Events().size(), 2u);
  EXPECT_EQ(song->Events()[1].frame, int64_t(1.5 * 44100));

  // A data byte above 127 is damage. A track without end of track ends with
  // the file, after its last message. A chunk length past the file does not
  // matter while the track's own events are whole: they are read up to their
  // end-of-track, never past the file.
  QByteArray noEnd = whole;
  noEnd.chop(4);
  noEnd[21] = char(n - 4);
  auto cut = MidiSong::Parse(noEnd);
  ASSERT_TRUE(cut);
  EXPECT_DOUBLE_EQ(cut->Duration(), 1.5);
  QByteArray longLen = whole;
  longLen[21] = char(n + 10);
  auto tolerated = MidiSong::Parse(longLen);
  ASSERT_TRUE(tolerated);
  EXPECT_DOUBLE_EQ(tolerated->Duration(), 1.5);
  QByteArray badData = whole;
  badData[22 + 7 + 2] = char(0xBC);
  EXPECT_FALSE(MidiSong::Parse(badData));
}

TEST_F(MidiSongReading, EveryChannelMessageKeepsItsKindChannelAndData) {
  struct Case {
    uint8_t status, data1, data2;  // data2 unused by program change and channel pressure
  };
  const std::vector<Case> kinds = {{0x90, 60, 100}, {0x80, 60, 64},  {0xA0, 61, 33}, {0xB0, 7, 90},
                                   {0xC0, 41, 0},   {0xD0, 55, 0},   {0xE0, 5, 70}};
  for (const uint8_t channel : {0, 9, 15}) {
    QByteArray trk;
    for (const Case& k : kinds) {
      trk.append(char(10)).append(char(k.status | channel)).append(char(k.data1));
      if ((k.status & 0xE0) != 0xC0) trk.append(char(k.data2));
    }
    trk.append(QByteArray("\x00\xFF\x2F\x00", 4));
    auto song = MidiSong::Parse(Smf(trk));
    ASSERT_TRUE(song) << int(channel);
    ASSERT_EQ(song->Events().size(), kinds.size()) << int(channel);
    for (size_t i = 0; i < kinds.size(); ++i) {
      const MidiSong::Event& e = song->Events()[i];
      SCOPED_TRACE(testing::Message() << "channel " << int(channel) << ", message " << i);
      EXPECT_EQ(e.status, kinds[i].status | channel);
      EXPECT_EQ(e.data1, kinds[i].data1);
      if ((kinds[i].status & 0xE0) != 0xC0) {
        EXPECT_EQ(e.data2, kinds[i].data2);
      }
      // 10 ticks a message at 96 a quarter and 120 a minute.
      EXPECT_EQ(e.frame, std::llround(double(i + 1) * 10 / 96 * 0.5 * 44100));
    }
  }
}

TEST_F(MidiSongReading, AFixtureLoopsThroughThePlayerPassAfterPass) {
  if (NoSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  auto song = Movie::Open(SharedFixture("midi/test-multichannel-chords-0.mid"));
  ASSERT_TRUE(song);
  const int64_t n = song->FrameCount();
  platform::media::NullOutput out(platform::media::NullOutput::Clock::Hand);
  platform::media::MoviePlayer player;
  player.SetOutput(&out);
  QStringList events;
  player.Stop = [&] { events << "Stop"; };
  player.SetMovie(song);
  player.Looping = true;
  out.SetRecording(true);
  player.PlayMovie();
  out.AdvanceFrames(2 * n + 1000);
  EXPECT_TRUE(events.isEmpty());
  const std::vector<float>& r = out.Recorded();
  ASSERT_EQ(int64_t(r.size()), (2 * n + 1000) * 2);
  float peak = 0;
  for (int64_t i = 0; i < n * 2; ++i) peak = std::max(peak, std::fabs(r[size_t(i)]));
  EXPECT_GT(peak, 0.01f);
  for (int64_t i = 0; i < n * 2; ++i) ASSERT_EQ(r[size_t(n * 2 + i)], r[size_t(i)]) << "second pass, frame " << i / 2;
  for (int64_t i = 0; i < 1000 * 2; ++i) ASSERT_EQ(r[size_t(4 * n + i)], r[size_t(i)]) << "third pass, frame " << i / 2;
}
