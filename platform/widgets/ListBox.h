#pragma once
// The list control of the program's windows: it shows and edits a table of
// text cells (CellTable, which it owns and which holds the rows, their tags,
// the selection and the sort) and is placed in a window with a table view.
// Its cell, selection and sort calls go to the table; window code may hand
// the table itself (Table()) to model code that needs no window.
//
// The Change event fires as the table's does (see CellTable.h): whenever the
// set of selected rows changes, by the user or by code, once per change, not
// nested, and a handler may change the selection again or delete the list.
// A user action that changes several rows at once (a click that replaces a
// multiple selection, a shift-click) fires once.
//
// Every handler is called through GuardedCall: an exception in one is reported
// and the list goes on.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/CellTable.h"

class QPainter;
class QKeyEvent;
class QLineEdit;
class QMimeData;
class QTableView;

namespace platform {

class ListBoxModel;
class ListBoxView;

class ListBox : public QWidget, private CellTable::Display {
  Q_OBJECT
 public:
  static constexpr int TypeDefault = CellTable::TypeDefault;
  static constexpr int TypeNormal = CellTable::TypeNormal;
  static constexpr int TypeCheckbox = CellTable::TypeCheckbox;
  static constexpr int TypeEditable = CellTable::TypeEditable;
  static constexpr int AlignDefault = CellTable::AlignDefault;
  static constexpr int AlignLeft = CellTable::AlignLeft;
  static constexpr int AlignCenter = CellTable::AlignCenter;
  static constexpr int AlignRight = CellTable::AlignRight;
  static constexpr int SortAscending = CellTable::SortAscending;
  static constexpr int SortDescending = CellTable::SortDescending;
  static constexpr int SelectionSingle = CellTable::SelectionSingle;
  static constexpr int SelectionMultiple = CellTable::SelectionMultiple;

  explicit ListBox(QWidget* parent = nullptr, int columnCount = 1);
  ~ListBox() override;

  // The rows, cells and selection the list shows. Window code hands the
  // list where model code takes a table: the model works on the rows and the
  // list shows what it did.
  CellTable& Table() { return *table_; }
  const CellTable& Table() const { return *table_; }
  operator CellTable&() { return *table_; }
  operator const CellTable&() const { return *table_; }

  // --- cells (see CellTable) -------------------------------------------
  int RowCount() const { return table_->RowCount(); }
  int ListCount() const { return RowCount(); }
  int ColumnCount() const { return table_->ColumnCount(); }
  void SetColumnCount(int count) { table_->SetColumnCount(count); }
  void AddRow(const QStringList& cells) { table_->AddRow(cells); }
  void AddRow(const QString& firstCell) { table_->AddRow(firstCell); }
  void InsertRow(int row, const QStringList& cells) { table_->InsertRow(row, cells); }
  void RemoveRow(int row) { table_->RemoveRow(row); }
  void DeleteAllRows() { table_->DeleteAllRows(); }
  int LastIndex() const { return table_->LastIndex(); }
  QString Cell(int row, int column) const { return table_->Cell(row, column); }
  void SetCell(int row, int column, const QString& text) { table_->SetCell(row, column, text); }
  QStringList RowCells(int row) const { return table_->RowCells(row); }
  QVariant RowTag(int row) const { return table_->RowTag(row); }
  void SetRowTag(int row, const QVariant& tag) { table_->SetRowTag(row, tag); }
  QVariant CellTag(int row, int column) const { return table_->CellTag(row, column); }
  void SetCellTag(int row, int column, const QVariant& tag) { table_->SetCellTag(row, column, tag); }
  // Setting a check from code raises no CellAction (only the user's toggle does).
  bool CellCheck(int row, int column) const { return table_->CellCheck(row, column); }
  void SetCellCheck(int row, int column, bool checked) { table_->SetCellCheck(row, column, checked); }
  int CellType(int row, int column) const { return table_->CellType(row, column); }
  void SetCellType(int row, int column, int type) { table_->SetCellType(row, column, type); }
  int ColumnType(int column) const { return table_->ColumnType(column); }
  void SetColumnType(int column, int type) { table_->SetColumnType(column, type); }
  bool CellBold(int row, int column) const { return table_->CellBold(row, column); }
  void SetCellBold(int row, int column, bool bold) { table_->SetCellBold(row, column, bold); }
  bool CellItalic(int row, int column) const { return table_->CellItalic(row, column); }
  void SetCellItalic(int row, int column, bool italic) { table_->SetCellItalic(row, column, italic); }
  int CellAlignment(int row, int column) const { return table_->CellAlignment(row, column); }
  void SetCellAlignment(int row, int column, int alignment) { table_->SetCellAlignment(row, column, alignment); }
  int ColumnAlignment(int column) const { return table_->ColumnAlignment(column); }
  void SetColumnAlignment(int column, int alignment) { table_->SetColumnAlignment(column, alignment); }

