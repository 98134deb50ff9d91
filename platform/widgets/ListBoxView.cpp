#include "platform/widgets/ListBoxView.h"

#include <QApplication>
#include <QHeaderView>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

#include "platform/EventGuard.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/ListBoxImpl.h"
#include "platform/widgets/QuietScrollBar.h"
#include "platform/ScreenCovers.h"

namespace platform {

// --- model ------------------------------------------------------------------------

ListBoxModel::ListBoxModel(ListBox* list) : QAbstractTableModel(list), list_(list) {}

int ListBoxModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_->RowCount();
}

int ListBoxModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_->ColumnCount();
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return list_->Cell(index.row(), index.column());
  return {};
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return list_->Heading(section);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void ListBoxModel::CellChanged(int row, int column) {
  const QModelIndex i = index(row, column);
  if (i.isValid()) emit dataChanged(i, i);
}

void ListBoxModel::RowChanged(int row) {
  const int columns = list_->ColumnCount();
  if (row < 0 || row >= list_->RowCount() || columns == 0) return;
  emit dataChanged(index(row, 0), index(row, columns - 1));
}

void ListBoxModel::RowsChanged(int first, int last) {
  const int columns = list_->ColumnCount();
  if (first < 0 || last >= list_->RowCount() || first > last || columns == 0) return;
  emit dataChanged(index(first, 0), index(last, columns - 1));
}

void ListBoxModel::HeadingsChanged() {
  const int columns = list_->ColumnCount();
  if (columns > 0) emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

// --- delegate -----------------------------------------------------------------------

void ListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!index.isValid()) return;
  list_->PaintCell(*painter, option.rect, index.row(), index.column());
}

// --- text --------------------------------------------------------------------------

namespace {

// Whether a line of text lays out as one plain run of glyphs: tabs, line
// breaks and objects are laid out by other rules, and so is right-to-left text.
bool PlainRun(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x2028 || u == 0x2029 || u == 0xFFFC) return false;
  }
  return !text.isRightToLeft();
}

}  // namespace

void ListBoxTextRuns::Draw(QPainter& g, int x, int y, const QString& text) {
  if (text.isEmpty() || g.pen().style() == Qt::NoPen) return;
  // The few texts that are no plain run are drawn as they come.
  if (g.layoutDirection() == Qt::RightToLeft || !PlainRun(text)) {
    g.drawText(x, y, text);
    return;
  }
  const QFont& font = g.font();
  auto& shapes = shapes_.For(font, g.device() ? g.device()->logicalDpiY() : 0);
  auto known = shapes.constFind(text);
  if (known == shapes.constEnd()) {
    ++shaped_;
    QTextLayout layout(text, font, g.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    known = shapes.insert(text, {layout.glyphRuns(), line.ascent()});
  }
  // The runs' baseline is at the line's ascent.
  const QPointF at(x, y - known->ascent);
  for (const QGlyphRun& run : known->runs) g.drawGlyphRun(at, run);
}

// --- view ---------------------------------------------------------------------------

ListBoxView::ListBoxView(ListBox* list, ListBoxModel* model) : QTableView(list), list_(list) {
  setModel(model);
  setItemDelegate(new ListBoxDelegate(list, this));
  // The list keeps the selection and paints it; the view's own selection
  // and editing stay off so that every change goes through the list.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  setAutoScroll(false);
  setShowGrid(false);
  setWordWrap(false);
  setTabKeyNavigation(false);
  setCornerButtonEnabled(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFocusPolicy(Qt::StrongFocus);
  // The frame and the children (rows, heading, bars, their corner) cover
  // every pixel of the view: a neighbour it overlaps, redrawn, need not
  // redraw the list where it lies over it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A row added to a long list changes the bars' ranges, seldom their sliders.
  setVerticalScrollBar(new QuietScrollBar(Qt::Vertical, this));
  setHorizontalScrollBar(new QuietScrollBar(Qt::Horizontal, this));
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ListBoxView::verticalScrollbarValueChanged);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &ListBoxView::horizontalScrollbarValueChanged);
  connect(&ScreenCovers::Instance(), &ScreenCovers::Changed, this, &ListBoxView::CoversChanged);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  QHeaderView* header = horizontalHeader();
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(1);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->viewport()->installEventFilter(this);
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
    if (list_) list_->ClickHeading(column);
  });
}

