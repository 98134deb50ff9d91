/*
 * Answers pointer queries from three sources in a fixed order: a scripted state if one is set,
 * then the last mouse event the filter recorded, then Qt's own cursor and button state. The first
 * unscripted query installs the filter if nothing called Watch before.
 */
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
    // The base returns false, so a recorded event still goes on to its widget.
    return QObject::eventFilter(watched, event);
  }
  // Set together with the buttons, so a value here also means that they come from a real event.
  std::optional<QPoint> last;
  Qt::MouseButtons buttons = Qt::NoButton;
};

struct Scripted {
  QPoint global;
  bool down = false;
};

// Becomes null when the application deletes its child, so Watch can install a new one for a later
// application.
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

bool ButtonDown(Qt::MouseButtons which) {
  // A scripted press answers for whichever button is asked about: `which` is ignored.
  if (g_script) return g_script->down;
  Watch();
  // The buttons of the last mouse event the program received: the moves and
  // the release of a press reach it through the press's grab.
  if (g_watcher && g_watcher->last) return (g_watcher->buttons & which) != Qt::NoButton;
  return (QGuiApplication::mouseButtons() & which) != Qt::NoButton;
}

void Script(const QPoint& global, bool buttonDown) { g_script = Scripted{global, buttonDown}; }

void Unscript() { g_script.reset(); }

}  // namespace platform::Pointer
