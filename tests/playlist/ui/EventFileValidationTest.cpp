// The cue-file check of rows built for a library view: what is left alone,
// what is repaired or emptied, and how often the row is stored.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>

#include "app/ui/AudioFolderWindow.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/EventFileValidation.h"
#include "playlist/ui/MainWindowFileRepair.h"
#include "playlist/SavedFileReference.h"
#include "playlist/ui/FileRepairQuestions.h"
#include "playlist/SongDatabase.h"
#include "tests/playlist/ui/SongLibraryFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

// Zero-based list columns of the three cue cells. AddRow fills these same positions, next to the
// title in cell 2 and the song reference in cell 6.
constexpr int kLight = 7, kMIDI = 10, kHotkey = 11;

// Validation runs here on a bare list box, with a lambda in place of real storage. Windows go to
// the scripted responder, so a test reads the outcome from the cells, from storedRows and from
// responder->shown.
class EventFileValidationTest : public ::testing::Test {
 protected:
  // home has to be set first because the three cue folders are built from it. The context gets its
  // answer pointers before it goes through Asked, which is handed that context to work from.
  void SetUp() override {
    home = testsupport::TestHome();
    for (const char* key : {"LightShowFolder", "MIDISequencesFolder", "HotkeySequencesFolder"}) {
      const FolderItem folder(home + "/" + key);
      folder.CreateAsFolder();
      PrefsStore::SetPrefFolderItem(key, folder);
    }
    // The answers are pointers to fixture members, so they outlive a single Validate call. That
    // lets an "OK for All" given on one row still hold on the next.
    context.answers = FileReplaceAnswers{&use, &all, &manual};
    // The questions as the program asks them.
    context = FileRepairQuestions::Asked(context);
    responder = testsupport::ScriptedResponder::Install();
  }

  FolderItem Make(const QString& relative) { return FolderItem(testsupport::WriteFile(relative, "x")); }
  // The reference is taken while the file exists and the file is deleted afterwards, so the
  // returned cell text names a file that is gone.
  QString Lost(const QString& relative) {
    const FolderItem file = Make(relative);
    const QString reference = MakeSavedFileReference(file);
    file.Delete();
    return reference;
  }
  // A row of the playlist's 33 columns with a title and three cue cells.
  int AddRow(const QString& title, const QString& light, const QString& midi, const QString& hotkey) {
    QStringList cells;
    for (int i = 0; i < 33; ++i) cells << QString();
    cells[2] = title;
    // The song file itself is created for every row, which leaves the cue cells as the only
    // references that can be missing.
    cells[6] = MakeSavedFileReference(Make("Music/" + title + ".mp3"));
    cells[kLight] = light;
    cells[kMIDI] = midi;
    cells[kHotkey] = hotkey;
    playlist.AddRow(cells);
    return playlist.ListCount() - 1;
  }
  void Validate(int row) {
    // The callback adds one entry per store, so storedRows shows both which row was stored and how
    // often.
    ValidateEventFiles(playlist, row, context, [this](int stored) { storedRows.push_back(stored); });
  }
  QStringList ShownWindows() const {
    QStringList names;
    for (const auto& shown : responder->shown) names << shown.window;
    return names;
  }

