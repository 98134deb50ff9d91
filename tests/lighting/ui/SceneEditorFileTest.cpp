// Saving a scene through the save dialog: the extension, the replace
// question, refused names, a failed write and what the save gives the
// editor to act on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "lighting/SceneFile.h"
#include "lighting/ui/SceneEditorFile.h"
#include "platform/FolderItem.h"
#include "tests/lighting/SceneFileFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

using platform::FolderItem;
using namespace scenefixture;

namespace {

class SceneSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    folder = FolderItem(QDir(testsupport::TestHome()).filePath("Scenes"));
    QDir().mkpath(folder.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("LightSceneFolder"), folder);
  }
  QString InScenes(const QString& name) const { return QDir(folder.Path()).filePath(name); }
  QStringList FilesInScenes() const { return QDir(folder.Path()).entryList(QDir::Files); }
  QStringList ShownTexts() const { return responder->ShownTexts(); }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
};

TEST_F(SceneSaveTest, ATypedNameGetsTheExtensionAndASecondSaveReplacesIt) {
  responder->files.push_back(InScenes("Wash"));
  timeline::SavedEvent saved = SceneEditorFile::SaveWithDialog(WashScene());
  ASSERT_TRUE(saved.outcome.IsWritten());
  EXPECT_EQ(saved.file, FolderItem(InScenes("Wash.scn")));
  EXPECT_FALSE(saved.replaced);
  EXPECT_EQ(saved.eventRow, SceneFile::CreateEventArray("Wash.scn", WashScene()));
  EXPECT_EQ(FilesInScenes(), QStringList{"Wash.scn"});
  EXPECT_EQ(testsupport::ReadFile(InScenes("Wash.scn")), testsupport::ReadFile(Fixture("Wash.scn")));
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].suggestedName, "New Scene.scn");
  EXPECT_EQ(responder->fileRequests[0].startFolder, folder.Path());
  EXPECT_EQ(responder->fileRequests[0].filter, "SceneFile");

  // Saving over it (the dialog asked about the name as typed, the longer name
  // is asked about here): the update offers follow.
  SceneFile::Scene changed = WashScene();
  changed.Color = 2;
  responder->files.push_back(InScenes("Wash"));
  responder->answers.push_back(QStringLiteral("Replace"));
  saved = SceneEditorFile::SaveWithDialog(changed);
  ASSERT_TRUE(saved.outcome.IsWritten());
  EXPECT_TRUE(saved.replaced);
  EXPECT_EQ(SceneFile::Read(saved.file)->Content.Color, 2);
  // The saved light shows are offered the scene as written.
  ASSERT_TRUE(saved.eventRow);
  EXPECT_EQ(saved.eventRow->value(0), "Wash");
  EXPECT_EQ(saved.eventRow, SceneFile::CreateEventArray("Wash.scn", changed));

  // A name ending in the extension in capitals stays as it is.
  responder->files.push_back(InScenes("Blue.SCN"));
  saved = SceneEditorFile::SaveWithDialog(changed);
  ASSERT_TRUE(saved.outcome.IsWritten());
  EXPECT_EQ(saved.file.Name(), "Blue.SCN");
  EXPECT_FALSE(saved.replaced);
  EXPECT_EQ(FilesInScenes(), (QStringList{"Blue.SCN", "Wash.scn"}));
}

TEST_F(SceneSaveTest, CancelAndUnusableNamesWriteNothing) {
  responder->files.push_back(std::nullopt);
  EXPECT_TRUE(SceneEditorFile::SaveWithDialog(WashScene()).outcome.IsCancelled());
  EXPECT_TRUE(responder->shown.empty());

  responder->files.push_back(InScenes("Red,Blue"));
  EXPECT_TRUE(SceneEditorFile::SaveWithDialog(WashScene()).outcome.IsRefused());
  EXPECT_EQ(ShownTexts(), (QStringList{"The name Red,Blue cannot be used for a scene.",
                                       "A scene name cannot contain a comma, a tab or a line break."}));

  // Replacing the longer name declined.
  testsupport::WriteFile("Scenes/Wash.scn", "Channels=32\n");
  responder->files.push_back(InScenes("Wash"));
  responder->answers.push_back(QStringLiteral("Cancel"));
  const timeline::SavedEvent declined = SceneEditorFile::SaveWithDialog(WashScene());
  EXPECT_TRUE(declined.outcome.IsCancelled());
  EXPECT_FALSE(declined.replaced);
  EXPECT_EQ(testsupport::ReadFile(InScenes("Wash.scn")), "Channels=32\n");
  EXPECT_EQ(FilesInScenes(), QStringList{"Wash.scn"});
}

// A write that fails part-way is reported as one that cannot create the file,
// and the scene that was there stays.
TEST_F(SceneSaveTest, AFailedWriteIsReportedAndKeepsTheOldScene) {
  const QString old = testsupport::WriteFile("Scenes/Wash.scn", "Channels=32\n");
  responder->files.push_back(InScenes("Wash.scn"));
  {
    testsupport::FileSizeLimit limit(64);
    const timeline::SavedEvent failed = SceneEditorFile::SaveWithDialog(WashScene());
    EXPECT_TRUE(failed.outcome.IsFailed());
    EXPECT_FALSE(failed.replaced);
  }
  EXPECT_EQ(testsupport::ReadFile(old), "Channels=32\n");
  const QStringList texts = ShownTexts();
  ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts[0], "Could not write the file Wash.scn to disk.");
  EXPECT_TRUE(texts[1].startsWith(QLatin1String("Check the disk storage media."))) << texts[1].toStdString();
}

}  // namespace
