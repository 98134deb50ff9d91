// A song's cue files and lyrics are read ahead when its row is chosen and
// filled from memory at its start: Play sounds before it fills them and
// reads none of them on the show's thread, each hand-over fills the next
// song's lists without going to the disk, a cue file written in between
// (by the program or another one) is what plays, a reading that a newer
// choice replaced is never made, and a file damaged since it was read plays
// its earlier reading and is told on the stage notice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <sys/inotify.h>
#include <unistd.h>

#include "hotkeys/HotkeyEventUpdate.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "lighting/LightShowFile.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricLoading.h"
#include "midi/MIDIPlayer.h"
#include "midievents/MIDISequenceFile.h"
#include "engine/ReadAheadLooks.h"
#include "engine/ShowCueList.h"
#include "tests/support/CueRowLists.h"
#include "platform/KeySender.h"
#include "platform/widgets/ListBox.h"
#include "platform/TextStreams.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/CueFileSamples.h"
#include "tests/support/ShowSizedCues.h"
#include "tests/support/TestSupport.h"
#include "timeline/SavedSequenceUpdate.h"

namespace {

constexpr int kCueRows = 600;  // a row every half second for five minutes

QByteArray FixtureBytes(const QString& name) {
  QFile file(testsupport::TestFixture(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

using testsupport::RowsOf;

// What a read of the row's files gives at once, in the lists' columns.
struct Expected {
  std::vector<LightCueRow> light;
  std::vector<MIDICueRow> events;
  std::vector<HotkeyCueRow> keys;
  std::vector<LyricRow> lyrics;
};

// The calls of a report that name a cue file or a lyric file.
QStringList CueFileCalls(const std::string& report) {
  QStringList found;
  for (const QString& line : QString::fromStdString(report).split('\n'))
    if (QRegularExpression(QStringLiteral("^\\d+ x ")).match(line).hasMatch() &&
        (line.contains(QLatin1String("/Cues/")) || line.contains(QLatin1String("/Lyric Files"))))
      found << line;
  return found;
}

// The names of the files opened in a folder, by any thread, while it lives
// (the system's own notes of each open).
class FolderOpens {
 public:
  explicit FolderOpens(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN), 0);
  }
  ~FolderOpens() { close(fd_); }
  FolderOpens(const FolderOpens&) = delete;
  FolderOpens& operator=(const FolderOpens&) = delete;
  // The names opened since the last call.
  QStringList Opened() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0) opened_ << QString::fromUtf8(event->name);
        at += sizeof(inotify_event) + event->len;
      }
    return opened_;
  }

 private:
  int fd_;
  QStringList opened_;
};

class CueReadAheadShowTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    MIDIPlayer::MIDIFileDestination = -1;
  }

  // A WAV song with a show's size of cue files of every kind and lyrics.
  void AddCuedSong(const QString& title, const QString& ending, double seconds) {
    AddSong(title, ending, seconds);
    const int row = window->Playlist->ListCount() - 1;
    const auto cue = [&](int column, const QString& name, const QByteArray& bytes) {
      const QString path = testsupport::WriteFile(QStringLiteral("Cues/%1.%2").arg(title, name), bytes);
      window->Playlist->SetCell(row, column, MakeSavedFileReference(platform::FolderItem(path)));
      return path;
    };
    files.push_back({cue(PlaylistRow::LightshowFilename, "lsh", showcues::LightShow(kCueRows, row)),
                     cue(PlaylistRow::MIDIEventsFilename, "mds", FixtureBytes("midievents/sequences/Show.mds")),
                     cue(PlaylistRow::HotkeyEventsFilename, "hks", showcues::Hotkeys(kCueRows))});
    std::vector<std::pair<double, QString>> lines;
    for (int i = 0; i < kCueRows; ++i) lines.emplace_back(i * 0.5, QStringLiteral("Line %1 of %2").arg(i).arg(title));
    WriteSongLyrics(title, lines);
  }

  Expected Read(int row) const {
    Expected e;
    const LightShowFile::Reading light = LightShowFile::Load(platform::FolderItem(files[row][0]), {});
    for (const LightEventRow& r : light.rows) e.light.push_back(LightCueRowOf(r.CueCells(light.version)));
    for (const MIDISequenceRow& r : MIDISequenceFile::Load(platform::FolderItem(files[row][1])).rows)
      e.events.push_back(MIDICueRowOf(r.CueCells()));
    for (const HotkeySequenceRow& r : HotkeySequenceFile::Load(platform::FolderItem(files[row][2])).rows)
      e.keys.push_back(HotkeyCueRowOf(r.Fields().mid(0, HotkeySequenceRow::WindowTitleField + 1)));
    e.lyrics = LyricLoading::ReadSongLyrics(window->Playlist->Cell(row, PlaylistRow::Song), true).rows;
    return e;
  }

  void ExpectListsOf(const Expected& e) {
    ASSERT_EQ(e.light.size(), size_t(kCueRows));
    EXPECT_EQ(RowsOf(*window->LightShowSequence), e.light);
    EXPECT_EQ(RowsOf(*window->MIDIEventSequence), e.events);
    EXPECT_EQ(RowsOf(*window->HotkeySequence), e.keys);
    EXPECT_EQ(window->LyricRows(), e.lyrics);
  }

  // The first song plays a while and is stopped: the selection is the next
  // song, chosen while the show played and not loaded since.
  void PlayTheFirstAndStop() {
    window->Playlist->SetListIndex(0);
    Run(0.2);
    window->PlayButtonPressed();
    Run(0.5);
    window->StopButtonPressed();
    Run(0.05);
    ASSERT_FALSE(window->ShowIsRunning);
    ASSERT_EQ(window->Playlist->ListIndex(), 1);
  }

  // "Opener" (1 s) and "Second" (2 s), each with its cue files: the show
  // plays the first, and the second is chosen, and read ahead, once the
  // first is heard.
  void PlayTheOpenerWithTheSecondReadAhead() {
    AddCuedSong("Opener", "Off", 1.0);
    AddCuedSong("Second", "On", 2.0);
    window->Playlist->SetListIndex(0);
    Run(0.2);
    window->PlayButtonPressed();
    Run(0.1);
    window->Cues.Ahead.Worker().WaitUntilIdle();
    ASSERT_TRUE(window->Cues.Ahead.Ready(window->SongKeyOf(1) + QChar(0) + "Second"));
  }

  // Runs the show until its read-ahead's look at the files is due (a period,
  // and the show's next tick after it, at most 200 ms on), and waits for the
  // worker to have made it.
  void RunUntilTheShowsLookIsDone() {
    Run(std::chrono::duration<double>(2 * ShowLooks::kShowLookPeriod).count() + 0.02);
    window->Cues.Ahead.Worker().WaitUntilIdle();
    ASSERT_EQ(window->IndexOfPlayingSong, 0) << "the song before ended before the show's look";
  }

  // Runs the show until the song of `row` plays (or the show ends).
  void RunUntilPlaying(int row) {
    for (int ms = 0; ms < 10000 && window->ShowIsRunning && window->IndexOfPlayingSong != row; ++ms) Run(0.001);
    ASSERT_EQ(window->IndexOfPlayingSong, row);
  }

  // Another program (a sync tool, a disk fault) puts bytes that are no file
  // of its kind in place of the song's hotkey sequence and lyric file.
  void DamageHotkeysAndLyrics(int row) {
    const QString title = window->Playlist->Cell(row, PlaylistRow::Song);
    for (const QString& path :
         {files[size_t(row)][2], LyricFile::FileForTitle(title, LyricFile::Kind::Version4).Path()}) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
      file.write(cuefilesamples::RandomBytes(4096, 11));
    }
  }

  // The song's start was told on the stage notice alone, never in the middle
  // of the screen: each file that could not be read once, its earlier
  // reading playing.
  void ExpectDamageToldOnTheStage(const QString& title) {
    const QStringList texts = responder->ShownTexts();
    for (const QString& first : {QStringLiteral("Could not open the hotkey event file for %1.").arg(title),
                                 QStringLiteral("Could not open the lyrics file for %1.").arg(title)})
      EXPECT_EQ(texts.count(first), 1) << first.toStdString() << "\n" << texts.join('\n').toStdString();
    EXPECT_EQ(responder->shown.size(), 2u) << texts.join('\n').toStdString();
    for (const auto& shown : responder->shown) {
      EXPECT_EQ(shown.window, "StageNotice") << shown.texts.join(" / ").toStdString();
      EXPECT_FALSE(shown.modal) << shown.texts.join(" / ").toStdString();
      EXPECT_TRUE(shown.texts.join(' ').contains("earlier reading")) << shown.texts.join(" / ").toStdString();
    }
  }

  // The hotkeys due at 0 s reached the key sender.
  void ExpectTheFirstKeySent() {
    Run(0.002);
    EXPECT_EQ(window->HotkeySequence->ListIndex(), 0);
    const auto& steps = keys.Steps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), testsupport::RecordingKeySender::Activated("Slides")), steps.end());
    EXPECT_FALSE(keys.Presses().empty());
  }

  std::vector<std::array<QString, 3>> files;  // per row: light show, MIDI events, hotkeys
};

