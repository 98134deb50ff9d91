// The playlist toolbar's action button: the menu it pops up for the
// selection, and what its entries do in the opened main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "tests/playlist/PlaylistMenuCaptions.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "songinfo/ui/InfoWindow.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

using testsupport::Describe;


class PlaylistActionButton : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    // The chooser sees each menu, remembers it and picks the entry at `choose`.
    platform::ContextualMenu::SetChooser([this](QMenu& menu) -> QAction* {
      menus.push_back(Describe(menu));
      bool allIcons = true;
      for (QAction* a : menu.actions()) allIcons = allIcons && !a->icon().isNull();
      iconsEverywhere = iconsEverywhere && allIcons;
      if (choose.isEmpty()) return nullptr;
      return platform::ContextualMenu::FindItem(menu, choose);
    });
    window->PlayListLibraryList->Change = nullptr;
    window->PlayListLibraryList->DeleteAllRows();
    for (int r = 0; r < 5; ++r) window->PlayListLibraryList->AddRow(QStringList{QStringLiteral("row %1").arg(r), QString()});
    window->PlayListLibraryList->SetListIndex(4);
    for (int r = 0; r < 4; ++r) {
      QStringList row;
      PlaylistRow::MakeWhole(row);
      row[PlaylistRow::RowNumber] = row[PlaylistRow::SavedSortOrder] = QString::number(r + 1);
      row[PlaylistRow::Song] = QStringLiteral("Song %1").arg(r);
      window->Playlist->AddRow(row);
    }
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }

  // A press on the toolbar's action button, as the user gives it.
  // Selecting a song loads it, and the songs here have no file: what that
  // said and marked is forgotten, so that each test sees only the press.
  void PressActionButton() {
    responder->shown.clear();
    window->WindowNeedsSaving = false;
    ActButton* button = window->PlaylistActionButton;
    ASSERT_TRUE(button->isVisible());
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
  }

  QStringList Titles() const {
    QStringList titles;
    for (int r = 0; r < window->Playlist->RowCount(); ++r) titles << window->Playlist->Cell(r, PlaylistRow::Song);
    return titles;
  }

  std::vector<QStringList> menus;
  QStringList choose;  // captions down to the entry to choose; empty: dismiss
  bool iconsEverywhere = true;
};

TEST_F(PlaylistActionButton, OffersTheEntriesForThePlaylistFileAndTheSelectedSong) {
  window->Playlist->SetListIndex(1);
  PressActionButton();
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], QStringList({"  Add Song…", "  Delete Song", "  Match Button View Order", "  Edit Lyrics…",
                                   "  Lights[  Add Light Sequence…|  Build Light Sequence…]",
                                   "  MIDI[  Add MIDI Sequence…|  Build MIDI Sequence…]",
                                   "  Hotkey[  Add Hotkey Sequence…|  Build Hotkey Sequence…]", "  Song Info…"}));
  EXPECT_TRUE(iconsEverywhere);

  // A built-in view without a selected song: only the button view's order.
  window->PlayListLibraryList->SetListIndex(2);
  window->Playlist->SetListIndex(-1);
  PressActionButton();
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[1], QStringList({"  Match Button View Order"}));

  // During a show the same entries as at rest.
  window->PlayListLibraryList->SetListIndex(4);
  window->Playlist->SetListIndex(1);
  window->Show.Start(StartReason::Play);
  PressActionButton();
  window->Show.Stop(StopReason::User);
  ASSERT_EQ(menus.size(), 3u);
  EXPECT_EQ(menus[2], menus[0]);
}

TEST_F(PlaylistActionButton, ADismissedMenuChangesNothing) {
  window->Playlist->SetListIndex(1);
  const QStringList before = Titles();
  PressActionButton();
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(Titles(), before);
  EXPECT_FALSE(window->WindowNeedsSaving);
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join("|").toStdString();
}

TEST_F(PlaylistActionButton, DeleteSongRemovesEverySelectedSongWithoutAQuestion) {
  window->Playlist->SetListIndex(1);
  window->Playlist->SetSelected(3, true);
  choose = {"  Delete Song"};
  PressActionButton();
  EXPECT_EQ(Titles(), QStringList({"Song 0", "Song 2"}));
  // No question was asked (the first song, selected after the removal, tells
  // that its file is missing: an alert with one button).
  for (const platform::Dialogs::Shown& shown : responder->shown) EXPECT_LE(shown.buttons.size(), 1) << shown.window.toStdString();
}

TEST_F(PlaylistActionButton, DeletingALightSequenceDetachesItAtOnce) {
  window->Playlist->SetCell(2, PlaylistRow::LightshowFilename, QStringLiteral("abc"));
  window->Playlist->SetListIndex(2);
  choose = {"  Lights", "  Delete Light Sequence…"};
  PressActionButton();
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_TRUE(menus[0].contains("  Lights[  Delete Light Sequence…|  Build Light Sequence…]"));
  EXPECT_EQ(window->Playlist->Cell(2, PlaylistRow::LightshowFilename), "");
  EXPECT_TRUE(responder->shown.empty());
  // Opened again, the submenu offers to add one.
  choose.clear();
  PressActionButton();
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_TRUE(menus[1].contains("  Lights[  Add Light Sequence…|  Build Light Sequence…]"));
}

TEST_F(PlaylistActionButton, MatchButtonViewOrderSortsTheRowsByButtonPosition) {
  // Buttons at positions 10, 1, (no layout: its row number, 3) and 9: in
  // the order of the numbers, not of the texts.
  const QStringList layouts = {"42,3,10,0", "42,3,1,0", "", "42,3,9,0"};
  for (int r = 0; r < 4; ++r) window->Playlist->SetCell(r, PlaylistRow::ButtonViewConfig, layouts[r]);
  // Song 0 is being performed: it stays the playing song after the move.
  window->Show.Start(StartReason::Play);
  window->Show.SetPlayingRow(0);
  window->Playlist->SetListIndex(0);
  choose = {"  Match Button View Order"};
  PressActionButton();
  EXPECT_EQ(Titles(), QStringList({"Song 1", "Song 2", "Song 3", "Song 0"}));
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(window->Playlist->Cell(r, PlaylistRow::RowNumber), QString::number(r + 1));
    EXPECT_EQ(window->Playlist->Cell(r, PlaylistRow::SavedSortOrder), QString::number(r + 1));
  }
  EXPECT_EQ(window->IndexOfPlayingSong, 3);
  EXPECT_EQ(window->Playlist->ListIndex(), 3);
  EXPECT_TRUE(window->WindowNeedsSaving);
  window->Show.Stop(StopReason::User);
}

TEST_F(PlaylistActionButton, SongInfoOpensTheWindowForTheSelectedRow) {
  window->Playlist->SetListIndex(2);
  choose = {"  Song Info…"};
  PressActionButton();
  std::vector<InfoWindow*> opened;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* info = qobject_cast<InfoWindow*>(widget); info && info->isVisible()) opened.push_back(info);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.front()->EditedRow, 2);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(PlaylistActionButton, TheContextualMenuHasNoButtonViewOrderAndStaysShutWhenEmpty) {
  window->Playlist->SetListIndex(0);
  window->SetupPlayListContextualMenu();
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_FALSE(menus[0].contains("  Match Button View Order"));
  EXPECT_TRUE(menus[0].contains("  Song Info…"));

  // A built-in view without a song leaves nothing to offer: no menu at all.
  window->PlayListLibraryList->SetListIndex(1);
  window->Playlist->SetListIndex(-1);
  window->SetupPlayListContextualMenu();
  EXPECT_EQ(menus.size(), 1u);
}

}  // namespace
