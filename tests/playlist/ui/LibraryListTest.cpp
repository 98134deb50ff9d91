// The playlist library list of the main window: filling it from the playlist
// folder, its menu, switching playlists by its selection, deleting the open
// playlist, the start-up selection, and dropping songs on a library row.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

QStringList Captions(const QMenu& menu) {
  QStringList out;
  for (QAction* action : menu.actions()) out << action->text();
  return out;
}

// Each test drives a real RunWindow over a playlist folder in the test home. Playlists are written
// to disk first, FillPlayListLibrary turns them into rows, and selecting a row opens its file.
// Checks then compare the window's lists with what the files hold.
class Library : public ::testing::Test {
 protected:
  // The responder is installed before the window is built, so windows raised during construction
  // are caught too; clearing the record afterwards leaves the tests with just their own.
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    folder = FolderItem(testsupport::TestHome() + QStringLiteral("/Playlists"));
    QDir().mkpath(folder.Path());
    QDir().mkpath(testsupport::TestHome() + QStringLiteral("/Songs"));
    PrefsStore::SetPrefFolderItem(QStringLiteral("PlaylistFolder"), folder);
    window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    responder->shown.clear();  // whatever the window's opening showed
  }
  void TearDown() override { window.reset(); }

  // A playlist file of the playlist folder with one existing song per title;
  // column 22 of song k is `layouts[k]` when given.
  QString WritePlaylist(const QString& name, const QStringList& titles, const QStringList& layouts = {}) {
    // The header line of a playlist file; ReadLines reports it as version 4.
    QByteArray bytes = "QRVNVersion4\n";
    for (qsizetype k = 0; k < titles.size(); ++k) {
      const QString song = testsupport::WriteFile(QStringLiteral("Songs/") + titles[k] + QStringLiteral(".wav"), "RIFF");
      QStringList row(PlaylistRow::ColumnCount, QString());
      row[PlaylistRow::Song] = titles[k];
      row[PlaylistRow::SongFilename] = MakeSavedFileReference(FolderItem(song));
      // The default layout counts the third field up from 1, so the third title gets "42,3,3,0".
      // An empty string passed in layouts is kept as it is, which the layout test uses.
      row[PlaylistRow::ButtonViewConfig] = k < layouts.size() ? layouts[k] : QStringLiteral("42,3,%1,0").arg(k + 1);
      bytes += PlaylistFile::SongLine(row).toUtf8() + '\n';
    }
    return testsupport::WriteFile(QStringLiteral("Playlists/") + name, bytes);
  }
  QStringList Rows() const {
    QStringList out;
    for (int r = 0; r < window->PlayListLibraryList->RowCount(); ++r) out << window->PlayListLibraryList->Cell(r, 0);
    return out;
  }
  // Gives -1 for a name that is not listed, and selecting -1 clears the selection instead of
  // failing.
  int RowOf(const QString& name) const { return static_cast<int>(Rows().indexOf(name)); }
  QStringList Titles() const {
    QStringList out;
    for (int r = 0; r < window->Playlist->RowCount(); ++r) out << window->Playlist->Cell(r, PlaylistRow::Song);
    return out;
  }
  // Reads from disk, not from the window, so it shows what was really saved. An unreadable file
  // gives the same empty list as a playlist without songs.
  QStringList StoredTitles(const QString& path) const {
    QStringList out;
    const std::optional<PlaylistFile::Contents> contents = PlaylistFile::ReadLines(FolderItem(path));
    if (contents)
      for (const QString& line : contents->songLines) out << PlaylistFile::RowFromLine(line, 1).at(PlaylistRow::Song);
    return out;
  }
  // Answers the next pop-up menu with the item of that caption (or dismisses
  // it for ""), and keeps the captions it offered.
  void ChooseInMenu(const QString& caption) {
    // The chooser stays set until it is replaced: the delete test opens the menu twice after one
    // call. Its lambda writes to the fixture through this.
    platform::ContextualMenu::SetChooser([this, caption](QMenu& menu) {
      offered = Captions(menu);
      return caption.isEmpty() ? nullptr : platform::ContextualMenu::FindItem(menu, {caption});
    });
  }
  bool Shown(const QString& text) const {
    // Matches a whole text of a window, not a part of one.
    for (const auto& s : responder->shown)
      if (s.texts.contains(text)) return true;
    return false;
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
  std::unique_ptr<RunWindow> window;
  // Stays without a value until a menu opens, so a test can tell "no menu" from a menu with no
  // items. Reset it before checking that again.
  std::optional<QStringList> offered;
};

