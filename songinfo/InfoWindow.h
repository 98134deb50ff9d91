#pragma once
// The song information window: the facts of the selected playlist row's song
// and its per-song settings, on four pages (General, Events, Lyrics, MIDI).
#include "platform/FolderItem.h"
#include "platform/Window.h"

class InfoEventsPage;
class InfoLyricsPage;
class InfoMidiPage;

class InfoWindow : public platform::Window {
  Q_OBJECT
 public:
  explicit InfoWindow(QWidget* parent = nullptr);

  InfoEventsPage* EventsPage = nullptr;
  InfoLyricsPage* LyricsPage = nullptr;
  InfoMidiPage* MidiPage = nullptr;

  // Shared by the pages (the window's opening sets f; the pages the rest).
  platform::FolderItem f;           // the song's file, when the row's reference yields one
  bool LyricDisplayOpened = false;  // the lyric sample has been set up
  bool VisitedMIDIPage = false;     // the MIDI page has been shown
  int LastDisplayedTab = 0;         // the page shown before the current one

  // The main playlist's row the window edits: the row selected when it was
  // opened (the window is modal, but during a show the selection moves on).
  int EditedRow = -1;
  // True while the opening fills the controls: nothing is written then.
  bool Opening = true;
  // The edited row is the song the main window has loaded (its player and
  // hidden cue lists hold this song), so they may be updated from it.
  bool RowIsLoadedSong() const;
};
