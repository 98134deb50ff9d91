#pragma once
// What one editor kind gives the shared frame: its titles, its stored frame,
// its sizes, its menus and the controls the start-up disables.
#include <QSize>
#include <QString>
#include <vector>

#include "timeline/EditorFrame.h"
#include "timeline/EditorMenus.h"

struct EditorTraits {
  QString title;            // "MIDI Events Editor"
  QString frameKey;         // the preference of the stored frame, "MidiEditWindow"
  QSize designSize;         // 1055 x 566
  QSize minimumSize;        // 820 x 380
  QString documentKind;     // "MIDI sequence", in the save question
  const TimelineEditor::MenuTable* menus = nullptr;
  // In disabling order: the parts' controls (timeline::StartupControls),
  // then the editor's own.
  std::vector<TimelineEditor::StartupControl> startupControls{};
  // The lyrics pane shows the song's lyrics, read at the opening and
  // following playback; off for an editor whose pane is its own text.
  bool songLyricsPane = true;
};
