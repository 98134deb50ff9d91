// The playlist library list: the library views and the playlist files.
#include "ui/mainwindow/RunWindow.h"

void RunWindow::FillPlayListLibrary() {}
void RunWindow::HandlePlaylistLibraryContextualMenu() {}