// The built-in views take rows 0 to 3, so the first playlist file is row 4. Tests that use literal
// row numbers depend on this.
const QStringList kViews = {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                            "Top 25 Most Played"};

// --- filling ----------------------------------------------------------------

TEST_F(Library, FillListsTheViewsThenThePlaylistFilesOfTheFolder) {
  // With no playlist files in the folder, the four views are still listed. Their second column is
  // empty, whereas a playlist row keeps its file reference there.
  window->FillPlayListLibrary();
  EXPECT_EQ(Rows(), kViews);
  for (int r = 0; r < 4; ++r) EXPECT_TRUE(window->PlayListLibraryList->Cell(r, 1).isEmpty());

  // Four entries are put in the folder and two may show up: the text file and the directory named
  // Folder.pls are left out. Tour.Part2.pls loses just its last extension.
  const QString gig = WritePlaylist(QStringLiteral("Gig.pls"), {});
  WritePlaylist(QStringLiteral("Tour.Part2.pls"), {});
  testsupport::WriteFile(QStringLiteral("Playlists/notes.txt"), "text");
  QDir().mkpath(folder.Path() + QStringLiteral("/Folder.pls"));
  // A row is selected before the refill so that the -1 checked below proves the refill clears the
  // selection.
  window->PlayListLibraryList->SetListIndex(0);
  window->FillPlayListLibrary();
  EXPECT_EQ(Rows(), (kViews + QStringList{"Gig", "Tour.Part2"}));
  EXPECT_EQ(window->PlayListLibraryList->Cell(4, 1), MakeSavedFileReference(FolderItem(gig)));
  EXPECT_EQ(window->PlayListLibraryList->ListIndex(), -1);

  // Added rows go to the end; a refill puts them in the folder's order.
  window->CreateNewPlaylist();
  // DuplicatePlaylist works on the selected row, so the row to be copied has to be chosen first.
  window->PlayListLibraryList->SetListIndex(RowOf("Tour.Part2"));
  window->DuplicatePlaylist();
  EXPECT_EQ(Rows(), (kViews + QStringList{"Gig", "Tour.Part2", "Untitled Play List", "Copy of Tour.Part2"}));
  window->FillPlayListLibrary();
  EXPECT_EQ(Rows(), (kViews + QStringList{"Copy of Tour.Part2", "Gig", "Tour.Part2", "Untitled Play List"}));
}

// --- the library menu --------------------------------------------------------

TEST_F(Library, MenuOffersByRowKind) {
  WritePlaylist(QStringLiteral("Gig.pls"), {});
  window->FillPlayListLibrary();
  struct Case {
    int row;
    QStringList items;
  };
  // Row 2 is a built-in view, which can't be deleted, duplicated or renamed; row 4 is Gig, the
  // first playlist file.
  const Case cases[] = {
      {2, {"  New Playlist"}},
      {4, {"  New Playlist", "  Delete Playlist", "  Duplicate Playlist", "  Rename Playlist"}},
  };
  for (const Case& c : cases) {
    window->PlayListLibraryList->SetListIndex(c.row);
    offered.reset();
    ChooseInMenu(QString());
    window->HandlePlaylistLibraryContextualMenu();
    ASSERT_TRUE(offered.has_value()) << c.row;
    EXPECT_EQ(*offered, c.items) << c.row;
  }
  // Without a selection no menu may open. The chooser from the last pass is still in place, so a
  // menu would have filled offered.
  window->PlayListLibraryList->SetListIndex(-1);
  offered.reset();
  window->HandlePlaylistLibraryContextualMenu();
  EXPECT_FALSE(offered.has_value());
}

