#include "timeline/ui/RowViews.h"

#include "platform/ListBox.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/MarkerTrackView.h"

namespace timeline {

RowViews::RowViews(Sources sources, TimeCodeListView::WindowKey windowKey, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), markers_(std::make_unique<MarkerTrackView>()) {
  list_ = std::make_unique<TimeCodeListView>([this] { return sources_.rows(); }, std::move(windowKey));
  // The list's selection taken by the rows reaches the markers; a cell set
  // through the list is an edit shown on both.
  connect(list_.get(), &TimeCodeListView::selectionTaken, this, [this](const Edit& edit) {
    if (DragCanvas* track = sources_.track()) markers_->Show(*sources_.rows(), *track, edit);
    emit shown();
  });
  connect(list_.get(), &TimeCodeListView::cellSet, this, [this](const Edit& edit) { Show(edit); });
}

RowViews::~RowViews() = default;

void RowViews::Attach() {
  if (platform::ListBox* list = sources_.list()) list_->Attach(list);
}

void RowViews::Show(const Edit& edit, bool force) {
  TimelineRows* rows = sources_.rows();
  platform::ListBox* list = sources_.list();
  if (!list) return;
  list_->Attach(list);
  // The rows that came and went, then the selection as one change (the
  // list's change brings the markers in step).
  const bool listChanged = list_->ShowRows(edit, force);
  if (edit.rowsChanged) emit rowsChanged();
  if (DragCanvas* track = sources_.track()) markers_->Show(*rows, *track, edit, force);
  // The current row's change handling runs again (it was cleared and set),
  // and runs for a row that took the place of the selected one.
  list_->RunCurrentRowAgain(edit, listChanged);
  emit shown();
  emit rowsEdited(edit);
}

void RowViews::ShowMarkers() {
  if (DragCanvas* track = sources_.track()) markers_->Show(*sources_.rows(), *track, Edit(), true);
}

void RowViews::TakeSelection() {
  platform::ListBox* list = sources_.list();
  if (!list) return;
  list_->Attach(list);
  list_->TakeSelection();
}

}  // namespace timeline
