// The playlist's context menu.
#include "ui/mainwindow/RunWindow.h"

void RunWindow::SetupPlayListContextualMenu() {}
