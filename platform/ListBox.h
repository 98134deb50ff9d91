#pragma once
// The list control of the program's windows: a store of text cells that works
// without being shown (hidden lists serve as data tables), plus a table view
// when it is placed in a window.
//
// The Change event fires synchronously whenever the set of selected rows
// changes, by the user or by code: selecting another row, clearing to no row,
// removing a selected row, SetSelected flipping a row (once per flip). It does
// not fire when code selects the row already selected.
// ListIndex is the lowest selected row, or -1.
//
// More about Change:
// - Selection is a property of rows, not of indexes: inserting, removing,
//   sorting or reordering other rows moves the index of a selected row without
//   a Change (the same rows stay selected). Removing a selected row is a
//   change; DeleteAllRows fires once when something was selected.
// - A user action that changes several rows at once (a click that replaces a
//   multiple selection, a shift-click) fires once.
// - A Change handler may change the selection of its own list: the list then
//   raises Change again after the handler returns (not nested), until the
//   selection stays put; a handler that never lets it settle is stopped after
//   a bounded number of rounds. A handler may also delete rows or the list.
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

class QPainter;
class QKeyEvent;
class QLineEdit;
class QMimeData;
class QTableView;

namespace platform {

class ListBoxModel;
class ListBoxView;

class ListBox : public QWidget {
  Q_OBJECT
 public:
  // Cell and column types. A cell of TypeDefault takes its column's type; a
  // column of TypeDefault is normal text.
  static constexpr int TypeDefault = 0;
  static constexpr int TypeNormal = 1;
  static constexpr int TypeCheckbox = 2;
  static constexpr int TypeEditable = 3;

  // Alignments of columns and cells; a cell of AlignDefault takes its
  // column's, and a column of AlignDefault draws like left.
  static constexpr int AlignDefault = 0;
  static constexpr int AlignLeft = 1;
  static constexpr int AlignCenter = 2;
  static constexpr int AlignRight = 3;

  static constexpr int SortAscending = 1;
  static constexpr int SortDescending = -1;

  static constexpr int SelectionSingle = 0;
  static constexpr int SelectionMultiple = 1;

  explicit ListBox(QWidget* parent = nullptr, int columnCount = 1);
  ~ListBox() override;

  // --- cells -----------------------------------------------------------
  int RowCount() const;
  int ListCount() const { return RowCount(); }
  int ColumnCount() const;
  void SetColumnCount(int count);           // keeps the cells that still fit

  void AddRow(const QStringList& cells);    // at the end; missing cells are ""
  void AddRow(const QString& firstCell);
  void InsertRow(int row, const QStringList& cells);  // row clamped to 0..RowCount
  void RemoveRow(int row);                  // out of range: nothing happens
  void DeleteAllRows();
  // The row that AddRow or InsertRow made last, -1 before any.
  int LastIndex() const;

  QString Cell(int row, int column) const;  // "" out of range
  void SetCell(int row, int column, const QString& text);  // out of range: ignored
  QStringList RowCells(int row) const;

  // Out of range: reads give an empty value / false / TypeDefault, writes are ignored.
  QVariant RowTag(int row) const;
  void SetRowTag(int row, const QVariant& tag);
  QVariant CellTag(int row, int column) const;
  void SetCellTag(int row, int column, const QVariant& tag);
  // Setting a check from code raises no CellAction (only the user's toggle does).
  bool CellCheck(int row, int column) const;
  void SetCellCheck(int row, int column, bool checked);
  int CellType(int row, int column) const;  // as set; TypeDefault follows the column
  void SetCellType(int row, int column, int type);
  int ColumnType(int column) const;
  void SetColumnType(int column, int type);
  bool CellBold(int row, int column) const;
  void SetCellBold(int row, int column, bool bold);
  bool CellItalic(int row, int column) const;
  void SetCellItalic(int row, int column, bool italic);
  int CellAlignment(int row, int column) const;
  void SetCellAlignment(int row, int column, int alignment);
  int ColumnAlignment(int column) const;
  void SetColumnAlignment(int column, int alignment);

