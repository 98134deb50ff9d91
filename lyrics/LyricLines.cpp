/*
 * Packs lyric rows into one block that copies share: the UTF-8 bytes of the cells back to back,
 * the offset where each cell ends, and one parsed number per row. Reading cuts a cell out between
 * two neighbouring offsets and decodes it. Appending extends the block in place once Own has made
 * it unshared, while inserting, removing or setting a cell unpacks the rows and packs a new block.
 */
#include "lyrics/LyricLines.h"

#include <algorithm>

#include "platform/NumberText.h"

namespace {

QString FieldOf(const LyricRow& row, int column) {
  switch (column) {
    case LyricLines::kText: return row.Text;
    case LyricLines::kTimeCode: return row.TimeCode;
    case LyricLines::kSeconds: return row.Seconds;
    default: return row.Color;
  }
}

}  // namespace

LyricLines::LyricLines(std::vector<LyricRow>&& rows) {
  if (rows.empty()) return;
  data_ = std::make_shared<Block>();
  qsizetype bytes = 0;
  for (const LyricRow& row : rows) bytes += row.Text.size() + row.TimeCode.size() + row.Seconds.size() + row.Color.size();
  // The sum counts UTF-16 units, but non-ASCII characters can take more bytes in UTF-8, hence the
  // extra sixteenth; beyond that the array just grows.
  data_->text.reserve(bytes + bytes / 16);
  data_->cellEnds.reserve(rows.size() * kColumns);
  data_->seconds.reserve(rows.size());
  for (LyricRow& row : rows) {
    AppendTo(*data_, row);
    row = LyricRow();
  }
  rows.clear();
  data_->text.squeeze();
}

LyricLines::LyricLines(const std::vector<LyricRow>& rows) : LyricLines(std::vector<LyricRow>(rows)) {}

void LyricLines::AppendTo(Block& block, const LyricRow& row) {
  for (int column = 0; column < kColumns; ++column) {
    block.text += FieldOf(row, column).toUtf8();
    // Cells "ab", "c", "" and "5" in a first row give the ends 2, 3, 3, 4: an empty cell repeats
    // the end before it.
    block.cellEnds.push_back(block.text.size());
  }
  // Count() is the length of this list, so every row must add exactly one number here along with
  // its four ends.
  block.seconds.push_back(platform::Val(row.Seconds));
}

qsizetype LyricLines::CellStart(int row, int column) const {
  const std::size_t cell = static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
  // A cell starts where the one before it ends: row 1, column 2 is cell 6 and starts at
  // cellEnds[5].
  return cell == 0 ? 0 : data_->cellEnds[cell - 1];
}

QString LyricLines::Cell(int row, int column) const {
  if (row < 0 || row >= Count() || column < 0 || column >= kColumns) return QString();
  const qsizetype start = CellStart(row, column);
  const qsizetype end = data_->cellEnds[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)];
  return QString::fromUtf8(data_->text.constData() + start, end - start);
}

LyricRow LyricLines::Row(int row) const {
  return LyricRow{Cell(row, kText), Cell(row, kTimeCode), Cell(row, kSeconds), Cell(row, kColor)};
}

std::vector<LyricRow> LyricLines::Rows() const {
  std::vector<LyricRow> rows;
  rows.reserve(size());
  for (int r = 0; r < Count(); ++r) rows.push_back(Row(r));
  return rows;
}

std::span<const double> LyricLines::Seconds() const {
  if (!data_) return {};
  return data_->seconds;
}

LyricLines::Block& LyricLines::Own() {
  if (!data_) data_ = std::make_shared<Block>();
  else if (data_.use_count() > 1) data_ = std::make_shared<Block>(*data_);
  return *data_;
}

void LyricLines::Reserve(qsizetype textBytes, int lines) {
  Block& block = Own();
  block.text.reserve(textBytes);
  block.cellEnds.reserve(static_cast<std::size_t>(std::max(0, lines)) * kColumns);
  block.seconds.reserve(static_cast<std::size_t>(std::max(0, lines)));
}

void LyricLines::Squeeze() {
  if (!data_) return;
  Block& block = Own();
  block.text.squeeze();
  block.cellEnds.shrink_to_fit();
  block.seconds.shrink_to_fit();
}

void LyricLines::Append(const LyricRow& row) { AppendTo(Own(), row); }

void LyricLines::Insert(int row, const LyricRow& line) {
  row = std::clamp(row, 0, Count());
  if (row == Count()) {
    Append(line);
    return;
  }
  // A change in the middle would shift the end of each later cell, so the whole block is rebuilt.
  std::vector<LyricRow> rows = Rows();
  rows.insert(rows.begin() + row, line);
  *this = LyricLines(std::move(rows));
}

void LyricLines::Remove(int row) {
  if (row < 0 || row >= Count()) return;
  std::vector<LyricRow> rows = Rows();
  rows.erase(rows.begin() + row);
  *this = LyricLines(std::move(rows));
}

void LyricLines::SetCell(int row, int column, const QString& text) {
  if (row < 0 || row >= Count() || column < 0 || column >= kColumns) return;
  std::vector<LyricRow> rows = Rows();
  LyricRow& changed = rows[static_cast<std::size_t>(row)];
  (column == kText ? changed.Text : column == kTimeCode ? changed.TimeCode : column == kSeconds ? changed.Seconds
                                                                                                 : changed.Color) = text;
  *this = LyricLines(std::move(rows));
}

bool operator==(const LyricLines& a, const LyricLines& b) {
  if (a.data_ == b.data_) return true;
  if (a.Count() != b.Count()) return false;
  // Two empty objects may differ in having a block at all, so neither pointer is followed here.
  if (a.empty()) return true;
  // Equal bytes are not enough: "ab", "" and "a", "b" differ only in their ends. The seconds
  // follow from the text.
  return a.data_->text == b.data_->text && a.data_->cellEnds == b.data_->cellEnds;
}

bool operator==(const LyricLines& a, const std::vector<LyricRow>& b) {
  if (a.size() != b.size()) return false;
  for (int r = 0; r < a.Count(); ++r)
    if (!(a.Row(r) == b[static_cast<std::size_t>(r)])) return false;
  return true;
}
