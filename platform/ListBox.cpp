/*
 * Implements a list widget whose cell texts live in its own table or behind a caller's source,
 * with selection and extras kept sparsely by row number. Changes to the rows update the state in
 * d_ between the model's begin and end calls and then emit ContentChanged. Selection changes pass
 * through SelectionChanged, which holds them back during an update, to FireChange, which runs the
 * Change handler without nesting it. The view is made on first show or on demand, so the state
 * must stay complete without one. Handlers may delete the list, hence the QPointer tests after
 * them.
 */
#include "platform/ListBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/EventGuard.h"
#include "platform/ListBoxImpl.h"
#include "platform/ListBoxView.h"

namespace platform {

namespace {

// More columns than any list of the program has; keeps a bad count from
// allocating without bound.
constexpr int kMaxColumns = 4096;
// A Change handler that keeps moving its own list's selection is given up
// after this many rounds instead of hanging the program.
constexpr int kMaxChangeRounds = 64;
// Pixels kept free on either side of a cell's text; PaintCell takes it twice from the room the
// text has.
constexpr int kTextPadding = 4;
constexpr int kMinHeaderHeight = 22;

// One column's width: pixels, a percentage of the total, or a weight in the division of what is
// left. The default of one share also serves columns the width text does not mention.
struct WidthEntry {
  enum Kind { Pixels, Percent, Share } kind = Share;
  double value = 1;
};

// One entry of the width text; anything unreadable is a plain share ("*").
WidthEntry ParseWidthEntry(QString text) {
  text = text.trimmed();
  // Takes finite numbers from 0 up and cuts them at the limit, so "2000%" counts as 1000 percent.
  // On failure the output is left alone and the caller's default stands.
  auto number = [](const QString& digits, double limit, double* out) {
    bool ok = false;
    const double v = digits.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0) return false;
    *out = std::min(v, limit);
    return true;
  };
  WidthEntry e;
  if (text.isEmpty()) return e;
  // "2*" weighs 2, while a bare "*" or an unreadable number before the star keeps the weight of 1.
  if (text.endsWith(QLatin1Char('*'))) {
    const QString digits = text.chopped(1);
    if (digits.trimmed().isEmpty()) return e;
    double v = 1;
    if (number(digits, 1e6, &v)) e.value = v;
    return e;
  }
  if (text.endsWith(QLatin1Char('%'))) {
    double v = 0;
    if (number(text.chopped(1), 1000, &v)) {
      e.kind = WidthEntry::Percent;
      e.value = v;
    }
    return e;
  }
  double v = 0;
  if (number(text, 100000, &v)) {
    e.kind = WidthEntry::Pixels;
    e.value = v;
  }
  return e;
}

// These names, in either letter case, stand for the application's own font, so ListFont sets no
// family for them.
bool IsSystemFontName(const QString& name) {
  return name.isEmpty() || name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// --- the rows' state ---------------------------------------------------------

bool ListBoxRowStates::SetSelected(int row, bool selected) {
  // selected_ is sorted and has no repeats, so one binary search tells both whether the row is
  // selected and where it would have to go. The result says whether anything changed.
  const auto at = std::lower_bound(selected_.begin(), selected_.end(), row);
  const bool was = at != selected_.end() && *at == row;
  if (was == selected) return false;
  if (selected) selected_.insert(at, row);
  else selected_.erase(at);
  return true;
}

// Finds the first entry at or past the row. extras_ is sorted by row, and the entry found may
// belong to a later row, so a caller after one exact row must still compare.
std::vector<ListBoxRowStates::Entry>::const_iterator ListBoxRowStates::FindExtras(int row) const {
  return std::lower_bound(extras_.begin(), extras_.end(), row, [](const Entry& e, int r) { return e.row < r; });
}

// Null for a row that was never given extras, which lets readers fall back on defaults without
// making an entry.
const ListBoxRowExtras* ListBoxRowStates::Extras(int row) const {
  const auto at = FindExtras(row);
  return at != extras_.end() && at->row == row ? at->extras.get() : nullptr;
}

ListBoxRowExtras& ListBoxRowStates::MakeExtras(int row) {
  // The distance from cbegin turns the const iterator into one that can be written through.
  const auto at = extras_.begin() + (FindExtras(row) - extras_.cbegin());
  if (at != extras_.end() && at->row == row) return *at->extras;
  // Inserting at the position found keeps extras_ sorted. The extras sit behind a unique_ptr, so
  // the returned reference outlives a later shift of the entries.
  return *extras_.insert(at, Entry{row, std::make_unique<ListBoxRowExtras>()})->extras;
}

// Cuts the extras of columns that went away. Shorter cell lists may stay short, because CellExtra
// treats a column past their end as having none.
void ListBoxRowStates::KeepColumns(int count) {
  for (Entry& e : extras_)
    if (static_cast<int>(e.extras->cells.size()) > count) e.extras->cells.resize(count);
}

// Moves the rows from first on down by count. The whole tail gets the same number added, so the
// order holds: with 2, 5 and 7 selected, 3 rows put in at 5 give 2, 8 and 10.
void ListBoxRowStates::Inserted(int first, int count) {
  for (auto at = std::lower_bound(selected_.begin(), selected_.end(), first); at != selected_.end(); ++at)
    *at += count;
  for (auto at = extras_.begin() + (FindExtras(first) - extras_.cbegin()); at != extras_.end(); ++at)
    at->row += count;
}

// Takes out the rows from first up to, but not including, end, and returns how many of them were
// selected. With 2, 5 and 7 selected, first 4 and end 6 drop row 5, turn 7 into 5 and return 1.
int ListBoxRowStates::Removed(int first, int end) {
  const int count = end - first;
  const auto from = std::lower_bound(selected_.begin(), selected_.end(), first);
  const auto to = std::lower_bound(from, selected_.end(), end);
  const int gone = static_cast<int>(to - from);
  // The later rows are shifted before the erase, which would make the iterator to them invalid.
  for (auto at = to; at != selected_.end(); ++at) *at -= count;
  selected_.erase(from, to);
  const auto extrasFrom = extras_.begin() + (FindExtras(first) - extras_.cbegin());
  auto extrasTo = extrasFrom;
  while (extrasTo != extras_.end() && extrasTo->row < end) ++extrasTo;
  for (auto at = extrasTo; at != extras_.end(); ++at) at->row -= count;
  extras_.erase(extrasFrom, extrasTo);
  return gone;
}

// from[i] is the old row that now stands at i, and must hold each row number exactly once. The
// inverse table gives every entry its new row by lookup: from {2, 0, 1} makes to {1, 2, 0}, so a
// selected row 2 becomes row 0.
void ListBoxRowStates::Reordered(const std::vector<int>& from) {
  std::vector<int> to(from.size());
  for (size_t i = 0; i < from.size(); ++i) to[static_cast<size_t>(from[i])] = static_cast<int>(i);
  for (int& row : selected_) row = to[static_cast<size_t>(row)];
  // The mapping can break the ascending order that the binary searches rely on, so both vectors
  // are sorted again.
  std::sort(selected_.begin(), selected_.end());
  for (Entry& e : extras_) e.row = to[static_cast<size_t>(e.row)];
  std::sort(extras_.begin(), extras_.end(), [](const Entry& a, const Entry& b) { return a.row < b.row; });
}

void ListBoxRowStates::Clear() {
  selected_.clear();
  extras_.clear();
}

// The stored cells may be fewer than the columns; a column past their end has no extras.
const ListBoxCellExtra* ListBox::Impl::CellExtra(int row, int column) const {
  const ListBoxRowExtras* e = states.Extras(row);
  return e && column < static_cast<int>(e->cells.size()) ? &e->cells[column] : nullptr;
}

// Grows the row's cells to the full column count, so that each valid column has a place to write
// to.
ListBoxCellExtra& ListBox::Impl::MakeCellExtra(int row, int column) {
  ListBoxRowExtras& e = states.MakeExtras(row);
  if (static_cast<int>(e.cells.size()) < ColumnCount()) e.cells.resize(ColumnCount());
  return e.cells[column];
}

// Takes the old row for each new position. Each row must be named once, because its texts are
// moved out of the old table. With a source there is no table to move, just the states.
void ListBox::Impl::Reorder(const std::vector<int>& from) {
  if (!source) {
    std::vector<std::vector<QString>> reordered;
    reordered.reserve(from.size());
    for (int r : from) reordered.push_back(std::move(cells[static_cast<size_t>(r)]));
    cells.swap(reordered);
  }
  states.Reordered(from);
}

// Row and column must be valid. With a source, the cell being edited reads the typed text from
// editText, since the source gets it when the editing is committed; without one the typed text is
// already in cells.
QString ListBox::Impl::Text(int row, int column) const {
  if (!source) return cells[row][column];
  if (editor && row == editRow && column == editColumn) return editText;
  return source->cell ? source->cell(row, column) : QString();
}

// The counterpart of Text: the source's cell under edit is written to editText, others go to
// setCell, and a source without setCell drops the text.
void ListBox::Impl::SetText(int row, int column, const QString& text) {
  if (!source) {
    cells[row][column] = text;
    return;
  }
  if (editor && row == editRow && column == editColumn) editText = text;
  else if (source->setCell) source->setCell(row, column, text);
}

// --- construction -----------------------------------------------------------

ListBox::ListBox(QWidget* parent, int columnCount) : QWidget(parent), d_(new Impl) {
  // A list has at least one column: a count of 0 or less gives 1.
  d_->columns.resize(std::clamp(columnCount, 1, kMaxColumns));
  // The list itself takes no focus; EnsureView makes the view its focus proxy.
  setFocusPolicy(Qt::NoFocus);
}

ListBox::~ListBox() {
  // The view reports to the list while it goes away (focus, editor); take it
  // down while the list is still whole.
  if (d_->editor) {
    // Signals and the event filter are cut first, so that the editor, a child of the view's
    // viewport, reports nothing while it goes away with the view.
    d_->editor->blockSignals(true);
    if (d_->view) d_->editor->removeEventFilter(d_->view);
  }
  // The view goes before the model it shows, and both before d_, which the list's methods still
  // read if they are called on the way.
  delete d_->view;
  d_->view = nullptr;
  delete d_->model;
  d_->model = nullptr;
  delete d_;
  d_ = nullptr;
}

// The flag is set before the handler runs, so Open is raised at most once, even when the handler
// leads back here.
void ListBox::RaiseOpen() {
  if (d_->opened) return;
  d_->opened = true;
  GuardedCall([&] { HandleOpen(); });
}

void ListBox::RaiseClose() {
  if (d_->closed) return;
  d_->closed = true;
  if (Close) GuardedCall(Close);
}

void ListBox::HandleOpen() {
  if (Open) Open();
}

void ListBox::HandleChange() {
  if (Change) Change();
}

// False means that there is no handler or that it left the decision to the list; CompareForSort
// then compares the texts.
bool ListBox::HandleCompareRows(int row1, int row2, int column, int& result) {
  return CompareRows ? CompareRows(row1, row2, column, result) : false;
}

bool ListBox::IsContextualClick() const { return d_->contextual; }

// --- cells -------------------------------------------------------------------

int ListBox::RowCount() const { return d_->RowCount(); }
int ListBox::ColumnCount() const { return d_->ColumnCount(); }
int ListBox::LastIndex() const { return d_->lastIndex; }

void ListBox::SetColumnCount(int count) {
  count = std::clamp(count, 1, kMaxColumns);
  if (count == d_->ColumnCount()) return;
  // An editor in a column that is going away is closed, without commit or events, while its cell
  // still exists.
  if (d_->editor && d_->editColumn >= count) EndEditing(false, false);
  if (d_->model) d_->model->BeginReset();
  d_->columns.resize(count);
  for (std::vector<QString>& r : d_->cells) r.resize(count);
  d_->states.KeepColumns(count);
  if (d_->sortedColumn >= count) d_->sortedColumn = -1;
  if (d_->model) d_->model->EndReset();
  if (d_->view) d_->view->ApplySettings();
  emit ContentChanged();
}

void ListBox::AddRow(const QStringList& cells) { InsertRow(d_->RowCount(), cells); }

void ListBox::AddRow(const QString& firstCell) { InsertRow(d_->RowCount(), QStringList{firstCell}); }

// The position is clamped: a negative row inserts at the top and one past the end appends. Texts
// beyond the last column are ignored, and columns without a text start empty.
void ListBox::InsertRow(int row, const QStringList& cells) {
  row = std::clamp(row, 0, d_->RowCount());
  if (d_->source) {
    // The source changes its own rows first, and SourceRowsInserted then brings the list's count
    // and states into line. Without an insertRow edit the call does nothing.
    if (!d_->sourceEdits.insertRow) return;
    d_->sourceEdits.insertRow(row, cells);
    SourceRowsInserted(row, 1);
    return;
  }
  std::vector<QString> r(static_cast<size_t>(d_->ColumnCount()));
  for (int c = 0; c < d_->ColumnCount() && c < cells.size(); ++c) r[static_cast<size_t>(c)] = cells[c];
  ShiftEditing(row, +1);
  // The table, the count and the states change together between the model's two calls, so they
  // agree again when the model reports the insert.
  if (d_->model) d_->model->BeginInsert(row);
  d_->cells.insert(d_->cells.begin() + row, std::move(r));
  ++d_->rowCount;
  d_->states.Inserted(row, 1);
  if (d_->model) d_->model->EndInsert();
  // The anchor stays with its row: at or below the insert position it moves down by one.
  if (d_->anchor >= row) ++d_->anchor;
  d_->lastIndex = row;
  PlaceEditor();
  emit ContentChanged();
}

void ListBox::RemoveRow(int row) {
  if (!d_->ValidRow(row)) return;
  if (d_->source) {
    if (!d_->sourceEdits.removeRow) return;
    d_->sourceEdits.removeRow(row);
    SourceRowsRemoved(row, 1);
    return;
  }
  // Must run while the row still exists: an editor on it is closed, and EndEditing may write the
  // original text back into cells.
  ShiftEditing(row, -1);
  if (d_->model) d_->model->BeginRemove(row);
  d_->cells.erase(d_->cells.begin() + row);
  --d_->rowCount;
  const bool wasSelected = d_->states.Removed(row, row + 1) > 0;
  if (d_->model) d_->model->EndRemove();
  // An anchor on the removed row is lost, and one below it moves up with its row; lastIndex is
  // treated the same way.
  if (d_->anchor == row) d_->anchor = -1;
  else if (d_->anchor > row) --d_->anchor;
  if (d_->lastIndex == row) d_->lastIndex = -1;
  else if (d_->lastIndex > row) --d_->lastIndex;
  PlaceEditor();
  emit ContentChanged();
  // Comes last, when count, states and anchor are consistent, because the Change handler may alter
  // or delete the list.
  if (wasSelected) SelectionChanged();
}

void ListBox::DeleteAllRows() {
  if (d_->source) {
    if (!d_->sourceEdits.clear) return;
    const bool hadSelection = d_->SelCount() > 0;
    if (d_->RowCount() == 0 && !hadSelection) return;
    // The source empties itself before SourceReset asks it for the row count again and clears the
    // states.
    d_->sourceEdits.clear();
    d_->scrollPosition = 0;
    SourceReset();
    return;
  }
  // The editor is closed before its cell disappears with the table.
  if (d_->editor) EndEditing(false, false);
  const bool hadSelection = d_->SelCount() > 0;
  if (d_->RowCount() == 0 && !hadSelection) return;
  if (d_->model) d_->model->BeginReset();
  d_->cells.clear();
  d_->rowCount = 0;
  d_->states.Clear();
  d_->anchor = -1;
  d_->lastIndex = -1;
  d_->scrollPosition = 0;
  if (d_->model) d_->model->EndReset();
  emit ContentChanged();
  if (hadSelection) SelectionChanged();
}

QString ListBox::Cell(int row, int column) const {
  return d_->ValidCell(row, column) ? d_->Text(row, column) : QString();
}

void ListBox::SetCell(int row, int column, const QString& text) {
  if (!d_->ValidCell(row, column)) return;
  d_->SetText(row, column, text);
  // An open editor on this cell follows the new text. Equal text is left alone, because setText
  // would move the cursor to the end.
  if (d_->editor && d_->editRow == row && d_->editColumn == column && d_->editor->text() != text) {
    const QSignalBlocker quiet(d_->editor.data());
    d_->editor->setText(text);
  }
  if (d_->model) d_->model->CellChanged(row, column);
  emit ContentChanged();
}

QStringList ListBox::RowCells(int row) const {
  QStringList out;
  if (!d_->ValidRow(row)) return out;
  for (int c = 0; c < d_->ColumnCount(); ++c) out << d_->Text(row, c);
  return out;
}

QVariant ListBox::RowTag(int row) const {
  const ListBoxRowExtras* e = d_->ValidRow(row) ? d_->states.Extras(row) : nullptr;
  return e ? e->tag : QVariant();
}

// Sends no signal and repaints nothing, since the list's own drawing does not read tags.
void ListBox::SetRowTag(int row, const QVariant& tag) {
  if (d_->ValidRow(row)) d_->states.MakeExtras(row).tag = tag;
}

QVariant ListBox::CellTag(int row, int column) const {
  if (!d_->ValidCell(row, column)) return {};
  const ListBoxCellExtra* e = d_->CellExtra(row, column);
  return e ? e->tag : QVariant();
}

void ListBox::SetCellTag(int row, int column, const QVariant& tag) {
  if (!d_->ValidCell(row, column)) return;
  d_->MakeCellExtra(row, column).tag = tag;
}

bool ListBox::CellCheck(int row, int column) const {
  if (!d_->ValidCell(row, column)) return false;
  const ListBoxCellExtra* e = d_->CellExtra(row, column);
  return e && e->check;
}

void ListBox::SetCellCheck(int row, int column, bool checked) {
  if (!d_->ValidCell(row, column)) return;
  // Besides saving a repaint, the comparison keeps extras from being made for nothing: unchecking
  // a cell that has none allocates no entry.
  if (CellCheck(row, column) == checked) return;
  d_->MakeCellExtra(row, column).check = checked;
  if (d_->model) d_->model->CellChanged(row, column);
}

int ListBox::CellType(int row, int column) const {
  if (!d_->ValidCell(row, column)) return TypeDefault;
  const ListBoxCellExtra* e = d_->CellExtra(row, column);
  return e ? e->type : TypeDefault;
}

// Types outside the range are ignored. Setting TypeDefault hands the choice back to the column.
void ListBox::SetCellType(int row, int column, int type) {
  if (!d_->ValidCell(row, column) || type < TypeDefault || type > TypeEditable) return;
  d_->MakeCellExtra(row, column).type = static_cast<qint8>(type);
  if (d_->model) d_->model->CellChanged(row, column);
}

int ListBox::ColumnType(int column) const {
  return d_->ValidColumn(column) ? d_->columns[column].type : TypeDefault;
}

void ListBox::SetColumnType(int column, int type) {
  if (!d_->ValidColumn(column) || type < TypeDefault || type > TypeEditable) return;
  d_->columns[column].type = type;
  // Row -1 repaints the whole viewport, as the column's type applies to all its cells without a
  // type of their own.
  InvalidateCell(-1, column);
}

// The cell's own type wins, then the column's, and TypeNormal when both are left at the default,
// so callers need no case for TypeDefault.
int ListBox::EffectiveCellType(int row, int column) const {
  const int type = CellType(row, column);
  if (type != TypeDefault) return type;
  const int columnType = ColumnType(column);
  return columnType == TypeDefault ? TypeNormal : columnType;
}

bool ListBox::CellBold(int row, int column) const {
  if (!d_->ValidCell(row, column)) return false;
  const ListBoxCellExtra* e = d_->CellExtra(row, column);
  return e && e->bold;
}

void ListBox::SetCellBold(int row, int column, bool bold) {
  if (!d_->ValidCell(row, column) || CellBold(row, column) == bold) return;
  d_->MakeCellExtra(row, column).bold = bold;
  if (d_->model) d_->model->CellChanged(row, column);
}

bool ListBox::CellItalic(int row, int column) const {
  if (!d_->ValidCell(row, column)) return false;
  const ListBoxCellExtra* e = d_->CellExtra(row, column);
  return e && e->italic;
}

void ListBox::SetCellItalic(int row, int column, bool italic) {
  if (!d_->ValidCell(row, column) || CellItalic(row, column) == italic) return;
  d_->MakeCellExtra(row, column).italic = italic;
  if (d_->model) d_->model->CellChanged(row, column);
}

int ListBox::CellAlignment(int row, int column) const {
  if (!d_->ValidCell(row, column)) return AlignDefault;
  const ListBoxCellExtra* e = d_->CellExtra(row, column);
  return e ? e->alignment : AlignDefault;
}

void ListBox::SetCellAlignment(int row, int column, int alignment) {
  if (!d_->ValidCell(row, column) || alignment < AlignDefault || alignment > AlignRight) return;
  d_->MakeCellExtra(row, column).alignment = static_cast<qint8>(alignment);
  if (d_->model) d_->model->CellChanged(row, column);
}

int ListBox::ColumnAlignment(int column) const {
  return d_->ValidColumn(column) ? d_->columns[column].alignment : AlignDefault;
}

void ListBox::SetColumnAlignment(int column, int alignment) {
  if (!d_->ValidColumn(column) || alignment < AlignDefault || alignment > AlignRight) return;
  d_->columns[column].alignment = alignment;
  InvalidateCell(-1, column);
}

// Unlike the type, this may come out as AlignDefault, which PaintCell draws at the left.
int ListBox::EffectiveAlignment(int row, int column) const {
  const int a = CellAlignment(row, column);
  return a != AlignDefault ? a : ColumnAlignment(column);
}

// --- selection ---------------------------------------------------------------

int ListBox::ListIndex() const { return d_->states.LowestSelected(); }

// A row that is not valid, such as -1, clears the selection. A valid one replaces the whole
// selection, also in a list that allows several rows.
void ListBox::SetListIndex(int row) {
  if (!d_->ValidRow(row)) {
    ApplySelection({});
    return;
  }
  // The anchor is set first because ApplySelection may run the Change handler. That handler can
  // also delete the list or remove the row, so both are checked again before scrolling.
  d_->anchor = row;
  QPointer<ListBox> self(this);
  ApplySelection({row});
  // Code that moves the selection of a shown list keeps the row in sight.
  if (self && d_->view && d_->ValidRow(row)) d_->view->EnsureRowVisible(row);
}

bool ListBox::Selected(int row) const { return d_->ValidRow(row) && d_->states.Selected(row); }

void ListBox::SetSelected(int row, bool selected) {
  if (!d_->ValidRow(row) || d_->states.Selected(row) == selected) return;
  // With single selection the row selected before must go too; ApplySelection does both with one
  // Change.
  if (selected && d_->selectionType == SelectionSingle) {
    ApplySelection({row});
    return;
  }
  d_->states.SetSelected(row, selected);
  RepaintRows(row, row);
  // The row was repainted just above, so the viewport need not be.
  SelectionChanged(false);
}

int ListBox::SelCount() const { return d_->SelCount(); }

void ListBox::SetSelectionType(int type) {
  d_->selectionType = type == SelectionMultiple ? SelectionMultiple : SelectionSingle;
  // Going back to single selection keeps the lowest selected row and drops the others.
  if (d_->selectionType == SelectionSingle && d_->SelCount() > 1) ApplySelection({ListIndex()});
}

int ListBox::SelectionType() const { return d_->selectionType; }

void ListBox::SetRequiresSelection(bool required) { d_->requiresSelection = required; }
bool ListBox::RequiresSelection() const { return d_->requiresSelection; }

// The rows may come unsorted, repeated or out of range, and are brought into the form
// ApplySelection needs. In a list of 10 rows, {5, 2, 2, 99} becomes {2, 5}, and {2} with single
// selection.
void ListBox::ReplaceSelection(const std::vector<int>& rows) {
  std::vector<int> wanted;
  wanted.reserve(rows.size());
  for (int r : rows)
    if (d_->ValidRow(r)) wanted.push_back(r);
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  if (d_->selectionType == SelectionSingle && wanted.size() > 1) wanted.resize(1);
  if (!wanted.empty()) d_->anchor = wanted.front();
  ApplySelection(wanted);
}

void ListBox::SetAcceptTextDrop(bool accept) {
  d_->acceptTextDrop = accept;
  if (d_->view) d_->view->ApplySettings();
}
bool ListBox::AcceptTextDrop() const { return d_->acceptTextDrop; }

void ListBox::SetAcceptsData(std::function<bool(const QMimeData& data)> accepts) {
  d_->acceptsData = std::move(accepts);
  if (d_->view) d_->view->ApplySettings();
}

std::vector<int> ListBox::SelectedRows() const { return d_->states.SelectedRows(); }

// `wanted` is sorted, without repeats, every row valid. Afterwards exactly
// those rows are selected; Change fires once when anything differs.
void ListBox::ApplySelection(const std::vector<int>& wanted) {
  const std::vector<int>& now = d_->states.SelectedRows();
  std::vector<int> flipped;
  // Rows that are in just one of the two lists are the ones that flip: {1, 2, 3} selected and {2,
  // 3, 4} wanted give {1, 4}.
  std::set_symmetric_difference(now.begin(), now.end(), wanted.begin(), wanted.end(), std::back_inserter(flipped));
  if (flipped.empty()) return;
  d_->states.SetSelection(wanted);
  // Only the rows that flip are drawn again, a run of them at once.
  for (size_t i = 0; i < flipped.size();) {
    // Flipped rows {3, 4, 5, 9} lead to two repaints, 3 to 5 and 9 alone.
    size_t j = i + 1;
    while (j < flipped.size() && flipped[j] == flipped[j - 1] + 1) ++j;
    RepaintRows(flipped[i], flipped[j - 1]);
    i = j;
  }
  SelectionChanged(false);
}

void ListBox::RepaintRows(int first, int last) {
  if (d_->view) d_->view->UpdateRows(first, last);
}

// The caller passes false when it has already redrawn the rows that differ. A repaint asked for
// here is not held back by an update; the signal and the handler are.
void ListBox::SelectionChanged(bool repaint) {
  if (repaint && d_->view) d_->view->viewport()->update();
  if (d_->updateDepth > 0) {
    d_->updateChanged = true;  // raised once, at the end of the update
    return;
  }
  // The handler runs after the signal and as the last step, since it may delete the list.
  emit SelectedRowsChanged();
  FireChange();
}

// Updates nest, and the held-back selection change is raised when the outermost one ends.
// ContentChanged is not held back.
void ListBox::BeginUpdate() { ++d_->updateDepth; }

void ListBox::EndUpdate() {
  // The depth is tested for 0 before it is lowered, so a surplus EndUpdate cannot take it below
  // zero.
  if (d_->updateDepth == 0 || --d_->updateDepth > 0) return;
  // The view lays its rows out now, before it is painted: laid out in its
  // paint, the scroll bars it sets would ask for a second paint.
  if (d_->view) d_->view->LayOutNow();
  if (!d_->updateChanged) return;
  // Cleared before the change is raised, so that an update begun by the handler starts with
  // nothing noted.
  d_->updateChanged = false;
  SelectionChanged(false);  // its rows were drawn again as they changed
}

// --- cells from a source -------------------------------------------------------

bool ListBox::HasCellSource() const { return d_->source.has_value(); }


void ListBox::SetCellSource(CellSource source, SourceEdits edits) {
  // The editing is dropped while the old source, or the list's own table, is still in place, since
  // that is what its cell belongs to.
  if (d_->editor) EndEditing(false, false);
  d_->source = std::move(source);
  d_->sourceEdits = std::move(edits);
  SourceReset();
}

void ListBox::SourceReset() {
  if (!d_->source) return;
  if (d_->editor) EndEditing(false, false);
  const bool hadSelection = d_->SelCount() > 0;
  // A source without a rowCount function, or one that answers with a negative number, has no rows.
  const int count = d_->source->rowCount ? std::max(0, d_->source->rowCount()) : 0;
  if (d_->model) d_->model->BeginReset();
  // The list's own table stays empty while a source is set, as Text then reads from the source.
  d_->cells.clear();
  d_->rowCount = count;
  // Selection, tags and cell extras belong to the old rows and are not carried over.
  d_->states.Clear();
  d_->anchor = -1;
  d_->lastIndex = -1;
  if (d_->model) d_->model->EndReset();
  emit ContentChanged();
  if (hadSelection) SelectionChanged();
}

// Follows an insert that the source has already made. With 10 rows, first 4 and count 3, an anchor
// at 6 moves to 9 and LastIndex becomes 6, the last of the new rows.
void ListBox::SourceRowsInserted(int first, int count) {
  if (!d_->source || count <= 0) return;
  first = std::clamp(first, 0, d_->RowCount());
  if (d_->editor && d_->editRow >= first) d_->editRow += count;
  if (d_->model) d_->model->BeginInsert(first, count);
  // The rows keep nothing of their own until they are selected or given
  // extras: only the entries below `first` shift.
  d_->rowCount += count;
  d_->states.Inserted(first, count);
  if (d_->model) d_->model->EndInsert();
  // The rows from the first inserted one down show other rows now.
  if (d_->view) d_->view->UpdateFrom(first);
  if (d_->anchor >= first) d_->anchor += count;
  d_->lastIndex = first + count - 1;
  // Laid out now, not at its next paint, which would then ask for another.
  if (d_->view && d_->view->isVisible()) d_->view->LayOutNow();
  PlaceEditor();
  emit ContentChanged();
}

// Follows a removal the source has already made. A count reaching past the end is cut: with 10
// rows, first 8 and count 5 take out rows 8 and 9. A first row out of range is ignored.
void ListBox::SourceRowsRemoved(int first, int count) {
  if (!d_->source || first < 0 || count <= 0 || first >= d_->RowCount()) return;
  count = std::min(count, d_->RowCount() - first);
  const int end = first + count;
  if (d_->editor) {
    if (d_->editRow >= first && d_->editRow < end) EndEditing(false, false);  // its row is going away
    else if (d_->editRow >= end) d_->editRow -= count;
  }
  if (d_->model) d_->model->BeginRemove(first, count);
  d_->rowCount -= count;
  const int selectedGone = d_->states.Removed(first, end);
  if (d_->model) d_->model->EndRemove();
  if (d_->view) d_->view->UpdateFrom(first);
  // Below the removed rows the anchor moves up by count; among them it is lost.
  if (d_->anchor >= end) d_->anchor -= count;
  else if (d_->anchor >= first) d_->anchor = -1;
  if (d_->lastIndex >= end) d_->lastIndex -= count;
  else if (d_->lastIndex >= first) d_->lastIndex = -1;
  PlaceEditor();
  emit ContentChanged();
  // No repaint is needed here: the rows from first on were redrawn by UpdateFrom, and those above
  // keep their state.
  if (selectedGone > 0) SelectionChanged(false);
}

void ListBox::SourceRowsChanged(int first, int last) {
  if (!d_->source) return;
  // The range is cut to the rows there are, and nothing happens when none remain.
  first = std::max(0, first);
  last = std::min(last, d_->RowCount() - 1);
  if (first > last) return;
  if (d_->model) d_->model->RowsChanged(first, last);
  emit ContentChanged();
}

void ListBox::FireChange() {
  // A handler that changes the selection comes back here through SelectionChanged. It leaves a
  // note instead of nesting, and the loop below runs the handler again.
  if (d_->inChange) {
    // Raised again once the running handler has returned.
    d_->changePending = true;
    return;
  }
  QPointer<ListBox> self(this);
  d_->inChange = true;
  int rounds = 0;
  do {
    d_->changePending = false;
    GuardedCall([&] { HandleChange(); });
    if (!self) return;  // the handler deleted the list
  } while (d_->changePending && ++rounds < kMaxChangeRounds);
  // Still pending at this point means the limit ended the loop: the 64th run of the handler asked
  // for another.
  if (d_->changePending) {
    qWarning("ListBox: the Change handler keeps changing the selection; stopped after %d rounds",
             kMaxChangeRounds);
    d_->changePending = false;
  }
  d_->inChange = false;
}

// --- headings and columns -------------------------------------------------------

bool ListBox::HasHeading() const { return d_->hasHeading; }

void ListBox::SetHasHeading(bool shown) {
  if (d_->hasHeading == shown) return;
  d_->hasHeading = shown;
  if (d_->view) d_->view->ApplySettings();
}

QString ListBox::Heading(int column) const {
  return d_->ValidColumn(column) ? d_->columns[column].heading : QString();
}

void ListBox::SetHeading(int column, const QString& text) {
  if (!d_->ValidColumn(column)) return;
  d_->columns[column].heading = text;
  if (d_->model) d_->model->HeadingsChanged();
}

int ListBox::HeaderHeight() const {
  if (!d_->hasHeading) return 0;
  // At least 22 pixels: a line height of 14 gives 22, a line height of 20 gives 26.
  return std::max(kMinHeaderHeight, QFontMetrics(ListFont()).height() + 6);
}

void ListBox::SetColumnsResizable(bool resizable) {
  d_->columnsResizable = resizable;
  if (d_->view) d_->view->ApplySettings();
}

bool ListBox::ColumnsResizable() const { return d_->columnsResizable; }

QString ListBox::ColumnWidths() const { return d_->widths; }

void ListBox::SetColumnWidths(const QString& widths) {
  // The text is kept as given and parsed whenever widths are computed, so ColumnWidths returns
  // exactly what was set.
  d_->widths = widths;
  if (d_->view) d_->view->ApplyWidths();
}

// Pixels and percentages are taken first and the shares divide the rest: "100,25%,*,3*" over 400
// gives 100, 100, 50 and 150. Entries beyond the column count are ignored. When the fixed widths
// use up the total, the shared columns get 0.
std::vector<int> ListBox::ComputeColumnWidths(const QString& widths, int columnCount, int totalWidth) {
  columnCount = std::clamp(columnCount, 0, kMaxColumns);
  const double total = std::max(0, totalWidth);
  std::vector<int> out(columnCount, 0);
  const QStringList parts = widths.split(QLatin1Char(','));
  std::vector<WidthEntry> entries(columnCount);
  double fixed = 0;
  double shares = 0;
  for (int c = 0; c < columnCount; ++c) {
    if (c < parts.size()) entries[c] = ParseWidthEntry(parts[c]);
    const WidthEntry& e = entries[c];
    if (e.kind == WidthEntry::Pixels) {
      out[c] = static_cast<int>(e.value);
      fixed += out[c];
    } else if (e.kind == WidthEntry::Percent) {
      out[c] = static_cast<int>(total * e.value / 100.0);
      fixed += out[c];
    } else {
      shares += e.value;
    }
  }
  // Without shares, or with "0*" alone, the fixed widths stand even if they do not fill the total;
  // this also keeps the division below from dividing by zero.
  if (shares <= 0) return out;
  // The shares split what is left; the edges are rounded so that the shared
  // columns fill it exactly.
  const double left = std::max(0.0, total - fixed);
  double acc = 0;
  long long previousEdge = 0;
  for (int c = 0; c < columnCount; ++c) {
    if (entries[c].kind != WidthEntry::Share) continue;
    acc += entries[c].value;
    // Each width is the distance between two rounded edges, so rounding errors do not add up:
    // three equal shares of 100 have edges at 33, 67 and 100 and widths 33, 34 and 33.
    const long long edge = std::llround(left * acc / shares);
    out[c] = static_cast<int>(edge - previousEdge);
    previousEdge = edge;
  }
  return out;
}

std::vector<int> ListBox::ColumnWidthsFor(int totalWidth) const {
  return ComputeColumnWidths(d_->widths, d_->ColumnCount(), totalWidth);
}

int ListBox::InnerWidth() const {
  // The viewport's width leaves out a vertical scroll bar that takes up space, which the estimate
  // below cannot know about.
  if (d_->view) return d_->view->viewport()->width();
  return std::max(0, width() - 2);  // inside the border
}

int ListBox::ColumnWidthActual(int column) const {
  if (!d_->ValidColumn(column)) return 0;
  return ColumnWidthsFor(InnerWidth())[column];
}

// --- look ---------------------------------------------------------------------

QFont ListBox::ListFont() const {
  QFont f = QApplication::font();
  auto& kept = d_->listFont;
  // The font is kept with the three values it was made from and made again when one of them
  // differs, so neither the setters nor a change of the application font has to clear it.
  if (kept.size == d_->textSize && kept.family == d_->textFont && kept.application == f) return kept.font;
  kept.application = f;
  kept.family = d_->textFont;
  kept.size = d_->textSize;
  if (!IsSystemFontName(d_->textFont)) f.setFamily(d_->textFont);
  // The size is in pixels, not points; 0 keeps the application font's size.
  if (d_->textSize > 0) f.setPixelSize(d_->textSize);
  kept.font = f;
  return f;
}

// Bold and italic are added to the list's font and never taken away, so a cell without them still
// follows a bold list font.
QFont ListBox::CellFont(int row, int column) const {
  QFont f = ListFont();
  if (CellBold(row, column)) f.setBold(true);
  if (CellItalic(row, column)) f.setItalic(true);
  return f;
}

void ListBox::ApplyFont() {
  // Without a view there is nothing to update: EnsureView reads ListFont when it makes one.
  if (!d_->view) return;
  d_->view->setFont(ListFont());
  d_->view->ApplySettings();
  PlaceEditor();
}

int ListBox::DefaultRowHeight() const {
  // A height of 0 means automatic, the font's line height plus 4 pixels.
  if (d_->rowHeight > 0) return d_->rowHeight;
  return QFontMetrics(ListFont()).height() + 4;
}

void ListBox::SetDefaultRowHeight(int pixels) {
  d_->rowHeight = std::clamp(pixels, 0, 10000);
  if (d_->view) d_->view->ApplySettings();
  PlaceEditor();
}

int ListBox::TextSize() const { return d_->textSize; }

void ListBox::SetTextSize(int size) {
  d_->textSize = std::clamp(size, 0, 1000);
  ApplyFont();
}

QString ListBox::TextFont() const { return d_->textFont; }

void ListBox::SetTextFont(const QString& family) {
  d_->textFont = family;
  ApplyFont();
}

void ListBox::SetScrollBarVertical(bool enabled) {
  d_->scrollVertical = enabled;
  if (d_->view) d_->view->ApplySettings();
}

void ListBox::SetScrollBarHorizontal(bool enabled) {
  d_->scrollHorizontal = enabled;
  if (d_->view) d_->view->ApplySettings();
}

// PaintCell sets the painter's window to the cell's width and height, so a paint hook can learn
// the cell's size from its painter.
QSize ListBox::CellSize(const QPainter& g) { return g.window().size(); }

// --- sorting --------------------------------------------------------------------

int ListBox::SortedColumn() const { return d_->sortedColumn; }

void ListBox::SetSortedColumn(int column) {
  // A column that is not valid leaves the list with no sorted column, which is -1.
  d_->sortedColumn = d_->ValidColumn(column) ? column : -1;
  if (d_->view) d_->view->ApplySortIndicator();
}

int ListBox::ColumnSortDirection(int column) const {
  return d_->ValidColumn(column) ? d_->columns[column].sortDirection : SortAscending;
}

void ListBox::SetColumnSortDirection(int column, int direction) {
  if (!d_->ValidColumn(column)) return;
  // Negative numbers mean descending; zero and positive ones mean ascending.
  d_->columns[column].sortDirection = direction < 0 ? SortDescending : SortAscending;
  if (d_->view) d_->view->ApplySortIndicator();
}

int ListBox::CompareForSort(int row1, int row2, int column) {
  int result = 0;
  QPointer<ListBox> self(this);
  const bool handled = GuardedCallOr(false, [&] { return HandleCompareRows(row1, row2, column, result); });
  // The handler may have deleted the list. The 0 decides nothing, because Sort makes the same test
  // and gives up.
  if (!self) return 0;
  if (handled) return result;
  // Checked after the handler, which may have removed rows or columns.
  if (!d_->ValidCell(row1, column) || !d_->ValidCell(row2, column)) return 0;
  return QString::compare(d_->Text(row1, column), d_->Text(row2, column), Qt::CaseInsensitive);
}

void ListBox::Sort() {
  const int column = d_->sortedColumn;
  const int n = d_->RowCount();
  // Rows from a source are not reordered here. The sorting flag turns away a Sort called from
  // within a comparison.
  if (d_->source || !d_->ValidColumn(column) || n < 2 || d_->sorting) return;
  const bool descending = d_->columns[column].sortDirection < 0;

  // A merge sort over row numbers: the rows stay where they are while the
  // comparison reads them by index, it is stable, and it stays within bounds
  // even when the comparison is not a consistent order.
  QPointer<ListBox> self(this);
  bool abandoned = false;
  // Once abandoned, no handler is called any more; the pass under way finishes on row numbers
  // alone.
  auto before = [&](int a, int b) {
    if (abandoned) return false;
    const int r = CompareForSort(a, b, column);
    if (!self || d_->RowCount() != n) {
      abandoned = true;  // the comparison deleted the list or changed its rows
      return false;
    }
    // Read by its sign, never negated: a comparison may answer INT_MIN.
    return descending ? r > 0 : r < 0;
  };
  // order[i] is the old row that belongs at position i, the form Reorder takes.
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  std::vector<int> merged(n);
  d_->sorting = true;
  // Each pass merges neighbouring runs of this width into runs twice as long: 5 rows take passes
  // of width 1, 2 and 4.
  for (int width = 1; width < n && !abandoned; width *= 2) {
    for (int lo = 0; lo < n; lo += 2 * width) {
      // Both ends are cut to n, so the last run may be short or have no partner.
      const int mid = std::min(lo + width, n);
      const int hi = std::min(lo + 2 * width, n);
      // The right-hand row goes first when it is strictly before the left one; equal rows keep
      // their order.
      int i = lo, j = mid, k = lo;
      while (i < mid && j < hi) merged[k++] = before(order[j], order[i]) ? order[j++] : order[i++];
      while (i < mid) merged[k++] = order[i++];
      while (j < hi) merged[k++] = order[j++];
    }
    order.swap(merged);
  }
  // Tested before d_ is touched, which went with the list. The abandoned test follows the flag, so
  // that a later Sort is not turned away.
  if (!self) return;
  d_->sorting = false;
  if (abandoned) return;

  // When the order comes out as it was, nothing is emitted and the anchor stays.
  bool moved = false;
  for (int i = 0; i < n && !moved; ++i) moved = order[i] != i;
  if (!moved) return;
  if (d_->model) d_->model->BeginLayout();
  d_->Reorder(order);
  if (d_->editor) {
    // The editor follows its row: the new position is the one whose entry holds the old row
    // number.
    for (int i = 0; i < n; ++i) {
      if (order[i] == d_->editRow) {
        d_->editRow = i;
        break;
      }
    }
  }
  d_->anchor = -1;
  if (d_->model) d_->model->EndLayout();
  PlaceEditor();
  emit ContentChanged();
}

void ListBox::MoveRows(const std::vector<int>& rows, int newPosition) {
  if (d_->source) return;
  std::vector<int> valid;
  for (int r : rows)
    if (d_->ValidRow(r)) valid.push_back(r);
  std::sort(valid.begin(), valid.end());
  valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
  if (valid.empty()) return;
  // The typed text is committed before the rows move, while the editor's row number is still
  // right.
  if (d_->editor) EndEditing(true, true);
  // The rows that stay, in their order, with the moved ones put in at
  // newPosition (counted among those that stay).
  std::vector<int> from;
  from.reserve(static_cast<size_t>(d_->RowCount()));
  for (int r = 0; r < d_->RowCount(); ++r)
    if (!std::binary_search(valid.begin(), valid.end(), r)) from.push_back(r);
  // Moving rows 0 and 1 of A, B, C, D, E to position 2 leaves C, D, E and gives C, D, A, B, E. A
  // position past the remaining rows puts them at the end.
  newPosition = std::clamp(newPosition, 0, static_cast<int>(from.size()));
  from.insert(from.begin() + newPosition, valid.begin(), valid.end());
  if (d_->model) d_->model->BeginLayout();
  d_->Reorder(from);
  d_->anchor = newPosition;
  if (d_->model) d_->model->EndLayout();
  emit ContentChanged();
}

void ListBox::ClickHeading(int column) {
  if (!d_->ValidColumn(column)) return;
  QPointer<ListBox> self(this);
  // A HeaderPressed that answers true ends the click here, with sorted column and direction
  // unchanged.
  const bool stop = GuardedCallOr(false, [&] { return HeaderPressed ? HeaderPressed(column) : false; });
  if (!self || stop || !d_->ValidColumn(column)) return;
  // A click on the sorted column turns its direction round; another column is sorted in the
  // direction it already has.
  if (d_->sortedColumn == column) {
    ListBoxColumn& c = d_->columns[column];
    c.sortDirection = c.sortDirection < 0 ? SortAscending : SortDescending;
  } else {
    d_->sortedColumn = column;
  }
  if (d_->view) d_->view->ApplySortIndicator();
  // A SortColumn that answers true has done the sorting itself; otherwise the list's own Sort
  // follows.
  const bool sorted = GuardedCallOr(false, [&] { return SortColumn ? SortColumn(column) : false; });
  if (!self || sorted) return;
  Sort();
}

// --- scrolling, hit tests, repaint -------------------------------------------------

int ListBox::ScrollPosition() const {
  if (d_->view) return d_->view->FirstVisibleRow();
  // Clamped again on reading, because rows may have gone since the position was stored; an empty
  // list gives 0.
  return std::clamp(d_->scrollPosition, 0, std::max(0, d_->RowCount() - 1));
}

void ListBox::SetScrollPosition(int row) {
  row = std::clamp(row, 0, std::max(0, d_->RowCount() - 1));
  // Kept even without a view, since EnsureView scrolls to it later.
  d_->scrollPosition = row;
  if (d_->view) d_->view->ScrollToRow(row);
}

int ListBox::RowFromXY(int x, int y) const {
  if (d_->view) {
    QWidget* vp = d_->view->viewport();
    const QPoint p = vp->mapFrom(this, QPoint(x, y));
    if (!vp->rect().contains(p)) return -1;
    const int row = d_->view->rowAt(p.y());
    return d_->ValidRow(row) ? row : -1;
  }
  // Without a view the position is worked out from a border of 1 pixel, the heading and equal row
  // heights: with a heading of 22 and rows of 18, y 60 lies 37 below the heading's end, in the
  // third row shown.
  const int inside = y - 1 - HeaderHeight();
  if (inside < 0 || x < 1 || x >= width() - 1) return -1;
  const int row = ScrollPosition() + inside / std::max(1, DefaultRowHeight());
  return d_->ValidRow(row) ? row : -1;
}

int ListBox::ColumnFromXY(int x, int y) const {
  if (d_->view) {
    QWidget* vp = d_->view->viewport();
    const QPoint p = vp->mapFrom(this, QPoint(x, y));
    if (!vp->rect().contains(p)) return -1;
    return d_->view->columnAt(p.x());
  }
  if (y - 1 < HeaderHeight() || y >= height() - 1) return -1;
  int left = 1;
  const std::vector<int> widths = ColumnWidthsFor(InnerWidth());
  for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
    // The right edge is excluded, so neighbouring columns do not overlap and a column of width 0
    // is not hit.
    if (x >= left && x < left + widths[c]) return c;
    left += widths[c];
  }
  return -1;
}

QRect ListBox::CellBounds(int row, int column) const {
  if (!d_->ValidCell(row, column)) return {};
  if (d_->view) {
    QWidget* vp = d_->view->viewport();
    const QRect r = d_->view->CellRect(row, column);
    // A cell out of sight has no bounds; one partly in sight gives its whole rectangle, not just
    // the visible part.
    if (r.isEmpty() || !r.intersects(vp->rect())) return {};
    return QRect(vp->mapTo(this, r.topLeft()), r.size());
  }
  const int h = DefaultRowHeight();
  const int top = 1 + HeaderHeight() + (row - ScrollPosition()) * h;
  const std::vector<int> widths = ColumnWidthsFor(InnerWidth());
  int left = 1;
  for (int c = 0; c < column; ++c) left += widths[c];
  if (row < ScrollPosition() || widths[column] == 0) return {};
  return QRect(left, top, widths[column], h);
}

// A negative index widens the repaint: a valid row with column -1 redraws that row, and row -1
// redraws the whole viewport.
void ListBox::InvalidateCell(int row, int column) {
  if (!d_->view) return;
  if (row < 0 || column < 0 || !d_->ValidCell(row, column)) {
    if (row >= 0 && d_->ValidRow(row) && d_->model) d_->model->RowChanged(row);
    else d_->view->viewport()->update();
    return;
  }
  d_->view->viewport()->update(d_->view->CellRect(row, column));
}

// --- painting -------------------------------------------------------------------

void ListBox::PaintCell(QPainter& g, const QRect& rect, int row, int column) {
  if (rect.isEmpty()) return;
  QPointer<ListBox> self(this);
  const int w = rect.width();
  const int h = rect.height();
  const QPalette& pal = palette();
  g.save();
  // The hooks draw in the cell's own coordinates.
  g.setViewport(rect);
  // Window and viewport have the same size, so nothing is scaled and (0, 0) is the cell's top left
  // corner.
  g.setWindow(0, 0, w, h);
  g.setClipRect(QRect(0, 0, w, h), Qt::IntersectClip);
  const bool selected = Selected(row);
  // The row may lie past the last one. It then has no cell font, and the background hook alone
  // draws.
  g.setFont(d_->ValidRow(row) ? CellFont(row, column) : ListFont());
  g.setPen(pal.color(QPalette::Text));
  // True means the hook drew the background itself, for a selected cell too: the highlight fill
  // and the highlighted text colour are then left out.
  const bool backgroundDone =
      GuardedCallOr(false, [&] { return CellBackgroundPaint ? CellBackgroundPaint(g, row, column) : false; });
  if (!self) return;
  if (!backgroundDone && selected) g.fillRect(QRect(0, 0, w, h), pal.color(QPalette::Highlight));

  if (d_->ValidCell(row, column)) {
    const QPalette::ColorRole textRole =
        selected && !backgroundDone ? QPalette::HighlightedText : QPalette::Text;
    // Pen and font are set again, as the background hook may have changed them.
    g.setPen(pal.color(textRole));
    g.setFont(CellFont(row, column));
    int indent = 0;
    if (EffectiveCellType(row, column) == TypeCheckbox) {
      QStyle* style = d_->view ? d_->view->style() : QApplication::style();
      const int box = style->pixelMetric(QStyle::PM_IndicatorWidth);
      QStyleOptionButton opt;
      // The box starts 3 pixels in and is centred in the height. A box of 16 makes the indent 19,
      // so left-aligned text begins at 23.
      opt.rect = QRect(3, (h - box) / 2, box, box);
      opt.state = QStyle::State_Enabled | (CellCheck(row, column) ? QStyle::State_On : QStyle::State_Off);
      opt.palette = pal;
      style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &g, d_->view);
      indent = box + 3;
    }
    const int room = std::max(0, w - indent - 2 * kTextPadding);
    // Shortens the text to the room and gives the left end of its baseline, the point drawText
    // expects. Aligned right in a cell 100 wide, a text of 30 starts at 100 - 4 - 30 = 66.
    auto place = [&](const QFont& font, const QString& text, QString* shown, int* x, int* y) {
      const ListBoxTextFit& fit = d_->textFits.Fit(font, text, room);
      *shown = fit.shown;
      switch (EffectiveAlignment(row, column)) {
        case AlignRight: *x = w - kTextPadding - fit.width; break;
        case AlignCenter: *x = indent + (w - indent - fit.width) / 2; break;
        default: *x = indent + kTextPadding; break;
      }
      const QFontMetrics fm(font);
      *y = (h - fm.height()) / 2 + fm.ascent();
    };
    QString text = d_->Text(row, column);
    QString shown;
    int x = 0;
    int y = 0;
    const QFont font = g.font();
    place(font, text, &shown, &x, &y);
    // The hook learns where the list would put the text, and answers true when it has drawn the
    // text itself.
    const bool textDone =
        GuardedCallOr(false, [&] { return CellTextPaint ? CellTextPaint(g, row, column, x, y) : false; });
    if (!self) return;
    if (!textDone && d_->ValidCell(row, column)) {
      // The handler may have changed the pen, the font or the text.
      QString now = d_->Text(row, column);
      // Only another font or text needs measuring again; a changed pen does not move anything.
      if (g.font() != font || now != text) {
        text = std::move(now);
        place(g.font(), text, &shown, &x, &y);
      }
      if (d_->view) d_->view->DrawCellText(g, x, y, shown);
      else g.drawText(x, y, shown);
    }
  }
  g.restore();
}

