#pragma once
// Private state of ListBox, shared by its store (ListBox.cpp) and its view
// (ListBoxView.cpp). Not for use outside those two files.
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/FontKeyedCache.h"
#include "platform/ListBox.h"

class QLineEdit;

namespace platform {

class ListBoxModel;
class ListBoxView;

// What a cell holds besides its text. Most cells never need it, so a row
// allocates these only when one of its cells gets a tag, a check, a type,
// a style or an alignment.
struct ListBoxCellExtra {
  QVariant tag;
  qint8 type = ListBox::TypeDefault;
  qint8 alignment = ListBox::AlignDefault;
  bool check = false;
  bool bold = false;
  bool italic = false;
};

// What a row holds besides its cells' text and its selection, made when
// first needed.
struct ListBoxRowExtras {
  QVariant tag;
  std::vector<ListBoxCellExtra> cells;
};

// The rows' own state, kept sparse: only the selected rows and the rows
// with extras have an entry, ascending by row. Rows that come or go shift
// just the entries below them, so that a list of tens of thousands of rows
// (most of them plain, a few selected) pays for what changed, not for a
// record of every row.
class ListBoxRowStates {
 public:
  bool Selected(int row) const { return std::binary_search(selected_.begin(), selected_.end(), row); }
  // True when the row's selection flipped.
  bool SetSelected(int row, bool selected);
  // `rows` ascending, without repeats.
  void SetSelection(std::vector<int> rows) { selected_ = std::move(rows); }
  const std::vector<int>& SelectedRows() const { return selected_; }
  int SelCount() const { return static_cast<int>(selected_.size()); }
  int LowestSelected() const { return selected_.empty() ? -1 : selected_.front(); }

  const ListBoxRowExtras* Extras(int row) const;
  ListBoxRowExtras& MakeExtras(int row);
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
    std::unique_ptr<ListBoxRowExtras> extras;
  };
  std::vector<Entry>::const_iterator FindExtras(int row) const;

  std::vector<int> selected_;
  std::vector<Entry> extras_;
};

struct ListBoxColumn {
  QString heading;
  int type = ListBox::TypeDefault;
  int alignment = ListBox::AlignDefault;
  int sortDirection = ListBox::SortAscending;
};

// How a cell's text is drawn at a width: the text as shown (elided when it
// does not fit) and its width. Measuring a text shapes it, which costs more
// than drawing it, and a list paints the same texts again and again (every
// edit repaints the rows in sight), so each font keeps what it measured.
struct ListBoxTextFit {
  QString shown;
  int width = 0;
};
class ListBoxTextFits {
 public:
  // `text` fitted into `room` pixels in `font` (as QFontMetrics measures it).
  const ListBoxTextFit& Fit(const QFont& font, const QString& text, int room);

 private:
  FontKeyedCache<std::pair<QString, int>, ListBoxTextFit> fits_;
};

struct ListBox::Impl {
  int rowCount = 0;
  // Each row's cells' text, on a list without a source.
  std::vector<std::vector<QString>> cells;
  // Selection, tags, cell types and looks.
  ListBoxRowStates states;
  std::vector<ListBoxColumn> columns;
  int lastIndex = -1;

  int selectionType = SelectionSingle;
  bool requiresSelection = false;
  int anchor = -1;  // where a shift-click range starts

  // Change delivery.
  bool inChange = false;
  bool changePending = false;
  int updateDepth = 0;         // inside BeginUpdate / EndUpdate
  bool updateChanged = false;  // the selection changed inside them

  // The cells' source; rows then keep no cell text.
  std::optional<ListBox::CellSource> source;
  ListBox::SourceEdits sourceEdits;

  bool hasHeading = false;
  bool columnsResizable = false;
  QString widths;
  int rowHeight = 0;  // 0: from the text size
  int textSize = 0;
  QString textFont;
  bool scrollVertical = true;
  bool scrollHorizontal = true;

  int sortedColumn = -1;
  bool sorting = false;
  int scrollPosition = 0;  // kept while there is no view

  bool enableDrag = false;
  bool enableDragReorder = false;
  bool acceptTextDrop = false;
  std::function<bool(const QMimeData&)> acceptsData;

  bool opened = false;
  bool closed = false;
  bool contextual = false;

  // The view, made when the list is first shown.
  ListBoxModel* model = nullptr;
  ListBoxView* view = nullptr;

  // Cell editing.
  QPointer<QLineEdit> editor;
  int editRow = -1;
  int editColumn = -1;
  QString editOriginal;
  QString editText;  // the edited cell's text, on a list with a source
  bool endingEdit = false;

  ListBoxTextFits textFits;
  // The list's font as last built, with what it was built from: every cell
  // painted uses it, and one font kept keeps its metrics and glyphs found.
  struct {
    QFont application;
    QString family;
    int size = -1;
    QFont font;
  } listFont;

  bool ValidRow(int row) const { return row >= 0 && row < rowCount; }
  bool ValidColumn(int column) const { return column >= 0 && column < static_cast<int>(columns.size()); }
  bool ValidCell(int row, int column) const { return ValidRow(row) && ValidColumn(column); }
  int RowCount() const { return rowCount; }
  int SelCount() const { return states.SelCount(); }
  // A valid cell's extra, or nullptr when it has none.
  const ListBoxCellExtra* CellExtra(int row, int column) const;
  ListBoxCellExtra& MakeCellExtra(int row, int column);
  // The rows stand in a new order: the row at i came from `from[i]`.
  void Reorder(const std::vector<int>& from);
  // A valid cell's text, from the source when there is one; the edited
  // cell's is the editor's.
  QString Text(int row, int column) const;
  void SetText(int row, int column, const QString& text);
  int ColumnCount() const { return static_cast<int>(columns.size()); }
};

}  // namespace platform
