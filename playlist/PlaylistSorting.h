#pragma once
// Sorting the playlist by a heading click: how two cells compare, what the
// heading of the row-number column does, and finding rows again after the
// list has rearranged them.
#include <QString>
#include <functional>
#include <vector>

namespace platform {
class CellTable;
}

namespace PlaylistSorting {

// The order of two cells of the sort column for an ascending sort: negative
// when a goes first. When a begins with a number other than 0 the result is
// the difference of the two leading numbers with the fraction dropped
// (clamped to the int range; differences below 1 tie); otherwise the UTF-8
// bytes of a and b decide (-1, 0 or 1). The choice is made on a alone, so the
// order is not consistent for mixed cells: the list's sort must stay safe
// with any comparison.
int CompareCells(const QString& a, const QString& b);

enum class HeadingSort {
  SavedOrder,  // row-number column: the saved places are shown, then sorted on
  OwnSort,     // the playlist sorts and renumbers the shown numbers itself
  ListSorts,   // a sort already runs: the list sorts by itself
};
HeadingSort ForHeading(int column, bool isPlayListSorting);

// Runs `rearrange` (a sort, a move) on `list` and returns where each of
// `rows` stands afterwards, found by the row itself rather than its place.
// Entries that are no row of the list stay as they are; a row that is gone
// afterwards gives -1. The rows' tags are left as they were.
std::vector<int> FollowRows(platform::CellTable& list, const std::vector<int>& rows,
                            const std::function<void()>& rearrange);

}  // namespace PlaylistSorting
