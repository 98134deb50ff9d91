// The MIDI song player's forms that read the main window, used while there
// is none.
#include <gtest/gtest.h>

#include "app/GlobalState.h"
#include "midi/MIDIPlayer.h"
#include "midi/ui/MainWindowMIDI.h"
#include "platform/UserFolders.h"
#include "tests/support/TestSupport.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using namespace MIDIPlayer;

TEST(MainWindowParseMIDIFile, WithoutTheMainWindowReadsAtFullVolumeAndRecordsNothing) {
  ASSERT_TRUE(GlobalMethods::PlayListEditor.isNull());
  ParseMIDIFile(platform::FolderItem(testsupport::SharedFixture(QStringLiteral("midi/test-c-major-scale.mid"))));
  EXPECT_TRUE(LastParseError.isEmpty());
  EXPECT_EQ(BufferedSong()->EventCount(), 16);
  EXPECT_EQ(ChannelVolumeBuffered, std::vector<qint32>(16, 100));
  EXPECT_FALSE(Parsing);
  EXPECT_TRUE(CurrentParsedMIDIFile.isEmpty());
}

TEST(MainWindowCreateMIDIFile, WithoutTheMainWindowWritesNothing) {
  ASSERT_TRUE(GlobalMethods::PlayListEditor.isNull());
  CreateMIDIFile();
  // Nothing but the mark that names this run as the folder's owner.
  for (const platform::FolderItem& child : platform::SpecialFolder::Temporary().Children())
    EXPECT_EQ(child.Name(), QString::fromLatin1(platform::SpecialFolder::TemporaryOwnerFile));
}

}  // namespace