TEST_F(Library, MenuNewPlaylistCreatesOne) {
  window->FillPlayListLibrary();
  // A view is selected on purpose: creating a playlist does not need a playlist row.
  window->PlayListLibraryList->SetListIndex(1);
  ChooseInMenu(QStringLiteral("  New Playlist"));
  window->HandlePlaylistLibraryContextualMenu();
  EXPECT_TRUE(FolderItem(folder.Path() + QStringLiteral("/Untitled Play List.pls")).Exists());
  EXPECT_EQ(Rows().last(), "Untitled Play List");
}

TEST_F(Library, DeleteCancelledChangesNothingConfirmedRemovesFileAndRow) {
  const QString gig = WritePlaylist(QStringLiteral("Gig.pls"), {});
  WritePlaylist(QStringLiteral("Other.pls"), {});
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf("Gig"));

  // The menu item asks for confirmation first. After Cancel the file, the rows and the selection
  // at row 4 must all be as before.
  responder->answers = {QStringLiteral("Cancel")};
  ChooseInMenu(QStringLiteral("  Delete Playlist"));
  window->HandlePlaylistLibraryContextualMenu();
  EXPECT_TRUE(FolderItem(gig).Exists());
  EXPECT_EQ(Rows(), (kViews + QStringList{"Gig", "Other"}));
  EXPECT_EQ(window->PlayListLibraryList->ListIndex(), 4);
  ASSERT_FALSE(responder->shown.empty());
  EXPECT_EQ(responder->shown.back().window, "AlertDeletePlaylist");

  responder->answers = {QStringLiteral("Delete")};
  // The chooser set above still picks the delete item; only the answer to the confirmation has
  // changed.
  window->HandlePlaylistLibraryContextualMenu();
  EXPECT_FALSE(FolderItem(gig).Exists());
  EXPECT_EQ(Rows(), (kViews + QStringList{"Other"}));
}

// Deleting the open playlist while it has unsaved changes: neither the switch
// raised by the removed row nor the reselect half a second later may write
// the songs back under the deleted name. Both positions of the row matter:
// as the last row the switch goes on at once, otherwise only the timer runs.
TEST_F(Library, DeletingTheOpenPlaylistNeverWritesItBack) {
  // With M as the other playlist, Z lands in row 5 as the last row and A lands in row 4 with M
  // below it.
  for (const bool last : {true, false}) {
    SCOPED_TRACE(last ? "last row" : "not the last row");
    // The folder is emptied because the playlists of the previous pass would shift the rows.
    QDir(folder.Path()).removeRecursively();
    QDir().mkpath(folder.Path());
    // The assignment below builds the new window before it destroys the old one, so the global
    // pointer is cleared first and set again once the new window stands.
    GlobalMethods::PlayListEditor = nullptr;
    window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    const QString open = WritePlaylist(last ? QStringLiteral("Z.pls") : QStringLiteral("A.pls"), {"One"});
    const QString other = WritePlaylist(QStringLiteral("M.pls"), {"Two"});
    window->FillPlayListLibrary();
    const int row = RowOf(last ? "Z" : "A");
    window->PlayListLibraryList->SetListIndex(row);
    ASSERT_EQ(Titles(), QStringList{"One"});
    // The changed title and the mark make the playlist count as modified; without them no save
    // would be attempted and the test would prove nothing.
    window->Playlist->SetCell(0, PlaylistRow::Song, QStringLiteral("Changed"));
    window->MarkToBeSaved();

    responder->answers = {QStringLiteral("Delete")};
    ChooseInMenu(QStringLiteral("  Delete Playlist"));
    window->HandlePlaylistLibraryContextualMenu();
    EXPECT_FALSE(FolderItem(open).Exists());
    // The window must let go of the deleted file, both its name and the flag that it exists, so
    // that a later save has no old target.
    EXPECT_TRUE(window->PlaylistFilename.IsNull());
    EXPECT_FALSE(window->PlaylistFileExists);

    // A row must be waiting to be selected again. The timer's action is then called directly,
    // which avoids waiting for the period to run out.
    ASSERT_NE(window->LibraryRowToBeSet, -1);
    window->ChangeLibraryRow_Action();
    EXPECT_FALSE(FolderItem(open).Exists());
    // The other playlist still holds its own song, so the changed row did not end up in that file
    // either.
    EXPECT_EQ(StoredTitles(other), QStringList{"Two"});
  }
}

