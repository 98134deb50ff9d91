#include "timeline/ui/TimelineEditorWindow.h"

#include <cmath>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "platform/Keys.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/MarkerTrackLink.h"
#include "timeline/ui/MarkerTrackView.h"
#include "timeline/ui/RowFollow.h"
#include "timeline/ui/TimeCodeListView.h"
#include "ui/controls/WindowPlacing.h"

using TimelineEditor::FileCommand;
using TimelineEditor::KeyCommand;

namespace {

void EnsureWIndowNotSmallerThanMinimumSize(platform::Window& window, const QSize& minimum) {
  // A window not yet shown has not laid its content out: its size is the
  // frame's without the menu bar.
  const QMenuBar* bar = qobject_cast<const QMenuBar*>(window.menuWidget());
  const int barHeight = bar && !bar->isNativeMenuBar() ? bar->sizeHint().height() : 0;
  const QRect content(window.x(), window.y(), window.width(), window.height() - barHeight);
  const QRect grown = TimelineEditor::AtLeastMinimumSize(content, minimum);
  if (grown != content) window.SetContentSize(grown.width(), grown.height());
}

}  // namespace

TimelineEditorWindow::TimelineEditorWindow(EditorTraits traits, timeline::EditorSong song,
                                           std::shared_ptr<timeline::EditorCommands> commands, QWidget* parent)
    : platform::Window(parent), traits_(std::move(traits)), song_(std::move(song)), commands_(std::move(commands)) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  // "[*]": where the window system shows the unsaved-changes mark; the
  // editor's name stands alone while nothing is unsaved.
  setWindowTitle(traits_.title + QStringLiteral("[*]"));
  InstallMenuBar(MainMenu::Menu());
  // The menus' keys work in the editor's text fields as they do anywhere in it.
  SetMenuKeysBeforeTextFields(true);
  SetContentSize(traits_.designSize.width(), traits_.designSize.height());
  SetMinimumContentSize(traits_.minimumSize.width(), traits_.minimumSize.height());
  SetMaximumContentSize(32000, 32000);

  // The document binding: the editor binds its rows (and document) to it;
  // an edit that modified the rows sets the one unsaved-changes flag.
  timeline::BindingHost host;
  host.window = this;
  host.documentKind = traits_.documentKind;
  if (traits_.menus) host.recentPrefix = traits_.menus->recentPrefix;
  host.songTitle = SelectedSongTitle();
  binding_ = std::make_unique<timeline::DocumentBinding>(std::move(host));
  WindowNeedsSaving.Attach(binding_.get());

  songPart_ = std::make_unique<timeline::SongView>(*this);
  lyricsPart_ = std::make_unique<timeline::LyricsPane>(*this, *songPart_, traits_.songLyricsPane, song_.lyrics);

  // The follow, the playhead and the time readout run while the song plays;
  // stopped, the editor sleeps until the user moves or edits something.
  follow_ = std::make_unique<timeline::RowFollow>(this, *songPart_);
  Timer1 = follow_->Timer();
  StartupTimer = new platform::Timer(this, platform::Timer::ModeSingle, 1);
  StartupTimer->setObjectName(QStringLiteral("StartupTimer"));

  libraryPart_ = std::make_unique<timeline::LibraryPanel>(*this, static_cast<const timeline::LibraryPanel::Targets&>(*this));

  views_ = std::make_unique<timeline::RowViews>(*binding_, static_cast<timeline::TimeCodeListView::WindowKeys&>(*this));
  markerLink_ = std::make_unique<timeline::MarkerTrackLink>(*this, *songPart_,
                                                            static_cast<timeline::MarkerTrackLink::Owner&>(*this));

  menus_ = std::make_unique<timeline::FrameMenus>(*this, traits_.menus, *binding_, *markerLink_, commands_.get(),
                                                  static_cast<const timeline::FrameMenus::Facts&>(*this));
  ConnectParts();
}

