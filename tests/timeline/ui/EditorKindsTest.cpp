// The four editor kinds' tables as the one builder reads them: every control
// the start-up disables is one the editor placed, and the shared controls an
// editor inherits are the ones placed under the kind's names (the light
// editor's own names reach the same controls).
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "hotkeys/ui/HotkeyEventEdit.h"
#include "lighting/ui/LightShowEditor.h"
#include "lyrics/ui/LyricEdit.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "platform/Canvas.h"
#include "platform/ListBox.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/EditorLayout.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/ZoomButton.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

using TimelineEditor::EnableRule;

template <class Editor>
void ExpectPlacedAsItsKindSays(const timeline::EditorKind& kind) {
  SCOPED_TRACE(kind.traits.title.toStdString());
  auto editor = std::make_unique<Editor>();
  // The parts' rules come first in the editor's list; a rule for a control
  // that is not there would be skipped without a word.
  const auto& sharedRules = kind.traits.startupControls;
  const auto allRules = Editor::MakeTraits().startupControls;
  ASSERT_GE(allRules.size(), sharedRules.size());
  for (size_t i = 0; i < sharedRules.size(); ++i) {
    EXPECT_EQ(allRules[i].name, sharedRules[i].name);
    EXPECT_NE(editor->Control(sharedRules[i].name), nullptr) << sharedRules[i].name.toStdString();
  }

  const timeline::EditorControls& shared = *editor;
  const timeline::EditorLayout& layout = kind.layout;
  const std::pair<const QWidget*, QString> placed[] = {
      {shared.WaveformCanvas1, QStringLiteral("WaveformCanvas1")},
      {shared.EventTrack1, QStringLiteral("EventTrack1")},
      {shared.PlayButton, QStringLiteral("PlayButton")},
      {shared.ScrollBar1, QStringLiteral("ScrollBar1")},
      {shared.ZoomButton1, QStringLiteral("ZoomButton1")},
      {shared.ListBox2, layout.list.name},
      {shared.AddToTimeCodeListButton, QStringLiteral("AddToTimeCodeListButton")},
      {shared.TimeCodeListActionButton, QStringLiteral("TimeCodeListActionButton")},
      {shared.MIDIEdiorToolbarFiller11, QStringLiteral("MIDIEdiorToolbarFiller11")},
      {shared.MarkerColorButton, QStringLiteral("MarkerColorButton")},
  };
  for (const auto& [control, name] : placed) {
    ASSERT_NE(control, nullptr) << name.toStdString();
    EXPECT_EQ(editor->Control(name), control) << name.toStdString();
  }
  EXPECT_EQ(editor->EventTrack1, editor->SongPart().Track());
  EXPECT_EQ(editor->ListBox2, editor->TimeCodeView().List());

  const EnableRule addRule = layout.HasLibrary() ? EnableRule::WhenLibraryEventSelected : EnableRule::Always;
  const auto add = std::find_if(sharedRules.begin(), sharedRules.end(),
                                [](const auto& c) { return c.name == QStringLiteral("AddToTimeCodeListButton"); });
  ASSERT_NE(add, sharedRules.end());
  EXPECT_EQ(add->rule, addRule);

  if (!layout.HasLibrary()) {
    EXPECT_EQ(shared.ListBox1, nullptr);
    EXPECT_EQ(shared.AddMIDIEventButton, nullptr);
    EXPECT_EQ(shared.MIDIEventActionButton, nullptr);
    EXPECT_EQ(shared.DragImage, nullptr);
    return;
  }
  const std::pair<const QWidget*, QString> library[] = {
      {shared.ListBox1, layout.library.name},
      {shared.AddMIDIEventButton, QStringLiteral("AddMIDIEventButton")},
      {shared.MIDIEventActionButton, layout.library.actionsName},
      {shared.MIDIEdiorToolbarFiller1, QStringLiteral("MIDIEdiorToolbarFiller1")},
      {shared.DragImage, layout.library.dragName},
  };
  for (const auto& [control, name] : library) {
    ASSERT_NE(control, nullptr) << name.toStdString();
    EXPECT_EQ(editor->Control(name), control) << name.toStdString();
  }
  // The drag's picture rests hidden until a drag shows it.
  EXPECT_TRUE(shared.DragImage->isHidden());
}

TEST(EditorKinds, EachEditorPlacesTheControlsItsKindNamesAndItsStartUpDisables) {
  ExpectPlacedAsItsKindSays<MIDIEventEdit>(MIDIEventEdit::Kind());
  ExpectPlacedAsItsKindSays<Window1>(Window1::Kind());
  ExpectPlacedAsItsKindSays<HotkeyEventEdit>(HotkeyEventEdit::Kind());
  ExpectPlacedAsItsKindSays<LyricEdit>(LyricEdit::Kind());
}

TEST(EditorKinds, TheLightEditorsOwnNamesReachTheSharedControls) {
  auto editor = std::make_unique<Window1>();
  EXPECT_EQ(editor->TimeCodeList, editor->ListBox2);
  EXPECT_EQ(editor->Control(QStringLiteral("TimeCodeList")), editor->TimeCodeList);
  EXPECT_EQ(editor->SavedScenesList, editor->ListBox1);
  EXPECT_EQ(editor->Control(QStringLiteral("SavedScenesList")), editor->SavedScenesList);
  EXPECT_EQ(editor->SceneActionButton, editor->MIDIEventActionButton);
  EXPECT_EQ(editor->Control(QStringLiteral("SceneActionButton")), editor->SceneActionButton);
  EXPECT_EQ(editor->SceneDragImage, editor->DragImage);
  EXPECT_EQ(editor->Control(QStringLiteral("SceneDragImage")), editor->SceneDragImage);
  // Its list is placed under its own name only.
  EXPECT_EQ(editor->Control(QStringLiteral("ListBox2")), nullptr);
}

}  // namespace