  // --- cells from a source (see CellTable) --------------------------------
  // While a cell is edited its text is the editor's; the finished text goes
  // to the source's setCell before CellAction.
  using CellSource = CellTable::CellSource;
  using SourceEdits = CellTable::SourceEdits;
  void SetCellSource(CellSource source, SourceEdits edits = {}) {
    table_->SetCellSource(std::move(source), std::move(edits));
  }
  bool HasCellSource() const { return table_->HasCellSource(); }
  void SourceRowsInserted(int first, int count) { table_->SourceRowsInserted(first, count); }
  void SourceRowsRemoved(int first, int count) { table_->SourceRowsRemoved(first, count); }
  void SourceRowsChanged(int first, int last) { table_->SourceRowsChanged(first, last); }
  void SourceReset() { table_->SourceReset(); }
  void BeginUpdate() { table_->BeginUpdate(); }
  // The view lays its rows out here, before it is painted.
  void EndUpdate() { table_->EndUpdate(); }

  // --- selection (see CellTable) -----------------------------------------
  int ListIndex() const { return table_->ListIndex(); }
  // Code that moves the selection of a shown list keeps the row in sight.
  void SetListIndex(int row);
  bool Selected(int row) const { return table_->Selected(row); }
  void SetSelected(int row, bool selected) { table_->SetSelected(row, selected); }
  int SelCount() const { return table_->SelCount(); }
  void SetSelectionType(int type) { table_->SetSelectionType(type); }
  int SelectionType() const { return table_->SelectionType(); }
  void SetRequiresSelection(bool required) { table_->SetRequiresSelection(required); }
  bool RequiresSelection() const { return table_->RequiresSelection(); }
  void ReplaceSelection(const std::vector<int>& rows) { table_->ReplaceSelection(rows); }

  // --- headings and columns ----------------------------------------------
  bool HasHeading() const;
  void SetHasHeading(bool shown);
  QString Heading(int column) const { return table_->Heading(column); }
  void SetHeading(int column, const QString& text) { table_->SetHeading(column, text); }
  // Height of the heading strip in pixels (0 without a heading).
  int HeaderHeight() const;
  void SetColumnsResizable(bool resizable);
  bool ColumnsResizable() const;

  // Column widths as text, one entry per column separated by commas: a pixel
  // number ("40"), a share of the space the other columns leave ("*", "2*"),
  // or a percentage of the list's width ("25%"). Blank, missing or malformed
  // entries count as "*". A width of 0 hides the column.
  QString ColumnWidths() const;
  void SetColumnWidths(const QString& widths);
  // The pixel widths the width text gives for a list `totalWidth` wide.
  std::vector<int> ColumnWidthsFor(int totalWidth) const;
  static std::vector<int> ComputeColumnWidths(const QString& widths, int columnCount, int totalWidth);
  // A column's width in pixels at the list's current width.
  int ColumnWidthActual(int column) const;

  // --- look --------------------------------------------------------------
  // Row height in pixels; 0 or less returns to the height the text size gives.
  int DefaultRowHeight() const;
  void SetDefaultRowHeight(int pixels);
  // Text size in pixels ("points" at the design's 72 per inch); 0: the system size.
  int TextSize() const;
  void SetTextSize(int size);
  // Font family; "System" or "" is the system font.
  QString TextFont() const;
  void SetTextFont(const QString& family);
  // Scroll bars appear only when needed; false keeps one off altogether.
  void SetScrollBarVertical(bool enabled);
  void SetScrollBarHorizontal(bool enabled);

  // --- sorting (see CellTable) --------------------------------------------
  int SortedColumn() const { return table_->SortedColumn(); }
  void SetSortedColumn(int column) { table_->SetSortedColumn(column); }
  int ColumnSortDirection(int column) const { return table_->ColumnSortDirection(column); }
  void SetColumnSortDirection(int column, int direction) { table_->SetColumnSortDirection(column, direction); }
  // Each pair is compared by CompareRows (HandleCompareRows) when it answers
  // true, else as text ignoring case.
  void Sort() { table_->Sort(); }

