// Adding song files to the open playlist and removing songs from it.
#include "ui/mainwindow/RunWindow.h"

void RunWindow::OpenSongToPlayList(const platform::FolderItem&) {}
bool RunWindow::IsFileMIDI() const { return false; }
void RunWindow::AddToPlaylist() {}
void RunWindow::AddFolderToPlayList() {}
void RunWindow::RemoveFromPlaylist() {}
