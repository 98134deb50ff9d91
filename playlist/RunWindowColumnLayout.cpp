// The playlist's normal and expanded column layouts.
#include "ui/mainwindow/RunWindow.h"

void RunWindow::PlayListColumnSetup() {}
void RunWindow::ExpandPlaylistColumns() {}