// --- switching playlists -------------------------------------------------------

TEST_F(Library, SwitchSavesTheModifiedPlaylistUnlessLockedAndOpensTheNext) {
  // The test goes from First to Second and back. The first switch has to save, the second has to
  // discard because of the lock, and the return to First reads the saved title B2 from disk.
  const QString first = WritePlaylist(QStringLiteral("First.pls"), {"A", "B"});
  const QString second = WritePlaylist(QStringLiteral("Second.pls"), {"C"});
  window->FillPlayListLibrary();

  window->PlayListLibraryList->SetListIndex(RowOf("First"));
  EXPECT_EQ(Titles(), (QStringList{"A", "B"}));
  EXPECT_EQ(window->CurrentPlayListLibraryRow, RowOf("First"));
  // Qt replaces "[*]" with the modified marker on display, while windowTitle() returns the text
  // with the placeholder still in it.
  EXPECT_EQ(window->windowTitle(), "First[*]");
  EXPECT_EQ(PrefsStore::GetPrefFolderItem(QStringLiteral("LastPlaylist"), FolderItem()).Path(), FolderItem(first).Path());

  window->Playlist->SetCell(1, PlaylistRow::Song, QStringLiteral("B2"));
  window->MarkToBeSaved();
  window->PlayListLibraryList->SetListIndex(RowOf("Second"));
  EXPECT_EQ(StoredTitles(first), (QStringList{"A", "B2"}));
  EXPECT_EQ(Titles(), QStringList{"C"});

  // Locked: the change is dropped and the file stays as it was.
  const QByteArray secondBytes = testsupport::ReadFile(second);
  window->LockButton->SetValue(true);
  window->Playlist->SetCell(0, PlaylistRow::Song, QStringLiteral("C2"));
  window->MarkToBeSaved();
  window->PlayListLibraryList->SetListIndex(RowOf("First"));
  EXPECT_EQ(testsupport::ReadFile(second), secondBytes);
  EXPECT_EQ(Titles(), (QStringList{"A", "B2"}));
}

// A save that fails during a switch must cancel the switch: the old file stays whole, the
// selection goes back, and the edited rows and the modified flag survive for another try.
TEST_F(Library, FailedSaveKeepsTheOpenPlaylistAndItsRow) {
  QStringList many;
  // Large enough that the write cannot sit whole in a buffer.
  for (int i = 0; i < 300; ++i) many << QStringLiteral("Song %1").arg(i);
  const QString first = WritePlaylist(QStringLiteral("First.pls"), many);
  WritePlaylist(QStringLiteral("Second.pls"), {"C"});
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf("First"));
  const QByteArray before = testsupport::ReadFile(first);
  // Each title grows by 33 characters, so 300 rows add about 9,900 bytes, far beyond the 64 spare
  // bytes allowed below.
  for (int r = 0; r < window->Playlist->RowCount(); ++r)
    window->Playlist->SetCell(r, PlaylistRow::Song, QStringLiteral("Renamed song with a much longer title %1").arg(r));
  window->MarkToBeSaved();
  // Marking the playlist must not write anything yet; otherwise the save would happen before the
  // size limit is in force.
  ASSERT_EQ(testsupport::ReadFile(first), before);
  {
    // The limit lasts until the end of this block, so it covers the switch and is gone again for
    // the reads and the second attempt.
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(before.size()) + 64);
    window->PlayListLibraryList->SetListIndex(RowOf("Second"));
  }
  EXPECT_TRUE(Shown(QStringLiteral("Check your disk storage medium.")));
  EXPECT_EQ(testsupport::ReadFile(first), before);
  EXPECT_EQ(window->PlayListLibraryList->ListIndex(), RowOf("First"));
  // The edits are still in the window, not reloaded from the unchanged file.
  EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Song), "Renamed song with a much longer title 0");
  EXPECT_TRUE(window->WindowNeedsSaving);

  // With room on the disk the next switch saves and goes on.
  window->PlayListLibraryList->SetListIndex(RowOf("Second"));
  EXPECT_EQ(Titles(), QStringList{"C"});
  EXPECT_EQ(StoredTitles(first).first(), "Renamed song with a much longer title 0");
}