void ListBoxView::ApplySettings() {
  if (!list_) return;
  ListBox::Impl* d = list_->d_;
  verticalHeader()->setDefaultSectionSize(list_->DefaultRowHeight());
  QHeaderView* header = horizontalHeader();
  header->setVisible(d->hasHeading);
  if (d->hasHeading) header->setFixedHeight(list_->HeaderHeight());
  header->setSectionResizeMode(d->columnsResizable ? QHeaderView::Interactive : QHeaderView::Fixed);
  setVerticalScrollBarPolicy(d->scrollVertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(d->scrollHorizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setAcceptDrops(d->acceptTextDrop || d->acceptsData);
  viewport()->setAcceptDrops(d->acceptTextDrop || d->acceptsData);
  ApplyWidths();
  ApplySortIndicator();
}

void ListBoxView::ApplyWidths() {
  if (!list_) return;
  const int available = viewport()->width();
  lastViewportWidth_ = available;
  const std::vector<int> widths = list_->ColumnWidthsFor(available);
  for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
    if (widths[c] <= 0) {
      setColumnHidden(c, true);
    } else {
      setColumnHidden(c, false);
      setColumnWidth(c, widths[c]);
    }
  }
  list_->PlaceEditor();
}

void ListBoxView::ApplySortIndicator() {
  if (!list_) return;
  const int column = list_->SortedColumn();
  QHeaderView* header = horizontalHeader();
  header->setSortIndicatorShown(column >= 0);
  if (column >= 0) {
    header->setSortIndicator(column, list_->ColumnSortDirection(column) < 0 ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder);
  }
}

QRect ListBoxView::CellRect(int row, int column) const {
  const QModelIndex i = model()->index(row, column);
  return i.isValid() ? visualRect(i) : QRect();
}

int ListBoxView::FirstVisibleRow() const {
  const int count = model()->rowCount();
  if (count == 0) return 0;
  if (pendingScroll_ >= 0) return std::min(pendingScroll_, count - 1);
  const int row = rowAt(0);
  return row >= 0 ? row : std::clamp(verticalScrollBar()->value(), 0, count - 1);
}

void ListBoxView::ScrollToRow(int row) {
  QScrollBar* bar = verticalScrollBar();
  ownScroll_ = true;
  bar->setValue(row);
  ownScroll_ = false;
  // Before the view has been laid out the bar cannot reach the row yet.
  pendingScroll_ = (bar->value() != row && !isVisible()) ? row : -1;
}

int ListBoxView::RowHeight() const { return std::max(1, list_ ? list_->DefaultRowHeight() : 1); }

int ListBoxView::RowsInSight() const {
  // Where the rows are on the screen, from the window's own place (no
  // question to the window system).
  const QWidget* top = window();
  const QRect shown(viewport()->mapTo(top, QPoint(0, 0)) + top->geometry().topLeft(), viewport()->size());
  // Fewer than two rows left above a cover: the rows are read around it.
  return std::max(1, ScreenCovers::Instance().InSight(shown, 2 * RowHeight()).height() / RowHeight());
}

void ListBoxView::EnsureRowVisible(int row) {
  const int first = FirstVisibleRow();
  const int fit = std::max(1, viewport()->height() / RowHeight());
  const int visible = std::min(fit, RowsInSight());
  // With a window over its foot (the stage notice), the row after it is kept
  // above the window too: on stage that is the song that comes next.
  const int last = visible < fit ? std::min(row + 1, std::max(row, model()->rowCount() - 1)) : row;
  if (row < first) ScrollToRow(row);
  else if (last >= first + visible) ScrollToRow(std::min(row, last - visible + 1));
}

void ListBoxView::CoversChanged() {
  if (!isVisible()) return;
  // Room to scroll the last rows up from under the cover.
  updateGeometries();
  const int row = list_ ? list_->ListIndex() : -1;
  if (row < 0 || row >= model()->rowCount()) return;
  // Only a selection in sight is followed: a list the user scrolled away
  // from it stays where it is.
  const int first = FirstVisibleRow();
  const int fit = std::max(1, viewport()->height() / RowHeight());
  if (row >= first && row < first + fit) EnsureRowVisible(row);
}

void ListBoxView::updateGeometries() {
  QScrollBar* bar = verticalScrollBar();
  const int scrolled = bar->value();
  QTableView::updateGeometries();
  // Rows under a window over the list's foot can be scrolled up above it,
  // the last ones included: the bar reaches that far, one step more (at its
  // very end the item view puts the last row at the foot again), and the
  // place the base class cut back to its own range is taken back.
  const int covered = std::max(0, viewport()->height() / RowHeight() - RowsInSight());
  if (covered > 0 && model()->rowCount() > 0) {
    bar->setMaximum(std::min(model()->rowCount() - 1, bar->maximum() + covered + 1));
    if (scrolled > bar->value()) {
      ownScroll_ = true;
      bar->setValue(std::min(scrolled, bar->maximum() - 1));
      ownScroll_ = false;
    }
  }
  if (pendingScroll_ >= 0 && isVisible()) {
    const int row = pendingScroll_;
    pendingScroll_ = -1;
    ownScroll_ = true;
    verticalScrollBar()->setValue(row);
    ownScroll_ = false;
  }
  CheckShownOffset();
}

void ListBoxView::verticalScrollbarValueChanged(int value) {
  // The item view's own handling asks where the pointer is, to show the row
  // under it: a round trip to the X server, which waits out a busy server or
  // window manager on the show's thread. The list's rows are all there, and
  // the pointer's row is shown again at its next move.
  if (ownScroll_) return;
  QTableView::verticalScrollbarValueChanged(value);
}

void ListBoxView::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // The scroll moved the drawn pixels along with the rows.
  shownOffset_ = QPoint(horizontalOffset(), verticalOffset());
}

