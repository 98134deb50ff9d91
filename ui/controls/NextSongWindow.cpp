#include "ui/controls/NextSongWindow.h"

#include <QPointer>

NextSongWindow::NextSongWindow(QWidget* parent) : platform::Window(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  setWindowFlag(Qt::Tool, true);
  // The next-song display, its frame preferences and its closing come with the auxiliary displays.
}

NextSongWindow* NextSongWindow::Shared() {
  static QPointer<NextSongWindow> window;
  if (!window) window = new NextSongWindow;
  return window;
}
