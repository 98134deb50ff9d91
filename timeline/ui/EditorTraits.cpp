/*
 * Pairs the object names of an event editor's controls with the rule by which each is enabled once
 * the start-up has disabled them.
 */
#include "timeline/ui/EditorTraits.h"

std::vector<TimelineEditor::StartupControl> EditorTraits::EventEditorControls() {
  using TimelineEditor::EnableRule;
  // The strings must match the names the controls are placed under: LibraryPanel, for one, places
  // its plus button as AddMIDIEventButton and its colour patch as MarkerColorButton.
  return {
      {QStringLiteral("ListBox1"), EnableRule::Always},
      {QStringLiteral("ListBox2"), EnableRule::Always},
      {QStringLiteral("AddToTimeCodeListButton"), EnableRule::WhenLibraryEventSelected},
      {QStringLiteral("TimeCodeListActionButton"), EnableRule::Always},
      {QStringLiteral("AddMIDIEventButton"), EnableRule::Always},
      {QStringLiteral("MIDIEventActionButton"), EnableRule::Always},
      {QStringLiteral("MarkerColorButton"), EnableRule::Always},
      {QStringLiteral("EventTrack1"), EnableRule::Always},
      {QStringLiteral("PlayButton"), EnableRule::Always},
      {QStringLiteral("ScrollBar1"), EnableRule::WhenPictureAndZoomed},
      {QStringLiteral("ZoomButton1"), EnableRule::WhenPicture},
  };
}
