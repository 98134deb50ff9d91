#pragma once
// The frame shared by the timeline editors (MIDI events, light show, hotkeys,
// lyrics): opening and the stored frame, activation (the main window's show
// loop rests), the one question before unsaved work is dropped, closing,
// start-up enabling, the timers, the keys, the LCD time bar, the lyrics pane
// and the menus. Each editor is a subclass that says what differs (its
// EditorSpec) and supplies its document and its controls.
//
// Seams for the controls built elsewhere: the waveform canvas, the marker
// track, the scroll bar and the zoom control go into the named slots of the
// subclass's layout (placeholders until then); the player is WaveformPlayer1;
// the time-code list reaches the frame through the virtual commands below.
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "timeline/EditorFrame.h"
#include "timeline/EditorMenus.h"
#include "platform/Window.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/WaveformCanvas.h"

class ActButton;
class ColorPatchButton;
class QPainter;
class QRVNLyricList;
class QScrollBar;
class QToolButton;
class UtilityButton;
namespace platform {
class FolderItem;
class ListBox;
class Canvas;
class RichTextField;
class Timer;
namespace media {
class Movie;
class MoviePlayer;
}
}  // namespace platform
namespace timeline {
class MarkerClipboard;
class MarkerTrackView;
class TimeCodeListView;
class ProgressWheel;
class TimelineRows;
class WaveBuilder;
class ZoomButton;
enum class WaveOutcome;
struct Edit;
}  // namespace timeline

// What one editor kind gives the frame.
struct EditorSpec {
  QString title;            // "MIDI Events Editor"
  QString frameKey;         // the preference of the stored frame, "MidiEditWindow"
  QSize designSize;         // 1055 x 566
  QSize minimumSize;        // 820 x 380
  QString documentKind;     // "MIDI sequence", in the save question
  const TimelineEditor::MenuTable* menus = nullptr;
  std::vector<TimelineEditor::StartupControl> startupControls;  // in disabling order
  // The start-up rules of the controls an editor of saved events shares
  // (the two lists, the buttons under them, the marker track, the play
  // button, the scroll bar and the zoom), in disabling order; the editor
  // appends its own.
  static std::vector<TimelineEditor::StartupControl> EventEditorControls();
  // The lyrics pane shows the song's lyrics, read at the opening and
  // following playback; off for an editor whose pane is its own text.
  bool songLyricsPane = true;
};

