/*
 * Answers a sum from a given row down as the whole total minus the sum above that row, once the
 * running sums match the table's revision.
 */
#include "platform/ColumnSum.h"

#include <algorithm>

#include "platform/CellTable.h"
#include "platform/NumberText.h"

namespace platform {

void ColumnSum::Follow(const CellTable& table) {
  if (table_ == &table && revision_ == table.ContentRevision()) return;
  const int kept = table_ == &table ? table.FirstRowChangedSince(revision_) : 0;
  table_ = &table;
  revision_ = table.ContentRevision();
  const int rows = table.RowCount();
  // With 5 rows summed and row 3 the first changed, 4 entries stay and reading resumes at row 3;
  // the leading 0 always stays for back().
  above_.resize(static_cast<size_t>(std::clamp(kept, 0, std::min(rows, static_cast<int>(above_.size()) - 1))) + 1);
  for (int row = static_cast<int>(above_.size()) - 1; row < rows; ++row)
    above_.push_back(above_.back() + Val(table.Cell(row, column_)));
}

double ColumnSum::From(const CellTable& table, int first) {
  Follow(table);
  const int rows = static_cast<int>(above_.size()) - 1;
  first = std::max(first, 0);
  if (first >= rows) return 0;
  return above_.back() - above_[static_cast<size_t>(first)];
}

}  // namespace platform
