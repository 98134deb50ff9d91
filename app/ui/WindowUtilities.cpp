#include "app/ui/WindowUtilities.h"

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <memory>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "app/util/TextRoutines.h"
#include "online/VersionChecker.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/ModuleState.h"
#include "platform/PictureRegistry.h"
#include "platform/Timer.h"
#include "ui/controls/WindowMenuItem.h"
#include "ui/mainwindow/RunWindow.h"

namespace GlobalMethods {

namespace {

// ---- Window order -------------------------------------------------------
// Qt does not tell the stacking order of top-level windows, so the order in
// which windows were last shown or activated stands for it.

class WindowOrder : public QObject {
 public:
  static WindowOrder& Instance() {
    static WindowOrder* order = new WindowOrder;
    return *order;
  }

  void Touch(QWidget* window) {
    Prune();
    auto it = std::find(recent_.begin(), recent_.end(), window);
    if (it != recent_.end()) recent_.erase(it);
    recent_.insert(recent_.begin(), window);
  }

  void Forget() { recent_.clear(); }

  // Position in the recency list (0 is front-most); untouched windows after all others.
  size_t Rank(const QWidget* window) const {
    for (size_t i = 0; i < recent_.size(); ++i)
      if (recent_[i].data() == window) return i;
    return recent_.size();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::WindowActivate || type == QEvent::Show) && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow()) Touch(widget);
    }
    return false;
  }

 private:
  void Prune() {
    recent_.erase(std::remove_if(recent_.begin(), recent_.end(), [](const QPointer<QWidget>& w) { return !w; }),
                  recent_.end());
  }
  std::vector<QPointer<QWidget>> recent_;
};

// Watches every window from the moment the application object exists.
void InstallWindowOrder() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(&WindowOrder::Instance());
}
Q_COREAPP_STARTUP_FUNCTION(InstallWindowOrder)

bool CountsAsWindow(const QWidget* w) {
  if (!w->isWindow() || !w->isVisible()) return false;
  switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SplashScreen:
      return false;
    default:
      return true;
  }
}

bool OnUiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// ---- The question -------------------------------------------------------

class ChoiceDialog : public platform::AlertDialog {
 public:
  ChoiceDialog(const QString& message, const QString& explanation, const QString& choiceCaption)
      : AlertDialog(QStringLiteral("ChoiceDialog"), 451, 143) {
    setWindowTitle(QStringLiteral("Error"));
    AddWarningIcon(Pictures::Get(QStringLiteral("AppIconWarning")));
    AddText(QRect(109, 14, 309, 56), 13, true, true, message);
    AddText(QRect(109, 75, 321, 31), 12, false, true, explanation);
    QPushButton* choice = AddButton(choiceCaption, 255, 109, [this] { done(ChoiceCode); });
    QPushButton* cancel = AddButton(QStringLiteral("Cancel"), 350, 109, [this] { done(CancelCode); });
    SetDefaultButton(cancel);
    // The choice is the dialog's cancel button, so Escape answers with it.
    SetCancelButton(choice);
  }
  static constexpr int CancelCode = 0;
  static constexpr int ChoiceCode = 1;
};

}  // namespace

// ---- Window menu ----------------------------------------------------------

namespace {

platform::MenuItem* WindowMenu() { return MainMenu::Menu().Find(QStringLiteral("WindowMenu")); }

struct State {
  bool WindowsAreClosing = false;
  // The Window menu's command is installed in the menu model.
  bool windowMenuCommandInstalled = false;
};
State state;
// The window order's filter stays installed on the application (it is put
// there once, when the application object is made); only its memory goes.
platform::ModuleReset reset("GlobalMethods.WindowUtilities", [] {
  state = State();
  WindowOrder::Instance().Forget();
});

// Choosing an entry reaches its Action through the one command all entries share.
void InstallWindowMenuCommand() {
  if (state.windowMenuCommandInstalled) return;
  state.windowMenuCommandInstalled = true;
  MainMenu::Menu().SetApplicationHandler(QString::fromLatin1(WindowMenuItem::ItemName), [](int index) {
    platform::MenuItem* menu = WindowMenu();
    WindowMenuItem* entry = menu ? WindowMenuItem::From(menu->Item(index)) : nullptr;
    return entry ? entry->Action() : false;
  });
}

}  // namespace

bool& WindowsAreClosing = state.WindowsAreClosing;

void AddToWindowMenu(QWidget* window) {
  platform::MenuItem* menu = WindowMenu();
  if (!window || !menu) return;
  InstallWindowMenuCommand();
  auto entry = std::make_unique<WindowMenuItem>(window);
  // A title is a name, not a caption: its "&" stays a character.
  // The unsaved-changes placeholder "[*]" is no part of the name.
  entry->Caption = StripAmpersand(window->windowTitle().remove(QStringLiteral("[*]")));
  menu->Append(std::move(entry));
  MainMenu::Menu().Changed();
}

