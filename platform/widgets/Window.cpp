#include "platform/widgets/Window.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <algorithm>

#include "platform/EventGuard.h"
#include "platform/widgets/FocusRing.h"
#include "platform/MenuModel.h"
#include "platform/widgets/MenuBarView.h"
#include "platform/ModuleState.h"
#include "platform/widgets/ScreenFit.h"

namespace platform {

namespace {
bool g_appQuitting = false;
ModuleReset reset("platform.Window", [] { g_appQuitting = false; });

// The menus' window in front: the active window when it is one of ours.
MenuTarget* FrontWindow() { return qobject_cast<Window*>(QApplication::activeWindow()); }
}

void Window::SetAppQuitting(bool quitting) { g_appQuitting = quitting; }
bool Window::AppQuitting() { return g_appQuitting; }

Window::Window(QWidget* parent) : QMainWindow(parent), content_(new QWidget(this)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setCentralWidget(content_);
  WatchContainer(content_);
  ScreenFit::Install();
  FocusRing::Install();
  SetFrontMenuTargetFinder(&FrontWindow);
}

Window::~Window() = default;

int Window::Width() const { return content_->width(); }
int Window::Height() const { return content_->height(); }

namespace {
int MenuBarHeight(const QMainWindow* w) {
  QMenuBar* bar = w->menuWidget() ? qobject_cast<QMenuBar*>(w->menuWidget()) : nullptr;
  return bar && !bar->isNativeMenuBar() ? bar->sizeHint().height() : 0;
}
}  // namespace

void Window::SetContentSize(int width, int height) {
  resize(width, height + MenuBarHeight(this));
  // A hidden window lays out only when shown; give the content its size now
  // so that code placing controls before the first show sees the real size.
  if (!isVisible()) content_->resize(width, height);
  SyncContainer(content_);
}

void Window::SetMinimumContentSize(int width, int height) {
  designMinimum_ = QSize(std::max(0, width), std::max(0, height));
  ApplyScreenLimits();
}

void Window::SetMaximumContentSize(int width, int height) {
  designMaximum_ = QSize(std::max(0, width), std::max(0, height));
  ApplyScreenLimits();
}

void Window::SetNarrowestContentWidth(int width) {
  narrowestWidth_ = std::max(0, width);
  ApplyScreenLimits();
}

QSize Window::DesignMinimumSize() const { return designMinimum_ + QSize(0, MenuBarHeight(this)); }

bool Window::ContentScrolled() const {
  if (!scroller_) return false;
  const QWidget* view = scroller_->viewport();
  return content_->width() > view->width() || content_->height() > view->height();
}

void Window::ApplyScreenLimits() {
  const int menu = MenuBarHeight(this);
  // The room the screen's free area leaves for the content: the frame and
  // the menu bar take theirs first.
  const QMargins frame = ScreenFit::FrameOf(this);
  const QRect area = ScreenFit::AvailableArea(this);
  limitsFrame_ = frame;
  QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (!area.isEmpty())
    room = QSize(std::max(0, area.width() - frame.left() - frame.right()),
                 std::max(0, area.height() - frame.top() - frame.bottom() - menu));
  // A design with a narrower form takes the room across, down to its
  // narrowest, and lays itself out for it.
  QSize minimum = designMinimum_;
  // Scrolled one way, the content needs the scroll bar's room the other way
  // as well; that room can make it scroll the other way too.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  if (narrowestWidth_ > 0 && minimum.width() > room.width()) {
    const int across = room.width() - (minimum.height() > room.height() ? bar : 0);
    minimum.setWidth(std::max(std::min(narrowestWidth_, minimum.width()), across));
  }
  bool across = false, down = false;
  for (int pass = 0; pass < 2; ++pass) {
    across = minimum.width() + (down ? bar : 0) > room.width();
    down = minimum.height() + (across ? bar : 0) > room.height();
  }
  if ((across || down) && !scroller_) {
    // From now on the content sits in a scroller at its design size; until
    // a screen is too small for it, it is the window's own central widget.
    const QSize size = content_->size();
    scroller_ = ScreenFit::MakeContentScroller(this);
    takeCentralWidget();
    const bool filled = content_->autoFillBackground();
    scroller_->setWidget(content_);
    content_->setAutoFillBackground(filled);
    setCentralWidget(scroller_);
    content_->resize(size);
  }
  if (scroller_) content_->setMinimumSize(minimum);
  QSize least = minimum + QSize(down ? bar : 0, across ? bar : 0);
  least = least.boundedTo(room);
  QSize most = designMaximum_;
  if (down && most.width() < QWIDGETSIZE_MAX) most.rwidth() = std::min(QWIDGETSIZE_MAX, most.width() + bar);
  if (across && most.height() < QWIDGETSIZE_MAX) most.rheight() = std::min(QWIDGETSIZE_MAX, most.height() + bar);
  most = most.expandedTo(least);
  const auto outer = [menu](QSize s) { return QSize(s.width(), std::min(QWIDGETSIZE_MAX, s.height() + menu)); };
  setMinimumSize(outer(least));
  setMaximumSize(outer(most));
}

