#include "ui/controls/StageWindows.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace StageWindows {

namespace {

constexpr char kMark[] = "quorvaneStageWindow";

bool AnotherApplicationInFront() { return QGuiApplication::applicationState() != Qt::ApplicationActive; }

void Apply(QWidget* window, bool above) {
  // On the native window only: the widget's own flags would hide and show
  // the window again to change.
  if (QWindow* native = window->windowHandle(); native && native->flags().testFlag(Qt::WindowStaysOnTopHint) != above)
    native->setFlag(Qt::WindowStaysOnTopHint, above);
}

// A stage window shown while another application is in front goes above it
// at once.
class ShowWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* window = qobject_cast<QWidget*>(watched)) Apply(window, AnotherApplicationInFront());
    return false;
  }
};

// The application the state is followed on (a test start-up makes a new one).
void FollowApplicationState() {
  static QPointer<QCoreApplication> followed;
  QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || followed == app) return;
  followed = app;
  QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                   [](Qt::ApplicationState state) { KeepAbove(state != Qt::ApplicationActive); });
}

ShowWatcher* Watcher() {
  static QPointer<ShowWatcher> watcher;
  if (!watcher) watcher = new ShowWatcher(QCoreApplication::instance());
  return watcher;
}

}  // namespace

void Mark(QWidget* window) {
  if (!window) return;
  window->setProperty(kMark, true);
  FollowApplicationState();
  window->installEventFilter(Watcher());
}

bool IsMarked(const QWidget* window) { return window && window->property(kMark).toBool(); }

void KeepAbove(bool above) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (IsMarked(window) && window->isVisible()) Apply(window, above);
}

}  // namespace StageWindows
