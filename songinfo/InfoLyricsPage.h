#pragma once
// The song information window's Lyrics page: the lyric and chord sources and the sample of the song's lyric screens.
#include "songinfo/InfoPages.h"

class InfoLyricsPage : public InfoPage {
 public:
  InfoLyricsPage(InfoWindow* window, QWidget* content);
  // Has the lyric sample redraw itself fully (every tab change).
  void RedrawSample();
};