  // --- scrolling and hit tests ---------------------------------------------
  // The first visible row.
  int ScrollPosition() const;
  void SetScrollPosition(int row);
  // x, y in the list's own coordinates; -1 over the heading, below the last
  // row or outside the columns.
  int RowFromXY(int x, int y) const;
  int ColumnFromXY(int x, int y) const;
  // A cell's rectangle in the list's coordinates (empty when not on screen).
  QRect CellBounds(int row, int column) const;
  // Marks cells for repainting; -1 stands for every row or every column.
  void InvalidateCell(int row, int column);

  // --- editing -----------------------------------------------------------
  // Opens the cell editor on a cell (the list must be shown), with the whole
  // text selected. The editor's text goes into the cell at every keystroke
  // (CellTextChange); Return, Tab or leaving the editor ends the editing
  // (CellAction, then CellLostFocus); Escape puts the old text back and ends it
  // without CellAction.
  void EditCell(int row, int column);
  bool IsEditing() const;
  QLineEdit* CellEditor() const;  // nullptr while no cell is edited

  // --- dragging ----------------------------------------------------------
  void SetEnableDrag(bool enabled);
  bool EnableDrag() const;
  // Rows can be moved by dragging them inside the list.
  void SetEnableDragReorder(bool enabled);
  bool EnableDragReorder() const;
  void SetDragReorderRows(bool enabled) { SetEnableDragReorder(enabled); }
  // Ends a drag of rows under way as Escape would: nothing moves or drops,
  // and the rest of the press (its moves, its release) does nothing.
  // DragEnded is raised when a drag was under way.
  void EndDrag();
  // Every list's drag under way ended (see EndDrag).
  static void EndAllDrags();

  // The view that shows the list, made on first use (a list that is never
  // shown never makes one).
  QTableView* View();

  // --- events (window handlers are hooked here) --------------------------
  std::function<void()> Change;
  std::function<void()> Open;
  std::function<void()> Close;
  // Raised before the selection moves; return true to stop the click.
  // x, y are relative to the cell's top-left corner.
  std::function<bool(int row, int column, int x, int y)> CellClick;
  std::function<bool(QKeyEvent& key)> KeyDown;
  std::function<void()> DoubleClick;
  // x, y in the list's coordinates (the heading included). MouseDown answers
  // true to claim the press: the list then does nothing with it.
  // IsContextualClick tells a right-button press while MouseDown runs.
  std::function<bool(int x, int y)> MouseDown;
  std::function<void(int x, int y)> MouseUp;
  std::function<void()> MouseEnter;
  std::function<void()> MouseExit;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;

  // Painting. The painter's coordinates are the cell's: (0, 0) is its top
  // left, g.window() its size (see CellSize), and drawing is clipped to it.
  // Background: true means the handler painted it, the list draws no
  // selection colour. It is also raised for the empty rows below the last
  // row (row >= RowCount) so that stripes fill the list.
  // Text: x, y is where the list would draw the text (y the baseline); true
  // means the handler drew it; on false the list draws the text with the
  // painter's pen and font as the handler left them.
  std::function<bool(QPainter& g, int row, int column)> CellBackgroundPaint;
  std::function<bool(QPainter& g, int row, int column, int x, int y)> CellTextPaint;
  static QSize CellSize(const QPainter& g);

  // A checkbox toggled by the user, or the editing of a cell ended.
  std::function<void(int row, int column)> CellAction;
  // The text of the edited cell changed.
  std::function<void(int row, int column)> CellTextChange;
  std::function<void(int row, int column)> CellGotFocus;
  std::function<void(int row, int column)> CellLostFocus;

  // A heading was clicked: return true to stop; otherwise the column becomes
  // the sort column (a second click on it reverses its direction) and
  // SortColumn is raised: true means the handler sorted, false lets the list sort.
  std::function<bool(int column)> HeaderPressed;
  std::function<bool(int column)> SortColumn;
  // Order of two rows on a column for an ascending sort: true when `result`
  // holds it (negative: row1 first, 0 equal, positive: row2 first).
  std::function<bool(int row1, int row2, int column, int& result)> CompareRows;

  // The user starts dragging rows from `row`. A drag to other places is the
  // handler's own (it may run a QDrag with data of its making); the answer
  // is kept. Rows move inside the list only with EnableDragReorder.
  std::function<bool(int row)> DragRow;
  // Dragged rows are dropped inside the list, before they move; newPosition is
  // the index the first moved row will have. True: the handler dealt with it
  // and the list moves nothing. parentRow is always -1 (no hierarchy).
  std::function<bool(int newPosition, int parentRow)> DragReorderRows;
  // A drag of rows was ended before its release (EndDrag): the handler takes
  // down what it showed for the drag.
  std::function<void()> DragEnded;

