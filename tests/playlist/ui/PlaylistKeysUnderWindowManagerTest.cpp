// The playlist's file commands typed on a real keyboard into the main window
// in front, on an X server with a window manager (scripts/test.sh runs this
// under Xvfb and openbox; elsewhere it skips): the keys go through the X
// server, the window manager's focus and the menu bar's shortcuts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTableView>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <memory>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "platform/FolderItem.h"
#include "platform/widgets/FocusRing.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "tests/support/ChildProgram.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

// Keys as the X server delivers them to the window in front.
bool Keys(const QStringList& arguments) {
  return testsupport::RunProgram(QStringLiteral("xdotool"), arguments, 10000) == 0;
}

class PlaylistUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    if (testsupport::RootWindowList("_NET_SUPPORTING_WM_CHECK").empty()) GTEST_SKIP() << "needs a window manager";
    if (!Keys({QStringLiteral("version")})) GTEST_SKIP() << "needs xdotool";
    responder = testsupport::ScriptedResponder::Install();
    folder = FolderItem(testsupport::TestHome() + QStringLiteral("/Playlists"));
    QDir().mkpath(folder.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("PlaylistFolder"), folder);
    app = std::make_unique<Main>();
    window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
  }
  void TearDown() override {
    window.reset();
    app.reset();
  }
  int RowOf(const QString& name) const {
    for (int r = 0; r < window->PlayListLibraryList->RowCount(); ++r)
      if (window->PlayListLibraryList->Cell(r, 0) == name) return r;
    return -1;
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
  std::unique_ptr<Main> app;
  std::unique_ptr<RunWindow> window;
};

}  // namespace

// Ctrl+N, a name, Return: the new playlist is the one shown, and the song
// Ctrl+A adds next goes into it; the playlist open before keeps its file.
TEST_F(PlaylistUnderWindowManager, ANewPlaylistTypedOnTheKeyboardIsShownAndTakesTheNextSongs) {
  const QString song = testsupport::WriteFile(QStringLiteral("Songs/a.wav"), mediatest::MakeWav(441, 44100, 2));
  const QString added = testsupport::WriteFile(QStringLiteral("Songs/b.wav"), mediatest::MakeWav(441, 44100, 2));
  QStringList row(PlaylistRow::ColumnCount, QString());
  row[PlaylistRow::Song] = QStringLiteral("A");
  row[PlaylistRow::SongFilename] = MakeSavedFileReference(FolderItem(song));
  const QByteArray gigBytes = "QRVNVersion4\n" + PlaylistFile::SongLine(row).toUtf8() + "\n";
  const QString gig = testsupport::WriteFile(QStringLiteral("Playlists/Gig.pls"), gigBytes);
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  ASSERT_EQ(window->Playlist->RowCount(), 1);
  window->setGeometry(40, 60, RunWindow::DesignWidth, RunWindow::DesignHeight);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

  ASSERT_TRUE(Keys({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+n")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->PlayListLibraryList->IsEditing(); }, 5000))
      << "Ctrl+N opens the new playlist's name for typing";
  ASSERT_TRUE(Keys({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Encore")}));
  ASSERT_TRUE(Keys({QStringLiteral("key"), QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(QStringLiteral("Encore")) >= 4; }, 5000));
  const int encore = RowOf(QStringLiteral("Encore"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->PlayListLibraryList->ListIndex() == encore; }, 5000))
      << "the new playlist is selected";
  EXPECT_EQ(window->PlaylistFilename.Name(), "Encore.pls");
  EXPECT_EQ(window->windowTitle(), "Encore[*]");
  EXPECT_EQ(window->Playlist->RowCount(), 0);

  responder->fileLists.push_back(QStringList{added});
  ASSERT_TRUE(Keys({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+a")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !responder->fileRequests.empty(); }, 5000)) << "Ctrl+A asks for the songs";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
  EXPECT_EQ(window->Playlist->RowCount(), 1) << "the song goes into the playlist shown";
  EXPECT_EQ(testsupport::ReadFile(gig), gigBytes) << "the playlist open before is left as it was";
}

// Tab typed into the playlist searches again for the typed title, below the
// selected song, as the type-ahead's own key: the focus stays in the song
// view, in the list view and in the button view alike. Shift+Tab still steps
// out of the playlist.
TEST_F(PlaylistUnderWindowManager, TabInThePlaylistSearchesAgainForTheTypedTitle) {
  const QString song = testsupport::WriteFile(QStringLiteral("Songs/a.wav"), mediatest::MakeWav(441, 44100, 2));
  const QStringList titles{"Alpha", "Bass", "Cello", "Bravo", "Beta", "Drums"};
  QByteArray bytes = "QRVNVersion4\n";
  for (const QString& title : titles) {
    QStringList row(PlaylistRow::ColumnCount, QString());
    row[PlaylistRow::Song] = title;
    row[PlaylistRow::SongFilename] = MakeSavedFileReference(FolderItem(song));
    bytes += PlaylistFile::SongLine(row).toUtf8() + "\n";
  }
  testsupport::WriteFile(QStringLiteral("Playlists/Gig.pls"), bytes);
  window->FillPlayListLibrary();
  window->PlayListLibraryList->SetListIndex(RowOf(QStringLiteral("Gig")));
  ASSERT_EQ(window->Playlist->RowCount(), titles.size());
  window->setGeometry(40, 60, RunWindow::DesignWidth, RunWindow::DesignHeight);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const auto selected = [&] {
    const int row = window->Playlist->ListIndex();
    return row < 0 ? QString() : window->Playlist->Cell(row, PlaylistRow::Song);
  };
  const auto songViewHasTheFocus = [&] {
    QWidget* focus = QApplication::focusWidget();
    return window->ShowingButtonView ? (!focus || focus == window.get()) : focus == window->Playlist->View();
  };

  struct Step {
    const char* keys;      // typed as xdotool names them
    const char* selected;  // the song selected afterwards
  };
  const struct {
    const char* view;
    bool buttonView;
    std::vector<Step> steps;
  } cases[] = {
      {"list view",
       false,
       {{"b", "Bass"}, {"Tab", "Bravo"}, {"Tab", "Beta"}, {"Tab", "Beta"}, {"Home", "Alpha"}, {"Tab", "Bass"}}},
      {"button view", true, {{"Home", "Alpha"}, {"b", "Bass"}, {"Tab", "Bravo"}, {"Tab", "Beta"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    if (c.buttonView) {
      window->ShowButtonView();
    } else {
      window->Playlist->SetListIndex(0);
      window->Playlist->setFocus(Qt::MouseFocusReason);
    }
    ASSERT_TRUE(QTest::qWaitFor(songViewHasTheFocus, 2000));
    // A pause first: the typed title starts anew.
    QTest::qWait(1600);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.keys);
      ASSERT_TRUE(Keys({QStringLiteral("key"), QString::fromLatin1(step.keys)}));
      EXPECT_TRUE(QTest::qWaitFor([&] { return selected() == QLatin1String(step.selected); }, 2000))
          << "selected: " << selected().toStdString();
      EXPECT_TRUE(songViewHasTheFocus()) << "Tab took the keys out of the song view";
      // The window holding the keys itself is no control: no ring around all of it.
      EXPECT_NE(platform::FocusRing::Ringed(), window.get());
    }
  }
  window->ShowPlaylistView();
  window->Playlist->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(QTest::qWaitFor(songViewHasTheFocus, 2000));
  ASSERT_TRUE(Keys({QStringLiteral("key"), QStringLiteral("shift+Tab")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window->PlayListLibraryList->View(); }, 2000))
      << "Shift+Tab steps from the playlist to the playlist library";
}
