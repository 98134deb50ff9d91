// The hotkey events editor's document: each command against each way the
// disk can answer, and the state it leaves (the file tied, the saved mark,
// the recent list, the menus).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "hotkeys/HotkeySequenceDocument.h"
#include "tests/support/timeline/RecordingDocumentHost.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "hotkeys/HotkeySequenceSchema.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

using platform::FolderItem;

namespace {

// Runs the document's save, open and new commands over tables of cases, using real files in a
// temporary directory, and checks what each command leaves behind. The document is built on the
// fixture's rows and a recording host, so a test loads rows directly and then reads the result
// from the document's fields and the host's records. Rows, host and directory last through a whole
// test while each case gets a new document, so the loops clear leftovers before the command under
// test. Cue dereferences the result of Make unchecked, so its name must hold no TAB or line end.
HotkeySequenceRow Cue(const QString& name, double seconds) {
  return *HotkeySequenceRow::Make(name, seconds, QStringLiteral("Target"), QStringLiteral("<shift>a"),
                                  QStringLiteral("No"), QString(), QStringLiteral("2"));
}

class HotkeySequenceDocumentTest : public ::testing::Test {
 protected:
  // The test framework runs this before each test, and the table loops call it again to start a
  // case with a fresh document. It must therefore stay repeatable.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    document = std::make_unique<HotkeySequenceDocument>(rows, &host);
  }
  FolderItem File(const QString& name) const { return FolderItem(dir.filePath(name)); }
  // Two unsaved rows in the editor's rows.
  void Place() {
    std::vector<timeline::Row> cells;
    for (const HotkeySequenceRow& row : {Cue(QStringLiteral("One"), 1), Cue(QStringLiteral("Two"), 2.5)}) {
      timeline::Row r(row.Fields().begin(), row.Fields().end());
      // A grid row must have the schema's column count, so the eight fields are padded with empty
      // cells or cut to that width.
      r.resize(static_cast<size_t>(rows.Schema().columnCount));
      cells.push_back(std::move(r));
    }
    rows.Load(std::move(cells));
    // Loading rows is followed by the modified mark by hand. The failed-save and failed-open
    // checks need unsaved changes that could be lost.
    document->WindowModified();
  }

  QTemporaryDir dir;
  timeline::TimelineRows rows{HotkeySequenceSchema::Rows()};
  // Held by pointer so that SetUp can replace it between cases.
  std::unique_ptr<HotkeySequenceDocument> document;
  timeline::test::RecordingDocumentHost host;
  // The recent files' paths, as the document put them first.
  std::vector<QString> RecentPaths() const {
    std::vector<QString> paths;
    for (const FolderItem& file : host.recent) paths.push_back(file.Path());
    return paths;
  }
};

TEST_F(HotkeySequenceDocumentTest, ModifiedAndSavedSetTheMarkAndTheSaveItem) {
  document->WindowModified();
  EXPECT_TRUE(document->WindowNeedsSaving);
  EXPECT_EQ(host.mark, true);
  EXPECT_EQ(host.fileSave, true);
  document->WindowSaved();
  EXPECT_FALSE(document->WindowNeedsSaving);
  EXPECT_EQ(host.mark, false);
}

