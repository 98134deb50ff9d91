#include "preferences/PreferencesWindow.h"

#include <QPointer>

PreferencesWindow::PreferencesWindow(QWidget* parent) : platform::Window(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  // The six pages, the menu states while in front and the write on closing come with the preferences.
}

PreferencesWindow* PreferencesWindow::Shared() {
  static QPointer<PreferencesWindow> window;
  if (!window) window = new PreferencesWindow;
  return window;
}
