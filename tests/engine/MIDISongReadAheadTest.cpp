// The MIDI songs for the MIDI song destination read ahead on a worker: what
// a Take gives for each kind of row, the file read again when it changed,
// and the two rows kept.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/MIDISongReadAhead.h"
#include "platform/FileReference.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"

namespace {

MIDISongReadAhead::Cells CellsOf(const QString& path, const QString& volumes = QString()) {
  return {platform::MakePersistentReference(platform::FolderItem(path)), volumes};
}

// The first note-on's key of the parse (0 when there is none).
int FirstNote(const MIDIPlayer::RowParse& parse) {
  if (!parse.song) return 0;
  const MIDIPlayer::ParsedSong& song = *parse.song;
  for (size_t i = 0; i < song.EventType.size(); ++i)
    if (song.EventType[i] == MIDIPlayer::kNoteOn && song.MIDIParam2[i] > 0) return song.MIDIParam1[i];
  return 0;
}

}  // namespace

TEST(MIDISongReadAheadTest, ATakeGivesTheRowsSongAsItsFileIsNow) {
  const QString mid = testsupport::WriteFile(QStringLiteral("Ahead/Song.mid"), testsupport::FourNotes(60, 120));
  const QString damaged = testsupport::WriteFile(QStringLiteral("Ahead/Damaged.mid"), "no MIDI file");
  const QString audio = testsupport::WriteFile(QStringLiteral("Ahead/Song.wav"), "RIFF");
  const QString gone = testsupport::WriteFile(QStringLiteral("Ahead/Gone.mid"), testsupport::FourNotes(60, 120));
  ASSERT_TRUE(QFile::remove(gone));
  const struct {
    const char* name;
    QString path;
    bool found, midi, parsed;
    int firstNote;
  } cases[] = {
      {"a MIDI song", mid, true, true, true, 60},
      {"a damaged MIDI song: an empty song that did not parse", damaged, true, true, false, 0},
      {"a song of another kind: found, not parsed", audio, true, false, false, 0},
      {"a song whose file is gone", gone, false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MIDISongReadAhead ahead;
    const MIDISongReadAhead::Cells cells = CellsOf(c.path);
    ahead.Ask(cells);
    const MIDISongReadAhead::Song song = ahead.Take(cells);
    EXPECT_EQ(!song.file.IsNull(), c.found);
    EXPECT_EQ(ahead.Found(cells), std::optional<bool>(c.found));
    EXPECT_EQ(song.midi, c.midi);
    EXPECT_EQ(song.parse.parsed, c.parsed);
    EXPECT_EQ(FirstNote(song.parse), c.firstNote);
    if (c.midi) {
      ASSERT_TRUE(song.parse.song);
      EXPECT_EQ(song.parse.song->File, cells.reference) << "the parse is not known by the row's file";
      EXPECT_EQ(song.parse.error.isEmpty(), c.parsed);
    }
  }
}

TEST(MIDISongReadAheadTest, AFileChangedSinceItsReadingIsReadAgainAtTheTake) {
  const QString path = testsupport::WriteFile(QStringLiteral("Again/Song.mid"), testsupport::FourNotes(60, 120));
  const QString gone = QFileInfo(path).absolutePath() + QStringLiteral("/Later.mid");
  MIDISongReadAhead ahead;
  const MIDISongReadAhead::Cells cells = CellsOf(path);
  const MIDISongReadAhead::Cells later = CellsOf(gone);
  ahead.Ask(cells);
  ahead.Ask(later);
  EXPECT_EQ(FirstNote(ahead.Take(cells).parse), 60);
  EXPECT_FALSE(ahead.Take(later).file) << "a file not written yet was found";
  // Another program writes it again (later than the file system's clock
  // can tell apart); a file missing at its reading is written since.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  testsupport::WriteFile(QStringLiteral("Again/Song.mid"), testsupport::FourNotes(72, 120));
  testsupport::WriteFile(QStringLiteral("Again/Later.mid"), testsupport::FourNotes(48, 120));
  EXPECT_EQ(FirstNote(ahead.Take(cells).parse), 72) << "the song of before was taken";
  const MIDISongReadAhead::Song found = ahead.Take(later);
  EXPECT_TRUE(found.file);
  EXPECT_EQ(FirstNote(found.parse), 48);
}

TEST(MIDISongReadAheadTest, TheTwoRowsAskedLastAreKept) {
  const QString a = testsupport::WriteFile(QStringLiteral("Kept/A.mid"), testsupport::FourNotes(48, 120));
  const QString b = testsupport::WriteFile(QStringLiteral("Kept/B.mid"), testsupport::FourNotes(60, 120));
  const QString c = testsupport::WriteFile(QStringLiteral("Kept/C.mid"), testsupport::FourNotes(72, 120));
  MIDISongReadAhead ahead;
  ahead.Worker().SetHeld(true);
  ahead.Ask(CellsOf(a));
  ahead.Ask(CellsOf(b));
  ahead.Ask(CellsOf(c));
  EXPECT_FALSE(ahead.Ready(CellsOf(b))) << "read while the worker was held";
  ahead.Worker().SetHeld(false);
  ahead.Worker().WaitUntilIdle();
  EXPECT_TRUE(ahead.Ready(CellsOf(b)));
  EXPECT_TRUE(ahead.Ready(CellsOf(c)));
  EXPECT_FALSE(ahead.Ready(CellsOf(a))) << "the oldest row is still kept";
  EXPECT_EQ(ahead.Found(CellsOf(a)), std::nullopt);
  // The same song with other channel volumes is another reading.
  EXPECT_FALSE(ahead.Ready(CellsOf(b, QStringLiteral("50,50"))));
  // A row let go is read again when it is taken.
  EXPECT_EQ(FirstNote(ahead.Take(CellsOf(a)).parse), 48);
}

// During a show the song handed over to is taken as the show's last look
// found it: a worker busy with another row's parse, or a disk that hangs,
// leaves the show's thread to take it at once. A look comes at the row's
// choice, and from the show while it plays: a file another program changed
// since is read again there, so that the hand-over takes its new notes
// with the worker held.
TEST(MIDISongReadAheadTest, ATakeDuringAShowWaitsForNoLookAndTakesWhatTheLastLookRead) {
  const QString path = testsupport::WriteFile(QStringLiteral("Show/Song.mid"), testsupport::FourNotes(60, 120));
  MIDISongReadAhead ahead;
  const MIDISongReadAhead::Cells cells = CellsOf(path);
  ahead.Ask(cells);
  ahead.Worker().WaitUntilIdle();
  ASSERT_TRUE(ahead.Ready(cells));
  const struct {
    const char* name;
    std::function<void()> look;
    int firstNote;  // written by another program before the look
  } looks[] = {
      {"the row chosen again", [&] { ahead.Ask(cells); }, 72},
      {"the show's look", [&] { ahead.LookAgainSoon(); }, 84},
  };
  for (const auto& c : looks) {
    SCOPED_TRACE(c.name);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    testsupport::WriteFile(QStringLiteral("Show/Song.mid"), testsupport::FourNotes(c.firstNote, 120));
    c.look();
    ahead.Worker().WaitUntilIdle();
    // The worker is held (busy elsewhere): the show's Take comes back without it.
    ahead.Worker().SetHeld(true);
    std::atomic<bool> taken{false}, takenBeforeRelease{false};
    std::thread releaser([&] {
      for (int i = 0; i < 200 && !taken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      takenBeforeRelease = taken.load();
      ahead.Worker().SetHeld(false);
    });
    const MIDISongReadAhead::Song song = ahead.Take(cells, ReadAheadLook::AsLooked);
    taken = true;
    releaser.join();
    EXPECT_TRUE(takenBeforeRelease) << "the show's Take waited for the worker's look at a song read already";
    EXPECT_EQ(FirstNote(song.parse), c.firstNote) << "the file changed before the look played as it was";
  }
}
