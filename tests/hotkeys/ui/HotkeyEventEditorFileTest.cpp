// The hotkey events editor's event operations: loading an event into the
// definition and saving the definition as an event file through the save
// dialog, with the replace question, refused values and names, the
// messages, and what the save gives the editor to act on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "hotkeys/HotkeyEventFile.h"
#include "hotkeys/HotkeyEventUpdate.h"
#include "hotkeys/ui/HotkeyEventEditorFile.h"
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
    const timeline::SavedEvent saved = HotkeyEventEditorFile::CreateHotkeyEvent(library, d);
    ASSERT_TRUE(saved.outcome.IsWritten());
    EXPECT_EQ(testsupport::ReadFile(InEvents(c.written)), "QRVNHotkeySequenceV1\rPlayer\rMain\r<space>\rYes\r");
    EXPECT_EQ(saved.file, FolderItem(InEvents(c.written)));
    // No re-save: the editor offers no update.
    EXPECT_FALSE(saved.replaced);
    library.SetupHotkeyList();
    EXPECT_TRUE(library.Events.contains(c.listed));
    EXPECT_TRUE(responder->shown.empty()) << ShownWindows().join(", ").toStdString();  // no update questions
  }
  EXPECT_FALSE(QFile::exists(InEvents("Intro")));
  const auto& request = responder->fileRequests.front();
  EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(request.startFolder, folder.Path());
  EXPECT_EQ(request.suggestedName, "New Event.htk");
  EXPECT_EQ(request.filter, "Hotkey");
}

TEST_F(HotkeyLibraryTest, ASaveCountsAsReSavedOnlyWhenTheWrittenFileExisted) {
  testsupport::WriteFile("Hotkey Events/Fresh", "not an event\r");
  responder->files.push_back(InEvents("Fresh"));
  const timeline::SavedEvent saved =
      HotkeyEventEditorFile::CreateHotkeyEvent(library, Definition("Player", "", "a", false));
  ASSERT_TRUE(saved.outcome.IsWritten());
  EXPECT_EQ(saved.file, FolderItem(InEvents("Fresh.htk")));
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_FALSE(saved.replaced);
  EXPECT_EQ(testsupport::ReadFile(InEvents("Fresh")), "not an event\r");
}

// The updates themselves are the editor's, in order, once the save is done
// (ui/HotkeyEventEditTest and the editors' table in
// tests/timeline/ui/EditorSavedEventTest).
TEST_F(HotkeyLibraryTest, ReSavingAnEventGivesTheSavedFileAndItsEventRow) {
  const QString saved = InEvents("Coloured.htk");
  responder->files.push_back(InEvents("Coloured"));
  responder->answers = {"Replace"};
  const HotkeyEventDefinition values = Definition("MainStage", "Concert", "<command>d", true, 2);
  const timeline::SavedEvent reSaved = HotkeyEventEditorFile::CreateHotkeyEvent(library, values);
  ASSERT_TRUE(reSaved.outcome.IsWritten());
  EXPECT_EQ(testsupport::ReadFile(saved), "QRVNHotkeySequenceV1\rMainStage\rConcert\r<command>d\rYes\r");
  EXPECT_EQ(ShownWindows(), QStringList{"ReplaceFileQuestion"});
  EXPECT_TRUE(reSaved.replaced);
  EXPECT_EQ(reSaved.file, FolderItem(saved));
  EXPECT_EQ(reSaved.eventRow, HotkeyEventUpdate::CreateEventArray("Coloured.htk", values));
  EXPECT_FALSE(QFile::exists(InEvents("Coloured")));

  // Reloaded, the colour line is gone.
  HotkeyEventDefinition d = Definition("", "", "", false, 9);
  ASSERT_TRUE(HotkeyEventEditorFile::OpenHotkeyEvent(library, "Coloured", d));
  EXPECT_EQ(d.SelectedMarkerColor, 0);

  // "Cancel" to the replace question saves nothing.
  responder->shown.clear();
  responder->files.push_back(InEvents("Coloured"));
  responder->answers = {"Cancel"};
  const timeline::SavedEvent cancelled =
      HotkeyEventEditorFile::CreateHotkeyEvent(library, Definition("Other", "", "x", false));
  EXPECT_TRUE(cancelled.outcome.IsCancelled());
  EXPECT_FALSE(cancelled.replaced);
  EXPECT_EQ(ShownWindows(), QStringList{"ReplaceFileQuestion"});
  EXPECT_EQ(testsupport::ReadFile(saved), "QRVNHotkeySequenceV1\rMainStage\rConcert\r<command>d\rYes\r");
}

TEST_F(HotkeyLibraryTest, ACancelledDialogSavesNothing) {
  const QStringList before = EventFiles();
  responder->files.push_back(std::nullopt);
  EXPECT_TRUE(
      HotkeyEventEditorFile::CreateHotkeyEvent(library, Definition("Player", "", "a", false)).outcome.IsCancelled());
  EXPECT_EQ(EventFiles(), before);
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
    const timeline::SavedEvent saved = HotkeyEventEditorFile::CreateHotkeyEvent(library, c.d);
    EXPECT_EQ(saved.outcome, platform::SaveOutcome::Refused(c.small));
    EXPECT_EQ(responder->fileRequests.size(), c.chosen ? 1u : 0u);
    EXPECT_EQ(ShownTexts(), (QStringList{"Could not save the Hotkey event.", c.small}));
  }
  EXPECT_EQ(EventFiles(), before);
}

TEST_F(HotkeyLibraryTest, AFailedSaveKeepsTheOldFileAndStops) {
  const QByteArray old = testsupport::ReadFile(InEvents("Coloured.htk"));
  {
    testsupport::FileSizeLimit limit(10);
    responder->files.push_back(InEvents("Coloured.htk"));
    const timeline::SavedEvent saved =
        HotkeyEventEditorFile::CreateHotkeyEvent(library, Definition("A much longer application name", "", "x", false));
    // Nothing to act on: neither a list to rebuild nor an update to offer.
    EXPECT_TRUE(saved.outcome.IsFailed());
    EXPECT_FALSE(saved.replaced);
  }
  responder->files.push_back(QDir(testsupport::TestHome()).filePath("No Such Folder/Intro"));
  EXPECT_TRUE(
      HotkeyEventEditorFile::CreateHotkeyEvent(library, Definition("Player", "", "x", false)).outcome.IsFailed());

  EXPECT_EQ(testsupport::ReadFile(InEvents("Coloured.htk")), old);
  const QStringList texts = ShownTexts();
  ASSERT_EQ(texts.size(), 4) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts[0], "Could not write the file Coloured.htk to disk.");
  EXPECT_EQ(texts[2], "Could not write the file Intro to disk.");
  for (int i : {1, 3})
    EXPECT_TRUE(texts[i].startsWith(QLatin1String("Check the disk storage media."))) << texts[i].toStdString();
}
