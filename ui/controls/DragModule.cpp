/*
 * Turns Qt's drag and mouse events into tracking steps that move the drag picture, scroll the
 * library, mark the target row and finish the drop. SetRowDropTrackingEnabled gives a list its own
 * Tracker, an application-wide event filter that keeps to the list's window and hands each
 * position to TrackDrag. The drag's state lives in the DropFeedback found through FeedbackFor, and
 * RowToTakeDrop carries the target from one step to the next.
 */
#include "ui/controls/DragModule.h"

#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "platform/EventGuard.h"
#include "platform/ModuleState.h"
#include "platform/PictureArt.h"
#include "platform/PictureRegistry.h"

namespace DragModule {

namespace {

// The picture with its mask picture drawn into its mask.
QPixmap DragPicture(bool adds) {
  const QString name = adds ? QStringLiteral("SongDragAddImage") : QStringLiteral("SongDragImage");
  return Pictures::Masked(Pictures::Get(name), Pictures::Get(name + QStringLiteral("Mask")));
}

// Puts the middle of the picture's bottom edge at the pointer: a 40 x 30 picture with the pointer
// at (100, 80) goes to (80, 50).
void PlaceDragImage(QPoint pointer, DropFeedback& w) {
  const QSize s = w.DragImageSize();
  w.MoveDragImage(QPoint(pointer.x() - s.width() / 2, pointer.y() - s.height()));
}

// Reports Qt's drag and mouse events over a tracked list's window.
class Tracker : public QObject {
 public:
  Tracker(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

  // Returns false on every path, so the watched widgets still receive their events.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!window_) return false;
    QWidget* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != window_) return false;
    switch (event->type()) {
      case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        Report(kMessageInWindow, w->mapTo(window_, e->position().toPoint()), true);
        break;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        // Qt sends Drop when the button is released, so it is reported as button up, which makes
        // TrackDrag finish the drag.
        Report(kMessageInWindow, w->mapTo(window_, e->position().toPoint()), false);
        break;
      }
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease: {
        // Plain mouse moves count only while a row drag is under way.
        auto* e = static_cast<QMouseEvent*>(event);
        DropFeedback* feedback = FeedbackFor ? FeedbackFor(window_) : nullptr;
        if (!feedback || !feedback->IsDragging) break;
        // On a release event buttons() no longer contains the released button, so letting go of
        // the left one gives false here.
        const bool down = e->buttons() & Qt::LeftButton;
        Report(kMessageInWindow, w->mapTo(window_, e->position().toPoint()), down);
        break;
      }
      case QEvent::DragLeave:
        // A leave sent to a child widget is ignored, since the pointer may just have crossed into
        // a neighbour.
        if (w == window_) Report(kMessageLeaveWindow, QPoint(), true);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Report(int message, QPoint pointer, bool down) {
    DropFeedback* feedback = FeedbackFor ? FeedbackFor(window_) : nullptr;
    if (!feedback) return;  // a report for a window no longer tracked
    platform::GuardedCall([&] { TrackDrag(message, pointer, down, *feedback); });
  }
  QPointer<QWidget> window_;
};

// The tracker is a child of the list and dies with it, so its raw pointer may be used only while
// list is not null.
struct Tracked {
  QPointer<QWidget> list;
  Tracker* tracker;
};

struct State {
  std::function<DropFeedback*(QWidget* window)> FeedbackFor;
  QHash<const QWidget*, Tracked> tracking;
};
State state;

QHash<const QWidget*, Tracked>& TrackingMap() { return state.tracking; }

// Nothing tracked and no feedback to report to: a list still alive stops
// reporting, as its window is nobody's business any more.
platform::ModuleReset reset("DragModule", [] {
  State old = std::exchange(state, State());
  for (const Tracked& t : old.tracking) {
    if (!t.list) continue;  // the tracker went with its list
    qApp->removeEventFilter(t.tracker);
    delete t.tracker;
  }
});

}  // namespace

// Bound to the member, not to a copy: the reset replaces the contents of state in place, so this
// reference stays valid.
std::function<DropFeedback*(QWidget* window)>& FeedbackFor = state.FeedbackFor;

int TrackDrag(int message, QPoint pointer, bool buttonDown, DropFeedback& w) {
  if (message == kMessageLeaveWindow) {
    w.HideDragHilite();
    return 0;
  }
  if (message != kMessageInWindow) return 0;

  PlaceDragImage(pointer, w);
  // Kept before the target is recalculated below; both the downward scroll and the choice of
  // picture use the previous step's row.
  const int previousTarget = w.RowToTakeDrop;

  const int scroll = w.LibraryScrollPosition();
  if (w.RowMouseOver() == scroll && scroll > 0) {
    w.SetLibraryScrollPosition(scroll - 1);
    w.RepaintLibraryColumn0(-1);
  }
  const QRect lib = w.LibraryBounds();
  // Integer division drops a partly visible row: a height of 262 gives (262 - 22) / 24 = 10 rows,
  // and at scroll position 5 the last visible row is 14.
  const int visibleRows = (lib.height() - kLibraryHeaderHeight) / kLibraryRowHeight;
  const int lastVisible = w.LibraryScrollPosition() + visibleRows - 1;
  // Scrolling down follows the target of the step before.
  if (previousTarget >= lastVisible && previousTarget >= 0 && lastVisible < w.LibraryRowCount() - 1) {
    w.SetLibraryScrollPosition(w.LibraryScrollPosition() + 1);
    w.RepaintLibraryColumn0(-1);
  }

  // The adding picture appears only over a row other than the selected one; with no target the
  // plain picture is used.
  const bool adds = !(previousTarget == -1 || previousTarget == w.LibrarySelectedRow());
  w.SetDragImage(DragPicture(adds));
  // Placed again because the new picture may differ in size from the one positioned above.
  PlaceDragImage(pointer, w);

  const bool inside = lib.left() < pointer.x() && pointer.x() < lib.left() + lib.width() &&
                      lib.top() < pointer.y() && pointer.y() < lib.top() + lib.height();
  if (inside) {
    w.IsDragInListbox = true;
    w.RowToTakeDrop = w.CalculateRowToTakeDrop();
    w.RepaintLibraryColumn0(w.RowToTakeDrop);
  } else {
    w.IsDragInListbox = false;
    w.RowToTakeDrop = -1;
  }

  if (!buttonDown) {
    if (w.IsDragging) {
      w.HideDragImage();
      // Cleared before the drop is carried out, so a mouse event arriving meanwhile cannot drop a
      // second time. RowToTakeDrop must keep its value until SongDroppedOnPlayList has used it;
      // after a release outside the list it is -1.
      w.IsDragging = false;
      w.SongDroppedOnPlayList();
      w.IsDragInListbox = false;
    }
    w.RowToTakeDrop = -1;
    w.IsDragging = false;
    w.IsDragInListbox = false;
  }
  w.RepaintLibraryColumn0(-1);
  return 0;
}

bool RowDropTrackingEnabled(const QWidget* list) { return list && TrackingMap().contains(list); }

void SetRowDropTrackingEnabled(QWidget* list, bool enabled) {
  if (!list || enabled == RowDropTrackingEnabled(list)) return;
  if (enabled) {
    // The window is read once: a list moved to another window keeps reporting for the old one
    // until tracking is switched off and on.
    QWidget* window = list->window();
    auto* tracker = new Tracker(window, list);
    // Every widget of the window reports: the drag passes over all of them.
    qApp->installEventFilter(tracker);
    TrackingMap().insert(list, {list, tracker});
    // Removes the entry by address, so a later list allocated at the same address does not count
    // as tracked already.
    QObject::connect(list, &QObject::destroyed, [list] { TrackingMap().remove(list); });
  } else {
    Tracked t = TrackingMap().take(list);
    if (t.tracker) {
      qApp->removeEventFilter(t.tracker);
      delete t.tracker;
    }
  }
}

}  // namespace DragModule