TEST_F(Library, LostSelectionComesBackAndNameEditingHoldsTheSwitch) {
  WritePlaylist(QStringLiteral("First.pls"), {"A"});
  WritePlaylist(QStringLiteral("Second.pls"), {"B"});
  window->FillPlayListLibrary();
  const int first = RowOf("First");
  window->PlayListLibraryList->SetListIndex(first);

  // Clearing the selection does not open anything. It notes the previous row in LibraryRowToBeSet
  // and starts a one-shot timer of 500 ms, whose action selects that row again and resets the note
  // to -1.
  window->PlayListLibraryList->SetListIndex(-1);
  EXPECT_EQ(window->LibraryRowToBeSet, first);
  EXPECT_EQ(window->ChangeLibraryRow->Mode(), platform::Timer::ModeSingle);
  EXPECT_EQ(window->ChangeLibraryRow->Period(), 500);
  EXPECT_TRUE(window->windowTitle().isEmpty());
  window->ChangeLibraryRow_Action();
  EXPECT_EQ(window->PlayListLibraryList->ListIndex(), first);
  EXPECT_EQ(window->LibraryRowToBeSet, -1);

  // The flag is set by hand to stand for a name being typed. Choosing another row then leaves the
  // songs and the current row as they were.
  window->PlayListNameIsBeingEdited = true;
  window->PlayListLibraryList->SetListIndex(RowOf("Second"));
  EXPECT_EQ(Titles(), QStringList{"A"});
  EXPECT_EQ(window->CurrentPlayListLibraryRow, first);
}

TEST_F(Library, StartUpSelectsTheLastPlaylistElseAllSongs) {
  WritePlaylist(QStringLiteral("First.pls"), {"A"});
  const QString second = WritePlaylist(QStringLiteral("Second.pls"), {"B"});
  window->FillPlayListLibrary();
  // Setup takes its choice from this preference, so the test writes it directly instead of opening
  // the playlist first.
  PrefsStore::SetPrefFolderItem(QStringLiteral("LastPlaylist"), FolderItem(second));
  window->PlayListLibrarySetup_Action();
  EXPECT_EQ(window->PlayListLibraryList->ListIndex(), RowOf("Second"));
  EXPECT_EQ(Titles(), QStringList{"B"});

  // A view as the last choice leaves no file behind: row 0, not row 3.
  window->PlayListLibraryList->SetListIndex(3);
  // The selection is cleared so that the row found afterwards was chosen by the setup and is not
  // left over from before.
  window->PlayListLibraryList->SetListIndex(-1);
  window->PlayListLibrarySetup_Action();
  EXPECT_EQ(window->PlayListLibraryList->ListIndex(), 0);
}

