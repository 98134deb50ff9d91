#include "ui/controls/ClockWindow.h"

#include <QPointer>

ClockWindow::ClockWindow(QWidget* parent) : platform::Window(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  setWindowFlag(Qt::Tool, true);
  // The clock, its frame preferences and its closing come with the auxiliary displays.
}

ClockWindow* ClockWindow::Shared() {
  static QPointer<ClockWindow> window;
  if (!window) window = new ClockWindow;
  return window;
}
