#pragma once
// The frame shared by the timeline editors: opening and the stored frame,
// activation (the main window's show loop rests), the one question before
// unsaved work is dropped, closing, start-up enabling, the follow timer and the
// keys, around its parts: the song's view (SongPart), the library
// (LibraryPart), the lyrics pane with the time bar (LyricsPart), the rows'
// views (ViewsPart), the marker track's host (MarkerLink) and the menus
// (MenuPart), whose signals the frame connects in one place (ConnectParts); the
// parts ask the frame through the small interfaces it implements (what the
// menus ask, the library drag's targets, the marker link's rows and placing,
// the keys the time-code list leaves to the window). Each editor is a
// subclass that says what differs (its EditorTraits), places the parts'
// controls in its layout and gives the frame its panel (EditorPanel: its
// time-code list, the event it places and its colour, its add, its steps of
// opening, activation, closing and menu enabling); it overrides nothing of
// the frame.
//
// One way each:
// - binding: the rows and the document over them through
//   DocumentBinding::Bind (a document written as the editor closes says so
//   by its type, EditorDocument::writtenOnClose: a flag, not a second way);
// - wiring: the editor names its handlers of the parts' reports
//   (TimeCodeListView's, LibraryPanel's, the binding's) in one table,
//   timeline::ConnectPartHandlers;
// - a library's save: the library returns what it did (timeline::SavedEvent)
//   and the editor hands that to EventSaved, which takes the steps that
//   follow through the panel;
// - edits: every edit of the rows reaches it through the one rows-edited
//   notification (RowViews::rowsEdited);
// - the frame's own moments (the opening, activation and close, the
//   start-up's enabling, the follow's tick, the transport's stop, an event
//   not placed, the steps after a library event was saved) reach it through
//   its panel only; it connects to none of the frame's signals, which are for
//   what lies outside the editor (closed: what reaches it lets go).
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "timeline/EditorFrame.h"
#include "timeline/EventFileLibrary.h"
#include "platform/widgets/Window.h"
#include "timeline/ui/DocumentBinding.h"
#include "timeline/ui/EditorTraits.h"
#include "timeline/ui/EditorHost.h"
#include "timeline/ui/EditorPanel.h"
#include "timeline/ui/FrameMenus.h"
#include "timeline/ui/LibraryPanel.h"
#include "timeline/ui/LyricsPane.h"
#include "timeline/ui/MarkerTrackLink.h"
#include "timeline/ui/RowViews.h"
#include "timeline/ui/SongView.h"
#include "timeline/ui/WaveformCanvas.h"

namespace platform {
class ListBox;
class Timer;
}  // namespace platform
namespace timeline {
class RowFollow;
class TimelineRows;
struct Edit;
}  // namespace timeline

