#include "platform/widgets/FocusRing.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

#include "platform/ModuleState.h"
#include "platform/widgets/Window.h"

namespace platform::FocusRing {

namespace {

// The ring's colour: the selection colour of a light desktop, which shows on
// the dark header and lyric pane as well as on the light lists.
const QColor kRing(0x30, 0x8C, 0xE6);
constexpr int kThickness = 3;

class Ring : public QWidget {
 public:
  explicit Ring(QWidget* control) : QWidget(control) {
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(control->rect());
    raise();
    show();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    (void)event;
    QPainter g(this);
    const QRect r = rect();
    g.fillRect(QRect(r.left(), r.top(), r.width(), kThickness), kRing);
    g.fillRect(QRect(r.left(), r.bottom() - kThickness + 1, r.width(), kThickness), kRing);
    g.fillRect(QRect(r.left(), r.top(), kThickness, r.height()), kRing);
    g.fillRect(QRect(r.right() - kThickness + 1, r.top(), kThickness, r.height()), kRing);
  }
};

bool DrawsItsOwnFocus(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTabBar*>(w);
}

class Watch : public QObject {
 public:
  using QObject::QObject;

  QWidget* Ringed() const { return ring_ ? ring_->parentWidget() : nullptr; }
  void Forget() {
    delete ring_.data();
    keyboard_ = false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn && watched->isWidgetType()) {
      auto* control = static_cast<QWidget*>(watched);
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        keyboard_ = true;
      else if (reason == Qt::MouseFocusReason)
        keyboard_ = false;
      Follow(keyboard_ ? control : nullptr);
    } else if (type == QEvent::FocusOut && watched == Ringed()) {
      // A pop-up or another window takes the keys for a while: the ring
      // comes back with them (the focus-in that follows).
      Follow(nullptr);
    } else if (type == QEvent::Resize && watched == Ringed() && ring_) {
      ring_->setGeometry(static_cast<QWidget*>(watched)->rect());
    } else if (type == QEvent::ChildAdded && watched == Ringed() && ring_) {
      // A control that adds a child (a header, an editor) keeps the ring on top.
      ring_->raise();
    }
    return false;
  }

 private:
  void Follow(QWidget* control) {
    // A window holding the keys itself (the main window's button view) is
    // no control: a ring round all of it would point at nothing.
    if (control && (control->isWindow() || DrawsItsOwnFocus(control) ||
                    !qobject_cast<platform::Window*>(control->window())))
      control = nullptr;
    if (control == Ringed()) return;
    delete ring_.data();
    if (!control) return;
    ring_ = new Ring(control);
  }

  QPointer<Ring> ring_;
  bool keyboard_ = false;
};

QPointer<Watch>& Installed() {
  static QPointer<Watch> installed;
  return installed;
}

// A fresh start has no ring and no keyboard use yet; the watch itself stays
// installed on the application.
ModuleReset reset("platform.FocusRing", [] {
  if (Installed()) Installed()->Forget();
});

}  // namespace

void Install() {
  if (Installed() || !qApp) return;
  auto* watch = new Watch(qApp);
  qApp->installEventFilter(watch);
  Installed() = watch;
}

QWidget* Ringed() { return Installed() ? Installed()->Ringed() : nullptr; }

}  // namespace platform::FocusRing
