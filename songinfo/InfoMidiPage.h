#pragma once
// The song information window's Midi page: the per-channel MIDI settings of a MIDI song, written back when the page is left and when the window closes, which also renders the song again.
#include "songinfo/InfoPages.h"

class InfoMidiPage : public InfoPage {
 public:
  InfoMidiPage(InfoWindow* window, QWidget* content);
  // Writes the page's settings into the edited row (after a user change).
  void SaveMIDISettings();
};
