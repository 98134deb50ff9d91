#pragma once
// The on-screen side of ListBox: a table model that reads the list's cells and
// a table view that hands every press, key and paint to the list, so that a
// user's click goes through the same selection code as a change by code.
// Not for use outside the list.
#include <QAbstractTableModel>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <vector>

#include "platform/FontKeyedCache.h"

namespace platform {

class ListBox;

class ListBoxModel : public QAbstractTableModel {
 public:
  explicit ListBoxModel(ListBox* list);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The list tells the view about its changes through these.
  void BeginInsert(int row, int count = 1) { beginInsertRows(QModelIndex(), row, row + count - 1); }
  void EndInsert() { endInsertRows(); }
  void BeginRemove(int row, int count = 1) { beginRemoveRows(QModelIndex(), row, row + count - 1); }
  void EndRemove() { endRemoveRows(); }
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void BeginLayout() { emit layoutAboutToBeChanged(); }
  void EndLayout() { emit layoutChanged(); }
  void CellChanged(int row, int column);
  void RowChanged(int row);
  void RowsChanged(int first, int last);
  void HeadingsChanged();

 private:
  ListBox* list_;
};

class ListBoxDelegate : public QStyledItemDelegate {
 public:
  explicit ListBoxDelegate(ListBox* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  ListBox* list_;
};

// The glyphs of the texts a list draws, shaped once for each font: shaping a
// text costs far more than drawing its glyphs, and a list draws the same few
// texts again and again (every edit repaints the rows in sight). What it
// draws is what QPainter::drawText draws at the same baseline.
class ListBoxTextRuns {
 public:
  // `text` drawn with the painter's font and pen, its baseline starting at x, y.
  void Draw(QPainter& g, int x, int y, const QString& text);
  // How often a text was shaped (rather than found shaped).
  int Shaped() const { return shaped_; }

 private:
  struct Shape {
    QList<QGlyphRun> runs;
    qreal ascent = 0;
  };
  FontKeyedCache<QString, Shape> shapes_;
  int shaped_ = 0;
};

class ListBoxView : public QTableView {
 public:
  ListBoxView(ListBox* list, ListBoxModel* model);

  // Column widths from the width text, row height, heading and scroll bars.
  void ApplySettings();
  void ApplyWidths();
  void ApplySortIndicator();
  // A cell's rectangle in viewport coordinates.
  QRect CellRect(int row, int column) const;
  bool Dragging() const { return dragging_; }
  // Ends the press under way, a drag of rows with it: nothing moves, and
  // its later moves and release do nothing. True when rows were being dragged.
  bool EndDrag();
  int FirstVisibleRow() const;
  // Scrolls so that `row` is the first visible row (as far as the rows allow).
  void ScrollToRow(int row);
  // Scrolls as little as needed to show `row` (and the row after it while a
  // window covers the list's foot).
  void EnsureRowVisible(int row);
  // The layout that rows inserted or removed left pending, done now. The
  // list has asked for the rows that look otherwise (UpdateFrom,
  // UpdateRows): the layout itself draws nothing again.
  void LayOutNow();
  // Rows first to last drawn again where they are in sight.
  void UpdateRows(int first, int last);
  // Every row in sight from `first` down, and the space below the last row.
  void UpdateFrom(int first);
  // A cell's text, drawn from the glyphs kept for it.
  void DrawCellText(QPainter& g, int x, int y, const QString& text) { textRuns_.Draw(g, x, y, text); }
  int TextsShaped() const { return textRuns_.Shaped(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void updateGeometries() override;
  void doItemsLayout() override;
  void scrollContentsBy(int dx, int dy) override;
  // A scroll of the user's takes the item view's own handling; one the
  // program makes (a row selected, as in a show) asks the X server nothing.
  void verticalScrollbarValueChanged(int value) override;

 private:
  // True when the press went on to the list's own handling (not claimed by
  // MouseDown or CellClick, not a checkbox or editor, the list still there).
  bool Press(QMouseEvent* event);
  void UserSelect(int row, Qt::KeyboardModifiers modifiers);
  // Raises ContextualClick with IsContextualClick set.
  void RaiseContextualClick(int row, QPoint listPoint);
  // Whether the list's data test takes the drag's data (a private format).
  bool TakesData(const QDropEvent* event) const;
  // That data, or text dropped while the list accepts it.
  bool TakesDrop(const QDropEvent* event) const;
  int DropGap(int y) const;
  void FinishDrag(int y);
  void MoveSelectionBy(int delta);
  bool EditorKey(QKeyEvent* event);
  int RowHeight() const;
  // The whole rows out from under the windows over the list's foot.
  int RowsInSight() const;
  // A window over the list came, moved or went: the selection in sight is
  // kept out from under it.
  void CoversChanged();

  QPointer<ListBox> list_;
  int pressRow_ = -1;
  QPoint pressPos_;
  bool pressActive_ = false;      // a press in the list whose release is pending
  bool collapseOnRelease_ = false;  // a press on a row of a multiple selection
  bool dragging_ = false;
  int dropGap_ = -1;
  int lastViewportWidth_ = -1;
  int pendingScroll_ = -1;  // a scroll asked for before the view had its size
  bool ownScroll_ = false;  // the program sets the scroll bar (ScrollToRow)
  bool headerPress_ = false;
  bool hasFocus_ = false;
  bool quietLayout_ = false;  // inside LayOutNow
  // The offsets the viewport's pixels stand at: those of the last paint or
  // scroll. Rows that come or go while the list stands scrolled to its end
  // move the rows in sight without a scroll; then every row is drawn again.
  QPoint shownOffset_;
  void CheckShownOffset();
  ListBoxTextRuns textRuns_;
};

}  // namespace platform