class TimelineEditorWindow : public platform::Window,
                             public timeline::WavePlayerLink,
                             public timeline::MarkerTrackHost {
  Q_OBJECT
 public:
  explicit TimelineEditorWindow(EditorSpec spec, QWidget* parent = nullptr);
  ~TimelineEditorWindow() override;

  const EditorSpec& Spec() const { return spec_; }
  // The first showing runs the opening (Event_Open) before the window is on screen.
  void setVisible(bool visible) override;

  // ---- state ----
  bool WindowNeedsSaving = false;
  bool WindowQuitConfirmed = false;
  double LastMoviePlayerPosition = 0;
  int SelectedMarkerColor = 0;
  // True from the start of the wave picture's build until it is complete
  // (ProgressWheel1 spins): the menus write only their first group.
  bool Loading = false;

  // ---- controls the frame owns ----
  platform::RichTextField* LyricDisplay = nullptr;  // the lyrics pane
  QRVNLyricList* MIDILyricList = nullptr;           // the song's timed lyrics, hidden
  platform::Canvas* MIDIEdiorToolbarFiller = nullptr;  // the LCD time bar
  platform::media::MoviePlayer* WaveformPlayer1 = nullptr;  // the song player, invisible
  // Spins inside the waveform canvas while the wave picture is built.
  timeline::ProgressWheel* ProgressWheel1 = nullptr;

  platform::Timer* Timer1 = nullptr;           // follow: 5 ms while playing; stopped, one tick 200 ms after a change
  platform::Timer* PlayheadTimer = nullptr;    // 30 ms while playing
  platform::Timer* RefreshTimecode = nullptr;  // LCD bar, 100 ms while playing
  platform::Timer* DragTimer = nullptr;        // library drag, 10 ms during a drag
  platform::Timer* StartupTimer = nullptr;     // one tick of 1 ms

  // The loaded song's movie, the one in WaveformPlayer1; none until the
  // builder hands it over.
  std::shared_ptr<platform::media::Movie> m;

  // ---- the song, its picture and the view ----
  // The opening's last step: the builder starts on the selected playlist
  // row's song (a missing song shows the canvas's missing-song message).
  void LoadSong();
  // The song file of the main window's selected playlist row; none when no
  // row is selected or its reference leads to no file.
  static platform::FolderItem SelectedSongFile();
  void ZoomButton1_Action();
  void ScrollBar1_ValueChanged(int value);
  void PlayheadTimer_Action() { RedrawPlayhead(); }
  void RedrawPlayhead();
  // The canvas's link to the song player.
  double PlayerPosition() const override;
  void SeekToFraction(double fraction) override;

  // ---- the time-code rows ----
  // The rows and markers the time-code list and the marker track show (one
  // selection for both): the editor's document keeps its rows here, and the
  // list and the track are only their views (ShowEdit). Never null.
  virtual timeline::TimelineRows* Rows() = 0;
  // Shows what an edit of the rows did: the list's cells, then its selection
  // as one change (the current row's change handling run again when the edit
  // asks for it), the markers, and the modified mark. `force` rewrites the
  // list and the markers even when the edit changed no row.
  void ShowEdit(const timeline::Edit& edit, bool force = false);
  // Every edit of the rows, once the list and the markers show it: the one
  // notification the frame's parts and the editor listen to (in the order
  // they started listening) to learn that rows changed.
  using RowsEditedListener = std::function<void(const timeline::Edit&)>;
  void ListenToRowsEdited(RowsEditedListener listener) { rowsEdited_.push_back(std::move(listener)); }
  // The marker track made marker `markerId` at `time`: the event being placed
  // goes into the rows there (replacing the rows within the tolerance when
  // asked); when there is no event to place the marker goes again.
  void AddEventToList(double time, int markerId, bool replace);
  // The list's selection changed (by the user or by ShowEdit): the rows and
  // the markers take it.
  void UpdateMarkersSelectedStatus();
  // The window's own clipboard of timed events (none until the first copy or
  // cut): the selected markers' rows, copied; cut, which removes exactly the
  // copied events; pasted at a time (seconds), the earliest copied one there.
  void PutMarkersInClipboard();
  virtual void ClipboardCutMarkers();
  void PasteMarkersFromClipboard(double time);
  const timeline::MarkerClipboard* Clipboard() const { return clipboard_.get(); }
  // The name of the picture the library drag's image shows now.
  QString DragPictureName() const { return dragPicture_; }

  // ---- the time-code list, a view of the rows ----
  timeline::TimeCodeListView& TimeCodeView() { return *listView_; }
  // Its cell events (TimeCodeListView says what each does).
  void ListBox2_CellGotFocus(int row, int column);
  void ListBox2_CellTextChange(int row, int column);
  bool ListBox2_KeyDown(QKeyEvent& key);
  void ListBox2_CellAction(int row, int column);
  void ListBox2_CellLostFocus(int row, int column);

  // ---- the marker track's requests and reports ----
  void NewEventCreated(int id, double time, bool replaceNear) override { AddEventToList(time, id, replaceNear); }
  double TimeAtX(int x) override;  // to the millisecond
  int XAtTime(double time) override;
  void MarkerSelectionChanged() override;
  void DraggingMarker(int id) override;
  void MarkerDraggingStopped(const std::vector<int>& ids, const timeline::MarkerDrag& drag) override;
  void MarkerColorChanged(int id, int colour) override;
  void ContextualClear() override { RemoveFromTimeCode(); }
  void ContextualCopy() override { PutMarkersInClipboard(); }
  void ContextualCut() override { ClipboardCutMarkers(); }
  // At the time under the pointer, to the millisecond.
  void ContextualPaste(int x) override { PasteMarkersFromClipboard(TimeAtX(x)); }
  // The track could not draw: the one alert "Out of memory." (shown once the
  // paint is over); the editor goes on and keeps its markers.
  void OutOfMemory() override;

  // ---- the frame's methods ----
  void EnsureWIndowNotSmallerThanMinimumSize();
  void ResizeWindow();
  void DisableControlsDuringStartup();
  void EnableControlsAfterStartup(const TimelineEditor::StartupFacts& facts);
  void SetupMenus();
  // Refills the shared Open Recent submenu from this editor's recent list,
  // enables it when it has items and runs the menu enabling; called after
  // every change of the list.
  void BuildRecentMenu();
  void Event_EnableMenuItems() override;
  // The key command table; true when the key was consumed. An editor whose
  // keys differ gives its own table.
  virtual bool HandleKeypresses(int keyCode);
  // The LCD bar's picture at the player's position.
  QImage LCDTimeCodePicture(int width, int height) const;
  void DrawLCDTimeCodeDisplay();
  // The time-zero lyric (or nothing) in the pane.
  void SetupLyrics();
  void SetupLyricsPreV4();
  void WaveformPlayer1_Play();
  // The list's selection as the song starts: the last row already passed
  // (strictly before the position), as the schema says.
  virtual timeline::Edit SelectionAtPlay(double position);
  virtual void WaveformPlayer1_Stop();
  void TogglePlay();

  // ---- File commands: one question before unsaved work is dropped ----
  bool FileSave_Action();
  bool FileSavePlaylistAs_Action();
  bool FileOpen_Action();
  bool OpenRecentMenu_Action(int index);
  bool FileNewPlaylist_Action();
  bool FileQuit_Action();
  // Asks when there are unsaved changes; true when the command may go on.
  // A save dialog the user dismissed brings the question back with the alert
  // sound. `answered`, when given, is told the answer that ended the question
  // (Save also when nothing was asked).
  bool SaveBefore(TimelineEditor::FileCommand command, TimelineEditor::Answer* answered = nullptr);

  // The title of the main window's selected playlist row ("" for none) and
  // whether there is one.
  static QString SelectedSongTitle(bool* rowSelected = nullptr);

 protected:
  // ---- what each editor supplies ----
  virtual TimelineEditor::SaveResult SaveNoDialog() = 0;
  virtual TimelineEditor::SaveResult SaveWithDialog() = 0;
  virtual bool DocumentFileExists() const = 0;
  virtual void OpenDocument() = 0;
  virtual void OpenRecentDocument(const platform::FolderItem& file) = 0;
  virtual void NewDocument() = 0;
  // The editor's commands the keys reach (the time-code list and marker track).
  virtual bool AddButtonEnabled() const { return false; }
  virtual void AddEventToList(bool replace) { (void)replace; }
  // Removes the selected rows with their markers; the follow keeps its pace.
  virtual void RemoveFromTimeCode();
  // The playhead a nudge step back or on (the step shrinks with the zoom).
  virtual void NudgeLeft() { Nudge(-1); }
  virtual void NudgeRight() { Nudge(+1); }
  // The time-code list whose rows the follow selects; none: only the lyrics follow.
  virtual platform::ListBox* EventList() const { return nullptr; }
  // A tick of Timer1: the time-code list moves on at most one due row while
  // playing; the lyric follows the position, playing or not.
  virtual void Timer1_Action();
  // Timer1 at the transport's pace: 5 ms while playing; stopped, one tick.
  void KeepFollowPace();
  // The standing playhead moved or the rows changed while the song is
  // stopped: one follow tick later, and the time readout now.
  void WakeStoppedFollow();
  // Sets the play button's state after the transport changed.
  virtual void ShowPlaying(bool playing);
  // Builds the layout; called once by the opening, before anything else.
  virtual void Layout() {}
  // The document changed (a marker re-timed or coloured).
  virtual void MarkModified() {}
  // Whether an event of the library is selected (start-up enabling).
  virtual bool LibraryEventSelected() const { return false; }
  // The cells of the event being placed on the time line (the marker id,
  // time code and seconds are written by the rows); none when no event is
  // ready to be placed.
  virtual std::optional<std::vector<QString>> PlacedEventRow() const { return std::nullopt; }
  // A marker was made but no row could be built for it (PlacedEventRow gave
  // none): the marker has gone again; the editor may tell the user why.
  virtual void EventNotPlaced() {}

 public:
  // The library lists' painting, also the chase editor's: even rows striped
  // E8F3FE, the selected row 3D80DF with white text, other text black.
  static void PaintLibraryRows(platform::ListBox* list);

 protected:
  // The library list beside the time-code list (saved events or scenes), as
  // every editor shows it: a press in the heading band is taken, a
  // contextual click selects the row under the pointer (none below the last
  // row) and on a row pops up `showMenu`, the left and right arrows nudge the
  // playhead, even rows striped and the selected row white on blue.
  void WireLibraryList(platform::ListBox* list, std::function<void()> showMenu);
  // The library list as every editor builds it: one column headed
  // `heading`, placed at `place` (anchored right and bottom), rows of 20
  // pixels at 13 points, its rows dragged by the editor, and wired as
  // WireLibraryList says. The editor sets its Change, DoubleClick, DragRow
  // and focus.
  platform::ListBox* BuildLibraryList(const QString& name, const QRect& place, const QString& heading,
                                      std::function<void()> showMenu);
  // The time-code list as every editor builds it: `columns` columns (the
  // schema's), headed `eventHeading` and "Timecode" at `widths`, placed at
  // `place` (anchored top, right and bottom), several rows selectable, rows
  // of 20 pixels at 13 points. The editor wires its selection and focus.
  platform::ListBox* BuildTimeCodeList(const QString& name, const QRect& place, int columns,
                                       const QString& eventHeading, const QString& widths);
  // The two buttons under the time-code list, at `at`: "Add Event to
  // Timecode List" (30 x 22, disabled until a library event is chosen) and
  // "Timecode List Actions" (31 x 22) beside it, anchored right and bottom,
  // taking no focus; `actions` may be left empty for the editor to wire.
  struct TimeCodeListButtons {
    UtilityButton* add = nullptr;
    ActButton* actions = nullptr;
  };
  TimeCodeListButtons BuildTimeCodeListButtons(const QPoint& at, std::function<void()> add,
                                               std::function<void()> actions);
  // The two buttons under the saved-events library, at `at`: "+" ("Create
  // New Event", 30 x 22, AddMIDIEventButton) and the gear ("Event Actions",
  // 31 x 22, named `actionsName`) beside it, anchored right and bottom,
  // taking no focus.
  struct LibraryButtons {
    QToolButton* add = nullptr;
    QToolButton* actions = nullptr;
  };
  LibraryButtons BuildLibraryButtons(const QPoint& at, const QString& actionsName, std::function<void()> add,
                                     std::function<void()> actions);
  // The library's marker colour patch (25 x 22) at `at`, anchored right and
  // bottom, taking no focus; `changed` gets the chosen colour index.
  ColorPatchButton* BuildMarkerColorButton(const QPoint& at, std::function<void(int)> changed);
  // The saved-events library's pop-up menu ("  Open Event" and
  // "  Delete Event" while `library` has a selected row, "  New Event"),
  // the marker track redrawn around it; the chosen item runs its command.
  struct LibraryMenuCommands {
    std::function<void()> open, create, remove;
  };
  void ShowLibraryMenu(const platform::ListBox* library, const LibraryMenuCommands& commands);
  // The library list's keys: the left and right arrows (28, 29) nudge; true when taken.
  bool LibraryList_KeyDown(int keyCode);
  // The editor's own drag of its library's prepared event (not the
  // platform's): a picture follows the pointer, and the release drops the
  // event on the time-code list (at the playhead) or the marker track (at
  // the pointer, with the waveform's alignment guide while over it).
  struct LibraryDrag {
    platform::Canvas* image = nullptr;  // hidden between drags
    QString picture, addPicture;        // away from and over a drop target
    // The prepared event's marker colour; none when there is no event to
    // place (a track drop then calls `notPlaced`).
    std::function<std::optional<int>()> eventColour;
    std::function<void()> notPlaced;
  };
  void SetLibraryDrag(LibraryDrag drag);
  // The drag's picture control `name` at `place` (hidden outside the
  // content between drags) and the drag set up with it (SetLibraryDrag);
  // the pointer is watched from then on.
  platform::Canvas* BuildLibraryDrag(const QString& name, const QRect& place, LibraryDrag drag);
  // The library list's row drag: the editor's drag begins; the platform's is refused (false).
  bool StartLibraryDrag();
  // A tick of DragTimer while the drag lasts; the release's tick drops.
  void LibraryDragTick();
  // The pointer in the window's (content's) coordinates.
  QPoint PointerInWindow() const;
  // Whether a window point lies strictly inside a control (an edge is outside).
  static bool StrictlyInside(const QWidget* control, const QPoint& point);
  // The time-code list's pop-up menu, built anew at each use: `addCaption`
  // (the library's event at the playhead, offered while `libraryEventSelected`;
  // Command held replaces), Cut, Copy and Delete while rows are selected,
  // Paste at the playhead while the clipboard holds events.
  void ShowEventListMenu(const QString& addCaption, bool libraryEventSelected);
  // The File commands over the editor's document, the Edit commands over its
  // markers, the device-file commands and All Notes Off, as every editor
  // with a document of its own answers them.
  void AddDocumentMenuHandlers();
  // The song's view as every editor lays it out: the waveform, the marker
  // track, the play button, the scroll bar and the zoom control at the
  // editor's places, under their names, attached to the frame; the progress
  // wheel at `wheel` inside the waveform.
  struct SongViewPlaces {
    QRect canvas, track, play, scroll, zoom;
    QPoint wheel;
  };
  struct SongView {
    timeline::WaveformCanvas* canvas;
    timeline::DragCanvas* track;
    QToolButton* play;
    QScrollBar* scroll;
    timeline::ZoomButton* zoom;
  };
  SongView BuildSongView(const SongViewPlaces& places);
  // The controls of the song's view, placed by the subclass under their names.
  // `wheelAt` is the progress wheel's place in the window.
  void AttachTimelineControls(timeline::WaveformCanvas* canvas, timeline::DragCanvas* track, QScrollBar* scroll,
                              timeline::ZoomButton* zoom, QPoint wheelAt = QPoint(804, 240));

  void Event_Open() override;
  void Event_Activate() override;
  void Event_Deactivate() override;
  bool CancelClose(bool appQuitting) override;
  void Event_Close() override;
  void Event_Resized() override { ResizeWindow(); }
  void keyPressEvent(QKeyEvent* event) override;

  // Places the lyrics pane and the LCD bar (the frame's own controls).
  void PlaceFrameControls(const QRect& lyricsPane, const QRect& lcdBar,
                          const QString& lcdName = QStringLiteral("MIDIEdiorToolbarFiller"));
  // After the start-up's enabling list: what an editor enables by rules of its own.
  virtual void EnableEditorControlsAfterStartup() {}
  // A named empty slot where a control built later goes.
  QWidget* Slot(const QString& name, const QRect& bounds, platform::Anchors anchors);
  // Paints a plain toolbar bar, with or without the left cap.
  static void PaintToolbarBar(QPainter& g, int width, int height, bool leftCap);

 private:
  void WriteFrame();
  void WireTimeCodeList();
  // The Edit items follow the selection and the clipboard while the editor is in front.
  void RefreshEditItems(bool announce = true);
  void Nudge(int direction);
  void ShowMarkers(const timeline::TimelineRows& rows, bool rebuild);
  // A retyped time code the rows accepted: shown, and the stopped player goes there.
  void TimeCodeRetyped(const timeline::Edit& edit, double time);
  // A stopped player goes to the row's time; the playhead follows.
  void MoveStoppedPlayerTo(double seconds);
  void SongMovieReady(std::shared_ptr<platform::media::Movie> movie);
  void WaveComplete(timeline::WaveOutcome outcome, const QImage& picture);
  timeline::WaveformCanvas* canvas_ = nullptr;
  timeline::DragCanvas* track_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  timeline::ZoomButton* zoom_ = nullptr;
  std::unique_ptr<timeline::WaveBuilder> builder_;
  LibraryDrag drag_;
  QToolButton* play_ = nullptr;
  QString dragPicture_;
  std::unique_ptr<timeline::MarkerClipboard> clipboard_;
  EditorSpec spec_;
  std::unique_ptr<timeline::TimeCodeListView> listView_;
  std::unique_ptr<timeline::MarkerTrackView> markerView_;
  std::vector<RowsEditedListener> rowsEdited_;
  bool opened_ = false;
  bool closed_ = false;
};

