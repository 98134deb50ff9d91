#pragma once
// What an editor gives the frame of its own: its time-code list, the event
// it places on the time line (and the colour its drag drops), its add command, the keys its key table
// keeps for itself, its steps of the window's opening, activation,
// closing and menu enabling, and the steps after an event of its library
// was saved. The frame asks the panel it was given and tells
// its editor of its moments through it, one hook a moment, and in no other
// way; an editor overrides nothing of the frame.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;
namespace platform {
class FolderItem;
class ListBox;
}

namespace timeline {

class EditorPanel {
 public:
  virtual ~EditorPanel() = default;
  // The time-code list whose rows the follow selects; none: only the lyrics follow.
  virtual platform::ListBox* TimeCodeListBox() const = 0;
  // The cells of the event being placed on the time line (the marker id,
  // time code and seconds are written by the rows); none when no event is
  // ready to be placed.
  virtual std::optional<std::vector<QString>> PlacedEventRow() const = 0;
  // The marker colour of the library event a drag drops on the marker
  // track; none when no event is ready to be placed (the frame then raises
  // eventNotPlaced).
  virtual std::optional<int> PlacedEventColour() const { return std::nullopt; }
  // Whether an event of the library is selected (start-up enabling).
  virtual bool LibraryEventSelected() const { return false; }
  // Whether the add command is open to the keys, and the add itself: the
  // event at the playhead (replacing the rows within the tolerance when asked).
  virtual bool AddButtonEnabled() const = 0;
  virtual void AddEventToList(bool replace) = 0;
  // A tick of the follow timer the editor follows in a way of its own (the
  // lyrics' follow, the light show's performance playback): true when it
  // did; the frame's follow then leaves the tick alone. An editor that adds
  // a step to the frame's follow takes the tick and runs the frame's follow
  // (TimelineEditorWindow::FollowTick) as one of its steps.
  virtual bool OwnFollowTick() { return false; }
  // The editor holds its list's selection (the lyrics, while locked): the
  // start of play leaves it as it is.
  virtual bool SelectionHeld() const { return false; }
  // A key the editor's key table gives the editor itself: whether it took it.
  virtual bool OwnKey(int keyCode) {
    (void)keyCode;
    return false;
  }

  // ---- the window's life ----
  // Before the frame's opening: false when the editor cannot open (it
  // closes itself), and the frame's opening is left out.
  virtual bool Opening() { return true; }
  // After the frame's opening, activation and closing.
  virtual void Opened() {}
  virtual void Activated() {}
  virtual void Closed() {}
  // Once the frame's question before unsaved work is dropped let the close go
  // on: false keeps the window open.
  virtual bool MayClose() { return true; }
  // After the frame's menu enabling: the editor's own items.
  virtual void EnableOwnMenuItems() {}
  // The start-up's end, for each control its kind gives the rule
  // EnableRule::ByEditor: enabled as the editor's own rule says, or left.
  virtual void EnableAfterStartup(QWidget& control) { (void)control; }

  // ---- the transport and the placing ----
  // The player stopped, once the list shows the stop's row.
  virtual void PlayerStopped() {}
  // An event was asked for but no row could be built for it (PlacedEventRow
  // gave none): the editor may tell the user why.
  virtual void EventNotPlaced() {}

  // ---- an event of the library saved (TimelineEditorWindow::EventSaved) ----
  // The library's list filled again from its folder.
  virtual void RefillLibrary() {}
  // The event was saved over an older one of its name: the rows of the open
  // document that place it are offered the new event (asked, then shown) ...
  virtual void UpdateEventInTimeCodeList(const platform::FolderItem& eventFile) { (void)eventFile; }
  // ... and then, whatever the answer there, every saved sequence, given the
  // saved event's row (asked; the files that could not be updated reported).
  virtual void UpdateEventInAllSavedSequences(const QStringList& eventRow) { (void)eventRow; }
};

}  // namespace timeline
