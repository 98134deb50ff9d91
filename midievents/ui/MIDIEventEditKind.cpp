// The MIDI events editor's kind: its titles, sizes, menus and the places of
// the frame's controls at its design size.
#include "app/Main.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "platform/TimelineArt.h"
#include "timeline/EditorMenus.h"

using TimelineEditor::EnableRule;

// The table is built at the first call and then shared. Kind keeps its address, so it has to stay
// a static and not become a returned copy.
const TimelineEditor::MenuTable& MIDIEventEdit::Menus() {
  using G = TimelineEditor::MenuGroup;
  static const TimelineEditor::MenuTable table = {
      {
          {"FileSave", QStringLiteral("&Save MIDI Sequence")},
          {"FileOpen", QStringLiteral("&Open MIDI Sequence")},
          {"FileNewPlaylist", QStringLiteral("&New MIDI Sequence")},
          {"FileSavePlaylistAs\u2026", QStringLiteral("Save MIDI Sequence &As\u2026")},
          {"FileOpenRecentPlaylist", QStringLiteral("Open &Recent MIDI Sequence")},
          {"FileQuit", QStringLiteral("E&xit MIDI Events Editor")},
      },
      TimelineEditor::Joined({TimelineEditor::DocumentFileStates(), TimelineEditor::SharedMenuStates(G::WhenLoaded)}),
      QStringLiteral("RecentMIDIEvent"),
      {"EditPreferences", "MIDIResetMIDIDevices", "MIDILaunchMIDIControlPanel", "LightsOpenConfig",
       "LightsSaveConfig", "AppHelp", "HelpMirrodel", "HelpLookForUpdates", "AppleAbout"},
  };
  return table;
}

const timeline::EditorKind& MIDIEventEdit::Kind() {
  using Contextual = timeline::TimeCodeListView::ContextualSelect;
  // The places tile the design size of 1055 by 566. On the left, 186 + 130 + 30 + 15 = 361, and
  // the time bar ends at 383, where the constructor puts the event heading. On the right, the
  // column at 860 is 195 wide and ends at 1055; the library runs from 383 to 383 + 161 = 544, and
  // its bar ends at 566. Moving one edge means moving its neighbours, here and in the constructor.
  static const timeline::EditorKind kind = timeline::MakeKind(
      {.title = QStringLiteral("MIDI Events Editor"), .frameKey = QStringLiteral("MidiEditWindow"),
       .designSize = {1055, 566}, .minimumSize = {820, 380}, .documentKind = QStringLiteral("MIDI sequence"),
       .menus = &Menus()},
      {.lyricsPane = {0, 0, 861, 186}, .timeBar = {0, 361, 861, 22},
       .song = {{0, 186, 861, 130}, {0, 316, 861, 30}, {0, 346, 30, 15}, {30, 346, 773, 15}, {804, 346, 57, 15},
                {804, 240}},
       // The row's messages go out at every change of the selection, not
       // again for a row that stays selected.
       .list = {.name = QStringLiteral("ListBox2"), .place = {860, 0, 195, 361}, .heading = QStringLiteral("Event"),
                .widths = QStringLiteral("50%,50%"), .focus = Qt::NoFocus, .againOnEdit = false,
                .contextualSelect = Contextual::ClearsBelowRows, .buttons = {861, 361}, .bar = {923, 361, 132, 22},
                .takesTextDrop = true},
       .library = {.name = QStringLiteral("ListBox1"), .place = {860, 383, 195, 161},
                   .heading = QStringLiteral("Saved MIDI Events"), .actionsName = QStringLiteral("MIDIEventActionButton"),
                   .focus = Qt::NoFocus, .buttons = {861, 544}, .bar = {947, 544, 108, 22},
                   .dragName = QStringLiteral("DragImage"),
                   .drag = {{1090, 89}, QSize(Pictures::kDragImageWidth, Pictures::kDragImageHeight)},
                   .dragPicture = QStringLiteral("MIDIDragImage")},
       .colourPatch = {922, 544}});
  return kind;
}

EditorTraits MIDIEventEdit::MakeTraits() {
  // A copy, so the rules added below do not pile up in the shared kind when several editors are
  // opened.
  EditorTraits traits = Kind().traits;
  // The count must equal kSubEventRows, and the names must match those given in BuildSubEventRows,
  // index from 0 included.
  for (int row = 0; row < 6; ++row) {
    const QString index = QStringLiteral("(%1)").arg(row);
    // These rules repeat the starting states set when the buttons are built: type enabled, the
    // rest disabled. They concern start-up; afterwards ShowSubEventRow sets the enabling from the
    // panel.
    traits.startupControls.push_back({QStringLiteral("EventTypeButton") + index, EnableRule::Always});
    for (const char* name : {"DestinationButton", "ChannelButton", "Parameter1Button", "Parameter2Button",
                             "MIDITestButton"})
      traits.startupControls.push_back({QString::fromUtf8(name) + index, EnableRule::Never});
  }
  return traits;
}
