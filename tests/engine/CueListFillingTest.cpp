// The loaded song's cue lists filled without a window: which list takes
// which rows, what is told of a file that failed (and how, in a show and
// out of one), what one kind's filling leaves of the others, and where a
// row's change is made to last.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/CueListFilling.h"
#include "engine/LoadedSong.h"
#include "engine/ShowEngine.h"
#include "engine/ShowRowCells.h"
#include "lighting/LightShowFile.h"
#include "platform/FolderItem.h"
#include "platform/TextFileChecks.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"

namespace {

using Tell = CueListFill::Tell;

class NoStopSteps final : public ShowEngine::Host {
 public:
  void FireRemainingCues(int) override {}
  void EndPlayback(const StopReport&) override {}
  void QuietShowTimers() override {}
  void DrawStoppedShow(const StopReport&) override {}
};

struct Told {
  Tell how;
  QString failure, reason;
  bool operator==(const Told&) const = default;
};

void PrintTo(const Told& told, std::ostream* os) {
  *os << int(told.how) << " " << told.failure.toStdString() << " / " << told.reason.toStdString();
}

class RecordingHost final : public CueListFilling::Host {
 public:
  CueListFilling::Lists lists;
  std::map<std::pair<int, int>, QString> cells;
  int selected = 1;
  int libraryView = 0;
  std::vector<Told> told;
  std::vector<std::string> steps;
  // The outcomes of the three kinds as the repair was given them.
  std::vector<std::vector<CueFileOutcome>> repaired;

  CueListFilling::Lists CueLists() const override { return lists; }
  int SelectedRow() const override { return selected; }
  QString Cell(int row, int column) const override {
    const auto it = cells.find({row, column});
    return it == cells.end() ? QString() : it->second;
  }
  void RepairMissing(CueReading& cues) override {
    repaired.push_back({cues.lightShow.outcome, cues.midiEvents.outcome, cues.hotkeys.outcome});
  }
  void Tell(CueListFill::Tell how, const QString& failure, const QString& reason) override {
    told.push_back({how, failure, reason});
  }
  void OfferCueMenus(CueFileKind kind, bool attached) override {
    steps.push_back("menus " + std::to_string(int(kind)) + (attached ? " attached" : " not attached"));
  }
  int LibraryView() const override { return libraryView; }
  void SaveRowToDatabase(int row) override { steps.push_back("database " + std::to_string(row)); }
  void MarkPlaylistToBeSaved() override { steps.push_back("playlist to be saved"); }
};

CueFileRows ReadLights(int count) {
  CueFileRows rows;
  rows.outcome = CueFileOutcome::Read;
  for (int i = 0; i < count; ++i) rows.lights.push_back(LightCueRowOf({}));
  return rows;
}

CueFileRows Failed(CueFileOutcome outcome) {
  CueFileRows rows;
  rows.outcome = outcome;
  return rows;
}

class CueListFillingTest : public ::testing::Test {
 protected:
  NoStopSteps stops;
  ShowEngine show{stops};
  QObject home;
  ShowCueFiles cues{&home};
  LoadedSong loaded;
  RecordingHost host;
  ShowRowCells rowCells{[this](int row, int column) { return host.Cell(row, column); }};
  CueListFilling filling{host, show, cues, loaded, rowCells};
  LightCueList lights;
  MIDICueList midi;
  HotkeyCueList hotkeys;

