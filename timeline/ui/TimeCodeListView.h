#pragma once
// The time-code list of a timeline editor as a view of its TimelineRows:
// the list holds no cells (it reads each one from the rows when it draws
// it) and follows the Edit each edit returns, inserting and removing just
// the rows that came and went, so that a selection stays with its rows. One selection serves both: the rows take the list's (by the
// user) and the list shows the rows' (after an edit), as one change.
//
// The time-code column is the one editable cell: the typed text stays with
// the row whose cell was edited, wherever that row stands by then (the
// follow moves the selection while the song plays, and the rows re-sort),
// and goes into the rows only when the finished entry is accepted.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QMetaObject>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "timeline/TimelineRows.h"

class ActButton;
class QKeyEvent;
class QPoint;
class QRect;
class UtilityButton;
namespace platform {
class ListBox;
class Window;
}  // namespace platform

namespace timeline {

class DocumentBinding;

class TimeCodeListView : public QObject {
  Q_OBJECT
 public:
  // The window's commands for a key while no cell is edited: true when they took it.
  class WindowKeys {
   public:
    virtual bool WindowKey(int keyCode) = 0;

   protected:
    ~WindowKeys() = default;
  };
  // The row a contextual click selects before the list's menu comes up: the
  // row under the pointer unless it is selected already; below the last row
  // nothing stays selected (ClearsBelowRows) or the selection stays as it is
  // (KeepsBelowRows).
  enum class ContextualSelect { ClearsBelowRows, KeepsBelowRows };
  // An editor's rules for its list: currentRowChanged comes at every change
  // of the selection (after the rows took it), with `againOnEdit` also when
  // an edit asks for the current row again (the selection cleared and set
  // to the same rows); what a contextual click selects before menuAsked;
  // with `takesTextDrop` text dropped on the list raises textDropped (the
  // text is not used), else the list takes no drop.
  struct Wiring {
    bool againOnEdit = true;
    ContextualSelect contextualSelect = ContextualSelect::ClearsBelowRows;
    bool takesTextDrop = false;
  };

  // The rows shown are those `rowsOwner` holds at the time (none before the
  // editor binds its rows); `keys` take the keys no cell editing keeps.
  TimeCodeListView(const DocumentBinding& rowsOwner, WindowKeys& keys, QObject* parent = nullptr);
  ~TimeCodeListView() override;
  TimeCodeListView(const TimeCodeListView&) = delete;
  TimeCodeListView& operator=(const TimeCodeListView&) = delete;

  // Makes `list` the view of the rows (nothing happens for the list already
  // attached): its cells come from the rows, its time-code column is
  // editable and its cell events and keys come here.
  void Attach(platform::ListBox* list);
  // The time-code list as every editor builds it, attached: `columns`
  // columns (the schema's), headed `eventHeading` and "Timecode" at
  // `widths`, placed at `place` in `window` (anchored top, right and
  // bottom), several rows selectable, rows of 20 pixels at 13 points. The
  // editor wires its selection and focus.
  platform::ListBox* Build(platform::Window& window, const QString& name, const QRect& place, int columns,
                           const QString& eventHeading, const QString& widths);
  // The two buttons under the time-code list, at `at`: "Add Event to
  // Timecode List" (30 x 22, disabled until a library event is chosen) and
  // "Timecode List Actions" (31 x 22) beside it, anchored right and bottom,
  // taking no focus; their clicks raise addClicked and menuAsked.
  struct Buttons {
    UtilityButton* add = nullptr;
    ActButton* actions = nullptr;
  };
  Buttons BuildButtons(platform::Window& window, const QPoint& at);
  platform::ListBox* List() const;
  // The selection's reports, the contextual click and the drop, as the editor's rules say.
  void Wire(Wiring wiring);

  // Shows an edit of the rows: the rows that came and went as the edit
  // tells them (every row drawn again with `force`, even when the edit
  // changed none), then the rows' selection as one change. True when the
  // list raised its change.
  bool ShowRows(const Edit& edit, bool force);
  // currentRowChanged again when the edit asks for it and the list raised
  // no change of its own.
  void RunCurrentRowAgain(const Edit& edit, bool listChanged);
  // The rows take the list's selection (by the user).
  void TakeSelection();
  // ---- the list's pop-up menu, built anew at each use
  enum class MenuCommand { Add, Cut, Copy, Paste, Delete };
  struct MenuItem {
    QString caption, picture;
    MenuCommand command;
    bool operator==(const MenuItem&) const = default;
  };
  // `addCaption` (the library's event at the playhead) while a library event
  // is selected; Cut, Copy and Delete while rows are selected; Paste while
  // the window has a clipboard.
  static std::vector<MenuItem> MenuItems(const QString& addCaption, bool libraryEventSelected, bool rowSelected,
                                         bool hasClipboard);
  // Pops the items up at the pointer: the chosen one's command, none when dismissed.
  static std::optional<MenuCommand> ShowMenu(const std::vector<MenuItem>& items);

  // ---- the time-code cell
  // The edited row's time code when its cell got the focus.
  const QString& PreviousTimeCode() const { return previousTimeCode_; }
  bool CellHasBeenEdited() const { return cellHasBeenEdited_; }
  void CellGotFocus(int row, int column);
  void CellTextChange(int row, int column);
  // Not editing: the window's keys. Editing: true for the keys that stay
  // with the cell (digits, ":", backspace, tab, return and the arrows).
  bool KeyDown(QKeyEvent& key);
  // The finished entry: accepted, it goes into the rows; refused, the alert
  // sound and the cell shows the rows' time code again.
  void CellAction(int row, int column);
  void CellLostFocus(int row, int column);

 signals:
  // The list's selection changed (the rows hold it now), or an edit asked
  // for the current row again: the editor handles the current row.
  void currentRowChanged();
  // A contextual click (after its selection) or the actions button: the list's menu.
  void menuAsked();
  // The add button under the list.
  void addClicked();
  // Text dropped on a list that takes drops.
  void textDropped();
  // The rows took the list's selection (the edit it was): the markers and the Edit items follow.
  void selectionTaken(const timeline::Edit& edit);
  // A typed time code was accepted: the edit is to be shown and followed.
  void timeCodeEdited(const timeline::TimelineRows::CellEditResult& result);
  // The cell editing ended (the keys go back to the window).
  void editingEnded();
  // Text set into another cell through the list: the edit of the rows.
  void cellSet(const timeline::Edit& edit);

 private:
  int TimeCodeColumn() const;
  QString SourceCell(int row, int column) const;
  void SetSourceCell(int row, int column, const QString& text);
  void Detach();
  TimelineRows* Rows() const;
  // A change of the list's selection: the rows take it, then currentRowChanged.
  void SelectionChanged();

  const DocumentBinding& rowsOwner_;
  WindowKeys& keys_;
  bool wired_ = false;
  QMetaObject::Connection selectionWired_;  // the selection's reports of an editor without againOnEdit
  QPointer<platform::ListBox> list_;
  const TimelineRows* shownRows_ = nullptr;  // the rows the list shows
  quint64 stamp_ = 0;                        // their EditStamp when last shown
  int selectionChanges_ = 0;    // the list's changes of its selection so far
  // While ShowRows puts the rows' selection into the list: how many rows it selects.
  std::optional<int> showingRowsSelection_;
  bool againOnEdit_ = true;

  std::optional<quint64> editedRow_;  // the row key of the cell being edited
  std::optional<QString> typed_;      // the text typed into it, not yet taken
  QString editedText_;
  QString previousTimeCode_;
  bool cellHasBeenEdited_ = false;
};

}  // namespace timeline
