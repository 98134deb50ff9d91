/*
 * Computes the row or page that a step, a page turn or a typed search leads to, and leaves acting
 * on it to the caller. The list functions use plain index arithmetic. Stepping from button to
 * button goes through StepFrom, which looks the selected row up in a position-sorted list and
 * moves by index there. Page lookups go from row to button number to the caller's page function.
 * Only TypeAhead keeps state between calls.
 */
#include "playlist/SongStepping.h"

#include <algorithm>

namespace SongStepping {

using ButtonViewGrid::IndexOfPlaylistRow;
using ButtonViewGrid::PositionOrder;

int ListRowBelow(int selected, int rowCount) {
  if (rowCount <= 0) return kNoRow;
  // The second test catches both the last row and a stale selection: of 5 rows, 4 and 9 both give
  // 0.
  if (selected < 0 || selected >= rowCount - 1) return 0;
  return selected + 1;
}

int ListRowAbove(int selected, int rowCount) {
  if (rowCount <= 0) return kNoRow;
  if (selected < 0) return 0;
  if (selected == 0 || selected >= rowCount) return rowCount - 1;
  return selected - 1;
}

int ListFirstRow(int rowCount) { return rowCount > 0 ? 0 : kNoRow; }
int ListLastRow(int rowCount) { return rowCount > 0 ? rowCount - 1 : kNoRow; }

int FirstButtonRow(const QList<DirectoryEntry>& directory, int rowCount) {
  // The empty check must come first, since constFirst needs at least one element.
  if (rowCount <= 0 || directory.isEmpty()) return kNoRow;
  return PositionOrder(directory).constFirst().playlistRow;
}

int LastButtonRow(const QList<DirectoryEntry>& directory, int rowCount) {
  if (rowCount <= 0 || directory.isEmpty()) return kNoRow;
  return PositionOrder(directory).constLast().playlistRow;
}

namespace {

// The row `offset` buttons on from the selected song's in position order;
// wrapping or not past either end.
int StepFrom(const QList<DirectoryEntry>& directory, int selected, int rowCount, int offset, bool wrap) {
  if (rowCount <= 0) return kNoRow;
  // This holds for a step back too: with no selection, going up also lands on the first button,
  // not the last.
  if (selected < 0) return FirstButtonRow(directory, rowCount);
  const QList<DirectoryEntry> order = PositionOrder(directory);
  const int at = IndexOfPlaylistRow(order, selected);
  if (at < 0) return kNoRow;
  const int n = int(order.size());
  int to = at + offset;
  if (to < 0 || to >= n) {
    if (!wrap) return kNoRow;
    // The remainder of a negative number is negative in C++, hence the added n: with 5 buttons, -1
    // gives -1, then 4; 5 gives 0.
    to = (to % n + n) % n;
  }
  return order.at(to).playlistRow;
}

}  // namespace

int ButtonRowBelow(const QList<DirectoryEntry>& directory, int selected, int rowCount) {
  return StepFrom(directory, selected, rowCount, 1, true);
}

int ButtonRowAbove(const QList<DirectoryEntry>& directory, int selected, int rowCount) {
  return StepFrom(directory, selected, rowCount, -1, true);
}

int NextButtonRow(const QList<DirectoryEntry>& directory, int selected, int rowCount) {
  return StepFrom(directory, selected, rowCount, 1, false);
}

qint32 PageOfRow(const QList<DirectoryEntry>& directory, int row, const PageOfButton& pageOf) {
  const qint32 button = ButtonViewGrid::ButtonOfPlaylistRow(directory, row);
  // Calling an empty std::function would throw, so a missing page function counts as no page.
  if (button < 1 || !pageOf) return kNoPage;
  const qint32 page = pageOf(button);
  return page >= 1 ? page : kNoPage;
}

qint32 PageToFollow(const QList<DirectoryEntry>& directory, int row, qint32 displayedPage,
                    const PageOfButton& pageOf) {
  const qint32 page = PageOfRow(directory, row, pageOf);
  // A row without a page needs no test of its own, as PageOfRow's kNoPage is passed on.
  return page != displayedPage ? page : kNoPage;
}

qint32 PageAbove(qint32 displayedPage, qint32 pageCount) {
  if (displayedPage <= 1) return kNoPage;
  // A displayed page past the end falls back to the last one: 9 of 4 gives 4, not 8.
  return std::min(displayedPage - 1, std::max(pageCount, 1));
}

qint32 PageBelow(qint32 displayedPage, qint32 pageCount) {
  if (displayedPage >= pageCount) return kNoPage;
  return std::max(displayedPage + 1, 1);
}

int FirstRowOnPage(const QList<DirectoryEntry>& directory, qint32 page, qint32 gridRows, qint32 gridColumns,
                   int rowCount) {
  if (rowCount <= 0) return kNoRow;
  const qint64 first = ButtonViewGrid::FirstPositionOfPage(page, gridRows, gridColumns);
  const qint64 last = ButtonViewGrid::LastPositionOfPage(page, gridRows, gridColumns);
  // The first hit is the lowest position only because the list is sorted.
  for (const DirectoryEntry& entry : PositionOrder(directory))
    if (entry.position >= first && entry.position <= last) return entry.playlistRow;
  return 0;
}

int ButtonRowBeside(const QList<DirectoryEntry>& directory, int selected, qint32 gridRows, int step) {
  const int at = ButtonViewGrid::IndexOfPlaylistRow(directory, selected);
  if (selected < 0 || at < 0) return kNoRow;
  // Positions run down the columns, so one column is gridRows positions: with 4 rows and 5
  // columns, 19 steps to 23, the same row on the next page. The 64-bit sum cannot overflow.
  const qint64 target = qint64(directory.at(at).position) + qint64(step) * gridRows;
  if (target < 1) return kNoRow;
  for (const DirectoryEntry& entry : directory)
    if (entry.position == target) return entry.playlistRow;
  return kNoRow;
}

void TypeAhead::Key(const QString& key, qint64 nowMicroseconds, bool tab) {
  const qint64 elapsed = nowMicroseconds - lastKeyMicroseconds;
  // Stored before the Tab return, so that Tab restarts the pause as well.
  lastKeyMicroseconds = nowMicroseconds;
  if (tab) return;
  if (elapsed >= 1500000)
    text = key;
  else
    text += key;
}

bool TitleBegins(const QString& title, const QString& text) {
  return title.startsWith(text, Qt::CaseInsensitive);
}

int FindTitle(const QStringList& titlesInOrder, const QString& text, int startIndex) {
  return FindTitle(
      static_cast<int>(titlesInOrder.size()), [&](int i) { return titlesInOrder.at(i); }, text, startIndex);
}

int FindTitle(int count, const std::function<QString(int)>& titleAt, const QString& text, int startIndex) {
  // A negative start counts as 0; the search does not wrap to titles before the start.
  for (int i = std::max(0, startIndex); i < count; ++i)
    if (TitleBegins(titleAt(i), text)) return i;
  return -1;
}

}  // namespace SongStepping
