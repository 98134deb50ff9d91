// The show's cue lists: hidden, their columns put back when they open, and
// a selected row's cue fired through the kind's own function.
#include "platform/CueList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int>* fired = nullptr;

void Record(const platform::ListBox& list, int row) {
  ASSERT_TRUE(fired);
  fired->push_back(list.Cell(row, 0).toInt());
}

TEST(CueList, OpensHiddenWithItsOwnColumns) {
  platform::CueList list(nullptr, 5, &Record);
  list.SetColumnCount(2);
  list.show();
  list.RaiseOpen();
  EXPECT_EQ(list.ColumnCount(), 5);
  EXPECT_TRUE(list.isHidden());
}

TEST(CueList, ASelectedRowFiresItsCueAndNoSelectionFiresNothing) {
  const struct {
    const char* what;
    std::vector<int> selections;  // SetListIndex in turn
    std::vector<int> fired;       // the rows' cues, in order
  } cases[] = {
      {"one row", {1}, {11}},
      {"each selection fires", {0, 2, 1}, {10, 12, 11}},
      {"clearing fires nothing", {-1}, {}},
      {"a cleared selection, then a row", {2, -1, 0}, {12, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> got;
    fired = &got;
    platform::CueList list(nullptr, 2, &Record);
    list.RaiseOpen();
    for (int n : {10, 11, 12}) list.AddRow(QStringList{QString::number(n), QString()});
    for (int row : c.selections) list.SetListIndex(row);
    EXPECT_EQ(got, c.fired);
    fired = nullptr;
  }
}

}  // namespace
