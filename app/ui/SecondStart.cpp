#include "app/ui/SecondStart.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include "app/GlobalState.h"
#include "app/ui/AlertWindows.h"
#include "platform/FolderItem.h"
#include "platform/KeySender.h"
#include "ui/mainwindow/RunWindow.h"

namespace SecondStart {

namespace {

void BringToFront(QWidget& window) {
  if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
  // A window manager that keeps the focus from a program the user did not
  // click is asked as a pager would ask it, by the key sender's raise (on
  // its own thread: it waits for the window manager's answer).
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  const quintptr id = window.winId();
  platform::KeySender::Post([id](platform::KeySender& sender) -> std::function<void()> {
    sender.ActivateSelf(id);
    return {};
  });
}

}  // namespace

void Answer(const QStringList& files) {
  RunWindow* window = GlobalMethods::PlayListEditor;
  QWidget* front = QApplication::activeModalWidget();
  if (!front) front = window;
  if (front) BringToFront(*front);
  for (const QString& path : files) {
    const platform::FolderItem file(path);
    const QString big = QStringLiteral("\u201c%1\u201d was not opened.").arg(file.Name());
    if (!window) {
      ShowStageNotice(big, QStringLiteral("Quorvane is still starting. Open it again once the main window is up."));
      continue;
    }
    const QString whyNot = window->OpenHandedPlaylist(file);
    if (!whyNot.isEmpty()) ShowStageNotice(big, whyNot);
  }
}

void TellNoAnswer(qint64 pid) {
  ShowAlertAndWait(QStringLiteral("Quorvane is already running."),
                   QStringLiteral("Another copy of Quorvane (process %1) uses these settings and did not answer. "
                                  "Switch to it, or quit it, before starting Quorvane again.")
                       .arg(pid));
}

}  // namespace SecondStart
