// A row's cue files and lyric file read ahead on a worker: what each file
// gives, taken by the row's key, and read again when the program saved one
// of them since.
#include <gtest/gtest.h>

#include <QFile>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "app/AudioFolder.h"
#include "engine/CueReadAhead.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "lighting/LightShowFile.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricLoading.h"
#include "midievents/MIDISequenceFile.h"
#include "platform/TextStreams.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/LockingProgram.h"
#include "tests/support/SongRecordWrites.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lyrics/LyricFolder.h"

namespace {

// The file is opened without text translation, so the carriage returns that end the fixtures'
// lines reach the copies unchanged. A failed open is an EXPECT, not an ASSERT: the test is marked
// failed and runs on with an empty array.
QByteArray FixtureBytes(const QString& name) {
  QFile file(testsupport::TestFixture(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

QString Reference(const QString& path) { return MakeSavedFileReference(platform::FolderItem(path)); }

// The typed rows of a reading, all kinds together.
struct Rows {
  // A reading of one kind fills one of these vectors and leaves the other two empty, so comparing
  // whole Rows also catches cues that landed in the wrong kind. The defaulted comparison goes
  // member by member and depends on each row type having its own equality.
  std::vector<LightCueRow> lights;
  std::vector<MIDICueRow> midiEvents;
  std::vector<HotkeyCueRow> hotkeys;
  bool operator==(const Rows&) const = default;
  bool empty() const { return lights.empty() && midiEvents.empty() && hotkeys.empty(); }
};

// Keeps the typed rows and drops the outcome and the rest, because a direct read has no outcome to
// compare with; the tests check the outcome separately.
Rows RowsOf(const CueFileRows& rows) { return {rows.lights, rows.midiEvents, rows.hotkeys}; }

// The cue rows the song's loading takes from each kind of file, read at once.
Rows DirectRows(CueFileKind kind, const QString& path) {
  // Builds the expected rows with the file classes' own loaders and the row converters, without
  // CueReadAhead, so a difference points to the reading ahead and not to the parsing. A kind
  // outside the three cases would give empty rows.
  Rows rows;
  const platform::FolderItem file(path);
  switch (kind) {
    case CueFileKind::LightShow: {
      const LightShowFile::Reading reading = LightShowFile::Load(file, {});
      // The cells of a light row depend on the file's version, so the version found by this same
      // reading is passed on for each row.
      for (const LightEventRow& row : reading.rows) rows.lights.push_back(LightCueRowOf(row.CueCells(reading.version)));
      break;
    }
    case CueFileKind::MIDIEvents:
      for (const MIDISequenceRow& row : MIDISequenceFile::Load(file).rows)
        rows.midiEvents.push_back(MIDICueRowOf(row.CueCells()));
      break;
    case CueFileKind::Hotkeys:
      for (const HotkeySequenceRow& row : HotkeySequenceFile::Load(file).rows)
        rows.hotkeys.push_back(HotkeyCueRowOf(row.Fields().mid(0, HotkeySequenceRow::WindowTitleField + 1)));
      break;
  }
  return rows;
}

// Flattens each lyric row to one string of text, time code, seconds and colour, so that a mismatch
// prints readably. Differences in other members of a row are not noticed by the comparison.
QStringList Texts(const std::vector<LyricRow>& rows) {
  QStringList texts;
  for (const LyricRow& row : rows) texts << row.Text + '|' + row.TimeCode + '|' + row.Seconds + '|' + row.Color;
  return texts;
}

class CueReadAheadTest : public testsupport::LyricFolderTest {
 protected:
  // Gives a row that names no cue file and takes its lyrics from the title's lyric file. Tests
  // then set just the cells they are about. The lyrics folder setting is read at the time of the
  // call, so a test that changed it would have to do so before calling this.
  CueRowCells Cells(const QString& title) {
    CueRowCells cells;
    cells.title = title;
    cells.lyricSource = "0";
    cells.lyricsFolderSetting = LyricFile::LyricsFolderSetting();
    return cells;
  }
};

TEST_F(CueReadAheadTest, EachFileOfARowIsReadIntoTheRowsADirectReadGivesOrToldWhatWentWrong) {
  const QString light = testsupport::WriteFile("Cues/Song.lsh", FixtureBytes("lighting/lightshows/version6.lsh"));
  const QString events = testsupport::WriteFile("Cues/Song.mds", FixtureBytes("midievents/sequences/Show.mds"));
  const QString keys = testsupport::WriteFile("Cues/Song.hks", FixtureBytes("hotkeys/sequences/Show.hks"));
  // Control characters: no text file of the program's.
  const QString noise = testsupport::WriteFile("Cues/Noise.bin", QByteArray("\x01\x02\x03\x04\x05garbage\x06", 13));
  const QString gone = testsupport::WriteFile("Cues/Gone.lsh", "Version=6\r");
  // The reference is made while the file still exists and the file is removed afterwards, so the
  // two "gone" cases name a file that was really there once.
  const QString goneReference = Reference(gone);
  ASSERT_TRUE(QFile::remove(gone));
  // A line longer than the editor writes keeps its event; a line that is no
  // event is left out and the others kept.
  const QString fixtureShow = QString::fromUtf8(FixtureBytes("lighting/lightshows/version6.lsh"));
  // SkipEmptyParts drops the empty piece after the last carriage return, so each entry is a real
  // line. Entry 0 is the heading and the events start at entry 1, which is why three lines are
  // needed for two events.
  const QStringList showLines = fixtureShow.split('\r', Qt::SkipEmptyParts);
  ASSERT_GE(showLines.size(), 3);
  // The added text brings three more tabs and so three more fields: an empty one, "7" and "x". The
  // 72 fields checked below therefore mean 69 in the fixture's own line.
  const QString longLine = showLines[1] + "\t\t7\tx";
  ASSERT_EQ(longLine.count('\t') + 1, 72);
  const QString longShow = testsupport::WriteFile(
      "Cues/Long.lsh", (showLines[0] + '\r' + longLine + "\rWash\tsoon\r" + showLines[2] + '\r').toUtf8());
  // Two rows are the long line and the fixture's second event; the "Wash" line is left out. This
  // is checked here with a number because the comparison with a direct read further down would
  // also hold if both readings lost the long line.
  ASSERT_EQ(ReadCueFile(CueFileKind::LightShow, platform::FolderItem(longShow)).lights.size(), 2u);

  struct Case {
    const char* what;
    CueFileKind kind;
    QString reference;
    CueFileOutcome outcome;
    QString readPath;  // the rows are the direct read of this file
  } cases[] = {
      {"a light show", CueFileKind::LightShow, Reference(light), CueFileOutcome::Read, light},
      {"a light show with a long line", CueFileKind::LightShow, Reference(longShow), CueFileOutcome::Read, longShow},
      {"a MIDI event sequence", CueFileKind::MIDIEvents, Reference(events), CueFileOutcome::Read, events},
      {"a hotkey sequence", CueFileKind::Hotkeys, Reference(keys), CueFileOutcome::Read, keys},
      {"no file named", CueFileKind::LightShow, QString(), CueFileOutcome::NoFile, QString()},
      {"a light show gone", CueFileKind::LightShow, goneReference, CueFileOutcome::Missing, QString()},
      {"a hotkey sequence gone", CueFileKind::Hotkeys, goneReference, CueFileOutcome::Missing, QString()},
      {"no light show", CueFileKind::LightShow, Reference(noise), CueFileOutcome::NotOfItsKind, QString()},
      {"no MIDI event sequence", CueFileKind::MIDIEvents, Reference(noise), CueFileOutcome::NotOfItsKind, QString()},
      {"no hotkey sequence", CueFileKind::Hotkeys, Reference(noise), CueFileOutcome::NotOfItsKind, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CueRowCells cells = Cells("Song");
    // Picks the address of the cell that belongs to the kind under test, so the assignment below
    // changes this case's own cells and leaves the other two references empty.
    QString* cell = c.kind == CueFileKind::LightShow    ? &cells.lightShowReference
                    : c.kind == CueFileKind::MIDIEvents ? &cells.midiEventsReference
                                                    : &cells.hotkeysReference;
    *cell = c.reference;
    // A new object for each case: all cases use the key "row", and a reading kept from the case
    // before must not be able to answer this one.
    CueReadAhead ahead;
    ahead.Ask("row", cells);
    const CueReading reading = ahead.Take("row", cells);
    // The conditional yields one of the reading's own members, not a copy, so rows refers into
    // reading. The loop at the end depends on that, as it tells the tested kind from the others by
    // address.
    const CueFileRows& rows = c.kind == CueFileKind::LightShow    ? reading.lightShow
                              : c.kind == CueFileKind::MIDIEvents ? reading.midiEvents
                                                              : reading.hotkeys;
    EXPECT_EQ(rows.outcome, c.outcome);
    if (c.readPath.isEmpty()) {
      EXPECT_TRUE(RowsOf(rows).empty());
    } else {
      // Without this check, a reading that gave nothing would match a direct read that also gave
      // nothing.
      EXPECT_FALSE(RowsOf(rows).empty());
      EXPECT_EQ(RowsOf(rows), DirectRows(c.kind, c.readPath));
    }
    // The kinds the row does not name give nothing.
    for (const CueFileRows* other : {&reading.lightShow, &reading.midiEvents, &reading.hotkeys}) {
      if (other != &rows) {
        EXPECT_EQ(other->outcome, CueFileOutcome::NoFile);
      }
    }
  }
}

TEST_F(CueReadAheadTest, TheLyricsComeFromTheTitlesLyricFileUnlessTheRowTakesThemFromItsMIDISong) {
  Put("Ballad.ly4", FixtureBytes("lyrics/v4/Full.ly4"));
  Put("Noise.ly4", QByteArray("\x01\x02\x03 no lyrics \x04", 16));
  PutUnreadable("Locked.ly4");
  // The contents are no real MIDI data. These cases check that the lyric file is passed over and
  // that the song's file name is handed on, so nothing here has to parse the song.
  const QString kar = testsupport::WriteFile("Music/Ballad.kar", "not parsed here");
  const QString mid = testsupport::WriteFile("Music/Ballad.mid", "not parsed here");
  // The last three flags separate the ways to end up without lyrics. When rows, unreadable and
  // notOfItsKind are all false, either no lyric file exists for the title or the row takes its
  // lyrics from the song itself.
  struct Case {
    const char* what;
    QString title, fileKind, lyricSource, song;
    bool fromLyricFile;
    bool rows, unreadable, notOfItsKind;
    QString songFileName;
  } cases[] = {
      {"a song with a lyric file", "Ballad", "", "0", "", true, true, false, false, ""},
      {"its title in another case", "BALLAD", "", "0", "", true, true, false, false, ""},
      {"a MIDI song's lyric track", "Ballad", "MIDI", "2", Reference(mid), false, false, false, false, "Ballad.mid"},
      {"a karaoke file's", "Ballad", "MIDI", "2", Reference(kar), false, false, false, false, "Ballad.kar"},
      {"a MIDI song that reads its lyric file", "Ballad", "MIDI", "0", Reference(mid), true, true, false, false,
       "Ballad.mid"},
      {"a song that is no MIDI song names a track", "Ballad", "", "2", "", true, true, false, false, ""},
      {"a lyric file that cannot be opened", "Locked", "", "0", "", true, false, true, false, ""},
      {"a lyric file that is none", "Noise", "", "0", "", true, false, false, true, ""},
      {"no lyric file", "Other", "", "0", "", true, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CueRowCells cells = Cells(c.title);
    cells.fileKind = c.fileKind;
    cells.lyricSource = c.lyricSource;
    cells.songReference = c.song;
    CueReadAhead ahead;
    // There is no Ask before this Take, so the row is read for the Take itself. The key is just a
    // label here; what is read follows from the cells.
    const CueReading reading = ahead.Take(c.title, cells);
    EXPECT_EQ(reading.fromLyricFile, c.fromLyricFile);
    EXPECT_EQ(reading.songFileName, c.songFileName);
    EXPECT_EQ(reading.lyrics.unreadable.size(), c.unreadable ? 1u : 0u);
    EXPECT_EQ(reading.lyrics.notOfItsKind.size(), c.notOfItsKind ? 1u : 0u);
    // In the lyric track cases this direct read does find Ballad.ly4, but it goes unused: the
    // reading must have no rows even though a lyric file of that title lies in the folder.
    const LyricLoading::FileLyrics direct = LyricLoading::ReadSongLyrics(c.title, true);
    if (c.rows) {
      EXPECT_FALSE(reading.lyrics.rows.empty());
      EXPECT_EQ(Texts(reading.lyrics.rows), Texts(direct.rows));
      EXPECT_EQ(reading.lyrics.file, direct.file);
    } else {
      EXPECT_TRUE(reading.lyrics.rows.empty());
    }
  }
}

// What was read ahead is what is taken, until a file of it changes, by
// whatever write of the program (a text stream, SaveBytes, a copy, a rename
// over it) or by another program: then it is read again. Another row's key
// reads that row.
TEST_F(CueReadAheadTest, TakenByKeyAndReadAgainAfterOneOfItsFilesChanged) {
  const QString first = testsupport::WriteFile("Cues/First.hks", FixtureBytes("hotkeys/sequences/Show.hks"));
  const QString second = testsupport::WriteFile("Cues/Second.hks", FixtureBytes("hotkeys/sequences/Short Lines.hks"));
  const QString other = testsupport::WriteFile("Cues/Other.hks", FixtureBytes("hotkeys/sequences/Show.hks"));
  Put("First.ly4", FixtureBytes("lyrics/v4/Full.ly4"));
  const Rows firstRows = DirectRows(CueFileKind::Hotkeys, first);
  const Rows secondRows = DirectRows(CueFileKind::Hotkeys, second);
  // The cases tell a fresh reading from a stale one by these rows alone, so the two fixtures have
  // to differ or each case would pass whatever was taken.
  ASSERT_NE(firstRows, secondRows);
  CueRowCells cells = Cells("First");
  cells.hotkeysReference = Reference(first);
  CueRowCells secondCells = Cells("Second");
  secondCells.hotkeysReference = Reference(second);

  // Saves through the program's own text stream. An ASSERT in here returns from the lambda and not
  // from the test, so after a failed save the case still runs to its end with the failure
  // recorded.
  const auto save = [](const QString& path, const QByteArray& bytes) {
    const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(platform::FolderItem(path));
    ASSERT_TRUE(out);
    out->Write(QString::fromUtf8(bytes));
    ASSERT_TRUE(out->Close());
  };
  // Written behind the program's back.
  const auto overwrite = [](const QString& path, const QByteArray& bytes) {
    // Goes through QFile directly and past the platform functions the program saves with. The file
    // is flushed and closed when it leaves the lambda, so the new bytes are in place before the
    // Take that follows.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  };
  const QByteArray shortLines = FixtureBytes("hotkeys/sequences/Short Lines.hks");
  struct Case {
    const char* what;
    std::function<void(CueReadAhead&)> between;  // after the ask, before the take
    QString takenKey;
    bool firstCells;
    Rows expected;
  } cases[] = {
      {"nothing changed", [](CueReadAhead&) {}, "first", true, firstRows},
      {"another file saved by the program", [&](CueReadAhead&) { save(other, shortLines); }, "first", true,
       firstRows},
      {"the file saved by the program", [&](CueReadAhead&) { save(first, shortLines); }, "first", true, secondRows},
      {"the file saved as bytes",
       [&](CueReadAhead&) { ASSERT_TRUE(platform::SaveBytes(platform::FolderItem(first), shortLines)); }, "first",
       true, secondRows},
      {"a file copied over it",
       [&](CueReadAhead&) { ASSERT_TRUE(platform::FolderItem(second).CopyFileTo(platform::FolderItem(first))); },
       "first", true, secondRows},
      {"a file renamed over it",
       [&](CueReadAhead&) {
         // Fresh.hks is written anew and then moved over the first file, so the path comes to name
         // another file although nothing was ever written into the old one.
         const QString fresh = testsupport::WriteFile("Cues/Fresh.hks", shortLines);
         ASSERT_TRUE(platform::RenameFileOver(fresh, first));
       },
       "first", true, secondRows},
      {"the file changed by another program", [&](CueReadAhead&) { overwrite(first, shortLines); }, "first", true,
       secondRows},
      {"the row's lyric file saved",
       [&](CueReadAhead&) {
         overwrite(first, shortLines);
         // The lyric file gets the same bytes it already had. What this case can see is the hotkey
         // rows, which must be the new ones even though the program's own save touched the lyric
         // file and not the hotkey file.
         save(folder.Child("First.ly4").Path(), FixtureBytes("lyrics/v4/Full.ly4"));
       },
       "first", true, secondRows},
      // Chosen again: read as it is now, whoever changed it.
      {"the row chosen again",
       [&](CueReadAhead& ahead) {
         overwrite(first, shortLines);
         // Asks again under a key that already has a finished reading. Nothing waits for the
         // worker here, so the Take has to give the second reading and not the first, whether or
         // not the second is done by then.
         ahead.Ask("first", cells);
       },
       "first", true, secondRows},
      {"another row taken", [](CueReadAhead&) {}, "second", false, secondRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the first file back as it was, since most cases leave the short version behind. This
    // comes before the Ask, so the reading ahead starts from firstRows.
    overwrite(first, FixtureBytes("hotkeys/sequences/Show.hks"));
    CueReadAhead ahead;
    ahead.Ask("first", cells);
    // Read before anything changes, as when the row was chosen a while ago.
    ahead.Worker().WaitUntilIdle();
    // Proves that the old contents were read before the change is made. Were the reading still
    // under way, it could pick up the new contents by chance, and the case would pass without any
    // change being noticed.
    ASSERT_TRUE(ahead.Ready("first"));
    c.between(ahead);
    // Key and cells have to belong together. "second" was never asked for, so that case also shows
    // that the finished reading of "first" is not handed out for another row.
    const CueReading reading = ahead.Take(c.takenKey, c.firstCells ? cells : secondCells);
    EXPECT_EQ(reading.key, c.takenKey);
    EXPECT_EQ(RowsOf(reading.hotkeys), c.expected);
  }
}

TEST_F(CueReadAheadTest, ATakeOfARowStillBeingReadWaitsForItsReading) {
  const QString light = testsupport::WriteFile("Cues/Song.lsh", FixtureBytes("lighting/lightshows/version6.lsh"));
  CueRowCells cells = Cells("Song");
  cells.lightShowReference = Reference(light);
  CueReadAhead ahead;
  // The worker is held before the Ask, so the reading cannot finish early and the check that the
  // row is not ready does not depend on timing.
  ahead.Worker().SetHeld(true);
  ahead.Ask("song", cells);
  EXPECT_FALSE(ahead.Ready("song"));
  // Take blocks this thread until the reading is done, so another thread has to let the worker go.
  // It may do so before Take is entered, and the result is the same. The join must come before the
  // thread object ends, as destroying a joinable thread terminates the program.
  std::thread release([&] { ahead.Worker().SetHeld(false); });
  const CueReading reading = ahead.Take("song", cells);
  release.join();
  // Taking a reading does not remove it: the row stays ready afterwards, while a key nobody asked
  // for is not.
  EXPECT_TRUE(ahead.Ready("song"));
  EXPECT_EQ(RowsOf(reading.lightShow), DirectRows(CueFileKind::LightShow, light));
  EXPECT_FALSE(ahead.Ready("another"));
}

// A row's ending cues are read with its other files, as their senders take
// them, and kept for its song's stop; a change of one of their files, by
// the program or another one, is read again at the Take, a file damaged
// since keeps what it gave, one gone gives nothing, and a row that names
// other files is read anew.
TEST_F(CueReadAheadTest, TheEndingCuesAreReadWithTheRowAndKeptFreshAsItsOtherFiles) {
  // After the heading come the window title, a line the cue does not carry, the keys and a Yes or
  // No. So this file gives the cue {"Editor", "s", false}, and the next one {"Editor", "tt",
  // true}.
  const QByteArray keyS = "QRVNHotkeySequenceV1\rEditor\rMain\rs\rNo\r";
  const QByteArray keyTT = "QRVNHotkeySequenceV1\rEditor\rMain\rtt\rYes\r";
  const QString hotkey = testsupport::WriteFile("Cues/End.htk", keyS);
  const QString otherHotkey = testsupport::WriteFile("Cues/Other.htk", keyTT);
  QByteArray scene = "Channels=32\r";
  // Channel c gets the value 10 + c, so the values run from 11 to 42. Values[32] is expected to be
  // "42" below, which shows that the list is indexed by channel number, counted from 1.
  for (int c = 1; c <= 32; ++c) scene += QByteArray::number(10 + c) + "\r";
  const QString sceneFile = testsupport::WriteFile("Cues/End.scn", scene);
  QByteArray event = "2\rSynth\r0\r7\r90\r";
  for (int k = 1; k < 6; ++k) event += "0\rNone Selected\r0\r0\r0\r";
  const QString eventFile = testsupport::WriteFile("Cues/End.mev", event);
  CueRowCells cells = Cells("Song");
  cells.lightSceneEndingReference = Reference(sceneFile);
  cells.midiEventEndingReference = Reference(eventFile);
  cells.hotkeyEventEndingReference = Reference(hotkey);
  // Differs from cells in the hotkey reference alone, so that one cell must be enough to make a
  // kept reading not apply.
  CueRowCells otherCells = cells;
  otherCells.hotkeyEventEndingReference = Reference(otherHotkey);

  const auto overwrite = [](const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  };
  using Cue = std::optional<CueSenders::HotkeyCue>;
  const Cue s = CueSenders::HotkeyCue{"Editor", "s", false};
  const Cue tt = CueSenders::HotkeyCue{"Editor", "tt", true};
  struct Case {
    const char* what;
    std::function<void()> between;  // after the ask, before the take
    bool takenWithOtherCells;
    Cue expected;
  } cases[] = {
      {"nothing changed", [] {}, false, s},
      {"saved by the program", [&] { ASSERT_TRUE(platform::SaveBytes(platform::FolderItem(hotkey), keyTT)); }, false,
       tt},
      {"changed by another program", [&] { overwrite(hotkey, keyTT); }, false, tt},
      {"damaged since it was read", [&] { overwrite(hotkey, "no hotkey at all"); }, false, s},
      {"gone since it was read", [&] { ASSERT_TRUE(QFile::remove(hotkey)); }, false, std::nullopt},
      {"the row names another file", [] {}, true, tt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Besides resetting the contents, this creates the file again after the case that removed it.
    overwrite(hotkey, keyS);
    CueReadAhead ahead;
    ahead.Ask("row", cells);
    ahead.Worker().WaitUntilIdle();
    ASSERT_TRUE(ahead.Ready("row"));
    // The reading is finished at this point, yet no ending cues are kept: it is the Take that
    // keeps them, not the end of the worker's reading.
    EXPECT_FALSE(ahead.TakenEndingCues(cells)) << "nothing was taken yet";
    c.between();
    const CueRowCells& taken = c.takenWithOtherCells ? otherCells : cells;
    const CueReading reading = ahead.Take("row", taken);
    EXPECT_EQ(reading.ending.hotkey, c.expected);
    // The scene and the MIDI event are checked in each case, because a hotkey file that changed,
    // was damaged or vanished must not cost the row its other ending cues.
    ASSERT_TRUE(reading.ending.scene);
    EXPECT_EQ(reading.ending.scene->Channels, 32);
    EXPECT_EQ(reading.ending.scene->Values[32], "42");
    ASSERT_TRUE(reading.ending.midiEventLines);
    EXPECT_EQ(reading.ending.midiEventLines->value(3), "7");
    // What the song's stop sends: this reading, and only for the ending
    // cells it was read for (whatever else of the row changed since).
    CueRowCells retuned = taken;
    retuned.title = "Song, retuned";
    const std::optional<EndingCues> kept = ahead.TakenEndingCues(retuned);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->hotkey, c.expected);
    // The cells that were not taken get nothing. In the last case these are the ones the row was
    // first asked with, so the reading made at the Take has replaced the one made ahead.
    EXPECT_FALSE(ahead.TakenEndingCues(c.takenWithOtherCells ? cells : otherCells));
  }
}

}  // namespace

// The song's record in the song database is read with the row's files: a
// record another connection wrote since is read again at the Take; another
// program's lock gives, at once, a reading that says so (the Take waits for
// no lock), and the record awaited is delivered once the lock ends.
TEST_F(CueReadAheadTest, TheSongsRecordIsReadWithTheRowAndAwaitedThroughALock) {
  namespace db = DatabaseModule;
  const platform::FolderItem audio(QDir(testsupport::TestHome()).filePath(QStringLiteral("Songs")));
  ASSERT_TRUE(audio.CreateAsFolder());
  // The same folder goes into the cells further down as audioFolder, so the reading and the
  // database work with one audio folder.
  GlobalMethods::TheAudioFolder = audio;
  db::CreateNewDatabase();
  db::OpenDatabase();
  ASSERT_TRUE(db::SongDatabase());
  // One empty cell for each playlist column, so the assignments below can use the column constants
  // as indexes.
  QStringList row(PlaylistRow::ColumnCount, QString());
  row[PlaylistRow::Song] = QStringLiteral("Stored");
  row[PlaylistRow::SongFilename] = Reference(testsupport::WriteFile(QStringLiteral("Songs/Stored.wav"), "RIFF"));
  row[PlaylistRow::FileTypeString] = QStringLiteral("Wave");
  row[PlaylistRow::Count] = QStringLiteral("3");
  ASSERT_TRUE(testsupport::WriteSongRow(row));

  CueRowCells cells = Cells(QStringLiteral("Stored"));
  cells.songReference = row[PlaylistRow::SongFilename];
  cells.audioFolder = audio;
  // A record that was not found becomes "(none)", which fails the comparison with a readable text
  // and can never equal a count.
  const auto countOf = [](const db::RecordReading& r) {
    return r.outcome == db::Lookup::Found ? r.record.Value(db::ColCount) : QStringLiteral("(none)");
  };
  {
    // This object ends with its block. The locked half below starts with a new one, which has no
    // earlier reading of the record to fall back on.
    CueReadAhead ahead;
    ahead.Ask(QStringLiteral("k"), cells);
    const db::RecordReading first = ahead.Take(QStringLiteral("k"), cells).record;
    EXPECT_FALSE(first.busy);
    EXPECT_EQ(countOf(first), QStringLiteral("3"));
    EXPECT_EQ(first.record.Value(db::ColSongName), QStringLiteral("Stored"));
    EXPECT_FALSE(db::RecordReadingBehind(first));

    // Written since by a connection of the file's own (later than the file
    // system's clock can tell apart).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    row[PlaylistRow::Count] = QStringLiteral("4");
    // Writes the count column alone, from the row changed just above. Found means that the record
    // existed and was updated; the Take after it uses the same key with no new Ask.
    ASSERT_EQ(testsupport::WriteSongColumns(row, {db::ColCount}), db::Lookup::Found);
    EXPECT_EQ(countOf(ahead.Take(QStringLiteral("k"), cells).record), QStringLiteral("4"));
  }
  {
    testsupport::LockingProgram other(db::SongDatabaseFile().Path());
    ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
    CueReadAhead ahead;
    // The lock is still held by the other program, so this Take has to return with busy set. Such
    // a reading counts as behind, unlike the finished one in the first half.
    const db::RecordReading locked = ahead.Take(QStringLiteral("k"), cells).record;
    EXPECT_TRUE(locked.busy) << "the reading did not tell the lock";
    EXPECT_TRUE(db::RecordReadingBehind(locked));
    // Carries the record from the callback to this thread. A promise takes a value once and
    // set_value throws the second time, so the callback must not be called twice.
    std::promise<db::RecordReading> delivered;
    std::future<db::RecordReading> awaited = delivered.get_future();
    ahead.AwaitRecord(cells, locked, [&delivered](const db::RecordReading& r) { delivered.set_value(r); });
    // A timeout is the wanted result: for 300 milliseconds under the lock nothing may be
    // delivered.
    EXPECT_EQ(awaited.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "delivered through the lock";
    other.Release();
    // The wait has a limit so that a record that never comes fails the test; get on its own would
    // block forever.
    ASSERT_EQ(awaited.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "never delivered";
    const db::RecordReading read = awaited.get();
    EXPECT_FALSE(read.busy);
    // The count is the "4" written in the first half, so the awaited record is the stored one and
    // not an empty reading with busy cleared.
    EXPECT_EQ(countOf(read), QStringLiteral("4"));
  }
  db::CloseDatabase();
}
