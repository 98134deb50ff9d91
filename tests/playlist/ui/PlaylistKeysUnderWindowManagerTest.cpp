// The playlist's file commands typed on a real keyboard into the main window
// in front, on an X server with a window manager (scripts/test.sh runs this
// under Xvfb and openbox; elsewhere it skips): the keys go through the X
// server, the window manager's focus and the menu bar's shortcuts.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <memory>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "platform/FolderItem.h"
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
  EXPECT_EQ(window->Playlist->RowCount(), 1) << "the song goes into the playlist shown";
  EXPECT_EQ(testsupport::ReadFile(gig), gigBytes) << "the playlist open before is left as it was";
}
