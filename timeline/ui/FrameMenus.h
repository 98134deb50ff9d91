#pragma once
// The menus of a timeline editor's window: the shared menu bar as the editor
// has it while it is in front (its File captions, the menu states it writes,
// the enabling, the Edit items that follow the selection and the clipboard),
// the menu commands the window answers, and the time-code list's pop-up
// menu. What each editor's menus are is its table (timeline/EditorMenus);
// this part applies the table to the window.
#include <QObject>
#include <QString>

namespace platform {
class Window;
}
namespace TimelineEditor {
struct MenuTable;
}

namespace timeline {

class DocumentBinding;
class EditorCommands;
class MarkerTrackLink;

class FrameMenus : public QObject {
  Q_OBJECT
 public:
  // What the menus ask of the window.
  class Facts {
   public:
    // True while the wave picture is built: the menus write only their first group.
    virtual bool WaveBuilding() const = 0;
    virtual bool RowsSelected() const = 0;       // a row of the time-code list is selected
    virtual double PlayheadPosition() const = 0;  // the song player's position, seconds

   protected:
    ~Facts() = default;
  };
  // `table`: the editor's menus (none: nothing is written or enabled);
  // `commands`: the main window's (none: they do nothing). The window answers
  // the commands it shares with the main window, Quit and All Notes Off
  // (an editor adds the commands it forwards elsewhere); with documents of its own
  // (its table keeps a recent list) also the File commands over them and the
  // Edit commands over its markers.
  FrameMenus(platform::Window& window, const TimelineEditor::MenuTable* table, DocumentBinding& binding,
             const MarkerTrackLink& markers, EditorCommands* commands, const Facts& facts);

  // On every activation and once the wave picture is complete: the File
  // captions, the states the table writes, the recent documents (while not
  // loading) and the enabling.
  void SetupMenus();
  // The window's menu-enabling event: the items follow their states, then
  // the Edit items.
  void EnableItems();
  // The Edit items follow the selection and the clipboard while the editor
  // is in front; `announce`: the menu bar is told.
  void RefreshEditItems(bool announce = true);
  // The editor left the front or closed: the Edit items as the menu bar made them.
  void RestoreEditItems();

  // The time-code list's pop-up menu, built anew at each use: `addCaption`
  // (the library's event at the playhead, offered while `libraryEventSelected`;
  // Command held replaces), Cut, Copy and Delete while rows are selected,
  // Paste at the playhead while the clipboard holds events.
  void ShowEventListMenu(const QString& addCaption, bool libraryEventSelected);

  // The File commands: the document binding's, one question before unsaved
  // work is dropped; Quit closes the window (which asks as it closes).
  bool FileSave_Action();
  bool FileSavePlaylistAs_Action();
  bool FileOpen_Action();
  bool OpenRecentMenu_Action(int index);
  bool FileNewPlaylist_Action();
  bool FileQuit_Action();

 signals:
  // The window's commands on its rows, from the Edit menu and the list's menu.
  void addAsked(bool replace);  // the library's event at the playhead
  void cutAsked();
  void copyAsked();
  void removeAsked();
  void pasteAsked(double time);  // at a time, to the millisecond
  void trackRedrawAsked();       // before and after the list's menu

 private:
  void AddSharedHandlers();
  void AddDocumentHandlers();

  platform::Window& window_;
  const TimelineEditor::MenuTable* table_;
  DocumentBinding& binding_;
  const MarkerTrackLink& markers_;
  EditorCommands* commands_;
  const Facts& facts_;
};

}  // namespace timeline
