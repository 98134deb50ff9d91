#pragma once
// The rows' two views kept in step with the rows: the time-code list and the
// marker track (one selection for both). Show puts the Edit an edit of the
// rows returned on both views, then raises rowsEdited with it: the one
// notification through which the frame's parts and the editor hear of every
// edit of the rows. The list's selection, taken by the rows, reaches the
// markers.
#include <QObject>
#include <functional>
#include <memory>

#include "timeline/TimelineRows.h"
#include "timeline/ui/TimeCodeListView.h"

namespace platform {
class ListBox;
}

namespace timeline {

class DragCanvas;
class MarkerTrackView;

class RowViews : public QObject {
  Q_OBJECT
 public:
  // Where the views find what they show (each may change as the editor
  // binds its rows and builds its song's view).
  struct Sources {
    std::function<TimelineRows*()> rows;
    // The editor's time-code list; none: no edit is shown nor heard.
    std::function<platform::ListBox*()> list;
    // The marker track; none before the song's view is built (the list alone is shown).
    std::function<DragCanvas*()> track;
  };
  // `windowKey`: the window's commands for a key the list does not keep.
  RowViews(Sources sources, TimeCodeListView::WindowKey windowKey, QObject* parent = nullptr);
  ~RowViews() override;

  TimeCodeListView& List() { return *list_; }
  // The editor's list becomes the rows' view (when it has one).
  void Attach();
  // Shows what an edit of the rows did: the list's rows, then its
  // selection as one change (the current row's change handling run again
  // when the edit asks for it), the markers, then rowsEdited. `force`
  // draws every row and marker again even when the edit changed none.
  void Show(const Edit& edit, bool force = false);
  // Every marker as the rows have it (a track built after the rows).
  void ShowMarkers();
  // The list's selection changed (by the user): the rows and the markers take it.
  void TakeSelection();

 signals:
  // Rows came, went or moved: what is due where the playhead stands may have changed.
  void rowsChanged();
  // An edit or a selection was shown: the Edit items follow.
  void shown();
  // Every edit of the rows, once the list and the markers show it. A
  // listener may edit the rows again; its Show raises the notification anew.
  void rowsEdited(const timeline::Edit& edit);

 private:
  Sources sources_;
  std::unique_ptr<TimeCodeListView> list_;
  std::unique_ptr<MarkerTrackView> markers_;
};

}  // namespace timeline
