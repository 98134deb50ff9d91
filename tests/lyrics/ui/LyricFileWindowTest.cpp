// The lyrics editor's opening and closing as the window runs them: the
// messages for a file that cannot be read and for a write or delete that
// fails or is refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "app/PrefsStore.h"
#include "lyrics/LyricEditorFile.h"
#include "lyrics/ui/LyricFileWindow.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricRichText.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "tests/lyrics/LyricEditorFileFixture.h"
#include "tests/lyrics/ui/LyricWindowFolder.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;
using namespace lyricfixture;

namespace {

class LyricEditorFileTest : public LyricEditorFileFixture<testsupport::LyricWindowFolderTest> {};

}  // namespace

TEST_F(LyricEditorFileTest, AFileThatCannotBeReadIsReportedAndOpensEmpty) {
  PutUnreadable("Song.ly4");
  Put({{"Song.lyr", FixtureBytes("older/Seven.lyr")}});
  LyricEditorFile editor;
  // The older file is not sought: the version-4 file was found.
  EXPECT_EQ(LyricFileWindow::OpenLyrics(editor, "Song"), Rows{});
  EXPECT_EQ(editor.LyricFileName(), "Song.ly4");
  EXPECT_EQ(ShownTexts(), kCannotOpen);
  EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");

  // An older file that cannot be read is named in the alert; the editor still
  // saves as version 4.
  QDir(folder.Path()).removeRecursively();
  ASSERT_TRUE(folder.CreateAsFolder());
  PutUnreadable("Song.lyr");
  responder->shown.clear();
  EXPECT_EQ(LyricFileWindow::OpenLyrics(editor, "Song"), Rows{});
  EXPECT_EQ(editor.LyricFileName(), "Song.ly4");
  EXPECT_EQ(ShownTexts(), (QStringList{"Could not open the lyrics file Song.lyr.", kCannotOpen[1]}));
}

// What the editor says when it opens a version-4 file it cannot read whole.
TEST_F(LyricEditorFileTest, AFileReadOnlyInPartIsToldWithTheRowsItGave) {
  const QString damaged = "The lyrics file Song.ly4 is damaged.";
  const QString stays = "; the file stays as it is unless you save changes over it.";
  const struct {
    const char* name;
    QByteArray bytes;
    QStringList shown;
  } cases[] = {
      {"cut after five rows", FixtureBytes("v4/CutInARow.ly4"), {damaged, "Only its first 5 rows could be read" + stays}},
      {"cut after one row", kVersion4.left(kVersion4.indexOf("{\\rtf1 doc") + 6),
       {damaged, "Only its first row could be read" + stays}},
      {"cut in the first row", "Version<\t>4<\t><rs>{\\rtf1 ha", {damaged, "None of its rows could be read" + stays}},
      {"no lyric file", "Version<\t>4<\t><rs>a<\t>later<\t>1<\t>0<rs>", kCannotOpen},
      {"whole", kVersion4, {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder.Path()).removeRecursively();
    ASSERT_TRUE(folder.CreateAsFolder());
    Put("Song.ly4", c.bytes);
    responder->shown.clear();
    LyricEditorFile editor;
    LyricFileWindow::OpenLyrics(editor, "Song");
    EXPECT_EQ(ShownTexts(), c.shown);
  }
}

// --- closing --------------------------------------------------------------------

TEST_F(LyricEditorFileTest, TheUnreadableFileIsWrittenOnlyWhenRowsWereAddedAndSaveAnswered) {
  PutUnreadable("Song.ly4");
  LyricEditorFile editor;
  EXPECT_EQ(LyricFileWindow::OpenLyrics(editor, "Song"), Rows{});
  ASSERT_EQ(ShownTexts(), kCannotOpen);
  EXPECT_EQ(LyricFileWindow::LyricEditorQuit(editor, {}), (Result{Outcome::Kept, true}));
  EXPECT_TRUE(QFileInfo(PathOf("Song.ly4")).isSymLink());

  // Rows over the file that could not be read: only after the question.
  const Rows rows{{"{\\rtf1 timed}", "00:00:01:000", "1", "2"}};
  responder->shown.clear();
  responder->answers = {"Save"};
  EXPECT_EQ(LyricFileWindow::LyricEditorQuit(editor, rows), (Result{Outcome::Saved, true}));
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "SaveChangesQuestion");
  EXPECT_EQ(ShownTexts(), LyricFileWindow::OverwriteQuestionTexts("Song.ly4"));
  EXPECT_EQ(Bytes("Song.ly4"), LyricFile::Version4Text(rows)->toUtf8());
  // What was saved is the user's and may now be deleted.
  EXPECT_EQ(LyricFileWindow::LyricEditorQuit(editor, {}), (Result{Outcome::Emptied, true}));
  EXPECT_TRUE(Contents().empty());
}