  void SetUp() override {
    host.lists = {&lights, &midi, &hotkeys};
    host.cells[{1, PlaylistRow::Song}] = QStringLiteral("Second");
    host.cells[{2, PlaylistRow::Song}] = QStringLiteral("Third");
  }
  // Each list holds rows of the song before.
  void ListsOfTheSongBefore() {
    lights.Assign({LightCueRowOf({}), LightCueRowOf({})});
    midi.Assign({MIDICueRowOf({})});
    hotkeys.Assign({HotkeyCueRowOf({})});
  }
  void ShowRuns(bool runs) {
    show.Stop(StopReason::User);
    if (runs) show.Start(StartReason::Play);
  }
};

// A reading's three files: each list holds its rows and nothing of the song
// before; each failure is told once, in a show without a wait.
TEST_F(CueListFillingTest, EachListTakesItsRowsAndEachFailureIsToldAsTheShowAllows) {
  const QString title = QStringLiteral("Second");
  const struct {
    const char* name;
    bool running;
    CueFileRows lights, midi, hotkeys;
    int lightRows;
    std::vector<Told> told;
  } cases[] = {
      {"read, gone and of another kind, with no show", false, ReadLights(3), Failed(CueFileOutcome::Missing),
       Failed(CueFileOutcome::NotOfItsKind), 3,
       {{Tell::AlertAndWait, CueFileFailure(title, CueFileKind::MIDIEvents), CueFileNoticeReason(false)},
        {Tell::Alert, CueFileFailure(title, CueFileKind::Hotkeys), CueFileNoticeReason(false)}}},
      {"the same during a show: nothing waits", true, ReadLights(3), Failed(CueFileOutcome::Missing),
       Failed(CueFileOutcome::NotOfItsKind), 3,
       {{Tell::StageNotice, CueFileFailure(title, CueFileKind::MIDIEvents), CueFileNoticeReason(false)},
        {Tell::StageNotice, CueFileFailure(title, CueFileKind::Hotkeys), CueFileNoticeReason(false)}}},
      {"an unreadable light show", false, Failed(CueFileOutcome::Unreadable), {}, {}, 0,
       {{Tell::AlertAndWait, CueFileFailure(title, CueFileKind::LightShow), CueFileNoticeReason(false)}}},
      {"no files at all", false, {}, {}, {}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowRuns(c.running);
    ListsOfTheSongBefore();
    host.told.clear();
    CueReading reading;
    reading.lightShow = c.lights;
    reading.midiEvents = c.midi;
    reading.hotkeys = c.hotkeys;
    filling.FillCueLists(reading);
    EXPECT_EQ(lights.ListCount(), c.lightRows);
    EXPECT_EQ(midi.ListCount(), 0) << "no cue of the song before is left to fire";
    EXPECT_EQ(hotkeys.ListCount(), 0);
    EXPECT_EQ(host.told, c.told);
  }
}

// What of a light show could be read plays, and which lines could not is
// told by the file's name; a reading made before the file was damaged plays
// and is told on the stage notice.
TEST_F(CueListFillingTest, APartlyReadLightShowPlaysWhatWasRead) {
  CueFileRows partly = ReadLights(2);
  partly.file = platform::FolderItem(QStringLiteral("/shows/second.lsh"));
  partly.linesLeftOut = {4, 9};
  CueFileRows earlier = ReadLights(2);
  earlier.fromEarlierReading = true;
  const struct {
    const char* name;
    CueFileRows rows;
    bool running;
    Told told;
  } cases[] = {
      {"lines left out, no show", partly, false,
       {Tell::Alert, LightShowFile::LinesLeftOutMessage(QStringLiteral("second.lsh")),
        platform::LinesLeftOutText({4, 9})}},
      {"lines left out, in a show", partly, true,
       {Tell::StageNotice, LightShowFile::LinesLeftOutMessage(QStringLiteral("second.lsh")),
        platform::LinesLeftOutText({4, 9})}},
      {"its earlier reading plays", earlier, true,
       {Tell::StageNotice, CueFileFailure(QStringLiteral("Second"), CueFileKind::LightShow),
        CueFileNoticeReason(true)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowRuns(c.running);
    host.told.clear();
    CueReading reading;
    reading.lightShow = c.rows;
    filling.FillCueLists(reading);
    EXPECT_EQ(lights.ListCount(), 2);
    EXPECT_EQ(host.told, std::vector<Told>{c.told});
  }
}

// One kind filled alone for the selected row: the file read as it is now
// (no show runs), only that kind repaired and told, the other lists as they were.
TEST_F(CueListFillingTest, OneKindIsFilledAloneFromTheFileAsItIsNow) {
  const QString gone = MakeSavedFileReference(platform::FolderItem(QStringLiteral("/no/such/folder/cues.txt")));
  const struct {
    CueFileKind kind;
    int column;
    std::vector<CueFileOutcome> repaired;
    int lightRows, midiRows, hotkeyRows;
  } cases[] = {
      {CueFileKind::LightShow, PlaylistRow::LightshowFilename,
       {CueFileOutcome::Missing, CueFileOutcome::NoFile, CueFileOutcome::NoFile}, 0, 1, 1},
      {CueFileKind::MIDIEvents, PlaylistRow::MIDIEventsFilename,
       {CueFileOutcome::NoFile, CueFileOutcome::Missing, CueFileOutcome::NoFile}, 2, 0, 1},
      {CueFileKind::Hotkeys, PlaylistRow::HotkeyEventsFilename,
       {CueFileOutcome::NoFile, CueFileOutcome::NoFile, CueFileOutcome::Missing}, 2, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    ShowRuns(false);
    ListsOfTheSongBefore();
    host.told.clear();
    host.repaired.clear();
    host.cells.erase({1, PlaylistRow::LightshowFilename});
    host.cells.erase({1, PlaylistRow::MIDIEventsFilename});
    host.cells.erase({1, PlaylistRow::HotkeyEventsFilename});
    // Every kind names a file that is gone: only this kind's is read.
    for (int column : {PlaylistRow::LightshowFilename, PlaylistRow::MIDIEventsFilename,
                       PlaylistRow::HotkeyEventsFilename})
      host.cells[{1, column}] = gone;
    host.cells[{2, c.column}] = QString();  // another row's cell is not the one read
    filling.FillOne(c.kind);
    ASSERT_EQ(host.repaired.size(), 1u);
    EXPECT_EQ(host.repaired[0], c.repaired);
    EXPECT_EQ(host.told, (std::vector<Told>{{Tell::AlertAndWait, CueFileFailure(QStringLiteral("Second"), c.kind),
                                              CueFileNoticeReason(false)}}));
    EXPECT_EQ(lights.ListCount(), c.lightRows);
    EXPECT_EQ(midi.ListCount(), c.midiRows);
    EXPECT_EQ(hotkeys.ListCount(), c.hotkeyRows);
  }
}

// During a show the show's thread goes to no disk: the list takes what was
// read ahead for the row (here nothing), and a file gone on the disk is not
// looked at.
TEST_F(CueListFillingTest, DuringAShowOneKindComesFromWhatWasReadAhead) {
  ShowRuns(true);
  ListsOfTheSongBefore();
  host.cells[{1, PlaylistRow::MIDIEventsFilename}] =
      MakeSavedFileReference(platform::FolderItem(QStringLiteral("/no/such/folder/cues.mid")));
  filling.FillOne(CueFileKind::MIDIEvents);
  EXPECT_EQ(midi.ListCount(), 0);
  EXPECT_EQ(lights.ListCount(), 2);
  EXPECT_TRUE(host.told.empty());
  ASSERT_EQ(host.repaired.size(), 1u);
  EXPECT_EQ(host.repaired[0][1], CueFileOutcome::NoFile);
}

TEST_F(CueListFillingTest, TheLoadedSongLosesOneSequence) {
  const struct {
    int column;
    std::vector<std::string> steps;
    int lightRows, midiRows, hotkeyRows;
  } cases[] = {
      {PlaylistRow::LightshowFilename, {"menus 0 not attached"}, 0, 1, 1},
      {PlaylistRow::MIDIEventsFilename, {"menus 1 not attached"}, 2, 0, 1},
      {PlaylistRow::HotkeyEventsFilename, {"menus 2 not attached"}, 2, 1, 0},
      {PlaylistRow::Song, {}, 2, 1, 1},
      {PlaylistRow::SongFilename, {}, 2, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    ListsOfTheSongBefore();
    host.steps.clear();
    filling.EmptyLoadedCueSequence(c.column);
    EXPECT_EQ(host.steps, c.steps);
    EXPECT_EQ(lights.ListCount(), c.lightRows);
    EXPECT_EQ(midi.ListCount(), c.midiRows);
    EXPECT_EQ(hotkeys.ListCount(), c.hotkeyRows);
  }
}

TEST_F(CueListFillingTest, ARowsChangeLastsWhereItsViewKeepsItsRows) {
  const struct {
    int view;
    const char* step;
  } cases[] = {{-1, "database 3"}, {0, "database 3"}, {3, "database 3"}, {4, "playlist to be saved"},
               {9, "playlist to be saved"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    host.steps.clear();
    host.libraryView = c.view;
    filling.KeepRowChange(3);
    EXPECT_EQ(host.steps, std::vector<std::string>{c.step});
  }
}

// The edited row stays the loaded song: its key follows the row's cells now.
TEST_F(CueListFillingTest, AnEditedLoadedRowStaysTheLoadedSong) {
  loaded.title = QStringLiteral("Second");
  loaded.key = rowCells.SongKeyOf(1);
  host.cells[{1, PlaylistRow::LightshowFilename}] = QStringLiteral("new lights");
  ASSERT_FALSE(loaded.Holds(rowCells.SongKeyOf(1)));
  filling.LoadedSongRowEdited(1);
  EXPECT_TRUE(loaded.Holds(rowCells.SongKeyOf(1)));
}

}  // namespace