void TimelineEditorWindow::ConnectParts() {
  // The follow's pace; the time readout as the stopped follow wakes.
  timeline::RowFollow* follow = follow_.get();
  connect(follow, &timeline::RowFollow::ticked, this, &TimelineEditorWindow::Timer1_Action);
  connect(follow, &timeline::RowFollow::stoppedChanged, lyricsPart_.get(), &timeline::LyricsPane::RedrawTimeBar);

  // The song's transport, playhead and wave picture.
  timeline::SongView* song = songPart_.get();
  connect(song, &timeline::SongView::played, this, &TimelineEditorWindow::WaveformPlayer1_Play);
  connect(song, &timeline::SongView::stopped, this, &TimelineEditorWindow::WaveformPlayer1_Stop);
  connect(song, &timeline::SongView::moved, this, [this] { follow_->WakeStopped(); });
  connect(song, &timeline::SongView::buildStarted, this, [this] {
    DisableControlsDuringStartup();
    Loading = true;
  });
  connect(song, &timeline::SongView::buildEnded, this, [this](bool hasPicture, bool zoomedOut) {
    Loading = false;
    EnableControlsAfterStartup({hasPicture, zoomedOut, panel_ && panel_->LibraryEventSelected()});
    menus_->SetupMenus();
  });

  // The document's rows put in place whole: shown on both views.
  connect(binding_.get(), &timeline::DocumentBinding::rowsReplaced, this,
          [this](const timeline::Edit& edit) { ShowEdit(edit, true); });

  // The rows' views: the follow wakes for rows that came, went or moved, the
  // Edit items follow what was shown, and the binding hears every edit first.
  timeline::RowViews* views = views_.get();
  connect(views, &timeline::RowViews::rowsChanged, this, [this] { follow_->WakeStopped(); });
  connect(views, &timeline::RowViews::shown, this, [this] { menus_->RefreshEditItems(); });
  connect(views, &timeline::RowViews::rowsEdited, this, [this](const timeline::Edit& edit) { binding_->RowsEdited(edit); });
  timeline::TimeCodeListView* list = &views_->List();
  connect(list, &timeline::TimeCodeListView::timeCodeEdited, this,
          [this](const timeline::TimelineRows::CellEditResult& r) { TimeCodeRetyped(r.edit, r.time); });
  // The keys go back to the window (the player is invisible and takes none).
  connect(list, &timeline::TimeCodeListView::editingEnded, this, [this] { setFocus(); });

  // The marker track's reports, carried into the rows by the link.
  timeline::MarkerTrackLink* link = markerLink_.get();
  connect(link, &timeline::MarkerTrackLink::editMade, this, [this](const timeline::Edit& edit) { ShowEdit(edit); });
  connect(link, &timeline::MarkerTrackLink::recoloured, this, &TimelineEditorWindow::DocumentEdited);
  connect(link, &timeline::MarkerTrackLink::clipboardChanged, this, [this] { menus_->RefreshEditItems(); });
  connect(link, &timeline::MarkerTrackLink::rowsRemoved, this, &TimelineEditorWindow::KeepFollowPace);
  connect(link, &timeline::MarkerTrackLink::colourChosen, this, &TimelineEditorWindow::MarkerColorChanged);
  connect(link, &timeline::MarkerTrackLink::cutChosen, this, &TimelineEditorWindow::ClipboardCutMarkers);
  connect(link, &timeline::MarkerTrackLink::deleteChosen, this, &TimelineEditorWindow::RemoveFromTimeCode);

  // The library's keys, drag and colour patch.
  timeline::LibraryPanel* library = libraryPart_.get();
  connect(library, &timeline::LibraryPanel::nudgeAsked, this,
          [this](int direction) { direction < 0 ? NudgeLeft() : NudgeRight(); });
  connect(library, &timeline::LibraryPanel::droppedOnList, this, &TimelineEditorWindow::PanelAdd);
  connect(library, &timeline::LibraryPanel::eventNotPlaced, this, [this] {
    if (panel_) panel_->EventNotPlaced();
  });
  // Every editor's next marker takes the chosen colour; an editor may hear the choice too.
  connect(library, &timeline::LibraryPanel::colourChosen, this, &TimelineEditorWindow::MarkerColourChosen);
  // The drag is no move of the standing playhead.
  connect(library, &timeline::LibraryPanel::dragTicked, this,
          [this] { LastMoviePlayerPosition = songPart_->PlayerPosition(); });

  // The Edit menu's and the list menu's commands on the rows.
  timeline::FrameMenus* menus = menus_.get();
  connect(menus, &timeline::FrameMenus::addAsked, this, &TimelineEditorWindow::PanelAdd);
  connect(menus, &timeline::FrameMenus::cutAsked, this, &TimelineEditorWindow::ClipboardCutMarkers);
  connect(menus, &timeline::FrameMenus::copyAsked, this, &TimelineEditorWindow::PutMarkersInClipboard);
  connect(menus, &timeline::FrameMenus::pasteAsked, this, &TimelineEditorWindow::PasteMarkersFromClipboard);
  connect(menus, &timeline::FrameMenus::removeAsked, this, &TimelineEditorWindow::RemoveFromTimeCode);
  connect(menus, &timeline::FrameMenus::trackRedrawAsked, this, [this] {
    if (songPart_->Track()) songPart_->Track()->update();
  });
}

