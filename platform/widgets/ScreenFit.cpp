#include "platform/widgets/ScreenFit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ModuleState.h"
#include "platform/WindowFrames.h"

namespace platform::ScreenFit {

namespace {

struct State {
  QMargins lastFrame;
  std::function<bool()> noWaitWhile;
};
ModuleState<State> state("platform.ScreenFit");

class ContentScrollArea : public QScrollArea {
 public:
  explicit ContentScrollArea(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ContentScroller"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

const char* const kDesignSize = "ScreenFit.designSize";

// How long a window's showing waits for the window manager to tell its frame:
// a working one answers within milliseconds; a hung one costs no more than
// this, the window then placed with the frame guessed and fitted again once
// framed.
constexpr int kAskBoundMs = 150;

// The frame the X server holds for the window (set by the window manager,
// or its estimate for a window not yet mapped), in the program's pixels.
std::optional<QMargins> ServerFrame(const QWidget* window) {
  if (!window || !window->testAttribute(Qt::WA_WState_Created) || !window->windowHandle()) return std::nullopt;
  const std::optional<QMargins> told = WindowFrames::Told(window->windowHandle());
  if (!told) return std::nullopt;
  return *told / window->devicePixelRatioF();
}

bool Fits(const QWidget* w) {
  if (!w->isWindow()) return false;
  switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SplashScreen:
    case Qt::SubWindow:
      return false;
    default:
      break;
  }
  return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// Fits each top-level window as it is shown, and again while the window
// manager frames it: the first paint after the show is the first moment its
// frame is known, and the frame can still change once more (a title bar
// first, the bottom edge after) within the next moves and paints.
class Watch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Paint && type != QEvent::Move) return false;
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow()) return false;
    if (type == QEvent::Show) {
      // Not yet mapped: the window manager tells the frame it will put
      // around this window, so that it is placed whole from the first (menus,
      // tips and windows it does not manage are not asked about).
      if (Fits(w) && !(w->windowFlags() & (Qt::FramelessWindowHint | Qt::BypassWindowManagerHint)) &&
          w->windowHandle())
        (void)WindowFrames::Ask(w->windowHandle(),
                                state->noWaitWhile && state->noWaitWhile() ? 0 : kAskBoundMs);
      ScrollWhenTooLarge(w);
      FitToScreen(w);
      if (!(w->windowFlags() & Qt::FramelessWindowHint)) {
        prune();
        if (std::none_of(pending_.begin(), pending_.end(), [w](const Pending& p) { return p.window == w; }))
          pending_.push_back({w, QMargins(), 0});
        // A window that paints nothing of its own (its content covers it)
        // and that the window manager frames without moving it reports no
        // event when its frame becomes known: it is looked at again a
        // little later as well.
        for (int ms : {100, 400, 1000}) QTimer::singleShot(ms, w, [this, w] { Settle(w); });
      }
      return false;
    }
    // A paint or move of a window whose frame may still change.
    Settle(w);
    return false;
  }

 private:
  void Settle(QWidget* w) {
    const auto it = std::find_if(pending_.begin(), pending_.end(), [w](const Pending& p) { return p.window == w; });
    if (it == pending_.end()) return;
    const QMargins frame = OwnFrame(w);
    if (frame.isNull()) return;
    if (frame != it->frame) {
      it->frame = frame;
      it->settled = 0;
      state->lastFrame = frame;
      ScrollWhenTooLarge(w);
      FitToScreen(w);
    } else if (++it->settled >= 6) {
      pending_.erase(it);
    }
  }
  struct Pending {
    QPointer<QWidget> window;
    QMargins frame;
    int settled;
  };
  void prune() {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](const Pending& p) { return !p.window; }),
                   pending_.end());
  }
  std::vector<Pending> pending_;
};

QPointer<Watch>& Installed() {
  static QPointer<Watch> installed;
  return installed;
}

void InstallAtStart() { Install(); }
Q_COREAPP_STARTUP_FUNCTION(InstallAtStart)

}  // namespace

QMargins OwnFrame(const QWidget* window) {
  if (!window || !window->isVisible()) return QMargins();
  if (const std::optional<QMargins> server = ServerFrame(window)) return *server;
  const QRect outer = window->frameGeometry(), inner = window->geometry();
  // While the window manager reparents a window, Qt may for a moment hold
  // frame extents that enclose nothing (a frame of 0 x 0 at its corner):
  // taken for a frame, its negative edges would place the window as if it
  // had no size, half off the screen.
  if (!outer.contains(inner)) return QMargins();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                  outer.bottom() - inner.bottom());
}

QMargins FrameOf(const QWidget* window) {
  if (window && (window->windowFlags() & Qt::FramelessWindowHint)) return QMargins();
  // Told by the window manager, even a window it gives no frame.
  if (window && window->isVisible())
    if (const std::optional<QMargins> server = ServerFrame(window)) {
      if (!server->isNull()) state->lastFrame = *server;
      return *server;
    }
  const QMargins own = OwnFrame(window);
  if (!own.isNull()) {
    state->lastFrame = own;
    return own;
  }
  return state->lastFrame;
}

