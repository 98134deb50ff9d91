// The quiet scroll bar: a change that moves nothing on screen asks no paint,
// one that does is drawn, and what it draws is what a plain bar draws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QHoverEvent>
#include <QImage>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>
#include <QtWidgets/qtestsupport_widgets.h>
#include <functional>
#include <vector>

#include "platform/widgets/QuietScrollBar.h"
#include "tests/support/windows/PaintWatch.h"

using platform::QuietScrollBar;

namespace {

// Pixels that differ (-1: the sizes do).
int Differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++differing;
  return differing;
}

// What the window's backing store holds where `widget` is.
QImage OnScreen(QWidget& widget) {
  const auto* store = static_cast<const QImage*>(widget.window()->backingStore()->paintDevice());
  return store->copy(QRect(widget.mapTo(widget.window(), QPoint()), widget.size()))
      .convertToFormat(QImage::Format_RGB32);
}

// The regions a widget was asked to paint.
class RegionWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
  QRegion painted;
};

// A quiet bar and a plain one side by side, set alike.
struct Bars {
  Bars() {
    // Each in a window of its own, at the same place in it.
    window.resize(30, 400);
    plainWindow.resize(30, 400);
    quiet = new QuietScrollBar(Qt::Vertical, &window);
    plain = new QScrollBar(Qt::Vertical, &plainWindow);
    // Away from the window's corner, where the pointer rests in tests.
    quiet->setGeometry(8, 8, 14, 380);
    plain->setGeometry(8, 8, 14, 380);
    Set([](QScrollBar& bar) {
      bar.setRange(0, 50000 - 30);
      bar.setPageStep(30);
      bar.setValue(0);
    });
    window.show();
    plainWindow.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&plainWindow));
    QApplication::processEvents();
    watch.Watch(static_cast<QWidget*>(quiet));
  }
  void Set(const std::function<void(QScrollBar&)>& set) {
    set(*quiet);
    set(*plain);
  }
  QRect Slider(QScrollBar* bar) const {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
  }
  // Whether the change had the quiet bar painted, once the events are delivered.
  bool PaintedFor(const std::function<void(QScrollBar&)>& change) {
    QApplication::processEvents();
    watch.Clear();
    Set(change);
    QApplication::processEvents();
    return watch.painted.contains(quiet);
  }

  QWidget window;
  QWidget plainWindow;
  QuietScrollBar* quiet = nullptr;
  QScrollBar* plain = nullptr;
  testsupport::PaintWatch watch;
};

TEST(QuietScrollBar, PaintsOnlyWhatMovesThePicture) {
  struct Case {
    const char* name;
    std::function<void(QScrollBar&)> change;
    bool paints;
  };
  const std::vector<Case> cases = {
      {"a row added", [](QScrollBar& b) { b.setMaximum(b.maximum() + 1); }, false},
      {"a row removed", [](QScrollBar& b) { b.setMaximum(b.maximum() - 1); }, false},
      {"the same value", [](QScrollBar& b) { b.setValue(b.value()); }, false},
      {"a step down", [](QScrollBar& b) { b.setValue(b.value() + 1); }, true},  // off the start
      {"scrolled far", [](QScrollBar& b) { b.setValue(b.value() + 20000); }, true},
      {"most rows gone", [](QScrollBar& b) { b.setRange(0, 40); }, true},
      {"to the start", [](QScrollBar& b) { b.setValue(0); }, true},
      {"to the end", [](QScrollBar& b) { b.setValue(b.maximum()); }, true},
      {"a row added at the end", [](QScrollBar& b) { b.setMaximum(b.maximum() + 1); }, true},  // no longer at the end
      {"disabled", [](QScrollBar& b) { b.setEnabled(false); }, true},
      {"enabled", [](QScrollBar& b) { b.setEnabled(true); }, true},
      {"narrower", [](QScrollBar& b) { b.resize(12, b.height()); }, true},
  };
  Bars bars;
  EXPECT_EQ(Differing(bars.quiet->grab().toImage(), bars.plain->grab().toImage()), 0) << "at first";
  for (const Case& c : cases) {
    const QRect before = bars.Slider(bars.quiet);
    EXPECT_EQ(bars.PaintedFor(c.change), c.paints) << c.name;
    if (!c.paints) {
      EXPECT_EQ(bars.Slider(bars.quiet), before) << c.name;
    }
    // Whatever it skipped, the bar looks as a plain bar set alike.
    EXPECT_EQ(Differing(bars.quiet->grab().toImage(), bars.plain->grab().toImage()), 0) << c.name;
  }
}

TEST(QuietScrollBar, ManyRowsAddedMoveTheSliderAndAreDrawn) {
  Bars bars;
  bars.Set([](QScrollBar& b) { b.setRange(0, 200); });
  QApplication::processEvents();
  const QRect before = bars.Slider(bars.quiet);
  int paints = 0;
  // One row at a time: each is painted only when the slider has moved.
  int moves = 0;
  QRect last = before;
  for (int i = 0; i < 50; ++i) {
    paints += bars.PaintedFor([](QScrollBar& b) { b.setMaximum(b.maximum() + 1); }) ? 1 : 0;
    const QRect now = bars.Slider(bars.quiet);
    if (now != last) ++moves;
    last = now;
  }
  EXPECT_NE(last, before);
  EXPECT_GT(moves, 0);
  EXPECT_EQ(paints, moves);
  EXPECT_EQ(Differing(bars.quiet->grab().toImage(), bars.plain->grab().toImage()), 0);
}

// A short list's tall slider moved by code: only the strips it left and now
// covers are drawn, and what the window then shows is what a plain bar shows.
TEST(QuietScrollBar, ASliderMovedAloneIsDrawnInItsStripsAndLooksAsAPlainBars) {
  Bars bars;
  bars.Set([](QScrollBar& b) { b.setRange(0, 70); });  // 100 rows, 30 in sight
  QApplication::processEvents();
  // The pointer off both bars, as while a slice moves the list's slider.
  bars.Set([](QScrollBar& b) {
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(-1, -1));
    QCoreApplication::sendEvent(&b, &leave);
  });
  QApplication::processEvents();
  RegionWatch regions;
  bars.quiet->installEventFilter(&regions);
  const std::vector<int> values = {1, 2, 10, 40, 39, 69, 70, 3, 0};
  for (const int value : values) {
    SCOPED_TRACE(value);
    const QRect before = bars.Slider(bars.quiet);
    const int was = bars.quiet->value();
    regions.painted = QRegion();
    bars.Set([&](QScrollBar& b) { b.setValue(value); });
    QApplication::processEvents();
    const QRect after = bars.Slider(bars.quiet);
    // Off the ends before and after: the arrows' look stays, the slider alone moves.
    const bool alone = was != 0 && was != 70 && value != 0 && value != 70;
    if (alone) {
      ASSERT_NE(after, before);
      // Within the strips of the two slider places (and their edges), not the whole bar.
      const QRegion strips = QRegion(0, before.top() - 3, bars.quiet->width(), before.height() + 6) +
                             QRegion(0, after.top() - 3, bars.quiet->width(), after.height() + 6);
      EXPECT_TRUE((regions.painted - strips).isEmpty());
      EXPECT_FALSE(regions.painted.isEmpty());
    }
    EXPECT_EQ(Differing(OnScreen(*bars.quiet), OnScreen(*bars.plain)), 0);
  }
}

}  // namespace