  QString home;
  platform::ListBox playlist{nullptr, 33};
  bool use = false, all = false;
  FolderItem manual;
  FileRepairContext context;
  std::vector<int> storedRows;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

// Two rows exist, so -1 and 99 are out of range on either side and must be ignored. The good row
// mixes a plain path with a saved reference to a file outside the hotkey folder; both files exist,
// so neither cell may be rewritten.
TEST_F(EventFileValidationTest, RowsThatNeedNothingAreLeftAloneAndNotStored) {
  const FolderItem show = Make("LightShowFolder/Encore.lsh");
  const FolderItem hotkeys = Make("elsewhere/Keys.hks");
  const int empty = AddRow("Empty", "", "", "");
  const int good = AddRow("Good", show.Path(), "", MakeSavedFileReference(hotkeys));  // a plain path stays a path
  const QStringList before = playlist.RowCells(good);
  for (int row : {-1, empty, good, 99}) Validate(row);
  EXPECT_EQ(playlist.RowCells(good), before);
  EXPECT_TRUE(storedRows.empty());
  EXPECT_TRUE(responder->shown.empty());
}

// Both names are present in the light-show folder: Encore.lsh matches the row's title and Old
// Name.lsh matches the lost file. Text 3 of the window carries the proposed path, and it has to be
// the first of the two.
TEST_F(EventFileValidationTest, ProposalLooksForTheTitleNotTheLostName) {
  const FolderItem encore = Make("LightShowFolder/Encore.lsh");
  Make("LightShowFolder/Old Name.lsh");
  const int row = AddRow("Encore", Lost("gone/Old Name.lsh"), "", "");
  responder->answers = {"OK"};
  Validate(row);
  ASSERT_EQ(ShownWindows(), QStringList({"AlertReplaceFile"}));
  EXPECT_EQ(responder->shown[0].texts.value(3), encore.Path());
  EXPECT_EQ(playlist.Cell(row, kLight), MakeSavedFileReference(encore));
  EXPECT_EQ(storedRows, std::vector<int>({row}));
}

// The responder gets no answers here, so each question counts as declined. Three lost cells give
// three windows and three stores of the same row, not one store at the end.
TEST_F(EventFileValidationTest, AllMissingAndDeclinedEmptiesEachCellAndStoresEachTime) {
  const int row = AddRow("Ballad", Lost("gone/a.lsh"), Lost("gone/b.mds"), Lost("gone/c.hks"));
  // No same-named files: the manual window of each kind, cancelled.
  Validate(row);
  EXPECT_EQ(ShownWindows(), QStringList({"ManualReplaceFile", "ManualReplaceFile", "ManualReplaceFile"}));
  QStringList words;
  // Keeps what stands before the first 'for "', including the blank in front of it, so the
  // comparison covers the kind of file and not the rest of the sentence.
  for (const auto& shown : responder->shown) words << shown.texts.value(0).section("for \"", 0, 0);
  EXPECT_EQ(words, QStringList({"Can not find the lightshow ", "Can not find the MIDI sequence ",
                                "Can not find the hotkey sequence "}));
  EXPECT_EQ(playlist.Cell(row, kLight), QString());
  EXPECT_EQ(playlist.Cell(row, kMIDI), QString());
  EXPECT_EQ(playlist.Cell(row, kHotkey), QString());
  EXPECT_EQ(storedRows, std::vector<int>({row, row, row}));
}

// "OK for All" answers the window for First.lsh, after which First.mds and Second.lsh are replaced
// without asking. No Second hotkey file exists, so the manual window still opens, takes "OK" and
// returns the picked file. Two repaired cells per row make two stores per row.
TEST_F(EventFileValidationTest, OkForAllHoldsForLaterRowsButNotWhereNothingIsFound) {
  Make("LightShowFolder/First.lsh");
  Make("MIDISequencesFolder/First.mds");
  Make("LightShowFolder/Second.lsh");
  const FolderItem picked = Make("picked/Keys.hks");
  const int first = AddRow("First", Lost("gone/1.lsh"), Lost("gone/1.mds"), "");
  const int second = AddRow("Second", Lost("gone/2.lsh"), "", Lost("gone/2.hks"));
  responder->answers = {"OK for All", "OK"};
  responder->files = {picked.Path()};
  Validate(first);
  Validate(second);
  EXPECT_EQ(ShownWindows(), QStringList({"AlertReplaceFile", "ManualReplaceFile"}));
  EXPECT_EQ(playlist.Cell(first, kLight), MakeSavedFileReference(FolderItem(home + "/LightShowFolder/First.lsh")));
  EXPECT_EQ(playlist.Cell(first, kMIDI), MakeSavedFileReference(FolderItem(home + "/MIDISequencesFolder/First.mds")));
  EXPECT_EQ(playlist.Cell(second, kLight), MakeSavedFileReference(FolderItem(home + "/LightShowFolder/Second.lsh")));
  EXPECT_EQ(playlist.Cell(second, kHotkey), MakeSavedFileReference(picked));
  EXPECT_EQ(storedRows, std::vector<int>({first, first, second, second}));
}

}  // namespace

