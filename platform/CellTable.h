#pragma once
// A table of text cells with what the program keeps beside them: tags of
// rows and cells, cell types, checks and looks, the columns' headings, types,
// alignments and sort directions, the selection, sorting and moving rows.
// It needs no window: the model code keeps its lists in one (the playlist's
// rows, a hidden index), and the list control (ListBox) shows and edits the
// table it owns.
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
// - A change of several rows at once (ReplaceSelection, a click that replaces
//   a multiple selection) fires once.
// - A Change handler may change the selection of its own table: the table
//   then raises Change again after the handler returns (not nested), until the
//   selection stays put; a handler that never lets it settle is stopped after
//   a bounded number of rounds. A handler may also delete rows or the table.
//
// Every handler is called through GuardedCall: an exception in one is reported
// and the table goes on.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// What a cell holds besides its text. Most cells never need it, so a row
// allocates these only when one of its cells gets a tag, a check, a type,
// a style or an alignment.
struct CellTableCellExtra {
  QVariant tag;
  qint8 type = 0;       // CellTable::TypeDefault
  qint8 alignment = 0;  // CellTable::AlignDefault
  bool check = false;
  bool bold = false;
  bool italic = false;
};

// What a row holds besides its cells' text and its selection, made when
// first needed.
struct CellTableRowExtras {
  QVariant tag;
  std::vector<CellTableCellExtra> cells;
};

// The rows' own state, kept sparse: only the selected rows and the rows
// with extras have an entry, ascending by row. Rows that come or go shift
// just the entries below them, so that a table of tens of thousands of rows
// (most of them plain, a few selected) pays for what changed, not for a
// record of every row.
class CellTableRowStates {
 public:
  bool Selected(int row) const;
  // True when the row's selection flipped.
  bool SetSelected(int row, bool selected);
  // `rows` ascending, without repeats.
  void SetSelection(std::vector<int> rows) { selected_ = std::move(rows); }
  const std::vector<int>& SelectedRows() const { return selected_; }
  int SelCount() const { return static_cast<int>(selected_.size()); }
  int LowestSelected() const { return selected_.empty() ? -1 : selected_.front(); }

  const CellTableRowExtras* Extras(int row) const;
  CellTableRowExtras& MakeExtras(int row);
  // Cell extras beyond `count` columns go.
  void KeepColumns(int count);

  // `count` rows came at `first`.
  void Inserted(int first, int count);
  // The rows from `first` up to `end` went: how many of them were selected.
  int Removed(int first, int end);
  // The rows stand in a new order: the row at i came from `from[i]`.
  void Reordered(const std::vector<int>& from);
  void Clear();

 private:
  struct Entry {
    int row;
    std::unique_ptr<CellTableRowExtras> extras;
  };
  std::vector<Entry>::const_iterator FindExtras(int row) const;

  std::vector<int> selected_;
  std::vector<Entry> extras_;
};

class CellTable : public QObject {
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

  // More columns than any list of the program has; keeps a bad count from
  // allocating without bound.
  static constexpr int MaxColumns = 4096;

  explicit CellTable(int columnCount = 1, QObject* parent = nullptr);
  ~CellTable() override;

  // --- cells -----------------------------------------------------------
  int RowCount() const { return rowCount_; }
  int ListCount() const { return RowCount(); }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  void SetColumnCount(int count);           // keeps the cells that still fit

  void AddRow(const QStringList& cells);    // at the end; missing cells are ""
  void AddRow(const QString& firstCell);
  void InsertRow(int row, const QStringList& cells);  // row clamped to 0..RowCount
  void RemoveRow(int row);                  // out of range: nothing happens
  void DeleteAllRows();
  // The row that AddRow or InsertRow made last, -1 before any.
  int LastIndex() const { return lastIndex_; }

  QString Cell(int row, int column) const;  // "" out of range
  void SetCell(int row, int column, const QString& text);  // out of range: ignored
  QStringList RowCells(int row) const;

