// The hotkey editor's kind: its titles, sizes, menus and the places of the
// frame's controls at its design size.
#include "app/Main.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "platform/TimelineArt.h"
#include "timeline/EditorMenus.h"

using TimelineEditor::EnableRule;

const TimelineEditor::MenuTable& HotkeyEventEdit::Menus() {
  using G = TimelineEditor::MenuGroup;
  // Every state is written at each activation.
  static const TimelineEditor::MenuTable table = {
      {
          {"FileSave", QStringLiteral("&Save Hotkey Sequence")},
          {"FileOpen", QStringLiteral("&Open Hotkey Sequence")},
          {"FileNewPlaylist", QStringLiteral("&New Hotkey Sequence")},
          {"FileSavePlaylistAs\u2026", QStringLiteral("Save Hotkey Sequence &As\u2026")},
          {"FileOpenRecentPlaylist", QStringLiteral("Open &Recent Hotkey Sequence")},
          {"FileQuit", QStringLiteral("E&xit Hotkey Events Editor")},
      },
      TimelineEditor::Joined({TimelineEditor::DocumentFileStates(), TimelineEditor::SharedMenuStates(G::Always)}),
      QStringLiteral("RecentHotkeyEvent"),
      {"EditPreferences", "MIDIResetMIDIDevices", "MIDILaunchMIDIControlPanel", "LightsOpenConfig",
       "LightsSaveConfig", "AppHelp", "HelpMirrodel", "HelpLookForUpdates", "AppleAbout"},
  };
  return table;
}

const timeline::EditorKind& HotkeyEventEdit::Kind() {
  using Contextual = timeline::TimeCodeListView::ContextualSelect;
  static const timeline::EditorKind kind = timeline::MakeKind(
      {.title = QStringLiteral("Hotkey Events Editor"), .frameKey = QStringLiteral("HotkeyEditWindow"),
       .designSize = {1034, 616}, .minimumSize = {910, 376}, .documentKind = QStringLiteral("hotkey sequence"),
       .menus = &Menus()},
      {.lyricsPane = {0, 0, 840, 242}, .timeBar = {0, 417, 840, 22},
       .song = {{0, 242, 840, 130}, {0, 372, 840, 30}, {0, 402, 30, 15}, {30, 402, 753, 15}, {783, 402, 57, 15},
                {783, 296}},
       // The time code whole at this font (half the width cuts its
       // milliseconds). The lists are reached by a click and by the start-up
       // focus: their arrow keys move the selection (and so send), other keys
       // go to the window's commands. The current row's handling runs for
       // every change of the selection, by the user or by the code.
       .list = {.name = QStringLiteral("ListBox2"), .place = {839, 0, 195, 417}, .heading = QStringLiteral("Event"),
                .widths = QStringLiteral("42%,58%"), .focus = Qt::ClickFocus, .againOnEdit = true,
                .contextualSelect = Contextual::ClearsBelowRows, .buttons = {840, 417}, .bar = {902, 417, 132, 22},
                .takesTextDrop = true},
       .library = {.name = QStringLiteral("ListBox1"), .place = {839, 439, 195, 155},
                   .heading = QStringLiteral("Saved Hotkeys"), .actionsName = QStringLiteral("MIDIEventActionButton"),
                   .focus = Qt::ClickFocus, .buttons = {840, 594}, .bar = {926, 594, 108, 22},
                   .dragName = QStringLiteral("DragImage"),
                   .drag = {{1053, 105}, QSize(Pictures::kDragImageWidth, Pictures::kDragImageHeight)},
                   .dragPicture = QStringLiteral("MIDIDragImage")},
       .colourPatch = {901, 594}});
  return kind;
}

EditorTraits HotkeyEventEdit::MakeTraits() {
  EditorTraits traits = Kind().traits;
  traits.startupControls.insert(traits.startupControls.end(), {
      {QStringLiteral("HotkeyButton"), EnableRule::Always},
      {QStringLiteral("ApplicationButton"), EnableRule::Always},
      {QStringLiteral("ReturnWhenDoneButton"), EnableRule::Always},
      {QStringLiteral("WindowTitleButton"), EnableRule::Always},
      // Disabled while the song loads; afterwards only the strip's own rule enables it.
      {QStringLiteral("TestButton"), EnableRule::Never},
  });
  return traits;
}
