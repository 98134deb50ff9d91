#pragma once
// The main window's facet of the lyrics: the lyric pane, full-screen lyrics
// and the lyric commands.
#include <QString>

#include "engine/RunWindowShowEngine.h"

class RunWindowLyrics : public RunWindowShowEngine {
 public:
  using RunWindowShowEngine::RunWindowShowEngine;

  QString CurrentLyric;
  bool ManualLyricsControl = false;
  // Full-screen lyrics state the layout reads (the lyrics switch sets them).
  bool LyricsFullScreen = false;
  bool ShowHeaderWithFullScreenLyrics = true;
  bool ChangingLyricDisplaySize = false;

  void EditLyricsRoutine();
  void FullScreenLyrics();
  void ScrollLyricsDown();
  void ScrollLyricsUp();
};
