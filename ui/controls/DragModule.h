#pragma once
// Drop feedback for rows dragged from the playlist onto the playlist
// library: the floating song picture under the pointer, scrolling the
// library near its ends, the library row that would take the drop, and the
// drop itself when the button turns out to be up.
//
// Linux has no drag-tracking handlers: a tracked list's window reports
// Qt's own drag and mouse events to TrackDrag (messages 3, moved inside the
// window, and 4, left the window), with the pointer in window coordinates
// and whether the mouse button is still down.
#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <functional>

class QWidget;

namespace DragModule {

// The main window's side of the drag: its state and controls.
class DropFeedback {
 public:
  virtual ~DropFeedback() = default;

  bool IsDragging = false;       // a row drag from the playlist is under way
  bool IsDragInListbox = false;  // the pointer is over the library list
  int RowToTakeDrop = -1;        // library row that would take the drop

  // The library list: bounds in window coordinates, scrolling, rows.
  virtual QRect LibraryBounds() const = 0;
  virtual int LibraryScrollPosition() const = 0;
  virtual void SetLibraryScrollPosition(int row) = 0;
  virtual int LibraryRowCount() const = 0;
  virtual int LibrarySelectedRow() const = 0;
  // Repaints column 0 of `row`, of every row when row is -1.
  virtual void RepaintLibraryColumn0(int row) = 0;
  // The library row under the pointer or -1; the row that can take a drop or -1.
  virtual int RowMouseOver() = 0;
  virtual int CalculateRowToTakeDrop() = 0;
  // Adds the selected playlist rows to the playlist of RowToTakeDrop.
  virtual void SongDroppedOnPlayList() = 0;
  // The floating drag picture (NoteDragImage).
  virtual QSize DragImageSize() const = 0;
  virtual void SetDragImage(const QPixmap& picture) = 0;
  virtual void MoveDragImage(QPoint topLeft) = 0;
  virtual void HideDragImage() = 0;
  // Removes the window's drag highlight (pointer left the window).
  virtual void HideDragHilite() {}
};

constexpr int kMessageInWindow = 3;
constexpr int kMessageLeaveWindow = 4;

// Library list geometry the scrolling uses.
constexpr int kLibraryHeaderHeight = 22;
constexpr int kLibraryRowHeight = 24;

// One tracking step. Always returns 0.
int TrackDrag(int message, QPoint pointer, bool buttonDown, DropFeedback& window);

// Whether drags over `list`'s window are tracked.
bool RowDropTrackingEnabled(const QWidget* list);
// Switches tracking on or off; setting the current state does nothing.
// Reports are delivered to the DropFeedback that FeedbackFor gives for
// the list's window (none: the report is ignored).
void SetRowDropTrackingEnabled(QWidget* list, bool enabled);

// Finds the main window's feedback for a window; the main window sets it.
extern std::function<DropFeedback*(QWidget* window)>& FeedbackFor;

}  // namespace DragModule
