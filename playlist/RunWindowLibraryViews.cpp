// The four built-in views of the song library.
#include "ui/mainwindow/RunWindow.h"

void RunWindow::AddEntireLibraryToPlayList() {}
void RunWindow::AddAllAudioFilesToPlaylist() {}
void RunWindow::AddAllMIDIFilesToPlaylist() {}
void RunWindow::AddTop25FilesToPlaylist() {}
