#pragma once
// The marker track of the timeline editors: one marker (DragPic) per timed
// event, at the x of its time in the waveform's current view. The user
// selects markers (click, Shift-click), drags the selected ones along the
// track and opens a contextual menu on a marker or an empty spot. The track
// knows nothing of the events: it asks its window for positions and reports
// every change through MarkerTrackHost, which the window implements. Marker
// ids are the timeline model's: a marker's index among the markers, new ones
// appended, a removal lowering every id above it. Whether a gesture was a
// drag that re-times anything is decided by the model's MarkerDrag.
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "timeline/MarkerDrag.h"

class QMenu;
class QAction;
class QPainter;

namespace timeline {

struct DragPic {
  QPixmap image;  // the marker picture of its colour (GetMarkerImage)
  int x = 0;      // centre in track pixels; may lie outside the track
  int y = 0;      // centre; half the track height
  int FillColorNumber = 0;  // MarkerColorIndex 0-15
  double EventTime = 0;     // seconds
  bool Selected = false;
};

// What the track asks of and reports to its window. The requests answer 0
// when the window does not override them; the reports do nothing.
class MarkerTrackHost {
 public:
  virtual ~MarkerTrackHost() = default;
  // The waveform canvas's time at a track x (to the millisecond) and x of a time.
  virtual double TimeAtX(int x) { (void)x; return 0; }
  virtual int XAtTime(double time) { (void)time; return 0; }

  // A new event asked for at a time in a colour (CreateNewEvent and
  // CreateNewEventAtTime): the host places the event's row, which brings its
  // marker onto the track, and answers the new marker's id (-1: no event was
  // placed, no marker came; so does a host that keeps no rows).
  virtual int PlaceNewEvent(double time, int colour, bool replaceNear) {
    (void)time, (void)colour, (void)replaceNear;
    return -1;
  }
  // The set of selected markers may have changed: once per press.
  virtual void MarkerSelectionChanged() {}
  virtual void DraggingMarker(int id) { (void)id; }
  // Every release after a press on a marker, with the selected markers' ids
  // ascending and the gesture (drag.Dragged() is false for a plain click).
  virtual void MarkerDraggingStopped(const std::vector<int>& ids, const MarkerDrag& drag) { (void)ids, (void)drag; }
  virtual void MarkerColorChanged(int id, int colour) { (void)id, (void)colour; }
  virtual void ContextualCopy() {}
  virtual void ContextualCut() {}
  virtual void ContextualClear() {}
  virtual void ContextualPaste(int x) { (void)x; }
  // The track's drawing buffer could not be made: that drawing is skipped
  // (the markers stay); the window tells the user "Out of memory.". Reported
  // once for a run of failed paints, again after a paint that succeeded.
  virtual void OutOfMemory() {}
};

class DragCanvas : public QWidget {
  Q_OBJECT
 public:
  static const QString& OutOfMemoryMessage();  // "Out of memory."

  explicit DragCanvas(QWidget* parent = nullptr);

  void SetHost(MarkerTrackHost* host) { host_ = host; }

  // ---- markers
  // The marker picture of a colour; any index outside 0-15 gives red.
  static const QPixmap& GetMarkerImage(int colour);
  // Swatch colour of a MarkerColorIndex (the Color submenu).
  static QColor SwatchColour(int colour);

  // The markers to change: the next paint plans its drawing anew.
  std::vector<DragPic>& Markers() {
    markersChanged_ = true;
    ++markerEdits_;
    return mPics;
  }
  const std::vector<DragPic>& Markers() const { return mPics; }
  int MarkerCount() const { return static_cast<int>(mPics.size()); }
  // Counts what may have changed the markers' times, colours or selection
  // or removed any (appending one does not count): a view that set the
  // markers itself knows them as it left them while this stays.
  quint64 MarkerEdits() const { return markerEdits_; }

  // A new event at a track x in the colour NextEventColorNumber, timed at
  // the window's answer for x (replacing nothing); its marker's id, -1 for
  // none. The host places it (PlaceNewEvent).
  int CreateNewEvent(int x);
  // A new event at a time, alike.
  int CreateNewEventAtTime(double time, int colour, bool replaceNear);
  // A marker at a time without a report; returns its id.
  int CreateNewEventForChaseRecording(double time, int colour);
  // The window removed the marker's event: its entry goes, ids above it
  // are one lower (as the model's).
  void RemoveMarker(int id);
  void DeleteAllMarkers();
  // Every marker again at the x of its time (after a zoom, scroll or re-time).
  void UpdateMarkerPositions();
  // The markers `ids` at the x of their times, then one repaint: what an
  // edit costs when the others stand where they are. Every marker while
  // any may stand elsewhere (dragged since the last UpdateMarkerPositions).
  void PlaceMarkers(const std::vector<int>& ids);
  // A view's change of the markers `ids` alone (their time, colour or
  // selection) and of markers it appends: the next paint draws again only
  // round where these stood and stand, the rest of the drawing kept. Any
  // other change of the markers (Markers() handed out) draws them all.
  DragPic& ChangeMarker(int id);
  void AppendMarkers(int count, const DragPic& pic);
  // Whether every marker stands at the x of its time: true after
  // UpdateMarkerPositions, false once a drag moved markers.
  bool MarkersPlaced() const { return placed_; }
  // Deselects every marker and reports MarkerSelectionChanged.
  void ClearMarkerSelections();

