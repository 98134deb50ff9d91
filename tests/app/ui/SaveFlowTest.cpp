// The one save through a dialog that every editor uses: the order of its
// steps (dialog, refused name, extension and replace question, write, one
// message), what it tells the caller, and the damaged-file message.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/ui/SaveFlow.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

using platform::FolderItem;
using platform::SaveOutcome;

namespace {

// Tests queue their dialog results in responder->files and button presses in responder->answers
// before the save, then check responder->shown and written afterwards.
class SaveFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    folder = FolderItem(QDir(testsupport::TestHome()).filePath("Docs"));
    QDir().mkpath(folder.Path());
  }

  QString InDocs(const QString& name) const { return QDir(folder.Path()).filePath(name); }

  // A request that writes "new" and records the files it was asked to write.
  SaveFlow::Request Request() {
    SaveFlow::Request request;
    request.startFolder = folder.Path();
    request.suggestedName = QStringLiteral("Untitled.doc");
    request.fileType = QStringLiteral("Document");
    request.extension = QStringLiteral(".doc");
    // The lambda captures the fixture, so a request must not outlive its test. The name is
    // recorded before the file is opened, so a write that fails still appears in written.
    request.write = [this](const SaveFlow::Target& target) {
      written.push_back(target.file.Name());
      QFile file(target.file.Path());
      if (!file.open(QIODevice::WriteOnly)) return SaveOutcome::Failed(file.errorString());
      file.write("new");
      return SaveOutcome::Written();
    };
    // The text is built from target.chosen, the name before the extension goes on: choosing
    // "Report" gives "Could not save Report." although the file tried is "Report.doc".
    request.failure = [](const SaveFlow::Target& target) {
      return SaveFlow::Message{QStringLiteral("Could not save ") + target.chosen.Name() + QStringLiteral("."),
                               QStringLiteral("A disk error has occurred.")};
    };
    return request;
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
  QStringList written;
};

TEST_F(SaveFlowTest, TheExtensionGoesOnFirstAndTheQuestionIsAboutTheFinalName) {
  testsupport::WriteFile("Docs/Taken.doc", "old");
  const struct {
    const char* chosen;
    const char* answer;  // to the replace question, "" when none is asked
    const char* file;    // written, "" for none
    SaveOutcome::Kind kind;
    // chosenExisted is about the name as picked, replaced about the final file. Picking "Taken"
    // and answering "Replace" gives false and true: no file "Taken" exists, but "Taken.doc" does.
    bool chosenExisted, replaced;
  } cases[] = {
      {"Fresh", "", "Fresh.doc", SaveOutcome::Kind::Written, false, false},
      {"Fresh.DOC", "", "Fresh.DOC", SaveOutcome::Kind::Written, false, false},
      {"Fresh.doc.txt", "", "Fresh.doc.txt.doc", SaveOutcome::Kind::Written, false, false},
      // The dialog asked about "Taken.doc" itself: no second question.
      {"Taken.doc", "", "Taken.doc", SaveOutcome::Kind::Written, true, true},
      // The longer name is taken: asked about it.
      {"Taken", "Cancel", "", SaveOutcome::Kind::Cancelled, false, false},
      {"Taken", "Replace", "Taken.doc", SaveOutcome::Kind::Written, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // Earlier rows change the folder: a write leaves "new" in its file, and the first row creates
    // Fresh.doc. Without the removal, "Fresh.DOC" would count as existing on a file system that
    // ignores case.
    testsupport::WriteFile("Docs/Taken.doc", "old");
    QFile::remove(InDocs("Fresh.doc"));
    responder->shown.clear();
    written.clear();
    responder->files.push_back(InDocs(c.chosen));
    // An answer is queued just for the rows that expect a question, so the script holds nothing
    // left over for a later row.
    if (*c.answer) responder->answers.push_back(c.answer);
    const SaveFlow::Result result = SaveFlow::SaveWithDialog(Request());
    EXPECT_EQ(result.outcome.kind, c.kind);
    EXPECT_EQ(written, *c.file ? QStringList{c.file} : QStringList{});
    EXPECT_EQ(responder->shown.size(), *c.answer ? 1u : 0u);
    if (*c.answer) {
      EXPECT_EQ(responder->shown[0].window, "ReplaceFileQuestion");
    }
    // The cancelled row has no file, so its target and its two flags are not compared.
    if (*c.file) {
      EXPECT_EQ(result.target.file, FolderItem(InDocs(c.file)));
      EXPECT_EQ(result.target.chosenExisted, c.chosenExisted);
      EXPECT_EQ(result.target.replaced, c.replaced);
    }
  }
  // An assertion that ends the test, because front() on an empty container is undefined.
  ASSERT_FALSE(responder->fileRequests.empty());
  const auto& request = responder->fileRequests.front();
  EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(request.startFolder, folder.Path());
  EXPECT_EQ(request.suggestedName, "Untitled.doc");
  EXPECT_EQ(request.filter, "Document");
}

TEST_F(SaveFlowTest, ACancelledDialogOrARefusedNameWritesNothing) {
  // An empty optional plays the user cancelling the dialog. The result is then Cancelled, with a
  // null chosen item and no message.
  responder->files.push_back(std::nullopt);
  SaveFlow::Result result = SaveFlow::SaveWithDialog(Request());
  EXPECT_TRUE(result.outcome.IsCancelled());
  EXPECT_TRUE(result.target.chosen.IsNull());
  EXPECT_TRUE(responder->shown.empty());

  SaveFlow::Request request = Request();
  // Returning nullopt accepts the name; returning a message refuses it. The message's second text
  // also becomes the reason of the Refused outcome, here "No commas."
  request.refuseName = [](const FolderItem& chosen) -> std::optional<SaveFlow::Message> {
    if (!chosen.Name().contains(QLatin1Char(','))) return std::nullopt;
    return SaveFlow::Message{QStringLiteral("Could not save the document."), QStringLiteral("No commas.")};
  };
  responder->files.push_back(InDocs("A,B"));
  result = SaveFlow::SaveWithDialog(request);
  EXPECT_EQ(result.outcome, SaveOutcome::Refused("No commas."));
  EXPECT_EQ(responder->ShownTexts(), (QStringList{"Could not save the document.", "No commas."}));
  EXPECT_TRUE(written.isEmpty());
  // An empty written list shows that the callback did not run; this shows that nothing else left a
  // file in the folder either.
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{});
}

