// The main window coming to the front and leaving it, keys no control took,
// size changes, and the floating windows taken off the screen meanwhile.
#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "engine/ui/SongVolumePopups.h"
#include "platform/Keys.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/Timer.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/ClockWindow.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

void SetCaption(platform::MenuModel& menu, const QString& item, const QString& caption) {
  if (platform::MenuItem* i = menu.Find(item)) i->Caption = caption;
}

}  // namespace

// A window that never went through the opening has no show to take back:
// activation and size changes leave it as its design placed it.
void RunWindow::Event_Activate() {
  if (!WindowIsOpen) return;
  WindowIsActive = true;

  // The editors give some File items captions of their own.
  platform::MenuModel& menu = MainMenu::Menu();
  SetCaption(menu, QStringLiteral("FileSave"), QStringLiteral("&Save Play List"));
  SetCaption(menu, QStringLiteral("FileOpen"), QStringLiteral("&Open Play List"));
  SetCaption(menu, QStringLiteral("FileNewPlaylist"), QStringLiteral("&New Play List"));
  SetCaption(menu, QStringLiteral("FileSavePlaylistAs\u2026"), QStringLiteral("Save Play List &As\u2026"));
  SetCaption(menu, QStringLiteral("FileOpenRecentPlaylist"), QStringLiteral("Open &Recent Play List"));
  SetCaption(menu, QStringLiteral("FileQuit"), QStringLiteral("Quit"));
  if (platform::MenuItem* quit = menu.Find(QStringLiteral("FileQuit")))
    quit->Shortcut = QKeySequence(Qt::CTRL | Qt::Key_Q);
  menu.Changed();

  ActivateAppropriateButtons();
  ActivateAppropriateMenus();
  ReinstateFloatingWindows();
  Playlist->setFocus();
  MainEventLoop->SetPeriod(ShowIsRunning ? GetEventCheckingPeriodBasedonEventLists() : 200);
  MainEventLoop->SetMode(platform::Timer::ModeMultiple);
}

void RunWindow::Event_Deactivate() {
  if (!WindowIsOpen) return;
  PrefsStore::SetPrefWindow(QStringLiteral("RunWindow"), this);
  // Opening a song's volume or tuning pop-up leaves the floating windows up.
  if ((VolumeControlWindow && VolumeControlWindow->isVisible()) ||
      (TuningControlWindow && TuningControlWindow->isVisible()))
    return;
  // On X11 the focus passes through "no window" on its way between two of our
  // windows; where it lands is known once the events of the switch are in.
  QTimer::singleShot(0, this, [this] { DeactivationSettled(); });
}

void RunWindow::DeactivationSettled() {
  QWidget* now = QApplication::activeWindow();
  if (now == this || isActiveWindow()) return;  // came straight back
  // Another application in front (none of our windows active) leaves the
  // floating windows up: a hotkey cue brings one forward in the middle of a
  // show, and nothing brings the main window back until the show is over.
  if (!now) return;
  // Another of our own windows takes them off; a click on a floating window,
  // which never takes the focus, or a pop-up of ours does not.
  if (qobject_cast<FloatingDisplayWindow*>(now) || now->windowType() == Qt::Popup) return;
  TempTurnOffFloatingWindows();
}

bool RunWindow::Event_KeyDown(const QString& key) {
  if (PlayListNameIsBeingEdited) return false;
  return HandlePlayListKeypress(key);
}

bool RunWindow::PassKeyToWindow(const QKeyEvent& event) {
  const int code = platform::Keys::KeyCode(event);
  const QString key = code > 0 ? QString(QChar(code)) : event.text();
  return !key.isEmpty() && Event_KeyDown(key);
}

bool RunWindow::SongViewHasTheKeys() const {
  const QWidget* focus = QApplication::focusWidget();
  if (Playlist && Playlist->isVisible() && focus && focus == Playlist->View()) return true;
  return ShowingButtonView && (!focus || focus == this || focus == ButtonViewCanvas1);
}

// The toolkit moves the focus on Tab before any key handler sees it; in the
// song view Tab is a key of the window's own, as every other key is.
bool RunWindow::focusNextPrevChild(bool next) {
  if (next && !PlayListNameIsBeingEdited && SongViewHasTheKeys()) {
    Event_KeyDown(QString(QChar(platform::Keys::Tab)));
    return true;
  }
  return platform::Window::focusNextPrevChild(next);
}

void RunWindow::keyPressEvent(QKeyEvent* event) {
  const bool handled = PassKeyToWindow(*event);
  if (handled)
    event->accept();
  else
    platform::Window::keyPressEvent(event);
}

void RunWindow::Event_Resizing() {
  if (!WindowIsOpen) return;
  SetupControlPositions();
}

void RunWindow::Event_Resized() {
  if (!WindowIsOpen) return;
  SetupControlPositions();
}

void RunWindow::UpdateSystemActivity() {}

void RunWindow::TempTurnOffFloatingWindows() {
  if (ShowClock) {
    if (ClockWindow* clock = ClockWindow::Existing()) clock->CloseTemporarily();
    TempHideClock = true;
    ShowClock = false;
  }
  if (ShowNextSongDisplay) {
    if (NextSongWindow* next = NextSongWindow::Existing()) next->CloseTemporarily();
    TempHideNextSongDisplay = true;
    ShowNextSongDisplay = false;
  }
}

void RunWindow::ReinstateFloatingWindows() {
  if (TempHideClock) {
    TempHideClock = false;
    ClockWindow::Shared()->show();
    MainMenu::Menu().SetChecked(QStringLiteral("FileShowClock"), true);
  }
  if (TempHideNextSongDisplay) {
    TempHideNextSongDisplay = false;
    NextSongWindow::Shared()->show();
    MainMenu::Menu().SetChecked(QStringLiteral("FileShowNextSong"), true);
  }
}
