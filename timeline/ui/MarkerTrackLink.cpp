/*
 * Carries what the marker track reports into the timeline rows and sends each resulting edit out
 * through editMade, so the rows stay the one record of times, colours and selection. Positions and
 * times are converted by SongView, and the rows are reached through the Owner. Colour, Cut and
 * Delete chosen on the track change nothing here at first: they only go out as signals, and
 * ColourChanged and Cut do their work when called. Copy, Cut and Paste share one clipboard, which
 * stays null until the first copy or cut.
 */
#include "timeline/ui/MarkerTrackLink.h"

#include "app/ui/AlertWindows.h"
#include "timeline/MarkerClipboard.h"
#include "timeline/MarkerDrag.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/SongView.h"
#include "timeline/ui/WaveformCanvas.h"

namespace timeline {

MarkerTrackLink::MarkerTrackLink(QObject& window, SongView& song, Owner& owner)
    : window_(window), song_(song), owner_(owner) {}

MarkerTrackLink::~MarkerTrackLink() = default;

double MarkerTrackLink::TimeAtX(int x) { return song_.TimeAtX(x); }

int MarkerTrackLink::XAtTime(double time) { return song_.XAtTime(time); }

int MarkerTrackLink::PlaceNewEvent(double time, int colour, bool replaceNear) {
  return owner_.PlaceMarkerEvent(time, colour, replaceNear);
}

void MarkerTrackLink::MarkerColorChanged(int id, int colour) { emit colourChosen(id, colour); }

void MarkerTrackLink::ContextualCut() { emit cutChosen(); }

void MarkerTrackLink::ContextualClear() { emit deleteChosen(); }

// A marker's id is its index in the track's list, so the selection is gathered by walking all the
// markers. An empty selection is passed on too, which lets the rows drop theirs.
void MarkerTrackLink::MarkerSelectionChanged() {
  DragCanvas* track = song_.Track();
  if (!owner_.HasEventList() || !track) return;
  std::vector<int> selected;
  for (int id = 0; id < track->MarkerCount(); ++id)
    if (track->Markers()[static_cast<size_t>(id)].Selected) selected.push_back(id);
  TimelineRows& rows = *owner_.MarkerRows();
  emit editMade(rows.SelectMarkers(selected));
  // Read back from the rows after the edit, not from the ids gathered above. With none or several
  // rows selected there is no single time to go to, so the player stays put.
  const std::vector<int> chosen = rows.SelectedRows();
  if (chosen.size() == 1) song_.MoveStoppedPlayerTo(rows.Time(chosen.front()));
}

// The window is the context object of the queued call, so Qt drops the alert if the window is
// destroyed before the event loop gets to it.
void MarkerTrackLink::OutOfMemory() {
  // Not from inside the track's paint: the alert goes up after it.
  QMetaObject::invokeMethod(
      &window_, [] { ShowAlert(DragCanvas::OutOfMemoryMessage(), QString()); }, Qt::QueuedConnection);
}

// An id outside the track's list is ignored. The guide stands at the marker's present x, so it
// moves along with each report, and DragTakingPlace stays set until MarkerDraggingStopped clears
// it.
void MarkerTrackLink::DraggingMarker(int id) {
  DragCanvas* track = song_.Track();
  if (!track || id < 0 || id >= track->MarkerCount()) return;
  if (song_.Canvas()) song_.Canvas()->ShowAlignmentGuide(true, track->Markers()[static_cast<size_t>(id)].x);
  track->DragTakingPlace = true;
}

void MarkerTrackLink::MarkerDraggingStopped(const std::vector<int>&, const MarkerDrag& drag) {
  // A click without a drag step re-times nothing.
  if (!drag.Dragged() || !song_.Track()) return;
  // The guide and the flag are put back before the rows change, so whoever handles editMade finds
  // the drag already over.
  if (song_.Canvas()) song_.Canvas()->ShowAlignmentGuide(false);
  song_.Track()->DragTakingPlace = false;
  // The rows take the markers' new times (the track's selected markers, which the rows know).
  if (!song_.Canvas()) return;
  // The drag's end is worked out against the view the canvas shows now, which is why nothing is
  // re-timed without a canvas.
  const DragResult result = FinishDrag(*owner_.MarkerRows(), drag, song_.Canvas()->View());
  emit editMade(result.edit);
  if (result.grabbedTime) song_.MoveStoppedPlayerTo(*result.grabbedTime);
}

void MarkerTrackLink::ColourChanged(int id, int colour) {
  if (!owner_.HasEventList()) return;
  // The row takes the colour first, so a listener to recoloured already finds it there.
  emit editMade(owner_.MarkerRows()->SetMarkerColour(id, colour));
  emit recoloured();
}

void MarkerTrackLink::Copy() {
  // The new clipboard replaces the old one even when nothing was copied; HasClipboardContents then
  // answers false.
  clipboard_ = std::make_unique<MarkerClipboard>(MarkerClipboard::FromMarkers(*owner_.MarkerRows()));
  if (song_.Track() && !clipboard_->IsEmpty()) song_.Track()->ClipboardHasContents = true;
  emit clipboardChanged();
}

void MarkerTrackLink::Cut() {
  MarkerClipboard::CutResult cut = MarkerClipboard::CutMarkers(*owner_.MarkerRows());
  // Only the clipboard member is moved out of the result, so cut.edit is still whole when it is
  // emitted below. The clipboard is in place before editMade, so a listener that asks for it gets
  // the events just cut.
  clipboard_ = std::make_unique<MarkerClipboard>(std::move(cut.clipboard));
  if (song_.Track() && !clipboard_->IsEmpty()) song_.Track()->ClipboardHasContents = true;
  emit editMade(cut.edit);
  emit clipboardChanged();
  emit rowsRemoved();
}

void MarkerTrackLink::Paste(double time) {
  if (!clipboard_) return;  // nothing copied or cut in this window
  emit editMade(clipboard_->PasteInto(*owner_.MarkerRows(), time));
}

bool MarkerTrackLink::HasClipboardContents() const { return clipboard_ && !clipboard_->IsEmpty(); }

}  // namespace timeline