// The main window's form: where a change is stored depends on the selected
// row of the playlist library.
namespace {

namespace db = DatabaseModule;

class EventFileValidationOnMainWindow : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an open
  // song database.
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    audio = songlibrary::Fresh();
    ASSERT_TRUE(db::SongDatabase());
  }
  // The stored light-show cell of Song.mp3, or nothing without a record.
  std::optional<QString> StoredLightShow() {
    // FindSong takes the type by pointer, so it needs a named variable that lives through the
    // call.
    const QString type = QStringLiteral("MP3");
    db::SongRecord record;
    // The two kinds of empty result differ: nullopt means there is no record, while an empty
    // string means a record whose light-show cell was cleared.
    if (db::FindSong(QStringLiteral("Song.mp3"), &type, &record) != db::Lookup::Found) return std::nullopt;
    // Record positions count from 1 and are not list columns, so the loop searches for the
    // position that maps to list column 7.
    for (int position = 1; position <= db::kRowWrittenColumnCount; ++position)
      if (db::RowColumnForPosition(position) == 7) return record.Value(position);
    return std::nullopt;
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  Main app;
  FolderItem audio;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

TEST_F(EventFileValidationOnMainWindow, BuiltInViewWritesTheDatabasePlaylistFileIsMarkedModified) {
  // Row 1 is one of the four built-in views in rows 0 to 3; row 4 is the playlist named Show.
  for (int libraryRow : {1, 4}) {
    SCOPED_TRACE(libraryRow);
    // Each pass starts on a new database file. Otherwise the record written for row 1 would still
    // be found in the pass for row 4, which expects none.
    db::CloseDatabase();
    QFile::remove(db::SongDatabaseFile().Path());
    db::CreateNewDatabase();
    db::OpenDatabase();
    RunWindow window;
    GlobalMethods::PlayListEditor = &window;
    for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                             "Top 25 Most Played", "Show"})
      window.PlayListLibraryList->AddRow(QString::fromLatin1(name));
    // Only the selected row matters here: choosing it must not open or build anything.
    window.PlayListLibraryList->Change = nullptr;
    window.PlayListLibraryList->SetListIndex(libraryRow);
    // Cleared after the set-up steps, so a true value at the end can come only from the
    // validation.
    window.WindowNeedsSaving = false;

    const FolderItem song(testsupport::WriteFile("Music/Song.mp3", "x"));
    const FolderItem show(testsupport::WriteFile("gone/Show.lsh", "x"));
    QStringList row;
    for (int c = 0; c < 33; ++c) row << QString();
    row[2] = "Song";
    row[6] = MakeSavedFileReference(song);
    row[7] = MakeSavedFileReference(show);
    row[31] = "MP3";
    // The reference in cell 7 was made above, so deleting the file now turns it into a lost one
    // before the row is validated.
    show.Delete();
    window.Playlist->AddRow(row);
    ValidateEventFilesOnPlaylist(window.Playlist->ListCount() - 1);  // manual window cancelled: emptied

    EXPECT_EQ(window.Playlist->Cell(0, 7), QString());
    if (libraryRow < 4) {
      // The record exists and its cell is empty, so the change went to the database and the window
      // has nothing left to save.
      EXPECT_EQ(StoredLightShow(), std::optional<QString>(QString()));
      EXPECT_FALSE(window.WindowNeedsSaving);
    } else {
      EXPECT_EQ(StoredLightShow(), std::nullopt);
      EXPECT_TRUE(window.WindowNeedsSaving);
    }
  }
}

}  // namespace
