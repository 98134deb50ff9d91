// The song information window's Events page: the names of the row's six cue
// files when the window opens, and its Change... and Remove buttons, on the
// row the window was opened for, whichever row the main window has moved on to.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <memory>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "engine/ShowCueList.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongDatabase.h"
#include "songinfo/CueFileCells.h"
#include "songinfo/ui/InfoEventsPage.h"
#include "songinfo/ui/InfoWindow.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

using CueFileCells::CueFile;
using platform::FolderItem;

namespace {

// One cue file kind as the tests use it.
struct Kind {
  CueFile file;
  const char* fixture;  // a file of the kind, in tests/fixtures
  const char* filter;   // the file type the dialog offers
  int column;
};

const Kind kKinds[] = {
    {CueFile::LightShow, "lighting/lightshows/version6.lsh", "Lightshow", PlaylistRow::LightshowFilename},
    {CueFile::MIDISequence, "midievents/sequences/Show.mds", "MIDISequence", PlaylistRow::MIDIEventsFilename},
    {CueFile::HotkeySequence, "hotkeys/sequences/Show.hks", "HotkeySequence", PlaylistRow::HotkeyEventsFilename},
    {CueFile::LightScene, "lighting/scenes/Wash.scn", "SceneFile", PlaylistRow::LightSceneEnding},
    {CueFile::MIDIEvent, "midievents/events/Verse Patch.mev", "MIDIEvent", PlaylistRow::MIDIEventEnding},
    {CueFile::HotkeyEvent, "hotkeys/events/Next Slide.htk", "Hotkey", PlaylistRow::HotkeyEventEnding},
};

class InfoEventsPageTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
  }

  // A one-second WAV song without cue files, in `folder` of the test home.
  void AddSong(const QString& title, const QString& folder = QStringLiteral("Songs")) {
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = title;
    cells[PlaylistRow::Vol] = "100";
    cells[PlaylistRow::Tun] = "+0";
    cells[PlaylistRow::StopOnOff] = "Off";
    cells[PlaylistRow::Count] = "0";
    cells[PlaylistRow::FileTypeString] = "Wave";
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(FolderItem(mediatest::WriteTestFile(
        folder + QLatin1Char('/') + title + QStringLiteral(".wav"), mediatest::MakeWav(44100, 44100, 2))));
    w->Playlist->AddRow(cells);
  }

  // A copy of a fixture among the user's cue files; its absolute path.
  static QString CopyOf(const QString& fixture) {
    return testsupport::WriteFile(QStringLiteral("Cues/") + QFileInfo(fixture).fileName(),
                                  testsupport::ReadFile(testsupport::TestFixture(fixture)));
  }

  // Shows an open playlist file (library row 4) without opening one.
  void ShowPlaylistFile() {
    platform::ListBox& library = *w->PlayListLibraryList;
    library.Change = nullptr;
    for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                             "Top 25 Most Played", "Friday"})
      library.AddRow(QStringList{name, ""});
    library.SetListIndex(4);
  }

  std::array<ShowCueList*, 3> CueLists() const {
    return {w->LightShowSequence, w->MIDIEventSequence, w->HotkeySequence};
  }

  // Every cue list of the main window holds one cue of the song it has
  // loaded (at a time no file of the tests has), so that a test sees
  // whether an edit reached it.
  void GiveTheLoadedSongCues() {
    for (ShowCueList* list : CueLists()) list->DeleteAllRows();
    w->LightShowSequence->AddRow({kLoadedSongsCueTime, QString::number(kLoadedSongsCueTime), {}});
    w->MIDIEventSequence->AddRow({kLoadedSongsCueTime, QString::number(kLoadedSongsCueTime), {}});
    w->HotkeySequence->AddRow({kLoadedSongsCueTime, QString::number(kLoadedSongsCueTime), {}});
  }
  void ExpectTheLoadedSongsCuesStand() {
    for (ShowCueList* list : CueLists()) {
      ASSERT_EQ(list->ListCount(), 1);
      EXPECT_EQ(list->Times()[0], kLoadedSongsCueTime);
    }
  }
  static constexpr double kLoadedSongsCueTime = 4321.5;

  // A song information window opened for `row`, its Events page filled.
  std::unique_ptr<InfoWindow> OpenInfo(int row) {
    auto info = std::make_unique<InfoWindow>();
    info->EditedRow = row;
    info->EventsPage->Fill();
    info->Opening = false;
    return info;
  }

  QString Cell(int row, int column) const { return w->Playlist->Cell(row, column); }

  RunWindow* w = nullptr;
};

}  // namespace