  // Out of range: reads give an empty value / false / TypeDefault, writes are ignored.
  QVariant RowTag(int row) const;
  void SetRowTag(int row, const QVariant& tag);
  QVariant CellTag(int row, int column) const;
  void SetCellTag(int row, int column, const QVariant& tag);
  bool CellCheck(int row, int column) const;
  void SetCellCheck(int row, int column, bool checked);
  int CellType(int row, int column) const;  // as set; TypeDefault follows the column
  void SetCellType(int row, int column, int type);
  int ColumnType(int column) const;
  void SetColumnType(int column, int type);
  // The type a cell acts as: its own, else its column's, else TypeNormal.
  int EffectiveCellType(int row, int column) const;
  bool CellBold(int row, int column) const;
  void SetCellBold(int row, int column, bool bold);
  bool CellItalic(int row, int column) const;
  void SetCellItalic(int row, int column, bool italic);
  int CellAlignment(int row, int column) const;
  void SetCellAlignment(int row, int column, int alignment);
  int ColumnAlignment(int column) const;
  void SetColumnAlignment(int column, int alignment);
  // The alignment a cell draws with: its own, else its column's.
  int EffectiveAlignment(int row, int column) const;

  QString Heading(int column) const;
  void SetHeading(int column, const QString& text);
  // Changes with every change of the rows or their cells' text (each time
  // ContentChanged is raised, and when a sourced table's edited cell reads
  // its source again), never twice the same, in any table: what is read
  // from the rows and kept holds while the revision stands.
  quint64 ContentRevision() const { return revision_; }
  // The lowest row whose text may differ from what it was at `revision` of
  // this table (rows that came since included): RowCount() when nothing
  // changed, 0 for a revision that is not this table's. The rows above it
  // kept their text and their places. Past the last few changes it may
  // name a row lower than the lowest changed, never a higher one.
  int FirstRowChangedSince(quint64 revision) const;

  // --- cells from a source ------------------------------------------------
  // A table that shows rows kept elsewhere: it reads every cell's text from
  // `cell` and keeps of each row only what is its own (selection, tags, cell
  // types and looks). `setCell`, when given, takes the text SetCell writes
  // and the text a finished cell editing leaves; while a cell is edited its
  // text is the editor's. The owner tells the table of every change of its
  // rows, in the order it made them, so that a view follows row by row and
  // a selection stays with its rows: rows inserted and removed (positions as
  // they stand at that moment), rows whose cells changed, or everything anew
  // (no row selected). The source's order is the table's: Sort and MoveRows
  // do nothing on such a table, nor do AddRow, InsertRow, RemoveRow and
  // DeleteAllRows unless the source takes them (SourceEdits).
  struct CellSource {
    std::function<int()> rowCount;
    std::function<QString(int row, int column)> cell;
    std::function<void(int row, int column, const QString& text)> setCell;
  };
  // The table's own edits made in the source: `insertRow` (a row of these
  // cells, missing ones "", to go at `row`, 0..rowCount), `removeRow` (a row
  // in range) and `clear`; the table then follows the change as it follows
  // one the owner tells of. An edit without its function does nothing.
  struct SourceEdits {
    std::function<void(int row, const QStringList& cells)> insertRow;
    std::function<void(int row)> removeRow;
    std::function<void()> clear;
  };
  // Takes the source's rows as they are, none selected.
  void SetCellSource(CellSource source, SourceEdits edits = {});
  bool HasCellSource() const { return source_.has_value(); }
  void SourceRowsInserted(int first, int count);
  // Removing a selected row is a change, as RemoveRow's.
  void SourceRowsRemoved(int first, int count);
  void SourceRowsChanged(int first, int last);
  void SourceReset();
  // Several changes as one: between BeginUpdate and EndUpdate the table
  // raises no Change; EndUpdate raises one when the selected rows changed
  // meanwhile. Nested pairs count; the outermost end raises.
  void BeginUpdate();
  void EndUpdate();

