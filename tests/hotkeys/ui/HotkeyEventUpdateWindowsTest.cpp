// The user's side of carrying a re-saved hotkey event into the sequences:
// the questions in the event question window and the one message that names
// the saved sequences that could not be updated.
#include "hotkeys/ui/HotkeyEventUpdateWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <string>

#include "app/PrefsStore.h"
#include "hotkeys/HotkeyEventFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "hotkeys/HotkeySequenceSchema.h"
#include "platform/FolderItem.h"
#include "tests/hotkeys/EventUpdateFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "timeline/TimelineRows.h"

using platform::FolderItem;
using namespace eventupdatefixture;

namespace {

const QByteArray kUses = "Next Slide\t00:00:01:500\t1.5\tKeynote\t<right>\tYes\tShow Window\t3\r";
const QByteArray kRefreshed = "Next Slide\t00:00:01:500\t1.5\tPresenter\t<page down>\tNo\tSlides\t12\t\r";
const QString kSavedQuestion =
    QStringLiteral("Would you like to update all occurences of this event in all of the saved sequences?");

class HotkeyEventUpdateWindowsTest : public eventupdatefixture::HotkeyEventUpdateFixture {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    HotkeyEventUpdateFixture::SetUp();
  }

  static QStringList EventArray() { return HotkeyEventUpdate::CreateEventArray("Next Slide.htk", NewValues()); }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

}  // namespace

TEST_F(HotkeyEventUpdateWindowsTest, OneFileThatCannotBeUpdatedIsNamedWithTheReasonAfterTheOthers) {
  QByteArray big = kUses;
  for (int i = 0; i < 40; ++i) big += "Intro Lights\t00:01:02:034\t62.034\tLight Desk\t<command>1\tNo\t\t0\r";
  const QString a = Sequence("A.hks", kUses);
  const QString b = Sequence("B Big.hks", big);
  const QString c = Sequence("C.hks", kUses);
  responder->answers = {"Update"};
  HotkeyEventUpdate::SavedSequencesResult result;
  {
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(big.size()));
    result = HotkeyEventUpdateWindows::UpdateEventInAllSavedSequences(EventArray());
  }
  EXPECT_EQ(testsupport::ReadFile(a), kRefreshed);
  EXPECT_EQ(testsupport::ReadFile(b), big);
  EXPECT_EQ(testsupport::ReadFile(c), kRefreshed);  // updated after the failure, before the message
  ASSERT_EQ(responder->shown.size(), 2u);
  EXPECT_EQ(responder->shown[0].window, "AlertReplaceEvent");
  EXPECT_EQ(responder->shown[0].texts, QStringList{kSavedQuestion});
  EXPECT_EQ(responder->shown[1].window, "GeneralAlertBox");
  ASSERT_EQ(responder->shown[1].texts.size(), 2);
  EXPECT_EQ(responder->shown[1].texts[0], "Could not update the hotkey sequence file B Big.hks.");
  EXPECT_EQ(responder->shown[1].texts[1], "A disk error has occurred.\n" + result.LastReason);
  EXPECT_FALSE(result.LastReason.isEmpty());
}

TEST_F(HotkeyEventUpdateWindowsTest, SeveralFailuresAreNamedInOneMessage) {
  const QString a = Sequence("A.hks", kUses);
  // A link to nothing is listed but cannot be read.
  ASSERT_TRUE(QFile::link(QDir(sequences.Path()).filePath("Nowhere/x.hks"),
                          QDir(sequences.Path()).filePath("Broken.hks")));
  const QString c = Sequence("C.hks", kUses);
  responder->answers = {"Update"};
  {
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(kUses.size()));
    HotkeyEventUpdateWindows::UpdateEventInAllSavedSequences(EventArray());
  }
  EXPECT_EQ(testsupport::ReadFile(a), kUses);
  EXPECT_EQ(responder->ShownTexts(), (QStringList{kSavedQuestion, "Could not update 3 hotkey sequence files.",
                                                  "They were left as they were: A.hks, Broken.hks, C.hks."}));
}