void ListBoxView::CheckShownOffset() {
  const QPoint now(horizontalOffset(), verticalOffset());
  if (now == shownOffset_) return;
  // The rows moved under pixels drawn where they stood (a list at its end
  // keeps its last row at the bottom): a partial repaint would leave those
  // pixels standing beside the rows that were drawn again.
  shownOffset_ = now;
  viewport()->update();
}

void ListBoxView::LayOutNow() {
  quietLayout_ = true;
  executeDelayedItemsLayout();
  quietLayout_ = false;
}

void ListBoxView::doItemsLayout() {
  if (!quietLayout_) {
    QTableView::doItemsLayout();
    return;
  }
  // The scroll bars and the heading only: the list asked for the rows.
  updateGeometries();
}

void ListBoxView::UpdateRows(int first, int last) {
  const int count = model()->rowCount();
  first = std::max(first, 0);
  last = std::min(last, count - 1);
  if (first > last) return;
  const int height = viewport()->height();
  const int top = rowViewportPosition(first);
  const int bottom = rowViewportPosition(last) + rowHeight(last);
  if (bottom <= 0 || top >= height) return;  // out of sight
  viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

void ListBoxView::UpdateFrom(int first) {
  const int count = model()->rowCount();
  int top = 0;
  if (first > 0 && count > 0) {
    const int row = std::min(first, count - 1);
    top = first < count ? rowViewportPosition(row) : rowViewportPosition(row) + rowHeight(row);
  }
  top = std::max(top, 0);
  if (top >= viewport()->height()) return;  // below what is in sight
  viewport()->update(QRect(0, top, viewport()->width(), viewport()->height() - top));
}

bool ListBoxView::viewportEvent(QEvent* event) {
  const bool result = QTableView::viewportEvent(event);
  if (event->type() == QEvent::Resize && viewport()->width() != lastViewportWidth_) ApplyWidths();
  return result;
}

// --- painting -----------------------------------------------------------------------

void ListBoxView::paintEvent(QPaintEvent* event) {
  // The list paints every cell itself (the view's selection, grid, hover and
  // alternating rows are off), so the cells in the region go straight to it,
  // each once, without the item view's options, indexes and style calls.
  if (!list_) return;
  CheckShownOffset();  // laid out just now, the rows may stand elsewhere
  QPointer<ListBox> list = list_;
  QPainter g(viewport());
  const QRegion& region = event->region();
  const QRect area = region.boundingRect();
  const int count = model()->rowCount();
  const int columns = model()->columnCount();
  const int right = viewport()->width();
  const int bottom = viewport()->height();
  const auto paintRow = [&](int row, int y, int h) {
    for (int c = 0; c < columns; ++c) {
      if (isColumnHidden(c)) continue;
      const int x = columnViewportPosition(c);
      const int w = columnWidth(c);
      if (w <= 0 || x + w <= 0 || x >= right) continue;
      const QRect cell(x, y, w, h);
      if (!region.intersects(cell)) continue;
      list->PaintCell(g, cell, row, c);
      if (!list) return false;
    }
    return true;
  };
  int y = 0;
  if (count > 0) {
    // rowAt answers -1 below the last row.
    const int first = rowAt(std::max(area.top(), 0));
    const int last = rowAt(area.bottom());
    for (int row = first < 0 ? count : first; row <= (last < 0 ? count - 1 : last); ++row) {
      if (isRowHidden(row)) continue;
      if (!paintRow(row, rowViewportPosition(row), rowHeight(row))) return;
    }
    y = rowViewportPosition(count - 1) + rowHeight(count - 1);
  }
  // The rows below the last one get their backgrounds too, so that a
  // list's stripes or fill reach its bottom.
  const int h = std::max(1, list->DefaultRowHeight());
  for (int row = count; y < bottom; y += h, ++row) {
    if (y + h <= area.top()) continue;
    if (y > area.bottom()) break;
    if (!paintRow(row, y, h)) return;
  }
  if (dragging_ && dropGap_ >= 0) {
    const int rows = model()->rowCount();
    int gy = 0;
    if (rows > 0) {
      gy = dropGap_ < rows ? rowViewportPosition(dropGap_)
                           : rowViewportPosition(rows - 1) + rowHeight(rows - 1);
    }
    g.fillRect(QRect(0, std::max(0, gy - 1), right, 2), palette().color(QPalette::Highlight));
  }
}

// --- mouse ----------------------------------------------------------------------------

bool ListBoxView::Press(QMouseEvent* event) {
  QPointer<ListBox> list = list_;
  if (!list) return false;
  if (list->IsEditing()) {
    list->EndEditing(true, true);
    if (!list) return false;
  }
  if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
  ListBox::Impl* d = list->d_;
  const QPoint vp = event->position().toPoint();
  const QPoint lp = viewport()->mapTo(list.data(), vp);
  pressActive_ = true;
  pressRow_ = -1;
  collapseOnRelease_ = false;
  dragging_ = false;
  event->accept();

  d->contextual = event->button() == Qt::RightButton;
  const bool claimed = GuardedCallOr(false, [&] { return list->MouseDown ? list->MouseDown(lp.x(), lp.y()) : false; });
  if (!list) return false;
  if (!claimed && d->contextual) {
    const int row = rowAt(vp.y());
    RaiseContextualClick(row < list->RowCount() ? row : -1, lp);
    return false;
  }
  d->contextual = false;
  if (claimed || event->button() != Qt::LeftButton) return false;

  const int row = rowAt(vp.y());
  const int column = columnAt(vp.x());
  if (row >= 0 && column >= 0) {
    const QRect cell = CellRect(row, column);
    const bool stop = GuardedCallOr(false, [&] {
      return list->CellClick ? list->CellClick(row, column, vp.x() - cell.x(), vp.y() - cell.y()) : false;
    });
    if (!list || stop) return false;
  }
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
  if (row < 0 || row >= list->RowCount()) {
    // A plain click below the last row clears the selection.
    if (!mods && !list->RequiresSelection()) list->ApplySelection({});
    return list != nullptr;
  }
  if (column >= 0 && list->EffectiveCellType(row, column) == ListBox::TypeCheckbox) {
    const QRect cell = CellRect(row, column);
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth);
    if (vp.x() - cell.x() < box + 6) {
      list->SetCellCheck(row, column, !list->CellCheck(row, column));
      GuardedCall([&] {
        if (list->CellAction) list->CellAction(row, column);
      });
      return false;
    }
  }
  UserSelect(row, mods);
  if (!list) return false;
  if (!mods && column >= 0 && list->table_->ValidCell(row, column) &&
      list->EffectiveCellType(row, column) == ListBox::TypeEditable) {
    list->EditCell(row, column);
    return false;
  }
  pressRow_ = row;
  pressPos_ = vp;
  return true;
}

