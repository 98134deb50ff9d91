// The hotkey events editor's event operations: loading an event into the
// definition and saving the definition as an event file through the save
// dialog, with the replace question, refused values and names, and the
// messages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "hotkeys/HotkeyEventFile.h"
#include "hotkeys/ui/HotkeyEventEditorFile.h"
#include "hotkeys/ui/HotkeyEventUpdateWindows.h"
#include "platform/FolderItem.h"
#include "tests/hotkeys/EventFileFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

using platform::FolderItem;
using namespace hotkeyfixture;

namespace {

class HotkeyLibraryTest : public hotkeyfixture::HotkeyLibraryFixture {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    HotkeyLibraryFixture::SetUp();
  }
  HotkeyLibraryHooks Hooks() override {
    HotkeyLibraryHooks hooks = HotkeyLibraryFixture::Hooks();
    // As the editor wires it: the saved sequences are asked about in the window layer.
    hooks.UpdateEventInAllSavedSequences = [](const QStringList& row) {
      HotkeyEventUpdateWindows::UpdateEventInAllSavedSequences(row);
    };
    return hooks;
  }

  QStringList ShownWindows() const {
    QStringList windows;
    for (const auto& s : responder->shown) windows << s.window;
    return windows;
  }
  QStringList ShownTexts() const { return responder->ShownTexts(); }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

}  // namespace

