// Two songs with their light shows played through the whole show path (the
// cue files read ahead, the song loads, the show loop, the fades and the
// sender) on the hand clock, the card's serial line read at the far end of a
// pseudo-terminal: every byte the line carries is the recording's, made when
// the cue lists still held their rows as text. The rows hold what a light
// show's cells can hold: plain levels, "999", empty values, a MIDI kind
// letter, decimals, levels outside 0-255, fade speeds 0-25, cues that share a
// time, and one at a time the song never reaches.
#include <QCoreApplication>
#include <QFile>

#include "platform/Timer.h"
#include "platform/media/MoviePlayer.h"
#include "tests/engine/ui/LightLineShow.h"

namespace {

constexpr const char* kRecording = "lighting/lines/two-songs-card-line.bin";

QString Show(int song) {
  QString lines;
  const QStringList odd{"999", "", "128C", "12.9", "300", "-5", "7A", "77"};
  for (int r = 0; r < 24; ++r) {
    QStringList values, speeds;
    for (int c = 1; c <= 32; ++c) {
      const int n = (r * 13 + c * 7 + song * 29) % 97;
      values << (n % 11 == 0 ? odd[size_t((r + c) % odd.size())] : QString::number((n * 37) % 256));
      speeds << QString::number((r + c + song) % 6 == 0 ? (r * 3 + c) % 26 : 0);
    }
    // Two cues share each fourth time; the times are written in more than one way.
    const double seconds = 0.05 + (r - r / 4) * 0.11;
    const QString time = r % 5 == 0 ? QString::number(seconds, 'f', 3) : QString::number(seconds);
    lines += LightLine(time, values, speeds);
  }
  lines += LightLine("9999", {"1", "2", "3"}, {});
  return lines;
}

class LightShowLineBytesTest : public LightLineShow {
 protected:
  // The show a millisecond at a time for `seconds`, the line read after each.
  void RunAndRead(double seconds) {
    const int steps = static_cast<int>(seconds * 1000 + 0.5);
    for (int i = 0; i < steps; ++i) {
      out->Advance(0.001);
      clock->AdvanceMilliseconds(1);
      // The port writes from the event loop.
      QCoreApplication::processEvents();
      line += pty.ReadNow();
    }
  }
  QByteArray line;
};

TEST_F(LightShowLineBytesTest, ALightShowPutsTheRecordedBytesOnTheLine) {
  AddSong("Opener", "Off", 2.2);
  AttachLights(0, Show(0));
  AddSong("Closer", "On", 2.0);
  AttachLights(1, Show(1));
  window->Playlist->SetListIndex(0);
  // Through the hand-over into the second song and on past its end.
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  RunAndRead(5.0);
  EXPECT_FALSE(window->ShowIsRunning);
  // The first song again, started in its middle: the cue in effect there
  // fires before its sound, and a stop part way.
  window->Playlist->SetListIndex(0);
  RunAndRead(0.5);
  window->WaveformPlayer1->SetPosition(1.0);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  RunAndRead(0.6);
  window->StopButtonPressed();
  RunAndRead(2.0);
  line += pty.ReadAvailable(200);
  EXPECT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeOff);

  ASSERT_GT(line.size(), 20000) << "the show sent too little to tell";
  if (const QByteArray to = qgetenv("QUORVANE_RECORD_LINE"); !to.isEmpty()) {
    QFile file(QString::fromLocal8Bit(to));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(line);
    GTEST_SKIP() << "recorded " << line.size() << " bytes";
  }
  QFile file(testsupport::TestFixture(kRecording));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray recorded = file.readAll();
  qsizetype first = 0;
  while (first < line.size() && first < recorded.size() && line[first] == recorded[first]) ++first;
  EXPECT_EQ(line.size(), recorded.size());
  EXPECT_EQ(first, recorded.size()) << "first difference at byte " << first << ": "
                                    << line.mid(std::max<qsizetype>(0, first - 14), 28).toStdString() << " against "
                                    << recorded.mid(std::max<qsizetype>(0, first - 14), 28).toStdString();
}

}  // namespace