// Keeps the shortened text and its width per font, text and room, so redrawing an unchanged cell
// is a lookup. The reference points into the cache, which a later call may change, so the caller
// must copy what it needs at once.
const ListBoxTextFit& ListBoxTextFits::Fit(const QFont& font, const QString& text, int room) {
  auto& fits = fits_.For(font);
  const std::pair<QString, int> key(text, room);
  if (const auto known = fits.constFind(key); known != fits.constEnd()) return *known;
  const QFontMetrics fm(font);
  ListBoxTextFit fit;
  fit.shown = fm.elidedText(text, Qt::ElideRight, room);
  fit.width = fm.horizontalAdvance(fit.shown);
  return *fits.insert(key, std::move(fit));
}

// --- editing ---------------------------------------------------------------------

bool ListBox::IsEditing() const { return d_->editor != nullptr; }
QLineEdit* ListBox::CellEditor() const { return d_->editor.data(); }

void ListBox::EditCell(int row, int column) {
  if (!d_->ValidCell(row, column) || !isVisible()) return;
  EnsureView();
  QPointer<ListBox> self(this);
  // Committing the editing under way runs its handlers, which may delete the list or remove the
  // cell asked for.
  if (d_->editor) {
    EndEditing(true, true);
    if (!self || !d_->ValidCell(row, column)) return;
  }
  d_->view->EnsureRowVisible(row);
  auto* editor = new QLineEdit(d_->view->viewport());
  editor->setFrame(false);
  editor->setFont(CellFont(row, column));
  const QString original = d_->Text(row, column);
  editor->setText(original);
  editor->selectAll();
  d_->editor = editor;
  d_->editRow = row;
  d_->editColumn = column;
  // The original is what a cancelled editing puts back; editText carries the typed text while a
  // source supplies the cells.
  d_->editOriginal = original;
  d_->editText = original;
  editor->installEventFilter(d_->view);
  // QLineEdit emits textEdited for the user's changes and not for setText, so SetCell does not
  // lead back into this handler.
  connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) { EditorTextEdited(text); });
  PlaceEditor();
  editor->show();
  editor->setFocus(Qt::OtherFocusReason);
  // Raised once the editor is in place, so the handler can reach it through CellEditor.
  GuardedCall([&] {
    if (CellGotFocus) CellGotFocus(row, column);
  });
}

