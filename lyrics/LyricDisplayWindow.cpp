#include "lyrics/LyricDisplayWindow.h"

#include "app/Main.h"
#include "platform/ModuleState.h"

LyricDisplayWindow::LyricDisplayWindow(QWidget* parent) : platform::Window(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  // Layout, frame from "LyricDisplayWindow", menu state and Window menu entry come with the lyrics.
  show();
}

namespace GlobalMethods {
namespace {
struct State {
  QPointer<LyricDisplayWindow> AltLyricDisplay;
};
State state;
// Each command opens a new window, which closes itself; only the pointer goes.
platform::ModuleReset reset("GlobalMethods.LyricDisplayWindow", [] { state = State(); });
}  // namespace
QPointer<LyricDisplayWindow>& AltLyricDisplay = state.AltLyricDisplay;
}  // namespace GlobalMethods

bool Main::LyricsSeparateWindow_Action() {
  // The window's own opening disables this command until it closes again.
  GlobalMethods::AltLyricDisplay = new LyricDisplayWindow;
  return false;
}
