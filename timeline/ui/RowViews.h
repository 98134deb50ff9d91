#pragma once
// The rows' two views kept in step with the rows: the time-code list and the
// marker track (one selection for both). Show puts the Edit an edit of the
// rows returned on both views, then raises rowsEdited with it: the one
// notification through which the frame's parts and the editor hear of every
// edit of the rows. The list's selection, taken by the rows, reaches the
// markers.
#include <QObject>
#include <QPointer>
#include <memory>

#include "timeline/TimelineRows.h"
#include "timeline/ui/TimeCodeListView.h"

namespace timeline {

class DocumentBinding;
class DragCanvas;
class MarkerTrackView;

class RowViews : public QObject {
  Q_OBJECT
 public:
  // The rows shown are those `rowsOwner` holds at the time; `keys`: the
  // window's commands for a key the list does not keep.
  RowViews(const DocumentBinding& rowsOwner, TimeCodeListView::WindowKeys& keys, QObject* parent = nullptr);
  ~RowViews() override;

  // The time-code list's view; the list it builds or is attached to is the
  // editor's. Without one no edit is shown nor heard.
  TimeCodeListView& List() { return *list_; }
  // The marker track, once the song's view has built it (until then the list alone shows the rows).
  void SetTrack(DragCanvas* track);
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
  // The rows took the list's selection: the markers show it.
  void SelectionTaken(const timeline::Edit& edit);

  const DocumentBinding& rowsOwner_;
  QPointer<DragCanvas> track_;
  std::unique_ptr<TimeCodeListView> list_;
  std::unique_ptr<MarkerTrackView> markers_;
};

}  // namespace timeline
