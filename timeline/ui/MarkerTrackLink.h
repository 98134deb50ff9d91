#pragma once
// The marker track's host: what the track asks (the time at an x and the x
// of a time, a new event, which the window places in the rows before any
// marker shows) and what it reports, carried into the rows and told to the
// window by signals: a selection, a drag (the alignment guide while it
// lasts, the markers re-timed at its end), a new colour, the contextual
// commands, and the window's own clipboard of timed events (none until the
// first copy or cut) that the track's menu, the list's menu and the Edit
// menu share.
#include <QObject>
#include <memory>
#include <vector>

#include "timeline/ui/DragCanvas.h"

namespace timeline {

class MarkerClipboard;
class MarkerDrag;
class SongView;
class TimelineRows;
struct Edit;

class MarkerTrackLink : public QObject, public MarkerTrackHost {
  Q_OBJECT
 public:
  // What the link asks of the window.
  class Owner {
   public:
    // The rows the markers stand for.
    virtual TimelineRows* MarkerRows() const = 0;
    // The editor has its time-code list (the markers have rows to reach).
    virtual bool HasEventList() const = 0;
    // A new event at a time in a colour: the new marker's id, -1 when none was placed.
    virtual int PlaceMarkerEvent(double time, int colour, bool replaceNear) = 0;

   protected:
    ~Owner() = default;
  };
  // `window` shows the link's alert; `owner` must outlive the link.
  MarkerTrackLink(QObject& window, SongView& song, Owner& owner);
  ~MarkerTrackLink() override;

  // ---- the track's requests and reports ----
  // The canvas's time at a track x (to the millisecond) and the x of a time.
  double TimeAtX(int x) override;
  int XAtTime(double time) override;
  // The event's row goes into the rows first; their edit brings its marker.
  int PlaceNewEvent(double time, int colour, bool replaceNear) override;
  // The track's selected markers select their rows; one selected row moves
  // the stopped player to its time.
  void MarkerSelectionChanged() override;
  // The alignment guide at the grabbed marker while the drag lasts.
  void DraggingMarker(int id) override;
  // A drag's end re-times the rows (a click without a drag step re-times
  // nothing); `ids` are the track's selected markers, which the rows know.
  void MarkerDraggingStopped(const std::vector<int>& ids, const MarkerDrag& drag) override;
  void MarkerColorChanged(int id, int colour) override;
  void ContextualCopy() override { Copy(); }
  void ContextualCut() override;
  void ContextualClear() override;
  // At the time under the pointer, to the millisecond.
  void ContextualPaste(int x) override { Paste(TimeAtX(x)); }
  // The one alert "Out of memory.", shown once the track's paint is over;
  // the editor goes on and keeps its markers.
  void OutOfMemory() override;

  // A marker's new colour into its row, then the Save items and the modified mark.
  void ColourChanged(int id, int colour);

  // ---- the clipboard ----
  // The selected markers' rows, copied; cut, which removes exactly the
  // copied events; pasted at a time (seconds), the earliest copied one there.
  void Copy();
  void Cut();
  void Paste(double time);
  const MarkerClipboard* Clipboard() const { return clipboard_.get(); }
  bool HasClipboardContents() const;

 signals:
  // An edit of the rows the track's report made, for the window to show.
  void editMade(const timeline::Edit& edit);
  // A marker was re-coloured into its row: the Save items and the modified mark.
  void recoloured();
  // The clipboard or the selection changed: the Edit items follow.
  void clipboardChanged();
  // Rows went: the follow keeps its pace.
  void rowsRemoved();
  // The track's commands, which the window answers: a new colour, Cut, Delete.
  void colourChosen(int id, int colour);
  void cutChosen();
  void deleteChosen();

 private:
  QObject& window_;
  SongView& song_;
  Owner& owner_;
  std::unique_ptr<MarkerClipboard> clipboard_;
};

}  // namespace timeline
