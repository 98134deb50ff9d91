// The volume pedals on an open main window: the current song's row, the
// volume pop-up's slider, both players, and the song database or the open
// playlist file.
#include <gtest/gtest.h>

#include <QDir>
#include <QSlider>

#include "app/GlobalState.h"
#include "engine/ui/SongVolumePopups.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

namespace db = DatabaseModule;

// Four songs; a playlist file (library row 4) is open; row 1's song is
// known to the song database.
class PedalVolumeWindowTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
    // The volumes leave one row at the top, two within one step of a bound (3 and 97) and one
    // clear of both.
    for (const char* volume : {"100", "3", "97", "40"}) {
      QStringList cells;
      for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
      cells[PlaylistRow::Vol] = QString::fromLatin1(volume);
      w->Playlist->AddRow(cells);
    }
    w->PlayListLibraryList->Change = nullptr;  // choosing a view must not switch playlists here
    for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                             "Top 25 Most Played", "Show"})
      w->PlayListLibraryList->AddRow(QString::fromLatin1(name));
    // Row 4 stands for the open playlist file; the library view test moves to row 3 instead.
    w->PlayListLibraryList->SetListIndex(4);
    for (platform::media::MoviePlayer* p : {w->WaveformPlayer1, w->MovieLooper2}) {
      p->Play = nullptr;
      p->Stop = nullptr;
    }

    const platform::FolderItem audio(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music")));
    audio.CreateAsFolder();
    GlobalMethods::TheAudioFolder = audio;
    db::CreateNewDatabase();
    db::OpenDatabase();
    ASSERT_TRUE(db::SongDatabase());
    song = platform::FolderItem(
        testsupport::WriteFile(QStringLiteral("Music/Song.wav"), mediatest::MakeWav(4410, 44100, 2)));
    // The reference has to be in the row before the save, which stores row 1's volume of 3 under
    // this song; the assertion below confirms it.
    w->Playlist->SetCell(1, PlaylistRow::SongFilename, MakeSavedFileReference(song));
    db::SaveSongToDatabase(1);
    ASSERT_EQ(Stored(), "3");
    // No volume expected after a press gives a player level of 77, so a player still at 77 was not
    // touched.
    SetPlayers(77);
    // The set-up's own changes must not count as modifications, so the marks are cleared last.
    Saved();
  }
  // The flag is up only while the selection moves, so that the playlist's change handling stays
  // out of the test and the press alone accounts for what changes.
  void Select(int row) {
    w->IgnorePlaylistChangeEvent = true;
    w->Playlist->SetListIndex(row);
    w->IgnorePlaylistChangeEvent = false;
  }
  void Saved() {
    w->WindowSaved();
    app.FileSaveMenuState = false;
  }
  // Both marks must be set: the window's own and the state of the Save menu item.
  bool Modified() const { return w->WindowNeedsSaving && app.FileSaveMenuState; }
  void SetPlayers(int v) {
    w->WaveformPlayer1->SetVolume(v);
    w->MovieLooper2->SetVolume(v);
  }
  // Taking every row's volume lets a test catch a step that lands in the wrong row.
  QStringList Volumes() const {
    QStringList cells;
    for (int r = 0; r < w->Playlist->ListCount(); ++r) cells << w->Playlist->Cell(r, PlaylistRow::Vol);
    return cells;
  }
  // The slider runs opposite to the volume: volume 95 puts it at 5, and volume 0 at 100.
  int Slider() const { return w->VolumeControlWindow->Slider1->value(); }
  // A song without a record gives "(none)", which cannot be mistaken for a stored volume.
  QString Stored() const {
    db::SongRecord record;
    if (db::FindSong(db::SongKeyOf(song), nullptr, &record) != db::Lookup::Found) return QStringLiteral("(none)");
    return record.Value(db::ColVolume);
  }

  RunWindow* w = nullptr;
  platform::FolderItem song;
};

}  // namespace

TEST_F(PedalVolumeWindowTest, AStepReachesTheRowTheSliderAndBothPlayers) {
  const struct {
    int row;
    int step;
    const char* cell;
    int slider;
    int player;
  } cases[] = {{0, -5, "95", 5, 243}, {1, -5, "0", 100, 0}, {2, 5, "100", 0, 256}, {3, 5, "45", 55, 115}};
  // Carried from case to case, so the rows stepped earlier must also keep their new volumes.
  QStringList expected = Volumes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Select(c.row);
    // Clears the marks left by the case before, so Modified() below speaks for this step alone.
    Saved();
    w->FootControllerVolumeChange(c.step);
    expected[c.row] = QString::fromLatin1(c.cell);
    EXPECT_EQ(Volumes(), expected);
    EXPECT_EQ(Slider(), c.slider);
    EXPECT_EQ(w->WaveformPlayer1->Volume(), c.player);
    EXPECT_EQ(w->MovieLooper2->Volume(), c.player);
    EXPECT_TRUE(Modified());
  }
}

