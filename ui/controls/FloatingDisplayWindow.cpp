#include "ui/controls/FloatingDisplayWindow.h"

#include <QMouseEvent>
#include <QWindow>

#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "platform/MenuModel.h"
#include "platform/ModuleState.h"
#include "platform/Timer.h"
#include "ui/controls/StageWindows.h"
#include "ui/controls/WindowPlacing.h"

namespace {

struct State {
  std::function<QWidget*()> Owner;
};
platform::ModuleState<State> state("FloatingDisplayWindow");

}  // namespace

std::function<QWidget*()>& FloatingDisplayWindow::Owner = state->Owner;

FloatingDisplayWindow::FloatingDisplayWindow(const Keys& keys, QWidget* parent)
    : platform::Window(parent), keys_(keys) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  setWindowFlag(Qt::Tool, true);
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  setFocusPolicy(Qt::NoFocus);
  StageWindows::Mark(this);
  setWindowTitle(QString::fromLatin1(keys.title));
  SetContentSize(keys.designWidth, keys.designHeight);
  SetMinimumContentSize(64, 64);
  SetMaximumContentSize(32000, 32000);
  AspectRatio = double(keys.designWidth) / keys.designHeight;
  Timer1 = new platform::Timer(this, platform::Timer::ModeSingle, 200);
  // A window closed before its announcement is not announced at all.
  Timer1->Action = [this] {
    if (!closed_) SetAnnounced(true);
  };
}

int FloatingDisplayWindow::HeightForWidth(int width) const { return static_cast<int>(width / AspectRatio); }

void FloatingDisplayWindow::KeepProportions() {
  const int h = HeightForWidth(Width());
  if (h == Height()) return;
  // Asked for after the resize under way has finished, which would
  // otherwise put its own height back.
  QMetaObject::invokeMethod(
      this,
      [this] {
        const int wanted = HeightForWidth(Width());
        if (wanted != Height()) SetContentSize(Width(), wanted);
      },
      Qt::QueuedConnection);
}

void FloatingDisplayWindow::showEvent(QShowEvent* event) {
  // Without an owner the window manager knows of, a tool window sinks behind
  // the main window at the first click there; transient for the main window,
  // it is kept above it. Only the native windows are tied, not the widgets:
  // closing the main window neither hides nor deletes this one, which closes
  // by its own path (storing its frame) when the program quits.
  QWidget* owner = Owner ? Owner() : nullptr;
  QWindow* ownerWindow = owner ? owner->window()->windowHandle() : nullptr;
  if (windowHandle() && ownerWindow != windowHandle()) windowHandle()->setTransientParent(ownerWindow);
  if (!opened_) {
    opened_ = true;
    Event_Open();
  }
  platform::Window::showEvent(event);
}

void FloatingDisplayWindow::Event_Open() {
  SetMinimumContentSize(110, 64);
  const QRect g = geometry();
  const int height = PrefsStore::GetPrefNumber(QString::fromLatin1(keys_.height), keys_.designHeight);
  const int width = PrefsStore::GetPrefNumber(QString::fromLatin1(keys_.width), keys_.designWidth);
  // Never placed before: a place of its own below the main window's header.
  std::optional<QRect> stored;
  if (!PrefsStore::GetPrefString(QString::fromLatin1(keys_.left), QString()).isEmpty() ||
      !PrefsStore::GetPrefString(QString::fromLatin1(keys_.top), QString()).isEmpty()) {
    const int top = PrefsStore::GetPrefNumber(QString::fromLatin1(keys_.top), g.top());
    const int left = PrefsStore::GetPrefNumber(QString::fromLatin1(keys_.left), g.left());
    stored = QRect(left, top, width, height);  // the content area's place, not the frame's
  }
  resize(width, height);
  const QRect placed = WindowPlacing::Place(this, stored, keys_.corner).rect;
  SetContentSize(placed.width(), placed.height());
}

void FloatingDisplayWindow::CloseTemporarily() {
  temporary_ = true;
  close();
  temporary_ = false;
}

bool FloatingDisplayWindow::CancelClose(bool appQuitting) {
  // A temporary close is not the user's choice: the preference stays.
  if (!temporary_) PrefsStore::SetPrefBoolean(QString::fromLatin1(keys_.show), appQuitting);
  return false;
}

void FloatingDisplayWindow::Event_Close() {
  closed_ = true;
  Timer1->SetMode(platform::Timer::ModeOff);
  SetAnnounced(false);
  MainMenu::Menu().SetChecked(QString::fromLatin1(keys_.menuItem), false);
  MainMenu::Menu().Changed();
  const QRect g = geometry();
  PrefsStore::SetPrefNumber(QString::fromLatin1(keys_.top), g.top());
  PrefsStore::SetPrefNumber(QString::fromLatin1(keys_.left), g.left());
  PrefsStore::SetPrefNumber(QString::fromLatin1(keys_.height), Height());
  PrefsStore::SetPrefNumber(QString::fromLatin1(keys_.width), Width());
}

void FloatingDisplayWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }
