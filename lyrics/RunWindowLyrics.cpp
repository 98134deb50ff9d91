// The main window's lyric operations.
#include "ui/mainwindow/RunWindow.h"

void RunWindowLyrics::EditLyricsRoutine() {
  // Opens the lyrics editor on the selected row (lyrics).
}

void RunWindowLyrics::FullScreenLyrics() {
  // Switches between full-screen lyrics and the normal layout (lyrics).
}

void RunWindowLyrics::ScrollLyricsDown() {
  // Moves the lyric list one row down while manual lyric control is on (lyrics).
}

void RunWindowLyrics::ScrollLyricsUp() {
  // Moves the lyric list one row up while manual lyric control is on (lyrics).
}
