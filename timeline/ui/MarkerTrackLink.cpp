#include "timeline/ui/MarkerTrackLink.h"

#include "app/ui/AlertWindows.h"
#include "timeline/MarkerClipboard.h"
#include "timeline/MarkerDrag.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/SongView.h"
#include "timeline/ui/WaveformCanvas.h"

namespace timeline {

MarkerTrackLink::MarkerTrackLink(QObject& window, SongView& song, Hooks hooks)
    : window_(window), song_(song), hooks_(std::move(hooks)) {}

MarkerTrackLink::~MarkerTrackLink() = default;

double MarkerTrackLink::TimeAtX(int x) { return song_.TimeAtX(x); }

int MarkerTrackLink::XAtTime(double time) { return song_.XAtTime(time); }

std::optional<int> MarkerTrackLink::PlaceNewEvent(double time, int colour, bool replaceNear) {
  return hooks_.place(time, colour, replaceNear);
}

void MarkerTrackLink::MarkerColorChanged(int id, int colour) { hooks_.recoloured(id, colour); }

void MarkerTrackLink::ContextualCut() { hooks_.cut(); }

void MarkerTrackLink::ContextualClear() { hooks_.clear(); }

void MarkerTrackLink::MarkerSelectionChanged() {
  DragCanvas* track = song_.Track();
  if (!hooks_.hasList() || !track) return;
  std::vector<int> selected;
  for (int id = 0; id < track->MarkerCount(); ++id)
    if (track->Markers()[static_cast<size_t>(id)].Selected) selected.push_back(id);
  TimelineRows& rows = *hooks_.rows();
  hooks_.show(rows.SelectMarkers(selected));
  const std::vector<int> chosen = rows.SelectedRows();
  if (chosen.size() == 1) song_.MoveStoppedPlayerTo(rows.Time(chosen.front()));
}

void MarkerTrackLink::OutOfMemory() {
  // Not from inside the track's paint: the alert goes up after it.
  QMetaObject::invokeMethod(
      &window_, [] { ShowAlert(DragCanvas::OutOfMemoryMessage(), QString()); }, Qt::QueuedConnection);
}

void MarkerTrackLink::DraggingMarker(int id) {
  DragCanvas* track = song_.Track();
  if (!track || id < 0 || id >= track->MarkerCount()) return;
  if (song_.Canvas()) song_.Canvas()->ShowAlignmentGuide(true, track->Markers()[static_cast<size_t>(id)].x);
  track->DragTakingPlace = true;
}

void MarkerTrackLink::MarkerDraggingStopped(const std::vector<int>&, const MarkerDrag& drag) {
  // A click without a drag step re-times nothing.
  if (!drag.Dragged() || !song_.Track()) return;
  if (song_.Canvas()) song_.Canvas()->ShowAlignmentGuide(false);
  song_.Track()->DragTakingPlace = false;
  // The rows take the markers' new times (the track's selected markers, which the rows know).
  if (!song_.Canvas()) return;
  const DragResult result = FinishDrag(*hooks_.rows(), drag, song_.Canvas()->View());
  hooks_.show(result.edit);
  if (result.grabbedTime) song_.MoveStoppedPlayerTo(*result.grabbedTime);
}

void MarkerTrackLink::ColourChanged(int id, int colour) {
  if (!hooks_.hasList()) return;
  hooks_.show(hooks_.rows()->SetMarkerColour(id, colour));
  hooks_.edited();
}

void MarkerTrackLink::Copy() {
  clipboard_ = std::make_unique<MarkerClipboard>(MarkerClipboard::FromMarkers(*hooks_.rows()));
  if (song_.Track() && !clipboard_->IsEmpty()) song_.Track()->ClipboardHasContents = true;
  hooks_.clipboardChanged();
}

void MarkerTrackLink::Cut() {
  MarkerClipboard::CutResult cut = MarkerClipboard::CutMarkers(*hooks_.rows());
  clipboard_ = std::make_unique<MarkerClipboard>(std::move(cut.clipboard));
  if (song_.Track() && !clipboard_->IsEmpty()) song_.Track()->ClipboardHasContents = true;
  hooks_.show(cut.edit);
  hooks_.clipboardChanged();
  hooks_.rowsRemoved();
}

void MarkerTrackLink::Paste(double time) {
  if (!clipboard_) return;  // nothing copied or cut in this window
  hooks_.show(clipboard_->PasteInto(*hooks_.rows(), time));
}

bool MarkerTrackLink::HasClipboardContents() const { return clipboard_ && !clipboard_->IsEmpty(); }

}  // namespace timeline