TEST_F(InfoEventsPageTest, OpeningNamesTheRowsCueFilesAndWritesNothing) {
  // No song database is open: the song is in none, and the names still come
  // from the row, which is what the show plays.
  AddSong("Song");
  const QString show = CopyOf("lighting/lightshows/version6.lsh");
  const QString scene = CopyOf("lighting/scenes/Wash.scn");
  const QString gone = testsupport::WriteFile(QStringLiteral("Cues/Gone.mev"), "x");
  const QString goneReference = MakeSavedFileReference(FolderItem(gone));
  ASSERT_TRUE(QFile::remove(gone));
  const QString folder = QDir(testsupport::TestHome()).filePath(QStringLiteral("Cues/A Folder.hks"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const struct {
    int column;
    QString cell;
    const char* shown;
  } cells[] = {
      {PlaylistRow::LightshowFilename, MakeSavedFileReference(FolderItem(show)), "version6.lsh"},
      {PlaylistRow::MIDIEventsFilename, QString(), "None"},
      {PlaylistRow::HotkeyEventsFilename, MakeSavedFileReference(FolderItem(folder)), "None"},
      {PlaylistRow::LightSceneEnding, MakeSavedFileReference(FolderItem(scene)), "Wash.scn"},
      {PlaylistRow::MIDIEventEnding, goneReference, "None"},
      {PlaylistRow::HotkeyEventEnding, show, "None"},  // a plain path is no reference
  };
  for (const auto& c : cells) w->Playlist->SetCell(0, c.column, c.cell);
  const QStringList before = DatabaseModule::PlaylistRowCells(0);

  auto info = OpenInfo(0);
  for (size_t i = 0; i < std::size(cells); ++i)
    EXPECT_EQ(info->EventsPage->ValueLabel(CueFileCells::Slots()[i].file)->text(), cells[i].shown) << cells[i].column;
  EXPECT_EQ(DatabaseModule::PlaylistRowCells(0), before);
  EXPECT_FALSE(w->WindowNeedsSaving);
}

TEST_F(InfoEventsPageTest, ChangeAttachesTheChosenFileToTheEditedRowAndLeavesTheLoadedSongsCuesAlone) {
  AddSong("Edited");
  AddSong("Loaded");
  ShowPlaylistFile();
  w->Playlist->SetListIndex(1);  // the main window has moved on and loaded another song
  auto info = OpenInfo(0);
  ASSERT_FALSE(info->RowIsLoadedSong());
  GiveTheLoadedSongCues();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.filter);
    const QString copy = CopyOf(k.fixture);
    responder->files.push_back(copy);
    responder->fileRequests.clear();
    w->WindowNeedsSaving = false;
    app.FileSaveMenuState = false;

    info->EventsPage->Change(k.file);

    ASSERT_EQ(responder->fileRequests.size(), 1u);
    EXPECT_EQ(responder->fileRequests[0].filter, k.filter);
    EXPECT_EQ(ResolveSavedFileReference(Cell(0, k.column)).Path(), copy);
    EXPECT_EQ(Cell(1, k.column), "");
    EXPECT_EQ(info->EventsPage->ValueLabel(k.file)->text(), QFileInfo(copy).fileName());
    // An open playlist file keeps the change as an unsaved one.
    EXPECT_TRUE(w->WindowNeedsSaving);
    EXPECT_TRUE(app.FileSaveMenuState);
    ExpectTheLoadedSongsCuesStand();
  }
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(InfoEventsPageTest, ACancelledChangeShowsWhatTheRowStillNamesAndStillKeepsTheRow) {
  AddSong("Song");
  ShowPlaylistFile();
  const QString show = CopyOf("lighting/lightshows/version6.lsh");
  const QString gone = CopyOf("lighting/scenes/Wash.scn");
  w->Playlist->SetCell(0, PlaylistRow::LightshowFilename, MakeSavedFileReference(FolderItem(show)));
  w->Playlist->SetCell(0, PlaylistRow::LightSceneEnding, MakeSavedFileReference(FolderItem(gone)));
  auto info = OpenInfo(0);
  ASSERT_TRUE(QFile::remove(gone));  // deleted while the window is open
  const QStringList before = DatabaseModule::PlaylistRowCells(0);

  info->EventsPage->ChangeLightshowButton_Action();  // no file given: the dialog is cancelled
  info->EventsPage->ChangeSceneButton_Action();

  EXPECT_EQ(info->EventsPage->Lightshow->text(), "version6.lsh");
  EXPECT_EQ(info->EventsPage->LightSceneEndText->text(), "None");
  EXPECT_EQ(DatabaseModule::PlaylistRowCells(0), before);  // the old reference stays
  EXPECT_TRUE(w->WindowNeedsSaving);
}

TEST_F(InfoEventsPageTest, AnUnreadableSequenceIsReportedWithoutTouchingTheLoadedSong) {
  AddSong("Edited");
  AddSong("Loaded");
  w->Playlist->SetListIndex(1);
  auto info = OpenInfo(0);
  GiveTheLoadedSongCues();
  // A folder with a light show's name: there, but nothing to read.
  const QString broken = QDir(testsupport::TestHome()).filePath(QStringLiteral("Cues/Broken.lsh"));
  ASSERT_TRUE(QDir().mkpath(broken));
  responder->files.push_back(broken);

  info->EventsPage->ChangeLightshowButton_Action();

  EXPECT_EQ(responder->ShownTexts().value(0), "Could not open the file Broken.lsh.");
  // The row names what was chosen, as the main window's own attach leaves
  // it; the page shows no file by that name.
  EXPECT_EQ(Cell(0, PlaylistRow::LightshowFilename), MakeSavedFileReference(FolderItem(broken)));
  EXPECT_EQ(info->EventsPage->Lightshow->text(), "None");
  ExpectTheLoadedSongsCuesStand();
}

TEST_F(InfoEventsPageTest, RemoveEmptiesOnlyItsOwnCellOfTheEditedRow) {
  AddSong("Edited");
  AddSong("Loaded");
  ShowPlaylistFile();
  w->Playlist->SetListIndex(1);
  QStringList references;
  for (const Kind& k : kKinds) {
    references << MakeSavedFileReference(FolderItem(CopyOf(k.fixture)));
    w->Playlist->SetCell(0, k.column, references.last());
  }
  w->Playlist->SetCell(0, PlaylistRow::FX, " ");
  auto info = OpenInfo(0);
  GiveTheLoadedSongCues();

  for (size_t i = 0; i < std::size(kKinds); ++i) {
    const Kind& k = kKinds[i];
    SCOPED_TRACE(k.filter);
    ASSERT_NE(info->EventsPage->ValueLabel(k.file)->text(), "None");
    w->WindowNeedsSaving = false;
    app.FileSaveMenuState = false;

    info->EventsPage->Remove(k.file);

    EXPECT_EQ(info->EventsPage->ValueLabel(k.file)->text(), "None");
    for (size_t j = 0; j < std::size(kKinds); ++j)
      EXPECT_EQ(Cell(0, kKinds[j].column), j <= i ? QString() : references[int(j)]) << kKinds[j].filter;
    EXPECT_EQ(Cell(0, PlaylistRow::FX), " ");
    EXPECT_TRUE(w->WindowNeedsSaving);
    EXPECT_TRUE(app.FileSaveMenuState);
    ExpectTheLoadedSongsCuesStand();
    EXPECT_FALSE(ResolveSavedFileReference(references[int(i)], false).IsNull());  // the file itself stays
  }
  // Remove on a row that names nothing still keeps the row.
  w->WindowNeedsSaving = false;
  info->EventsPage->RemoveLightShowButton_Action();
  EXPECT_TRUE(w->WindowNeedsSaving);
}

TEST_F(InfoEventsPageTest, InALibraryViewTheRowGoesToTheSongDatabaseAndThePlaylistStaysUnmarked) {
  const FolderItem audio(QDir(testsupport::TestHome()).filePath(QStringLiteral("media/Music")));
  ASSERT_TRUE(QDir().mkpath(audio.Path()));
  GlobalMethods::TheAudioFolder = audio;
  DatabaseModule::CreateNewDatabase();
  DatabaseModule::OpenDatabase();
  AddSong("Song", QStringLiteral("Music"));
  const QString songReference = Cell(0, PlaylistRow::SongFilename);
  auto info = OpenInfo(0);  // no library entry selected counts as a library view

  const QString copy = CopyOf("lighting/scenes/Wash.scn");
  responder->files.push_back(copy);
  info->EventsPage->ChangeSceneButton_Action();
  DatabaseModule::SongRecord record;
  ASSERT_EQ(DatabaseModule::ReadSongRecord(songReference, &record), DatabaseModule::Lookup::Found);
  EXPECT_EQ(record.Value(DatabaseModule::ColEndingLightScene), Cell(0, PlaylistRow::LightSceneEnding));
  EXPECT_EQ(ResolveSavedFileReference(record.Value(DatabaseModule::ColEndingLightScene)).Path(), copy);

  info->EventsPage->RemoveEndingLightSceneButton_Action();
  ASSERT_EQ(DatabaseModule::ReadSongRecord(songReference, &record), DatabaseModule::Lookup::Found);
  EXPECT_EQ(record.Value(DatabaseModule::ColEndingLightScene), "");
  EXPECT_FALSE(w->WindowNeedsSaving);
  DatabaseModule::CloseDatabase();
}

TEST_F(InfoEventsPageTest, OnTheLoadedSongTheCueListsFollowTheRow) {
  AddSong("Song");
  w->Playlist->SetListIndex(0);  // selecting the row loads it
  auto info = OpenInfo(0);
  ASSERT_TRUE(info->RowIsLoadedSong());
  responder->files.push_back(CopyOf("lighting/lightshows/version6.lsh"));
  info->EventsPage->ChangeLightshowButton_Action();
  EXPECT_GT(w->LightShowSequence->ListCount(), 1);
  EXPECT_TRUE(app.DeleteLightshowMenuState);

  info->EventsPage->RemoveLightShowButton_Action();
  EXPECT_EQ(w->LightShowSequence->ListCount(), 0);
  EXPECT_TRUE(app.AddLightshowMenuState);
  EXPECT_FALSE(app.DeleteLightshowMenuState);
  // An ending cue is only named by the row: no list to empty.
  w->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{QStringLiteral("cue")}));
  info->EventsPage->RemoveEndingHotkeyButton_Action();
  EXPECT_EQ(w->HotkeySequence->ListCount(), 1);
}
