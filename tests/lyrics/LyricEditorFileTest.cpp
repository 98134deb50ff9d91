// The lyrics editor's file side: which rows it opens with and under which
// name, and what its closing writes, deletes or keeps.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <optional>

#include "app/PrefsStore.h"
#include "lyrics/LyricEditorFile.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricRichText.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "tests/lyrics/LyricEditorFileFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lyrics/LyricFolder.h"

using platform::FolderItem;
using namespace lyricfixture;

namespace {

class LyricEditorFileTest : public LyricEditorFileFixture<testsupport::LyricFolderTest> {};

}  // namespace

// --- opening ------------------------------------------------------------------

TEST_F(LyricEditorFileTest, OpensTheSongsFileAndTheNameItSavesUnder) {
  const QByteArray seven = FixtureBytes("older/Seven.lyr");
  ASSERT_NE(SevenRows()[0].Text, Rich("First"));  // the fixture's margins do change
  const struct {
    const char* name;
    Files files;
    QString title;
    Rows rows;
    QString fileName;
  } cases[] = {
      {"version 4: colours kept, plain records made rich", {{"Song.ly4", kVersion4}}, "Song", kVersion4Rows,
       "Song.ly4"},
      {"version 4 before the older file", {{"Song.ly4", kVersion4}, {"Song.lyr", seven}}, "Song", kVersion4Rows,
       "Song.ly4"},
      {"older only: margins converted, no colours", {{"Song.lyr", seven}}, "Song", SevenRows(), "Song.ly4"},
      {"no file", {{"Other.ly4", kVersion4}, {"Song.txt", "x"}}, "Song", {}, "Song.ly4"},
      {"version 4 in other capitals", {{"sONG.ly4", kVersion4}}, "Song", kVersion4Rows, "sONG.ly4"},
      {"title in other capitals", {{"Song.ly4", kVersion4}}, "SONG", kVersion4Rows, "Song.ly4"},
      {"header test failed: the older file", {{"Song.ly4", kVersion5}, {"Song.lyr", seven}}, "Song", SevenRows(),
       "Song.ly4"},
      {"header test failed, no older file", {{"Song.ly4", kVersion5}}, "Song", {}, "Song.ly4"},
      {"header test failed under other capitals", {{"song.LY4", kVersion5}, {"SONG.lyr", seven}}, "Song",
       SevenRows(), "Song.ly4"},
      {"header only", {{"Song.ly4", LyricFile::Version4Header().toUtf8()}}, "Song", {}, "Song.ly4"},
      {"a title that is no file name", {{"AC.ly4", kVersion4}}, "AC/DC", {}, "AC/DC.ly4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder.Path()).removeRecursively();
    ASSERT_TRUE(folder.CreateAsFolder());
    Put(c.files);
    LyricEditorFile editor;
    EXPECT_EQ(editor.OpenLyrics(c.title), c.rows);
    EXPECT_EQ(editor.LyricFileName(), c.fileName);
    EXPECT_EQ(Contents(), c.files);  // opening changes no file
  }
}

// With no rows left, only a file whose rows the editor loaded is deleted.
TEST_F(LyricEditorFileTest, ClosingWithNoRowsDeletesOnlyALoadedFile) {
  const QByteArray seven = FixtureBytes("older/Seven.lyr");
  const struct {
    const char* name;
    Files files;
    bool unreadable;  // "Song.ly4" is a link that leads nowhere
    Outcome outcome;
    Files left;
  } cases[] = {
      {"loaded and emptied", {{"Song.ly4", kVersion4}, {"Song.lyr", seven}}, false, Outcome::Emptied,
       {{"Song.lyr", seven}}},
      {"loaded under other capitals", {{"song.ly4", kVersion4}, {"Other.ly4", kVersion4}}, false, Outcome::Emptied,
       {{"Other.ly4", kVersion4}}},
      {"a header-only file", {{"Song.ly4", LyricFile::Version4Header().toUtf8()}}, false, Outcome::Emptied, {}},
      {"no file", {{"Other.ly4", kVersion4}}, false, Outcome::Emptied, {{"Other.ly4", kVersion4}}},
      {"older only", {{"Song.lyr", seven}}, false, Outcome::Emptied, {{"Song.lyr", seven}}},
      {"cannot be read", {}, true, Outcome::Kept, {{"Song.ly4", "<link>"}}},
      {"header test failed", {{"Song.ly4", kVersion5}}, false, Outcome::Kept, {{"Song.ly4", kVersion5}}},
      // The rows came from the older file: the version-4 file was never shown.
      {"header test failed, rows from the older file", {{"Song.ly4", kVersion5}, {"Song.lyr", seven}}, false,
       Outcome::Kept, {{"Song.ly4", kVersion5}, {"Song.lyr", seven}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder.Path()).removeRecursively();
    ASSERT_TRUE(folder.CreateAsFolder());
    Put(c.files);
    if (c.unreadable) PutUnreadable("Song.ly4");
    LyricEditorFile editor;
    editor.OpenLyrics("Song");
    EXPECT_EQ(editor.LyricEditorQuit({}), (Result{c.outcome, true}));
    EXPECT_EQ(Contents(), c.left);
  }
}

TEST_F(LyricEditorFileTest, ClosingWritesTheVersion4FileUnderTheOpenedName) {
  const QByteArray seven = FixtureBytes("older/Seven.lyr");
  const LyricRow added{Rich("new line"), "00:00:04:000", "4", ""};
  const struct {
    const char* name;
    Files files;
    QString written;  // the one file that changes
    bool asked;       // whether writing over it asked first
  } cases[] = {
      {"the loaded file", {{"Song.ly4", kVersion4}, {"Other.ly4", kVersion4}}, "Song.ly4", false},
      {"a file in other capitals is written back under its name", {{"sONG.ly4", kVersion4}}, "sONG.ly4", false},
      {"rows of an older file go beside it", {{"Song.lyr", seven}}, "Song.ly4", false},
      {"no file", {}, "Song.ly4", false},
      {"a file that failed the header test is replaced once Save is answered",
       {{"Song.ly4", kVersion5}, {"Song.lyr", seven}}, "Song.ly4", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder.Path()).removeRecursively();
    ASSERT_TRUE(folder.CreateAsFolder());
    Put(c.files);
    LyricEditorFile editor;
    Rows rows = editor.OpenLyrics("Song");
    rows.push_back(added);
    bool asked = false;
    ASSERT_EQ(editor.LyricEditorQuit(rows,
                                     [&asked] {
                                       asked = true;
                                       return LyricEditorFile::Overwrite::Save;
                                     }),
              (Result{Outcome::Saved, true}));
    EXPECT_EQ(asked, c.asked);

    Files expected = c.files;
    expected[c.written] = LyricFile::Version4Text(rows)->toUtf8();
    EXPECT_EQ(Contents(), expected);
    EXPECT_TRUE(Bytes(c.written).endsWith("<\t>00:00:04:000<\t>4<\t>0<rs>"));  // no colour: "0"

    // The next opening reads what was written, every empty colour as "0".
    for (LyricRow& row : rows)
      if (row.Color.isEmpty()) row.Color = "0";
    LyricEditorFile again;
    EXPECT_EQ(again.OpenLyrics("Song"), rows);
    EXPECT_EQ(again.LyricFileName(), c.written);
  }
}

TEST_F(LyricEditorFileTest, ClosingWritesExactlyTheVersion4Bytes) {
  Put({{"Song.lyr", FixtureBytes("older/Seven.lyr")}});
  LyricEditorFile editor;
  const Rows rows = editor.OpenLyrics("Song");
  ASSERT_EQ(rows, SevenRows());
  // Saved unchanged, an older file's rows still become a version-4 file.
  ASSERT_EQ(editor.LyricEditorQuit(rows), (Result{Outcome::Saved, true}));
  QByteArray expected = "Version<\t>4<\t><rs>";
  for (const LyricRow& row : rows)
    expected += (row.Text + "<\t>" + row.TimeCode + "<\t>" + row.Seconds + "<\t>0<rs>").toUtf8();
  EXPECT_EQ(Bytes("Song.ly4"), expected);
  EXPECT_EQ(Bytes("Song.lyr"), FixtureBytes("older/Seven.lyr"));
}

// A failed save keeps the window open with the rows, and closing again can
// succeed once the cause is gone.
// Each editor saves under the name it opened with, whatever another editor
// opened since.
TEST_F(LyricEditorFileTest, TwoEditorsSaveUnderTheirOwnNames) {
  Put({{"first song.ly4", kVersion4}});
  LyricEditorFile first;
  LyricEditorFile second;
  Rows firstRows = first.OpenLyrics("First Song");
  ASSERT_EQ(first.LyricFileName(), "first song.ly4");
  Rows secondRows = second.OpenLyrics("Second Song");
  ASSERT_EQ(second.LyricFileName(), "Second Song.ly4");
  EXPECT_EQ(first.LyricFileName(), "first song.ly4");

  firstRows.pop_back();
  secondRows.push_back({"{\\rtf1 second}", "00:00:03:000", "3", "5"});
  EXPECT_EQ(first.LyricEditorQuit(firstRows), (Result{Outcome::Saved, true}));
  EXPECT_EQ(second.LyricEditorQuit(secondRows), (Result{Outcome::Saved, true}));
  EXPECT_EQ(Contents(), (Files{{"first song.ly4", LyricFile::Version4Text(firstRows)->toUtf8()},
                               {"Second Song.ly4", LyricFile::Version4Text(secondRows)->toUtf8()}}));

  // Emptied in turn: each deletes its own file only.
  LyricEditorFile third;
  LyricEditorFile fourth;
  third.OpenLyrics("First Song");
  fourth.OpenLyrics("Second Song");
  EXPECT_EQ(third.LyricEditorQuit({}), (Result{Outcome::Emptied, true}));
  EXPECT_EQ(Contents(), (Files{{"Second Song.ly4", LyricFile::Version4Text(secondRows)->toUtf8()}}));
}

// --- the editor's time-code list ---------------------------------------------

TEST_F(LyricEditorFileTest, TheMarkerColumnIsTheEditorsAndNeverSaved) {
  Put({{"Song.ly4", kVersion4}});
  platform::ListBox list(nullptr, LyricEditorFile::kListColumns);
  list.AddRow(QStringList{"{\\rtf1 stale}", "t", "0", "1", "9"});
  LyricEditorFile editor;
  SetLyricListRows(list, editor.OpenLyrics("Song"));
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.RowCells(0), (QStringList{Rich("plain words"), "00:00:01:000", "1", "7", ""}));
  EXPECT_EQ(list.RowCells(1), (QStringList{"{\\rtf1 doc}", "00:00:02:500", "2.5", "12", ""}));

  // The editor numbers its markers; the file never sees them.
  list.SetCell(0, 4, "101");
  list.SetCell(1, 4, "102");
  list.AddRow(QStringList{"{\\rtf1 added}", "00:00:09:000", "9", "", "103"});
  const Rows rows = LyricListRows(list);
  EXPECT_EQ(rows, (Rows{kVersion4Rows[0], kVersion4Rows[1], {"{\\rtf1 added}", "00:00:09:000", "9", ""}}));
  ASSERT_EQ(editor.LyricEditorQuit(rows), (Result{Outcome::Saved, true}));
  EXPECT_EQ(Bytes("Song.ly4"), "Version<\t>4<\t><rs>" + Rich("plain words").toUtf8() +
                                  "<\t>00:00:01:000<\t>1<\t>7<rs>{\\rtf1 doc}<\t>00:00:02:500<\t>2.5<\t>12<rs>"
                                  "{\\rtf1 added}<\t>00:00:09:000<\t>9<\t>0<rs>");

  SetLyricListRows(list, {});
  EXPECT_EQ(list.RowCount(), 0);
}

// The opening and the closing show nothing: what could not be read is
// UnreadableFile, and a failed or refused write or delete is the outcome's
// `save` (the window layer reports both, tests/lyrics/ui/LyricFileWindowTest).
TEST_F(LyricEditorFileTest, OpeningAndClosingShowNothingAndSayWhatToReport) {
  PutUnreadable("Song.ly4");
  LyricEditorFile editor;
  EXPECT_EQ(editor.OpenLyrics("Song"), Rows{});
  EXPECT_EQ(editor.UnreadableFile(), folder.Child("Song.ly4"));
  const Rows rows{{"{\\rtf1 timed}", "00:00:01:000", "1", "2"}};
  Result result = editor.LyricEditorQuit(rows, [] { return LyricEditorFile::Overwrite::Save; });
  EXPECT_EQ(result, (Result{Outcome::Saved, true}));
  EXPECT_TRUE(result.save.IsWritten());
  EXPECT_EQ(editor.OpenLyrics("Song"), rows);
  EXPECT_TRUE(editor.UnreadableFile().IsNull());

  // A row the file cannot carry is refused with its reason.
  result = editor.LyricEditorQuit(Rows{{"{\\rtf1 a}", "00:00:01:000", "1<rs>", "0"}});
  EXPECT_EQ(result, (Result{Outcome::Failed, false}));
  EXPECT_TRUE(result.save.IsRefused());
  EXPECT_FALSE(result.save.reason.isEmpty());

  // A title that is no file name is refused; the window may close.
  LyricEditorFile slashed;
  slashed.OpenLyrics("AC/DC");
  result = slashed.LyricEditorQuit(rows);
  EXPECT_EQ(result, (Result{Outcome::Failed, true}));
  EXPECT_TRUE(result.save.IsRefused());
  EXPECT_TRUE(result.save.reason.contains("\"AC/DC\""));
}

// --- a file that could not be read whole ---------------------------------------

// A version-4 file cut in the middle of a row: the rows before the cut open
// and the file is noted as damaged with their number; a file with more than
// blanks in it that is no lyric file is noted too, with no rows from it.
TEST_F(LyricEditorFileTest, AFileCutShortOpensItsWholeRowsAndIsNotedAsDamaged) {
  const QByteArray cut = FixtureBytes("v4/CutInARow.ly4");
  ASSERT_FALSE(cut.endsWith("<rs>"));
  const struct {
    const char* name;
    Files files;
    size_t rows;
    bool damaged;
    bool cutShort;
    int rowsRead;
  } cases[] = {
      {"cut in the middle of a row", {{"Song.ly4", cut}}, 5, true, true, 5},
      {"cut in the first row", {{"Song.ly4", "Version<\t>4<\t><rs>{\\rtf1 half"}}, 0, true, true, 0},
      {"cut inside a terminator", {{"Song.ly4", kVersion4.chopped(2)}}, 1, true, true, 1},
      {"whole, blanks after the last record", {{"Song.ly4", kVersion4 + " \n"}}, 2, false, false, 0},
      {"whole", {{"Song.ly4", kVersion4}}, 2, false, false, 0},
      {"the header alone, without its terminator", {{"Song.ly4", "Version<\t>4<\t>"}}, 0, false, false, 0},
      {"no lyric file", {{"Song.ly4", "Version<\t>4<\t><rs>a<\t>later<\t>1<\t>0<rs>"}}, 0, true, false, 0},
      {"failed the header test", {{"Song.ly4", kVersion5}}, 0, true, false, 0},
      {"an empty file", {{"Song.ly4", ""}}, 0, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder.Path()).removeRecursively();
    ASSERT_TRUE(folder.CreateAsFolder());
    Put(c.files);
    LyricEditorFile editor;
    EXPECT_EQ(editor.OpenLyrics("Song").size(), c.rows);
    EXPECT_EQ(editor.DamagedFile().file.IsNull(), !c.damaged);
    if (c.damaged) {
      EXPECT_EQ(editor.DamagedFile().file, folder.Child("Song.ly4"));
    }
    EXPECT_EQ(editor.DamagedFile().cutShort, c.cutShort);
    EXPECT_EQ(editor.DamagedFile().rowsRead, c.rowsRead);
    EXPECT_TRUE(editor.UnreadableFile().IsNull());
    EXPECT_EQ(Contents(), c.files);
  }
}

// A file that could not be read whole is written over, or deleted, only
// after the question, and never when the rows are the ones it opened with.
TEST_F(LyricEditorFileTest, AFileNotReadWholeIsWrittenOverOnlyAfterTheQuestion) {
  using Overwrite = LyricEditorFile::Overwrite;
  const QByteArray cut = FixtureBytes("v4/CutInARow.ly4");
  const LyricRow added{Rich("new line"), "00:00:09:000", "9", "3"};
  enum class Edit { None, AddRow, RemoveAll };
  const struct {
    const char* name;
    Files files;
    bool unreadable;  // "Song.ly4" a link that leads nowhere
    Edit edit;
    std::optional<Overwrite> answer;  // none: no question may come
    Result result;
    bool written;  // Song.ly4 holds the editor's rows afterwards (or is gone, for no rows)
  } cases[] = {
      {"cut short, no edit", {{"Song.ly4", cut}}, false, Edit::None, std::nullopt, {Outcome::Kept, true}, false},
      {"cut short, a row added, Save", {{"Song.ly4", cut}}, false, Edit::AddRow, Overwrite::Save,
       {Outcome::Saved, true}, true},
      {"cut short, a row added, Don't Save", {{"Song.ly4", cut}}, false, Edit::AddRow, Overwrite::DontSave,
       {Outcome::Kept, true}, false},
      {"cut short, a row added, Cancel", {{"Song.ly4", cut}}, false, Edit::AddRow, Overwrite::Cancel,
       {Outcome::Kept, false}, false},
      {"cut short, every row removed, Save", {{"Song.ly4", cut}}, false, Edit::RemoveAll, Overwrite::Save,
       {Outcome::Emptied, true}, true},
      {"cut short, every row removed, Cancel", {{"Song.ly4", cut}}, false, Edit::RemoveAll, Overwrite::Cancel,
       {Outcome::Kept, false}, false},
      {"cut in the first row, no edit", {{"Song.ly4", "Version<\t>4<\t><rs>{\\rtf1 half"}}, false, Edit::None,
       std::nullopt, {Outcome::Kept, true}, false},
      {"cannot be read, no edit", {}, true, Edit::None, std::nullopt, {Outcome::Kept, true}, false},
      {"cannot be read, a row added, Save", {}, true, Edit::AddRow, Overwrite::Save, {Outcome::Saved, true}, true},
      {"cannot be read, a row added, Don't Save", {}, true, Edit::AddRow, Overwrite::DontSave,
       {Outcome::Kept, true}, false},
      {"no lyric file, rows from the older file unchanged", {{"Song.ly4", kVersion5}, {"Song.lyr",
       FixtureBytes("older/Seven.lyr")}}, false, Edit::None, std::nullopt, {Outcome::Kept, true}, false},
      {"no lyric file, a row added, Cancel", {{"Song.ly4", kVersion5}}, false, Edit::AddRow, Overwrite::Cancel,
       {Outcome::Kept, false}, false},
      // A whole file asks nothing.
      {"whole, a row added", {{"Song.ly4", kVersion4}}, false, Edit::AddRow, std::nullopt, {Outcome::Saved, true},
       true},
      {"whole, no edit", {{"Song.ly4", kVersion4}}, false, Edit::None, std::nullopt, {Outcome::Saved, true}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder.Path()).removeRecursively();
    ASSERT_TRUE(folder.CreateAsFolder());
    // A write through the link of an earlier case made its target.
    QFile::remove(QDir(testsupport::TestHome()).filePath("gone"));
    Put(c.files);
    if (c.unreadable) PutUnreadable("Song.ly4");
    const Files before = Contents();
    LyricEditorFile editor;
    Rows rows = editor.OpenLyrics("Song");
    if (c.edit == Edit::AddRow) rows.push_back(added);
    if (c.edit == Edit::RemoveAll) rows.clear();
    int questions = 0;
    const Result result = editor.LyricEditorQuit(rows, [&] {
      ++questions;
      return c.answer.value_or(Overwrite::Cancel);
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(questions, c.answer ? 1 : 0);
    if (!c.written) {
      EXPECT_EQ(Contents(), before);
      continue;
    }
    if (rows.empty()) {
      EXPECT_FALSE(folder.Child("Song.ly4").Exists());
    } else {
      EXPECT_EQ(Bytes("Song.ly4"), LyricFile::Version4Text(rows)->toUtf8());
      // Once the editor's rows are written, closing again asks no more.
      rows.push_back(LyricRow{Rich("later"), "00:00:10:000", "10", "1"});
      EXPECT_EQ(editor.LyricEditorQuit(rows), (Result{Outcome::Saved, true}));
    }
  }
}

// The rows the window holds after opening stand for "no edit": the window's
// list may order them otherwise than the file.
TEST_F(LyricEditorFileTest, TheWindowsOpenedRowsAreTheOnesClosingComparesWith) {
  Put("Song.ly4", FixtureBytes("v4/CutInARow.ly4"));
  LyricEditorFile editor;
  Rows rows = editor.OpenLyrics("Song");
  ASSERT_GE(rows.size(), 2u);
  std::reverse(rows.begin(), rows.end());
  editor.SetOpenedRows(rows);
  int questions = 0;
  EXPECT_EQ(editor.LyricEditorQuit(rows,
                                   [&] {
                                     ++questions;
                                     return LyricEditorFile::Overwrite::Save;
                                   }),
            (Result{Outcome::Kept, true}));
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(Bytes("Song.ly4"), FixtureBytes("v4/CutInARow.ly4"));
}