TEST_F(HotkeySequenceDocumentTest, SavesAgainstTheDisk) {
  enum class Command { SaveOwn, SaveOwnUntied, SaveAs };
  // The written column is the expected result, and nearly all the checks after the command follow
  // from it.
  const struct {
    const char* name;
    Command command;
    bool diskFull;
    bool written;
  } cases[] = {
      {"save to its own file", Command::SaveOwn, false, true},
      {"save to its own file, disk full", Command::SaveOwn, true, false},
      {"save with no file tied", Command::SaveOwnUntied, false, false},
      {"save as", Command::SaveAs, false, true},
      {"save as, disk full", Command::SaveAs, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const FolderItem own = File(QStringLiteral("Own.hks"));
    const FolderItem other = File(QStringLiteral("Other.hks"));
    // One row named Old, unlike the two rows saved later, so the old content can be told from the
    // new.
    ASSERT_TRUE(HotkeySequenceFile::Write(own, {Cue(QStringLiteral("Old"), 9)}));
    const QByteArray ownBytes = testsupport::ReadFile(own.Path());
    // An earlier save-as case leaves this file in the shared directory. Without the removal, the
    // check that a failed save creates no file would fail.
    QFile::remove(other.Path());
    if (c.command == Command::SaveOwn) {
      ASSERT_TRUE(document->OpenHotkeySequence(own));
      ASSERT_TRUE(document->HotkeyEventFileExists);
    }
    // Comes after the open, which loads the file's rows and ends as saved. The recent list is
    // cleared next because that open also added an entry.
    Place();
    host.recent.clear();
    // Set beforehand so that both results show: a written save must clear it, a failed one must
    // leave it.
    document->SaveWasCancelled = true;
    const FolderItem target = c.command == Command::SaveAs ? other : own;
    platform::SaveOutcome outcome;
    {
      // Room for no more than the old one-row file.
      std::optional<testsupport::FileSizeLimit> limit;
      // The old row takes 41 bytes and the row One is just as long, so the row Two can't fit. The
      // limit ends with the block, before the next case writes its files.
      if (c.diskFull) limit.emplace(static_cast<unsigned long long>(ownBytes.size()));
      outcome = c.command == Command::SaveAs ? document->SaveToFile(other) : document->SaveToOwnFile();
    }
    EXPECT_EQ(outcome.IsWritten(), c.written);
    if (c.diskFull) { EXPECT_FALSE(outcome.reason.isEmpty()); }
    // A failed save changes no state: the changes, the dialog's answer and the file tied stay.
    EXPECT_EQ(document->WindowNeedsSaving, !c.written);
    EXPECT_EQ(host.mark, !c.written);
    EXPECT_EQ(document->SaveWasCancelled, !c.written);
    // In the SaveOwn cases the file was tied by the open, so it stays tied even when the save
    // fails. In the others only a written save ties one.
    EXPECT_EQ(document->HotkeyEventFileExists, c.written || c.command == Command::SaveOwn);
    if (c.written) {
      EXPECT_EQ(document->CurrentlyOpenedHotkey.Path(), target.Path());
      EXPECT_EQ(RecentPaths(), std::vector<QString>{target.Path()});
      const std::optional<std::vector<HotkeySequenceRow>> back = HotkeySequenceFile::Read(target);
      ASSERT_TRUE(back);
      ASSERT_EQ(back->size(), 2u);
      EXPECT_EQ((*back)[1].Fields(), Cue(QStringLiteral("Two"), 2.5).Fields());
    } else {
      EXPECT_TRUE(host.recent.empty());
      // The old file is never cut short by a failed save.
      EXPECT_EQ(testsupport::ReadFile(own.Path()), ownBytes);
      EXPECT_FALSE(other.Exists());
    }
  }
}

TEST_F(HotkeySequenceDocumentTest, OpenAndNew) {
  const FolderItem good = File(QStringLiteral("Good.hks"));
  // Written out of time order, 5 before 3, so that finding A in the first row proves that opening
  // sorts.
  ASSERT_TRUE(HotkeySequenceFile::Write(good, {Cue(QStringLiteral("B"), 5), Cue(QStringLiteral("A"), 3)}));
  const FolderItem damaged = File(QStringLiteral("Damaged.hks"));
  {
    // The block closes the file, which flushes its bytes before the document reads it.
    QFile f(damaged.Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x01\x02 not a sequence");
  }
  const FolderItem tied = File(QStringLiteral("Tied.hks"));
  ASSERT_TRUE(HotkeySequenceFile::Write(tied, {Cue(QStringLiteral("T"), 1)}));
  enum class Command { Open, New };
  const struct {
    const char* name;
    Command command;
    FolderItem file;
    bool opened;
    int rowsAfter;
  } cases[] = {
      {"open a sequence", Command::Open, good, true, 2},
      // A failed open leaves the list: emptied, it would be saved over the tied file.
      {"open a damaged file", Command::Open, damaged, false, 2},
      {"open a missing file", Command::Open, File(QStringLiteral("Gone.hks")), false, 2},
      {"open no file", Command::Open, FolderItem(), false, 2},
      {"new", Command::New, FolderItem(), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Each case starts tied to a file and with two unsaved rows, so a failed open has something to
    // lose and New has something to clear.
    ASSERT_TRUE(document->OpenHotkeySequence(tied));
    Place();
    host.recent.clear();
    host.rowsShown = 0;
    // An empty optional means that the host was not told anything, which differs from being told
    // false.
    host.fileSave.reset();
    host.fileSaveAs.reset();
    // Copies of the cells, taken before the command can change the rows.
    const std::vector<timeline::Row> before = {rows.RowCells(0), rows.RowCells(1)};
    if (c.command == Command::Open)
      EXPECT_EQ(document->OpenHotkeySequence(c.file), c.opened);
    else
      document->NewHotkeySequence();
    // A failed open shows nothing new.
    EXPECT_EQ(host.rowsShown, c.command == Command::Open && !c.opened ? 0 : 1);
    // Stops here on a wrong count, because the checks below index into the rows.
    ASSERT_EQ(rows.RowCount(), c.rowsAfter);
    if (c.opened) {
      // Ends as saved (also after Don't Save), tied to the file, in time order.
      EXPECT_FALSE(document->WindowNeedsSaving);
      EXPECT_EQ(document->CurrentlyOpenedHotkey.Path(), c.file.Path());
      EXPECT_TRUE(document->HotkeyEventFileExists);
      EXPECT_EQ(rows.RowCells(0)[0], QStringLiteral("A"));
      EXPECT_EQ(RecentPaths(), std::vector<QString>{c.file.Path()});
      EXPECT_EQ(host.fileSave, false);
      EXPECT_EQ(host.fileSaveAs, true);
    } else if (c.command == Command::Open) {
      // The list, the file and the unsaved state stay.
      EXPECT_EQ(rows.RowCells(0), before[0]);
      EXPECT_EQ(rows.RowCells(1), before[1]);
      EXPECT_TRUE(document->WindowNeedsSaving);
      EXPECT_EQ(document->CurrentlyOpenedHotkey.Path(), tied.Path());
      EXPECT_TRUE(host.recent.empty());
      EXPECT_FALSE(host.fileSave.has_value());
    } else {
      // New: saved, and the next save asks for a name.
      EXPECT_FALSE(document->WindowNeedsSaving);
      EXPECT_FALSE(document->HotkeyEventFileExists);
    }
  }
}

}  // namespace