void Window::WatchContainer(QWidget* container) {
  if (containerSizes_.contains(container)) return;
  containerSizes_.insert(container, container->size());
  container->installEventFilter(this);
}

void Window::PlaceControl(QWidget* control, const QString& name, const QRect& bounds, Anchors anchors,
                          QWidget* container) {
  QWidget* parent = container ? container : content_;
  if (control->parentWidget() != parent) control->setParent(parent);
  // Bounds are given in window coordinates; a nested control is placed
  // relative to its container.
  QRect local = bounds;
  if (parent != content_) local.translate(-parent->mapTo(content_, QPoint(0, 0)));
  WatchContainer(parent);
  // Controls placed so far follow a size change that a hidden window has not
  // delivered yet; the new one is placed against the current size.
  SyncContainer(parent);
  control->setGeometry(local);
  control->setObjectName(name);
  placed_.push_back({control, name, anchors});
}

QWidget* Window::Control(const QString& name) const {
  for (const auto& p : placed_)
    if (p.control && p.name == name) return p.control;
  return nullptr;
}

QStringList Window::ControlNames() const {
  QStringList names;
  for (const auto& p : placed_)
    if (p.control) names << p.name;
  return names;
}

Anchors Window::AnchorsOf(const QWidget* control) const {
  for (const auto& p : placed_)
    if (p.control == control) return p.anchors;
  return {};
}

void Window::ApplyAnchors(QWidget* container, QSize oldSize, QSize newSize) {
  const int dw = newSize.width() - oldSize.width();
  const int dh = newSize.height() - oldSize.height();
  if (dw == 0 && dh == 0) return;
  for (const auto& p : placed_) {
    if (!p.control || p.control->parentWidget() != container) continue;
    QRect r = p.control->geometry();
    if (p.anchors.right) {
      if (p.anchors.left)
        r.setWidth(std::max(0, r.width() + dw));
      else
        r.moveLeft(r.left() + dw);
    }
    if (p.anchors.bottom) {
      if (p.anchors.top)
        r.setHeight(std::max(0, r.height() + dh));
      else
        r.moveTop(r.top() + dh);
    }
    p.control->setGeometry(r);
  }
}

void Window::SyncContainer(QWidget* container) {
  auto it = containerSizes_.find(container);
  if (it == containerSizes_.end()) return;
  const QSize old = it.value();
  const QSize now = container->size();
  if (old == now) return;
  it.value() = now;
  ApplyAnchors(container, old, now);
  if (container == content_) GuardedCall([&] { Event_Resized(); });
}

bool Window::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      // On the screen it opens on, with the frame it is likely to get; where
      // the window manager has told the frame it will put around the window,
      // that frame's, and the window fitted to them before it is mapped.
      ApplyScreenLimits();
      if (!ScreenFit::OwnFrame(this).isNull()) ScreenFit::FitToScreen(this);
      framePending_ = true;
      break;
    case QEvent::Paint:
      // Framed by the window manager: the limits again with its own frame,
      // and the window fitted to them.
      if (framePending_ && frameGeometry() != geometry()) {
        framePending_ = false;
        if (ScreenFit::FrameOf(this) != limitsFrame_) {
          ApplyScreenLimits();
          ScreenFit::FitToScreen(this);
        }
      }
      break;
    case QEvent::ScreenChangeInternal:
      ApplyScreenLimits();
      break;
    default:
      break;
  }
  return QMainWindow::event(event);
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
  // Resize events of a hidden widget arrive late, after its size changed:
  // the delta is taken from the size last seen, not from the event.
  if (event->type() == QEvent::Resize) SyncContainer(static_cast<QWidget*>(watched));
  return QMainWindow::eventFilter(watched, event);
}

void Window::InstallMenuBar(MenuModel& model) {
  auto* bar = new QMenuBar(this);
  setMenuBar(bar);
  AttachMenuBar(model, bar);
  ApplyScreenLimits();
}

