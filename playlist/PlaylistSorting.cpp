/*
 * Compares cells, decides what a click on a heading does, and finds rows again after the list has
 * been reordered. FollowRows marks rows through their tags, runs the caller's rearrangement, then
 * looks for the marks and gives the tags back. It relies on tags moving with their rows and on
 * rearrange not replacing them.
 */
#include "playlist/PlaylistSorting.h"

#include <QByteArray>
#include <QVariant>
#include <cmath>
#include <limits>

#include "platform/CellTable.h"
#include "platform/NumberText.h"
#include "playlist/PlaylistRow.h"

namespace PlaylistSorting {

int CompareCells(const QString& a, const QString& b) {
  const double numberA = platform::Val(a);
  // The first cell picks the comparison: a non-zero number is compared as a number, so "10"
  // against "9" gives 1. Anything else, "0" included, goes by its UTF-8 bytes.
  if (numberA == 0 || std::isnan(numberA)) {
    const int bytes = a.toUtf8().compare(b.toUtf8());
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
  }
  const double difference = std::trunc(numberA - platform::Val(b));
  // Huge or endless numbers must not overflow the whole-number result.
  if (std::isnan(difference)) return 0;
  // Tested while still a double, because casting a value outside the range of int is undefined.
  if (difference >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (difference <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(difference);
}

HeadingSort ForHeading(int column, bool isPlayListSorting) {
  // The row number heading is checked first, so it means the saved order whatever the flag says.
  if (column == PlaylistRow::RowNumber) return HeadingSort::SavedOrder;
  return isPlayListSorting ? HeadingSort::ListSorts : HeadingSort::OwnSort;
}

// Returns the new row for each entry of rows, in the same order. If rows 2 and 5 move to 0 and 7,
// the entries 2, 5, 2 give 0, 7, 0.
std::vector<int> FollowRows(platform::CellTable& list, const std::vector<int>& rows,
                            const std::function<void()>& rearrange) {
  // Each followed row carries a marker tag through the rearrangement; its
  // own tag is kept aside and put back.
  const QString prefix = QStringLiteral("\x01followed row ");
  std::vector<QVariant> ownTags(rows.size());
  std::vector<bool> marked(rows.size(), false);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = rows[i];
    // An entry outside the list is never marked and comes back unchanged.
    if (row < 0 || row >= list.RowCount()) continue;
    bool already = false;
    for (size_t j = 0; j < i; ++j) already = already || (marked[j] && rows[j] == row);
    if (already) continue;  // the same row twice: the first entry carries it
    ownTags[i] = list.RowTag(row);
    list.SetRowTag(row, prefix + QString::number(i));
    marked[i] = true;
  }

  if (rearrange) rearrange();

  // Marked entries start at -1 and keep it if their row is gone after the rearrangement.
  std::vector<int> after(rows);
  for (size_t i = 0; i < rows.size(); ++i)
    if (marked[i]) after[i] = -1;
  for (int row = 0; row < list.RowCount(); ++row) {
    const QVariant tag = list.RowTag(row);
    if (tag.typeId() != QMetaType::QString) continue;
    const QString text = tag.toString();
    if (!text.startsWith(prefix)) continue;
    bool ok = false;
    const qsizetype i = text.mid(prefix.size()).toLongLong(&ok);
    // A tag that merely begins like a marker but names no marked entry is left as it is.
    if (!ok || i < 0 || i >= static_cast<qsizetype>(rows.size()) || !marked[i]) continue;
    after[i] = row;
    list.SetRowTag(row, ownTags[i]);
  }
  // A duplicate entry goes where its first entry went.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (marked[i] || rows[i] < 0) continue;
    for (size_t j = 0; j < i; ++j)
      if (marked[j] && rows[j] == rows[i]) after[i] = after[j];
  }
  return after;
}

}  // namespace PlaylistSorting