TEST_F(Library, ButtonsUnderTheList) {
  window->FillPlayListLibrary();
  const FolderItem untitled(folder.Path() + QStringLiteral("/Untitled Play List.pls"));
  // A single-shot mode means the lockout is running, and the button must then do nothing. With the
  // timer off the same click creates the file.
  window->NewPlaylistButtonLockoutTimer->SetMode(platform::Timer::ModeSingle);
  window->AddPlayListButton->Action();
  EXPECT_FALSE(untitled.Exists());
  window->NewPlaylistButtonLockoutTimer->SetMode(platform::Timer::ModeOff);
  window->AddPlayListButton->Action();
  EXPECT_TRUE(untitled.Exists());

  window->PlayListLibraryList->SetListIndex(0);
  ChooseInMenu(QString());
  // The action button opens the same menu as a contextual click, here with the single item that a
  // view row offers.
  window->ActionButton->Action();
  ASSERT_TRUE(offered.has_value());
  EXPECT_EQ(*offered, QStringList{"  New Playlist"});
}

// --- the list's mouse events ---------------------------------------------------

TEST_F(Library, ContextualClickSelectsTheRowFirstAndDoubleClickRenamesOnlyFiles) {
  WritePlaylist(QStringLiteral("First.pls"), {"A"});
  WritePlaylist(QStringLiteral("Second.pls"), {"B"});
  window->FillPlayListLibrary();
  window->show();
  // Real mouse events need a window that is on screen and laid out; before that visualRect could
  // give positions that do not match the rows.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTableView* view = window->PlayListLibraryList->View();
  QApplication::processEvents();
  auto centre = [&](int row) { return view->visualRect(view->model()->index(row, 0)).center(); };

  window->PlayListLibraryList->SetListIndex(RowOf("First"));
  ChooseInMenu(QString());
  // First is selected before the click lands on Second. The click has to move the selection, and
  // so open Second, before the menu opens; the four items are those of a playlist row.
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, centre(RowOf("Second")));
  EXPECT_EQ(window->PlayListLibraryList->ListIndex(), RowOf("Second"));
  EXPECT_EQ(Titles(), QStringList{"B"});
  ASSERT_TRUE(offered.has_value());
  EXPECT_EQ(offered->size(), 4);

  // Row 3 is a view, so a double click must not start an edit there.
  window->PlayListLibraryList->SetListIndex(3);
  window->PlayListLibraryList_DoubleClick();
  EXPECT_FALSE(window->PlayListLibraryList->IsEditing());
  window->PlayListLibraryList->SetListIndex(RowOf("First"));
  window->PlayListLibraryList_DoubleClick();
  EXPECT_TRUE(window->PlayListLibraryList->IsEditing());
  EXPECT_TRUE(window->PlayListNameIsBeingEdited);
  ASSERT_NE(window->PlayListLibraryList->CellEditor(), nullptr);
  // The whole shown name is selected when editing starts, so typing replaces it.
  EXPECT_EQ(window->PlayListLibraryList->CellEditor()->selectedText(), "First");
}

// A refill takes the rows away with a name being typed into one of them; the
// list drops such an edit without its lost-focus event, and the switch must
// not stay held as if a name were still being typed.
TEST_F(Library, RefillDuringANameEditLeavesNoEditPending) {
  WritePlaylist(QStringLiteral("First.pls"), {"A"});
  WritePlaylist(QStringLiteral("Second.pls"), {"B"});
  window->FillPlayListLibrary();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->PlayListLibraryList->SetListIndex(RowOf("First"));
  window->RenamePlaylist();
  ASSERT_TRUE(window->PlayListLibraryList->IsEditing());
  // Confirms that the flag was raised by the rename, so the false value after the refill is a real
  // change.
  ASSERT_TRUE(window->PlayListNameIsBeingEdited);

  window->FillPlayListLibrary();
  EXPECT_FALSE(window->PlayListLibraryList->IsEditing());
  EXPECT_FALSE(window->PlayListNameIsBeingEdited);
  // The proof that matters: with the flag cleared, selecting another row opens its playlist again.
  window->PlayListLibraryList->SetListIndex(RowOf("Second"));
  EXPECT_EQ(Titles(), QStringList{"B"});
  EXPECT_EQ(window->CurrentPlayListLibraryRow, RowOf("Second"));
}