void ListBox::EditorTextEdited(const QString& text) {
  // Copied, because what runs below may end the editing and set both to -1.
  const int row = d_->editRow;
  const int column = d_->editColumn;
  if (!d_->editor || !d_->ValidCell(row, column)) return;
  d_->SetText(row, column, text);
  if (d_->model) d_->model->CellChanged(row, column);
  emit ContentChanged();
  GuardedCall([&] {
    if (CellTextChange) CellTextChange(row, column);
  });
}

// With commit the typed text stays, otherwise the original returns. raiseEvents adds CellAction,
// after a commit only, and then CellLostFocus. Without an editor the call does nothing.
void ListBox::EndEditing(bool commit, bool raiseEvents) {
  if (!d_->editor || d_->endingEdit) return;
  d_->endingEdit = true;
  QLineEdit* editor = d_->editor.data();
  // Cleared before anything else happens: IsEditing is false from here on, and Text reads the
  // source again.
  d_->editor = nullptr;
  const int row = d_->editRow;
  const int column = d_->editColumn;
  d_->editRow = d_->editColumn = -1;
  // Signals and filter are cut before the focus moves, so that leaving the editor raises nothing
  // through them.
  editor->blockSignals(true);
  if (d_->view) editor->removeEventFilter(d_->view);
  // The focus goes to the view before the editor is hidden; Qt would otherwise choose the next
  // widget itself.
  if (editor->hasFocus() && d_->view) d_->view->setFocus(Qt::OtherFocusReason);
  editor->hide();
  // Deleted later, because the call may come from within one of the editor's own events.
  editor->deleteLater();
  if (d_->source && d_->ValidCell(row, column)) {
    // The source takes the finished text; a cancelled editing shows the source's again.
    if (commit && d_->source->setCell) d_->source->setCell(row, column, d_->editText);
    if (d_->model) d_->model->CellChanged(row, column);
    emit ContentChanged();
  } else if (!commit && d_->ValidCell(row, column) && d_->cells[row][column] != d_->editOriginal) {
    // The list's own table took the text as it was typed, so just a cancelled editing has
    // something to undo.
    d_->cells[row][column] = d_->editOriginal;
    if (d_->model) d_->model->CellChanged(row, column);
    emit ContentChanged();
  }
  d_->endingEdit = false;
  if (!raiseEvents) return;
  QPointer<ListBox> self(this);
  if (commit) {
    GuardedCall([&] {
      if (CellAction) CellAction(row, column);
    });
    if (!self) return;
  }
  GuardedCall([&] {
    if (CellLostFocus) CellLostFocus(row, column);
  });
}

