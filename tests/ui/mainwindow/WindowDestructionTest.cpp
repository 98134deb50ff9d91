// Closing the main window in the middle of something the user is doing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QtTest/qtestkeyboard.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Leaves a row's cell editor open with typed but uncommitted text, then destroys the window and
// checks the playlist folder. The file on disk is the witness: a rename step that still ran during
// destruction would have turned First.pls into Renamed.pls.
TEST(WindowDestruction, ANameBeingTypedIsDroppedWithoutCallingBackIntoTheWindow) {
  const QString folder = testsupport::TestHome() + QStringLiteral("/Playlists");
  QDir().mkpath(folder);
  PrefsStore::SetPrefFolderItem(QStringLiteral("PlaylistFolder"), platform::FolderItem(folder));
  testsupport::WriteFile(QStringLiteral("Playlists/First.pls"), "QRVNVersion4\n");
  auto responder = testsupport::ScriptedResponder::Install();

  auto window = std::make_unique<RunWindow>();
  GlobalMethods::PlayListEditor = window.get();
  window->FillPlayListLibrary();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  platform::ListBox& library = *window->PlayListLibraryList;
  int row = -1;
  for (int r = 0; r < library.RowCount(); ++r)
    if (library.Cell(r, 0) == QStringLiteral("First")) row = r;
  ASSERT_GE(row, 0);
  library.SetListIndex(row);
  window->PlayListLibraryList_DoubleClick();
  ASSERT_TRUE(library.IsEditing());
  QLineEdit* editor = library.CellEditor();
  ASSERT_NE(editor, nullptr);
  // No Return follows the text, so the edit is still open when the window goes.
  QTest::keyClicks(editor, QStringLiteral("Renamed"));

  window.reset();
  // No event loop runs here, so objects handed to deleteLater would outlive the checks below.
  // Delivering the deferred deletes now makes any callback from their destructors happen before
  // the files are looked at.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The rename step never ran on the window being destroyed.
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/First.pls")));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Renamed.pls")));
}

}  // namespace
