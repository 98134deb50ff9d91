// The list's painting: cells drawn from kept glyphs look as drawn text does,
// and a repaint of the same rows shapes no text again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QtWidgets/qtestsupport_widgets.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/widgets/ListBox.h"
#include "platform/widgets/ListBoxView.h"
#include "tests/support/windows/PaintWatch.h"

using platform::ListBox;
using platform::ListBoxTextRuns;
using platform::ListBoxView;

namespace {

// Filled at once, because a new QImage holds whatever the memory held, and two pictures could then
// differ by chance.
QImage Blank(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// How many pixels differ, and the first of them.
struct Difference {
  int pixels = 0;
  QPoint first;
};
// An exact comparison, with no tolerance for a shade. Pictures of unequal size give -1, which is
// not 0, so a check for no difference fails on them too.
Difference Compare(const QImage& a, const QImage& b) {
  Difference d;
  if (a.size() != b.size()) return {-1, {}};
  // The count goes up only where the pixels differ, since && stops before it otherwise. Its old
  // value is 0 just once, so `first` is the topmost difference, the leftmost in its row: with
  // (5,2) and (1,3) differing, the count is 2 and `first` is (5,2).
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && d.pixels++ == 0) d.first = QPoint(x, y);
  return d;
}

// Sized in pixels, not points, so that the texts' sizes do not hang on the screen's resolution.
QFont Font(int pixels, bool bold = false, bool italic = false) {
  QFont font = QApplication::font();
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

TEST(ListBoxTextRuns, DrawsWhatDrawnTextDraws) {
  struct Case {
    const char* name;
    QFont font;
    QString text;
    QColor pen;
    QPoint at;
    QPoint shift;  // the painter's window moved, as for a cell
  };
  // Cut with the same font the case below draws it in; the 60 pixels would otherwise not be the
  // width drawn.
  const QString elided = QFontMetrics(Font(12)).elidedText(QStringLiteral("A long lyric line sliced"), Qt::ElideRight, 60);
  const std::vector<Case> cases = {
      {"time code", Font(12), QStringLiteral("00:01:02.345"), Qt::black, {4, 14}, {}},
      {"name", Font(12), QStringLiteral("Cue 17"), Qt::black, {4, 14}, {}},
      {"white on a cell", Font(12), QStringLiteral("Cue 2"), Qt::white, {4, 14}, {0, 30}},
      {"bold", Font(12, true), QStringLiteral("Chorus in"), QColor(20, 40, 200), {7, 15}, {}},
      {"italic", Font(13, false, true), QStringLiteral("Verse"), Qt::black, {4, 13}, {97, 3}},
      {"large", Font(20), QStringLiteral("WAVE fly"), Qt::black, {2, 22}, {}},
      {"elided", Font(12), elided, Qt::black, {4, 14}, {}},
      {"accents", Font(12), QStringLiteral(u"Ça été déjà vu"), Qt::black, {4, 14}, {}},
      {"combining", Font(12), QStringLiteral(u"e\u0301te\u0300"), Qt::black, {4, 14}, {}},
      {"other script", Font(12), QStringLiteral(u"Lied \u4e00\u4e8c \u03a9"), Qt::black, {4, 14}, {}},
      {"right to left", Font(12), QStringLiteral(u"\u05e9\u05dc\u05d5\u05dd 12"), Qt::black, {4, 14}, {}},
      {"tab", Font(12), QStringLiteral("a\tb"), Qt::black, {4, 14}, {}},
      {"line break", Font(12), QStringLiteral("Verse\nChorus"), Qt::black, {4, 14}, {}},
      {"line separator", Font(12), QStringLiteral(u"Verse\u2028Chorus"), Qt::black, {4, 14}, {}},
  };
  // One object serves all the cases, so what it keeps from one font, pen or place is there while
  // the next is drawn.
  ListBoxTextRuns runs;
  for (const Case& c : cases) {
    const auto paint = [&](bool kept) {
      QImage image = Blank(QSize(220, 60));
      QPainter g(&image);
      // The window has the image's size, so nothing is scaled; only the origin moves. With a shift
      // of (97,3), logical (0,0) lies on pixel (97,3), and a text at (4,13) starts at (101,16).
      g.setWindow(QRect(-c.shift, image.size()));
      g.setFont(c.font);
      g.setPen(c.pen);
      // White text would not show on the white image, so that case gets a blue ground. It goes
      // through the moved window as well: shifted by 30, it covers the image from y 30 down.
      if (c.pen == Qt::white) g.fillRect(QRect(0, 0, 220, 60), QColor(61, 128, 223));
      if (kept) runs.Draw(g, c.at.x(), c.at.y(), c.text);
      else g.drawText(c.at.x(), c.at.y(), c.text);
      return image;
    };
    const QImage drawn = paint(false);
    // Must come before `again`: this drawing shapes the text and the next one finds it kept. Both
    // are compared, as either path could go wrong alone.
    const QImage first = paint(true);
    const QImage again = paint(true);  // from the glyphs kept
    const Difference d1 = Compare(drawn, first);
    const Difference d2 = Compare(drawn, again);
    EXPECT_EQ(d1.pixels, 0) << c.name << " at " << d1.first.x() << "," << d1.first.y();
    EXPECT_EQ(d2.pixels, 0) << c.name << " at " << d2.first.x() << "," << d2.first.y();
    EXPECT_NE(Compare(drawn, Blank(drawn.size())).pixels, 0) << c.name;  // something was drawn
  }
}

TEST(ListBoxTextRuns, ShapesEachTextOnceForEachFont) {
  ListBoxTextRuns runs;
  QImage image = Blank(QSize(100, 30));
  QPainter g(&image);
  g.setFont(Font(12));
  // The two texts take turns, so keeping just the last one would not do: six draws must come to
  // two shapings.
  for (int pass = 0; pass < 3; ++pass) {
    runs.Draw(g, 2, 14, QStringLiteral("Cue 1"));
    runs.Draw(g, 2, 14, QStringLiteral("Cue 2"));
  }
  EXPECT_EQ(runs.Shaped(), 2);
  g.setFont(Font(12, true));  // another font: shaped again, once
  runs.Draw(g, 2, 14, QStringLiteral("Cue 1"));
  runs.Draw(g, 2, 14, QStringLiteral("Cue 1"));
  EXPECT_EQ(runs.Shaped(), 3);
  runs.Draw(g, 2, 14, QString());  // nothing to shape
  EXPECT_EQ(runs.Shaped(), 3);
}

// --- a list's picture -------------------------------------------------------------------

// A shown list of time codes and names; `reference` draws every cell's text
// itself, elided as the list elides it, with QPainter::drawText.
struct PaintedList {
  // The hooks set here hold `this`, so the struct has to stay where it was built; its ListBox
  // member, a widget, already forbids copying.
  explicit PaintedList(bool reference) : list(nullptr, 2) {
    list.SetDefaultRowHeight(18);
    list.SetColumnWidths(QStringLiteral("70,*"));
    // Row 7 reads 00:00:07.250 and Cue 7, so the texts differ from row to row. Row 3's name is
    // there to be elided. Forty rows of 18 pixels are 720, far more than the list's 300, which
    // leaves room to scroll.
    for (int i = 0; i < 40; ++i)
      list.AddRow(QStringList{QStringLiteral("00:00:%1.250").arg(i, 2, 10, QChar(u'0')),
                              i == 3 ? QStringLiteral("A lyric line far too long for its column") : QStringLiteral("Cue %1").arg(i)});
    list.SetCellBold(5, 1, true);
    list.SetCellItalic(6, 0, true);
    list.SetColumnAlignment(0, ListBox::AlignRight);
    // The fills lie over one another, so their order counts: the stripe, then row 8's red, inset
    // so that the stripe shows around it, and the selection last, hiding both.
    list.CellBackgroundPaint = [this](QPainter& g, int row, int) {
      const QRect whole(QPoint(0, 0), ListBox::CellSize(g));
      if (row % 2 == 0) g.fillRect(whole, QColor(0xE8, 0xF3, 0xFE));
      if (row == 8) g.fillRect(whole.adjusted(1, 2, -3, -2), QColor(200, 40, 40));  // a coloured row
      if (list.Selected(row)) g.fillRect(whole, QColor(61, 128, 223));
      return true;
    };
    list.CellTextPaint = [this, reference](QPainter& g, int row, int column, int x, int y) {
      // The pen is set before the early return, so both kinds of list go through the same choice
      // of colour and can differ only in who draws the text.
      g.setPen(list.Selected(row) || row == 8 ? Qt::white : Qt::black);
      if (!reference) return false;
      const QSize cell = ListBox::CellSize(g);
      // A row past the last one has no cell to ask for, so its text is empty.
      const QString text = row < list.RowCount() ? list.Cell(row, column) : QString();
      // The room the list leaves: 4 pixels each side, and a checkbox's.
      const int box = list.ColumnType(column) == ListBox::TypeCheckbox
                          ? list.View()->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 3
                          : 0;
      // A cell 70 wide leaves 62 for its text; with an indicator of 13 pixels, 70 - 16 - 8 = 46. A
      // cell narrower than what is taken off gives 0, not a negative width.
      g.drawText(x, y, QFontMetrics(g.font()).elidedText(text, Qt::ElideRight, std::max(0, cell.width() - box - 8)));
      return true;
    };
    list.resize(220, 300);
    list.show();
    // EXPECT and not ASSERT: a fatal assertion returns from its function with a value, which a
    // constructor cannot do.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    view = static_cast<ListBoxView*>(list.View());
    QApplication::processEvents();
  }
  QImage Grab() { return list.grab().toImage(); }

  ListBox list;
  ListBoxView* view = nullptr;
};

// The item view painting the same model through the list's delegate, cell
// by cell, as the list's view did before it painted its cells itself.
class ItemViewReference {
 public:
  // Takes the rows' height, the columns' widths, the size and the scroll position as they stand
  // now, so build it after the list has been set up. The model stays the list's own, so the list
  // must outlive this view.
  explicit ItemViewReference(PaintedList& p) {
    view.setModel(p.view->model());
    view.setItemDelegate(new platform::ListBoxDelegate(&p.list, &view));
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setShowGrid(false);
    view.setWordWrap(false);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // With both bars off, the viewport is the view less its frame, which the resize below counts
    // on.
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFont(p.view->font());
    view.verticalHeader()->hide();
    view.horizontalHeader()->hide();
    // Lowered first, so that the style's own minimum cannot stand in the way of the list's row
    // height.
    view.verticalHeader()->setMinimumSectionSize(1);
    view.verticalHeader()->setDefaultSectionSize(p.view->rowHeight(0));
    for (int column = 0; column < p.view->model()->columnCount(); ++column)
      view.setColumnWidth(column, p.view->columnWidth(column));
    // The frame takes its width on both sides: a frame of 1 adds 2 pixels each way, and the two
    // viewports come out equal.
    view.resize(p.view->viewport()->size() + QSize(2, 2) * view.frameWidth());
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Set after the view is shown, when the bar's range is known; a value beyond the range would
    // be cut to it. Scrolling by item makes the value a row on both sides.
    view.verticalScrollBar()->setValue(p.view->verticalScrollBar()->value());
    QApplication::processEvents();
  }
  QTableView view;
};

// An editor is a line edit of its own, its caret shown in whichever has the
// focus: the cells around it are compared.
void MaskEditor(const ListBox& list, QWidget* grabbed, QImage& image) {
  // The rectangle is mapped into the grabbed widget's coordinates, so `image` must be a grab of
  // that same widget, or of one laid out alike. Without an editor the image stays as it is.
  if (QWidget* editor = list.CellEditor()) {
    QPainter mask(&image);
    mask.fillRect(QRect(editor->mapTo(grabbed, QPoint(0, 0)), editor->size()), Qt::magenta);
  }
}

TEST(ListBoxViewPaint, CellsLookAsTheyDidWhenTheirTextWasDrawnAndTheItemViewPaintedThem) {
  struct Case {
    const char* name;
    std::function<void(PaintedList&)> set;
  };
  const std::vector<Case> cases = {
      {"plain", [](PaintedList&) {}},
      {"selected", [](PaintedList& p) { p.list.SetListIndex(2); }},
      {"focused", [](PaintedList& p) {
         // Row 8 is the red one, so this also shows the selection covering a coloured row.
         p.list.SetListIndex(8);
         p.view->setFocus();
       }},
      {"edited", [](PaintedList& p) {
         p.list.SetColumnType(1, ListBox::TypeEditable);
         p.list.EditCell(1, 1);
         if (p.list.CellEditor()) p.list.CellEditor()->setText(QStringLiteral("Cue one"));
       }},
      {"scrolled", [](PaintedList& p) { p.list.SetScrollPosition(10); }},
      {"checkboxes", [](PaintedList& p) {
         p.list.SetColumnType(0, ListBox::TypeCheckbox);
         p.list.SetCellCheck(1, 0, true);
       }},
  };
  for (const Case& c : cases) {
    PaintedList kept(false);
    PaintedList drawn(true);
    // The same change goes to both lists, or the pictures would differ for that alone.
    c.set(kept);
    c.set(drawn);
    QApplication::processEvents();
    // Its texts drawn with QPainter::drawText, elided as the list elides them.
    QImage want = drawn.Grab();
    kept.Grab();  // the glyphs shaped, then drawn from what was kept
    QImage got = kept.Grab();
    MaskEditor(kept.list, &kept.list, got);
    MaskEditor(drawn.list, &drawn.list, want);
    Difference d = Compare(want, got);
    EXPECT_EQ(d.pixels, 0) << c.name << " drawn text, at " << d.first.x() << "," << d.first.y();
    // The rows painted by the item view.
    ItemViewReference reference(kept);
    // Pictures of unequal size cannot be compared pixel by pixel, so the test stops here with the
    // case's name.
    ASSERT_EQ(reference.view.viewport()->size(), kept.view->viewport()->size()) << c.name;
    // Viewports only, as the reference has no scroll bars to match the list's.
    want = reference.view.viewport()->grab().toImage();
    got = kept.view->viewport()->grab().toImage();
    // The item view has no editor of its own; the kept list's rectangle is blotted out in both
    // pictures, which the equal viewports allow.
    MaskEditor(kept.list, kept.view->viewport(), want);
    MaskEditor(kept.list, kept.view->viewport(), got);
    d = Compare(want, got);
    EXPECT_EQ(d.pixels, 0) << c.name << " item view, at " << d.first.x() << "," << d.first.y();
  }
}

TEST(ListBoxViewPaint, ARepaintOfTheSameRowsShapesNoText) {
  PaintedList p(false);
  p.Grab();
  const int shaped = p.view->TextsShaped();
  // Shows that the counter counts at all; were it stuck at 0, the equality below would hold for
  // nothing.
  EXPECT_GT(shaped, 10);
  p.Grab();
  // repaint() paints before it returns, so the count can be read without running the event loop.
  p.view->viewport()->repaint();
  EXPECT_EQ(p.view->TextsShaped(), shaped);
  p.list.SetCell(0, 1, QStringLiteral("Renamed"));
  p.view->viewport()->repaint();
  EXPECT_EQ(p.view->TextsShaped(), shaped + 1);  // only the new text
}


// Every cell is drawn in the list's one font, kept from paint to paint: a
// repaint draws the same, a new text size draws the texts at it, and the
// old size again the first drawing.
TEST(ListBoxViewPaint, ARepaintDrawsInTheListsFontAsItNowStands) {
  PaintedList p(false);
  const QImage first = p.Grab();
  EXPECT_EQ(p.Grab(), first);
  const int old = p.list.TextSize();
  // A size of 0 or less cannot be built upon, so 17 is used then: 12 gives 15, 0 gives 17.
  const int size = old > 0 ? old + 3 : 17;
  p.list.SetTextSize(size);
  const QImage larger = p.Grab();
  // Without this, a size that had no effect would pass the comparisons around it.
  EXPECT_NE(larger, first);
  EXPECT_EQ(p.Grab(), larger);
  p.list.SetTextSize(old);
  EXPECT_EQ(p.Grab(), first);
}

TEST(ListBoxViewPaint, ARowAddedToALongListDoesNotRedrawTheScrollBar) {
  ListBox list(nullptr, 2);
  list.SetDefaultRowHeight(18);
  for (int i = 0; i < 5000; ++i) list.AddRow(QStringList{QStringLiteral("r%1").arg(i), QString()});
  list.resize(200, 300);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  QApplication::processEvents();
  QScrollBar* bar = list.View()->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  list.SetScrollPosition(100);
  QApplication::processEvents();
  // Watched only once the first paintings and the scroll are done, so that they are not taken for
  // the added row's.
  testsupport::PaintWatch watch;
  watch.Watch(static_cast<QWidget*>(bar));
  const int maximum = bar->maximum();
  list.AddRow(QStringList{QStringLiteral("added"), QString()});
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  // The bar did learn of the new row, so its not being painted is no sign that the row went
  // unnoticed.
  EXPECT_EQ(bar->maximum(), maximum + 1);
  EXPECT_FALSE(watch.painted.contains(bar));
  // Scrolled, the slider moves and is drawn.
  list.SetScrollPosition(3000);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_TRUE(watch.painted.contains(bar));
  EXPECT_EQ(bar->value(), 3000);
}


// The list's view paints every pixel it covers (its frame, and through its
// children the rows, the heading and the bars), so that nothing beneath it
// is drawn: a widget it overlaps by a pixel, redrawn, does not redraw it.
TEST(ListBoxViewPaint, TheViewCoversAllItsPixels) {
  struct Case {
    const char* name;
    int rows;
    bool heading;
    QString widths;
  };
  // The list is 200 wide: columns of 50 and 40 leave bare ground to their right, and 300 and 300
  // run past the edge and bring up the horizontal bar.
  const std::vector<Case> cases = {
      {"no rows", 0, false, QStringLiteral("*")},
      {"a few rows, heading", 3, true, QStringLiteral("50,40")},
      {"vertical bar", 200, true, QStringLiteral("*,*")},
      {"both bars", 200, true, QStringLiteral("300,300")},
      {"horizontal bar only", 2, false, QStringLiteral("300,300")},
  };
  for (const Case& c : cases) {
    ListBox list(nullptr, 2);
    list.SetDefaultRowHeight(18);
    list.SetHasHeading(c.heading);
    list.SetColumnWidths(c.widths);
    for (int i = 0; i < c.rows; ++i) list.AddRow(QStringList{QStringLiteral("r%1").arg(i), QStringLiteral("x")});
    list.resize(200, 240);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QApplication::processEvents();
    QTableView* view = list.View();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    // Magenta marks what nobody painted, so it works only as long as the list itself draws nothing
    // in that colour.
    image.fill(Qt::magenta);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // no background given
    int unpainted = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(Qt::magenta)) ++unpainted;
    EXPECT_EQ(unpainted, 0) << c.name;
    // The attribute promises Qt that the widget fills its whole area, so that what lies beneath
    // need not be drawn; the count above shows the promise kept.
    EXPECT_TRUE(view->testAttribute(Qt::WA_OpaquePaintEvent)) << c.name;
  }
}

TEST(ListBoxViewPaint, AWidgetBeneathTheListRedrawnDoesNotRedrawIt) {
  QWidget window;
  window.resize(400, 300);
  auto* beneath = new QWidget(&window);
  // Covers x 0 to 200, and the list begins at 200: one shared column. Made before the list, it
  // lies below it.
  beneath->setGeometry(0, 100, 201, 30);  // overlaps the list's frame by a pixel
  beneath->setAutoFillBackground(true);
  auto* list = new ListBox(&window, 2);
  list->setGeometry(200, 0, 120, 300);
  for (int i = 0; i < 50; ++i) list->AddRow(QStringList{QStringLiteral("r%1").arg(i), QString()});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
  testsupport::PaintWatch watch;
  watch.Watch(static_cast<QWidget*>(list->View()));
  watch.Watch(static_cast<QWidget*>(list));
  watch.Watch(beneath);
  beneath->update();
  QApplication::processEvents();
  // Proves the update was carried out, without which the two checks below would say nothing.
  EXPECT_TRUE(watch.painted.contains(beneath));
  EXPECT_FALSE(watch.painted.contains(list->View()));
  EXPECT_FALSE(watch.painted.contains(list));
}


// Counts the item view's per-cell style calls.
class RowPanelCounter : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // Counted, then passed on to the base style, so the look does not change. The method is const,
    // hence the mutable counter.
    if (element == PE_PanelItemViewRow) ++panels;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  mutable int panels = 0;
};