  // --- selection -------------------------------------------------------
  int ListIndex() const { return states_.LowestSelected(); }
  void SetListIndex(int row);               // -1 clears; out of range clears
  bool Selected(int row) const;
  void SetSelected(int row, bool selected);
  int SelCount() const { return states_.SelCount(); }
  // The selected rows, ascending.
  const std::vector<int>& SelectedRows() const { return states_.SelectedRows(); }
  // 0: one row at a time; 1: several rows. Going to 0 keeps the lowest row.
  void SetSelectionType(int type);
  int SelectionType() const { return selectionType_; }
  // When set, the user cannot click the list empty (code still can).
  void SetRequiresSelection(bool required) { requiresSelection_ = required; }
  bool RequiresSelection() const { return requiresSelection_; }
  // Makes `rows` the whole selection as one change: Change fires once when
  // the set of selected rows differs, not once per row. Rows out of range are
  // skipped and a row named twice counts once; a single-selection table keeps
  // only the lowest. An empty set clears (also when a selection is required:
  // that binds the user, not code).
  void ReplaceSelection(const std::vector<int>& rows);

  // --- sorting and moving rows ---------------------------------------------
  // -1: no sort column.
  int SortedColumn() const { return sortedColumn_; }
  void SetSortedColumn(int column);
  // SortAscending (the default of every column) or SortDescending.
  int ColumnSortDirection(int column) const;
  void SetColumnSortDirection(int column, int direction);
  // A heading chosen for sorting: the column becomes the sort column, or a
  // second choice of it reverses its direction.
  void ChooseSortColumn(int column);
  // Sorts the rows on SortedColumn in its direction; stable. Each pair is
  // compared by CompareRows when it answers true, else as text ignoring case.
  // Nothing happens without a sort column.
  void Sort();
  // Moves `rows` (out of range ones skipped) together, in their order, so
  // that the first stands at `newPosition` among the rows that stay.
  void MoveRows(const std::vector<int>& rows, int newPosition);

  // --- events --------------------------------------------------------------
  // A list control that shows the table owns these two.
  std::function<void()> Change;
  // Order of two rows on a column for an ascending sort: true when `result`
  // holds it (negative: row1 first, 0 equal, positive: row2 first).
  std::function<bool(int row1, int row2, int column, int& result)> CompareRows;

  // What shows the table follows its changes through these, called as they
  // happen (the row counts and orders as they stand at that moment).
  class Display {
   public:
    virtual void RowsInserting(int first, int count) = 0;
    virtual void RowsInserted(int first, int count) = 0;
    virtual void RowsRemoving(int first, int count) = 0;
    virtual void RowsRemoved(int first, int count) = 0;
    virtual void Resetting() = 0;
    virtual void WasReset() = 0;
    virtual void Reordering() = 0;
    virtual void Reordered() = 0;
    virtual void ColumnsChanged() = 0;
    virtual void HeadingsChanged() = 0;
    virtual void ColumnLookChanged(int column) = 0;
    virtual void SortChanged() = 0;
    virtual void CellChanged(int row, int column) = 0;
    virtual void RowsChanged(int first, int last) = 0;
    // The rows' selection flipped: those rows are drawn again; after
    // SelectionRepaint every row is.
    virtual void SelectionFlipped(int first, int last) = 0;
    virtual void SelectionRepaint() = 0;
    virtual void UpdateEnded() = 0;
    // The cell under editing must end: committed with its events, or put
    // back without them (its row or column is going away).
    virtual void FinishEditing(bool commit) = 0;
    // Code wrote the text of the cell under editing.
    virtual void EditedCellSet(const QString& text) = 0;

   protected:
    ~Display() = default;
  };
  void SetDisplay(Display* display) { display_ = display; }

