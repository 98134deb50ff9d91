#include "timeline/ui/RowViews.h"

#include "platform/widgets/ListBox.h"
#include "timeline/ui/DocumentBinding.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/MarkerTrackView.h"

namespace timeline {

RowViews::RowViews(const DocumentBinding& rowsOwner, TimeCodeListView::WindowKeys& keys, QObject* parent)
    : QObject(parent),
      rowsOwner_(rowsOwner),
      list_(std::make_unique<TimeCodeListView>(rowsOwner, keys)),
      markers_(std::make_unique<MarkerTrackView>()) {
  // The list's selection taken by the rows reaches the markers; a cell set
  // through the list is an edit shown on both.
  connect(list_.get(), &TimeCodeListView::selectionTaken, this, &RowViews::SelectionTaken);
  connect(list_.get(), &TimeCodeListView::cellSet, this, [this](const Edit& edit) { Show(edit); });
}

RowViews::~RowViews() = default;

void RowViews::SetTrack(DragCanvas* track) { track_ = track; }

void RowViews::SelectionTaken(const Edit& edit) {
  if (track_) markers_->Show(*rowsOwner_.Rows(), *track_, edit);
  emit shown();
}

void RowViews::Show(const Edit& edit, bool force) {
  TimelineRows* rows = rowsOwner_.Rows();
  if (!list_->List() || !rows) return;
  // The rows that came and went, then the selection as one change (the
  // list's change brings the markers in step).
  const bool listChanged = list_->ShowRows(edit, force);
  if (edit.rowsChanged) emit rowsChanged();
  if (track_) markers_->Show(*rows, *track_, edit, force);
  // The current row's change handling runs again (it was cleared and set),
  // and runs for a row that took the place of the selected one.
  list_->RunCurrentRowAgain(edit, listChanged);
  emit shown();
  emit rowsEdited(edit);
}

void RowViews::ShowMarkers() {
  if (TimelineRows* rows = rowsOwner_.Rows(); track_ && rows) markers_->Show(*rows, *track_, Edit(), true);
}

void RowViews::TakeSelection() { list_->TakeSelection(); }

}  // namespace timeline
