// The announcement to upgraders, as start-up shows it before an older
// installation is copied into the document tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "playlist/ui/MigrationAnnouncement.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

namespace {

using platform::FolderItem;

// Runs the folder migration twice with a callback that notes whether the new tree exists and then
// shows the real dialog, which a scripted responder records. The first run must announce before it
// copies, and the second must announce nothing.
const char* const kHeadline = "Important Announcement for Upgraders!";
// Compared character for character with the dialog's second text, so a change of wording there has
// to be made here too.
const char* const kBody =
    "Beginning with version 3.6 of Quorvane, all user-created files are now be located in your Documents folder "
    "in a folder called \"Quorvane\".  Press OK to copy your existing files over to this new methodolgy.  Your old "
    "files will remain intact in the Applications folder and can be deleted once you are comfortable that the new "
    "files are working.  This process may take a couple of minutes.";

QString Home(const QString& relative) { return QDir(testsupport::TestHome()).filePath(relative); }

TEST(MigrationAnnouncement, IsShownOnceWithItsTextsBeforeTheCopyAndNotAgain) {
  auto responder = testsupport::ScriptedResponder::Install();
  // The file sits in a subfolder, so finding it later shows that the copy keeps nested paths.
  testsupport::WriteFile("Applications/Quorvane/Lightshows/Opener.lsh", "light show");
  Main::OlderInstallationFolder = FolderItem(Home("Applications/Quorvane"));
  PrefsStore::InitPrefFile("Quorvane Prefs");
  Main app;

  // Starts at the failing value: the check below passes only if the callback ran and found no
  // tree.
  bool treeAtAnnouncement = true;
  const auto announce = [&] {
    treeAtAnnouncement = QFileInfo::exists(Home("Documents/Quorvane"));
    MigrationAnnouncement::Show();
  };
  app.MigrateAppFolderFilesToDocumentsFolder(announce);
  // Stops the test on a wrong count, since shown[0] would be out of range in an empty list.
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "BigAnnouncementDialog");
  EXPECT_TRUE(responder->shown[0].modal);
  EXPECT_EQ(responder->shown[0].texts, (QStringList{kHeadline, kBody}));
  EXPECT_EQ(responder->shown[0].buttons, QStringList{"OK"});
  EXPECT_FALSE(treeAtAnnouncement);
  EXPECT_EQ(testsupport::ReadFile(Home("Documents/Quorvane/Lightshows/Opener.lsh")), "light show");

  // The list is not cleared, so a second announcement would make its size 2.
  app.MigrateAppFolderFilesToDocumentsFolder(announce);
  EXPECT_EQ(responder->shown.size(), 1u);
}

}  // namespace