QWidget* TimelineEditorWindow::DropList() const { return PanelList(); }

timeline::DragCanvas* TimelineEditorWindow::DropTrack() const { return songPart_->Track(); }

timeline::WaveformCanvas* TimelineEditorWindow::GuideCanvas() const { return songPart_->Canvas(); }

QScrollBar* TimelineEditorWindow::DragScrollBar() const { return songPart_->Scroll(); }

std::optional<int> TimelineEditorWindow::DropColour() const {
  return panel_ ? panel_->PlacedEventColour() : std::nullopt;
}

bool TimelineEditorWindow::WaveBuilding() const { return Loading; }

bool TimelineEditorWindow::RowsSelected() const { return binding_->Rows()->ListIndex() >= 0; }

double TimelineEditorWindow::PlayheadPosition() const { return songPart_->PlayerPosition(); }

timeline::TimelineRows* TimelineEditorWindow::MarkerRows() const { return binding_->Rows(); }

bool TimelineEditorWindow::HasEventList() const { return PanelList() != nullptr; }

int TimelineEditorWindow::PlaceMarkerEvent(double time, int colour, bool replaceNear) {
  return PlaceEvent(time, colour, replaceNear);
}

TimelineEditorWindow::~TimelineEditorWindow() {
  // Nothing of the build reaches a window being taken down.
  songPart_->Close();
  // Nor does a cell editing that ends as the window's controls go (the
  // editor's rows are gone by now).
  views_.reset();
}

// ---- opening ----

void TimelineEditorWindow::setVisible(bool visible) {
  // The opening places the window before it first reaches the screen.
  if (visible && !opened_) {
    opened_ = true;
    Event_Open();
  }
  platform::Window::setVisible(visible);
}

void TimelineEditorWindow::Event_Open() {
  if (panel_ && !panel_->Opening()) return;
  WindowNeedsSaving = false;
  const std::optional<QRect> stored = WindowPlacing::StoredPlace(traits_.frameKey, *this);
  EnsureWIndowNotSmallerThanMinimumSize(*this, traits_.minimumSize);
  // On the screen with its title bar, as every window of the program: the
  // stored frame where it still lies on a screen, else the design's place,
  // top 44 and left 0, unless it covers the main window's menus and
  // transport, else the top left of the part of the screen they leave free;
  // moved in and cut down to the screen in each case.
  // Never over another editor at the same place, where it would hide it whole.
  std::vector<const QWidget*> editors;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<const TimelineEditorWindow*>(w)) editors.push_back(w);
  WindowPlacing::Place(this, stored ? std::optional<QRect>(geometry()) : std::nullopt,
                       WindowPlacement::Corner::TopLeft, QPoint(0, 44), editors);
  // The pane's font, size, colours and margins: those of every lyric pane.
  lyricsPart_->Style();
  ResizeWindow();
  // The keys go to the window itself (the player is invisible and takes none).
  setFocus();
  if (traits_.songLyricsPane) SetupLyrics();
  if (commands_) commands_->AddToWindowMenu(this);
  // The opening's last step: the builder starts on the editor's song (a
  // missing song shows the canvas's missing-song message).
  songPart_->Load(song_.file, song_.isMIDI);
  if (panel_) panel_->Opened();
}

void TimelineEditorWindow::ResizeWindow() {
  if (lyricsPart_) lyricsPart_->Resize();
}

// ---- start-up enabling ----

