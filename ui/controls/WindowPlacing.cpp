#include "ui/controls/WindowPlacing.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/PrefsStore.h"
#include "platform/ModuleState.h"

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

QMargins FrameOf(const QWidget* window) {
  if (window && window->isVisible()) {
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    const QMargins own(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
    if (!own.isNull()) return own;
  }
  if (MainWindow)
    if (const std::optional<MainWindowArea> main = MainWindow()) return main->frame;
  return QMargins();
}

WindowPlacement::Placement Place(QWidget* window, const std::optional<QRect>& stored,
                                 WindowPlacement::Corner corner) {
  WindowPlacement::Request request;
  request.screens = AvailableScreens();
  request.stored = stored;
  request.size = window->size();
  request.minimum = window->minimumSize();
  request.frame = FrameOf(window);
  if (MainWindow)
    if (const std::optional<MainWindowArea> main = MainWindow()) request.keepClear = main->keepClear;
  request.corner = corner;
  const WindowPlacement::Placement placed = WindowPlacement::Place(request);
  // Within the window's own limits, as the window itself would keep it.
  const QSize size = placed.rect.size().boundedTo(window->maximumSize()).expandedTo(window->minimumSize());
  window->setGeometry(QRect(placed.rect.topLeft(), size));
  return placed;
}

std::optional<QRect> StoredPlace(const QString& key, QWidget& window) {
  if (PrefsStore::GetPrefString(key, QString()).isEmpty()) return std::nullopt;
  // The preferences' own reading keeps the numbers within what a window can take.
  PrefsStore::GetPrefWindow(key, window);
  return window.geometry();
}

}  // namespace WindowPlacing
