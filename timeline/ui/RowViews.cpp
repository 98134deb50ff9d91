#include "timeline/ui/RowViews.h"

#include "platform/ListBox.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/MarkerTrackView.h"

namespace timeline {

RowViews::RowViews(Hooks hooks, TimeCodeListView::Hooks listHooks)
    : hooks_(std::move(hooks)), markers_(std::make_unique<MarkerTrackView>()) {
  listHooks.selectionTaken = [this] {
    if (DragCanvas* track = hooks_.track()) markers_->ShowSelection(*hooks_.rows(), *track);
    hooks_.shown();
  };
  listHooks.cellSet = [this](const Edit& edit) { Show(edit); };
  list_ = std::make_unique<TimeCodeListView>([this] { return hooks_.rows(); }, std::move(listHooks));
}

RowViews::~RowViews() = default;

void RowViews::Attach() {
  if (platform::ListBox* list = hooks_.list()) list_->Attach(list);
}

void RowViews::Show(const Edit& edit, bool force) {
  TimelineRows* rows = hooks_.rows();
  platform::ListBox* list = hooks_.list();
  if (!list) return;
  list_->Attach(list);
  // The rows that came and went, then the selection as one change (the
  // list's change brings the markers in step).
  const bool listChanged = list_->ShowRows(edit, force);
  if (edit.rowsChanged) hooks_.rowsChanged();
  if (DragCanvas* track = hooks_.track()) {
    if (edit.rowsChanged || force)
      markers_->Show(*rows, *track, false);
    else
      markers_->ShowSelection(*rows, *track);
  }
  // The current row's change handling runs again (it was cleared and set),
  // and runs for a row that took the place of the selected one.
  list_->RunCurrentRowAgain(edit, listChanged);
  hooks_.shown();
  // A listener may edit the rows again; it then raises its own notification.
  const std::vector<Listener> listeners = listeners_;
  for (const Listener& listener : listeners) listener(edit);
}

void RowViews::ShowMarkers(bool rebuild) {
  if (DragCanvas* track = hooks_.track()) markers_->Show(*hooks_.rows(), *track, rebuild);
}

void RowViews::TakeSelection() {
  platform::ListBox* list = hooks_.list();
  if (!list) return;
  list_->Attach(list);
  list_->TakeSelection();
}

}  // namespace timeline
