// The main window's quit path and its floating windows.
#include <QCoreApplication>

#include "ui/mainwindow/RunWindow.h"

void RunWindow::QuitProgram() {
  // Saving the open playlist, storing the button-view layout, closing the
  // MIDI output and the other windows come with the main window shell; for
  // now the window closes and the application quits once the event loop
  // has its turn again.
  platform::Window::SetAppQuitting(true);
  close();
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void RunWindow::TempTurnOffFloatingWindows() {
  // Closes the shown clock and next-song windows and remembers them (main window shell).
}

void RunWindow::ReinstateFloatingWindows() {
  // Shows again the floating windows TempTurnOffFloatingWindows closed (main window shell).
}
