// The playlist in the main window, used with the mouse: End clicks step a
// song's ending mode, the Rating cell takes stars from the pointer, heading
// clicks sort, and dragged songs are reordered or dropped on another
// playlist; the playing song is followed through sorts and drags.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/util/MediaFacts.h"
#include "app/ui/WindowUtilities.h"
#include "engine/SoundLooper.h"
#include "platform/widgets/Canvas.h"
#include "platform/MenuModel.h"
#include "platform/Timer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistFile.h"
#include "playlist/SongDatabase.h"
#include "tests/engine/ui/ShowFixture.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/buttonview/ButtonViewDir.h"

namespace {

namespace db = DatabaseModule;
using namespace PlaylistRow;

class PlaylistEditing : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    w = window;
    // The four built-in views, the open playlist (row 4) and another one.
    platform::ListBox* lib = w->PlayListLibraryList;
    lib->Change = nullptr;
    lib->DeleteAllRows();
    for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library", "Top 25 Most Played"})
      lib->AddRow(QStringList{QString::fromLatin1(name), QString()});
    lib->AddRow(QStringList{QStringLiteral("Open"), QString()});
    target = testsupport::WriteFile(QStringLiteral("Playlists/Target.pls"), "QRVNVersion4\n");
    lib->AddRow(QStringList{QStringLiteral("Target"), MakeSavedFileReference(platform::FolderItem(target))});
    lib->SetListIndex(4);
    PrefsStore::SetPrefBoolean(QStringLiteral("SongRating"), true);
    w->LoopAudio->InitializeLooper = [this] { ++looperStarts; };
  }

  // Songs A to F (or the titles given), each stopping at its end.
  void AddSongs(const QStringList& titles = {"A", "B", "C", "D", "E", "F"}) {
    for (const QString& t : titles) AddSong(t, QStringLiteral("On"), 0.2);
    w->RenumberPlaylist();
  }

  void Show() {
    w->resize(1280, 720);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->PlayListColumnSetup();
    QApplication::processEvents();
  }

  QTableView* View() const { return w->Playlist->View(); }
  QWidget* Viewport() const { return View()->viewport(); }
  QRect Cell(int row, int column) const { return View()->visualRect(View()->model()->index(row, column)); }
  QPoint Centre(int row, int column) const { return Cell(row, column).center(); }
  void Click(int row, int column, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(Viewport(), Qt::LeftButton, mods, Centre(row, column));
  }
  void ClickHeading(int column) { emit View()->horizontalHeader()->sectionClicked(column); }

  void Move(QPoint to) {
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &move);
  }
  // A press on `from`, a drag past the start distance and the release at `to`
  // (viewport coordinates, which may lie outside the list).
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
    Move(from + QPoint(0, 12));
    Move(to);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, to);
  }
  // A point in the bottom half of a row: a drop there lands after it.
  QPoint BelowMiddle(int row) const { return QPoint(Cell(row, Song).center().x(), Cell(row, Song).bottom() - 2); }
  QPoint AboveMiddle(int row) const { return QPoint(Cell(row, Song).center().x(), Cell(row, Song).top() + 2); }

  QStringList ColumnTexts(int column) const {
    QStringList out;
    for (int r = 0; r < w->Playlist->RowCount(); ++r) out << w->Playlist->Cell(r, column);
    return out;
  }
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (int r = 0; r < w->Playlist->RowCount(); ++r)
      if (w->Playlist->Selected(r)) rows.push_back(r);
    return rows;
  }
  QStringList Ticked() const {
    QStringList ticked;
    for (const auto& [mode, item] : GlobalMethods::EndingModeItems())
      if (const platform::MenuItem* i = MainMenu::Menu().Find(item); i && i->Checked) ticked << item;
    return ticked;
  }
  void Unmodified() {
    w->WindowSaved();
    app.FileSaveMenuState = false;
  }
  // A show in progress with `row` being performed, set up by hand.
  void Performing(int row) {
    w->Show.Start(StartReason::Play);
    w->Show.SetPlayingRow(row);
    w->LoopAudio->RowBeingPlayed = row;
    w->ButtonViewCanvas1->SetButtonPlaying(row + 1);
  }

  RunWindow* w = nullptr;
  QString target;
  int looperStarts = 0;
};

