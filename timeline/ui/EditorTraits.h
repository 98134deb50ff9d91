#pragma once
// What one editor kind gives the shared frame: its titles, its stored frame,
// its sizes, its menus, its keys and the controls the start-up disables.
#include <QSize>
#include <QString>
#include <vector>

#include "timeline/EditorFrame.h"
#include "timeline/EditorMenus.h"

struct EditorTraits {
  QString title;            // the window's title
  QString frameKey;         // the preference of the stored frame
  QSize designSize;         // the size the layout's places are given at
  QSize minimumSize;
  QString documentKind;     // the document's name in the save question
  const TimelineEditor::MenuTable* menus = nullptr;
  // Its keys; none: TimelineEditor::SharedKeys.
  const TimelineEditor::KeyTable* keys = nullptr;
  // In disabling order: the parts' controls (timeline::StartupControls),
  // then the editor's own.
  std::vector<TimelineEditor::StartupControl> startupControls{};
  // The lyrics pane shows the song's lyrics, read at the opening and
  // following playback; off for an editor whose pane is its own text.
  bool songLyricsPane = true;
};
