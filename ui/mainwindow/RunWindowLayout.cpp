// Placing the main window's controls for its size.
#include "ui/mainwindow/RunWindow.h"

void RunWindow::SetupControlPositions() {}
