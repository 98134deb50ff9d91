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
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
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
      {shared.TimeCodeList, layout.list.name},
      {shared.AddToTimeCodeListButton, QStringLiteral("AddToTimeCodeListButton")},
      {shared.TimeCodeListActionButton, QStringLiteral("TimeCodeListActionButton")},
      {shared.TimeCodeListBar, QStringLiteral("MIDIEdiorToolbarFiller11")},
      {shared.MarkerColorButton, QStringLiteral("MarkerColorButton")},
  };
  for (const auto& [control, name] : placed) {
    ASSERT_NE(control, nullptr) << name.toStdString();
    EXPECT_EQ(editor->Control(name), control) << name.toStdString();
  }
  EXPECT_EQ(editor->EventTrack1, editor->SongPart().Track());
  EXPECT_EQ(editor->TimeCodeList, editor->TimeCodeView().List());

  const EnableRule addRule = layout.HasLibrary() ? EnableRule::WhenLibraryEventSelected : EnableRule::Always;
  const auto add = std::find_if(sharedRules.begin(), sharedRules.end(),
                                [](const auto& c) { return c.name == QStringLiteral("AddToTimeCodeListButton"); });
  ASSERT_NE(add, sharedRules.end());
  EXPECT_EQ(add->rule, addRule);

  if (!layout.HasLibrary()) {
    EXPECT_EQ(shared.LibraryList, nullptr);
    EXPECT_EQ(shared.CreateEventButton, nullptr);
    EXPECT_EQ(shared.LibraryActionButton, nullptr);
    EXPECT_EQ(shared.DragImage, nullptr);
    return;
  }
  const std::pair<const QWidget*, QString> library[] = {
      {shared.LibraryList, layout.library.name},
      {shared.CreateEventButton, QStringLiteral("AddMIDIEventButton")},
      {shared.LibraryActionButton, layout.library.actionsName},
      {shared.LibraryBar, QStringLiteral("MIDIEdiorToolbarFiller1")},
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

// What an editor's kind says of its list and its colour patch, as the user
// meets it: a list takes dropped text only where its kind says so, and a
// colour chosen on the patch is every editor's next marker colour, whether
// the editor hears the choice or not.
template <class Editor>
void ExpectDropAndColourAsItsKindSays(bool takesDrop) {
  auto editor = std::make_unique<Editor>();
  SCOPED_TRACE(editor->Traits().title.toStdString());
  EXPECT_EQ(editor->TimeCodeList->AcceptTextDrop(), takesDrop);
  EXPECT_EQ(static_cast<bool>(editor->TimeCodeList->DropObject), takesDrop);
  for (const int colour : {5, 0, 11}) {
    editor->MarkerColorButton->MarkerColorChanged(colour);
    EXPECT_EQ(editor->SelectedMarkerColor, colour);
  }
}

TEST(EditorKinds, EachListTakesDropsAsItsKindSaysAndTheChosenColourIsTheNextMarkers) {
  ExpectDropAndColourAsItsKindSays<MIDIEventEdit>(true);
  ExpectDropAndColourAsItsKindSays<Window1>(true);
  ExpectDropAndColourAsItsKindSays<HotkeyEventEdit>(true);
  ExpectDropAndColourAsItsKindSays<LyricEdit>(false);
}

TEST(EditorKinds, TheLightEditorsSharedControlsCarryItsObjectNames) {
  auto editor = std::make_unique<Window1>();
  ASSERT_NE(editor->TimeCodeList, nullptr);
  EXPECT_EQ(editor->Control(QStringLiteral("TimeCodeList")), editor->TimeCodeList);
  ASSERT_NE(editor->LibraryList, nullptr);
  EXPECT_EQ(editor->Control(QStringLiteral("SavedScenesList")), editor->LibraryList);
  ASSERT_NE(editor->LibraryActionButton, nullptr);
  EXPECT_EQ(editor->Control(QStringLiteral("SceneActionButton")), editor->LibraryActionButton);
  ASSERT_NE(editor->DragImage, nullptr);
  EXPECT_EQ(editor->Control(QStringLiteral("SceneDragImage")), editor->DragImage);
  // Its list is placed under its own name only.
  EXPECT_EQ(editor->Control(QStringLiteral("ListBox2")), nullptr);
}

}  // namespace
