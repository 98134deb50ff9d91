#pragma once
// The rows of a table as the tests fill and read them (a list control hands
// its own table).
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/CellTable.h"

namespace testsupport {

// `rows` rows whose column 0 reads "r0", "r1", ... and column 1 "0", "1", ...
inline void FillRows(platform::CellTable& table, int rows) {
  for (int i = 0; i < rows; ++i) table.AddRow(QStringList{QStringLiteral("r%1").arg(i), QString::number(i)});
}

inline std::vector<int> SelectedRowsOf(const platform::CellTable& table) {
  std::vector<int> out;
  for (int i = 0; i < table.RowCount(); ++i)
    if (table.Selected(i)) out.push_back(i);
  return out;
}

inline QStringList Column0Of(const platform::CellTable& table) {
  QStringList out;
  for (int i = 0; i < table.RowCount(); ++i) out << table.Cell(i, 0);
  return out;
}

}  // namespace testsupport