// After a Stop, the selection (the next song, chosen while the show played)
// is played: it loads at Play, from what was read ahead.
TEST_F(CueReadAheadShowTest, PlayReadsNoCueFileBeforeTheSoundAndItsCuesAtZeroFireAtTheFirstLook) {
  AddCuedSong("Opener", "Off", 2.0);
  AddCuedSong("Second", "Off", 2.0);
  PlayTheFirstAndStop();
  const Expected expected = Read(1);
  // The musician looks up before the next Play: the reading is done.
  window->Cues.Ahead.Worker().WaitUntilIdle();

  testsupport::FileCalls calls;
  window->PlayButtonPressed();
  calls.Stop();
  EXPECT_TRUE(window->WaveformPlayer1->isPlaying());
  EXPECT_EQ(window->IndexOfPlayingSong, 1);
  EXPECT_EQ(CueFileCalls(calls.Report()), QStringList()) << calls.Report();
  ExpectListsOf(expected);
  // Nothing fired before the sound; the first look of the loop fires the 0 s cues.
  EXPECT_EQ(window->LightShowSequence->ListIndex(), -1);
  EXPECT_EQ(window->HotkeySequence->ListIndex(), -1);
  Run(0.002);
  EXPECT_EQ(window->LightShowSequence->ListIndex(), 0);
  EXPECT_EQ(window->HotkeySequence->ListIndex(), 0);
  // The lyric line due with the hotkey: at the next look once the hotkey is at its target.
  platform::KeySender::WaitUntilIdle();
  Run(0.001);
  EXPECT_EQ(window->PLLyricList->ListIndex(), 0);
  window->StopButtonPressed();
}

// Continue hand-overs: each song's lists are what its files give, filled
// without a cue or lyric file call of the show's thread.
TEST_F(CueReadAheadShowTest, EachHandOverFillsTheNextSongsListsFromMemory) {
  AddCuedSong("Opener", "Off", 0.4);
  AddCuedSong("Second", "Off", 0.4);
  AddCuedSong("Closer", "On", 0.4);
  std::vector<Expected> expected;
  for (int row = 0; row < 3; ++row) expected.push_back(Read(row));
  window->Playlist->SetListIndex(0);
  Run(0.2);
  window->PlayButtonPressed();
  ExpectListsOf(expected[0]);
  testsupport::FileCalls calls;
  std::set<int> checked;
  for (int ms = 0; ms < 10000 && window->ShowIsRunning; ++ms) {
    Run(0.001);
    const int playing = window->IndexOfPlayingSong;
    if (playing > 0 && !checked.count(playing)) {
      checked.insert(playing);
      SCOPED_TRACE(playing);
      ExpectListsOf(expected[playing]);
    }
  }
  calls.Stop();
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_EQ(checked, (std::set<int>{1, 2}));
  EXPECT_EQ(CueFileCalls(calls.Report()), QStringList()) << calls.Report();
}