namespace {
// At a scale that is not a whole number (150 %) the program's coordinates,
// a window's size and its frame's edges are each rounded to whole pixels of
// its own: a frame that fits in them can reach a row of the screen's real
// pixels past its edge. A pixel of slack on each side keeps it whole there.
QRect FittingArea(const QScreen* screen) {
  if (!screen) return QRect();
  const QRect area = screen->availableGeometry();
  const qreal ratio = screen->devicePixelRatio();
  return ratio == std::floor(ratio) ? area : area.adjusted(1, 1, -1, -1);
}
}  // namespace

QRect AvailableArea(const QWidget* window) {
  if (!window) return QRect();
  const QRect frame = window->frameGeometry();
  if (QScreen* under = QGuiApplication::screenAt(frame.center())) return FittingArea(under);
  if (QScreen* own = window->screen()) return FittingArea(own);
  return FittingArea(QGuiApplication::primaryScreen());
}

QRect FitWithin(const QRect& own, const QMargins& frame, const QSize& least, const QRect& area) {
  if (area.isEmpty()) return own;
  const int roomWidth = area.width() - frame.left() - frame.right();
  const int roomHeight = area.height() - frame.top() - frame.bottom();
  const int width = std::max(std::min(own.width(), roomWidth), least.width());
  const int height = std::max(std::min(own.height(), roomHeight), least.height());
  const int outerWidth = width + frame.left() + frame.right();
  const int outerHeight = height + frame.top() + frame.bottom();
  // The outer corner inside the area; a frame larger than the area keeps its
  // top-left corner on it.
  const auto along = [](int start, int areaStart, int areaLength, int length) {
    return std::max(std::min(start, areaStart + areaLength - length), areaStart);
  };
  const int left = along(own.left() - frame.left(), area.left(), area.width(), outerWidth);
  const int top = along(own.top() - frame.top(), area.top(), area.height(), outerHeight);
  return QRect(left + frame.left(), top + frame.top(), width, height);
}

QScrollArea* MakeContentScroller(QWidget* parent) { return new ContentScrollArea(parent); }

bool ScrollWhenTooLarge(QWidget* window) {
  if (!window || !Fits(window) || qobject_cast<QMainWindow*>(window)) return false;
  QVariant design = window->property(kDesignSize);
  if (!design.isValid() && window->layout()) return false;
  const QRect area = AvailableArea(window);
  if (area.isEmpty()) return false;
  const QMargins frame = FrameOf(window);
  const QSize room(std::max(0, area.width() - frame.left() - frame.right()),
                   std::max(0, area.height() - frame.top() - frame.bottom()));
  const QSize least = design.isValid() ? design.toSize() : window->minimumSize();
  if (!design.isValid() && least.width() <= room.width() && least.height() <= room.height()) return false;
  if (!design.isValid()) {
    // The controls move into the scroller's content as they stand.
    const QSize size = window->size().expandedTo(least);
    window->setProperty(kDesignSize, size);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScrolledContent"));
    content->setMinimumSize(size);
    for (QObject* child : window->children()) {
      auto* control = qobject_cast<QWidget*>(child);
      if (!control || control->isWindow()) continue;
      const QRect bounds = control->geometry();
      const bool shown = !control->isHidden();
      control->setParent(content);
      control->setGeometry(bounds);
      if (shown) control->show();
    }
    QScrollArea* scroller = MakeContentScroller(window);
    scroller->setWidget(content);
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);
    design = size;
  }
  // The window's limits: the design's, within the room, with the scroll
  // bars' room where the content scrolls.
  const QSize size = design.toSize();
  const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
  const bool scrollsDown = size.height() > room.height();
  const bool scrollsAcross = size.width() + (scrollsDown ? bar : 0) > room.width();
  const QSize most = size + QSize(scrollsDown ? bar : 0, scrollsAcross ? bar : 0);
  window->setMinimumSize(most.boundedTo(room));
  window->setMaximumSize(most);
  return scrollsAcross || scrollsDown;
}

void FitToScreen(QWidget* window) {
  if (!window || !Fits(window)) return;
  const QRect area = AvailableArea(window);
  const QMargins frame = FrameOf(window);
  const QRect own = window->geometry();
  if (area.isEmpty() || area.contains(own.marginsAdded(frame))) return;
  const QRect fitted = FitWithin(own, frame, window->minimumSize(), area);
  if (fitted != own) window->setGeometry(fitted);
}

void SetNoWaitWhile(std::function<bool()> busy) { state->noWaitWhile = std::move(busy); }

void Install() {
  if (Installed() || !QCoreApplication::instance()) return;
  auto* watch = new Watch(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(watch);
  Installed() = watch;
}

}  // namespace platform::ScreenFit