void Window::AddMenuHandler(const QString& itemName, std::function<bool(int)> handler) {
  for (auto& h : menuHandlers_) {
    if (h.first.compare(itemName, Qt::CaseInsensitive) == 0) {
      h.second = std::move(handler);
      return;
    }
  }
  menuHandlers_.emplace_back(itemName, std::move(handler));
}

bool Window::HandleMenuCommand(const QString& itemName, int index) {
  for (auto& h : menuHandlers_) {
    if (h.first.compare(itemName, Qt::CaseInsensitive) == 0 && h.second)
      return GuardedCallOr(false, [&] { return h.second(index); });
  }
  return false;
}

bool Window::HasMenuHandler(const QString& itemName) const {
  for (const auto& h : menuHandlers_)
    if (h.first.compare(itemName, Qt::CaseInsensitive) == 0 && h.second) return true;
  return false;
}

namespace {

bool IsTextField(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
         qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// Before a key reaches the shortcuts, the widget with the keyboard is asked
// whether it wants the key itself (a shortcut override); a text field says
// yes to the keys its platform binds to its own editing. For a text field of
// a window whose menu keys come first, the question is answered no when the
// window's menu has a command on the key, so that the command runs.
class MenuKeysFirst : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    (void)watched;
    // An open pop-up menu takes the keys itself.
    if (event->type() != QEvent::ShortcutOverride || QApplication::activePopupWidget()) return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !IsTextField(focus)) return false;
    auto* window = qobject_cast<Window*>(focus->window());
    if (!window || !window->MenuKeysBeforeTextFields()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!window->MenuKeyWins(*key)) return false;
    key->ignore();
    return true;
  }
};

QPointer<MenuKeysFirst>& InstalledMenuKeysFirst() {
  static QPointer<MenuKeysFirst> installed;
  return installed;
}

// The combinations a menu shortcut may be written as for `key`: with the
// modifiers as typed, and without Shift for a key that Shift makes ("?").
std::vector<QKeySequence> TypedAs(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  const auto code = static_cast<Qt::Key>(key.key());
  std::vector<QKeySequence> forms{QKeySequence(QKeyCombination(modifiers, code))};
  if (modifiers & Qt::ShiftModifier) forms.emplace_back(QKeyCombination(modifiers & ~Qt::ShiftModifier, code));
  return forms;
}

bool WinsIn(const QList<QAction*>& actions, const std::vector<QKeySequence>& forms) {
  for (QAction* action : actions) {
    if (action->isSeparator() || !action->isEnabled() || !action->isVisible()) continue;
    if (QMenu* menu = action->menu()) {
      if (WinsIn(menu->actions(), forms)) return true;
      continue;
    }
    if (action->shortcut().isEmpty() || action->property(kFieldCommandProperty).toBool()) continue;
    for (const QKeySequence& form : forms)
      if (action->shortcut().matches(form) == QKeySequence::ExactMatch) return true;
  }
  return false;
}

}  // namespace

void Window::SetMenuKeysBeforeTextFields(bool on) {
  menuKeysFirst_ = on;
  if (!on || InstalledMenuKeysFirst() || !qApp) return;
  auto* filter = new MenuKeysFirst(qApp);
  qApp->installEventFilter(filter);
  InstalledMenuKeysFirst() = filter;
}

bool Window::MenuKeyWins(const QKeyEvent& key) const {
  const auto* bar = qobject_cast<const QMenuBar*>(menuWidget());
  if (!bar || key.key() == 0 || key.key() == Qt::Key_unknown) return false;
  // The menus' own actions: a menu that is off offers none of its keys.
  QList<QAction*> menus;
  for (QAction* top : bar->actions())
    if (top->menu() && top->menu()->isEnabled()) menus << top;
  return WinsIn(menus, TypedAs(key));
}

void Window::closeEvent(QCloseEvent* event) {
  const bool keep = GuardedCallOr(false, [&] { return CancelClose(g_appQuitting); });
  if (keep) {
    event->ignore();
    return;
  }
  GuardedCall([&] { Event_Close(); });
  event->accept();
}

void Window::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    const bool active = isActiveWindow();
    if (active != wasActive_) {
      wasActive_ = active;
      if (active)
        GuardedCall([&] { Event_Activate(); });
      else
        GuardedCall([&] { Event_Deactivate(); });
    }
  }
  QMainWindow::changeEvent(event);
}

}  // namespace platform