// The next song's light show is saved (by its editor) after the row was
// chosen and read: Play plays the saved one.
TEST_F(CueReadAheadShowTest, ALightShowSavedBetweenTheChoiceAndPlayIsWhatPlays) {
  AddCuedSong("Opener", "Off", 2.0);
  AddCuedSong("Second", "Off", 2.0);
  PlayTheFirstAndStop();
  window->Cues.Ahead.Worker().WaitUntilIdle();
  const Expected before = Read(1);
  {
    const std::unique_ptr<platform::TextOutputStream> out =
        platform::TextOutputStream::Create(platform::FolderItem(files[1][0]));
    ASSERT_TRUE(out);
    out->Write(QString::fromUtf8(showcues::LightShow(kCueRows, 7)));
    ASSERT_TRUE(out->Close());
  }
  const Expected saved = Read(1);
  ASSERT_NE(saved.light, before.light);
  window->PlayButtonPressed();
  ExpectListsOf(saved);
  window->StopButtonPressed();
}

// The next song's light show is gone and its hotkey sequence is no hotkey
// sequence: at its hand-over each is told once, without a wait and without
// a question, and the show goes on.
TEST_F(CueReadAheadShowTest, ACueFileGoneOrDamagedAtAHandOverIsToldWithoutAWait) {
  AddSong("Opener", "Off", 0.4);
  AddSong("Second", "Off", 0.4);
  AddSong("Closer", "On", 0.4);
  const QString gone = testsupport::WriteFile("Cues/Second.lsh", showcues::LightShow(kCueRows, 0));
  window->Playlist->SetCell(1, PlaylistRow::LightshowFilename, MakeSavedFileReference(platform::FolderItem(gone)));
  ASSERT_TRUE(QFile::remove(gone));
  const QString noise = testsupport::WriteFile("Cues/Second.hks", cuefilesamples::RandomBytes(4096, 5));
  window->Playlist->SetCell(1, PlaylistRow::HotkeyEventsFilename, MakeSavedFileReference(platform::FolderItem(noise)));
  window->Playlist->SetListIndex(0);
  Run(0.2);
  responder->shown.clear();
  window->PlayButtonPressed();
  QList<int> played;
  for (int ms = 0; ms < 10000 && window->ShowIsRunning; ++ms) {
    Run(0.001);
    if (played.isEmpty() || played.back() != window->IndexOfPlayingSong) played << window->IndexOfPlayingSong;
  }
  EXPECT_EQ(played, QList<int>({0, 1, 2, -2}));
  const QStringList texts = responder->ShownTexts();
  for (const char* first : {"Could not open the lightshow file for Second.", "Could not open the hotkey event file for Second."})
    EXPECT_EQ(texts.count(first), 1) << first << "\n" << texts.join('\n').toStdString();
  EXPECT_EQ(responder->shown.size(), 2u) << texts.join('\n').toStdString();
  for (const auto& shown : responder->shown) {
    EXPECT_FALSE(shown.modal) << shown.texts.join(" / ").toStdString();
    // At the foot of the screen, not in the middle of the stage.
    EXPECT_EQ(shown.window, "StageNotice") << shown.texts.join(" / ").toStdString();
  }
}