TEST_F(HotkeyLibraryTest, OpeningAnEventTakesItsValuesAndColour) {
  HotkeyEventDefinition d = Definition("Old", "Old Title", "<f1>", false, 11);
  ASSERT_TRUE(HotkeyEventEditorFile::OpenHotkeyEvent(library, "Coloured", d));
  EXPECT_EQ(d, Definition("MainStage", "Concert", "<command>s", false, 7));
  // A five-line file always gives colour 0.
  ASSERT_TRUE(HotkeyEventEditorFile::OpenHotkeyEvent(library, "Next Slide", d));
  EXPECT_EQ(d, Definition("Keynote", "Show Window", "<right>", true, 0));
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(HotkeyLibraryTest, AFileWithoutTheHeaderChangesOnlyTheColour) {
  HotkeyEventDefinition d = Definition("Old", "Old Title", "<f1>", false, 11);
  ASSERT_TRUE(HotkeyEventEditorFile::OpenHotkeyEvent(library, "Not An Event", d));
  EXPECT_EQ(d, Definition("Old", "Old Title", "<f1>", false, 5));
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(HotkeyLibraryTest, AFailedOpenIsReportedAndChangesNothing) {
  const HotkeyEventDefinition before = Definition("Old", "Old Title", "<f1>", true, 11);
  HotkeyEventDefinition d = before;
  EXPECT_FALSE(HotkeyEventEditorFile::OpenHotkeyEvent(library, "Gone", d));
  QDir().mkpath(InEvents("Folder.htk"));
  EXPECT_FALSE(HotkeyEventEditorFile::OpenHotkeyEvent(library, "Folder", d));
  EXPECT_EQ(d, before);
  EXPECT_EQ(ShownTexts(), (QStringList{"Could not open the Hotkey event file Gone.htk.",
                                       "The file is either damaged, missing, or of the wrong format.",
                                       "Could not open the Hotkey event file Folder.htk.",
                                       "The file is either damaged, missing, or of the wrong format."}));
}

TEST_F(HotkeyLibraryTest, ANewEventGetsTheExtensionAndOffersNoUpdate) {
  const struct {
    const char* chosen;
    const char* written;
    const char* listed;
  } cases[] = {
      {"Intro", "Intro.htk", "Intro"},
      {"Loud.HTK", "Loud.HTK", "Loud"},
      {"Cue.htk.txt", "Cue.htk.txt.htk", "Cue.htk.txt"},
  };
  const HotkeyEventDefinition d = Definition("Player", "Main", "<space>", true, 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    responder->shown.clear();
    responder->files.push_back(InEvents(c.chosen));
    ASSERT_TRUE(HotkeyEventEditorFile::CreateHotkeyEvent(library, d));
    EXPECT_EQ(testsupport::ReadFile(InEvents(c.written)), "QRVNHotkeySequenceV1\rPlayer\rMain\r<space>\rYes\r");
    EXPECT_TRUE(library.Events.contains(c.listed));
    EXPECT_TRUE(responder->shown.empty()) << ShownWindows().join(", ").toStdString();  // no update questions
  }
  EXPECT_FALSE(QFile::exists(InEvents("Intro")));
  EXPECT_EQ(listRebuilds, 3);
  EXPECT_TRUE(timeCodeListUpdates.empty());
  const auto& request = responder->fileRequests.front();
  EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(request.startFolder, folder.Path());
  EXPECT_EQ(request.suggestedName, "New Event.htk");
  EXPECT_EQ(request.filter, "Hotkey");
}

TEST_F(HotkeyLibraryTest, ASaveCountsAsReSavedOnlyWhenTheWrittenFileExisted) {
  testsupport::WriteFile("Hotkey Events/Fresh", "not an event\r");
  responder->files.push_back(InEvents("Fresh"));
  ASSERT_TRUE(HotkeyEventEditorFile::CreateHotkeyEvent(library, Definition("Player", "", "a", false)));
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_TRUE(timeCodeListUpdates.empty());
  EXPECT_EQ(testsupport::ReadFile(InEvents("Fresh")), "not an event\r");
}

TEST_F(HotkeyLibraryTest, ReSavingAnEventOffersTheUpdatesInOrder) {
  const QString saved = InEvents("Coloured.htk");
  responder->files.push_back(InEvents("Coloured"));
  responder->answers = {"Replace", "Cancel"};
  ASSERT_TRUE(HotkeyEventEditorFile::CreateHotkeyEvent(library, Definition("MainStage", "Concert", "<command>d", true, 2)));
  EXPECT_EQ(testsupport::ReadFile(saved), "QRVNHotkeySequenceV1\rMainStage\rConcert\r<command>d\rYes\r");
  EXPECT_EQ(ShownWindows(), (QStringList{"ReplaceFileQuestion", "AlertReplaceEvent"}));
  EXPECT_TRUE(ShownTexts().contains(
      "Would you like to update all occurences of this event in all of the saved sequences?"));
  ASSERT_EQ(timeCodeListUpdates.size(), 1u);
  EXPECT_EQ(timeCodeListUpdates[0], FolderItem(saved));
  EXPECT_FALSE(QFile::exists(InEvents("Coloured")));

  // Reloaded, the colour line is gone.
  HotkeyEventDefinition d = Definition("", "", "", false, 9);
  ASSERT_TRUE(HotkeyEventEditorFile::OpenHotkeyEvent(library, "Coloured", d));
  EXPECT_EQ(d.SelectedMarkerColor, 0);

  // "Cancel" to the replace question saves nothing.
  responder->shown.clear();
  responder->files.push_back(InEvents("Coloured"));
  responder->answers = {"Cancel"};
  EXPECT_FALSE(HotkeyEventEditorFile::CreateHotkeyEvent(library, Definition("Other", "", "x", false)));
  EXPECT_EQ(ShownWindows(), QStringList{"ReplaceFileQuestion"});
  EXPECT_EQ(testsupport::ReadFile(saved), "QRVNHotkeySequenceV1\rMainStage\rConcert\r<command>d\rYes\r");
  EXPECT_EQ(timeCodeListUpdates.size(), 1u);
}

TEST_F(HotkeyLibraryTest, ACancelledDialogSavesNothing) {
  const QStringList before = EventFiles();
  responder->files.push_back(std::nullopt);
  EXPECT_FALSE(HotkeyEventEditorFile::CreateHotkeyEvent(library, Definition("Player", "", "a", false)));
  EXPECT_EQ(EventFiles(), before);
  EXPECT_EQ(listRebuilds, 0);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(HotkeyLibraryTest, ValuesAndNamesWithTabsOrLineEndsAreRefused) {
  const struct {
    HotkeyEventDefinition d;
    const char* chosen;  // nullptr: refused before the dialog
    const char* small;
  } cases[] = {
      {Definition("Pla\tyer", "", "a", false), nullptr, "The application may not contain a tab or a line break."},
      {Definition("Player", "Main\r", "a", false), nullptr, "The window title may not contain a tab or a line break."},
      {Definition("Player", "", "a\nb", false), nullptr, "The key text may not contain a tab or a line break."},
      {Definition("Player", "", "a", false), "Two\tParts", "The name may not contain a tab or a line break."},
      {Definition("Player", "", "a", false), "Two\nLines.htk", "The name may not contain a tab or a line break."},
  };
  const QStringList before = EventFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.small);
    responder->shown.clear();
    responder->fileRequests.clear();
    if (c.chosen) responder->files.push_back(InEvents(c.chosen));
    EXPECT_FALSE(HotkeyEventEditorFile::CreateHotkeyEvent(library, c.d));
    EXPECT_EQ(responder->fileRequests.size(), c.chosen ? 1u : 0u);
    EXPECT_EQ(ShownTexts(), (QStringList{"Could not save the Hotkey event.", c.small}));
  }
  EXPECT_EQ(EventFiles(), before);
  EXPECT_EQ(listRebuilds, 0);
}

TEST_F(HotkeyLibraryTest, AFailedSaveKeepsTheOldFileAndStops) {
  const QByteArray old = testsupport::ReadFile(InEvents("Coloured.htk"));
  {
    testsupport::FileSizeLimit limit(10);
    responder->files.push_back(InEvents("Coloured.htk"));
    EXPECT_FALSE(HotkeyEventEditorFile::CreateHotkeyEvent(library, Definition("A much longer application name", "", "x", false)));
  }
  responder->files.push_back(QDir(testsupport::TestHome()).filePath("No Such Folder/Intro"));
  EXPECT_FALSE(HotkeyEventEditorFile::CreateHotkeyEvent(library, Definition("Player", "", "x", false)));

  EXPECT_EQ(testsupport::ReadFile(InEvents("Coloured.htk")), old);
  EXPECT_EQ(listRebuilds, 0);
  EXPECT_TRUE(timeCodeListUpdates.empty());
  const QStringList texts = ShownTexts();
  ASSERT_EQ(texts.size(), 4) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts[0], "Could not write the file Coloured.htk to disk.");
  EXPECT_EQ(texts[2], "Could not write the file Intro to disk.");
  for (int i : {1, 3})
    EXPECT_TRUE(texts[i].startsWith(QLatin1String("Check the disk storage media."))) << texts[i].toStdString();
}
