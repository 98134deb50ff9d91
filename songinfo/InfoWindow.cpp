/*
 * Creates the pages as children of the content widget, so Qt deletes them with it; each also
 * receives the window itself.
 */
#include "songinfo/InfoWindow.h"

#include "songinfo/InfoEventsPage.h"
#include "songinfo/InfoLyricsPage.h"
#include "songinfo/InfoMidiPage.h"

InfoWindow::InfoWindow(QWidget* parent) : platform::Window(parent) {
  EventsPage = new InfoEventsPage(this, Content());
  LyricsPage = new InfoLyricsPage(this, Content());
  MidiPage = new InfoMidiPage(this, Content());
}

bool InfoWindow::RowIsLoadedSong() const { return false; }
