#include "lyrics/LyricDisplayWindow.h"

LyricDisplayWindow::LyricDisplayWindow(QWidget* parent) : platform::Window(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  // Layout, frame from "LyricDisplayWindow", menu state and Window menu entry come with the lyrics.
  show();
}

namespace GlobalMethods {
QPointer<LyricDisplayWindow> AltLyricDisplay;
}  // namespace GlobalMethods
