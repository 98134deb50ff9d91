#pragma once
// The sum of one column's numbers (platform::Val of each cell) from a row to
// the last, for a readout asked at every selection and every paint: kept as
// the sums of the rows above each row, read again only from the first row
// that changed (CellTable::FirstRowChangedSince), so that moving the
// selection down a long list reads one number and rows added at its end
// read only themselves.
#include <QtGlobal>
#include <vector>

namespace platform {

class CellTable;

class ColumnSum {
 public:
  explicit ColumnSum(int column) : column_(column) {}
  // The sum over rows `first` to the last; `first` below 0 counts from row 0,
  // past the last row gives 0.
  double From(const CellTable& table, int first);

 private:
  void Follow(const CellTable& table);

  int column_;
  const CellTable* table_ = nullptr;
  quint64 revision_ = 0;
  // above_[r]: the sum of rows 0 to r - 1; one entry more than rows.
  std::vector<double> above_{0.0};
};

}  // namespace platform
