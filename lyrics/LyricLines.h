#pragma once
// A song's timed lyric lines as the lyric list shows them, made once (where
// the lyric file is read, off the show's thread) and handed on whole: a copy
// shares the lines, so the list takes a read-ahead's lines in a moment and
// a long file's lines are never copied row by row.
//
// The cells' text is held once, all of it in one block (UTF-8, the lyric
// documents being RTF, mostly ASCII), with each row's seconds read as a
// number beside it; a cell is made a QString only when it is read. A change
// (a row added, a cell set) changes these lines only, never a copy that
// shares them.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "lyrics/LyricFile.h"

class LyricLines {
 public:
  // The columns of a line, as a LyricRow's fields.
  static constexpr int kText = 0;
  static constexpr int kTimeCode = 1;
  static constexpr int kSeconds = 2;
  static constexpr int kColor = 3;
  static constexpr int kColumns = 4;

  LyricLines() = default;
  // The rows' cells are taken into the block one row at a time, each row
  // given up as soon as it is in.
  explicit LyricLines(std::vector<LyricRow>&& rows);
  explicit LyricLines(const std::vector<LyricRow>& rows);

  int Count() const { return data_ ? static_cast<int>(data_->seconds.size()) : 0; }
  std::size_t size() const { return static_cast<std::size_t>(Count()); }
  bool empty() const { return Count() == 0; }

  // A cell's text; "" out of range.
  QString Cell(int row, int column) const;
  // Row `row` (in range).
  LyricRow Row(int row) const;
  LyricRow operator[](std::size_t row) const { return Row(static_cast<int>(row)); }
  std::vector<LyricRow> Rows() const;
  // The rows for code that takes them as a vector (the file writers).
  operator std::vector<LyricRow>() const { return Rows(); }

  // Every row's seconds, read as the show loop reads a time cell (the number
  // the text starts with, 0 without one); valid until these lines change.
  std::span<const double> Seconds() const;

  // Whether the two hold the very same block (one was copied from the other).
  bool SharesLinesWith(const LyricLines& other) const { return data_ && data_ == other.data_; }

  // --- changes ---------------------------------------------------------
  // Room for lines of about `textBytes` in all, before they are appended;
  // Squeeze gives back what was not used.
  void Reserve(qsizetype textBytes, int lines);
  void Squeeze();
  void Append(const LyricRow& row);
  void Insert(int row, const LyricRow& line);  // row clamped to 0..Count
  void Remove(int row);                        // out of range: nothing
  void SetCell(int row, int column, const QString& text);  // out of range: nothing
  void Clear() { data_.reset(); }

  // Reading the rows one after the other.
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = LyricRow;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = LyricRow;
    const_iterator(const LyricLines* lines, int row) : lines_(lines), row_(row) {}
    LyricRow operator*() const { return lines_->Row(row_); }
    const_iterator& operator++() {
      ++row_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return row_ == other.row_; }

   private:
    const LyricLines* lines_;
    int row_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, Count()}; }

  friend bool operator==(const LyricLines& a, const LyricLines& b);
  friend bool operator==(const LyricLines& a, const std::vector<LyricRow>& b);

 private:
  struct Block {
    QByteArray text;                    // every cell, row after row, column after column
    std::vector<qsizetype> cellEnds;    // where each cell ends in `text` (kColumns a row)
    std::vector<double> seconds;        // each row's seconds
  };
  // The block to change: a block shared with a copy is copied first.
  Block& Own();
  static void AppendTo(Block& block, const LyricRow& row);
  qsizetype CellStart(int row, int column) const;

  // Shared by copies; changed in place only while no copy shares it.
  std::shared_ptr<Block> data_;
};
