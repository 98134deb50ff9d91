#include "preferences/PreferencesWindow.h"

#include <QPointer>

#include "platform/ModuleState.h"

PreferencesWindow::PreferencesWindow(QWidget* parent) : platform::Window(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  // The six pages, the menu states while in front and the write on closing come with the preferences.
}

namespace {
QPointer<PreferencesWindow> shared;
// The shared window is the module's own: a fresh start has none.
platform::ModuleReset reset("PreferencesWindow", [] {
  delete shared.data();
  shared = nullptr;
});
}  // namespace

PreferencesWindow* PreferencesWindow::Shared() {
  if (!shared) shared = new PreferencesWindow;
  return shared;
}
