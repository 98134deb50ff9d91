// The show's cue files without a window: what filling a cue list from one
// file's reading does and tells, during a show and without one, and the
// rows' readings taken by row, none for a row the playlist lacks, with the
// ending cues of the rows taken kept for their stops.
#include "engine/ShowCueFiles.h"

#include <gtest/gtest.h>

#include <QObject>
#include <vector>

#include "lyrics/LyricFile.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/TestSupport.h"

namespace {

using Tell = CueListFill::Tell;

TEST(CueListFillTest, AFileThatGivesNoCuesIsToldOnTheStageDuringAShowAndByAnAlertWithoutOne) {
  const struct {
    const char* what;
    CueFileOutcome outcome;
    bool fromEarlierReading;
    CueListFill inAShow;
    CueListFill stopped;
  } cases[] = {
      {"no file", CueFileOutcome::NoFile, false, {}, {}},
      {"read", CueFileOutcome::Read, false, {true, Tell::Nothing, false}, {true, Tell::Nothing, false}},
      {"damaged since it was read", CueFileOutcome::Read, true, {true, Tell::StageNotice, true},
       {true, Tell::StageNotice, true}},
      {"not a file of its kind", CueFileOutcome::NotOfItsKind, false, {false, Tell::StageNotice, false},
       {false, Tell::Alert, false}},
      {"missing", CueFileOutcome::Missing, false, {false, Tell::StageNotice, false},
       {false, Tell::AlertAndWait, false}},
      {"unreadable", CueFileOutcome::Unreadable, false, {false, Tell::StageNotice, false},
       {false, Tell::AlertAndWait, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CueFileRows rows;
    rows.outcome = c.outcome;
    rows.fromEarlierReading = c.fromEarlierReading;
    EXPECT_EQ(FillOf(rows, true), c.inAShow);
    EXPECT_EQ(FillOf(rows, false), c.stopped);
  }
  // Read with lines left out: what could be read plays, and which lines
  // could not is told without a wait; a file damaged since its reading is
  // told as such, whatever its earlier reading left out.
  CueFileRows leftOut;
  leftOut.outcome = CueFileOutcome::Read;
  leftOut.linesLeftOut = {4};
  EXPECT_EQ(FillOf(leftOut, true), (CueListFill{true, Tell::StageNotice, false, true}));
  EXPECT_EQ(FillOf(leftOut, false), (CueListFill{true, Tell::Alert, false, true}));
  leftOut.fromEarlierReading = true;
  EXPECT_EQ(FillOf(leftOut, true), (CueListFill{true, Tell::StageNotice, true, false}));
  EXPECT_EQ(CueFileFailure(QStringLiteral("Song"), CueFileKind::LightShow),
            QStringLiteral("Could not open the lightshow file for Song."));
  EXPECT_EQ(CueFileFailure(QStringLiteral("Song"), CueFileKind::MIDIEvents),
            QStringLiteral("Could not open the MIDI event file for Song."));
  EXPECT_EQ(CueFileFailure(QStringLiteral("Song"), CueFileKind::Hotkeys),
            QStringLiteral("Could not open the hotkey event file for Song."));
}

TEST(ShowCueFilesTest, RowsAreTakenByTheirKeyAndARowThePlaylistLacksGivesNothing) {
  const QString hotkeys = testsupport::WriteFile(QStringLiteral("Cues/Song.hks"), "not a hotkey file");
  std::vector<CueRowCells> rows(2);
  rows[0].title = QStringLiteral("First");
  rows[1].title = QStringLiteral("Second");
  rows[1].hotkeyEventEndingReference = MakeSavedFileReference(platform::FolderItem(hotkeys));
  for (CueRowCells& cells : rows) {
    cells.lyricSource = QStringLiteral("0");
    cells.lyricsFolderSetting = LyricFile::LyricsFolderSetting();
  }
  QObject home;
  ShowCueFiles files(&home);
  files.SetRows({[&] { return int(rows.size()); }, [&](int row) { return rows[size_t(row)]; },
                 [&](int row) { return rows[size_t(row)].title; }});
  for (int outside : {-1, 2}) {
    SCOPED_TRACE(outside);
    files.AskCuesOf(outside);
    EXPECT_EQ(files.TakeCuesOf(outside).key, QString());
    EXPECT_FALSE(files.LoadedCuesChanged(outside));
    EXPECT_FALSE(files.TakenEndingCuesOf(outside));
    EXPECT_FALSE(files.TakeSongRecord(outside, {}));
  }
  EXPECT_FALSE(files.TakenEndingCuesOf(1)) << "ending cues kept before their row was taken";
  files.AskCuesOf(1);
  const CueReading second = files.TakeCuesOf(1);
  EXPECT_EQ(second.key, QStringLiteral("Second"));
  EXPECT_EQ(second.title, QStringLiteral("Second"));
  const std::optional<EndingCues> ending = files.TakenEndingCuesOf(1);
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->hotkeyFile.Path(), platform::FolderItem(hotkeys).Path());
  EXPECT_FALSE(files.LoadedCuesChanged(1));
  // Another row taken after it: the second's ending cues stay for its stop.
  EXPECT_EQ(files.TakeCuesOf(0).key, QStringLiteral("First"));
  EXPECT_TRUE(files.TakenEndingCuesOf(1));
  EXPECT_FALSE(files.LoadedCuesChanged(1)) << "a row not taken last counted as changed";
}

}  // namespace