  // --- the cell under editing (the list control's editor) -----------------
  struct EditedCell {
    int row = -1;
    int column = -1;
    QString original;
    QString text;  // the editor's last text, on a table with a source
  };
  // Starts editing a valid cell: its text from here on is the editor's.
  void BeginEdit(int row, int column);
  bool Editing() const { return edit_.has_value(); }
  int EditRow() const { return edit_ ? edit_->row : -1; }
  int EditColumn() const { return edit_ ? edit_->column : -1; }
  // The editor's text changed: the cell takes it.
  void SetEditText(const QString& text);
  // Ends the editing: what was edited, the table then reads its cells as
  // before. SettleEdit then keeps the text (hands it to the source) or puts
  // the original back.
  EditedCell TakeEdit();
  void SettleEdit(const EditedCell& edited, bool commit);

 signals:
  void ContentChanged();
  // The set of selected rows changed (just before Change is raised); for
  // displays that follow the table besides its one Change handler.
  void SelectedRowsChanged();

 private:
  friend class ListBox;
  friend class ListBoxView;

  bool ValidRow(int row) const { return row >= 0 && row < rowCount_; }
  bool ValidColumn(int column) const { return column >= 0 && column < ColumnCount(); }
  bool ValidCell(int row, int column) const { return ValidRow(row) && ValidColumn(column); }
  // A valid cell's extra, or nullptr when it has none.
  const CellTableCellExtra* CellExtra(int row, int column) const;
  CellTableCellExtra& MakeCellExtra(int row, int column);
  // The rows stand in a new order: the row at i came from `from[i]`.
  void Reorder(const std::vector<int>& from);
  // A valid cell's text, from the source when there is one; the edited
  // cell's is the editor's.
  QString Text(int row, int column) const;
  void SetText(int row, int column, const QString& text);
  int CompareForSort(int row1, int row2, int column);
  // `rows` valid, ascending, no repeats: afterwards exactly those are
  // selected; Change fires once when anything differs.
  void ApplySelection(const std::vector<int>& rows);
  // `repaint`: every row is drawn again; off, the caller has asked for the
  // rows whose selection flipped.
  void SelectionChanged(bool repaint = true);
  void FireChange();
  // The edited cell's row moves or goes (`delta` -1 at `fromRow`).
  void ShiftEditing(int fromRow, int delta);
  void CancelEditing();
  // A new revision, the rows from `firstRow` on having changed.
  void NoteChange(int firstRow);
  // NoteChange, then ContentChanged.
  void ContentWasChanged(int firstRow);

  struct Column {
    QString heading;
    int type = TypeDefault;
    int alignment = AlignDefault;
    int sortDirection = SortAscending;
  };

  int rowCount_ = 0;
  quint64 revision_;
  // The last changes, oldest first: each one's revision, the one before it
  // and the lowest row it touched.
  struct ContentChange {
    quint64 previous = 0;
    quint64 revision = 0;
    int firstRow = 0;
  };
  static constexpr size_t kChangesKept = 32;
  // From this many rows DeleteAllRows frees their text on another thread.
  static constexpr size_t kRowsFreedAside = 1000;
  std::vector<ContentChange> changes_;
  // Each row's cells' text, on a table without a source.
  std::vector<std::vector<QString>> cells_;
  // Selection, tags, cell types and looks.
  CellTableRowStates states_;
  std::vector<Column> columns_;
  int lastIndex_ = -1;

  int selectionType_ = SelectionSingle;
  bool requiresSelection_ = false;
  int anchor_ = -1;  // where a shift-click range starts

  // Change delivery.
  bool inChange_ = false;
  bool changePending_ = false;
  int updateDepth_ = 0;         // inside BeginUpdate / EndUpdate
  bool updateChanged_ = false;  // the selection changed inside them

  // The cells' source; rows then keep no cell text.
  std::optional<CellSource> source_;
  SourceEdits sourceEdits_;

  int sortedColumn_ = -1;
  bool sorting_ = false;

  struct Edit {
    int row = -1;
    int column = -1;
    QString original;
    QString text;  // the edited cell's text, on a table with a source
  };
  std::optional<Edit> edit_;

  Display* display_ = nullptr;
};

}  // namespace platform
