// The light-show editor's kind: its titles, sizes, menus, keys and the
// places of the frame's controls at its design size.
#include "app/Main.h"
#include "lighting/ui/LightShowEditor.h"
#include "platform/Keys.h"
#include "timeline/EditorMenus.h"

const TimelineEditor::MenuTable& Window1::Menus() {
  using G = TimelineEditor::MenuGroup;
  // Every state is written at each activation; Save Configuration stays
  // available (the editor saves its strips).
  static const TimelineEditor::MenuTable table = {
      {
          {"FileSave", QStringLiteral("&Save Lightshow")},
          {"FileOpen", QStringLiteral("&Open Lightshow")},
          {"FileNewPlaylist", QStringLiteral("&New Light Show")},
          {"FileSavePlaylistAs\u2026", QStringLiteral("Save Light Show &As\u2026")},
          {"FileOpenRecentPlaylist", QStringLiteral("Open &Recent Lightshow")},
          {"FileQuit", QStringLiteral("E&xit Lightshow Editor")},
      },
      TimelineEditor::Joined({TimelineEditor::DocumentFileStates(), TimelineEditor::SharedMenuStates(G::Always, true)}),
      QStringLiteral("RecentLightshow"),
      {"EditPreferences", "MIDIResetMIDIDevices", "MIDILaunchMIDIControlPanel", "AppHelp", "HelpMirrodel",
       "HelpLookForUpdates", "AppleAbout", "FileReconnectFootController"},
  };
  return table;
}

const TimelineEditor::KeyTable& Window1::Keys() {
  namespace K = platform::Keys;
  using TimelineEditor::KeyCommand;
  using W = TimelineEditor::KeyBinding::WithoutAdd;
  static const TimelineEditor::KeyTable keys = {
      {K::Space, KeyCommand::EditorsOwn},
      // Without a selected scene Return is not the editor's.
      {K::Return, KeyCommand::AddEvent, true, W::NotTaken},
      {K::Down, KeyCommand::EditorsOwn},
      {K::Up, KeyCommand::EditorsOwn},
      {'z', KeyCommand::PlayPause},
      {'Z', KeyCommand::PlayPause},
      {'/', KeyCommand::PlayPause},
      {K::Backspace, KeyCommand::RemoveSelected},
      {K::Delete, KeyCommand::RemoveSelected},
      {K::Left, KeyCommand::NudgeLeft},
      {K::Right, KeyCommand::NudgeRight},
  };
  return keys;
}

const timeline::EditorKind& Window1::Kind() {
  using Contextual = timeline::TimeCodeListView::ContextualSelect;
  static const timeline::EditorKind kind = timeline::MakeKind(
      // The editor's questions break the line inside the kind: "...to this
      // light" / "show before quitting?".
      {.title = QStringLiteral("Lightshow Editor"), .frameKey = QStringLiteral("LightShowWindow"),
       .designSize = {1280, 724}, .minimumSize = {1196, 441}, .documentKind = QStringLiteral("light\nshow"),
       .menus = &Menus(), .keys = &Keys()},
      {.lyricsPane = {0, 0, 1085, 283}, .timeBar = {0, 458, 1085, 22},
       .timeBarName = QStringLiteral("LightshowEditorToolbarFiller"),
       .song = {{0, 283, 1085, 130}, {0, 413, 1085, 30}, {0, 443, 30, 15}, {30, 443, 998, 15}, {1028, 443, 57, 15},
                {1028, 337}},
       // The rows take the list's selection before the preview reads it.
       .list = {.name = QStringLiteral("TimeCodeList"), .place = {1084, 0, 196, 458},
                .heading = QStringLiteral("Scene"), .widths = QStringLiteral("50%,50%"), .focus = Qt::NoFocus,
                .againOnEdit = false, .contextualSelect = Contextual::ClearsBelowRows, .buttons = {1084, 458},
                .bar = {1145, 458, 135, 22}, .takesTextDrop = true},
       // The scene is dragged from beside the strips' labels.
       .library = {.name = QStringLiteral("SavedScenesList"), .place = {1084, 480, 196, 222},
                   .heading = QStringLiteral("Saved Scenes"), .actionsName = QStringLiteral("SceneActionButton"),
                   .focus = Qt::NoFocus, .buttons = {1084, 702}, .bar = {1170, 702, 110, 22},
                   .dragName = QStringLiteral("SceneDragImage"), .drag = {8, 647, 37, 37},
                   .dragPicture = QStringLiteral("LightShowDragImage")},
       .colourPatch = {1145, 702}});
  return kind;
}

EditorTraits Window1::MakeTraits() {
  EditorTraits traits = Kind().traits;
  // The strips stay off through the start-up; its end enables them by their
  // own rule, a channel's sliders only with a device (EnableAfterStartup).
  for (int i = 0; i < kStrips; ++i)
    for (const char* name : {"ChannelSlider", "SpeedSlider", "AddressButton", "DeviceButton", "NameField"})
      traits.startupControls.push_back(
          {QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i), TimelineEditor::EnableRule::ByEditor});
  return traits;
}