// Called before the rows change, with +1 for a row put in at fromRow and -1 for one taken out: an
// editor on row 4 moves to 3 when row 2 goes.
void ListBox::ShiftEditing(int fromRow, int delta) {
  if (!d_->editor) return;
  if (delta < 0 && d_->editRow == fromRow) {
    EndEditing(false, false);  // its row is going away
    return;
  }
  if (d_->editRow >= fromRow) d_->editRow += delta;
}

void ListBox::PlaceEditor() {
  if (!d_->editor || !d_->view) return;
  // The editor is a child of the viewport, so the cell's rectangle there serves as its geometry
  // unchanged.
  const QRect r = d_->view->CellRect(d_->editRow, d_->editColumn);
  d_->editor->setGeometry(r);
}

// --- view ----------------------------------------------------------------------

void ListBox::EnsureView() {
  // Made once, on the first show or when View or EditCell needs it. Until then the settings and
  // rows are held in d_ alone, and the calls below hand them over.
  if (d_->view) return;
  d_->model = new ListBoxModel(this);
  d_->view = new ListBoxView(this, d_->model);
  d_->view->setFont(ListFont());
  auto* box = qobject_cast<QVBoxLayout*>(layout());
  if (!box) {
    box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
  }
  box->addWidget(d_->view);
  setFocusProxy(d_->view);
  d_->view->ApplySettings();
  if (d_->scrollPosition > 0) d_->view->ScrollToRow(d_->scrollPosition);
  // Qt leaves a child added to a widget already on screen hidden until it is shown itself.
  if (isVisible()) d_->view->show();
}

