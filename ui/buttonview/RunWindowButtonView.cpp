// Switching the main window between the playlist and the button view, and paging.
#include "ui/mainwindow/RunWindow.h"

void RunWindow::ShowButtonView() {
  // Hides the playlist list and shows the button view (button view).
}

void RunWindow::ShowPlaylistView() {
  // Hides the button view and shows the playlist list (button view).
}

void RunWindow::HandlePageUpKeypress() {
  // Turns to the previous page of the shown view (button view).
}

void RunWindow::HandlePageDownKeypress() {
  // Turns to the next page of the shown view (button view).
}