void ListBoxView::RaiseContextualClick(int row, QPoint listPoint) {
  QPointer<ListBox> list = list_;
  list->d_->contextual = true;
  GuardedCall([&] {
    if (list->ContextualClick) list->ContextualClick(row, listPoint.x(), listPoint.y());
  });
  if (list) list->d_->contextual = false;
}

void ListBoxView::UserSelect(int row, Qt::KeyboardModifiers modifiers) {
  CellTable& d = *list_->table_;
  const bool multiple = d.selectionType_ == ListBox::SelectionMultiple;
  if (multiple && (modifiers & Qt::ControlModifier)) {
    const bool on = !list_->Selected(row);
    d.anchor_ = row;
    if (!on && d.requiresSelection_ && d.SelCount() == 1) return;
    list_->SetSelected(row, on);
    return;
  }
  if (multiple && (modifiers & Qt::ShiftModifier) && d.ValidRow(d.anchor_)) {
    std::vector<int> range;
    for (int r = std::min(d.anchor_, row); r <= std::max(d.anchor_, row); ++r) range.push_back(r);
    list_->ApplySelection(range);
    return;
  }
  d.anchor_ = row;
  if (multiple && d.SelCount() > 1 && list_->Selected(row)) {
    // Keep the rows selected in case they are about to be dragged; a click
    // that ends without a drag narrows the selection at the release.
    collapseOnRelease_ = true;
    return;
  }
  list_->ApplySelection({row});
}

