#include "lyrics/QRVNLyricList.h"

std::vector<LyricRow> LyricListRows(const platform::ListBox& list) {
  std::vector<LyricRow> rows;
  rows.reserve(list.ListCount());
  for (int r = 0; r < list.ListCount(); ++r)
    rows.push_back(LyricRow{list.Cell(r, 0), list.Cell(r, 1), list.Cell(r, 2), list.Cell(r, 3)});
  return rows;
}

void SetLyricListRows(platform::ListBox& list, const std::vector<LyricRow>& rows) {
  list.DeleteAllRows();
  for (const LyricRow& row : rows) list.AddRow(QStringList{row.Text, row.TimeCode, row.Seconds, row.Color});
}
