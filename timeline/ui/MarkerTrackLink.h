#pragma once
// What the marker track reports, carried into the rows: a selection, a drag
// (the alignment guide while it lasts, the markers re-timed at its end), a
// new colour, and the window's own clipboard of timed events (none until the
// first copy or cut) that the track's menu, the list's menu and the Edit
// menu share.
#include <QObject>
#include <functional>
#include <memory>

namespace timeline {

class MarkerClipboard;
class MarkerDrag;
class SongView;
class TimelineRows;
struct Edit;

class MarkerTrackLink {
 public:
  struct Hooks {
    std::function<TimelineRows*()> rows;
    // The editor has its time-code list (the markers have rows to reach).
    std::function<bool()> hasList;
    std::function<void(const Edit&)> show;  // the frame's ShowEdit
    // A marker was re-coloured: the Save items and the modified mark.
    std::function<void()> edited;
    // The clipboard or the selection changed: the Edit items follow.
    std::function<void()> clipboardChanged;
    // Rows went: the follow keeps its pace.
    std::function<void()> rowsRemoved;
  };
  MarkerTrackLink(QObject& window, SongView& song, Hooks hooks);
  ~MarkerTrackLink();

  // The track's selected markers select their rows; one selected row moves
  // the stopped player to its time.
  void SelectionChanged();
  // The alignment guide at the grabbed marker while the drag lasts.
  void Dragging(int id);
  // A drag's end re-times the rows (a click without a drag step re-times nothing).
  void DraggingStopped(const MarkerDrag& drag);
  void ColourChanged(int id, int colour);
  // The one alert "Out of memory.", shown once the track's paint is over.
  void OutOfMemory();

  // The selected markers' rows, copied; cut, which removes exactly the
  // copied events; pasted at a time (seconds), the earliest copied one there.
  void Copy();
  void Cut();
  void Paste(double time);
  const MarkerClipboard* Clipboard() const { return clipboard_.get(); }
  bool HasClipboardContents() const;

 private:
  QObject& window_;
  SongView& song_;
  Hooks hooks_;
  std::unique_ptr<MarkerClipboard> clipboard_;
};

}  // namespace timeline