void TimelineEditorWindow::DisableControlsDuringStartup() {
  for (const TimelineEditor::StartupControl& c : traits_.startupControls)
    if (QWidget* w = Control(c.name)) w->setEnabled(false);
}

void TimelineEditorWindow::EnableControlsAfterStartup(const TimelineEditor::StartupFacts& facts) {
  for (const TimelineEditor::StartupControl& c : traits_.startupControls) {
    QWidget* w = Control(c.name);
    if (!w) continue;
    if (c.rule == TimelineEditor::EnableRule::ByEditor) {
      if (panel_) panel_->EnableAfterStartup(*w);
    } else if (TimelineEditor::EnablesAfterStartup(c.rule, facts)) {
      w->setEnabled(true);
    }
  }
}

// ---- activation and closing ----

void TimelineEditorWindow::Event_Activate() {
  menus_->SetupMenus();
  menus_->RefreshEditItems();
  if (commands_) commands_->StopMainTimers();
  setFocus();
  if (panel_) panel_->Activated();
}

void TimelineEditorWindow::Event_Deactivate() {
  menus_->RestoreEditItems();
  if (!closed_) WriteFrame();
}

void TimelineEditorWindow::WriteFrame() { PrefsStore::SetPrefWindow(traits_.frameKey, this); }

bool TimelineEditorWindow::CancelClose(bool appQuitting) {
  (void)appQuitting;
  WriteFrame();
  if (!binding_->SaveBefore(FileCommand::Quit)) return true;
  return panel_ && !panel_->MayClose();
}

void TimelineEditorWindow::Event_Close() {
  closed_ = true;
  follow_->Close();
  songPart_->Close();
  lyricsPart_->Stop();
  libraryPart_->StopDrag();
  WriteFrame();
  menus_->RestoreEditItems();
  if (commands_) commands_->RemoveFromWindowMenu(this);
  if (panel_) panel_->Closed();
  emit closed();
}

void TimelineEditorWindow::Event_EnableMenuItems() {
  menus_->EnableItems();
  if (panel_) panel_->EnableOwnMenuItems();
}

// ---- keys ----

void TimelineEditorWindow::keyPressEvent(QKeyEvent* event) {
  // Return in a one-line text field of the editor's panel ends the typing:
  // the keys go back to the window, and Return is no command of the editor.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      qobject_cast<const QLineEdit*>(focusWidget())) {
    setFocus();
    event->accept();
    return;
  }
  if (HandleKeypresses(platform::Keys::KeyCode(*event))) {
    event->accept();
    return;
  }
  platform::Window::keyPressEvent(event);
}

bool TimelineEditorWindow::HandleKeypresses(int keyCode) {
  const TimelineEditor::KeyResult result = TimelineEditor::CommandForKey(
      traits_.keys ? *traits_.keys : TimelineEditor::SharedKeys(), keyCode, panel_ && panel_->AddButtonEnabled());
  switch (result.command) {
    case KeyCommand::AddEvent:
      PanelAdd(MenuEnabling::KeyIsDown(Qt::Key_Control));
      break;
    case KeyCommand::PlayPause:
      songPart_->TogglePlay();
      break;
    case KeyCommand::RemoveSelected:
      RemoveFromTimeCode();
      break;
    case KeyCommand::NudgeLeft:
      NudgeLeft();
      break;
    case KeyCommand::NudgeRight:
      NudgeRight();
      break;
    case KeyCommand::EditorsOwn:
      return panel_ && panel_->OwnKey(keyCode);
    case KeyCommand::None:
      break;
  }
  return result.consumed;
}

// ---- transport and follow ----

void TimelineEditorWindow::RemoveFromTimeCode() {
  ShowEdit(Rows()->RemoveSelected());
  KeepFollowPace();
}

void TimelineEditorWindow::KeepFollowPace() { follow_->KeepPace(); }

void TimelineEditorWindow::EventSaved(const timeline::SavedEvent& saved) {
  if (!panel_ || !saved.outcome.IsWritten()) return;
  panel_->RefillLibrary();
  if (!saved.replaced) return;
  panel_->UpdateEventInTimeCodeList(saved.file);
  if (saved.eventRow) panel_->UpdateEventInAllSavedSequences(*saved.eventRow);
}