  // A contextual click: a right-button press in the rows (after MouseDown,
  // when MouseDown did not claim it) or the Menu key (after KeyDown, when
  // KeyDown did not take it). `row` is the row under the press, -1 below the
  // last row; for the Menu key it is ListIndex and x, y is the middle of that
  // row's first cell when it is on screen (0, 0 otherwise). x, y are in the
  // list's coordinates; IsContextualClick is true while the handler runs. The
  // list changes no selection for it: a handler that must select the row
  // under the pointer first does so itself, then builds its menu anew and
  // pops it up through ContextualMenu::Exec. A press in the heading raises
  // only MouseDown.
  std::function<void(int row, int x, int y)> ContextualClick;

  // Dropped data. While AcceptTextDrop is set, text dragged onto the rows
  // (from another application or another control) can be dropped; the drop
  // raises DropObject with the text and the row under the drop point (-1
  // below the last row). Off by default.
  void SetAcceptTextDrop(bool accept);
  bool AcceptTextDrop() const;
  std::function<void(const QString& text, int row)> DropObject;
  // Dropped data of the program's own drags (a private format, from a list
  // of its own): while a data test is set, a drag whose data it answers true
  // for can be dropped on the rows, and the drop raises DataDrop with that
  // data and the row under the drop point (-1 below the last row). Data the
  // test refuses is not taken. Such data goes to DataDrop, not DropObject.
  void SetAcceptsData(std::function<bool(const QMimeData& data)> accepts);
  std::function<void(const QMimeData& data, int row)> DataDrop;

  void RaiseOpen();   // the window calls it once after creating its controls
  void RaiseClose();  // the window calls it once when it closes

  // True while a MouseDown handler runs for a right-button press, and while
  // ContextualClick runs.
  bool IsContextualClick() const;

  // Hidden lists never show; visible ones are drawn by their view.
 signals:
  void ContentChanged();
  // The set of selected rows changed (just before Change is raised); for
  // displays that follow the list besides its one Change handler.
  void SelectedRowsChanged();

 protected:
  // Subclasses that handle their own events override these; the defaults
  // raise the public events.
  virtual void HandleOpen();
  virtual void HandleChange();
  virtual bool HandleCompareRows(int row1, int row2, int column, int& result);

  void showEvent(QShowEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  friend class ListBoxModel;
  friend class ListBoxView;
  friend class ListBoxDelegate;

  struct Impl;
  Impl* d_;
  CellTable* table_;  // owned

  // Selection plumbing for the view. `rows` valid, ascending, no repeats.
  void ApplySelection(const std::vector<int>& rows) { table_->ApplySelection(rows); }
  void MoveRows(const std::vector<int>& rows, int newPosition) { table_->MoveRows(rows, newPosition); }
  std::vector<int> SelectedRows() const { return table_->SelectedRows(); }
  int EffectiveCellType(int row, int column) const { return table_->EffectiveCellType(row, column); }
  int EffectiveAlignment(int row, int column) const { return table_->EffectiveAlignment(row, column); }
  // The rows' looks changed: the view draws those in sight again.
  void RepaintRows(int first, int last);
  QFont CellFont(int row, int column) const;
  QFont ListFont() const;
  int InnerWidth() const;
  void ApplyFont();

  // Called by the view (ListBoxView.cpp).
  void EnsureView();
  void PaintCell(QPainter& g, const QRect& rect, int row, int column);
  void ClickHeading(int column);
  void EndEditing(bool commit, bool raiseEvents);
  void EditorTextEdited(const QString& text);
  void PlaceEditor();

  // The table's changes, followed by the view (CellTable::Display).
  void RowsInserting(int first, int count) override;
  void RowsInserted(int first, int count) override;
  void RowsRemoving(int first, int count) override;
  void RowsRemoved(int first, int count) override;
  void Resetting() override;
  void WasReset() override;
  void Reordering() override;
  void Reordered() override;
  void ColumnsChanged() override;
  void HeadingsChanged() override;
  void ColumnLookChanged(int column) override;
  void SortChanged() override;
  void CellChanged(int row, int column) override;
  void RowsChanged(int first, int last) override;
  void SelectionFlipped(int first, int last) override;
  void SelectionRepaint() override;
  void UpdateEnded() override;
  void FinishEditing(bool commit) override;
  void EditedCellSet(const QString& text) override;
};

}  // namespace platform