void RemoveFromWindowMenu(QWidget* window) {
  platform::MenuItem* menu = WindowMenu();
  if (!window || !menu) return;
  for (int i = 0; i < menu->Count(); ++i) {
    WindowMenuItem* entry = WindowMenuItem::From(menu->Item(i));
    if (entry && entry->IsWindow(window)) {
      WindowMenuItem::Forget(entry);
      menu->Remove(i);
      MainMenu::Menu().Changed();
      return;
    }
  }
}

void SwitchMainTimersOff() {
  RunWindow* main = PlayListEditor;
  // While a show runs its cues go on, whichever window is in front: an
  // editor must never stall a show (nor lose its hotkeys, lights and lyrics).
  if (!main || main->ShowIsRunning) return;
  if (main->MainEventLoop) main->MainEventLoop->SetMode(platform::Timer::ModeOff);
  if (main->LightshowSender) main->LightshowSender->SetMode(platform::Timer::ModeOff);
}

// ---- Closing ----------------------------------------------------------------

std::vector<QWidget*> WindowList() {
  std::vector<QWidget*> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (CountsAsWindow(w)) windows.push_back(w);
  const WindowOrder& order = WindowOrder::Instance();
  std::stable_sort(windows.begin(), windows.end(),
                   [&order](const QWidget* a, const QWidget* b) { return order.Rank(a) < order.Rank(b); });
  return windows;
}

bool CloseAllWindows(const QWidget* spared) {
  WindowsAreClosing = true;
  // A window that let itself be closed but is still shown (one whose own
  // closing is under way) is not asked again.
  std::vector<QPointer<QWidget>> asked;
  const auto wasAsked = [&asked](const QWidget* w) {
    return std::find(asked.begin(), asked.end(), w) != asked.end();
  };
  for (;;) {
    QWidget* next = nullptr;
    // The list runs front-most first: the back-most is the last found.
    // Windows with unsaved work are asked before the rest, so that a quit
    // the user cancels there has closed nothing else yet.
    for (QWidget* w : WindowList()) {
      if (w == spared || wasAsked(w)) continue;
      if (!next || w->isWindowModified() || !next->isWindowModified()) next = w;
    }
    if (!next) return true;
    asked.emplace_back(next);
    // Each window closes through its normal path and may refuse.
    if (!next->close()) {
      WindowsAreClosing = false;
      return false;
    }
  }
}

// ---- Pop-ups ----------------------------------------------------------------

void CloseOpenPopups() {
  if (!OnUiThread()) {
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, [] { CloseOpenPopups(); }, Qt::QueuedConnection);
    return;
  }
  // As Escape does: the drag ends, nothing is dropped; a drag of list rows
  // (the playlist's) ends the same way.
  QDrag::cancel();
  platform::ListBox::EndAllDrags();
  // Each round takes the innermost away (a submenu before its menu, the list
  // of a combo box in a dialog before the dialog). A pop-up that refuses to
  // close is hidden; the bounds stop a window that opens another as it goes.
  for (int round = 0; round < 64; ++round) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) break;
    if (!popup->close()) popup->hide();
  }
  if (QWidget* grabber = QWidget::keyboardGrabber()) grabber->releaseKeyboard();
  // A modal dialog is cancelled as Escape cancels it (its Cancel, or a
  // plain reject), so that the keys go out on time and the window waiting
  // for it goes on as after a cancel. One that Escape does not close (an
  // alert with only OK) stays; it holds no keyboard.
  for (int round = 0; round < 16; ++round) {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (!modal) break;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(modal, &escape);
    if (modal && QApplication::activeModalWidget() == modal && modal->isVisible()) break;
  }
}

// ---- Question ---------------------------------------------------------------

bool showChoice(const QString& message, const QString& explanation, const QString& choiceCaption) {
  // The dialog sounds the alert when it comes up.
  ChoiceDialog dialog(message, explanation, choiceCaption);
  return platform::Dialogs::ShowModal(dialog) == ChoiceDialog::ChoiceCode;
}

// ---- Ending menu ------------------------------------------------------------

int EndingMenuRow(bool showIsRunning, int indexOfPlayingSong, int selectedRow) {
  return showIsRunning ? indexOfPlayingSong : selectedRow;
}

