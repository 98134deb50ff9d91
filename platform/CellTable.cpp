/*
 * Keeps rows of text cells, either in the table's own storage or read through a source, together
 * with sparse per-row state that shifts when rows come, go or change order. A structural edit
 * first settles or shifts the cell being edited, warns the display, changes rows and state
 * together, tells the display it is done, and then records a new revision and emits
 * ContentChanged. Selection changes come last, so a handler finds rows and indexes already in
 * step. Changes to the selected set pass through SelectionChanged, which holds them back inside an
 * update and otherwise emits the signal and runs the Change handler. The state classes check no
 * ranges themselves; the public methods of the table validate or clamp rows and columns first.
 */
#include "platform/CellTable.h"

#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>

#include "platform/EventGuard.h"

namespace platform {

namespace {

// Revisions are never reused, not even by a table made where another stood,
// so that a reader that keeps one can tell any table's content apart.
std::atomic<quint64> lastRevision{0};

// fetch_add returns the value before the addition, so the first revision is 1 and 0 is never
// handed out. Relaxed order is enough because only the uniqueness of the number matters; it
// publishes no other data between threads.
quint64 NewRevision() { return lastRevision.fetch_add(1, std::memory_order_relaxed) + 1; }

}  // namespace

namespace {

// A Change handler that keeps moving its own table's selection is given up
// after this many rounds instead of hanging the program.
constexpr int kMaxChangeRounds = 64;

}  // namespace

// --- the rows' state ---------------------------------------------------------

bool CellTableRowStates::Selected(int row) const {
  // The binary search relies on selected_ being ascending without repeats, which each method that
  // changes it has to preserve.
  return std::binary_search(selected_.begin(), selected_.end(), row);
}

// One lower_bound serves both as the lookup and as the insertion point, so the list stays sorted
// without a sort. A request for the state the row already has returns false and leaves the list
// alone.
bool CellTableRowStates::SetSelected(int row, bool selected) {
  const auto at = std::lower_bound(selected_.begin(), selected_.end(), row);
  const bool was = at != selected_.end() && *at == row;
  if (was == selected) return false;
  if (selected) selected_.insert(at, row);
  else selected_.erase(at);
  return true;
}

// Gives the first entry at or after the row, which may belong to a later row or be the end.
// Callers that want exactly this row must compare the entry's row too.
std::vector<CellTableRowStates::Entry>::const_iterator CellTableRowStates::FindExtras(int row) const {
  return std::lower_bound(extras_.begin(), extras_.end(), row, [](const Entry& e, int r) { return e.row < r; });
}

const CellTableRowExtras* CellTableRowStates::Extras(int row) const {
  const auto at = FindExtras(row);
  return at != extras_.end() && at->row == row ? at->extras.get() : nullptr;
}

// The search yields a const iterator, so its offset is used to get a mutable one. The extras live
// behind a unique_ptr, so the returned reference survives later shifts of the entries, though not
// the removal of its own row.
CellTableRowExtras& CellTableRowStates::MakeExtras(int row) {
  const auto at = extras_.begin() + (FindExtras(row) - extras_.cbegin());
  if (at != extras_.end() && at->row == row) return *at->extras;
  return *extras_.insert(at, Entry{row, std::make_unique<CellTableRowExtras>()})->extras;
}

// Only shrinks. A row whose cell list is shorter than the column count stays that way, and readers
// treat the absent cells as having no extras.
void CellTableRowStates::KeepColumns(int count) {
  for (Entry& e : extras_)
    if (static_cast<int>(e.extras->cells.size()) > count) e.extras->cells.resize(count);
}

// Adding the same amount to every entry from `first` on keeps both lists sorted, so no sort
// follows. A selected row standing exactly at `first` moves down too, since the new rows go in
// before it.
void CellTableRowStates::Inserted(int first, int count) {
  for (auto at = std::lower_bound(selected_.begin(), selected_.end(), first); at != selected_.end(); ++at)
    *at += count;
  for (auto at = extras_.begin() + (FindExtras(first) - extras_.cbegin()); at != extras_.end(); ++at)
    at->row += count;
}

// With rows 2, 5, 7 and 9 selected, Removed(5, 8) drops 5 and 7, turns 9 into 6 and returns 2,
// leaving 2 and 6.
int CellTableRowStates::Removed(int first, int end) {
  const int count = end - first;
  const auto from = std::lower_bound(selected_.begin(), selected_.end(), first);
  const auto to = std::lower_bound(from, selected_.end(), end);
  const int gone = static_cast<int>(to - from);
  // The later entries are shifted before the erase, because erasing invalidates the iterator `to`.
  for (auto at = to; at != selected_.end(); ++at) *at -= count;
  selected_.erase(from, to);
  const auto extrasFrom = extras_.begin() + (FindExtras(first) - extras_.cbegin());
  auto extrasTo = extrasFrom;
  while (extrasTo != extras_.end() && extrasTo->row < end) ++extrasTo;
  for (auto at = extrasTo; at != extras_.end(); ++at) at->row -= count;
  extras_.erase(extrasFrom, extrasTo);
  return gone;
}

// `from` must name each row exactly once, as the inverse map is indexed by its values. For from =
// {2, 0, 1} the inverse is {1, 2, 0}, so selected rows 0 and 1 become 1 and 2.
void CellTableRowStates::Reordered(const std::vector<int>& from) {
  std::vector<int> to(from.size());
  for (size_t i = 0; i < from.size(); ++i) to[static_cast<size_t>(from[i])] = static_cast<int>(i);
  for (int& row : selected_) row = to[static_cast<size_t>(row)];
  // Renumbering can leave the rows in any order, and the binary searches need them ascending
  // again; the extras are sorted below for the same reason.
  std::sort(selected_.begin(), selected_.end());
  for (Entry& e : extras_) e.row = to[static_cast<size_t>(e.row)];
  std::sort(extras_.begin(), extras_.end(), [](const Entry& a, const Entry& b) { return a.row < b.row; });
}

void CellTableRowStates::Clear() {
  selected_.clear();
  extras_.clear();
}

// --- the table's own plumbing --------------------------------------------------

CellTable::CellTable(int columnCount, QObject* parent) : QObject(parent), revision_(NewRevision()) {
  columns_.resize(static_cast<size_t>(std::clamp(columnCount, 1, MaxColumns)));
}

CellTable::~CellTable() = default;

// The cell list can be shorter than the row: it is empty when only a row tag was set, and it does
// not grow when columns are added. Both cases answer nullptr, which the getters turn into
// defaults.
const CellTableCellExtra* CellTable::CellExtra(int row, int column) const {
  const CellTableRowExtras* e = states_.Extras(row);
  return e && column < static_cast<int>(e->cells.size()) ? &e->cells[static_cast<size_t>(column)] : nullptr;
}

// Grows the list to the full column count at once, so later cells of the same row need no further
// resize. The caller must have checked the cell; the reference holds until that list is resized or
// its row removed.
CellTableCellExtra& CellTable::MakeCellExtra(int row, int column) {
  CellTableRowExtras& e = states_.MakeExtras(row);
  if (static_cast<int>(e.cells.size()) < ColumnCount()) e.cells.resize(static_cast<size_t>(ColumnCount()));
  return e.cells[static_cast<size_t>(column)];
}

// Texts are moved, not copied, so a row named twice in `from` would lose its text the second time.
// Selection and extras are renumbered with the same list, to stay with their rows.
void CellTable::Reorder(const std::vector<int>& from) {
  if (!source_) {
    std::vector<std::vector<QString>> reordered;
    reordered.reserve(from.size());
    for (int r : from) reordered.push_back(std::move(cells_[static_cast<size_t>(r)]));
    cells_.swap(reordered);
  }
  states_.Reordered(from);
}

// Does no range check, so callers validate the cell first. On a sourced table the edited cell
// answers with the editor's text, ahead of what the source holds.
QString CellTable::Text(int row, int column) const {
  if (!source_) return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
  if (edit_ && row == edit_->row && column == edit_->column) return edit_->text;
  return source_->cell ? source_->cell(row, column) : QString();
}

// While a sourced cell is being edited, a write to it stays in edit_ and does not reach the source
// until SettleEdit commits it.
void CellTable::SetText(int row, int column, const QString& text) {
  if (!source_) {
    cells_[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
    return;
  }
  if (edit_ && row == edit_->row && column == edit_->column) edit_->text = text;
  else if (source_->setCell) source_->setCell(row, column, text);
}

// --- cells -------------------------------------------------------------------

void CellTable::NoteChange(int firstRow) {
  const quint64 previous = revision_;
  revision_ = NewRevision();
  // The oldest two become one, that tells the lower of their rows: a reader
  // of a revision between them reads a row or two more than it must, never
  // fewer.
  if (changes_.size() >= kChangesKept) {
    // For example, 10 to 11 from row 2 and 11 to 14 from row 5 become 10 to 14 from row 2. A
    // reader that kept 11 is then told row 2 instead of 5, and the chain of revisions has no gap.
    changes_[1].previous = changes_[0].previous;
    changes_[1].firstRow = std::min(changes_[1].firstRow, changes_[0].firstRow);
    changes_.erase(changes_.begin());
  }
  changes_.push_back(ContentChange{previous, revision_, std::max(firstRow, 0)});
}

// The new revision is recorded before the signal, so a slot that asks for ContentRevision or
// FirstRowChangedSince already sees this change.
void CellTable::ContentWasChanged(int firstRow) {
  NoteChange(firstRow);
  emit ContentChanged();
}

int CellTable::FirstRowChangedSince(quint64 revision) const {
  if (revision == revision_) return RowCount();
  int first = RowCount();
  // Walks from the newest change back, gathering the lowest row, until it reaches the change that
  // started at or before the asked revision. With changes 10 to 11 at row 5 and 11 to 14 at row 2,
  // asking for 11 or for 10 gives 2.
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
    // Revisions only grow, in every table: one older than this table's
    // first change is not this table's.
    if (change->revision <= revision) break;
    first = std::min(first, change->firstRow);
    if (change->previous <= revision) return first;
  }
  // The revision is older than the kept changes, or not one the chain leads back to, so the caller
  // must read everything again.
  return 0;
}

void CellTable::SetColumnCount(int count) {
  count = std::clamp(count, 1, MaxColumns);
  if (count == ColumnCount()) return;
  // Must run while the column still exists, because putting the original text back needs a valid
  // cell.
  if (edit_ && edit_->column >= count) CancelEditing();
  if (display_) display_->Resetting();
  columns_.resize(static_cast<size_t>(count));
  for (std::vector<QString>& r : cells_) r.resize(static_cast<size_t>(count));
  states_.KeepColumns(count);
  if (sortedColumn_ >= count) sortedColumn_ = -1;
  if (display_) display_->WasReset();
  if (display_) display_->ColumnsChanged();
  ContentWasChanged(0);
}

void CellTable::AddRow(const QStringList& cells) { InsertRow(RowCount(), cells); }

void CellTable::AddRow(const QString& firstCell) { InsertRow(RowCount(), QStringList{firstCell}); }

// With a source, the source makes the row first and the table then follows through
// SourceRowsInserted; without insertRow nothing happens at all. Surplus cells beyond the last
// column are dropped.
void CellTable::InsertRow(int row, const QStringList& cells) {
  row = std::clamp(row, 0, RowCount());
  if (source_) {
    if (!sourceEdits_.insertRow) return;
    sourceEdits_.insertRow(row, cells);
    SourceRowsInserted(row, 1);
    return;
  }
  std::vector<QString> r(static_cast<size_t>(ColumnCount()));
  for (int c = 0; c < ColumnCount() && c < cells.size(); ++c) r[static_cast<size_t>(c)] = cells[c];
  // The edited cell's row number moves before the display hears of the insertion, so both agree on
  // the cell once the row is in.
  ShiftEditing(row, +1);
  if (display_) display_->RowsInserting(row, 1);
  cells_.insert(cells_.begin() + row, std::move(r));
  ++rowCount_;
  states_.Inserted(row, 1);
  if (anchor_ >= row) ++anchor_;
  lastIndex_ = row;
  if (display_) display_->RowsInserted(row, 1);
  ContentWasChanged(row);
}

void CellTable::RemoveRow(int row) {
  if (!ValidRow(row)) return;
  if (source_) {
    if (!sourceEdits_.removeRow) return;
    sourceEdits_.removeRow(row);
    SourceRowsRemoved(row, 1);
    return;
  }
  // Comes before the erase: if this very row is being edited, the editing is cancelled while the
  // row can still be addressed.
  ShiftEditing(row, -1);
  if (display_) display_->RowsRemoving(row, 1);
  cells_.erase(cells_.begin() + row);
  --rowCount_;
  const bool wasSelected = states_.Removed(row, row + 1) > 0;
  if (anchor_ == row) anchor_ = -1;
  else if (anchor_ > row) --anchor_;
  if (lastIndex_ == row) lastIndex_ = -1;
  else if (lastIndex_ > row) --lastIndex_;
  if (display_) display_->RowsRemoved(row, 1);
  ContentWasChanged(row);
  // Raised last, since a Change handler may edit the table again and should find the counts,
  // anchor and content already settled.
  if (wasSelected) SelectionChanged();
}

void CellTable::DeleteAllRows() {
  if (source_) {
    if (!sourceEdits_.clear) return;
    // An empty sourced table with nothing selected is left alone, so the source's clear is not
    // called and no reset is announced.
    if (RowCount() == 0 && SelCount() == 0) return;
    sourceEdits_.clear();
    SourceReset();
    return;
  }
  if (edit_) CancelEditing();
  // Remembered now because Clear below wipes the selection, and Change must still fire once if
  // there was one.
  const bool hadSelection = SelCount() > 0;
  if (RowCount() == 0 && !hadSelection) return;
  if (display_) display_->Resetting();
  // A long table's text is freed on another thread: tens of thousands of
  // rows would hold the window's thread for tens of milliseconds. Its
  // strings may be shared with copies elsewhere, whose counts are atomic.
  if (cells_.size() >= kRowsFreedAside) {
    // Holding the rows through a shared pointer lets the lambda be copied without copying the
    // rows; the reset inside the task lets go of them there.
    auto text = std::make_shared<std::vector<std::vector<QString>>>(std::move(cells_));
    // A moved-from vector has unspecified contents, so it is made empty explicitly.
    cells_ = {};
    QThreadPool::globalInstance()->start([text]() mutable { text.reset(); });
  } else {
    cells_.clear();
  }
  rowCount_ = 0;
  states_.Clear();
  anchor_ = -1;
  lastIndex_ = -1;
  if (display_) display_->WasReset();
  ContentWasChanged(0);
  if (hadSelection) SelectionChanged();
}

QString CellTable::Cell(int row, int column) const { return ValidCell(row, column) ? Text(row, column) : QString(); }

// The edited cell may be written by code as well; the display is then given the text for its
// editor before the cell is announced as changed.
void CellTable::SetCell(int row, int column, const QString& text) {
  if (!ValidCell(row, column)) return;
  SetText(row, column, text);
  if (edit_ && edit_->row == row && edit_->column == column && display_) display_->EditedCellSet(text);
  if (display_) display_->CellChanged(row, column);
  ContentWasChanged(row);
}

QStringList CellTable::RowCells(int row) const {
  QStringList out;
  if (!ValidRow(row)) return out;
  for (int c = 0; c < ColumnCount(); ++c) out << Text(row, c);
  return out;
}

QVariant CellTable::RowTag(int row) const {
  const CellTableRowExtras* e = ValidRow(row) ? states_.Extras(row) : nullptr;
  return e ? e->tag : QVariant();
}

// Tags are not text, so neither the revision nor the display is touched. Setting an empty tag
// still creates the row's extras.
void CellTable::SetRowTag(int row, const QVariant& tag) {
  if (ValidRow(row)) states_.MakeExtras(row).tag = tag;
}

QVariant CellTable::CellTag(int row, int column) const {
  if (!ValidCell(row, column)) return {};
  const CellTableCellExtra* e = CellExtra(row, column);
  return e ? e->tag : QVariant();
}

void CellTable::SetCellTag(int row, int column, const QVariant& tag) {
  if (ValidCell(row, column)) MakeCellExtra(row, column).tag = tag;
}

bool CellTable::CellCheck(int row, int column) const {
  if (!ValidCell(row, column)) return false;
  const CellTableCellExtra* e = CellExtra(row, column);
  return e && e->check;
}

// Comparing through CellCheck means that unchecking a cell without extras allocates nothing. The
// display redraws the cell, but the revision stays, as it covers rows and text only. Bold and
// italic work the same way.
void CellTable::SetCellCheck(int row, int column, bool checked) {
  if (!ValidCell(row, column) || CellCheck(row, column) == checked) return;
  MakeCellExtra(row, column).check = checked;
  if (display_) display_->CellChanged(row, column);
}

int CellTable::CellType(int row, int column) const {
  if (!ValidCell(row, column)) return TypeDefault;
  const CellTableCellExtra* e = CellExtra(row, column);
  return e ? e->type : TypeDefault;
}

// The range test relies on the type constants being consecutive from TypeDefault to TypeEditable.
// Writing TypeDefault hands the cell back to its column's type.
void CellTable::SetCellType(int row, int column, int type) {
  if (!ValidCell(row, column) || type < TypeDefault || type > TypeEditable) return;
  MakeCellExtra(row, column).type = static_cast<qint8>(type);
  if (display_) display_->CellChanged(row, column);
}

int CellTable::ColumnType(int column) const {
  return ValidColumn(column) ? columns_[static_cast<size_t>(column)].type : TypeDefault;
}

void CellTable::SetColumnType(int column, int type) {
  if (!ValidColumn(column) || type < TypeDefault || type > TypeEditable) return;
  columns_[static_cast<size_t>(column)].type = type;
  if (display_) display_->ColumnLookChanged(column);
}

// A checkbox column (2) gives 2 for a cell left at default, but 1 for a cell set to TypeNormal;
// when both are default the answer is 1, never TypeDefault.
int CellTable::EffectiveCellType(int row, int column) const {
  const int type = CellType(row, column);
  if (type != TypeDefault) return type;
  const int columnType = ColumnType(column);
  return columnType == TypeDefault ? TypeNormal : columnType;
}

bool CellTable::CellBold(int row, int column) const {
  if (!ValidCell(row, column)) return false;
  const CellTableCellExtra* e = CellExtra(row, column);
  return e && e->bold;
}

void CellTable::SetCellBold(int row, int column, bool bold) {
  if (!ValidCell(row, column) || CellBold(row, column) == bold) return;
  MakeCellExtra(row, column).bold = bold;
  if (display_) display_->CellChanged(row, column);
}

bool CellTable::CellItalic(int row, int column) const {
  if (!ValidCell(row, column)) return false;
  const CellTableCellExtra* e = CellExtra(row, column);
  return e && e->italic;
}

void CellTable::SetCellItalic(int row, int column, bool italic) {
  if (!ValidCell(row, column) || CellItalic(row, column) == italic) return;
  MakeCellExtra(row, column).italic = italic;
  if (display_) display_->CellChanged(row, column);
}

int CellTable::CellAlignment(int row, int column) const {
  if (!ValidCell(row, column)) return AlignDefault;
  const CellTableCellExtra* e = CellExtra(row, column);
  return e ? e->alignment : AlignDefault;
}

void CellTable::SetCellAlignment(int row, int column, int alignment) {
  if (!ValidCell(row, column) || alignment < AlignDefault || alignment > AlignRight) return;
  MakeCellExtra(row, column).alignment = static_cast<qint8>(alignment);
  if (display_) display_->CellChanged(row, column);
}

int CellTable::ColumnAlignment(int column) const {
  return ValidColumn(column) ? columns_[static_cast<size_t>(column)].alignment : AlignDefault;
}

void CellTable::SetColumnAlignment(int column, int alignment) {
  if (!ValidColumn(column) || alignment < AlignDefault || alignment > AlignRight) return;
  columns_[static_cast<size_t>(column)].alignment = alignment;
  if (display_) display_->ColumnLookChanged(column);
}

// Unlike the type, this can still answer AlignDefault when neither the cell nor its column has an
// alignment.
int CellTable::EffectiveAlignment(int row, int column) const {
  const int a = CellAlignment(row, column);
  return a != AlignDefault ? a : ColumnAlignment(column);
}

QString CellTable::Heading(int column) const {
  return ValidColumn(column) ? columns_[static_cast<size_t>(column)].heading : QString();
}

void CellTable::SetHeading(int column, const QString& text) {
  if (!ValidColumn(column)) return;
  columns_[static_cast<size_t>(column)].heading = text;
  if (display_) display_->HeadingsChanged();
}

// --- selection ---------------------------------------------------------------

void CellTable::SetListIndex(int row) {
  if (!ValidRow(row)) {
    ApplySelection({});
    return;
  }
  anchor_ = row;
  ApplySelection({row});
}

bool CellTable::Selected(int row) const { return ValidRow(row) && states_.Selected(row); }

// In a single-selection table, selecting a row goes through ApplySelection, so the old row's loss
// and the new one's gain make one Change instead of two. Deselecting takes the direct path in both
// modes.
void CellTable::SetSelected(int row, bool selected) {
  if (!ValidRow(row) || states_.Selected(row) == selected) return;
  if (selected && selectionType_ == SelectionSingle) {
    ApplySelection({row});
    return;
  }
  states_.SetSelected(row, selected);
  if (display_) display_->SelectionFlipped(row, row);
  SelectionChanged(false);
}

// Any value other than SelectionMultiple counts as single.
void CellTable::SetSelectionType(int type) {
  selectionType_ = type == SelectionMultiple ? SelectionMultiple : SelectionSingle;
  if (selectionType_ == SelectionSingle && SelCount() > 1) ApplySelection({ListIndex()});
}

// ApplySelection needs a sorted list without repeats, which is prepared here. In a table of ten
// rows {7, 3, 3, -1} becomes {3, 7}, or just {3} with single selection, and the anchor moves to 3.
void CellTable::ReplaceSelection(const std::vector<int>& rows) {
  std::vector<int> wanted;
  wanted.reserve(rows.size());
  for (int r : rows)
    if (ValidRow(r)) wanted.push_back(r);
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  if (selectionType_ == SelectionSingle && wanted.size() > 1) wanted.resize(1);
  if (!wanted.empty()) anchor_ = wanted.front();
  ApplySelection(wanted);
}

void CellTable::ApplySelection(const std::vector<int>& wanted) {
  const std::vector<int>& now = states_.SelectedRows();
  std::vector<int> flipped;
  // `now` refers to the live selection, so the difference has to be taken before SetSelection
  // replaces it. Both inputs must be ascending.
  std::set_symmetric_difference(now.begin(), now.end(), wanted.begin(), wanted.end(), std::back_inserter(flipped));
  if (flipped.empty()) return;
  states_.SetSelection(wanted);
  // Only the rows that flip are drawn again, a run of them at once.
  for (size_t i = 0; i < flipped.size() && display_;) {
    // With {2, 3, 4} selected and {4, 5} wanted, rows 2, 3 and 5 flip, and the display hears of 2
    // to 3 and then 5 to 5.
    size_t j = i + 1;
    while (j < flipped.size() && flipped[j] == flipped[j - 1] + 1) ++j;
    display_->SelectionFlipped(flipped[i], flipped[j - 1]);
    i = j;
  }
  SelectionChanged(false);
}

// Drawing is not held back by an update; only the signal and Change are.
void CellTable::SelectionChanged(bool repaint) {
  if (repaint && display_) display_->SelectionRepaint();
  if (updateDepth_ > 0) {
    updateChanged_ = true;  // raised once, at the end of the update
    return;
  }
  emit SelectedRowsChanged();
  FireChange();
}

// A selection change made inside the handler comes back here and just sets changePending_, so the
// loop below runs the handler again instead of nesting it.
void CellTable::FireChange() {
  if (inChange_) {
    // Raised again once the running handler has returned.
    changePending_ = true;
    return;
  }
  QPointer<CellTable> self(this);
  inChange_ = true;
  int rounds = 0;
  do {
    changePending_ = false;
    GuardedCall([&] {
      if (Change) Change();
    });
    // After this point members are used again, so the check has to come straight after the call.
    // The flag inChange_ is left as it is, since it went with the table.
    if (!self) return;  // the handler deleted the table
  } while (changePending_ && ++rounds < kMaxChangeRounds);
  if (changePending_) {
    qWarning("The list's Change handler keeps changing the selection; stopped after %d rounds", kMaxChangeRounds);
    changePending_ = false;
  }
  inChange_ = false;
}

void CellTable::BeginUpdate() { ++updateDepth_; }

void CellTable::EndUpdate() {
  // An end without a begin is ignored, which keeps the depth from going negative. Inner ends only
  // lower the count.
  if (updateDepth_ == 0 || --updateDepth_ > 0) return;
  if (display_) display_->UpdateEnded();
  if (!updateChanged_) return;
  // Cleared before raising, because the handler may open an update of its own and needs the flag
  // for that one.
  updateChanged_ = false;
  SelectionChanged(false);  // its rows were drawn again as they changed
}

// --- cells from a source -------------------------------------------------------

void CellTable::SetCellSource(CellSource source, SourceEdits edits) {
  // The editing ends while the previous source, or the table's own cells, is still in place, so a
  // restored text goes back to where it came from.
  if (edit_) CancelEditing();
  source_ = std::move(source);
  sourceEdits_ = std::move(edits);
  SourceReset();
}

void CellTable::SourceReset() {
  if (!source_) return;
  if (edit_) CancelEditing();
  const bool hadSelection = SelCount() > 0;
  // A missing rowCount function or a negative answer counts as no rows. The number is kept in
  // rowCount_, so later changes in the source reach the table only through the SourceRows calls or
  // another reset.
  const int count = source_->rowCount ? std::max(0, source_->rowCount()) : 0;
  if (display_) display_->Resetting();
  cells_.clear();
  rowCount_ = count;
  states_.Clear();
  anchor_ = -1;
  lastIndex_ = -1;
  if (display_) display_->WasReset();
  ContentWasChanged(0);
  if (hadSelection) SelectionChanged();
}

// Expects the source to hold the new rows already, since the display may read their text as soon
// as it is told. Three rows inserted at 4 leave lastIndex_ at 6.
void CellTable::SourceRowsInserted(int first, int count) {
  if (!source_ || count <= 0) return;
  first = std::clamp(first, 0, RowCount());
  if (edit_ && edit_->row >= first) edit_->row += count;
  if (display_) display_->RowsInserting(first, count);
  // The rows keep nothing of their own until they are selected or given
  // extras: only the entries below `first` shift.
  rowCount_ += count;
  states_.Inserted(first, count);
  if (anchor_ >= first) anchor_ += count;
  lastIndex_ = first + count - 1;
  if (display_) display_->RowsInserted(first, count);
  ContentWasChanged(first);
}

void CellTable::SourceRowsRemoved(int first, int count) {
  if (!source_ || first < 0 || count <= 0 || first >= RowCount()) return;
  // The count is trimmed to the rows that exist, so shifting later entries by it stays correct
  // even if the caller named too many.
  count = std::min(count, RowCount() - first);
  const int end = first + count;
  if (edit_) {
    if (edit_->row >= first && edit_->row < end) CancelEditing();  // its row is going away
    else if (edit_->row >= end) edit_->row -= count;
  }
  if (display_) display_->RowsRemoving(first, count);
  rowCount_ -= count;
  const int selectedGone = states_.Removed(first, end);
  // Removing rows 3 to 5 moves an anchor at 9 up to 6, clears one at 4 to -1, and leaves one at 2
  // alone.
  if (anchor_ >= end) anchor_ -= count;
  else if (anchor_ >= first) anchor_ = -1;
  if (lastIndex_ >= end) lastIndex_ -= count;
  else if (lastIndex_ >= first) lastIndex_ = -1;
  if (display_) display_->RowsRemoved(first, count);
  ContentWasChanged(first);
  if (selectedGone > 0) SelectionChanged(false);
}

// Both ends are clamped to the table, and a range that ends up empty raises nothing. Selection and
// extras stay as they are, because no row moved.
void CellTable::SourceRowsChanged(int first, int last) {
  if (!source_) return;
  first = std::max(0, first);
  last = std::min(last, RowCount() - 1);
  if (first > last) return;
  if (display_) display_->RowsChanged(first, last);
  ContentWasChanged(first);
}

// --- sorting and moving rows ---------------------------------------------------

void CellTable::SetSortedColumn(int column) {
  sortedColumn_ = ValidColumn(column) ? column : -1;
  if (display_) display_->SortChanged();
}

int CellTable::ColumnSortDirection(int column) const {
  return ValidColumn(column) ? columns_[static_cast<size_t>(column)].sortDirection : SortAscending;
}

void CellTable::SetColumnSortDirection(int column, int direction) {
  if (!ValidColumn(column)) return;
  columns_[static_cast<size_t>(column)].sortDirection = direction < 0 ? SortDescending : SortAscending;
  if (display_) display_->SortChanged();
}

// A newly chosen column keeps the direction it had before; only choosing the current one again
// reverses it. The rows are not sorted here.
void CellTable::ChooseSortColumn(int column) {
  if (!ValidColumn(column)) return;
  if (sortedColumn_ == column) {
    Column& c = columns_[static_cast<size_t>(column)];
    c.sortDirection = c.sortDirection < 0 ? SortAscending : SortDescending;
  } else {
    sortedColumn_ = column;
  }
  if (display_) display_->SortChanged();
}

// The CompareRows handler may delete the table or remove rows, so the table's survival is checked
// before any member is used, and the cells are validated only after the handler has run.
int CellTable::CompareForSort(int row1, int row2, int column) {
  int result = 0;
  QPointer<CellTable> self(this);
  const bool handled =
      GuardedCallOr(false, [&] { return CompareRows ? CompareRows(row1, row2, column, result) : false; });
  if (!self) return 0;
  if (handled) return result;
  if (!ValidCell(row1, column) || !ValidCell(row2, column)) return 0;
  return QString::compare(Text(row1, column), Text(row2, column), Qt::CaseInsensitive);
}

void CellTable::Sort() {
  const int column = sortedColumn_;
  const int n = RowCount();
  // A sourced table takes its order from the source. The sorting_ flag turns away a Sort called
  // from within a comparison.
  if (source_ || !ValidColumn(column) || n < 2 || sorting_) return;
  const bool descending = columns_[static_cast<size_t>(column)].sortDirection < 0;

  // A merge sort over row numbers: the rows stay where they are while the
  // comparison reads them by index, it is stable, and it stays within bounds
  // even when the comparison is not a consistent order.
  QPointer<CellTable> self(this);
  bool abandoned = false;
  auto before = [&](int a, int b) {
    // Once abandoned, the comparison is not called again; answering false lets the merge under way
    // finish harmlessly, and its result is thrown away.
    if (abandoned) return false;
    const int r = CompareForSort(a, b, column);
    if (!self || RowCount() != n) {
      abandoned = true;  // the comparison deleted the table or changed its rows
      return false;
    }
    // Read by its sign, never negated: a comparison may answer INT_MIN.
    return descending ? r > 0 : r < 0;
  };
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  std::vector<int> merged(static_cast<size_t>(n));
  sorting_ = true;
  // Sorted runs double in length each pass: 1, 2, 4 and so on. With five rows and width 1, the run
  // at 4 has no partner (mid and hi are both 5) and is copied as it stands.
  for (int width = 1; width < n && !abandoned; width *= 2) {
    for (int lo = 0; lo < n; lo += 2 * width) {
      const int mid = std::min(lo + width, n);
      const int hi = std::min(lo + 2 * width, n);
      // The right-hand row is taken only when it sorts strictly before the left-hand one, so equal
      // rows keep their order, in descending sorts too.
      int i = lo, j = mid, k = lo;
      while (i < mid && j < hi) merged[k++] = before(order[j], order[i]) ? order[j++] : order[i++];
      while (i < mid) merged[k++] = order[i++];
      while (j < hi) merged[k++] = order[j++];
    }
    order.swap(merged);
  }
  // The table may have been deleted during a comparison, so this comes before sorting_ is written.
  if (!self) return;
  sorting_ = false;
  if (abandoned) return;

  bool moved = false;
  // When the rows already stand in order, the display is not reset and the revision stays, so what
  // readers kept remains good.
  for (int i = 0; i < n && !moved; ++i) moved = order[static_cast<size_t>(i)] != i;
  if (!moved) return;
  if (display_) display_->Reordering();
  Reorder(order);
  if (edit_) {
    for (int i = 0; i < n; ++i) {
      // order[i] is the old row now at i, so the match gives the edited row's new place.
      if (order[static_cast<size_t>(i)] == edit_->row) {
        edit_->row = i;
        break;
      }
    }
  }
  anchor_ = -1;
  if (display_) display_->Reordered();
  ContentWasChanged(0);
}

// Of six rows, moving {4, 1} to position 1 leaves 0, 2, 3, 5 staying and gives the order 0, 1, 4,
// 2, 3, 5. The moved rows keep their table order, not the order in which the caller named them.
void CellTable::MoveRows(const std::vector<int>& rows, int newPosition) {
  if (source_) return;
  std::vector<int> valid;
  for (int r : rows)
    if (ValidRow(r)) valid.push_back(r);
  std::sort(valid.begin(), valid.end());
  valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
  if (valid.empty()) return;
  if (edit_ && display_) display_->FinishEditing(true);
  // The rows that stay, in their order, with the moved ones put in at
  // newPosition (counted among those that stay).
  std::vector<int> from;
  from.reserve(static_cast<size_t>(RowCount()));
  for (int r = 0; r < RowCount(); ++r)
    if (!std::binary_search(valid.begin(), valid.end(), r)) from.push_back(r);
  // The position counts among the staying rows, so its upper limit is their number, not RowCount.
  newPosition = std::clamp(newPosition, 0, static_cast<int>(from.size()));
  from.insert(from.begin() + newPosition, valid.begin(), valid.end());
  if (display_) display_->Reordering();
  Reorder(from);
  anchor_ = newPosition;
  if (display_) display_->Reordered();
  ContentWasChanged(0);
}

// --- the cell under editing --------------------------------------------------------

void CellTable::BeginEdit(int row, int column) {
  if (!ValidCell(row, column)) return;
  const QString original = Text(row, column);
  edit_ = Edit{row, column, original, original};
}

// Without a source each keystroke's text lands directly in the cell; with one it stays in edit_.
// SettleEdit treats the two kinds of table differently for that reason.
void CellTable::SetEditText(const QString& text) {
  if (!edit_ || !ValidCell(edit_->row, edit_->column)) return;
  const int row = edit_->row;
  const int column = edit_->column;
  SetText(row, column, text);
  if (display_) display_->CellChanged(row, column);
  ContentWasChanged(row);
}

// Must be called before SettleEdit, since Text prefers the editor's text for as long as edit_ is
// set. With no editing open it answers row -1, which SettleEdit's validity checks then reject.
CellTable::EditedCell CellTable::TakeEdit() {
  EditedCell edited;
  if (!edit_) return edited;
  edited.row = edit_->row;
  edited.column = edit_->column;
  edited.original = edit_->original;
  edited.text = edit_->text;
  edit_.reset();
  // A sourced table's cell reads its source again.
  if (source_) NoteChange(edited.row);
  return edited;
}

// On a table with its own cells a commit has nothing left to do, because the text is already
// stored; a cancel writes the original back only where it differs. The cell is validated again, as
// it may be gone by now.
void CellTable::SettleEdit(const EditedCell& edited, bool commit) {
  const int row = edited.row;
  const int column = edited.column;
  if (source_ && ValidCell(row, column)) {
    // The source takes the finished text; a cancelled editing shows the source's again.
    if (commit && source_->setCell) source_->setCell(row, column, edited.text);
    if (display_) display_->CellChanged(row, column);
    ContentWasChanged(row);
  } else if (!source_ && !commit && ValidCell(row, column) &&
             cells_[static_cast<size_t>(row)][static_cast<size_t>(column)] != edited.original) {
    cells_[static_cast<size_t>(row)][static_cast<size_t>(column)] = edited.original;
    if (display_) display_->CellChanged(row, column);
    ContentWasChanged(row);
  }
}

// With row 5 edited, inserting at 5 moves it to 6, removing row 3 moves it to 4, and removing row
// 5 cancels the editing.
void CellTable::ShiftEditing(int fromRow, int delta) {
  if (!edit_) return;
  if (delta < 0 && edit_->row == fromRow) {
    CancelEditing();  // its row is going away
    return;
  }
  if (edit_->row >= fromRow) edit_->row += delta;
}

// A display owns the visible editor, so it is asked to end the editing itself; without one the
// table takes the edit and restores the cell directly.
void CellTable::CancelEditing() {
  if (display_) {
    display_->FinishEditing(false);
    return;
  }
  SettleEdit(TakeEdit(), false);
}

}  // namespace platform
