/*
 * Applies an editor's menu table to its window and turns menu commands into calls or signals. The
 * constructor registers the handlers; the File ones go to the document binding, the shared ones to
 * EditorCommands, and the Edit ones become signals. The list's pop-up menu emits those same
 * signals, so a cut or paste has one path whichever menu it came from. The menu bar is shared
 * between windows, so the Edit items are written only while this window is in front, and
 * RestoreEditItems hands them back afterwards.
 */
#include "timeline/ui/FrameMenus.h"

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/RecentList.h"
#include "midi/MIDIPlayer.h"
#include "platform/MenuModel.h"
#include "platform/widgets/Window.h"
#include "timeline/EditorMenus.h"
#include "timeline/TimelineView.h"
#include "timeline/ui/DocumentBinding.h"
#include "timeline/ui/EditorHost.h"
#include "timeline/ui/MarkerTrackLink.h"
#include "timeline/ui/TimeCodeListView.h"

namespace timeline {

FrameMenus::FrameMenus(platform::Window& window, const TimelineEditor::MenuTable* table, DocumentBinding& binding,
                       const MarkerTrackLink& markers, EditorCommands* commands, const Facts& facts)
    : window_(window), table_(table), binding_(binding), markers_(markers), commands_(commands), facts_(facts) {
  AddSharedHandlers();
  // A table without recent documents is an editor without documents of its
  // own: it answers the File and Edit commands itself.
  if (table_ && !table_->recentPrefix.isEmpty()) AddDocumentHandlers();
}

void FrameMenus::AddSharedHandlers() {
  // The commands the editor shares with the main window run the main window's.
  if (table_)
    for (const char* item : table_->mainWindowCommands) {
      const QString name = QString::fromUtf8(item);
      // The name is captured by value because the handler runs long after the loop's variable is
      // gone. Without an EditorCommands the handler returns false, unlike the device file and
      // instrument handlers below, which return true even when they had nothing to call.
      window_.AddMenuHandler(name,
                             [this, name](int index) { return commands_ && commands_->MainWindowCommand(name, index); });
    }
  window_.AddMenuHandler(QStringLiteral("FileQuit"), [this](int) { return FileQuit_Action(); });
  window_.AddMenuHandler(QStringLiteral("LightsNewDeviceFile"), [this](int) {
    if (commands_) commands_->NewDeviceFile(window_.Width());
    return true;
  });
  window_.AddMenuHandler(QStringLiteral("LightsOpenDeviceFile"), [this](int) {
    if (commands_) commands_->OpenDeviceFile(window_.Width());
    return true;
  });
  window_.AddMenuHandler(QStringLiteral("MIDIRemoveInstruments"), [this](int) {
    if (commands_) commands_->OpenMIDITrackTool();
    return true;
  });
  // Only the notes: the main window's command also resets the controllers.
  window_.AddMenuHandler(QStringLiteral("MIDISendAllNotesOff"), [](int) {
    MIDIPlayer::SendAllMIDINotesOff();
    return true;
  });
}

void FrameMenus::AddDocumentHandlers() {
  window_.AddMenuHandler(QStringLiteral("FileSave"), [this](int) { return FileSave_Action(); });
  window_.AddMenuHandler(QStringLiteral("FileSavePlaylistAs\u2026"), [this](int) { return FileSavePlaylistAs_Action(); });
  window_.AddMenuHandler(QStringLiteral("FileOpen"), [this](int) { return FileOpen_Action(); });
  window_.AddMenuHandler(QStringLiteral("OpenRecentMenu"), [this](int index) { return OpenRecentMenu_Action(index); });
  window_.AddMenuHandler(QStringLiteral("FileNewPlaylist"), [this](int) { return FileNewPlaylist_Action(); });
  // The Edit menu works on the selected markers and the window's clipboard;
  // a paste lands at the song player's position, to the millisecond.
  window_.AddMenuHandler(QStringLiteral("EditCut"), [this](int) {
    emit cutAsked();
    return true;
  });
  window_.AddMenuHandler(QStringLiteral("EditCopy"), [this](int) {
    emit copyAsked();
    return true;
  });
  window_.AddMenuHandler(QStringLiteral("EditPaste"), [this](int) {
    // The position is read when the command runs, not when the handler is registered, so the paste
    // follows the playhead.
    emit pasteAsked(ToMillisecond(facts_.PlayheadPosition()));
    return true;
  });
  window_.AddMenuHandler(QStringLiteral("EditClear"), [this](int) {
    emit removeAsked();
    return true;
  });
}

bool FrameMenus::FileSave_Action() {
  // Returns true whatever came of the save; Save As, Open, Open Recent and New pass on the
  // binding's own result instead.
  binding_.Save();
  return true;
}

bool FrameMenus::FileSavePlaylistAs_Action() { return binding_.SaveAs(); }

bool FrameMenus::FileOpen_Action() { return binding_.Open(); }

bool FrameMenus::OpenRecentMenu_Action(int index) { return binding_.OpenRecent(index); }

bool FrameMenus::FileNewPlaylist_Action() { return binding_.New(); }

bool FrameMenus::FileQuit_Action() {
  window_.close();
  return true;
}

void FrameMenus::SetupMenus() {
  if (!table_) return;
  platform::MenuModel& menu = MainMenu::Menu();
  // The captions are written before the application is looked up, so they are set even when App()
  // gives none.
  TimelineEditor::SetCaptions(menu, *table_);
  Main* app = App();
  if (!app) return;
  // A false result ends the set-up here: the recent list is not filled and Changed() is not
  // called.
  if (!TimelineEditor::WriteMenuStates(*app, *table_, binding_.NeedsSaving(), facts_.WaveBuilding())) {
    // While the song's picture is built only some states are new; the items
    // (and their keys) follow them now all the same, not at the next menu opening.
    MenuEnabling::EnableMenuItems(&window_);
    return;
  }
  platform::MenuItem* recent = menu.Find(QStringLiteral("FileOpenRecentPlaylist"));
  // Filled before the enabling below, so that the enabling and the Changed() after it already see
  // the new entries.
  if (recent && !table_->recentPrefix.isEmpty()) RecentList::Fill(*recent, table_->recentPrefix);
  MenuEnabling::EnableMenuItems(&window_);
  menu.Changed();
}

void FrameMenus::EnableItems() {
  if (!table_ || !App()) return;
  // The table's enabling comes first and the Edit items are then set from the selection and the
  // clipboard; the other way round, the table's pass could overwrite them. The menu bar is not
  // told, as false is passed.
  TimelineEditor::EnableMenuItems(MainMenu::Menu(), *App(), *table_);
  RefreshEditItems(false);
}

void FrameMenus::RefreshEditItems(bool announce) {
  // Another window may own the shared menu bar at this moment. A selection changing in an editor
  // behind it must not alter the items that window shows.
  if (!table_ || MenuEnabling::FrontWindow() != &window_) return;
  const TimelineEditor::EditFacts facts{facts_.RowsSelected(), markers_.HasClipboardContents()};
  platform::MenuModel& menu = MainMenu::Menu();
  // The order of the operands matters: EnableEditItems runs in either case, and `announce` only
  // decides whether a change is reported. Nothing is reported when no item changed.
  if (TimelineEditor::EnableEditItems(menu, facts) && announce) menu.Changed();
}

void FrameMenus::RestoreEditItems() {
  // Unlike RefreshEditItems this does not ask for the front window, since it is called when the
  // editor has already left the front or is closing.
  if (table_ && TimelineEditor::RestoreEditItems(MainMenu::Menu())) MainMenu::Menu().Changed();
}

void FrameMenus::ShowEventListMenu(const QString& addCaption, bool libraryEventSelected) {
  using Command = TimeCodeListView::MenuCommand;
  // Read once, before the menu opens, so the items offered reflect the clipboard and selection as
  // they were at the click.
  const bool clipboard = markers_.Clipboard() != nullptr;
  const std::vector<TimeCodeListView::MenuItem> items =
      TimeCodeListView::MenuItems(addCaption, libraryEventSelected, facts_.RowsSelected(), clipboard);
  // The track drawn again before and after the menu.
  emit trackRedrawAsked();
  const std::optional<Command> chosen = TimeCodeListView::ShowMenu(items);
  emit trackRedrawAsked();
  if (!chosen) return;
  switch (*chosen) {
    // The key is read after the menu has closed, so what counts is whether it is held when the
    // item is chosen, not when the menu was opened.
    case Command::Add: emit addAsked(MenuEnabling::KeyIsDown(Qt::Key_Control)); break;
    case Command::Cut: emit cutAsked(); break;
    case Command::Copy: emit copyAsked(); break;
    case Command::Paste: emit pasteAsked(ToMillisecond(facts_.PlayheadPosition())); break;
    case Command::Delete: emit removeAsked(); break;
  }
}

}  // namespace timeline
