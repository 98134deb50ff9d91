// The open dialog a pedal slot's event is chosen in: its title, filter and
// folder for each kind, a Cancel that changes nothing, and a chosen file
// loaded into the slot.
#include "footcontroller/ui/PedalEventDialog.h"

#include <gtest/gtest.h>

#include <QDir>

#include "app/PrefsStore.h"
#include "engine/PedalCueTables.h"
#include "footcontroller/PedalMapping.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

using platform::FolderItem;
using PedalEventPickers::PickOutcome;

namespace {

TEST(PedalEventDialog, EachKindOpensItsDialogInItsFolder) {
  // No file is queued in the responder, so each pick in this test comes back Cancelled.
  auto responder = testsupport::ScriptedResponder::Install();
  // Only the hotkey kind gets a folder preference here, so it alone expects a start folder; the
  // other two expect an empty one.
  const FolderItem hotkeys(QDir(testsupport::TestHome()).filePath("Documents/Hotkeys"));
  ASSERT_TRUE(hotkeys.CreateAsFolder());
  PrefsStore::SetPrefFolderItem("HotkeyEventsFolder", hotkeys);
  const struct {
    qint32 function;
    const char* title;
    const char* filter;
    QString folder;
  } cases[] = {
      {GlobalMethods::kPedalMIDIEvent, "Select a MIDI event file", "MIDIEvent", QString()},
      {GlobalMethods::kPedalLightScene, "Select a Light Scene", "SceneFile", QString()},
      {GlobalMethods::kPedalHotkeyEvent, "Select a Hotkey", "Hotkey", hotkeys.Path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Cleared before each pick so that exactly one request must follow, and the size assertion
    // keeps front() off an empty list.
    responder->fileRequests.clear();
    EXPECT_EQ(PedalEventDialog::PickPedalEvent(4, c.function).Outcome, PickOutcome::Cancelled);
    ASSERT_EQ(responder->fileRequests.size(), 1u);
    const platform::Dialogs::FileRequest& asked = responder->fileRequests.front();
    EXPECT_EQ(asked.kind, platform::Dialogs::FileRequest::Open);
    EXPECT_EQ(asked.title, c.title);
    EXPECT_EQ(asked.filter, c.filter);
    EXPECT_EQ(asked.startFolder, c.folder);
  }
  // Slot 4 was passed to all three cancelled picks, and its light scene file is still null.
  EXPECT_TRUE(GlobalMethods::PedalCues().LightSceneFile[4].IsNull());
}

TEST(PedalEventDialog, TheChosenFileIsLoadedIntoTheSlot) {
  auto responder = testsupport::ScriptedResponder::Install();
  // The queued path is the dialog's answer, which turns the outcome from Cancelled to Loaded.
  responder->files.push_back(testsupport::TestFixture("lighting/scenes/Old16.scn"));
  const PedalEventPickers::PickResult result = PedalEventDialog::PickPedalEvent(9, GlobalMethods::kPedalLightScene);
  EXPECT_EQ(result.Outcome, PickOutcome::Loaded);
  EXPECT_EQ(result.File.Name(), "Old16.scn");
  // This fails if the file is only remembered for slot 9 and its contents are not read into the
  // slot.
  EXPECT_EQ(GlobalMethods::PedalCues().LightScene[9][1], "200");
  EXPECT_EQ(GlobalMethods::PedalCues().LightSceneFile[9].Name(), "Old16.scn");
}

}  // namespace