// A light show with one line that is no event among its rows: the song plays
// the rows that can be read, and which line was left out is told, on the
// stage during a show and by an alert that does not wait while stopped.
TEST_F(CueReadAheadShowTest, ALightShowLineThatCannotBeReadIsLeftOutAndToldAndTheRestPlays) {
  AddSong("Opener", "Off", 0.4);
  AddSong("Second", "On", 0.4);
  QList<QByteArray> lines = showcues::LightShow(8, 0).split('\r');
  ASSERT_GT(lines.size(), 4);
  lines.insert(3, QByteArray("Look\tnot a time\tnor a level"));
  const QString lsh = testsupport::WriteFile("Cues/Second.lsh", lines.join('\r'));
  const LightShowFile::Reading reading = LightShowFile::Load(platform::FolderItem(lsh), {});
  ASSERT_EQ(reading.linesLeftOut, std::vector<int>{4});
  const size_t rowsThatRead = reading.rows.size();
  ASSERT_GT(rowsThatRead, 0u);
  window->Playlist->SetCell(1, PlaylistRow::LightshowFilename, MakeSavedFileReference(platform::FolderItem(lsh)));
  const QString first = QStringLiteral("Some lines of the lightshow file Second.lsh could not be read.");
  const QString which = QStringLiteral("Line 4 was left out.");

  // During a show: at the hand-over into the song.
  window->Playlist->SetListIndex(0);
  Run(0.2);
  responder->shown.clear();
  window->PlayButtonPressed();
  RunUntilPlaying(1);
  EXPECT_EQ(size_t(window->LightShowSequence->ListCount()), rowsThatRead);
  ASSERT_EQ(responder->shown.size(), 1u) << responder->ShownTexts().join('\n').toStdString();
  EXPECT_EQ(responder->shown[0].window, "StageNotice");
  EXPECT_FALSE(responder->shown[0].modal);
  EXPECT_EQ(responder->shown[0].texts, QStringList({first, which}));
  for (int ms = 0; ms < 10000 && window->ShowIsRunning; ++ms) Run(0.001);
  ASSERT_FALSE(window->ShowIsRunning);

  // Stopped: the song chosen is loaded with the rows that read.
  window->Playlist->SetListIndex(0);
  Run(0.2);
  responder->shown.clear();
  window->Playlist->SetListIndex(1);
  Run(0.2);
  EXPECT_EQ(size_t(window->LightShowSequence->ListCount()), rowsThatRead);
  ASSERT_EQ(responder->shown.size(), 1u) << responder->ShownTexts().join('\n').toStdString();
  EXPECT_NE(responder->shown[0].window, "StageNotice");
  EXPECT_FALSE(responder->shown[0].modal);
  EXPECT_EQ(responder->shown[0].texts, QStringList({first, which}));
}

// A musician goes down the playlist with the arrow keys while a song plays:
// twenty rows chosen one after the other, faster than their files are read,
// then the hand-over into the last. A reading a newer choice replaced is
// dropped before it starts: the hand-over waits for the one reading it needs
// (the other rows' files are never opened), and fills that song's lists
// from it without a file call of the show's thread.
TEST_F(CueReadAheadShowTest, TwentyQuickSelectionsBeforeAHandOverReadOnlyTheLastChosenRow) {
  AddCuedSong("Opener", "Off", 0.5);
  for (int r = 1; r <= 20; ++r) AddCuedSong(QStringLiteral("Song %1").arg(r), "Off", 0.4);
  AddCuedSong("Closer", "On", 0.4);
  const Expected expected = Read(20);
  window->Playlist->SetListIndex(0);
  Run(0.2);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  window->Cues.Ahead.Worker().WaitUntilIdle();
  FolderOpens opens(QDir(testsupport::TestHome()).filePath("Cues"));
  // The worker is busy meanwhile (as with a slow disk): every choice comes
  // before a reading of the ones before it could start.
  window->Cues.Ahead.Worker().SetHeld(true);
  for (int r = 1; r <= 20; ++r) {
    window->Playlist->SetListIndex(r);
    Run(0.001);
  }
  window->Cues.Ahead.Worker().SetHeld(false);
  testsupport::FileCalls calls;
  RunUntilPlaying(20);
  calls.Stop();
  ExpectListsOf(expected);
  EXPECT_EQ(CueFileCalls(calls.Report()), QStringList()) << calls.Report();
  const QStringList opened = opens.Opened();
  EXPECT_TRUE(opened.contains("Song 20.lsh")) << opened.join(", ").toStdString();
  for (int r = 1; r < 20; ++r)
    for (const char* kind : {"lsh", "mds", "hks"})
      EXPECT_FALSE(opened.contains(QStringLiteral("Song %1.%2").arg(r).arg(kind)))
          << "the superseded row " << r << " was read: " << opened.join(", ").toStdString();
  window->StopButtonPressed();
}