// A sequence named in Latin-1 by another system is neither read nor
// updated; the message after the update says so.
TEST_F(HotkeyEventUpdateWindowsTest, ASequenceWhoseNameCannotBeReadIsCountedInTheMessage) {
  const QString a = Sequence("A.hks", kUses);
  const std::string raw = QFile::encodeName(sequences.Path()).toStdString() + "/Caf\xe9.hks";
  std::FILE* f = std::fopen(raw.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(kUses.constData(), 1, size_t(kUses.size()), f);
  std::fclose(f);
  responder->answers = {"Update"};
  HotkeyEventUpdateWindows::UpdateEventInAllSavedSequences(EventArray());
  EXPECT_EQ(testsupport::ReadFile(a), kRefreshed);
  EXPECT_EQ(responder->ShownTexts(), (QStringList{kSavedQuestion, "Could not update every hotkey sequence file.",
                                                  "1 file was left out because its name cannot be read."}));
}

TEST_F(HotkeyEventUpdateWindowsTest, CancelUpdatesNothingAndTellsNothingMore) {
  const QString a = Sequence("A.hks", kUses);
  responder->answers = {"Cancel"};
  EXPECT_FALSE(HotkeyEventUpdateWindows::UpdateEventInAllSavedSequences(EventArray()).Accepted);
  EXPECT_EQ(testsupport::ReadFile(a), kUses);
  EXPECT_EQ(responder->ShownTexts(), QStringList{kSavedQuestion});
}

TEST_F(HotkeyEventUpdateWindowsTest, TheOpenSequenceIsAskedInTheEventQuestionWindow) {
  const FolderItem file(testsupport::WriteFile("Hotkey Events/Next Slide.htk",
                                               "QRVNHotkeySequenceV1\rPresenter\rSlides\r<page down>\rNo\r"));
  timeline::TimelineRows rows(HotkeySequenceSchema::Rows());
  rows.Load({{"Next Slide", "00:00:01:500", "1.5", "Keynote", "<right>", "Yes", "Show Window", "3"}});
  responder->answers = {"Update"};
  ASSERT_TRUE(HotkeyEventUpdateWindows::UpdateEventInTimeCodeList(rows, file, 9));
  EXPECT_EQ(rows.Cell(0, HotkeySequenceRow::ApplicationField), "Presenter");
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "AlertReplaceEvent");
  EXPECT_EQ(responder->shown[0].texts, QStringList{HotkeyEventUpdate::Kind().OpenRowsQuestion});
  EXPECT_EQ(responder->shown[0].buttons, (QStringList{"Cancel", "Update"}));
}

// The event row a save over the event's file gives, taken by the window
// layer's update, carries the event into every saved sequence.
TEST_F(HotkeyEventUpdateWindowsTest, ReSavingAnEventFromTheLibraryUpdatesTheSavedSequences) {
  testsupport::WriteFile("Hotkey Events/Next Slide.htk", "QRVNHotkeySequenceV1\rKeynote\rShow Window\r<right>\rYes\r");
  const QString show = Sequence("Show.hks", kUses);
  const QString other = Sequence("Other.hks", kUses + "Intro\t\t\t\t\t\t\t\r");
  HotkeyEventLibrary library;
  const timeline::SavedEvent saved =
      library.SaveEventTo(FolderItem(QDir(events.Path()).filePath("Next Slide.htk")), NewValues(), true);
  ASSERT_TRUE(saved.outcome.IsWritten());
  ASSERT_TRUE(saved.replaced);
  ASSERT_TRUE(saved.eventRow);
  responder->answers = {"Update"};
  HotkeyEventUpdateWindows::UpdateEventInAllSavedSequences(*saved.eventRow);
  EXPECT_EQ(testsupport::ReadFile(show), kRefreshed);
  EXPECT_TRUE(testsupport::ReadFile(other).startsWith(kRefreshed));
  EXPECT_EQ(responder->ShownTexts(), QStringList{kSavedQuestion});
}
