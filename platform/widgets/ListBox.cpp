/*
 * Shows a CellTable as a scrolling list with headings, cell painting and an in-place editor. The
 * table holds the cells, the selection and the cell being edited; the list passes the table's
 * events to its own handlers and answers its change notices by updating the model and the view.
 * Both are made late, by EnsureView, so settings are stored in d_ first and positions are worked
 * out from them until a view exists. Handlers may delete the list, so code that goes on after one
 * first checks a QPointer to it.
 */
#include "platform/widgets/ListBox.h"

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
#include "platform/widgets/ListBoxImpl.h"
#include "platform/widgets/ListBoxView.h"

namespace platform {

namespace {

constexpr int kTextPadding = 4;
constexpr int kMinHeaderHeight = 22;

// The width asked for one column: pixels, a percentage of the whole width, or a weight among the
// columns that split the rest. The defaults make one plain share, which a column without an entry
// of its own also gets.
struct WidthEntry {
  enum Kind { Pixels, Percent, Share } kind = Share;
  double value = 1;
};

// One entry of the width text; anything unreadable is a plain share ("*").
WidthEntry ParseWidthEntry(QString text) {
  text = text.trimmed();
  auto number = [](const QString& digits, double limit, double* out) {
    bool ok = false;
    const double v = digits.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0) return false;
    *out = std::min(v, limit);
    return true;
  };
  WidthEntry e;
  if (text.isEmpty()) return e;
  // "2*" weighs twice as much as "*", and "0*" gives a column no share at all. When the part
  // before the star is no number, the weight stays 1.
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

// For these names ListFont keeps the family of the application's font.
bool IsSystemFontName(const QString& name) {
  return name.isEmpty() || name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// --- construction -----------------------------------------------------------

ListBox::ListBox(QWidget* parent, int columnCount)
    : QWidget(parent), d_(new Impl), table_(new CellTable(columnCount)) {
  // The list takes no focus itself; EnsureView makes the view its focus proxy.
  setFocusPolicy(Qt::NoFocus);
  table_->SetDisplay(this);
  // The list's own handlers (and a subclass's) take the table's events.
  table_->Change = [this] { HandleChange(); };
  table_->CompareRows = [this](int row1, int row2, int column, int& result) {
    return HandleCompareRows(row1, row2, column, result);
  };
  connect(table_, &CellTable::ContentChanged, this, &ListBox::ContentChanged);
  connect(table_, &CellTable::SelectedRowsChanged, this, &ListBox::SelectedRowsChanged);
}

ListBox::~ListBox() {
  // The view reports to the list while it goes away (focus, editor); take it
  // down while the list is still whole.
  if (d_->editor) {
    d_->editor->blockSignals(true);
    if (d_->view) d_->editor->removeEventFilter(d_->view);
  }
  // The view goes before the model it displays, and the table's link to this list is cut before
  // the table is deleted. Each pointer is cleared after its delete, because the methods here test
  // d_->view and d_->model before using them.
  delete d_->view;
  d_->view = nullptr;
  delete d_->model;
  d_->model = nullptr;
  table_->SetDisplay(nullptr);
  delete table_;
  table_ = nullptr;
  delete d_;
  d_ = nullptr;
}


void ListBox::RaiseOpen() {
  if (d_->opened) return;
  // Marked before the handler runs, so a nested call does not raise Open twice.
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

bool ListBox::HandleCompareRows(int row1, int row2, int column, int& result) {
  return CompareRows ? CompareRows(row1, row2, column, result) : false;
}

bool ListBox::IsContextualClick() const { return d_->contextual; }

// --- selection ---------------------------------------------------------------

void ListBox::SetListIndex(int row) {
  // Choosing a row can run the Change handler, which may delete the list; d_ may be read only
  // after the check of self. A row that is not valid still goes to the table but scrolls nothing.
  QPointer<ListBox> self(this);
  table_->SetListIndex(row);
  if (self && d_->view && table_->ValidRow(row)) d_->view->EnsureRowVisible(row);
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

void ListBox::RepaintRows(int first, int last) {
  if (d_->view) d_->view->UpdateRows(first, last);
}


// --- headings and columns -------------------------------------------------------

bool ListBox::HasHeading() const { return d_->hasHeading; }

void ListBox::SetHasHeading(bool shown) {
  if (d_->hasHeading == shown) return;
  d_->hasHeading = shown;
  if (d_->view) d_->view->ApplySettings();
}

int ListBox::HeaderHeight() const {
  if (!d_->hasHeading) return 0;
  // A font 18 pixels high gives a heading of 24; one 14 pixels high would give 20 and is raised to
  // 22.
  return std::max(kMinHeaderHeight, QFontMetrics(ListFont()).height() + 6);
}

void ListBox::SetColumnsResizable(bool resizable) {
  d_->columnsResizable = resizable;
  if (d_->view) d_->view->ApplySettings();
}

bool ListBox::ColumnsResizable() const { return d_->columnsResizable; }

QString ListBox::ColumnWidths() const { return d_->widths; }

void ListBox::SetColumnWidths(const QString& widths) {
  d_->widths = widths;
  if (d_->view) d_->view->ApplyWidths();
}

std::vector<int> ListBox::ComputeColumnWidths(const QString& widths, int columnCount, int totalWidth) {
  // Pixel and percent columns take their width first and the shares split the rest. For
  // "100,25%,*,2*" with four columns and 500 pixels, 100 and 125 are fixed and 275 remain; the
  // edges fall at 92 and 275, so the shared columns get 92 and 183. Surplus entries are ignored.
  columnCount = std::clamp(columnCount, 0, CellTable::MaxColumns);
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
      // Adds the whole pixels handed out, not the exact value: 12.5% of 100 is 12, which leaves 88
      // for the shares, so the lost half pixel is not left as a gap.
      fixed += out[c];
    } else {
      shares += e.value;
    }
  }
  // Also keeps the division below from meeting zero, as when each share is "0*". Without shares
  // the columns need not add up to the total width.
  if (shares <= 0) return out;
  // The shares split what is left; the edges are rounded so that the shared
  // columns fill it exactly.
  const double left = std::max(0.0, total - fixed);
  double acc = 0;
  long long previousEdge = 0;
  for (int c = 0; c < columnCount; ++c) {
    if (entries[c].kind != WidthEntry::Share) continue;
    acc += entries[c].value;
    // Rounding the running edge rather than each width keeps errors from adding up: the last edge
    // is exactly the rounded remainder. When the fixed columns already use up the total, the
    // remainder is 0 and so are the shared widths.
    const long long edge = std::llround(left * acc / shares);
    out[c] = static_cast<int>(edge - previousEdge);
    previousEdge = edge;
  }
  return out;
}

std::vector<int> ListBox::ColumnWidthsFor(int totalWidth) const {
  return ComputeColumnWidths(d_->widths, table_->ColumnCount(), totalWidth);
}

int ListBox::InnerWidth() const {
  if (d_->view) return d_->view->viewport()->width();
  // The estimate used before there is a view takes one pixel of border off each side; the hit
  // tests and CellBounds start at 1 for the same reason.
  return std::max(0, width() - 2);  // inside the border
}

int ListBox::ColumnWidthActual(int column) const {
  if (!table_->ValidColumn(column)) return 0;
  return ColumnWidthsFor(InnerWidth())[column];
}

// --- look ---------------------------------------------------------------------

QFont ListBox::ListFont() const {
  QFont f = QApplication::font();
  auto& kept = d_->listFont;
  // The finished font is kept with the three values it depends on, and is built again only when
  // one of them differs. A new setting that affects the font must join this comparison, or the old
  // font would stay in use.
  if (kept.size == d_->textSize && kept.family == d_->textFont && kept.application == f) return kept.font;
  kept.application = f;
  kept.family = d_->textFont;
  kept.size = d_->textSize;
  if (!IsSystemFontName(d_->textFont)) f.setFamily(d_->textFont);
  // A size of 0 means the application font's own size.
  if (d_->textSize > 0) f.setPixelSize(d_->textSize);
  kept.font = f;
  return f;
}

QFont ListBox::CellFont(int row, int column) const {
  QFont f = ListFont();
  // Bold and italic are only added, so a cell cannot take away a style the list's font already
  // has.
  if (CellBold(row, column)) f.setBold(true);
  if (CellItalic(row, column)) f.setItalic(true);
  return f;
}

void ListBox::ApplyFont() {
  // Nothing is lost without a view: EnsureView sets the font itself when it makes one.
  if (!d_->view) return;
  d_->view->setFont(ListFont());
  d_->view->ApplySettings();
  PlaceEditor();
}

int ListBox::DefaultRowHeight() const {
  // A stored height of 0 means that the row follows the font, so changing the text size then
  // changes the row height too.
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

// PaintCell sets the painter's window to the cell's width and height, so a paint handler can learn
// the size of its cell here. With a painter set up otherwise the answer is that painter's window.
QSize ListBox::CellSize(const QPainter& g) { return g.window().size(); }

// --- sorting --------------------------------------------------------------------

void ListBox::ClickHeading(int column) {
  if (!table_->ValidColumn(column)) return;
  QPointer<ListBox> self(this);
  // Two handlers can step in. HeaderPressed returning true stops everything before the sort column
  // changes; SortColumn returning true means that the sorting is done, so Sort is skipped.
  const bool stop = GuardedCallOr(false, [&] { return HeaderPressed ? HeaderPressed(column) : false; });
  // The column is checked again because HeaderPressed may have changed the number of columns.
  if (!self || stop || !table_->ValidColumn(column)) return;
  table_->ChooseSortColumn(column);
  const bool sorted = GuardedCallOr(false, [&] { return SortColumn ? SortColumn(column) : false; });
  if (!self || sorted) return;
  Sort();
}

// --- scrolling, hit tests, repaint -------------------------------------------------

int ListBox::ScrollPosition() const {
  if (d_->view) return d_->view->FirstVisibleRow();
  // Clamped again on reading, as rows may have gone since the position was stored; an empty table
  // gives 0.
  return std::clamp(d_->scrollPosition, 0, std::max(0, table_->RowCount() - 1));
}

void ListBox::SetScrollPosition(int row) {
  row = std::clamp(row, 0, std::max(0, table_->RowCount() - 1));
  // Stored so that EnsureView can scroll a new view to it; once there is a view, ScrollPosition
  // asks the view instead.
  d_->scrollPosition = row;
  if (d_->view) d_->view->ScrollToRow(row);
}

int ListBox::RowFromXY(int x, int y) const {
  if (d_->view) {
    QWidget* vp = d_->view->viewport();
    const QPoint p = vp->mapFrom(this, QPoint(x, y));
    if (!vp->rect().contains(p)) return -1;
    const int row = d_->view->rowAt(p.y());
    return table_->ValidRow(row) ? row : -1;
  }
  // Without a view the row is worked out from the border, the heading and the row height. With a
  // heading of 22, rows of 20 and y at 65, inside is 42, which is the third row shown: scroll
  // position plus 2.
  const int inside = y - 1 - HeaderHeight();
  if (inside < 0 || x < 1 || x >= width() - 1) return -1;
  const int row = ScrollPosition() + inside / std::max(1, DefaultRowHeight());
  return table_->ValidRow(row) ? row : -1;
}

// Unlike RowFromXY this does not ask for a row at the point, so a place below the last row still
// has a column. The heading gives -1.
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
    // A column of width 0 can never match, as its left and right edges are the same.
    if (x >= left && x < left + widths[c]) return c;
    left += widths[c];
  }
  return -1;
}

QRect ListBox::CellBounds(int row, int column) const {
  if (!table_->ValidCell(row, column)) return {};
  if (d_->view) {
    QWidget* vp = d_->view->viewport();
    const QRect r = d_->view->CellRect(row, column);
    // Cells scrolled out of sight give an empty rectangle; one that is partly visible gives its
    // full rectangle, including the hidden part.
    if (r.isEmpty() || !r.intersects(vp->rect())) return {};
    return QRect(vp->mapTo(this, r.topLeft()), r.size());
  }
  const int h = DefaultRowHeight();
  // With a heading of 22, rows of 20 and scroll position 3, row 5 starts at 1 + 22 + 40 = 63.
  const int top = 1 + HeaderHeight() + (row - ScrollPosition()) * h;
  const std::vector<int> widths = ColumnWidthsFor(InnerWidth());
  int left = 1;
  for (int c = 0; c < column; ++c) left += widths[c];
  if (row < ScrollPosition() || widths[column] == 0) return {};
  return QRect(left, top, widths[column], h);
}

void ListBox::InvalidateCell(int row, int column) {
  if (!d_->view) return;
  // A valid row with a column of -1 refreshes that whole row. A row of -1 repaints the whole
  // visible area, which is how ColumnLookChanged refreshes a column.
  if (row < 0 || column < 0 || !table_->ValidCell(row, column)) {
    if (row >= 0 && table_->ValidRow(row) && d_->model) d_->model->RowChanged(row);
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
  // Window and viewport have the same size, so this only shifts and never scales: a cell of 80 by
  // 20 at 100, 40 has its own 0, 0 there.
  g.setWindow(0, 0, w, h);
  // Intersecting narrows the clip the caller set instead of replacing it.
  g.setClipRect(QRect(0, 0, w, h), Qt::IntersectClip);
  const bool selected = Selected(row);
  // A row that is not valid still gets the background step, with the list's font; the text step
  // further down needs a valid cell.
  g.setFont(table_->ValidRow(row) ? CellFont(row, column) : ListFont());
  g.setPen(pal.color(QPalette::Text));
  const bool backgroundDone =
      GuardedCallOr(false, [&] { return CellBackgroundPaint ? CellBackgroundPaint(g, row, column) : false; });
  if (!self) return;
  if (!backgroundDone && selected) g.fillRect(QRect(0, 0, w, h), pal.color(QPalette::Highlight));

  if (table_->ValidCell(row, column)) {
    // The highlighted text colour is meant to be read on the highlight. When the handler drew the
    // background itself no highlight is filled in, so the text starts in the normal colour even if
    // the row is selected.
    const QPalette::ColorRole textRole =
        selected && !backgroundDone ? QPalette::HighlightedText : QPalette::Text;
    g.setPen(pal.color(textRole));
    g.setFont(CellFont(row, column));
    int indent = 0;
    if (EffectiveCellType(row, column) == TypeCheckbox) {
      QStyle* style = d_->view ? d_->view->style() : QApplication::style();
      const int box = style->pixelMetric(QStyle::PM_IndicatorWidth);
      QStyleOptionButton opt;
      opt.rect = QRect(3, (h - box) / 2, box, box);
      opt.state = QStyle::State_Enabled | (CellCheck(row, column) ? QStyle::State_On : QStyle::State_Off);
      opt.palette = pal;
      style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &g, d_->view);
      // For a box of 13 pixels the indent is 16, and left-aligned text starts at 20 once the
      // padding is added.
      indent = box + 3;
    }
    const int room = std::max(0, w - indent - 2 * kTextPadding);
    // Shortens the text to the room and finds where it starts. It is a lambda because it may have
    // to run a second time, after the text handler. In a cell 100 wide with an indent of 16,
    // centred text 40 wide starts at 16 + 44 / 2 = 38.
    auto place = [&](const QFont& font, const QString& text, QString* shown, int* x, int* y) {
      const ListBoxTextFit& fit = d_->textFits.Fit(font, text, room);
      *shown = fit.shown;
      switch (EffectiveAlignment(row, column)) {
        case AlignRight: *x = w - kTextPadding - fit.width; break;
        case AlignCenter: *x = indent + (w - indent - fit.width) / 2; break;
        default: *x = indent + kTextPadding; break;
      }
      // drawText takes the baseline, not the top, hence the ascent: in a cell 20 high, a font of
      // height 16 and ascent 13 gives y = 2 + 13 = 15.
      const QFontMetrics fm(font);
      *y = (h - fm.height()) / 2 + fm.ascent();
    };
    QString text = table_->Text(row, column);
    QString shown;
    int x = 0;
    int y = 0;
    const QFont font = g.font();
    // Needed before the handler runs, since CellTextPaint is told the position.
    place(font, text, &shown, &x, &y);
    const bool textDone =
        GuardedCallOr(false, [&] { return CellTextPaint ? CellTextPaint(g, row, column, x, y) : false; });
    if (!self) return;
    if (!textDone && table_->ValidCell(row, column)) {
      // The handler may have changed the pen, the font or the text.
      QString now = table_->Text(row, column);
      // A change of pen alone leaves the position as it is, so only a new font or text is measured
      // again.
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

const ListBoxTextFit& ListBoxTextFits::Fit(const QFont& font, const QString& text, int room) {
  // Results are kept per font, then per text and room, so painting an unchanged cell again needs
  // no measuring. The result is a reference into that store; PaintCell copies the text out at
  // once.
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
  if (!table_->ValidCell(row, column) || !isVisible()) return;
  EnsureView();
  QPointer<ListBox> self(this);
  if (d_->editor) {
    // The edit in progress is committed with its events before the new one starts. Their handlers
    // may delete the list or remove rows, so both are checked again.
    EndEditing(true, true);
    if (!self || !table_->ValidCell(row, column)) return;
  }
  d_->view->EnsureRowVisible(row);
  auto* editor = new QLineEdit(d_->view->viewport());
  editor->setFrame(false);
  editor->setFont(CellFont(row, column));
  editor->setText(table_->Text(row, column));
  editor->selectAll();
  d_->editor = editor;
  // Comes before PlaceEditor, which asks the table for the cell being edited.
  table_->BeginEdit(row, column);
  editor->installEventFilter(d_->view);
  // Qt sends textEdited only for the user's own changes, so text set by the program does not come
  // back through here.
  connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) { EditorTextEdited(text); });
  PlaceEditor();
  editor->show();
  editor->setFocus(Qt::OtherFocusReason);
  GuardedCall([&] {
    if (CellGotFocus) CellGotFocus(row, column);
  });
}

void ListBox::EditorTextEdited(const QString& text) {
  const int row = table_->EditRow();
  const int column = table_->EditColumn();
  if (!d_->editor || !table_->ValidCell(row, column)) return;
  // The table has the new text before CellTextChange runs.
  table_->SetEditText(text);
  GuardedCall([&] {
    if (CellTextChange) CellTextChange(row, column);
  });
}

void ListBox::EndEditing(bool commit, bool raiseEvents) {
  // The flag turns away a second call made while the editor is being taken down, for instance by
  // the change of focus below.
  if (!d_->editor || d_->endingEdit) return;
  d_->endingEdit = true;
  QLineEdit* editor = d_->editor.data();
  d_->editor = nullptr;
  const CellTable::EditedCell edited = table_->TakeEdit();
  const int row = edited.row;
  const int column = edited.column;
  editor->blockSignals(true);
  if (d_->view) editor->removeEventFilter(d_->view);
  // Done before hiding, because Qt would otherwise pass the focus of a hidden widget on to a
  // control of its choosing.
  if (editor->hasFocus() && d_->view) d_->view->setFocus(Qt::OtherFocusReason);
  editor->hide();
  // The call may come from one of the editor's own events, so it must outlive this function.
  editor->deleteLater();
  table_->SettleEdit(edited, commit);
  // Cleared before the handlers run, so that one of them can start another edit and end it.
  d_->endingEdit = false;
  if (!raiseEvents) return;
  QPointer<ListBox> self(this);
  // CellAction reports a committed edit only; CellLostFocus follows in either case, unless
  // CellAction deleted the list.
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

void ListBox::PlaceEditor() {
  if (!d_->editor || !d_->view) return;
  // The editor is a child of the viewport, so the cell's rectangle there serves directly as its
  // geometry.
  const QRect r = d_->view->CellRect(table_->EditRow(), table_->EditColumn());
  d_->editor->setGeometry(r);
}

// --- following the table ----------------------------------------------------------

void ListBox::RowsInserting(int first, int count) {
  // Qt wants an insertion announced before the rows change and closed afterwards, so the table
  // must call this and RowsInserted as a pair around the change. Removing, resetting and
  // reordering follow the same pattern.
  if (d_->model) d_->model->BeginInsert(first, count);
}

void ListBox::RowsInserted(int first, int count) {
  (void)count;
  if (d_->model) d_->model->EndInsert();
  if (table_->HasCellSource() && d_->view) {
    // The rows from the first inserted one down show other rows now; laid
    // out now, not at the next paint, which would then ask for another.
    d_->view->UpdateFrom(first);
    if (d_->view->isVisible()) d_->view->LayOutNow();
  }
  PlaceEditor();
}

void ListBox::RowsRemoving(int first, int count) {
  if (d_->model) d_->model->BeginRemove(first, count);
}

void ListBox::RowsRemoved(int first, int count) {
  (void)count;
  if (d_->model) d_->model->EndRemove();
  if (table_->HasCellSource() && d_->view) d_->view->UpdateFrom(first);
  PlaceEditor();
}

void ListBox::Resetting() {
  if (d_->model) d_->model->BeginReset();
}

void ListBox::WasReset() {
  // A view made after the table was emptied then starts at the top.
  if (table_->RowCount() == 0) d_->scrollPosition = 0;
  if (d_->model) d_->model->EndReset();
}

void ListBox::Reordering() {
  if (d_->model) d_->model->BeginLayout();
}

void ListBox::Reordered() {
  if (d_->model) d_->model->EndLayout();
  PlaceEditor();
}

void ListBox::ColumnsChanged() {
  if (d_->view) d_->view->ApplySettings();
}

void ListBox::HeadingsChanged() {
  if (d_->model) d_->model->HeadingsChanged();
}

void ListBox::ColumnLookChanged(int column) { InvalidateCell(-1, column); }

void ListBox::SortChanged() {
  if (d_->view) d_->view->ApplySortIndicator();
}

void ListBox::CellChanged(int row, int column) {
  if (d_->model) d_->model->CellChanged(row, column);
}

void ListBox::RowsChanged(int first, int last) {
  if (d_->model) d_->model->RowsChanged(first, last);
}

void ListBox::SelectionFlipped(int first, int last) { RepaintRows(first, last); }

void ListBox::SelectionRepaint() {
  if (d_->view) d_->view->viewport()->update();
}

void ListBox::UpdateEnded() {
  // The view lays its rows out now, before it is painted: laid out in its
  // paint, the scroll bars it sets would ask for a second paint.
  if (d_->view) d_->view->LayOutNow();
}

// The flag serves twice: a discarded edit raises neither CellAction nor CellLostFocus.
void ListBox::FinishEditing(bool commit) { EndEditing(commit, commit); }

void ListBox::EditedCellSet(const QString& text) {
  // Setting the same text again would move the cursor and drop the selection while the user types,
  // so equal text is left alone.
  if (!d_->editor || d_->editor->text() == text) return;
  const QSignalBlocker quiet(d_->editor.data());
  d_->editor->setText(text);
}

// --- view ----------------------------------------------------------------------

void ListBox::EnsureView() {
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
  // Passes on everything that was set while there was no view.
  d_->view->ApplySettings();
  if (d_->scrollPosition > 0) d_->view->ScrollToRow(d_->scrollPosition);
  // Children are shown along with their parent; when the list is already visible that moment has
  // passed.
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
  // DragEnded is raised only when the view reports that it ended a drag.
  if (!d_->view || !d_->view->EndDrag()) return;
  if (DragEnded) GuardedCall(DragEnded);
}

void ListBox::EndAllDrags() {
  const QWidgetList widgets = QApplication::allWidgets();
  for (QWidget* widget : widgets)
    if (auto* list = qobject_cast<ListBox*>(widget)) list->EndDrag();
}

}  // namespace platform
