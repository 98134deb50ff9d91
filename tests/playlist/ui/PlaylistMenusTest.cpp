// The playlist's contextual menu: which entries it offers for the open
// playlist and the selected song, which command each entry runs, and the
// contextual click on the playlist that opens it.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTableView>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "tests/playlist/PlaylistMenuCaptions.h"
#include "app/GlobalState.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using testsupport::Describe;
using testsupport::kHotkeyAdd;
using testsupport::kHotkeyDelete;
using testsupport::kLightsAdd;
using testsupport::kLightsDelete;
using testsupport::kMIDIAdd;
using testsupport::kMIDIDelete;


// Records each contextual menu the window would open, so the tests can check its entries without a
// user choosing one. The fixture fills a real window with five library rows and three songs, and a
// chooser hook turns every menu into a list of captions kept in `menus`. Tests then set the
// library row and the selected songs, trigger the menu by a direct call or a right click, and
// compare what was recorded. The window starts hidden; tests that expect a menu call Show() first.
class PlaylistMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    // Returning nullptr means no entry was chosen, so a test sees the menu but no command runs
    // from it.
    platform::ContextualMenu::SetChooser([this](QMenu& menu) {
      menus.push_back(Describe(menu));
      return nullptr;
    });
    // Five library rows: the four views and one playlist file.
    window->PlayListLibraryList->Change = nullptr;
    // With the Change handler cleared above, tests can move the library selection without that
    // handler acting on the songs added by hand below.
    window->PlayListLibraryList->DeleteAllRows();
    for (int r = 0; r < 5; ++r) window->PlayListLibraryList->AddRow(QStringList{QStringLiteral("row %1").arg(r), QString()});
    for (int r = 0; r < 3; ++r) {
      QStringList row(PlaylistRow::ColumnCount, QString());
      row[PlaylistRow::Song] = QStringLiteral("Song %1").arg(r);
      window->Playlist->AddRow(row);
    }
  }
  // The window goes first, while the responder and the `menus` list that the chooser writes to
  // still exist.
  void TearDown() override { window.reset(); }
  void Show() {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  std::unique_ptr<RunWindow> window;
  std::vector<QStringList> menus;
};


TEST_F(PlaylistMenu, EntriesFollowTheLibraryRowTheSongAndItsCueFiles) {
  // `library` is the library row to select, -1 for none. The three cue strings go into the first
  // row of `songs` only, and an empty `expected` means that no menu may reach the chooser.
  struct Case {
    const char* name;
    int library;
    std::vector<int> songs;  // selected playlist rows
    QString light, midi, hotkey;
    QStringList expected;
  };
  const Case cases[] = {
      {"playlist file, plain song", 4, {1}, "", "", "",
       {"  Add Song…", "  Delete Song", "  Edit Lyrics…", kLightsAdd, kMIDIAdd, kHotkeyAdd, "  Song Info…"}},
      {"view, plain song", 2, {1}, "", "", "",
       {"  Edit Lyrics…", kLightsAdd, kMIDIAdd, kHotkeyAdd, "  Song Info…"}},
      // Song information needs a song; a menu with nothing in it stays shut.
      {"playlist file, no song", 4, {}, "", "", "", {"  Add Song…"}},
      {"view, no song", 0, {}, "", "", "", {}},
      {"no library row, no song", -1, {}, "", "", "", {}},
      {"light show only", 4, {0}, "L", "", "",
       {"  Add Song…", "  Delete Song", "  Edit Lyrics…", kLightsDelete, kMIDIAdd, kHotkeyAdd, "  Song Info…"}},
      {"a blank counts as attached", 3, {0}, "", " ", "x",
       {"  Edit Lyrics…", kLightsAdd, kMIDIDelete, kHotkeyDelete, "  Song Info…"}},
      // With several songs the first selected one decides.
      {"several songs", 4, {1, 2}, "L", "", "",
       {"  Add Song…", "  Delete Song", "  Edit Lyrics…", kLightsDelete, kMIDIAdd, kHotkeyAdd, "  Song Info…"}},
  };
  Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->PlayListLibraryList->SetListIndex(c.library);
    // The cases share one window, so selection and cue cells are reset each time. SetSelected
    // below adds to the selection, and a row left from the case before could become the first
    // selected one.
    window->Playlist->SetListIndex(-1);
    for (int r = 0; r < window->Playlist->RowCount(); ++r) {
      window->Playlist->SetCell(r, PlaylistRow::LightshowFilename, QString());
      window->Playlist->SetCell(r, PlaylistRow::MIDIEventsFilename, QString());
      window->Playlist->SetCell(r, PlaylistRow::HotkeyEventsFilename, QString());
    }
    // For songs {1, 2} with light "L", row 1 gets "L" and row 2 stays blank, so the delete entry
    // for lights shows that row 1 decided.
    if (!c.songs.empty()) {
      const int first = c.songs.front();
      window->Playlist->SetCell(first, PlaylistRow::LightshowFilename, c.light);
      window->Playlist->SetCell(first, PlaylistRow::MIDIEventsFilename, c.midi);
      window->Playlist->SetCell(first, PlaylistRow::HotkeyEventsFilename, c.hotkey);
    }
    for (int r : c.songs) window->Playlist->SetSelected(r, true);
    // Cleared per case, so the size of 1 checked below counts this case's menu alone.
    menus.clear();
    window->SetupPlayListContextualMenu();
    if (c.expected.isEmpty()) {
      EXPECT_TRUE(menus.empty());
      continue;
    }
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], c.expected);
  }
}