// The song's hotkey sequence and lyric file are damaged by another program
// after the song was chosen (and read ahead): at Play, the worker sees the
// change and reads them again; they cannot be read, so their earlier
// readings play, the song's keys are sent, and the stage notice tells it.
// The show's thread opens none of the files.
TEST_F(CueReadAheadShowTest, CueFilesDamagedBetweenTheChoiceAndPlayPlayTheirEarlierReadingAndAreToldOnTheStage) {
  keys.running = QStringList{"Slides"};
  AddCuedSong("Opener", "Off", 2.0);
  AddCuedSong("Second", "Off", 2.0);
  PlayTheFirstAndStop();
  window->Cues.Ahead.Worker().WaitUntilIdle();
  const Expected before = Read(1);
  DamageHotkeysAndLyrics(1);
  keys.ClearSteps();
  responder->shown.clear();
  testsupport::FileCalls calls;
  window->PlayButtonPressed();
  calls.Stop();
  ASSERT_EQ(window->IndexOfPlayingSong, 1);
  EXPECT_EQ(CueFileCalls(calls.Report()), QStringList()) << calls.Report();
  ExpectListsOf(before);
  ExpectDamageToldOnTheStage("Second");
  ExpectTheFirstKeySent();
  window->StopButtonPressed();
}

// The same damage while the song before plays: the hand-over plays the
// earlier readings, tells them on the stage notice and sends the keys.
TEST_F(CueReadAheadShowTest, CueFilesDamagedBeforeTheirHandOverPlayTheirEarlierReadingAndAreToldOnTheStage) {
  keys.running = QStringList{"Slides"};
  PlayTheOpenerWithTheSecondReadAhead();
  const Expected before = Read(1);
  DamageHotkeysAndLyrics(1);
  keys.ClearSteps();
  responder->shown.clear();
  // The show's look at the files comes while the first song plays.
  RunUntilTheShowsLookIsDone();
  testsupport::FileCalls calls;
  RunUntilPlaying(1);
  calls.Stop();
  EXPECT_EQ(CueFileCalls(calls.Report()), QStringList()) << calls.Report();
  ExpectListsOf(before);
  ExpectDamageToldOnTheStage("Second");
  ExpectTheFirstKeySent();
  window->StopButtonPressed();
}