TEST(ListBoxViewPaint, ARepaintAsksEachCellOnceAndNoStyleForIt) {
  PaintedList p(false);
  auto* style = new RowPanelCounter;
  // setStyle() does not take ownership, so the view is made the style's parent and deletes it.
  style->setParent(p.view);
  p.view->setStyle(style);
  QApplication::processEvents();
  std::vector<std::pair<int, int>> cells;
  // A copy of the hook, taken before it is replaced; the new one calls it to paint as before, and
  // would call itself if it read the member.
  auto background = p.list.CellBackgroundPaint;
  p.list.CellBackgroundPaint = [&](QPainter& g, int row, int column) {
    cells.push_back({row, column});
    return background(g, row, column);
  };
  style->panels = 0;
  p.view->viewport()->repaint();
  EXPECT_EQ(style->panels, 0);
  // Rounded up, so that a row shown in part counts: 298 pixels give 315 / 18 = 17 rows, 288 give
  // just 16. Each has two columns.
  const int shown = (p.view->viewport()->height() + 17) / 18;  // rows of 18 pixels, the last in part
  EXPECT_EQ(static_cast<int>(cells.size()), 2 * shown);
  // std::unique drops only equal neighbours, so the cells have to be sorted first.
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end());  // none twice
  // A row's own update asks that row alone.
  cells.clear();
  // Both ends are included, so 4 and 4 mean row 4 alone. The painting comes with the events, not
  // with the call.
  p.view->UpdateRows(4, 4);
  QApplication::processEvents();
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{4, 0}, {4, 1}}));
}

}  // namespace