TEST_F(LyricEditorFileTest, AFailedSaveKeepsTheWindowOpen) {
  const Rows rows{{"{\\rtf1 a line long enough to pass the size limit}", "00:00:01:000", "1", "3"}};

  // A folder in the way of the file.
  ASSERT_TRUE(folder.Child("Song.ly4").CreateAsFolder());
  LyricEditorFile editor;
  EXPECT_EQ(LyricFileWindow::OpenLyrics(editor, "Song"), Rows{});
  EXPECT_EQ(LyricFileWindow::LyricEditorQuit(editor, rows), (Result{Outcome::Failed, false}));
  QStringList texts = ShownTexts();
  ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts[0], "Could not save the lyric file.");
  // The system's reason follows on a line of its own.
  EXPECT_TRUE(texts[1].startsWith("A disk error has occurred.\n")) << texts[1].toStdString();
  EXPECT_TRUE(folder.Child("Song.ly4").IsFolder());

  ASSERT_TRUE(QDir(PathOf("Song.ly4")).removeRecursively());
  responder->shown.clear();
  EXPECT_EQ(LyricFileWindow::LyricEditorQuit(editor, rows), (Result{Outcome::Saved, true}));
  EXPECT_EQ(Bytes("Song.ly4"), LyricFile::Version4Text(rows)->toUtf8());
  EXPECT_TRUE(responder->shown.empty());

  // A disk that cuts the write short: the loaded file stays as it was.
  Put({{"Song.ly4", kVersion4}});
  LyricEditorFile loaded;
  ASSERT_EQ(LyricFileWindow::OpenLyrics(loaded, "Song"), kVersion4Rows);
  responder->shown.clear();
  {
    testsupport::FileSizeLimit limit(40);
    EXPECT_EQ(LyricFileWindow::LyricEditorQuit(loaded, rows), (Result{Outcome::Failed, false}));
  }
  EXPECT_EQ(Bytes("Song.ly4"), kVersion4);
  texts = ShownTexts();
  ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts[0], "Could not save the lyric file.");
  EXPECT_TRUE(texts[1].startsWith("A disk error has occurred.")) << texts[1].toStdString();
}

TEST_F(LyricEditorFileTest, AFailedDeleteKeepsTheWindowOpen) {
  Put({{"Song.ly4", kVersion4}});
  LyricEditorFile editor;
  ASSERT_EQ(LyricFileWindow::OpenLyrics(editor, "Song"), kVersion4Rows);
  // Something that cannot be deleted has taken the file's place.
  ASSERT_TRUE(QFile::remove(PathOf("Song.ly4")));
  Put({{"Song.ly4/inside", "x"}});
  EXPECT_EQ(LyricFileWindow::LyricEditorQuit(editor, {}), (Result{Outcome::Failed, false}));
  EXPECT_EQ(ShownTexts(), (QStringList{"Could not save the lyric file.", "A disk error has occurred."}));
  EXPECT_EQ(testsupport::ReadFile(PathOf("Song.ly4") + "/inside"), "x");
}

TEST_F(LyricEditorFileTest, ATitleThatIsNoFileNameIsRefused) {
  Put({{"AC.ly4", kVersion4}});
  testsupport::WriteFile("DC.ly4", "outside");
  LyricEditorFile editor;
  EXPECT_EQ(LyricFileWindow::OpenLyrics(editor, "AC/DC"), Rows{});
  // Nothing could ever be saved under that name, so the window may close.
  EXPECT_EQ(LyricFileWindow::LyricEditorQuit(editor, Rows{{"{\\rtf1 a}", "00:00:01:000", "1", "0"}}), (Result{Outcome::Failed, true}));
  ASSERT_EQ(ShownTexts().size(), 2);
  EXPECT_EQ(ShownTexts()[0], "Could not save the lyric file.");
  EXPECT_TRUE(ShownTexts()[1].contains("\"AC/DC\"")) << ShownTexts()[1].toStdString();
  EXPECT_EQ(Contents(), (Files{{"AC.ly4", kVersion4}}));
  EXPECT_EQ(testsupport::ReadFile(QDir(testsupport::TestHome()).filePath("DC.ly4")), "outside");

  responder->shown.clear();
  EXPECT_EQ(LyricFileWindow::LyricEditorQuit(editor, {}), (Result{Outcome::Emptied, true}));
  EXPECT_EQ(Contents(), (Files{{"AC.ly4", kVersion4}}));
  EXPECT_TRUE(responder->shown.empty());
}

// One message for every lyric save that did not happen: the reason under
// "A disk error has occurred.", or a refusal's own words.
TEST_F(LyricEditorFileTest, ASaveThatDidNotHappenIsReportedOnce) {
  EXPECT_TRUE(LyricFileWindow::ReportSave(platform::SaveOutcome::Written()));
  EXPECT_FALSE(LyricFileWindow::ReportSave(platform::SaveOutcome::Failed("No space left on device")));
  EXPECT_FALSE(LyricFileWindow::ReportSave(platform::SaveOutcome::Refused("Lyric row 2 holds a separator.")));
  EXPECT_EQ(ShownTexts(), (QStringList{"Could not save the lyric file.",
                                       "A disk error has occurred.\nNo space left on device",
                                       "Could not save the lyric file.", "Lyric row 2 holds a separator."}));
}