class TimelineEditorWindow : public platform::Window,
                             private timeline::FrameMenus::Facts,
                             private timeline::LibraryPanel::Targets,
                             private timeline::MarkerTrackLink::Owner,
                             private timeline::TimeCodeListView::WindowKeys {
  Q_OBJECT
 public:
  // `song` is what the editor edits cues for; `commands` (none: they do
  // nothing) what it forwards to the window that opened it.
  TimelineEditorWindow(EditorTraits traits, timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands,
                       QWidget* parent = nullptr);
  ~TimelineEditorWindow() override;

  const EditorTraits& Traits() const { return traits_; }
  // The first showing runs the opening (Event_Open) before the window is on screen.
  void setVisible(bool visible) override;

  // ---- state ----
  // The one unsaved-changes flag, the document binding's.
  timeline::NeedsSavingFlag WindowNeedsSaving;
  double LastMoviePlayerPosition = 0;
  int SelectedMarkerColor = 0;
  // True from the start of the wave picture's build until it is complete
  // (ProgressWheel1 spins): the menus write only their first group.
  bool Loading = false;

  // ---- controls the frame owns ----
  platform::Timer* Timer1 = nullptr;           // the follow's (RowFollow)
  platform::Timer* StartupTimer = nullptr;     // one tick of 1 ms

  // ---- the song, its picture and the view ----
  // The song's view: waveform, marker track, play button, scroll bar, zoom,
  // the song player and the playhead.
  timeline::SongView& SongPart() const { return *songPart_; }
  // The song the editor was opened on.
  const timeline::EditorSong& Song() const { return song_; }
  // What it forwards to the window that opened it; none for a bare editor.
  timeline::EditorCommands* Commands() const { return commands_.get(); }

  // ---- the time-code rows ----
  // The rows and markers the time-code list and the marker track show (one
  // selection for both): the document binding keeps them, and the list and
  // the track are only their views (ShowEdit). Never null once the editor
  // has bound its rows.
  timeline::TimelineRows* Rows() { return binding_->Rows(); }
  // The rows, the document, the one unsaved-changes flag and the File commands.
  timeline::DocumentBinding& Binding() { return *binding_; }
  // The rows' views, the time-code list and the marker track, and the one
  // rows-edited notification (RowViews::rowsEdited; the binding hears it
  // first: the modified mark).
  timeline::RowViews& ViewsPart() { return *views_; }
  // Shows what an edit of the rows did on both views, then the notification
  // (RowViews::Show).
  void ShowEdit(const timeline::Edit& edit, bool force = false) { views_->Show(edit, force); }
  // The event being placed, asked in `colour`, goes into the rows at `time`
  // (replacing the rows within the tolerance when asked), and the
  // notification shows it on the list and the track: the new marker's id.
  // Without an event to place nothing changes (-1) and the editor may tell
  // the user why.
  int PlaceEvent(double time, int colour, bool replace);
  // The list's selection changed (by the user or by ShowEdit): the rows and
  // the markers take it.
  void UpdateMarkersSelectedStatus() { views_->TakeSelection(); }
  // The marker track's host (the track reports to it, SongView::Build) and
  // the window's own clipboard of timed events.
  timeline::MarkerTrackLink& MarkerLink() const { return *markerLink_; }
  void PutMarkersInClipboard() { markerLink_->Copy(); }
  void ClipboardCutMarkers();
  void PasteMarkersFromClipboard(double time) { markerLink_->Paste(time); }
  // A marker recoloured on the track: its row takes the colour, the document is modified.
  void MarkerColorChanged(int id, int colour) { markerLink_->ColourChanged(id, colour); }
  // The library beside the time-code list: its list, buttons, colour patch,
  // menu and drag.
  timeline::LibraryPanel& LibraryPart() const { return *libraryPart_; }
  // The lyrics pane and the time bar under the song.
  timeline::LyricsPane& LyricsPart() const { return *lyricsPart_; }

  // The time-code list, a view of the rows; its cell events are its own.
  timeline::TimeCodeListView& TimeCodeView() { return views_->List(); }
  // The menu bar while the editor is in front, its commands, the list's menu.
  timeline::FrameMenus& MenuPart() const { return *menus_; }

  // ---- the frame's methods ----
  void ResizeWindow();
  void DisableControlsDuringStartup();
  void EnableControlsAfterStartup(const TimelineEditor::StartupFacts& facts);
  void Event_EnableMenuItems() override;
  // Runs the key's command in the editor's key table (its traits', else the
  // shared keys; the add open while the panel says so), a key the table
  // gives the editor through the panel's OwnKey; true when it was consumed.
  bool HandleKeypresses(int keyCode);
  // The song's lyrics read into the pane, the time-zero lyric (or nothing) shown.
  void SetupLyrics();
  void WaveformPlayer1_Play();
  // The list's selection as the song starts: the last row already passed
  // (strictly before the position), as the schema says, unless the panel
  // holds its selection.
  timeline::Edit SelectionAtPlay(double position);
  void WaveformPlayer1_Stop();

  // The title of the editor's song ("" for none) and whether it was opened
  // on a playlist row.
  QString SelectedSongTitle(bool* rowSelected = nullptr) const;

 signals:
  // The window closed (its close went through): what reaches the editor
  // lets go of it.
  void closed();

 protected:
  // The editor's own side, given once by its constructor.
  void SetPanel(timeline::EditorPanel* panel) { panel_ = panel; }
  // Removes the selected rows with their markers; the follow keeps its pace.
  void RemoveFromTimeCode();
  // What the editor does after an event of its library was saved, the same
  // for every editor: once the event was written, the panel refills the
  // library (RefillLibrary); when it replaced an event, the open document's
  // rows are offered it (UpdateEventInTimeCodeList) and then, whatever the
  // answer, the saved sequences, given its event row when it has one
  // (UpdateEventInAllSavedSequences). Nothing for a save not written.
  void EventSaved(const timeline::SavedEvent& saved);
  // The playhead a nudge step back or on (the step shrinks with the zoom).
  void NudgeLeft() { songPart_->Nudge(-1); }
  void NudgeRight() { songPart_->Nudge(+1); }
  // A tick of Timer1, unless the panel follows it itself: FollowTick.
  void Timer1_Action();
  // The frame's follow: the time-code list moves on at most one due row
  // while playing; the lyric follows the position, playing or not. True when
  // the stopped playhead had moved since the tick before.
  bool FollowTick();
  // Timer1 at the transport's pace (RowFollow::KeepPace).
  void KeepFollowPace();

  void Event_Open() override;
  void Event_Activate() override;
  void Event_Deactivate() override;
  bool CancelClose(bool appQuitting) override;
  void Event_Close() override;
  void Event_Resized() override { ResizeWindow(); }
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The parts' reports reach the frame: one place for every connection.
  void ConnectParts();
  // The controls the library's drag reaches and what it drops; what the menus ask.
  QWidget* DropList() const override;
  timeline::DragCanvas* DropTrack() const override;
  timeline::WaveformCanvas* GuideCanvas() const override;
  QScrollBar* DragScrollBar() const override;
  std::optional<int> DropColour() const override;
  // The keys the time-code list leaves to the window.
  bool WindowKey(int keyCode) override { return HandleKeypresses(keyCode); }
  // The marker colour patch's choice: the colour of the next marker placed.
  void MarkerColourChosen(int index) { SelectedMarkerColor = index; }
  bool WaveBuilding() const override;
  bool RowsSelected() const override;
  double PlayheadPosition() const override;
  // What the marker track's link asks: the rows, the panel's list, the placing.
  timeline::TimelineRows* MarkerRows() const override;
  bool HasEventList() const override;
  int PlaceMarkerEvent(double time, int colour, bool replaceNear) override;
  // The panel's time-code list (none without a panel) and its add.
  platform::ListBox* PanelList() const { return panel_ ? panel_->TimeCodeListBox() : nullptr; }
  void PanelAdd(bool replace) {
    if (panel_) panel_->AddEventToList(replace);
  }
  void WriteFrame();
  // A retyped time code the rows accepted: shown, and the stopped player goes there.
  void TimeCodeRetyped(const timeline::Edit& edit, double time);
  // The rows were edited in place: the Save items, then the modified mark.
  void DocumentEdited();
  void SaveItemsOn();
  // First, so that it goes last: the parts' reports may reach it until then.
  std::unique_ptr<timeline::RowFollow> follow_;
  std::unique_ptr<timeline::SongView> songPart_;
  std::unique_ptr<timeline::LibraryPanel> libraryPart_;
  std::unique_ptr<timeline::LyricsPane> lyricsPart_;
  EditorTraits traits_;
  timeline::EditorSong song_;
  std::shared_ptr<timeline::EditorCommands> commands_;
  std::unique_ptr<timeline::RowViews> views_;
  std::unique_ptr<timeline::MarkerTrackLink> markerLink_;
  std::unique_ptr<timeline::FrameMenus> menus_;
  std::unique_ptr<timeline::DocumentBinding> binding_;
  timeline::EditorPanel* panel_ = nullptr;
  bool opened_ = false;
  bool closed_ = false;
};