QTableView* ListBox::View() {
  EnsureView();
  return d_->view;
}

void ListBox::showEvent(QShowEvent* event) {
  EnsureView();
  QWidget::showEvent(event);
}

void ListBox::enterEvent(QEnterEvent*) {
  if (MouseEnter) GuardedCall(MouseEnter);
}

void ListBox::leaveEvent(QEvent*) {
  if (MouseExit) GuardedCall(MouseExit);
}

void ListBox::SetEnableDrag(bool enabled) { d_->enableDrag = enabled; }
bool ListBox::EnableDrag() const { return d_->enableDrag; }
void ListBox::SetEnableDragReorder(bool enabled) { d_->enableDragReorder = enabled; }
bool ListBox::EnableDragReorder() const { return d_->enableDragReorder; }

void ListBox::EndDrag() {
  // DragEnded is raised only when the view answers that it ended a drag.
  if (!d_->view || !d_->view->EndDrag()) return;
  if (DragEnded) GuardedCall(DragEnded);
}

void ListBox::EndAllDrags() {
  // The lists are found among all widgets of the application; one without a view returns from
  // EndDrag at once.
  const QWidgetList widgets = QApplication::allWidgets();
  for (QWidget* widget : widgets)
    if (auto* list = qobject_cast<ListBox*>(widget)) list->EndDrag();
}

}  // namespace platform