  // --- cells from a source ------------------------------------------------
  // A list that shows rows kept elsewhere: it reads every cell's text from
  // `cell` and keeps of each row only what is its own (selection, tags, cell
  // types and looks). `setCell`, when given, takes the text SetCell writes
  // and the text a finished cell editing leaves (before CellAction); while a
  // cell is edited its text is the editor's. The owner tells the list of
  // every change of its rows, in the order it made them, so that the view
  // follows row by row and a selection stays with its rows: rows inserted
  // and removed (positions as they stand at that moment), rows whose cells
  // changed, or everything anew (no row selected). The source's order is
  // the list's: Sort and drag reordering do nothing on such a list, nor do
  // AddRow, InsertRow, RemoveRow and DeleteAllRows unless the source takes
  // them (SourceEdits).
  struct CellSource {
    std::function<int()> rowCount;
    std::function<QString(int row, int column)> cell;
    std::function<void(int row, int column, const QString& text)> setCell;
  };
  // The list's own edits made in the source: `insertRow` (a row of these
  // cells, missing ones "", to go at `row`, 0..rowCount), `removeRow` (a row
  // in range) and `clear`; the list then follows the change as it follows
  // one the owner tells of. An edit without its function does nothing.
  struct SourceEdits {
    std::function<void(int row, const QStringList& cells)> insertRow;
    std::function<void(int row)> removeRow;
    std::function<void()> clear;
  };
  // Takes the source's rows as they are, none selected.
  void SetCellSource(CellSource source, SourceEdits edits = {});
  bool HasCellSource() const;
  void SourceRowsInserted(int first, int count);
  // Removing a selected row is a change, as RemoveRow's.
  void SourceRowsRemoved(int first, int count);
  void SourceRowsChanged(int first, int last);
  void SourceReset();
  // Several changes as one: between BeginUpdate and EndUpdate the list
  // raises no Change; EndUpdate raises one when the selected rows changed
  // meanwhile. Nested pairs count; the outermost end raises.
  void BeginUpdate();
  void EndUpdate();

  // --- selection -------------------------------------------------------
  int ListIndex() const;
  void SetListIndex(int row);               // -1 clears; out of range clears
  bool Selected(int row) const;
  void SetSelected(int row, bool selected);
  int SelCount() const;
  // 0: one row at a time; 1: several rows. Going to 0 keeps the lowest row.
  void SetSelectionType(int type);
  int SelectionType() const;
  // When set, the user cannot click the list empty (code still can).
  void SetRequiresSelection(bool required);
  bool RequiresSelection() const;
  // Makes `rows` the whole selection as one change: Change fires once when
  // the set of selected rows differs, not once per row. Rows out of range are
  // skipped and a row named twice counts once; a single-selection list keeps
  // only the lowest. An empty set clears (also when a selection is required:
  // that binds the user, not code).
  void ReplaceSelection(const std::vector<int>& rows);

  // --- headings and columns ----------------------------------------------
  bool HasHeading() const;
  void SetHasHeading(bool shown);
  QString Heading(int column) const;
  void SetHeading(int column, const QString& text);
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

  // --- sorting -----------------------------------------------------------
  // -1: no sort column.
  int SortedColumn() const;
  void SetSortedColumn(int column);
  // SortAscending (the default of every column) or SortDescending.
  int ColumnSortDirection(int column) const;
  void SetColumnSortDirection(int column, int direction);
  // Sorts the rows on SortedColumn in its direction; stable. Each pair is
  // compared by CompareRows when it answers true, else as text ignoring case.
  // Nothing happens without a sort column.
  void Sort();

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

  // Selection plumbing (ListBox.cpp). `rows` valid, ascending, no repeats.
  void ApplySelection(const std::vector<int>& rows);
  // `repaint`: the view draws every row again; off, the caller has asked
  // for the rows whose selection flipped.
  void SelectionChanged(bool repaint = true);
  // The rows' looks changed: the view draws those in sight again.
  void RepaintRows(int first, int last);
  void FireChange();
  int CompareForSort(int row1, int row2, int column);
  void MoveRows(const std::vector<int>& rows, int newPosition);
  std::vector<int> SelectedRows() const;
  int EffectiveCellType(int row, int column) const;
  int EffectiveAlignment(int row, int column) const;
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
  void ShiftEditing(int fromRow, int delta);
};

}  // namespace platform
