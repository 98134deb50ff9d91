#include "ui/controls/WindowPlacing.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "app/PrefsStore.h"
#include "platform/ModuleState.h"
#include "platform/widgets/ScreenFit.h"
#include "platform/widgets/Window.h"

namespace WindowPlacing {

namespace {
struct State {
  std::function<std::optional<MainWindowArea>()> MainWindow;
};
platform::ModuleState<State> state("WindowPlacing");
}  // namespace

std::function<std::optional<MainWindowArea>()>& MainWindow = state->MainWindow;

std::vector<QRect> AvailableScreens() {
  std::vector<QRect> screens;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) screens.push_back(primary->availableGeometry());
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary) screens.push_back(screen->availableGeometry());
  return screens;
}

namespace {

WindowPlacement::Placement Apply(QWidget* window, const WindowPlacement::Request& request) {
  const WindowPlacement::Placement placed = WindowPlacement::Place(request);
  // Within the window's own limits, as the window itself would keep it.
  const QSize size = placed.rect.size().boundedTo(window->maximumSize()).expandedTo(window->minimumSize());
  window->setGeometry(QRect(placed.rect.topLeft(), size));
  // Whatever the rules above leave, the whole frame stays on its screen.
  platform::ScreenFit::FitToScreen(window);
  return placed;
}

// A window is placed before it is shown, with the frame it is likely to get
// (the main window's). Once its own frame is known, a frame of another size
// (a maximised main window has no side borders, a resizable window has a grip
// at its foot) places it again with its own, so that its title bar and edges
// stay on the screen: as it is shown, before it is mapped, where the window
// manager tells the frame it will put around it; else once framed.
const char* const kPlaceAgainName = "WindowPlacing.PlaceAgainOnceFramed";
class PlaceAgainOnceFramed : public QObject {
 public:
  PlaceAgainOnceFramed(QWidget* window, WindowPlacement::Request request)
      : QObject(window), window_(window), request_(std::move(request)) {
    setObjectName(QLatin1String(kPlaceAgainName));
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Else the first paint after the window manager framed the window is
    // the first moment its frame is known.
    if (watched != window_ || (event->type() != QEvent::Show && event->type() != QEvent::Paint)) return false;
    const QMargins frame = platform::ScreenFit::OwnFrame(window_);
    if (frame.isNull()) return false;
    window_->removeEventFilter(this);
    deleteLater();
    // The user's or the window manager's own size and state stand.
    if (frame != request_.frame && !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
      request_.frame = frame;
      Apply(window_, request_);
    }
    return false;
  }

 private:
  QWidget* window_;
  WindowPlacement::Request request_;
};

}  // namespace

QMargins FrameOf(const QWidget* window) {
  const QMargins own = platform::ScreenFit::OwnFrame(window);
  if (!own.isNull()) return own;
  if (MainWindow)
    if (const std::optional<MainWindowArea> main = MainWindow()) return main->frame;
  return QMargins();
}

WindowPlacement::Placement Place(QWidget* window, const std::optional<QRect>& stored,
                                 WindowPlacement::Corner corner, const std::optional<QPoint>& designPlace,
                                 const std::vector<const QWidget*>& others) {
  WindowPlacement::Request request;
  request.screens = AvailableScreens();
  request.stored = stored;
  request.designPlace = designPlace;
  request.size = window->size();
  request.minimum = window->minimumSize();
  request.frame = FrameOf(window);
  if (MainWindow)
    if (const std::optional<MainWindowArea> main = MainWindow()) request.keepClear = main->keepClear;
  request.corner = corner;
  for (const QWidget* other : others)
    if (other && other != window && other->isVisible()) request.taken.push_back(other->geometry());
  if (!window->isVisible()) {
    delete window->findChild<QObject*>(QLatin1String(kPlaceAgainName), Qt::FindDirectChildrenOnly);
    new PlaceAgainOnceFramed(window, request);
  }
  return Apply(window, request);
}

std::optional<QRect> StoredPlace(const QString& key, QWidget& window, bool* belowDesign) {
  if (belowDesign) *belowDesign = false;
  if (PrefsStore::GetPrefString(key, QString()).isEmpty()) return std::nullopt;
  // The preferences' own reading keeps the numbers within what a window can
  // take; it is read on a stand-in so that a place not taken back leaves the
  // window as it was.
  QWidget reading;
  reading.setGeometry(window.geometry());
  PrefsStore::GetPrefWindow(key, reading);
  QRect stored = reading.geometry();
  // A size larger than the free area of every screen (kept on a larger
  // screen, or at a smaller scale) is not taken back: the window opens as it
  // does with nothing stored.
  const QSize outer = stored.size().grownBy(FrameOf(&window));
  const std::vector<QRect> screens = AvailableScreens();
  const bool fits = screens.empty() || std::any_of(screens.begin(), screens.end(), [&outer](const QRect& s) {
                      return outer.width() <= s.width() && outer.height() <= s.height();
                    });
  if (!fits) return std::nullopt;
  // One smaller than the design needs (kept where the window had to scroll:
  // a smaller screen, a larger scale) keeps its place and is raised to the
  // design's least size.
  const auto* designed = qobject_cast<const platform::Window*>(&window);
  const QSize least = designed ? designed->DesignMinimumSize() : window.minimumSize();
  if (stored.width() < least.width() || stored.height() < least.height()) {
    if (belowDesign) *belowDesign = true;
    stored.setSize(stored.size().expandedTo(least));
  }
  window.setGeometry(QRect(stored.topLeft(), stored.size().boundedTo(window.maximumSize()).expandedTo(window.minimumSize())));
  return window.geometry();
}

}  // namespace WindowPlacing