TEST_F(PedalVolumeWindowTest, AtTheBoundAPressStillWritesAndMarks) {
  Select(2);
  w->FootControllerVolumeChange(5);
  // The first press took 97 to 100. With the marks cleared and the players moved to 7, only the
  // second press can bring back the marks and 256, though row and slider stay where they are.
  Saved();
  SetPlayers(7);
  w->FootControllerVolumeChange(5);
  EXPECT_EQ(w->Playlist->Cell(2, PlaylistRow::Vol), "100");
  EXPECT_EQ(Slider(), 0);
  EXPECT_EQ(w->WaveformPlayer1->Volume(), 256);
  EXPECT_EQ(w->MovieLooper2->Volume(), 256);
  EXPECT_TRUE(Modified());
}

TEST_F(PedalVolumeWindowTest, PressesAccumulate) {
  Select(0);
  // Each press starts from the volume the last one left: 100 less four steps of 5 is 80.
  for (int i = 0; i < 4; ++i) w->FootControllerVolumeChange(-5);
  EXPECT_EQ(w->Playlist->Cell(0, PlaylistRow::Vol), "80");
  EXPECT_EQ(Slider(), 20);
}

TEST_F(PedalVolumeWindowTest, DuringAShowThePlayingRowChangesNotTheSelectedOne) {
  Select(3);
  w->Show.Start(StartReason::Play);
  // The playing row (2) differs from the selected one (3), so 97 becomes 92 while the selected 40
  // stays.
  w->Show.SetPlayingRow(2);
  w->FootControllerVolumeChange(-5);
  EXPECT_EQ(Volumes(), (QStringList{"100", "3", "92", "40"}));
  EXPECT_EQ(Slider(), 8);
}

TEST_F(PedalVolumeWindowTest, ALibraryViewKeepsTheVolumeInTheSongDatabase) {
  w->PlayListLibraryList->SetListIndex(3);  // "Top 25 Most Played"
  Select(1);
  w->FootControllerVolumeChange(5);
  EXPECT_EQ(w->Playlist->Cell(1, PlaylistRow::Vol), "8");
  EXPECT_EQ(Stored(), "8");

  // At the bound the slider does not move, so no pop-up handling writes the
  // row: the press itself still does.
  w->Playlist->SetCell(1, PlaylistRow::Vol, QStringLiteral("100"));
  w->VolumeControlWindow->Slider1->setValue(0);
  // Neither setting the cell nor moving the slider has written to the database, so the 100 found
  // after the press comes from the press.
  ASSERT_EQ(Stored(), "8");
  w->FootControllerVolumeChange(5);
  EXPECT_EQ(Stored(), "100");
}

TEST_F(PedalVolumeWindowTest, APlaylistFileIsMarkedModifiedAndTheDatabaseLeftAlone) {
  Select(1);
  w->FootControllerVolumeChange(5);
  EXPECT_EQ(w->Playlist->Cell(1, PlaylistRow::Vol), "8");
  EXPECT_TRUE(w->WindowNeedsSaving);
  EXPECT_TRUE(app.FileSaveMenuState);
  // The record still holds the 3 saved in the set-up, though the row now says 8.
  EXPECT_EQ(Stored(), "3");
}

TEST_F(PedalVolumeWindowTest, WithoutACurrentSongAPressChangesNothing) {
  const int sliderBefore = Slider();
  const QStringList before = Volumes();
  // No row selected and no show.
  Select(-1);
  w->FootControllerVolumeChange(5);
  // A show whose playing row is gone.
  w->Show.Start(StartReason::Play);
  // The rows run from 0 to 3, so row 9 does not exist; the press must not fall back on another
  // row.
  w->Show.SetPlayingRow(9);
  w->FootControllerVolumeChange(-5);
  EXPECT_EQ(Volumes(), before);
  EXPECT_EQ(Slider(), sliderBefore);
  EXPECT_EQ(w->WaveformPlayer1->Volume(), 77);
  EXPECT_EQ(w->MovieLooper2->Volume(), 77);
  EXPECT_FALSE(w->WindowNeedsSaving);
  EXPECT_FALSE(app.FileSaveMenuState);
}

TEST_F(PedalVolumeWindowTest, AnEmptyPlaylistChangesNothing) {
  w->Playlist->DeleteAllRows();
  w->FootControllerVolumeChange(5);
  EXPECT_EQ(w->WaveformPlayer1->Volume(), 77);
  EXPECT_FALSE(w->WindowNeedsSaving);
  EXPECT_FALSE(app.FileSaveMenuState);
}