// Another program rewrites the next song's cue files and lyric file while
// the song before plays: the show has the read-ahead look at them again
// meanwhile, so that the hand-over fills the lists with what they hold now
// and waits neither for a file nor for the worker (held here from the show's
// look on until after the hand-over, as a worker busy elsewhere or slow on a
// loaded machine would be).
TEST_F(CueReadAheadShowTest, CueFilesRewrittenBeforeTheirHandOverPlayWhatTheyHoldNowWithoutAWaitForTheWorker) {
  PlayTheOpenerWithTheSecondReadAhead();
  const Expected before = Read(1);
  // Other rows in each file, written in place as another program does
  // (the program's own writers are not told of it).
  const auto rewrite = [](const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
  };
  std::vector<std::pair<double, QString>> lines;
  for (int i = 0; i < kCueRows / 2; ++i) lines.emplace_back(i * 0.25, QStringLiteral("New line %1").arg(i));
  WriteSongLyrics("Scratch", lines);
  QFile scratch(LyricFile::FileForTitle("Scratch", LyricFile::Kind::Version4).Path());
  ASSERT_TRUE(scratch.open(QIODevice::ReadOnly));
  rewrite(LyricFile::FileForTitle("Second", LyricFile::Kind::Version4).Path(), scratch.readAll());
  rewrite(files[1][0], showcues::LightShow(kCueRows / 2, 7));
  rewrite(files[1][1], FixtureBytes("midievents/sequences/Older Forms.mds"));
  rewrite(files[1][2], showcues::Hotkeys(kCueRows / 2));
  Expected now = Read(1);
  ASSERT_NE(now.light, before.light);
  ASSERT_NE(now.events, before.events);
  ASSERT_NE(now.keys, before.keys);
  ASSERT_NE(now.lyrics, before.lyrics);

  RunUntilTheShowsLookIsDone();
  platform::WorkQueue& worker = window->Cues.Ahead.Worker();
  worker.SetHeld(true);
  // Let go once the hand-over has come; a hand-over that waits for the
  // worker is let go after a while, and is seen to have waited.
  std::atomic<bool> handedOver{false}, waited{false};
  std::thread release([&] {
    for (int i = 0; i < 300 && !handedOver; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    waited = !handedOver;
    worker.SetHeld(false);
  });
  RunUntilPlaying(1);
  handedOver = true;
  release.join();
  EXPECT_FALSE(waited) << "the hand-over waited for the worker";
  EXPECT_EQ(RowsOf(*window->LightShowSequence), now.light);
  EXPECT_EQ(RowsOf(*window->MIDIEventSequence), now.events);
  EXPECT_EQ(RowsOf(*window->HotkeySequence), now.keys);
  EXPECT_EQ(window->LyricRows(), now.lyrics);
  window->StopButtonPressed();
}

// The loaded song's cue file is written after its lists were filled, by
// another way than a text stream or by another program (once, after an
// event's update rewrote the saved sequences, the song played its old
// hotkeys): Play plays the file as it is now.
TEST_F(CueReadAheadShowTest, TheLoadedSongPlaysItsHotkeysAsWrittenSinceItWasLoaded) {
  AddCuedSong("Opener", "On", 2.0);
  const QByteArray rewritten = showcues::Hotkeys(kCueRows / 2);
  const struct {
    const char* what;
    std::function<void(const QString& path)> write;
  } cases[] = {
      {"saved as bytes", [&](const QString& path) { ASSERT_TRUE(platform::SaveBytes(platform::FolderItem(path), rewritten)); }},
      {"by an event's update of the saved sequences",
       [&](const QString& path) {
         QStringList event = HotkeyEventUpdate::CreateEventArray(
             "Key 0.htk", HotkeyEventDefinition{"Slides", "Show Window", "<left>", false, 0});
         ASSERT_EQ(timeline::UpdateEventInSavedSequence(platform::FolderItem(path), event,
                                                        HotkeyEventUpdate::Kind().Format),
                   timeline::SequenceUpdate::Updated);
       }},
      {"by another program",
       [&](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         file.write(rewritten);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::SaveBytes(platform::FolderItem(files[0][2]), showcues::Hotkeys(kCueRows)));
    window->Playlist->SetListIndex(-1);
    Run(0.05);
    window->Playlist->SetListIndex(0);
    Run(0.2);
    const auto loaded = Read(0).keys;
    ASSERT_EQ(RowsOf(*window->HotkeySequence), loaded);
    c.write(files[0][2]);
    const auto now = Read(0).keys;
    ASSERT_NE(now, loaded);
    testsupport::FileCalls calls;
    window->PlayButtonPressed();
    calls.Stop();
    ASSERT_TRUE(window->ShowIsRunning);
    EXPECT_EQ(RowsOf(*window->HotkeySequence), now);
    EXPECT_EQ(CueFileCalls(calls.Report()), QStringList()) << calls.Report();
    window->StopButtonPressed();
    Run(0.05);
  }
}

}  // namespace
