#include "platform/PointerState.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <optional>

#include "platform/ModuleState.h"

namespace platform::Pointer {

namespace {

class MouseWatcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        last = mouse->globalPosition().toPoint();
        buttons = mouse->buttons();
        break;
      }
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
  std::optional<QPoint> last;
  Qt::MouseButtons buttons = Qt::NoButton;
};

struct Scripted {
  QPoint global;
  bool down = false;
};

QPointer<MouseWatcher> g_watcher;
std::optional<Scripted> g_script;

platform::ModuleReset reset("platform.Pointer", [] { g_script.reset(); });

}  // namespace

void Watch() {
  if (g_watcher || !QCoreApplication::instance()) return;
  g_watcher = new MouseWatcher;
  g_watcher->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(g_watcher);
}

QPoint GlobalPosition() {
  if (g_script) return g_script->global;
  Watch();
  if (g_watcher && g_watcher->last) return *g_watcher->last;
  return QCursor::pos();
}

bool ButtonDown() {
  if (g_script) return g_script->down;
  Watch();
  // The application's own record of the buttons follows every event it
  // delivered, the grabbed release included.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return QGuiApplication::mouseButtons() != Qt::NoButton;
  return g_watcher && g_watcher->buttons != Qt::NoButton;
}

void Script(const QPoint& global, bool buttonDown) { g_script = Scripted{global, buttonDown}; }

void Unscript() { g_script.reset(); }

}  // namespace platform::Pointer