const std::vector<std::pair<QString, QString>>& EndingModeItems() {
  static const std::vector<std::pair<QString, QString>> items = {
      {QStringLiteral("On"), QStringLiteral("EndingStop")},
      {QStringLiteral("Off"), QStringLiteral("EndingContinue")},
      {QStringLiteral("LoopGo"), QStringLiteral("EndingLoopAndContinue")},
      {QStringLiteral("LoopStop"), QStringLiteral("EndingLoopAndStop")},
      {QStringLiteral("LoopPartialGo"), QStringLiteral("EndingPartialLoopAndContinue")},
      {QStringLiteral("LoopPartialStop"), QStringLiteral("EndingPartialLoopAndStop")},
  };
  return items;
}

QString EndingMenuItemFor(const QString& endingMode) {
  for (const auto& [mode, item] : EndingModeItems())
    if (endingMode.compare(mode, Qt::CaseInsensitive) == 0) return item;
  return QString();
}

void CheckEndingMenuIn(platform::MenuModel& menu, const platform::ListBox& playlist, int currentRow) {
  for (const auto& entry : EndingModeItems()) menu.SetChecked(entry.second, false);
  if (currentRow >= 0 && currentRow < playlist.RowCount()) {
    const QString item = EndingMenuItemFor(playlist.Cell(currentRow, 9));
    if (!item.isEmpty()) menu.SetChecked(item, true);
  }
  menu.Changed();
}

void CheckEndingMenu() {
  // The MIDI song player calls this from its own thread; menus belong to the UI thread.
  if (!OnUiThread()) {
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, [] { CheckEndingMenu(); }, Qt::QueuedConnection);
    return;
  }
  RunWindow* window = PlayListEditor.data();
  if (!window || !window->Playlist) return;
  const int row = EndingMenuRow(window->ShowIsRunning, window->IndexOfPlayingSong, window->Playlist->ListIndex());
  CheckEndingMenuIn(MainMenu::Menu(), *window->Playlist, row);
}

// ---- Window bounds ----------------------------------------------------------

int GetWindowMarginTop(const QWidget* window) {
  if (!window) return 0;
  // frameGeometry() is the whole structure, geometry() the content.
  const int margin = window->geometry().top() - window->frameGeometry().top();
  return margin > 0 ? margin : 0;
}

std::optional<QRect> FittedFrame(const QRect& frame, int marginTop, const std::vector<ScreenArea>& screens) {
  if (screens.empty()) return std::nullopt;
  const int left = frame.x(), top = frame.y();
  const int right = left + frame.width(), bottom = top + frame.height();
  bool leftOk = false, rightOk = false, topOk = false, bottomOk = false;
  for (const ScreenArea& s : screens) {
    const int al = s.available.x(), at = s.available.y() + marginTop;
    const int aw = s.available.width(), ah = s.available.height();
    // Each edge on its own: an edge passes when it lies on any screen.
    leftOk = leftOk || (al <= left && left <= al + aw);
    rightOk = rightOk || (al <= right && right <= al + aw);
    topOk = topOk || (at <= top && top <= at + ah);
    bottomOk = bottomOk || (at <= bottom && bottom <= at + ah);
  }
  if (leftOk && rightOk && topOk && bottomOk) return std::nullopt;
  const ScreenArea& main = screens.front();
  return QRect(0, main.available.y() + marginTop, main.fullWidth / 2, (main.available.height() - marginTop) / 2);
}

void FitWindowToScreens(QWidget* window) {
  if (!window) return;
  std::vector<ScreenArea> screens;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) screens.push_back({primary->availableGeometry(), primary->geometry().width()});
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary) screens.push_back({screen->availableGeometry(), screen->geometry().width()});
  if (auto fitted = FittedFrame(window->geometry(), GetWindowMarginTop(window), screens))
    window->setGeometry(*fitted);
}

// ---- Drawing ----------------------------------------------------------------

void FillGradientTopToBottom(QPainter& g, const QColor& top, const QColor& bottom, int x, int y, int width,
                             int height) {
  if (g.device()) {
    if (width == -1) width = g.device()->width() - x;
    if (height == -1) height = g.device()->height() - y;
  }
  if (width <= 0 || height <= 0) return;
  g.save();
  g.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < height; ++i) {
    const double a = static_cast<double>(i) / height;
    const double b = static_cast<double>(height - i) / height;
    const QColor colour(static_cast<int>(top.red() * b + bottom.red() * a),
                        static_cast<int>(top.green() * b + bottom.green() * a),
                        static_cast<int>(top.blue() * b + bottom.blue() * a));
    // One pixel high, from x to x + width - 1.
    g.fillRect(QRect(x, y + i, width, 1), colour);
  }
  g.restore();
}

// ---- Update check -----------------------------------------------------------

void UpdateCheck() {
  VersionChecker checker(VersionChecker::ProductIdSetting(), VersionChecker::ServerAddressSetting(),
                         Pictures::Get(QStringLiteral("AppIconSmallPict")));
  checker.CheckForNewVersion(false);
}

}  // namespace GlobalMethods