// --- dropping songs on a library row ---------------------------------------------

TEST_F(Library, RowUnderTheMouse) {
  // Eight files after the four views make 12 rows, 0 to 11.
  for (int i = 0; i < 8; ++i) WritePlaylist(QStringLiteral("P%1.pls").arg(i), {});
  window->FillPlayListLibrary();  // 12 rows
  platform::ListBox& list = *window->PlayListLibraryList;
  const int head = list.HeaderHeight();
  const int width = list.width();
  struct Case {
    // over is the row expected under the point, drop the row expected to accept songs there; -1
    // means none.
    int scroll, x, y, over, drop;
  };
  // Rows are 24 pixels high and start below the header. With row 5 scrolled to the top, 71 pixels
  // down is 5 + 2 = row 7 and 72 pixels down is row 8. At 24 * 7 the sum is 12, one past the last
  // row, so -1. The 15 pixels at the right edge belong to no row. In the last case the mouse is
  // over row 2, but a view takes no drop.
  const Case cases[] = {
      {5, 10, head - 1, -1, -1},
      {5, 10, head, 5, 5},
      {5, 10, head + 24 * 2 + 23, 7, 7},
      {5, 10, head + 24 * 3, 8, 8},
      {5, width - 15, head, -1, -1},
      {5, width - 16, head, 5, 5},
      {5, 10, head + 24 * 7, -1, -1},
      {0, 10, head + 24 * 2, 2, -1},
  };
  for (const Case& c : cases) {
    list.SetScrollPosition(c.scroll);
    EXPECT_EQ(window->RowMouseOverAt(c.x, c.y), c.over) << c.x << "," << c.y;
    EXPECT_EQ(window->CalculateRowToTakeDropAt(c.x, c.y), c.drop) << c.x << "," << c.y;
  }
}

TEST_F(Library, ButtonLayoutOfAPlaylistFile) {
  // Both defaults differ from the 42 and 3 used in the layouts, so the result shows which of the
  // two sources was used.
  PrefsStore::SetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), QStringLiteral("50"));
  PrefsStore::SetPrefString(QStringLiteral("DefaultButtonViewColumns"), QStringLiteral("4"));
  struct Case {
    QStringList layouts;
    QString expected;
  };
  // The result reads "highest position,size,columns". Positions 7, 2 and 4 give 7, wherever the
  // highest one stands. A size and column count of 0 are replaced by the defaults 50 and 4. In the
  // last case position 9 is not reported either, since the result falls back to the defaults.
  const Case cases[] = {
      {{"42,3,7,5", "42,3,2,1", "42,3,4,0"}, "7,42,3"},
      {{"0,0,1,0"}, "1,50,4"},
      {{}, "0,50,4"},
      {{"42,3,9,0", ""}, "0,50,4"},  // an empty layout ends the reading
  };
  int n = 0;
  for (const Case& c : cases) {
    QStringList titles;
    for (qsizetype k = 0; k < c.layouts.size(); ++k) titles << QStringLiteral("S%1").arg(k);
    const QString path = WritePlaylist(QStringLiteral("L%1.pls").arg(n++), titles, c.layouts);
    EXPECT_EQ(RunWindow::GetMaxButtonViewPositionUsed(FolderItem(path)), c.expected) << c.layouts.join('|').toStdString();
  }
  // A file that does not exist gives the same result as a playlist without songs.
  EXPECT_EQ(RunWindow::GetMaxButtonViewPositionUsed(FolderItem(folder.Path() + QStringLiteral("/gone.pls"))), "0,50,4");
}

