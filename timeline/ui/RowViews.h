#pragma once
// The rows' two views kept in step with the rows: the time-code list and the
// marker track (one selection for both). Every edit of the rows is shown on
// both, then heard through the one "rows edited" notification; the list's
// selection, taken by the rows, reaches the markers.
#include <functional>
#include <memory>
#include <vector>

#include "timeline/ui/TimeCodeListView.h"

namespace platform {
class ListBox;
}

namespace timeline {

class DragCanvas;
class MarkerTrackView;
class TimelineRows;
struct Edit;

class RowViews {
 public:
  struct Hooks {
    std::function<TimelineRows*()> rows;
    // The editor's time-code list; none: no edit is shown nor heard.
    std::function<platform::ListBox*()> list;
    // The marker track; none before the song's view is built (the list alone is shown).
    std::function<DragCanvas*()> track;
    // Rows came, went or moved: what is due where the playhead stands may have changed.
    std::function<void()> rowsChanged;
    // An edit or a selection was shown: the Edit items follow.
    std::function<void()> shown;
  };
  // `listHooks`: what the time-code list view asks of the window besides
  // its selection taken and its cells set, which come here.
  RowViews(Hooks hooks, TimeCodeListView::Hooks listHooks);
  ~RowViews();

  TimeCodeListView& List() { return *list_; }
  // The editor's list becomes the rows' view (when it has one).
  void Attach();
  // Shows what an edit of the rows did: the list's cells, then its
  // selection as one change (the current row's change handling run again
  // when the edit asks for it), the markers, then the notification. `force`
  // rewrites the list and the markers even when the edit changed no row.
  void Show(const Edit& edit, bool force = false);
  // The markers as the rows have them; `rebuild` makes every marker anew.
  void ShowMarkers(bool rebuild);
  // The list's selection changed (by the user): the rows and the markers take it.
  void TakeSelection();
  // Every edit of the rows, once the list and the markers show it: the one
  // notification the frame's parts and the editor listen to (in the order
  // they started listening) to learn that rows changed.
  using Listener = std::function<void(const Edit&)>;
  void ListenToRowsEdited(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  Hooks hooks_;
  std::unique_ptr<TimeCodeListView> list_;
  std::unique_ptr<MarkerTrackView> markers_;
  std::vector<Listener> listeners_;
};

}  // namespace timeline
