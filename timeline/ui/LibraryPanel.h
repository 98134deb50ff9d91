#pragma once
// The library beside the time-code list, as every timeline editor shows it:
// the list of saved things (events, scenes), the two buttons under it, the
// marker colour patch, its pop-up menu (captions from timeline/LibraryMenu)
// and the editor's own drag of the prepared event onto the time-code list or
// the marker track. The editor says what the library holds and what its
// commands do; the panel knows nothing of any one editor.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class ColorPatchButton;
class QKeyEvent;
class QScrollBar;
class QToolButton;
namespace platform {
class Canvas;
class ListBox;
class Timer;
class Window;
}  // namespace platform

namespace timeline {

class DragCanvas;
class WaveformCanvas;

class LibraryPanel : public QObject {
  Q_OBJECT
 public:
  // The controls of the window around it the panel reaches (each may be
  // none) and the event its drag places.
  class Targets {
   public:
    virtual QWidget* DropList() const = 0;            // the time-code list, a drop target
    virtual DragCanvas* DropTrack() const = 0;        // the marker track, a drop target
    virtual WaveformCanvas* GuideCanvas() const = 0;  // shows the alignment guide over the track
    virtual QScrollBar* DragScrollBar() const = 0;    // redrawn with the drag
    // The prepared event's marker colour; none when there is no event to
    // place (a track drop then raises eventNotPlaced).
    virtual std::optional<int> DropColour() const = 0;

   protected:
    ~Targets() = default;
  };
  LibraryPanel(platform::Window& window, const Targets& targets);
  ~LibraryPanel() override;

  // ---- the list and its controls ----
  // The list as every editor builds it: one column headed `heading`, placed
  // at `place` (anchored right and bottom), rows of 20 pixels at 13 points,
  // a row's drag the panel's own (StartDrag). A press in the heading band is
  // taken, a contextual click selects the row under the pointer (none below
  // the last row) and on a row raises menuAsked, the left and right arrows
  // nudge the playhead, rows painted as PaintRows says; its changes of
  // selection and double clicks raise selectionChanged and doubleClicked.
  // The editor sets its focus.
  platform::ListBox* BuildList(const QString& name, const QRect& place, const QString& heading);
  // The library lists' painting, also the chase editor's: even rows striped
  // E8F3FE, the selected row 3D80DF with white text, other text black.
  static void PaintRows(platform::ListBox* list);
  // The list's keys: the left and right arrows (28, 29) nudge; true when taken.
  bool KeyDown(int keyCode);

  // The two buttons under the list, at `at`: "+" ("Create New Event",
  // 30 x 22, CreateEventButton) and the gear ("Event Actions", 31 x 22,
  // named `actionsName`) beside it, anchored right and bottom, taking no
  // focus; their clicks raise createAsked and menuAsked.
  struct Buttons {
    QToolButton* add = nullptr;
    QToolButton* actions = nullptr;
  };
  Buttons BuildButtons(const QPoint& at, const QString& actionsName);
  // The marker colour patch (25 x 22, MarkerColorButton) at `at`, anchored
  // right and bottom, taking no focus; a chosen colour raises colourChosen.
  ColorPatchButton* BuildColourPatch(const QPoint& at);

  // ---- the menu ----
  // "  Open <noun>" and "  Delete <noun>" while `library` has a selected
  // row, "  New <noun>"; the marker track redrawn around it; the chosen
  // item raises openAsked, createAsked or deleteAsked.
  void ShowMenu(const platform::ListBox* library, const QString& noun);

  // ---- the drag ----
  // The editor's own drag of its library's prepared event (not the
  // platform's): a picture follows the pointer, and the release drops the
  // event on the time-code list (at the playhead) or the marker track (at
  // the pointer, with the waveform's alignment guide while over it).
  // The event's colour is asked of the targets (DropColour) at the drop.
  struct Drag {
    platform::Canvas* image = nullptr;  // hidden between drags
    QString picture, addPicture;        // away from and over a drop target
  };
  void SetDrag(Drag drag);
  // The drag's picture control `name` at `place` (hidden outside the
  // content between drags) and the drag set up with it (SetDrag); the
  // pointer is watched from then on.
  platform::Canvas* BuildDrag(const QString& name, const QRect& place, Drag drag);
  // The list's row drag: the editor's drag begins; the platform's is refused (false).
  bool StartDrag();
  // A tick of the drag timer while the drag lasts; the release's tick drops.
  void DragTick();
  // Ends a drag without a drop (the window closes).
  void StopDrag();
  // The name of the picture the drag's image shows now.
  QString DragPictureName() const { return dragPicture_; }
  // The drag's timer (DragTimer): 10 ms during a drag, off between drags.
  platform::Timer* DragTimer() const { return timer_; }

  // Where a drop at window point `p` lands: the time-code list first, then
  // the marker track; a point on a target's edge is outside it.
  enum class DropTarget { None, List, Track };
  static DropTarget DropTargetAt(const QPoint& p, const std::optional<QRect>& list, const std::optional<QRect>& track);
  // Whether a window point lies strictly inside a rectangle (an edge is outside).
  static bool StrictlyInside(const QRect& r, const QPoint& p);

 signals:
  // The library's menu: a contextual click on a row, the actions button.
  void menuAsked();
  // The "+" button and the menu's New item; its Open and Delete items.
  void createAsked();
  void openAsked();
  void deleteAsked();
  // The list's selection changed; a row was double-clicked.
  void selectionChanged();
  void doubleClicked();
  // A marker colour chosen on the colour patch.
  void colourChosen(int index);
  // A drop on the marker track with no event to place.
  void eventNotPlaced();
  void nudgeAsked(int direction);      // the arrow keys: -1 back, +1 on
  void droppedOnList(bool replace);    // the prepared event at the playhead
  void dragTicked();                   // each tick of the drag, before it moves

 private:
  QPoint PointerInWindow() const;
  platform::Window& window_;
  const Targets& targets_;
  Drag drag_;
  QString dragPicture_;
  platform::Timer* timer_ = nullptr;
};

}  // namespace timeline