// Songs go from the open playlist into the file of another row without opening it. They keep their
// order and their file references but get new positions and the button size and columns of the
// target.
TEST_F(Library, DroppedSongsAreAppendedWithTheTargetsLayout) {
  const QString open = WritePlaylist(QStringLiteral("Open.pls"), {"W", "X", "Y", "Z"},
                                     {"30,2,1,9", "30,2,2,8", "30,2,3,7", "30,2,4,6"});
  const QString target = WritePlaylist(QStringLiteral("Target.pls"), {"T1", "T2"}, {"42,3,7,5", "42,3,2,1"});
  const QString bare = testsupport::WriteFile(QStringLiteral("Playlists/Bare.pls"), "QRVNVersion4\n");
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf("Open"));
  ASSERT_EQ(Titles(), (QStringList{"W", "X", "Y", "Z"}));
  // This layout has three fields instead of four, to check that a missing last field is not made
  // up on the way.
  window->Playlist->SetCell(2, PlaylistRow::ButtonViewConfig, QStringLiteral("30,2,3"));
  // Changed in the list alone, after loading. The check further down makes sure that this text
  // does not reach the target file.
  window->Playlist->SetCell(0, PlaylistRow::Artist, QStringLiteral("not stored"));
  window->Playlist->SetListIndex(-1);
  // X in row 1 is left out, so the dropped rows are not adjacent: W, Y and Z.
  for (int r : {0, 2, 3}) window->Playlist->SetSelected(r, true);

  // Set by hand in place of a drag over the list. The drop handler has to reset it to -1, also
  // when it refuses the drop.
  window->RowToTakeDrop = RowOf("Target");
  window->SongDroppedOnPlayList();
  EXPECT_EQ(window->RowToTakeDrop, -1);
  const std::optional<PlaylistFile::Contents> contents = PlaylistFile::ReadLines(FolderItem(target));
  ASSERT_TRUE(contents);
  // Two songs were there and three are added; the new ones start at index 2.
  ASSERT_EQ(contents->songLines.size(), 5);
  EXPECT_EQ(contents->version, 4);
  // The highest position in the target is 7, so the songs get 8, 9 and 10. The first two fields
  // change from 30,2 to the target's 42,3, and the last field stays that of the song: 9, none, and
  // 6.
  const QStringList expected[] = {{"W", "42,3,8,9"}, {"Y", "42,3,9"}, {"Z", "42,3,10,6"}};
  for (int k = 0; k < 3; ++k) {
    const QStringList row = PlaylistFile::RowFromLine(contents->songLines[2 + k], 1);
    EXPECT_EQ(row[PlaylistRow::Song], expected[k][0]);
    EXPECT_EQ(row[PlaylistRow::ButtonViewConfig], expected[k][1]);
    // Maps k = 0, 1, 2 to the selected list rows 0, 2, 3.
    EXPECT_EQ(row[PlaylistRow::SongFilename], window->Playlist->Cell(k == 0 ? 0 : k + 1, PlaylistRow::SongFilename));
  }
  EXPECT_FALSE(testsupport::ReadFile(target).contains("not stored"));
  // The drop copies: the open playlist keeps its four songs.
  EXPECT_EQ(Titles(), (QStringList{"W", "X", "Y", "Z"}));

  // A playlist of only its header starts at position 1 with the defaults.
  window->RowToTakeDrop = RowOf("Bare");
  window->SongDroppedOnPlayList();
  const QStringList bareTitles = StoredTitles(bare);
  EXPECT_EQ(bareTitles, (QStringList{"W", "Y", "Z"}));
  // With no positions in use the first song gets 0 + 1 = 1, and the last field 9 is still W's own.
  EXPECT_EQ(PlaylistFile::RowFromLine(PlaylistFile::ReadLines(FolderItem(bare))->songLines[0], 1)
                .at(PlaylistRow::ButtonViewConfig),
            "42,3,1,9");

  // Nothing is dropped on the open playlist itself.
  const QByteArray openBytes = testsupport::ReadFile(open);
  window->RowToTakeDrop = RowOf("Open");
  window->SongDroppedOnPlayList();
  EXPECT_EQ(testsupport::ReadFile(open), openBytes);
  EXPECT_EQ(window->RowToTakeDrop, -1);
}

}  // namespace
