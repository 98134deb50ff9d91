// The lyrics editor's kind: its titles, sizes, menus, keys and the places of
// the frame's controls at its design size.
#include "app/Main.h"
#include "lyrics/ui/LyricEdit.h"
#include "platform/Keys.h"
#include "timeline/EditorMenus.h"

using TimelineEditor::EnableRule;

const TimelineEditor::MenuTable& LyricEdit::Menus() {
  using TimelineEditor::MenuState;
  using G = TimelineEditor::MenuGroup;
  const auto S = [](const char* item, bool Main::*state, bool value) { return MenuState{item, state, G::Always, value}; };
  // Every state is a constant, written at each activation, whatever the rows.
  static const TimelineEditor::MenuTable table = {
      {
          {"FileSave", QStringLiteral("&Save Play List")},
          {"FileOpen", QStringLiteral("&Open Play List")},
          {"FileNewPlaylist", QStringLiteral("&New Play List")},
          {"FileSavePlaylistAs\u2026", QStringLiteral("Save Play List &As\u2026")},
          {"FileOpenRecentPlaylist", QStringLiteral("Open &Recent Play List")},
          {"FileQuit", QStringLiteral("E&xit Lyric Editor")},
      },
      TimelineEditor::Joined({
          {
              S("FileMenu", &Main::FileMenuMenuState, true),
              S("FileSave", &Main::FileSaveMenuState, false),
              S("FileSavePlaylistAs\u2026", &Main::FileSavePlaylistAsMenuState, false),
              S("FileNewPlaylist", &Main::NewMenuState, false),
              S("FileOpenRecentPlaylist", &Main::OpenRecentMenuState, false),
              S("FileOpen", &Main::OpenPlaylistMenuState, false),
              S("FileQuit", &Main::QuitMenuState, true),
          },
          TimelineEditor::SharedMenuStates(G::Always),
          {
              S("", &Main::OpenRecentArrayMenuState, false),
          },
      }),
      // No recent documents of its own: the playlists' entries stay, disabled.
      QString(),
      {"EditPreferences", "MIDIResetMIDIDevices", "MIDILaunchMIDIControlPanel", "LightsOpenConfig",
       "LightsSaveConfig", "AppHelp", "HelpMirrodel", "HelpLookForUpdates", "AppleAbout"},
  };
  return table;
}

const std::vector<const char*>& LyricEdit::MenuCommands() {
  static const std::vector<const char*> items = {
      "EditClear",        "EditCopy",          "EditCut",           "EditPaste",
      "EditPreferences",  "AppleAbout",        "AppHelp",           "HelpMirrodel",
      "HelpLookForUpdates", "LightsNewDeviceFile", "LightsOpenDeviceFile", "LightsOpenConfig",
      "LightsSaveConfig", "MIDIRemoveInstruments", "MIDISendAllNotesOff", "MIDIResetMIDIDevices",
      "MIDILaunchMIDIControlPanel", "FileQuit",
  };
  return items;
}

const TimelineEditor::KeyTable& LyricEdit::Keys() {
  namespace K = platform::Keys;
  using TimelineEditor::KeyCommand;
  static const TimelineEditor::KeyTable keys = {
      {K::Backspace, KeyCommand::RemoveSelected},
      {K::Delete, KeyCommand::RemoveSelected},
      {K::Left, KeyCommand::NudgeLeft},
      {K::Right, KeyCommand::NudgeRight},
  };
  return keys;
}

const timeline::EditorKind& LyricEdit::Kind() {
  using Contextual = timeline::TimeCodeListView::ContextualSelect;
  static const timeline::EditorKind kind = timeline::MakeKind(
      // Its pane is its own lyric field.
      {.title = QStringLiteral("Lyrics Editor"), .frameKey = QStringLiteral("LyricEditWindow"),
       .designSize = {890, 586}, .minimumSize = {825, 250}, .documentKind = QStringLiteral("lyrics"),
       .menus = &Menus(), .keys = &Keys(), .songLyricsPane = false},
      {.song = {{0, 389, 777, 130}, {0, 519, 777, 30}, {0, 549, 30, 15}, {30, 549, 689, 15}, {720, 549, 57, 15},
                {720, 443}},
       // No library: the list is the lyric list, every change of its
       // selection handled; a contextual click below the rows keeps it.
       .list = {.name = QStringLiteral("ListBox2"), .place = {776, 0, 114, 564}, .heading = QStringLiteral("Lyrics"),
                .widths = QStringLiteral("0%,100%,0%,0%,0%"), .focus = Qt::ClickFocus, .againOnEdit = true,
                .contextualSelect = Contextual::KeepsBelowRows, .buttons = {777, 564}, .bar = {864, 564, 26, 22}},
       .colourPatch = {838, 564}});
  return kind;
}

EditorTraits LyricEdit::MakeTraits() {
  EditorTraits traits = Kind().traits;
  // Disabled while the wave picture is built (the field stays enabled).
  traits.startupControls.insert(traits.startupControls.end(), {
      // The style toolbar as one: it switches its controls together
      // (EnableAfterStartup).
      {QStringLiteral("LyricStyleToolbar"), EnableRule::ByEditor},
  });
  return traits;
}
