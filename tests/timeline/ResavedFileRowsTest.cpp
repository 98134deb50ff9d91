// Carrying a re-saved event into the open rows that name its file: the one
// update the event editors share.
#include "timeline/ResavedFileRows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>

#include "tests/support/TestSupport.h"
#include "tests/support/timeline/TestSchemas.h"
#include "tests/timeline/TimelineTestRows.h"

namespace {

using timeline::ResavedCells;
using timeline::ResavedColour;
using timeline::Row;

// Rows of a schema whose event fills cells 3-6, 7 the colour, 8 the
// marker id. Loaded out of time order, so that a row's marker id is not its
// place: "CUE" (marker 0) stands last, "Other" (marker 1) first.
timeline::TimelineRows OpenRows() {
  const timeline::RowSchema schema = timeline::test::FineTolerances();
  Row cue = timeline::test::MakeRow(schema, "CUE", 3, 2);
  Row other = timeline::test::MakeRow(schema, "Other", 1, 4);
  Row lower = timeline::test::MakeRow(schema, "cue", 2, 6);
  for (Row* row : {&cue, &other, &lower}) (*row)[3] = (*row)[4] = "old";
  other[5] = "Cue";  // a cell that is not the name names nothing
  timeline::TimelineRows rows(schema);
  rows.Load({cue, other, lower});
  rows.SelectOnly(1);
  return rows;
}

struct Look {
  Row cells;
  int markerColour;
  bool operator==(const Look&) const = default;
};

std::vector<Look> LookOf(const timeline::TimelineRows& rows) {
  std::vector<Look> look;
  for (int r = 0; r < rows.RowCount(); ++r) look.push_back({rows.RowCells(r), rows.Marker(rows.MarkerOfRow(r)).colour});
  return look;
}

platform::FolderItem File(const QString& name) {
  return platform::FolderItem(QDir(testsupport::TestHome()).filePath(name));
}

}  // namespace

