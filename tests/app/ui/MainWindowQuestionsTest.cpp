// The file questions tied to the main window, asked while there is none.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/GlobalState.h"
#include "app/ui/MainWindowQuestions.h"
#include "app/ui/QuestionWindows.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

class MainWindowQuestionsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Dialogs::SetAlertSound([] {}); }
};

TEST_F(MainWindowQuestionsTest, QuestionsWithoutMainWindowAnswerWithoutWritingAnything) {
  // The null answers below hold just while no playlist editor exists, so one left over from
  // elsewhere stops the test here with a clear cause.
  ASSERT_TRUE(GlobalMethods::PlayListEditor.isNull());
  auto responder = testsupport::ScriptedResponder::Install();
  const FileReplaceAnswers none = MainWindowReplaceAnswers();
  EXPECT_EQ(none.useSubstitute, nullptr);
  EXPECT_EQ(none.substituteAll, nullptr);
  EXPECT_EQ(none.manual, nullptr);

  // One answer for each of the three boxes shown below. The file is written first, so that a file
  // question has a real path to hand back.
  responder->answers = {"OK for All", "OK", "Delete"};
  responder->files = {testsupport::WriteFile("a.mp3", "x")};
  AlertReplaceFile replace(MainWindowReplaceAnswers());
  EXPECT_EQ(platform::Dialogs::ShowModal(replace), QDialog::Accepted);
  ManualReplaceFile manual(MainWindowReplaceAnswers());
  EXPECT_EQ(platform::Dialogs::ShowModal(manual), QDialog::Accepted);
  AlertDeletePlaylist remove(MainWindowPlaylistLibrary());
  // With no main window there is no playlist name to quote, so the quotes stand empty.
  EXPECT_EQ(remove.StaticText1->text(), "Are you sure you want to delete playlist \"\"?");
  platform::Dialogs::ShowModal(remove);
  // Three ShowModal calls give three boxes, which shows that fetching the answers asks nothing by
  // itself.
  EXPECT_EQ(responder->shown.size(), 3u);
}

}  // namespace