void ListBoxView::mousePressEvent(QMouseEvent* event) { Press(event); }

void ListBoxView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!Press(event)) return;
  QPointer<ListBox> list = list_;
  if (list && list->DoubleClick) GuardedCall(list->DoubleClick);
}

int ListBoxView::DropGap(int y) const {
  const int rows = model()->rowCount();
  if (rows == 0) return 0;
  if (y < 0) return FirstVisibleRow();
  const int row = rowAt(y);
  if (row < 0) return rows;
  const QRect r = CellRect(row, 0);
  const int top = rowViewportPosition(row);
  const int middle = top + (r.isValid() ? r.height() : rowHeight(row)) / 2;
  return y < middle ? row : row + 1;
}

void ListBoxView::mouseMoveEvent(QMouseEvent* event) {
  if (!list_ || !pressActive_ || pressRow_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
  ListBox::Impl* d = list_->d_;
  const QPoint vp = event->position().toPoint();
  if (!dragging_) {
    if ((vp - pressPos_).manhattanLength() < QApplication::startDragDistance()) return;
    if (!d->enableDrag && !d->enableDragReorder) return;
    collapseOnRelease_ = false;
    QPointer<ListBox> list = list_;
    if (d->enableDrag) {
      const int row = pressRow_;
      GuardedCall([&] {
        if (list->DragRow) list->DragRow(row);
      });
      if (!list) return;
    }
    if (!list->d_->enableDragReorder || list->SelCount() == 0) {
      pressRow_ = -1;
      return;
    }
    dragging_ = true;
  }
  dropGap_ = DropGap(vp.y());
  viewport()->update();
}

bool ListBoxView::EndDrag() {
  // In a list whose rows drag, the press ends too: one whose drag has not
  // begun yet would begin it at its next move.
  if (!list_ || (!list_->d_->enableDrag && !list_->d_->enableDragReorder)) return false;
  pressActive_ = false;
  pressRow_ = -1;
  collapseOnRelease_ = false;
  if (!dragging_) return false;
  dragging_ = false;
  dropGap_ = -1;
  viewport()->update();
  return true;
}

void ListBoxView::FinishDrag(int y) {
  const int gap = DropGap(y);
  dragging_ = false;
  dropGap_ = -1;
  viewport()->update();
  QPointer<ListBox> list = list_;
  std::vector<int> rows = list->SelectedRows();
  if (rows.empty()) return;
  int before = 0;
  for (int r : rows)
    if (r < gap) ++before;
  const int newPosition = gap - before;
  const bool together = rows.back() - rows.front() + 1 == static_cast<int>(rows.size());
  if (together && rows.front() == newPosition) return;  // dropped where they are
  const bool handled = GuardedCallOr(false, [&] {
    return list->DragReorderRows ? list->DragReorderRows(newPosition, -1) : false;
  });
  if (!list || handled) return;
  list->MoveRows(list->SelectedRows(), newPosition);
}

void ListBoxView::mouseReleaseEvent(QMouseEvent* event) {
  if (!list_) return;
  QPointer<ListBox> list = list_;
  const bool wasActive = pressActive_;
  pressActive_ = false;
  const QPoint vp = event->position().toPoint();
  if (dragging_ && !viewport()->rect().contains(vp)) {
    // Released outside the list (over another control): no reorder.
    dragging_ = false;
    dropGap_ = -1;
    viewport()->update();
  } else if (dragging_) {
    FinishDrag(vp.y());
  } else if (collapseOnRelease_ && list->table_->ValidRow(pressRow_)) {
    list->ApplySelection({pressRow_});
  }
  collapseOnRelease_ = false;
  pressRow_ = -1;
  if (!list || !wasActive) return;
  const QPoint lp = viewport()->mapTo(list.data(), vp);
  GuardedCall([&] {
    if (list->MouseUp) list->MouseUp(lp.x(), lp.y());
  });
}

// --- keys and focus --------------------------------------------------------------------

void ListBoxView::MoveSelectionBy(int delta) {
  const int count = list_->RowCount();
  if (count == 0) return;
  const int current = list_->ListIndex();
  const int target = current < 0 ? (delta > 0 ? 0 : count - 1) : std::clamp(current + delta, 0, count - 1);
  list_->SetListIndex(target);
}

void ListBoxView::keyPressEvent(QKeyEvent* event) {
  QPointer<ListBox> list = list_;
  if (!list || list->IsEditing()) {
    event->ignore();
    return;
  }
  const bool handled = GuardedCallOr(false, [&] { return list->KeyDown ? list->KeyDown(*event) : false; });
  if (!list) return;
  if (handled) {
    event->accept();
    return;
  }
  QScrollBar* bar = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Up: MoveSelectionBy(-1); break;
    case Qt::Key_Down: MoveSelectionBy(1); break;
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home: bar->setValue(bar->minimum()); break;
    case Qt::Key_End: bar->setValue(bar->maximum()); break;
    case Qt::Key_Menu: {
      const int row = list->ListIndex();
      const QRect cell = row >= 0 ? CellRect(row, 0) : QRect();
      const QPoint at = cell.isValid() && viewport()->rect().intersects(cell)
                            ? viewport()->mapTo(list.data(), cell.center())
                            : QPoint(0, 0);
      event->accept();
      RaiseContextualClick(row, at);
      return;
    }
    default:
      event->ignore();  // on to the window
      return;
  }
  event->accept();
}

