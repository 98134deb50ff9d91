#pragma once
// The frame shared by the timeline editors (MIDI events, light show, hotkeys,
// lyrics): opening and the stored frame, activation (the main window's show
// loop rests), the one question before unsaved work is dropped, closing,
// start-up enabling, the follow timer and the keys, around its parts: the
// song's view (SongPart), the library (LibraryPart), the lyrics pane with the
// time bar (LyricsPart), the rows' views (ViewsPart), the marker track's host
// (MarkerLink) and the menus (MenuPart). Each editor is a subclass that says
// what differs (its EditorTraits) and supplies its document and its controls;
// it places the parts' controls in its layout.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "timeline/EditorFrame.h"
#include "platform/Window.h"
#include "timeline/ui/DocumentBinding.h"
#include "timeline/ui/EditorTraits.h"
#include "timeline/ui/EditorHost.h"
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

class TimelineEditorWindow : public platform::Window {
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
  // rows-edited notification (the binding hears it first: the modified mark).
  timeline::RowViews& ViewsPart() { return *views_; }
  // Shows what an edit of the rows did on both views, then the notification
  // (RowViews::Show).
  void ShowEdit(const timeline::Edit& edit, bool force = false) { views_->Show(edit, force); }
  // The marker track made marker `markerId` at `time`: the event being placed
  // goes into the rows there (replacing the rows within the tolerance when
  // asked); when there is no event to place the marker goes again.
  void AddEventToList(double time, int markerId, bool replace);
  // The list's selection changed (by the user or by ShowEdit): the rows and
  // the markers take it.
  void UpdateMarkersSelectedStatus() { views_->TakeSelection(); }
  // The marker track's host (the track reports to it, SongView::Build) and
  // the window's own clipboard of timed events.
  timeline::MarkerTrackLink& MarkerLink() const { return *markerLink_; }
  void PutMarkersInClipboard() { markerLink_->Copy(); }
  virtual void ClipboardCutMarkers();
  void PasteMarkersFromClipboard(double time) { markerLink_->Paste(time); }
  // The track made marker `id` at `time`: its row, as AddEventToList places it.
  virtual void NewEventCreated(int id, double time, bool replaceNear) { AddEventToList(time, id, replaceNear); }
  // A marker recoloured on the track: its row takes the colour, the document is modified.
  virtual void MarkerColorChanged(int id, int colour) { markerLink_->ColourChanged(id, colour); }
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
  void Event_EnableMenuItems() override { menus_->EnableItems(); }
  // Runs the key's command in the editor's key table (its traits'); true
  // when the key was consumed.
  bool HandleKeypresses(int keyCode);
  // A key the editor's table gives the editor itself; true when it took it.
  virtual bool HandleOwnKey(int keyCode) {
    (void)keyCode;
    return false;
  }
  // The song's lyrics read into the pane, the time-zero lyric (or nothing) shown.
  void SetupLyrics();
  void WaveformPlayer1_Play();
  // The list's selection as the song starts: the last row already passed
  // (strictly before the position), as the schema says.
  virtual timeline::Edit SelectionAtPlay(double position);
  virtual void WaveformPlayer1_Stop();

  // The title of the editor's song ("" for none) and whether it was opened
  // on a playlist row.
  QString SelectedSongTitle(bool* rowSelected = nullptr) const;

 protected:
  // ---- what each editor supplies ----
  // The editor's commands the keys reach (the time-code list and marker track).
  virtual bool AddButtonEnabled() const { return false; }
  virtual void AddEventToList(bool replace) { (void)replace; }
  // Removes the selected rows with their markers; the follow keeps its pace.
  virtual void RemoveFromTimeCode();
  // The playhead a nudge step back or on (the step shrinks with the zoom).
  virtual void NudgeLeft() { songPart_->Nudge(-1); }
  virtual void NudgeRight() { songPart_->Nudge(+1); }
  // The time-code list whose rows the follow selects; none: only the lyrics follow.
  virtual platform::ListBox* EventList() const { return nullptr; }
  // A tick of Timer1: the time-code list moves on at most one due row while
  // playing; the lyric follows the position, playing or not.
  virtual void Timer1_Action();
  // Timer1 at the transport's pace (RowFollow::KeepPace).
  void KeepFollowPace();
  // Sets the play button's state after the transport changed.
  virtual void ShowPlaying(bool playing);
  // Whether an event of the library is selected (start-up enabling).
  virtual bool LibraryEventSelected() const { return false; }
  // The cells of the event being placed on the time line (the marker id,
  // time code and seconds are written by the rows); none when no event is
  // ready to be placed.
  virtual std::optional<std::vector<QString>> PlacedEventRow() const { return std::nullopt; }
  // A marker was made but no row could be built for it (PlacedEventRow gave
  // none): the marker has gone again; the editor may tell the user why.
  virtual void EventNotPlaced() {}

  void Event_Open() override;
  void Event_Activate() override;
  void Event_Deactivate() override;
  bool CancelClose(bool appQuitting) override;
  void Event_Close() override;
  void Event_Resized() override { ResizeWindow(); }
  void keyPressEvent(QKeyEvent* event) override;

  // After the start-up's enabling list: what an editor enables by rules of its own.
  virtual void EnableEditorControlsAfterStartup() {}

 private:
  void WriteFrame();
  // A retyped time code the rows accepted: shown, and the stopped player goes there.
  void TimeCodeRetyped(const timeline::Edit& edit, double time);
  // The rows were edited in place: the Save items, then the modified mark.
  void DocumentEdited();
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
  bool opened_ = false;
  bool closed_ = false;
};

