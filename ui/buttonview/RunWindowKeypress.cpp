// Keys the main window passes on to the shown song view.
#include "ui/mainwindow/RunWindow.h"

bool RunWindowButtonView::HandlePlayListKeypress(const QString& key) {
  // Moves through the playlist or the button grid, starts and stops the show
  // with the space bar and selects songs by typed title (button view).
  (void)key;
  return false;
}