  // ---- colours
  void ColorChanged(int id, int colour);
  // Every selected marker, ascending, then one repaint.
  void ChangeBatchOfMarkerColors(int colour);

  // ---- the window's settings
  int NextEventColorNumber = 0;
  bool EventIsSelectedForInsertion = false;
  bool ClipboardHasContents = false;
  bool DragTakingPlace = false;  // while true a press finds no marker

  int DraggingIndex() const { return draggingIndex_; }
  bool MarkerIsBeingDragged() const { return beingDragged_; }

  // ---- contextual menus (built anew at every click)
  // A contextual click at a track point (the right button arrives here by
  // itself; the window forwards the Menu key, as the track takes no focus):
  // the press's selection, then the marker or empty-spot menu.
  void ContextualClick(const QPoint& pos, bool shift, const QPoint& globalPos);
  void HandleContextualClick();
  void HandleBackgroundContextualClick(int x);
  // Shows a menu at a global point and returns the chosen action (nullptr:
  // nothing chosen). The default pops the menu up and waits; tests choose.
  using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
  void SetMenuRunner(MenuRunner runner) { runMenu_ = std::move(runner); }

  // The hit test: the topmost marker whose mask is black under the point;
  // -1 for none. Reads no state and changes none.
  int MarkerAt(int x, int y) const;

  // Makes the drawing buffer (tests make it fail).
  using BufferMaker = std::function<QImage(QSize)>;
  void SetBufferMaker(BufferMaker maker) { makeBuffer_ = std::move(maker); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int AddPic(double time, int x, int colour);
  int PicHit(int x, int y, bool shift);
  bool PrepareBuffer();
  // One picture put on the track: the marker's or its glow, at its top-left.
  struct Draw {
    const QPixmap* picture = nullptr;
    QPoint at;
    QSize size;  // the picture's
  };
  // What a picture's pixels let a drawing leave out (see PlanDrawing).
  struct PictureFacts {
    int width = 0, height = 0;
    int halfWidth = 0, halfHeight = 0;  // from the centre to the top-left
    int coverGroup = -1;  // pictures painting the same opaque pixels; -1: none
  };
  const PictureFacts& FactsOf(qint64 key, const QPixmap& picture) const;
  // The pictures a drawing of `area` puts down, in order, leaving out every
  // one that a later one paints over entirely.
  // Only markers whose picture reaches into the track are drawn. `among`,
  // when given, holds the only markers to look at, descending.
  std::vector<Draw> PlanDrawing(const QRect& area, const std::vector<int>* among = nullptr) const;
  // The part of the track a marker's pictures (its glow included) may cover.
  QRect BoxOf(const DragPic& pic) const;
  // A change of `id` alone: where it stood joins what the next paint draws.
  void MarkerChanging(int id);
  // Draws the plan into the buffer; with `only`, just that part of it.
  static void DrawMarkers(QPainter& g, QSize size, const std::vector<Draw>& plan, const QRegion* only);
  // For each of `parts` (apart, ascending by x), the markers whose x lies
  // within pictureReach_ of it, descending.
  std::vector<std::vector<int>> MarkersNear(const std::vector<QRect>& parts) const;
  // Draws again only round the markers that changed alone (see ChangeMarker).
  void DrawChangedMarkers();

  void RequestRepaint();
  QAction* RunMenu(QMenu& menu);

  MarkerTrackHost* host_ = nullptr;
  MarkerTrackHost noHost_;
  std::vector<DragPic> mPics;
  bool placed_ = false;  // see MarkersPlaced
  quint64 markerEdits_ = 0;  // see MarkerEdits
  int draggingIndex_ = 0;
  bool beingDragged_ = false;
  std::optional<MarkerDrag> drag_;
  QPoint menuPoint_;  // global position of the contextual click
  QImage mBuffer;
  BufferMaker makeBuffer_;
  MenuRunner runMenu_;
  bool bufferFailing_ = false;  // the last paint had no buffer
  // Whether the markers may have changed since the buffer was drawn
  // (anything that changes them, or hands them out to be changed, says so;
  // a new buffer holds no drawing), and the glow picture it was drawn with.
  // Otherwise a paint that changes nothing on the track, such as the
  // playhead's, only copies the buffer out.
  bool markersChanged_ = true;
  qint64 plannedGlow_ = 0;
  // Changes of single markers since the buffer was drawn (see ChangeMarker):
  // the boxes they left and the ids whose boxes to draw again, and how far
  // any marker's picture reaches from its x (the drawing's widest).
  std::vector<QRect> leftBoxes_;
  std::vector<int> changedIds_;
  mutable int pictureReach_ = 0;
  mutable std::unordered_map<qint64, PictureFacts> facts_;
  mutable std::vector<QImage> coverMasks_;  // each cover group's opaque pixels
  mutable std::vector<unsigned char> covered_;  // PlanDrawing's scratch

  MarkerTrackHost& Host() { return host_ ? *host_ : noHost_; }
};

}  // namespace timeline