// --- the End cell ------------------------------------------------------------------

TEST_F(PlaylistEditing, EndClicksStepTheModeMarkThePlaylistAndLeaveTheSelection) {
  AddSongs();
  Show();
  w->Playlist->SetListIndex(0);
  Unmodified();

  Click(2, End);  // an unselected row
  EXPECT_EQ(w->Playlist->Cell(2, StopOnOff), "Off");
  EXPECT_EQ(w->Playlist->Cell(2, End), "");
  EXPECT_EQ(SelectedRows(), std::vector<int>{0});
  EXPECT_TRUE(w->WindowNeedsSaving);
  EXPECT_TRUE(app.FileSaveMenuState);
  EXPECT_EQ(Ticked(), QStringList{"EndingStop"});  // the selected row's "On"

  // The selected row's own click ticks its new mode; six clicks come back.
  Click(0, End);
  EXPECT_EQ(Ticked(), QStringList{"EndingContinue"});
  const QStringList expected = {"LoopGo", "LoopStop", "LoopPartialGo", "LoopPartialStop", "On"};
  for (const QString& mode : expected) {
    Click(0, End);
    EXPECT_EQ(w->Playlist->Cell(0, StopOnOff), mode);
    EXPECT_EQ(w->Playlist->Cell(0, End), " ");
  }
  EXPECT_EQ(Ticked(), QStringList{"EndingStop"});

  // A mode that is none of the six stays; the playlist is still marked.
  w->Playlist->SetCell(3, StopOnOff, QString());
  w->Playlist->SetCell(3, End, QStringLiteral("x"));
  Unmodified();
  Click(3, End);
  EXPECT_EQ(w->Playlist->Cell(3, StopOnOff), "");
  EXPECT_EQ(w->Playlist->Cell(3, End), "x");
  EXPECT_TRUE(w->WindowNeedsSaving);
  EXPECT_EQ(SelectedRows(), std::vector<int>{0});
}

TEST_F(PlaylistEditing, InABuiltInViewEndClicksAndRatingsGoToTheSongDatabase) {
  GlobalMethods::TheAudioFolder = platform::FolderItem(testsupport::TestHome());
  db::CreateNewDatabase();
  db::OpenDatabase();
  AddSongs({"A", "B"});
  // The songs' type, as the database looks them up.
  for (int r = 0; r < 2; ++r)
    w->Playlist->SetCell(r, FileTypeString, GlobalMethods::GetFileType(ResolveSavedFileReference(w->Playlist->Cell(r, SongFilename))));
  w->PlayListLibraryList->SetListIndex(0);  // "All Songs in Library"
  Show();
  w->Playlist->SetListIndex(1);
  Unmodified();
  const QStringList ticksBefore = Ticked();

  Click(0, End);
  db::SongRecord record;
  ASSERT_EQ(db::ReadSongRecord(w->Playlist->Cell(0, SongFilename), &record), db::Lookup::Found);
  EXPECT_EQ(record.Value(db::ColStop), "Off");
  EXPECT_FALSE(w->WindowNeedsSaving);
  EXPECT_FALSE(app.FileSaveMenuState);
  EXPECT_EQ(Ticked(), ticksBefore);

  // The rating of a song with a record: in the database, never a save.
  Click(0, Song);
  const QRect rating = Cell(0, Rating);
  ASSERT_GT(rating.width(), 10);
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(rating.left() + rating.width() / 2, rating.center().y()));
  ASSERT_EQ(db::ReadSongRecord(w->Playlist->Cell(0, SongFilename), &record), db::Lookup::Found);
  EXPECT_EQ(record.Value(db::ColSongRating), "3");
  EXPECT_FALSE(w->WindowNeedsSaving);
}

