// Deleting an event's file from the MIDI events editor's library: the
// question and messages, and the file removed (the window's question:
// midievents/ui/MIDIEventLibraryMenuTest; the menu's items:
// timeline/LibraryMenuTest).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "app/PrefsStore.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDIEventLibraryMenu.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;
namespace menu = MIDIEventLibraryMenu;

namespace {

// Each test gets its own handle on the folder that the MIDIEventsFolder preference names, because
// DeleteEventFile is given just an event name and has to find the folder through that preference.
class MIDIEventDeleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events = FolderItem(QDir(testsupport::TestHome()).filePath("Documents/MIDI Events"));
    ASSERT_TRUE(events.CreateAsFolder());
    PrefsStore::SetPrefFolderItem(QStringLiteral("MIDIEventsFolder"), events);
  }
  // Gives the owner full rights again whatever a test left behind, since entries cannot be removed
  // from a folder without write permission.
  void TearDown() override { QFile::setPermissions(events.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
  FolderItem events;
};

}  // namespace

TEST(MIDIEventLibraryMenu, QuestionAndFailureTexts) {
  // The question shows the bare event name, while the failure text further down adds the .mev
  // extension.
  EXPECT_EQ(menu::DeleteQuestion("Intro"), "Are your sure you want to delete MIDI event file Intro?");
  EXPECT_EQ(menu::DeleteDetail(), "This action can not be undone.");
  EXPECT_EQ(menu::DeleteFailureText("Intro"), "Could not delete the MIDI event file Intro.mev.");
  EXPECT_EQ(menu::DeleteFailureDetail(), "Check the disk storage media.");
}

TEST_F(MIDIEventDeleteTest, DeletesOnlyTheNamedEventsFile) {
  ASSERT_TRUE(MIDIEventFile::Write(events.Child("Intro.mev"), MIDIEvent{}));
  // A second event in the same folder shows that the deletion goes by name.
  ASSERT_TRUE(MIDIEventFile::Write(events.Child("Outro.mev"), MIDIEvent{}));
  EXPECT_TRUE(menu::DeleteEventFile("Intro").IsWritten());
  EXPECT_FALSE(events.Child("Intro.mev").Exists());
  EXPECT_TRUE(events.Child("Outro.mev").Exists());
  // A file that is gone already counts as deleted.
  EXPECT_TRUE(menu::DeleteEventFile("Intro").IsWritten());
}

TEST_F(MIDIEventDeleteTest, AFolderOfTheFilesNameIsNotDeleted) {
  ASSERT_TRUE(events.Child("Intro.mev").CreateAsFolder());
  // The file inside makes a recursive removal visible: the folder must survive with its contents.
  testsupport::WriteFile("Documents/MIDI Events/Intro.mev/inside.txt", "kept");
  const platform::SaveOutcome outcome = menu::DeleteEventFile("Intro");
  EXPECT_TRUE(outcome.IsFailed());
  EXPECT_FALSE(outcome.reason.isEmpty());
  EXPECT_TRUE(events.Child("Intro.mev").Child("inside.txt").Exists());
}

TEST_F(MIDIEventDeleteTest, AFileInAReadOnlyFolderIsReportedAsNotDeleted) {
  ASSERT_TRUE(MIDIEventFile::Write(events.Child("Intro.mev"), MIDIEvent{}));
  platform::SaveOutcome outcome;
  {
    // Removing a file needs write permission on its folder, not on the file, hence EACCES below.
    // The outcome is declared outside the block so that it outlives the restriction.
    const testsupport::RefusedFolder readOnly(events.Path());
    outcome = menu::DeleteEventFile("Intro");
  }
  EXPECT_TRUE(outcome.IsFailed());
  EXPECT_EQ(outcome.reason, QString::fromLocal8Bit(std::strerror(EACCES)));
  EXPECT_TRUE(events.Child("Intro.mev").Exists());
}
