// The show's cue files without a window: what filling a cue list from one
// file's reading does and tells, during a show and without one, and the
// rows' readings taken by row, none for a row the playlist lacks, with the
// ending cues of the rows taken kept for their stops.
#include "engine/ShowCueFiles.h"

#include <gtest/gtest.h>

#include <QObject>
#include <map>
#include <string>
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

// Attaching a chosen cue file: a file read is kept and, for the loaded song,
// its rows play and the menus offer to delete it; one that cannot be opened
// stays named in the row and is told; one opened but unreadable is
// forgotten again and told. Another row's file changes neither the loaded
// song's list nor the menus.
TEST(CueAttachTest, TheRowKeepsAChosenFileUnlessItOpenedButCouldNotBeRead) {
  const struct {
    const char* name;
    AttachReading reading;
    bool loaded;
    CueAttach attach;
  } cases[] = {
      {"read, the loaded song", AttachReading::Read, true, {true, true, false, true, true, false}},
      {"read, another row", AttachReading::Read, false, {true, false, false, std::nullopt, true, false}},
      {"not opened, the loaded song", AttachReading::CannotOpen, true, {true, false, true, std::nullopt, false, true}},
      {"not opened, another row", AttachReading::CannotOpen, false, {true, false, false, std::nullopt, false, true}},
      {"unreadable, the loaded song", AttachReading::Failed, true, {false, false, true, false, false, true}},
      {"unreadable, another row", AttachReading::Failed, false, {false, false, false, std::nullopt, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AttachOf(c.reading, c.loaded), c.attach);
  }
}

// The window's file repair as the engine asks it: what it finds under the
// song's title and what the user picks, each kind by its own answers.
class RecordingRepair final : public CueFileRepairHost {
 public:
  std::map<CueFileKind, platform::FolderItem> underTitle, picked;
  std::vector<std::string> calls;
  platform::FolderItem FoundUnderTitle(CueFileKind kind) override {
    calls.push_back("title " + Name(kind));
    return underTitle[kind];
  }
  platform::FolderItem PickedByUser(CueFileKind kind) override {
    calls.push_back("pick " + Name(kind));
    return picked[kind];
  }
  void NameInRow(CueFileKind kind, const platform::FolderItem& file) override {
    calls.push_back("name " + Name(kind) + " " + file.Name().toStdString());
  }
  void TellNoneFound(CueFileKind kind) override { calls.push_back("tell " + Name(kind)); }

 private:
  static std::string Name(CueFileKind kind) {
    return kind == CueFileKind::LightShow ? "lights" : kind == CueFileKind::MIDIEvents ? "events" : "keys";
  }
};

// A cue file gone as stored is looked for under the title first, then asked
// for; the one found is named in the row and read in its place; with none
// the user is told once and no cues of it are left to tell. Files read, or
// none named, are left alone, and during a show nothing is asked at all.
TEST(CueFileRepairTest, AGoneCueFileIsFoundUnderTheTitleOrPickedOrToldOnlyWhileNoShowRuns) {
  const platform::FolderItem lights(testsupport::TestFixture(QStringLiteral("lighting/lightshows/version5.lsh")));
  const platform::FolderItem keys(testsupport::TestFixture(QStringLiteral("hotkeys/sequences/Empty.hks")));
  const struct {
    const char* name;
    bool showRunning;
    bool lightsGone, eventsGone, keysGone;
    bool lightsUnderTitle, keysPicked;
    std::vector<std::string> calls;
    CueFileOutcome lightsAfter, eventsAfter;
  } cases[] = {
      {"nothing gone", false, false, false, false, true, true, {}, CueFileOutcome::Read, CueFileOutcome::NoFile},
      {"the light show found under the title", false, true, false, false, true, false,
       {"title lights", "name lights version5.lsh"}, CueFileOutcome::Read, CueFileOutcome::NoFile},
      {"the events neither found nor picked", false, false, true, false, false, false,
       {"title events", "pick events", "tell events"}, CueFileOutcome::Read, CueFileOutcome::NoFile},
      {"the hotkeys picked by the user", false, false, false, true, false, true,
       {"title keys", "pick keys", "name keys Empty.hks"}, CueFileOutcome::Read, CueFileOutcome::NoFile},
      {"all three gone, each by its own answers", false, true, true, true, true, true,
       {"title lights", "name lights version5.lsh", "title events", "pick events", "tell events", "title keys",
        "pick keys", "name keys Empty.hks"},
       CueFileOutcome::Read, CueFileOutcome::NoFile},
      {"during a show nothing is asked", true, true, true, true, true, true, {}, CueFileOutcome::Missing,
       CueFileOutcome::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CueReading cues;
    cues.lightShow.outcome = c.lightsGone ? CueFileOutcome::Missing : CueFileOutcome::Read;
    cues.midiEvents.outcome = c.eventsGone ? CueFileOutcome::Missing : CueFileOutcome::NoFile;
    cues.hotkeys.outcome = c.keysGone ? CueFileOutcome::Missing : CueFileOutcome::NoFile;
    RecordingRepair host;
    if (c.lightsUnderTitle) host.underTitle[CueFileKind::LightShow] = lights;
    if (c.keysPicked) host.picked[CueFileKind::Hotkeys] = keys;
    RepairGoneCueFiles(cues, c.showRunning, host);
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_EQ(cues.lightShow.outcome, c.lightsAfter);
    if (c.lightsGone && !c.showRunning) {
      EXPECT_EQ(cues.lightShow.file.Path(), lights.Path()) << "not read from the file found";
      EXPECT_FALSE(cues.lightShow.lights.empty()) << "the light show found gave no cues";
    }
    EXPECT_EQ(cues.midiEvents.outcome, c.eventsAfter);
    if (c.keysGone && !c.showRunning) {
      EXPECT_EQ(cues.hotkeys.file.Path(), keys.Path());
    }
  }
}
