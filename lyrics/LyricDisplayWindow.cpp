#include "lyrics/LyricDisplayWindow.h"

#include "app/Main.h"

LyricDisplayWindow::LyricDisplayWindow(QWidget* parent) : platform::Window(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  // Layout, frame from "LyricDisplayWindow", menu state and Window menu entry come with the lyrics.
  show();
}

namespace GlobalMethods {
QPointer<LyricDisplayWindow> AltLyricDisplay;
}  // namespace GlobalMethods

bool Main::LyricsSeparateWindow_Action() {
  // The window's own opening disables this command until it closes again.
  GlobalMethods::AltLyricDisplay = new LyricDisplayWindow;
  return false;
}
