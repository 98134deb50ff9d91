// The main window's lyric operations.
#include "ui/mainwindow/RunWindow.h"

void RunWindow::EditLyricsRoutine() {
  // Opens the lyrics editor on the selected row (lyrics).
}

void RunWindow::FullScreenLyrics() {
  // Switches between full-screen lyrics and the normal layout (lyrics).
}

void RunWindow::ScrollLyricsDown() {
  // Moves the lyric list one row down while manual lyric control is on (lyrics).
}

void RunWindow::ScrollLyricsUp() {
  // Moves the lyric list one row up while manual lyric control is on (lyrics).
}