// A failed write is reported once: the document's text, its detail and the
// system's reason under it, about the name chosen or the final one as the
// document's message says.
TEST_F(SaveFlowTest, AFailedWriteIsReportedOnceWithTheReason) {
  // QFile does not create missing parent folders, so opening the file for writing fails and the
  // callback returns Failed with the system's error text.
  responder->files.push_back(QDir(testsupport::TestHome()).filePath("No Such Folder/Report"));
  const SaveFlow::Result result = SaveFlow::SaveWithDialog(Request());
  EXPECT_TRUE(result.outcome.IsFailed());
  EXPECT_EQ(written, QStringList{"Report.doc"});
  const QStringList texts = responder->ShownTexts();
  // The size must hold before texts[0] and texts[1] are read.
  ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts[0], "Could not save Report.");
  EXPECT_EQ(texts[1], "A disk error has occurred.\n" + result.outcome.reason);
  EXPECT_FALSE(result.outcome.reason.isEmpty());
}

TEST_F(SaveFlowTest, OutcomesAreReportedByKindAndTheDamagedFileMessageIsOne) {
  const SaveFlow::Message message{QStringLiteral("Could not save the file."), QStringLiteral("A disk error has occurred.")};
  // The return value tells the caller whether the save went through: true for Written, false for
  // the other kinds. Written and Cancelled show no message.
  EXPECT_TRUE(SaveFlow::ReportOutcome(SaveOutcome::Written(), message));
  EXPECT_FALSE(SaveFlow::ReportOutcome(SaveOutcome::Cancelled(), message));
  EXPECT_TRUE(responder->shown.empty());
  // With an empty reason the detail stands alone, with no line break after it.
  EXPECT_FALSE(SaveFlow::ReportOutcome(SaveOutcome::Failed(QString()), message));
  EXPECT_FALSE(SaveFlow::ReportOutcome(SaveOutcome::Failed("Permission denied"), message));
  // A refusal's reason takes the place of the message's detail, so "A disk error has occurred." is
  // not shown.
  EXPECT_FALSE(SaveFlow::ReportOutcome(SaveOutcome::Refused("The name is too long."), message));
  SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the file Gig.lsh."));
  // Four messages of two texts each, in the order of the calls: Failed without a reason, Failed
  // with one, Refused, then the damaged file.
  EXPECT_EQ(responder->ShownTexts(),
            (QStringList{"Could not save the file.", "A disk error has occurred.", "Could not save the file.",
                         "A disk error has occurred.\nPermission denied", "Could not save the file.",
                         "The name is too long.", "Could not open the file Gig.lsh.",
                         "The file is either damaged, missing, or of the wrong format."}));
}

}  // namespace
