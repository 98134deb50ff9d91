// The four editor kinds' traits and the places of their parts' controls,
// at each kind's design size. Only what differs between the editors stands
// here; the builder (EditorControls::BuildControls) does the rest alike.
#include "platform/TimelineArt.h"
#include "timeline/EditorMenus.h"
#include "timeline/ui/EditorLayout.h"

namespace timeline {

namespace {

using Contextual = TimeCodeListView::ContextualSelect;

// The traits with the start-up rules of the layout's controls.
EditorKind Kind(EditorTraits traits, EditorLayout layout) {
  traits.startupControls = StartupControls(layout);
  return {std::move(traits), std::move(layout)};
}

const QSize kDragImage(Pictures::kDragImageWidth, Pictures::kDragImageHeight);

}  // namespace

const EditorKind& MidiEventsKind() {
  static const EditorKind kind = Kind(
      {.title = QStringLiteral("MIDI Events Editor"), .frameKey = QStringLiteral("MidiEditWindow"),
       .designSize = {1055, 566}, .minimumSize = {820, 380}, .documentKind = QStringLiteral("MIDI sequence"),
       .menus = &TimelineEditor::MIDIEventEditorMenus()},
      {.lyricsPane = {0, 0, 861, 186}, .timeBar = {0, 361, 861, 22},
       .song = {{0, 186, 861, 130}, {0, 316, 861, 30}, {0, 346, 30, 15}, {30, 346, 773, 15}, {804, 346, 57, 15},
                {804, 240}},
       // The row's messages go out at every change of the selection, not
       // again for a row that stays selected.
       .list = {QStringLiteral("ListBox2"), {860, 0, 195, 361}, QStringLiteral("Event"), QStringLiteral("50%,50%"),
                Qt::NoFocus, false, Contextual::ClearsBelowRows, {861, 361}, {923, 361, 132, 22}},
       .library = {QStringLiteral("ListBox1"), {860, 383, 195, 161}, QStringLiteral("Saved MIDI Events"),
                   QStringLiteral("MIDIEventActionButton"), Qt::NoFocus, {861, 544}, {947, 544, 108, 22},
                   QStringLiteral("DragImage"), {{1090, 89}, kDragImage}, QStringLiteral("MIDIDragImage")},
       .colourPatch = {922, 544}});
  return kind;
}

const EditorKind& LightShowKind() {
  static const EditorKind kind = Kind(
      // The light editor's questions break the line inside the kind: "...to
      // this light" / "show before quitting?".
      {.title = QStringLiteral("Lightshow Editor"), .frameKey = QStringLiteral("LightShowWindow"),
       .designSize = {1280, 724}, .minimumSize = {1196, 441}, .documentKind = QStringLiteral("light\nshow"),
       .menus = &TimelineEditor::LightShowEditorMenus()},
      {.lyricsPane = {0, 0, 1085, 283}, .timeBar = {0, 458, 1085, 22},
       .timeBarName = QStringLiteral("LightshowEditorToolbarFiller"),
       .song = {{0, 283, 1085, 130}, {0, 413, 1085, 30}, {0, 443, 30, 15}, {30, 443, 998, 15}, {1028, 443, 57, 15},
                {1028, 337}},
       // The rows take the list's selection before the preview reads it.
       .list = {QStringLiteral("TimeCodeList"), {1084, 0, 196, 458}, QStringLiteral("Scene"),
                QStringLiteral("50%,50%"), Qt::NoFocus, false, Contextual::ClearsBelowRows, {1084, 458},
                {1145, 458, 135, 22}},
       // The scene is dragged from beside the strips' labels.
       .library = {QStringLiteral("SavedScenesList"), {1084, 480, 196, 222}, QStringLiteral("Saved Scenes"),
                   QStringLiteral("SceneActionButton"), Qt::NoFocus, {1084, 702}, {1170, 702, 110, 22},
                   QStringLiteral("SceneDragImage"), {8, 647, 37, 37}, QStringLiteral("LightShowDragImage")},
       .colourPatch = {1145, 702}});
  return kind;
}

const EditorKind& HotkeyKind() {
  static const EditorKind kind = Kind(
      // Its menus are the hotkey editor's own (HotkeyEventEdit::Menus).
      {.title = QStringLiteral("Hotkey Events Editor"), .frameKey = QStringLiteral("HotkeyEditWindow"),
       .designSize = {1034, 616}, .minimumSize = {910, 376}, .documentKind = QStringLiteral("hotkey sequence")},
      {.lyricsPane = {0, 0, 840, 242}, .timeBar = {0, 417, 840, 22},
       .song = {{0, 242, 840, 130}, {0, 372, 840, 30}, {0, 402, 30, 15}, {30, 402, 753, 15}, {783, 402, 57, 15},
                {783, 296}},
       // The time code whole at this font (half the width cuts its
       // milliseconds). The lists are reached by a click and by the start-up
       // focus: their arrow keys move the selection (and so send), other keys
       // go to the window's commands. The current row's handling runs for
       // every change of the selection, by the user or by the code.
       .list = {QStringLiteral("ListBox2"), {839, 0, 195, 417}, QStringLiteral("Event"), QStringLiteral("42%,58%"),
                Qt::ClickFocus, true, Contextual::ClearsBelowRows, {840, 417}, {902, 417, 132, 22}},
       .library = {QStringLiteral("ListBox1"), {839, 439, 195, 155}, QStringLiteral("Saved Hotkeys"),
                   QStringLiteral("MIDIEventActionButton"), Qt::ClickFocus, {840, 594}, {926, 594, 108, 22},
                   QStringLiteral("DragImage"), {{1053, 105}, kDragImage}, QStringLiteral("MIDIDragImage")},
       .colourPatch = {901, 594}});
  return kind;
}

const EditorKind& LyricsKind() {
  static const EditorKind kind = Kind(
      // Its pane is its own lyric field, and its menus its own (LyricEdit::Menus).
      {.title = QStringLiteral("Lyrics Editor"), .frameKey = QStringLiteral("LyricEditWindow"),
       .designSize = {890, 586}, .minimumSize = {825, 250}, .documentKind = QStringLiteral("lyrics"),
       .songLyricsPane = false},
      {.song = {{0, 389, 777, 130}, {0, 519, 777, 30}, {0, 549, 30, 15}, {30, 549, 689, 15}, {720, 549, 57, 15},
                {720, 443}},
       // No library: the list is the lyric list, every change of its
       // selection handled; a contextual click below the rows keeps it.
       .list = {QStringLiteral("ListBox2"), {776, 0, 114, 564}, QStringLiteral("Lyrics"),
                QStringLiteral("0%,100%,0%,0%,0%"), Qt::ClickFocus, true, Contextual::KeepsBelowRows, {777, 564},
                {864, 564, 26, 22}},
       .colourPatch = {838, 564}});
  return kind;
}

}  // namespace timeline