timeline::Edit TimelineEditorWindow::SelectionAtPlay(double position) {
  timeline::TimelineRows& rows = *Rows();
  // A selection the editor holds stays (shown again, as one change).
  if (panel_ && panel_->SelectionHeld()) return rows.SelectRows(rows.SelectedRows());
  // The list starts at the last row already passed (strictly before the position).
  return rows.SelectAtPlay(position);
}

void TimelineEditorWindow::WaveformPlayer1_Play() {
  follow_->Start();
  lyricsPart_->TimeBarFollows(true);
  ShowEdit(SelectionAtPlay(songPart_->PlayerPosition()));
  lyricsPart_->FollowAtPlay(songPart_->PlayerPosition());
  songPart_->ShowPlaying(true);
}

void TimelineEditorWindow::WaveformPlayer1_Stop() {
  lyricsPart_->TimeBarFollows(false);
  follow_->Stop();
  // The rows are always in order; the stop row's change handling runs again.
  ShowEdit(Rows()->SelectAtStop(songPart_->PlayerPosition()));
  songPart_->ShowPlaying(false);
  if (panel_) panel_->PlayerStopped();
}

void TimelineEditorWindow::Timer1_Action() {
  if (panel_ && panel_->OwnFollowTick()) return;
  FollowTick();
}

bool TimelineEditorWindow::FollowTick() {
  const double p0 = songPart_->PlayerPosition();
  bool standingMoved = false;
  if (songPart_->Player()->Rate() != 0) {
    timeline::TimelineRows& rows = *Rows();
    if (const std::optional<int> next = rows.FollowTick(songPart_->PlayerPosition(), true, true))
      ShowEdit(rows.SelectOnly(*next));
  } else {
    if (p0 == LastMoviePlayerPosition) return false;
    LastMoviePlayerPosition = p0;
    standingMoved = true;
  }
  lyricsPart_->Follow(p0);
  return standingMoved;
}

// ---- the time-code rows ----

int TimelineEditorWindow::PlaceEvent(double time, int colour, bool replace) {
  std::optional<std::vector<QString>> cells = panel_ ? panel_->PlacedEventRow() : std::nullopt;
  if (!cells) {
    if (panel_) panel_->EventNotPlaced();
    return -1;
  }
  timeline::TimelineRows& rows = *Rows();
  const int colourColumn = rows.Schema().colourColumn;
  if (rows.Schema().placedTakesAskedColour && colourColumn < static_cast<int>(cells->size()))
    (*cells)[static_cast<size_t>(colourColumn)] = QString::number(colour);
  const timeline::AddResult added =
      rows.AddRow(std::round(time * 1000) / 1000, std::move(*cells), replace, songPart_->Player()->Rate() != 0);
  ShowEdit(added.edit);
  return added.added ? added.markerId : -1;
}

// ---- the time-code cell ----

void TimelineEditorWindow::TimeCodeRetyped(const timeline::Edit& edit, double time) {
  // The Save items first: the edit's notification (the modified mark, an
  // editor's own menu states) comes after them.
  SaveItemsOn();
  ShowEdit(edit, true);
  songPart_->MovePlayerTo(time);
}

void TimelineEditorWindow::SaveItemsOn() {
  // Rows without a document (an editor that writes them as it closes) have nothing to save.
  if (!binding_->Document()) return;
  if (Main* app = App()) {
    app->FileSaveMenuState = true;
    app->FileSavePlaylistAsMenuState = true;
  }
  MenuEnabling::EnableMenuItems(this);
}

void TimelineEditorWindow::DocumentEdited() {
  if (!binding_->Document()) return;
  SaveItemsOn();
  binding_->Modified();
}

void TimelineEditorWindow::ClipboardCutMarkers() { markerLink_->Cut(); }

// ---- lyrics ----

QString TimelineEditorWindow::SelectedSongTitle(bool* rowSelected) const {
  if (rowSelected) *rowSelected = song_.rowSelected;
  return song_.title;
}

void TimelineEditorWindow::SetupLyrics() {
  bool rowSelected = false;
  const QString title = SelectedSongTitle(&rowSelected);
  lyricsPart_->ShowSongLyrics(title, rowSelected);
}

