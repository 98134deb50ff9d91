// The Events page's model: the six cue-file cells, the name shown for a
// cell, and which removals reach the main window's cue lists.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/FolderItem.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "songinfo/CueFileCells.h"
#include "tests/support/TestSupport.h"

using CueFileCells::CueFile;
using platform::FolderItem;

TEST(CueFileCells, EachFileHasItsOwnCellAndOnlyTheSequencesRunDuringTheSong) {
  const struct {
    CueFile file;
    int column;
    bool running;
  } cases[] = {
      {CueFile::LightShow, PlaylistRow::LightshowFilename, true},
      {CueFile::MIDISequence, PlaylistRow::MIDIEventsFilename, true},
      {CueFile::HotkeySequence, PlaylistRow::HotkeyEventsFilename, true},
      {CueFile::LightScene, PlaylistRow::LightSceneEnding, false},
      {CueFile::MIDIEvent, PlaylistRow::MIDIEventEnding, false},
      {CueFile::HotkeyEvent, PlaylistRow::HotkeyEventEnding, false},
  };
  size_t order = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(CueFileCells::SlotOf(c.file).column, c.column);
    EXPECT_EQ(CueFileCells::SlotOf(c.file).runningSequence, c.running);
    // The page lists them in this order.
    EXPECT_EQ(CueFileCells::Slots()[order++].file, c.file);
  }
}

TEST(CueFileCells, ACellIsShownByItsFileNameOnlyWhenItNamesAnExistingFileOrInAShowByItsReference) {
  const QString show = testsupport::WriteFile(QStringLiteral("Cues/Encore.lsh"), "3\n");
  const QString gone = testsupport::WriteFile(QStringLiteral("Cues/Gone.scn"), "x");
  const QString goneReference = MakeSavedFileReference(FolderItem(gone));
  ASSERT_TRUE(QFile::remove(gone));
  const QString folder = QDir(testsupport::TestHome()).filePath(QStringLiteral("Cues/Folder.hks"));
  ASSERT_TRUE(QDir().mkpath(folder));

  // While a show plays the disk is not looked at: the reference's own name.
  const struct {
    const char* what;
    QString cell;
    QString shown;
    QString shownInAShow;
  } cases[] = {
      {"an attached file, extension included", MakeSavedFileReference(FolderItem(show)), "Encore.lsh", "Encore.lsh"},
      {"an empty cell", QString(), "None", "None"},
      {"a file deleted since", goneReference, "None", "Gone.scn"},
      {"a folder", MakeSavedFileReference(FolderItem(folder)), "None", "Folder.hks"},
      // Only the direct resolution: an old plain path is not looked up here.
      {"a plain path", show, "None", "None"},
      {"text that is no reference", QStringLiteral("not base64 at all"), "None", "None"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CueFileCells::Label(c.cell, false), c.shown) << c.what;
    EXPECT_EQ(CueFileCells::Label(c.cell, true), c.shownInAShow) << c.what << ", in a show";
  }
}

TEST(CueFileCells, ARemovalEmptiesACueListOnlyForASequenceOfTheLoadedSong) {
  for (const CueFileCells::Slot& slot : CueFileCells::Slots()) {
    SCOPED_TRACE(slot.column);
    EXPECT_EQ(CueFileCells::RemovalEmptiesCueList(slot.file, true), slot.runningSequence);
    // Another row's removal leaves the loaded (or playing) song's cues alone.
    EXPECT_FALSE(CueFileCells::RemovalEmptiesCueList(slot.file, false));
  }
}