TEST(ResavedFileRows, TheRowsNamingTheFileTakeItsCellsAndColourByTheMappingsRule) {
  const ResavedCells newCells = {{3, "new A"}, {4, "new B"}};
  const struct {
    const char* name;
    QString file;
    int nameColumn;
    bool update;                        // the answer to the question
    std::optional<ResavedCells> cells;  // what the file reads as
    ResavedColour rule;
    bool asked;
    bool edited;       // an edit came back
    bool cellsTaken;   // the naming rows hold the new cells
    bool colourTaken;  // ... and the colour, on their markers
  } cases[] = {
      {"update", "Cue.htk", 0, true, newCells, ResavedColour::Always, true, true, true, true},
      {"update, colour with the cells", "Cue.htk", 0, true, newCells, ResavedColour::WithCells, true, true, true, true},
      {"file no longer reads, colour always", "Cue.htk", 0, true, std::nullopt, ResavedColour::Always, true, true,
       false, true},
      {"file no longer reads, colour with the cells", "Cue.htk", 0, true, std::nullopt, ResavedColour::WithCells, true,
       true, false, false},
      {"cancel", "Cue.htk", 0, false, newCells, ResavedColour::Always, true, false, false, false},
      {"no row names the file", "Verse.htk", 0, true, newCells, ResavedColour::Always, false, false, false, false},
      {"the extension alone names nothing", ".htk", 0, true, newCells, ResavedColour::Always, false, false, false,
       false},
      {"another name cell", "Cue.htk", 5, true, newCells, ResavedColour::Always, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    timeline::TimelineRows rows = OpenRows();
    const std::vector<Look> before = LookOf(rows);
    int reads = 0;
    QStringList questions;
    timeline::ResavedFileMapping mapping;
    mapping.nameColumn = c.nameColumn;
    mapping.readCells = [&] {
      ++reads;
      return c.cells;
    };
    mapping.colour = 9;
    mapping.colourRule = c.rule;

    const std::optional<timeline::Edit> edit =
        timeline::UpdateRowsNamingFile(rows, File(c.file), mapping, "Update the rows?", [&](const QString& question) {
          questions << question;
          return c.update;
        });

    EXPECT_EQ(questions, c.asked ? QStringList{"Update the rows?"} : QStringList{});
    // The file is read once, and only after "Update".
    EXPECT_EQ(reads, c.edited ? 1 : 0);
    ASSERT_EQ(edit.has_value(), c.edited);
    if (edit) {
      // One edit for the whole update: the document changed (the user chose
      // to update it, also when the file no longer reads); nothing moved.
      EXPECT_TRUE(edit->modified);
      EXPECT_EQ(edit->rowsChanged, c.cellsTaken || c.colourTaken);
      EXPECT_FALSE(edit->selectionChanged);
      EXPECT_FALSE(edit->fireCurrentRow);
      EXPECT_EQ(edit->listIndex, 1);
    }
    EXPECT_EQ(rows.ListIndex(), 1);
    EXPECT_TRUE(timeline::test::Consistent(rows));
    const std::vector<Look> after = LookOf(rows);
    ASSERT_EQ(after.size(), before.size());
    // Rows in time order: "Other" (1 s), "cue" (2 s), "CUE" (3 s), or, by
    // cell 5, "Other" alone.
    const std::vector<int> naming = c.nameColumn == 0 ? std::vector<int>{1, 2} : std::vector<int>{0};
    for (int r = 0; r < 3; ++r) {
      SCOPED_TRACE(r);
      Look expected = before[static_cast<size_t>(r)];
      if (std::find(naming.begin(), naming.end(), r) != naming.end()) {
        if (c.cellsTaken) {
          expected.cells[3] = "new A";
          expected.cells[4] = "new B";
        }
        if (c.colourTaken) {
          expected.cells[7] = "9";
          expected.markerColour = 9;
        }
      }
      EXPECT_EQ(after[static_cast<size_t>(r)], expected);
    }
  }
}

// The update goes through the model's own cell edit: the cells that keep
// rows and markers in step (time code, seconds, colour, marker id) are never
// written from the event, whatever the mapping names.
TEST(ResavedFileRows, TheRowsKeepTheirTimesAndMarkersWhateverTheMappingNames) {
  timeline::TimelineRows rows = OpenRows();
  const std::vector<Look> before = LookOf(rows);
  timeline::ResavedFileMapping mapping;
  mapping.readCells = [] { return ResavedCells{{1, "00:09:00:000"}, {2, "540"}, {7, "1"}, {8, "7"}, {3, "kept"}}; };
  mapping.colour = 11;
  const std::optional<timeline::Edit> edit =
      timeline::UpdateRowsNamingFile(rows, File("cue.htk"), mapping, "?", [](const QString&) { return true; });
  ASSERT_TRUE(edit);
  EXPECT_TRUE(timeline::test::Consistent(rows));
  for (int r : {1, 2}) {
    SCOPED_TRACE(r);
    Row expected = before[static_cast<size_t>(r)].cells;
    expected[3] = "kept";
    expected[7] = "11";
    EXPECT_EQ(rows.RowCells(r), expected);
    EXPECT_EQ(rows.Time(r), before[static_cast<size_t>(r)].cells[2].toDouble());
  }
  EXPECT_EQ(LookOf(rows)[0], before[0]);
}

// An event kept in a file of its own, as its kind describes it: the kind's
// question, its rule's name cell and colour rule, and the file read with the
// colour it was saved with.
TEST(ResavedFileRows, AnEventKindsRuleReadsTheFileWithItsColourAndAsksItsQuestion) {
  const struct {
    const char* name;
    bool readsFile;                     // the kind has a rule that reads its file
    std::optional<ResavedCells> cells;  // what the file reads as
    ResavedColour rule;
    bool edited;
    const char* cell3;  // of the naming rows afterwards
    int colour;         // of their markers afterwards (2 and 6 before)
  } cases[] = {
      {"read, colour with the cells", true, ResavedCells{{3, "new"}}, ResavedColour::WithCells, true, "new", 9},
      {"not read, colour with the cells", true, std::nullopt, ResavedColour::WithCells, true, "old", -1},
      {"not read, colour always", true, std::nullopt, ResavedColour::Always, true, "old", 9},
      {"a kind read from no file", false, ResavedCells{{3, "new"}}, ResavedColour::Always, false, "old", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<QString, int>> reads;
    timeline::ResavedFileRule rule{0, c.rule, nullptr};
    if (c.readsFile)
      rule.ReadCells = [&](const platform::FolderItem& file, qint32 colour) {
        reads.emplace_back(file.Name(), colour);
        return c.cells;
      };
    const timeline::ResavedEventKind kind = timeline::EventFileKind("Update the open rows?", {}, rule);
    timeline::TimelineRows rows = OpenRows();
    QStringList questions;
    const std::optional<timeline::Edit> edit =
        timeline::UpdateRowsNamingEvent(rows, File("Cue.htk"), 9, kind, [&](const QString& question) {
          questions << question;
          return true;
        });
    EXPECT_EQ(edit.has_value(), c.edited);
    EXPECT_EQ(questions, c.edited ? QStringList{"Update the open rows?"} : QStringList{});
    const decltype(reads) expectedReads = c.edited ? decltype(reads){{"Cue.htk", 9}} : decltype(reads){};
    EXPECT_EQ(reads, expectedReads);
    // "cue" (row 1, colour 6) and "CUE" (row 2, colour 2) name the file; "Other" does not.
    const int before[] = {6, 2};
    for (int r : {1, 2}) {
      SCOPED_TRACE(r);
      EXPECT_EQ(rows.Cell(r, 3), QString::fromUtf8(c.cell3));
      EXPECT_EQ(rows.Marker(rows.MarkerOfRow(r)).colour, c.colour < 0 ? before[r - 1] : c.colour);
    }
    EXPECT_EQ(rows.Cell(0, 3), QStringLiteral("old"));
  }
}

TEST(ResavedFileRows, TheEventFileKindsShareOneSavedSequencesQuestionAndKeepFieldsInPlace) {
  const timeline::ResavedEventKind kind = timeline::EventFileKind("open?", {}, {});
  EXPECT_EQ(kind.OpenRowsQuestion, QStringLiteral("open?"));
  EXPECT_EQ(kind.SavedSequencesQuestion,
            QStringLiteral("Would you like to update all occurences of this event in all of the saved sequences?"));
  EXPECT_EQ(timeline::FieldsKeptInPlace({1, 2, 8}), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {8, 8}}));
  EXPECT_TRUE(timeline::FieldsKeptInPlace({}).empty());
}
