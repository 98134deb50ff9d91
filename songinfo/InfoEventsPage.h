#pragma once
// The song information window's Events page: the cue files of the row: the six files, each with Change... and Remove.
#include "songinfo/InfoPages.h"

class InfoEventsPage : public InfoPage {
 public:
  InfoEventsPage(InfoWindow* window, QWidget* content);
};
