// The repair of a stored file name that no longer leads to a file, as the
// model runs it: the questions it asks through its context (the window layer
// supplies them), in order, with what each is told, and what their answers
// make of the chain. Nothing is shown here.
#include <gtest/gtest.h>

#include <QDir>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

// Plays the user for the repair code. Each callback notes its question in `calls`, then writes the
// scripted answer through the pointers it is handed, so a test reads the order of questions from
// one list. The callbacks capture `this`, and the context points into the fixture, so neither may
// be used after it is gone.
class FileRepairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = testsupport::TestHome();
    lights = FolderItem(home + "/Lightshows");
    lights.CreateAsFolder();
    // The hand-pick question is expected to open in this folder, and the substitutes lie in it
    // too: both come from this preference, not from the place the lost file had.
    PrefsStore::SetPrefFolderItem(QStringLiteral("LightShowFolder"), lights);
    context.answers = FileReplaceAnswers{&use, &all, &manual};
    context.closeFloatingWindows = [this] { calls << "close"; };
    context.reinstateFloatingWindows = [this] { calls << "reinstate"; };
    context.proposeSubstitute = [this](const QString& wanted, const FolderItem& candidate,
                                       const FileReplaceAnswers& answers) {
      calls << "propose " + wanted + " " + QDir(home).relativeFilePath(candidate.Path());
      // The answer goes where the context keeps it.
      EXPECT_EQ(answers.useSubstitute, &use);
      // "Cancel" writes nothing, so a flag left true by an earlier question would still count as
      // consent. Tests that ask repeatedly have to reset the flags themselves.
      if (proposalAnswer == "OK" || proposalAnswer == "OK for All") *answers.useSubstitute = true;
      if (proposalAnswer == "OK for All") *answers.substituteAll = true;
    };
    context.askForReplacement = [this](const QString& message, const FolderItem& folder, const QString& filter,
                                       const FileReplaceAnswers& answers) {
      calls << "ask " + filter + " in " + QDir(home).relativeFilePath(folder.Path());
      messages << message;
      EXPECT_EQ(answers.manual, &manual);
      EXPECT_TRUE(answers.manual->IsNull());  // cleared before the question
      if (!picked.isEmpty()) *answers.manual = FolderItem(home + "/" + picked);
    };
  }

  // The reference is made while the file exists and the file is deleted afterwards, which leaves a
  // well-formed reference that leads nowhere.
  QString Lost(const QString& relative) {
    const FolderItem file(testsupport::WriteFile(relative, "x"));
    const QString reference = MakeSavedFileReference(file);
    file.Delete();
    return reference;
  }

  QString home;
  FolderItem lights;
  bool use = false, all = false;
  FolderItem manual;
  FileRepairContext context;
  QStringList calls, messages;
  QString proposalAnswer;  // "OK", "OK for All" or "Cancel"
  QString picked;          // relative path picked by hand, "" for none
};

}  // namespace

TEST_F(FileRepairTest, TheQuestionsComeInOrderBetweenTheFloatingWindowsAndDecideTheFile) {
  const struct {
    const char* what;
    bool candidate;
    const char* proposal;
    const char* picked;
    QStringList calls;
    const char* expected;  // relative path of the result, "" for none
  } cases[] = {
      {"proposal taken", true, "OK", "", {"close", "propose Encore.lsh Lightshows/Encore.lsh", "reinstate"},
       "Lightshows/Encore.lsh"},
      {"proposal refused, picked by hand", true, "Cancel", "Picked/Other.lsh",
       {"close", "propose Encore.lsh Lightshows/Encore.lsh", "reinstate", "close", "ask Lightshow in Lightshows",
        "reinstate"},
       "Picked/Other.lsh"},
      {"no candidate, given up", false, "OK", "", {"close", "ask Lightshow in Lightshows", "reinstate"}, ""},
  };
  testsupport::WriteFile("Picked/Other.lsh", "x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FolderItem candidate(home + "/Lightshows/Encore.lsh");
    // The candidate from the case before is still on disk, so a case without one has to delete it.
    if (c.candidate)
      testsupport::WriteFile("Lightshows/Encore.lsh", "x");
    else
      candidate.Delete();
    calls.clear();
    messages.clear();
    proposalAnswer = c.proposal;
    picked = c.picked;
    // If `all` stayed true, the next candidate would be taken with no question and the expected
    // calls would not come.
    use = all = false;
    manual = FolderItem(home);  // must be cleared before the question
    bool repaired = false;
    // The lost file is Lost Show.lsh, yet Encore.lsh is what gets proposed: the search goes by the
    // song title passed in, not by the stored file name.
    const FolderItem result =
        ResolveOrRepairFile(Lost("Old/Lost Show.lsh"), FileKindTag::Light, QStringLiteral("Encore"), &repaired, context);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(result, QString(c.expected).isEmpty() ? FolderItem() : FolderItem(home + "/" + c.expected));
    EXPECT_EQ(repaired, !result.IsNull());
    for (const QString& message : messages)
      EXPECT_EQ(message, "Can not find the lightshow for \"Encore\".\n\nWould you like to look for a replacement?");
  }
}

TEST_F(FileRepairTest, OkForAllTakesLaterCandidatesWithoutAsking) {
  testsupport::WriteFile("Lightshows/One.lsh", "x");
  testsupport::WriteFile("Lightshows/Two.lsh", "x");
  proposalAnswer = "OK for All";
  EXPECT_EQ(SubstituteFile("One", FileKindTag::Light, context), FolderItem(home + "/Lightshows/One.lsh"));
  // The consent lives in the fixture's flag, not in the call, which is how it reaches the second
  // SubstituteFile below.
  EXPECT_TRUE(all);
  calls.clear();
  EXPECT_EQ(SubstituteFile("Two", FileKindTag::Light, context), FolderItem(home + "/Lightshows/Two.lsh"));
  // Not even the floating windows are closed and reinstated when there is nothing to ask.
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(FileRepairTest, WithoutQuestionsTheUserIsTakenToGiveUp) {
  testsupport::WriteFile("Lightshows/Encore.lsh", "x");
  // This context has no callbacks. A fitting Encore.lsh lies in the folder, but without an answer
  // it is not taken.
  FileRepairContext silent;
  // Starts as true so that the check below proves the call itself writes false.
  bool repaired = true;
  EXPECT_EQ(ResolveOrRepairFile(Lost("Old/Encore.lsh"), FileKindTag::Light, QStringLiteral("Encore"), &repaired, silent),
            FolderItem());
  EXPECT_FALSE(repaired);
}
