// Two songs with their light shows, MIDI event sequences and hotkey
// sequences played through the whole show path (the cue files read ahead,
// the song loads, the show loop, the fades and the sender) on the hand clock,
// the card's serial line read at the far end of a pseudo-terminal, the MIDI
// events at two virtual MIDI destinations and the hotkeys at a recording key
// sender: every byte the line carries, every MIDI message and every key step
// is the recording's, made when the cue lists still held their rows as text.
// The light rows hold what a light show's cells can hold: plain levels,
// "999", empty values, a MIDI kind letter, decimals, levels outside 0-255,
// fade speeds 0-25, cues that share a time, and one at a time the song never
// reaches; the MIDI rows every type of sub-event and none, on every channel,
// to destinations that are there and ones that are not.
#include <QCoreApplication>
#include <QFile>

#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/engine/ui/LightLineShow.h"
#include "tests/support/RecordingKeySender.h"

namespace {

constexpr const char* kRecording = "lighting/lines/two-songs-card-line.bin";
constexpr const char* kMIDIAndKeysRecording = "lighting/lines/two-songs-midi-and-keys.txt";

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

QByteArray MIDIEvents(int song) {
  QByteArray lines;
  const char* destinations[] = {"Synth A", "Synth B", "Gone", "synth a"};
  const char* types[] = {"1", "2", "3", "4", "0", "", "2"};
  for (int r = 0; r < 8; ++r) {
    QStringList fields{QStringLiteral("Event %1").arg(r), QStringLiteral("00:00:00:000")};
    for (int k = 0; k < 6; ++k) {
      const int n = r * 6 + k + song;
      fields << types[n % 7] << destinations[n % 4] << QString::number(n % 16) << QString::number((n * 41) % 128)
             << QString::number((n * 23) % 128);
    }
    fields << QString::number(0.07 + r * 0.23) << QStringLiteral("0");
    lines += fields.join('\t').toUtf8() + '\r';
  }
  return lines;
}

QByteArray Hotkeys(int song) {
  QByteArray lines;
  const char* keys[] = {"<right>", "a", "<command>s", "B<pause>c"};
  for (int r = 0; r < 5; ++r)
    lines += QStringList{QStringLiteral("Key %1").arg(r), QStringLiteral("00:00:00:000"),
                         QString::number(0.11 + r * 0.37 + song * 0.05), r % 3 ? QStringLiteral("Program")
                                                                                : QStringLiteral("Other"),
                         QString::fromLatin1(keys[(r + song) % 4]), QString::fromLatin1(r == 0 ? "no" : r % 2 ? "Yes" : "yEs"),
                         QStringLiteral("Window"), QStringLiteral("0")}
                 .join('\t')
                 .toUtf8() +
             '\r';
  return lines;
}

class LightShowLineBytesTest : public LightLineShow {
 protected:
  void SetUp() override {
    LightLineShow::SetUp();
    MidiSystem::Virtual::AddDestination(QStringLiteral("Synth A"));
    MidiSystem::Virtual::AddDestination(QStringLiteral("Synth B"));
    MidiLink::MidiLinkInitialize();
    GlobalMethods::SetupMIDIDestinations();
    keys.running = {"Program", "Other"};
  }

  void AttachCues(int row, int column, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(testsupport::TestHome()).filePath(name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    window->Playlist->SetCell(row, column, MakeSavedFileReference(platform::FolderItem(path)));
  }

  // The MIDI messages and the key steps, one a line.
  QByteArray MIDIAndKeys() {
    MidiLink::WaitForPendingJobs();
    QByteArray text;
    for (const MidiSystem::Virtual::Message& m : MidiSystem::Virtual::Delivered()) {
      text += m.Destination.toUtf8() + ':';
      for (const quint8 b : m.Bytes) text += ' ' + QByteArray::number(b, 16);
      text += '\n';
    }
    using Step = testsupport::RecordingKeySender::Step;
    for (const Step& step : keys.Steps()) {
      switch (step.kind) {
        case Step::Activate: text += "activate " + step.application.toUtf8(); break;
        case Step::Press:
          text += "press " + QByteArray::number(step.key.keyCode) + (step.key.shift ? " shift" : "") +
                  (step.key.command ? " command" : "") + (step.key.option ? " option" : "") +
                  (step.key.control ? " control" : "");
          break;
        case Step::Pause: text += "pause " + QByteArray::number(step.milliseconds); break;
        case Step::ActivateSelf: text += "back"; break;
      }
      text += '\n';
    }
    return text;
  }

  testsupport::RecordingKeySender keys;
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
  for (int row : {0, 1}) {
    AttachCues(row, PlaylistRow::MIDIEventsFilename, QStringLiteral("Events %1.mds").arg(row), MIDIEvents(row));
    AttachCues(row, PlaylistRow::HotkeyEventsFilename, QStringLiteral("Keys %1.hks").arg(row), Hotkeys(row));
  }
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

  const QByteArray midiAndKeys = MIDIAndKeys();
  ASSERT_GT(line.size(), 20000) << "the show sent too little to tell";
  ASSERT_GT(midiAndKeys.count('\n'), 30) << "the show sent too little to tell";
  if (const QByteArray to = qgetenv("QUORVANE_RECORD_LINE"); !to.isEmpty()) {
    QFile file(QString::fromLocal8Bit(to));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(line);
    QFile other(QString::fromLocal8Bit(to) + ".txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(midiAndKeys);
    GTEST_SKIP() << "recorded " << line.size() << " bytes";
  }
  QFile recordedMIDIAndKeys(testsupport::TestFixture(kMIDIAndKeysRecording));
  ASSERT_TRUE(recordedMIDIAndKeys.open(QIODevice::ReadOnly));
  EXPECT_EQ(midiAndKeys.toStdString(), recordedMIDIAndKeys.readAll().toStdString());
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
