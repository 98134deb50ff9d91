// A show's typed cue list: a move to a row fires that row's cue and raises
// Change, as the selection of the list control it replaces did; staying put
// fires nothing; emptying a list that had reached a row is a move to none;
// and a move made while a cue fires is fired once that cue has returned. The
// lyric cues hold a song's lyric lines as they are.
#include "engine/ShowCueList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The cues fired, in order, by the rows' times.
std::vector<double>* fired = nullptr;
void Fire(const double& cue) { fired->push_back(cue); }

class ShowCueListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fired = &cues;
    for (double t : {0.5, 1.0, 1.0, 2.0}) list.AddRow({t, QString::number(t), t});
    list.Change = [this] { changes.push_back(list.ListIndex()); };
  }
  void TearDown() override { fired = nullptr; }

  std::vector<double> cues;
  std::vector<int> changes;
  TypedCueList<double> list{nullptr, &Fire};
};

TEST_F(ShowCueListTest, AMoveFiresItsRowAndRaisesChangeStayingPutDoesNothing) {
  EXPECT_EQ(list.ListCount(), 4);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(std::vector<double>(list.Times().begin(), list.Times().end()), (std::vector<double>{0.5, 1.0, 1.0, 2.0}));
  int emitted = 0;
  QObject::connect(&list, &ShowCueList::SelectedRowsChanged, [&] { ++emitted; });
  const struct {
    int to;
    int reached;
    bool fires;
  } moves[] = {
      {0, 0, true}, {0, 0, false}, {3, 3, true}, {-1, -1, false}, {-1, -1, false}, {7, -1, false}, {1, 1, true},
      {4, -1, false},
  };
  std::vector<double> expectedCues;
  std::vector<int> expectedChanges;
  int expectedSignals = 0;
  int at = -1;
  for (const auto& m : moves) {
    list.SetListIndex(m.to);
    EXPECT_EQ(list.ListIndex(), m.reached) << "to " << m.to;
    if (m.reached != at) {
      ++expectedSignals;
      expectedChanges.push_back(m.reached);
      if (m.fires) expectedCues.push_back(list.Times()[size_t(m.reached)]);
    }
    at = m.reached;
  }
  EXPECT_EQ(cues, expectedCues);
  EXPECT_EQ(changes, expectedChanges);
  EXPECT_EQ(emitted, expectedSignals);
}

TEST_F(ShowCueListTest, EmptyingAListMovesItToNoRowOnlyWhenItHadOne) {
  list.DeleteAllRows();
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_TRUE(list.TimeTexts().empty());

  list.Assign({{3.0, "3", 3.0}, {4.0, "4.0", 4.0}});
  EXPECT_EQ(list.TimeTexts(), (std::vector<QString>{"3", "4.0"}));
  list.SetListIndex(1);
  EXPECT_EQ(list.CueAt(1), 4.0);
  changes.clear();
  // Rows handed over anew start from none, as a cleared list does.
  list.Assign({{5.0, "5", 5.0}});
  EXPECT_EQ(changes, std::vector<int>{-1});
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.ListCount(), 1);
  EXPECT_EQ(cues, (std::vector<double>{4.0}));
}

TEST_F(ShowCueListTest, AMoveMadeWhileACueFiresIsFiredOnceItHasReturned) {
  bool moved = false;
  list.Change = [&] {
    changes.push_back(list.ListIndex());
    // The first cue moves the list on: the second fires after it, not inside it.
    if (!moved) {
      moved = true;
      list.SetListIndex(2);
      EXPECT_EQ(cues, std::vector<double>{1.0}) << "fired inside the cue before";
    }
  };
  list.SetListIndex(1);
  EXPECT_EQ(list.ListIndex(), 2);
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
  EXPECT_EQ(cues, (std::vector<double>{1.0, 1.0}));
}

// A song's lyric cues: the list holds the lines it is given, the very lines
// (no copy), their seconds as its times; the rows added through the list
// change its own lines, not the ones it was given; a move fires nothing but
// Change, and other lines move it to no row.
TEST(LyricCueListTest, TheListHoldsTheLinesItIsGivenAndChangesOnlyItsOwn) {
  using Rows = std::vector<LyricRow>;
  const Rows kRows = {
      {"{\\rtf1 one}", "00:00:00:000", "0", "7"},
      {"", "", "", ""},
      {"{\\rtf1 three}", "00:00:01:500", "1.5", ""},
      {"{\\rtf1 four}", "00:00:03:000", "3x", "3"},
  };
  const LyricLines lines(kRows);
  LyricCueList list;
  list.SetListIndex(0);
  EXPECT_EQ(list.ListIndex(), -1);
  list.SetLines(lines);
  EXPECT_TRUE(list.Lines().SharesLinesWith(lines));
  ASSERT_EQ(list.ListCount(), static_cast<int>(kRows.size()));
  for (int r = 0; r < list.ListCount(); ++r)
    for (int c = 0; c < LyricLines::kColumns; ++c) EXPECT_EQ(list.Cell(r, c), lines.Cell(r, c));
  EXPECT_EQ(list.Lines().Rows(), kRows);
  EXPECT_EQ(std::vector<double>(list.Times().begin(), list.Times().end()),
            (std::vector<double>{0, 0, 1.5, 3}));
  EXPECT_EQ(list.TimeTexts()[3], "3x");
  int changes = 0;
  list.Change = [&] { ++changes; };
  list.SetListIndex(2);
  EXPECT_EQ(changes, 1);
  // The same rows with other cells keep the selection; other lines drop it.
  Rows bigger = kRows;
  bigger[2].Text = "{\\rtf1 bigger}";
  list.ChangeLines(LyricLines(bigger));
  EXPECT_EQ(list.ListIndex(), 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(list.Cell(2, 0), "{\\rtf1 bigger}");
  list.AddRow(QStringList{"{\\rtf1 added}", "00:00:09:000", "9"});
  EXPECT_EQ(list.ListCount(), static_cast<int>(kRows.size()) + 1);
  EXPECT_EQ(list.Cell(4, 0), "{\\rtf1 added}");
  EXPECT_EQ(list.Cell(4, 3), "");
  EXPECT_EQ(list.Lines().Seconds().back(), 9.0);
  EXPECT_EQ(lines.Rows(), kRows);
  list.SetLines(lines);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(changes, 2);
  list.DeleteAllRows();
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(lines.Count(), static_cast<int>(kRows.size()));
  list.SetLines(LyricLines(kRows));
  EXPECT_EQ(list.Lines().Rows(), kRows);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(changes, 2);
}

}  // namespace
