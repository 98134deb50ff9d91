#pragma once
// Private state of ListBox, shared by its store (ListBox.cpp) and its view
// (ListBoxView.cpp). Not for use outside those two files.
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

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

// A row is small and cheap to move (a list of tens of thousands of rows
// moves every row below an inserted one): what most rows never have is
// kept apart.
struct ListBoxRow {
  std::vector<QString> cells;
  std::unique_ptr<ListBoxRowExtras> extras;
  bool selected = false;

  QVariant Tag() const { return extras ? extras->tag : QVariant(); }
  void SetTag(const QVariant& tag) {
    if (!extras) extras = std::make_unique<ListBoxRowExtras>();
    extras->tag = tag;
  }
  ListBoxCellExtra* Extra(int column) {
    return extras && column < static_cast<int>(extras->cells.size()) ? &extras->cells[column] : nullptr;
  }
  const ListBoxCellExtra* Extra(int column) const {
    return extras && column < static_cast<int>(extras->cells.size()) ? &extras->cells[column] : nullptr;
  }
  ListBoxCellExtra& MakeExtra(int column, int columnCount) {
    if (!extras) extras = std::make_unique<ListBoxRowExtras>();
    if (static_cast<int>(extras->cells.size()) < columnCount) extras->cells.resize(columnCount);
    return extras->cells[column];
  }
  // Cell extras beyond `count` columns go.
  void KeepColumns(int count) {
    if (extras && static_cast<int>(extras->cells.size()) > count) extras->cells.resize(count);
  }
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
  // How often a text was measured (rather than found measured).
  int Measured() const { return measured_; }

 private:
  struct OfFont {
    QFont font;
    QHash<std::pair<QString, int>, ListBoxTextFit> fits;
  };
  std::vector<OfFont> fonts_;  // the few fonts a list draws in, latest last
  int measured_ = 0;
};

struct ListBox::Impl {
  std::vector<ListBoxRow> rows;
  std::vector<ListBoxColumn> columns;
  int lastIndex = -1;

  // Selection. The lowest selected row is cached; structural changes drop
  // the cache and the next ListIndex finds it again.
  int selectionType = SelectionSingle;
  int selCount = 0;
  mutable int lowest = -1;
  mutable bool lowestValid = true;
  bool requiresSelection = false;
  int anchor = -1;  // where a shift-click range starts

  // Change delivery.
  bool inChange = false;
  bool changePending = false;
  int updateDepth = 0;         // inside BeginUpdate / EndUpdate
  bool updateChanged = false;  // the selection changed inside them

  // The cells' source; rows then keep no cell text.
  std::optional<ListBox::CellSource> source;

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

  bool ValidRow(int row) const { return row >= 0 && row < static_cast<int>(rows.size()); }
  bool ValidColumn(int column) const { return column >= 0 && column < static_cast<int>(columns.size()); }
  bool ValidCell(int row, int column) const { return ValidRow(row) && ValidColumn(column); }
  int RowCount() const { return static_cast<int>(rows.size()); }
  // A valid cell's text, from the source when there is one; the edited
  // cell's is the editor's.
  QString Text(int row, int column) const;
  void SetText(int row, int column, const QString& text);
  int ColumnCount() const { return static_cast<int>(columns.size()); }
};

}  // namespace platform