TEST_F(PlaylistEditing, AnEndClickArmsTheLooperOnlyForThePlayingSong) {
  AddSongs();
  Show();
  w->Playlist->SetListIndex(0);
  Performing(3);
  w->Playlist->SetCell(1, StopOnOff, QStringLiteral("Off"));
  w->Playlist->SetCell(3, StopOnOff, QStringLiteral("Off"));

  Click(1, End);  // another row turns to a loop: nothing is armed for the playing song
  EXPECT_EQ(w->Playlist->Cell(1, StopOnOff), "LoopGo");
  EXPECT_EQ(looperStarts, 0);
  EXPECT_FALSE(w->LoopAudio->LoopEnabledLate);

  Click(3, End);  // the playing song loops from now on
  EXPECT_EQ(w->Playlist->Cell(3, StopOnOff), "LoopGo");
  EXPECT_EQ(looperStarts, 1);
  EXPECT_TRUE(w->LoopAudio->LoopEnabledLate);

  w->Show.SetLooperPlays(true);  // the looper runs: it reads the mode itself
  Click(3, End);
  EXPECT_EQ(w->Playlist->Cell(3, StopOnOff), "LoopStop");
  EXPECT_EQ(looperStarts, 1);
  EXPECT_EQ(SelectedRows(), std::vector<int>{0});
}

// --- the Rating cell -----------------------------------------------------------------

TEST_F(PlaylistEditing, TheRatingFollowsThePointerOfAPressOnTheRatingRow) {
  AddSongs();
  Show();
  const QRect r = Cell(2, Rating);
  ASSERT_GT(r.width(), 10);
  const int y = r.center().y();

  // An unselected row: the press selects it and rates nothing.
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.width() / 2, y));
  EXPECT_EQ(SelectedRows(), std::vector<int>{2});
  EXPECT_EQ(w->Playlist->Cell(2, Rating), "");

  // The selected row: the middle gives three stars, the left edge none.
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.width() / 2, y));
  EXPECT_DOUBLE_EQ(w->Playlist->Cell(2, Rating).toDouble(), 5.25 * (r.width() / 2) / r.width() + 0.375);
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(r.left(), y));
  EXPECT_EQ(w->Playlist->Cell(2, Rating), "0.375");

  // Held and moved far to the right: the value follows, unlimited, and the
  // list neither selects other rows nor starts a drag.
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(r.left() + 5, y));
  Move(QPoint(r.left() + 3 * r.width(), y + 3 * r.height()));
  EXPECT_GT(w->Playlist->Cell(2, Rating).toDouble(), 5.625);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(r.left() + 3 * r.width(), y + 3 * r.height()));
  EXPECT_EQ(SelectedRows(), std::vector<int>{2});
  EXPECT_EQ(ColumnTexts(Song), (QStringList{"A", "B", "C", "D", "E", "F"}));
  // After the release, moves rate nothing.
  const QString kept = w->Playlist->Cell(2, Rating);
  Move(QPoint(r.left() + 1, y));
  EXPECT_EQ(w->Playlist->Cell(2, Rating), kept);
  // No rating ever marks the playlist modified.
  EXPECT_FALSE(w->WindowNeedsSaving);
}

TEST_F(PlaylistEditing, DuringAShowOnlyThePlayingRowIsRated) {
  AddSongs();
  Show();
  w->Playlist->SetListIndex(1);
  Performing(4);
  const QRect playing = Cell(4, Rating);
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(playing.left() + playing.width() / 2, playing.center().y()));
  EXPECT_EQ(w->Playlist->Cell(4, Rating).toDouble(), 5.25 * (playing.width() / 2) / playing.width() + 0.375);
  EXPECT_EQ(SelectedRows(), std::vector<int>{1});

  // The selected row that does not play: the press only selects.
  const QRect selected = Cell(1, Rating);
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, selected.center());
  EXPECT_EQ(w->Playlist->Cell(1, Rating), "");
}

// --- sorting -----------------------------------------------------------------------