// Library row 4 and song 0 would give a full menu in a visible window, so the hidden window is the
// only reason for the empty result.
TEST_F(PlaylistMenu, NothingWhileTheWindowIsHidden) {
  window->PlayListLibraryList->SetListIndex(4);
  window->Playlist->SetListIndex(0);
  window->SetupPlayListContextualMenu();
  EXPECT_TRUE(menus.empty());
}

TEST_F(PlaylistMenu, EachCaptionRunsItsCommand) {
  const std::pair<const char*, RunWindow::MenuCommand> table[] = {
      {"  Add Song…", &RunWindow::AddToPlaylist},
      {"  Delete Song", &RunWindow::RemoveFromPlaylist},
      {"  Edit Lyrics…", &RunWindow::EditLyricsRoutine},
      {"  Add Light Sequence…", &RunWindow::AddLightShow},
      {"  Delete Light Sequence…", &RunWindow::ClearLightShow},
      {"  Build Light Sequence…", &RunWindow::BuildLightshow},
      {"  Add MIDI Sequence…", &RunWindow::AddMIDIEvents},
      {"  Delete MIDI Sequence…", &RunWindow::ClearMIDIEvents},
      {"  Build MIDI Sequence…", &RunWindow::BuildMIDI},
      {"  Add Hotkey Sequence…", &RunWindow::AddHotkeys},
      {"  Delete Hotkey Sequence…", &RunWindow::ClearHotkey},
      {"  Build Hotkey Sequence…", &RunWindow::BuildHotkeys},
      {"  Song Info…", &RunWindow::GetInfoForPlayListItem},
  };
  // The lookup only returns a member pointer and runs nothing. Captions must match exactly,
  // including the two leading spaces and the single ellipsis character, hence fromUtf8.
  for (const auto& [caption, command] : table)
    EXPECT_TRUE(RunWindow::PlayListContextualMenuCommand(QString::fromUtf8(caption)) == command) << caption;
  // Submenu titles, the action menu's own entry and near misses run nothing.
  for (const char* caption : {"  Lights", "  MIDI", "  Hotkey", "  Match Button View Order", "Add Song…", "  Add Song..."})
    EXPECT_TRUE(RunWindow::PlayListContextualMenuCommand(QString::fromUtf8(caption)) == nullptr) << caption;
}

TEST_F(PlaylistMenu, ContextualClickSelectsTheRowUnlessItIsSelectedAndNotDuringAShow) {
  window->PlayListLibraryList->SetListIndex(4);
  Show();
  QTableView* view = window->Playlist->View();
  QApplication::processEvents();
  // visualRect gives viewport coordinates, which is why the clicks go to the viewport and not to
  // the view itself.
  auto centre = [&](int row) { return view->visualRect(view->model()->index(row, 2)).center(); };

  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, centre(2));
  EXPECT_EQ(window->Playlist->ListIndex(), 2);
  EXPECT_EQ(window->Playlist->SelCount(), 1);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_TRUE(menus[0].contains(QStringLiteral("  Delete Song")));

  // A click on one row of a multiple selection keeps the selection.
  window->Playlist->SetSelected(0, true);
  // Rows 0 and 2 are selected now; a click that reselected would leave a count of 1 instead of 2.
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, centre(0));
  EXPECT_EQ(window->Playlist->SelCount(), 2);
  EXPECT_EQ(menus.size(), 2u);

  // Row 1 is not selected, so outside a show this click would select it alone and record a third
  // menu. Both counts staying at 2 shows that the click did nothing.
  window->Show.Start(StartReason::Play);
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, centre(1));
  EXPECT_EQ(menus.size(), 2u);
  EXPECT_EQ(window->Playlist->SelCount(), 2);
  // Ends the show before TearDown destroys the window.
  window->Show.Stop(StopReason::User);
}

}  // namespace