// --- dropped data -----------------------------------------------------------------------

bool ListBoxView::TakesData(const QDropEvent* event) const {
  if (!list_ || !list_->d_->acceptsData || !event->mimeData()) return false;
  const auto& accepts = list_->d_->acceptsData;
  return GuardedCallOr(false, [&] { return accepts(*event->mimeData()); });
}

bool ListBoxView::TakesDrop(const QDropEvent* event) const {
  if (TakesData(event)) return true;
  return list_ && list_->d_->acceptTextDrop && event->mimeData() && event->mimeData()->hasText();
}

void ListBoxView::dragEnterEvent(QDragEnterEvent* event) {
  if (!TakesDrop(event)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void ListBoxView::dragMoveEvent(QDragMoveEvent* event) {
  if (!TakesDrop(event)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void ListBoxView::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void ListBoxView::dropEvent(QDropEvent* event) {
  if (!TakesDrop(event)) {
    event->ignore();
    return;
  }
  QPointer<ListBox> list = list_;
  const int at = rowAt(event->position().toPoint().y());
  const int row = at < list->RowCount() ? at : -1;
  if (TakesData(event)) {
    const QMimeData& data = *event->mimeData();
    event->acceptProposedAction();
    GuardedCall([&] {
      if (list->DataDrop) list->DataDrop(data, row);
    });
    return;
  }
  const QString text = event->mimeData()->text();
  event->acceptProposedAction();
  GuardedCall([&] {
    if (list->DropObject) list->DropObject(text, row);
  });
}

bool ListBoxView::EditorKey(QKeyEvent* event) {
  QPointer<ListBox> list = list_;
  const bool handled = GuardedCallOr(false, [&] { return list->KeyDown ? list->KeyDown(*event) : false; });
  if (!list || !list->IsEditing()) return true;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      list->EndEditing(true, true);
      return true;
    case Qt::Key_Escape:
      list->EndEditing(false, true);
      return true;
    default:
      break;
  }
  if (!handled) return false;
  // The handler took the key: the editor still types it, but it goes no
  // further than the editor.
  QObject* editor = list->CellEditor();
  editor->event(event);
  event->accept();
  return true;
}

void ListBoxView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  QPointer<ListBox> list = list_;
  if (!list || hasFocus_) return;
  hasFocus_ = true;
  if (list->GotFocus) GuardedCall(list->GotFocus);
}

void ListBoxView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  QPointer<ListBox> list = list_;
  if (!list) return;
  QWidget* now = QApplication::focusWidget();
  if (now && now == list->CellEditor()) return;  // still inside the list
  if (!hasFocus_) return;
  hasFocus_ = false;
  if (list->LostFocus) GuardedCall(list->LostFocus);
}

bool ListBoxView::eventFilter(QObject* watched, QEvent* event) {
  QPointer<ListBox> list = list_;
  if (!list) return false;
  if (watched == horizontalHeader()->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint lp = horizontalHeader()->viewport()->mapTo(list.data(), me->position().toPoint());
        if (list->IsEditing()) {
          list->EndEditing(true, true);
          if (!list) return true;
        }
        headerPress_ = true;
        list->d_->contextual = me->button() == Qt::RightButton;
        const bool claimed =
            GuardedCallOr(false, [&] { return list->MouseDown ? list->MouseDown(lp.x(), lp.y()) : false; });
        if (!list) return true;
        list->d_->contextual = false;
        // A claimed press, or any but the left button, never reaches the heading.
        return claimed || me->button() != Qt::LeftButton;
      }
      case QEvent::MouseButtonRelease: {
        if (!headerPress_) return false;
        headerPress_ = false;
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint lp = horizontalHeader()->viewport()->mapTo(list.data(), me->position().toPoint());
        GuardedCall([&] {
          if (list->MouseUp) list->MouseUp(lp.x(), lp.y());
        });
        return false;
      }
      default:
        return false;
    }
  }
  if (watched == list->CellEditor()) {
    if (event->type() == QEvent::KeyPress) return EditorKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut) {
      auto* fe = static_cast<QFocusEvent*>(event);
      if (fe->reason() == Qt::PopupFocusReason) return false;
      list->EndEditing(true, true);
      if (!list) return false;
      QWidget* now = QApplication::focusWidget();
      if (hasFocus_ && now != this) {
        hasFocus_ = false;
        if (list->LostFocus) GuardedCall(list->LostFocus);
      }
      return false;
    }
  }
  return false;
}

}  // namespace platform