TEST_F(PlaylistEditing, HeadingClicksSortRenumberAndTheRowNumberHeadingRestores) {
  AddSongs({"delta", "Bravo", "alpha", "Charlie", "echo"});
  Show();
  Unmodified();

  ClickHeading(Song);
  EXPECT_EQ(ColumnTexts(Song), (QStringList{"Bravo", "Charlie", "alpha", "delta", "echo"}));
  EXPECT_EQ(ColumnTexts(RowNumber), (QStringList{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(ColumnTexts(SavedSortOrder), (QStringList{"2", "4", "3", "1", "5"}));
  EXPECT_FALSE(w->IsPlayListSorting);
  EXPECT_FALSE(w->WindowNeedsSaving);
  EXPECT_FALSE(app.FileSaveMenuState);

  ClickHeading(Song);  // the second click: descending
  EXPECT_EQ(ColumnTexts(Song), (QStringList{"echo", "delta", "alpha", "Charlie", "Bravo"}));
  EXPECT_EQ(ColumnTexts(RowNumber), (QStringList{"1", "2", "3", "4", "5"}));

  ClickHeading(RowNumber);  // the playlist's own order, with its numbers
  EXPECT_EQ(ColumnTexts(Song), (QStringList{"delta", "Bravo", "alpha", "Charlie", "echo"}));
  EXPECT_EQ(ColumnTexts(RowNumber), (QStringList{"1", "2", "3", "4", "5"}));
  ClickHeading(RowNumber);  // and its reverse, counting down
  EXPECT_EQ(ColumnTexts(Song), (QStringList{"echo", "Charlie", "alpha", "Bravo", "delta"}));
  EXPECT_EQ(ColumnTexts(RowNumber), (QStringList{"5", "4", "3", "2", "1"}));
  EXPECT_FALSE(app.FileSaveMenuState);
}

TEST_F(PlaylistEditing, ASortFollowsThePlayingSongAndKeepsTheSelectedOne) {
  AddSongs({"delta", "Bravo", "alpha", "Charlie", "echo"});
  Show();
  w->Playlist->SetListIndex(3);  // Charlie
  Performing(0);                 // delta
  ClickHeading(Song);
  EXPECT_EQ(w->IndexOfPlayingSong, 3);
  EXPECT_EQ(w->LoopAudio->RowBeingPlayed, 3);
  EXPECT_EQ(w->Playlist->Cell(w->IndexOfPlayingSong, Song), "delta");
  EXPECT_EQ(w->Playlist->Cell(w->Playlist->ListIndex(), Song), "Charlie");
  ClickHeading(RowNumber);
  EXPECT_EQ(w->IndexOfPlayingSong, 0);
  EXPECT_EQ(w->LoopAudio->RowBeingPlayed, 0);

  // Without a show the index is left alone.
  w->Show.Stop(StopReason::User);
  w->Show.SetPlayingRow(-2);
  ClickHeading(Song);
  EXPECT_EQ(w->IndexOfPlayingSong, -2);

  // An empty list sorts without trouble.
  w->Playlist->DeleteAllRows();
  ClickHeading(Song);
  ClickHeading(RowNumber);
  EXPECT_EQ(w->Playlist->RowCount(), 0);
}

TEST_F(PlaylistEditing, TheLooperKeepsReadingThePlayingSongsModeAfterASort) {
  // The playing song loops; after a sort has moved it, its mode is turned
  // to "On" with End clicks: the looper must read that row, so the song
  // stops after its pass. The row now in its old place keeps looping.
  AddSong(QStringLiteral("zulu"), QStringLiteral("LoopStop"), 0.3);
  AddSong(QStringLiteral("alpha"), QStringLiteral("LoopGo"), 0.3);
  AddSong(QStringLiteral("bravo"), QStringLiteral("LoopGo"), 0.3);
  w->RenumberPlaylist();
  w->LoopAudio->InitializeLooper = [this] { w->LoopAudio_InitializeLooper(); };
  Show();
  w->Playlist->SetListIndex(0);
  w->PlayButtonPressed();
  ASSERT_TRUE(w->ShowIsRunning);
  ASSERT_TRUE(w->LoopPlaying);
  Run(0.1);

  ClickHeading(Song);
  ASSERT_EQ(w->IndexOfPlayingSong, 2);
  for (int i = 0; i < 3; ++i) Click(2, End);  // LoopStop -> LoopPartialGo -> LoopPartialStop -> On
  ASSERT_EQ(w->Playlist->Cell(2, StopOnOff), "On");
  Run(1.0);
  EXPECT_FALSE(w->ShowIsRunning);
  EXPECT_EQ(w->Playlist->Cell(0, Count), "0");  // nothing else was played
}

// --- song drags --------------------------------------------------------------------

TEST_F(PlaylistEditing, ADragReordersMarksRenumbersAndRebuildsTheButtons) {
  AddSongs();
  Show();
  Unmodified();
  Click(4, Song);
  Drag(Centre(4, Song), AboveMiddle(1));  // E dropped before B
  EXPECT_EQ(ColumnTexts(Song), (QStringList{"A", "E", "B", "C", "D", "F"}));
  EXPECT_EQ(SelectedRows(), std::vector<int>{1});
  EXPECT_TRUE(w->WindowNeedsSaving);
  EXPECT_TRUE(app.FileSaveMenuState);
  EXPECT_FALSE(w->NoteDragImage->isVisible());
  EXPECT_FALSE(w->IsDragging);

  // The numbers and the buttons follow a moment later.
  EXPECT_EQ(w->RenumberTimer->Mode(), platform::Timer::ModeSingle);
  clock->AdvanceMilliseconds(2);
  const QStringList numbers = {"1", "2", "3", "4", "5", "6"};
  EXPECT_EQ(ColumnTexts(RowNumber), numbers);
  EXPECT_EQ(ColumnTexts(SavedSortOrder), numbers);
  ASSERT_EQ(w->ButtonViewDirectory->RowCount(), 6);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(w->ButtonViewDirectory->Cell(r, 2), w->Playlist->Cell(r, Song)) << r;
}

TEST_F(PlaylistEditing, ThePlayingSongIsFollowedThroughDragsOfOneAndOfSeveralRows) {
  AddSongs({"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"});
  Show();
  const struct {
    std::vector<int> dragged;  // selected rows; the press is on the first
    int dropBefore;            // the row the drop lands before (9: the end)
    int playingAfter;
  } cases[] = {
      {{5}, 1, 4},       // a row from below lands above the playing row 3
      {{1}, 5, 2},       // a row from above lands below it
      {{3}, 7, 6},       // the playing row itself
      {{7}, 9, 3},       // both below it
      {{1, 3, 5}, 0, 1}, // several rows, the playing one among them
      {{0, 1, 5}, 9, 1}, // several rows cross it from both sides
      {{4, 6}, 1, 5},    // two rows from below land above it
  };
  for (const auto& c : cases) {
    // Every case starts from the playlist in its first order with S3 playing.
    w->Playlist->Sort();  // on the saved order set below
    Performing(3);
    w->Playlist->SetListIndex(-1);
    for (int r : c.dragged) w->Playlist->SetSelected(r, true);
    const QPoint to = c.dropBefore < 9 ? AboveMiddle(c.dropBefore) : BelowMiddle(8);
    Drag(Centre(c.dragged.front(), Song), to);
    EXPECT_EQ(w->Playlist->Cell(w->IndexOfPlayingSong, Song), "S3") << c.dropBefore;
    EXPECT_EQ(w->IndexOfPlayingSong, c.playingAfter) << c.dropBefore;
    EXPECT_EQ(w->LoopAudio->RowBeingPlayed, c.playingAfter) << c.dropBefore;
    EXPECT_EQ(w->ButtonViewCanvas1->PlayingButton, c.playingAfter + 1) << c.dropBefore;
    clock->AdvanceMilliseconds(2);
    // Back to the first order for the next case.
    for (int r = 0; r < w->Playlist->RowCount(); ++r)
      w->Playlist->SetCell(r, SavedSortOrder, w->Playlist->Cell(r, Song).mid(1));
    w->Playlist->SetSortedColumn(SavedSortOrder);
    w->Playlist->SetColumnSortDirection(SavedSortOrder, platform::ListBox::SortAscending);
  }

  // Without a show a reorder leaves the index alone.
  w->Show.Stop(StopReason::User);
  w->Show.SetPlayingRow(-2);
  w->Playlist->SetListIndex(0);
  Drag(Centre(0, Song), BelowMiddle(4));
  EXPECT_EQ(w->IndexOfPlayingSong, -2);
}

TEST_F(PlaylistEditing, TheNoteFollowsADragAndADropOnAnotherPlaylistAddsTheSongsThere) {
  AddSongs();
  Show();
  Unmodified();
  w->Playlist->SetListIndex(1);
  w->Playlist->SetSelected(3, true);

  // The drag starts: the note stands on the pointer.
  const QPoint from = Centre(1, Song);
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
  const QPoint step = from + QPoint(0, 12);
  Move(step);
  ASSERT_TRUE(w->IsDragging);
  ASSERT_TRUE(w->NoteDragImage->isVisible());
  const QPoint pointer = Viewport()->mapTo(w, step);
  const QRect note(w->NoteDragImage->mapTo(w, QPoint(0, 0)), w->NoteDragImage->size());
  EXPECT_EQ(note.bottom() + 1, pointer.y());
  EXPECT_EQ(note.left() + note.width() / 2, pointer.x());

  // Released over the other playlist's library row.
  platform::ListBox* lib = w->PlayListLibraryList;
  const QPoint overTarget = Viewport()->mapFrom(w, lib->mapTo(w, lib->CellBounds(5, 0).center()));
  Move(overTarget);
  EXPECT_EQ(w->RowToTakeDrop, 5);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, overTarget);

  const std::optional<PlaylistFile::Contents> contents = PlaylistFile::ReadLines(platform::FolderItem(target));
  ASSERT_TRUE(contents);
  ASSERT_EQ(contents->songLines.size(), 2);
  EXPECT_EQ(PlaylistFile::RowFromLine(contents->songLines[0], 1).at(Song), "B");
  EXPECT_EQ(PlaylistFile::RowFromLine(contents->songLines[1], 1).at(Song), "D");
  // The open playlist is as it was.
  EXPECT_EQ(ColumnTexts(Song), (QStringList{"A", "B", "C", "D", "E", "F"}));
  EXPECT_FALSE(w->WindowNeedsSaving);
  EXPECT_FALSE(w->NoteDragImage->isVisible());
  EXPECT_FALSE(w->IsDragging);
  EXPECT_EQ(w->RowToTakeDrop, -1);

  // Released over a built-in view, or over the open playlist's own row:
  // nothing is added and nothing moves.
  for (int row : {0, 4}) {
    const QPoint over = Viewport()->mapFrom(w, lib->mapTo(w, lib->CellBounds(row, 0).center()));
    Drag(from, over);
    EXPECT_EQ(PlaylistFile::ReadLines(platform::FolderItem(target))->songLines.size(), 2) << row;
    EXPECT_EQ(ColumnTexts(Song), (QStringList{"A", "B", "C", "D", "E", "F"})) << row;
    EXPECT_FALSE(w->WindowNeedsSaving) << row;
  }
}

}  // namespace

namespace {

// The watcher of the playlist's rows also sees the events the list and its
// viewport get while they are destroyed with the window; it must take them
// for plain objects then, never for the list or widget they no longer are.
TEST_F(PlaylistEditing, TheWindowGoesWithItsPlaylistRowsWatched) {
  AddSongs({"A", "B"});
  Show();
  const QPoint at = Centre(1, Song);
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(w->PlaylistPointer, Viewport()->mapTo(w, at));  // the rows are watched
  EXPECT_TRUE(w->PlaylistReleaseInside);
  GlobalMethods::PlayListEditor = nullptr;
  delete window;
  window = w = nullptr;
}

}  // namespace
