#include "lyrics/LyricExport.h"

#include "platform/ListBox.h"

namespace LyricExport {

std::vector<LyricRow> RowsOfList(const platform::ListBox& list) {
  std::vector<LyricRow> rows;
  rows.reserve(static_cast<size_t>(list.RowCount()));
  for (int r = 0; r < list.RowCount(); ++r)
    rows.push_back(LyricRow{list.Cell(r, 0), list.Cell(r, 1), list.Cell(r, 2), QString()});
  return rows;
}

bool ExportLyrics(const std::vector<LyricRow>& rows, const QString& title) {
  return LyricFile::SaveForTitle(title, LyricFile::Kind::Older, rows);
}

}  // namespace LyricExport
