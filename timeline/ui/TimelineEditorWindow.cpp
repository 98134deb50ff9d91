#include "timeline/ui/TimelineEditorWindow.h"

#include <cmath>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/ui/WindowUtilities.h"
#include "platform/Keys.h"
#include "platform/ListBox.h"
#include "platform/Timer.h"
#include "platform/media/MoviePlayer.h"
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
  host.showRows = [this](const timeline::Edit& edit) { ShowEdit(edit, true); };
  host.songTitle = [this] { return SelectedSongTitle(); };
  binding_ = std::make_unique<timeline::DocumentBinding>(std::move(host));
  WindowNeedsSaving.Attach(binding_.get());

  timeline::SongView::Hooks songHooks;
  songHooks.played = [this] { WaveformPlayer1_Play(); };
  songHooks.stopped = [this] { WaveformPlayer1_Stop(); };
  songHooks.showPlaying = [this](bool playing) { ShowPlaying(playing); };
  songHooks.moved = [this] { follow_->WakeStopped(); };
  songHooks.buildStarted = [this] {
    DisableControlsDuringStartup();
    Loading = true;
  };
  songHooks.buildEnded = [this](bool hasPicture, bool zoomedOut) {
    Loading = false;
    EnableControlsAfterStartup({hasPicture, zoomedOut, LibraryEventSelected()});
    menus_->SetupMenus();
  };
  songPart_ = std::make_unique<timeline::SongView>(*this, std::move(songHooks));
  lyricsPart_ = std::make_unique<timeline::LyricsPane>(
      *this, [this] { return songPart_->PlayerPosition(); }, traits_.songLyricsPane, song_.lyrics);

  // The follow, the playhead and the time readout run while the song plays;
  // stopped, the editor sleeps until the user moves or edits something.
  timeline::RowFollow::Hooks follow;
  follow.tick = [this] { Timer1_Action(); };
  follow.playing = [this] { return songPart_->Player()->isPlaying(); };
  follow.standing = [this] { return songPart_->Player()->Rate() == 0; };
  follow.stoppedChange = [this] { lyricsPart_->RedrawTimeBar(); };
  follow_ = std::make_unique<timeline::RowFollow>(this, std::move(follow));
  Timer1 = follow_->Timer();
  StartupTimer = new platform::Timer(this, platform::Timer::ModeSingle, 1);
  StartupTimer->setObjectName(QStringLiteral("StartupTimer"));

  timeline::LibraryPanel::Host library;
  library.eventList = [this] { return EventList(); };
  library.track = [this] { return songPart_->Track(); };
  library.canvas = [this] { return songPart_->Canvas(); };
  library.scroll = [this] { return songPart_->Scroll(); };
  library.nudge = [this](int direction) { direction < 0 ? NudgeLeft() : NudgeRight(); };
  library.dropOnList = [this](bool replace) { AddEventToList(replace); };
  // The drag is no move of the standing playhead.
  library.dragTick = [this] { LastMoviePlayerPosition = songPart_->PlayerPosition(); };
  libraryPart_ = std::make_unique<timeline::LibraryPanel>(*this, std::move(library));

  timeline::RowViews::Hooks views;
  views.rows = [this] { return Rows(); };
  views.list = [this] { return EventList(); };
  views.track = [this] { return songPart_->Track(); };
  views.rowsChanged = [this] { follow_->WakeStopped(); };
  views.shown = [this] { menus_->RefreshEditItems(); };
  timeline::TimeCodeListView::Hooks listHooks;
  listHooks.timeCodeEdited = [this](const timeline::TimelineRows::CellEditResult& r) { TimeCodeRetyped(r.edit, r.time); };
  listHooks.windowKey = [this](int keyCode) { return HandleKeypresses(keyCode); };
  // The keys go back to the window (the player is invisible and takes none).
  listHooks.editingEnded = [this] { setFocus(); };
  views_ = std::make_unique<timeline::RowViews>(std::move(views), std::move(listHooks));
  // The binding hears every edit of the rows first.
  views_->ListenToRowsEdited([this](const timeline::Edit& edit) { binding_->RowsEdited(edit); });
  timeline::MarkerTrackLink::Hooks link;
  link.rows = [this] { return Rows(); };
  link.hasList = [this] { return EventList() != nullptr; };
  link.show = [this](const timeline::Edit& edit) { ShowEdit(edit); };
  link.edited = [this] { DocumentEdited(); };
  link.clipboardChanged = [this] { menus_->RefreshEditItems(); };
  link.rowsRemoved = [this] { KeepFollowPace(); };
  // What an editor may answer its own way goes through the frame's virtuals.
  link.created = [this](int id, double time, bool replaceNear) { NewEventCreated(id, time, replaceNear); };
  link.recoloured = [this](int id, int colour) { MarkerColorChanged(id, colour); };
  link.cut = [this] { ClipboardCutMarkers(); };
  link.clear = [this] { RemoveFromTimeCode(); };
  markerLink_ = std::make_unique<timeline::MarkerTrackLink>(*this, *songPart_, std::move(link));

  timeline::FrameMenus::Hooks menus;
  menus.loading = [this] { return Loading; };
  menus.rowsSelected = [this] { return Rows()->ListIndex() >= 0; };
  menus.position = [this] { return songPart_->PlayerPosition(); };
  menus.add = [this](bool replace) { AddEventToList(replace); };
  menus.cut = [this] { ClipboardCutMarkers(); };
  menus.copy = [this] { PutMarkersInClipboard(); };
  menus.paste = [this](double time) { PasteMarkersFromClipboard(time); };
  menus.remove = [this] { RemoveFromTimeCode(); };
  menus.redrawTrack = [this] {
    if (songPart_->Track()) songPart_->Track()->update();
  };
  menus_ = std::make_unique<timeline::FrameMenus>(*this, traits_.menus, *binding_, *markerLink_, commands_.get(),
                                                  std::move(menus));
}

TimelineEditorWindow::~TimelineEditorWindow() {
  // Nothing of the build reaches a window being taken down.
  songPart_->Close();
  // Nor does a cell editing that ends as the window's controls go (the
  // editor's rows are gone by now).
  views_.reset();
}

void TimelineEditorWindow::ShowPlaying(bool playing) {
  songPart_->ShowPlaying(playing);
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
  views_->Attach();
  if (traits_.songLyricsPane) SetupLyrics();
  GlobalMethods::AddToWindowMenu(this);
  // The opening's last step: the builder starts on the editor's song (a
  // missing song shows the canvas's missing-song message).
  songPart_->Load(song_.file, song_.isMIDI);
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
  for (const TimelineEditor::StartupControl& c : traits_.startupControls)
    if (QWidget* w = Control(c.name); w && TimelineEditor::EnablesAfterStartup(c.rule, facts)) w->setEnabled(true);
  EnableEditorControlsAfterStartup();
}

// ---- activation and closing ----

void TimelineEditorWindow::Event_Activate() {
  menus_->SetupMenus();
  menus_->RefreshEditItems();
  if (commands_) commands_->StopMainTimers();
  setFocus();
}

void TimelineEditorWindow::Event_Deactivate() {
  menus_->RestoreEditItems();
  if (!closed_) WriteFrame();
}

void TimelineEditorWindow::WriteFrame() { PrefsStore::SetPrefWindow(traits_.frameKey, this); }

bool TimelineEditorWindow::CancelClose(bool appQuitting) {
  (void)appQuitting;
  WriteFrame();
  return !binding_->SaveBefore(FileCommand::Quit);
}

void TimelineEditorWindow::Event_Close() {
  closed_ = true;
  follow_->Close();
  songPart_->Close();
  lyricsPart_->Stop();
  libraryPart_->StopDrag();
  WriteFrame();
  menus_->RestoreEditItems();
  GlobalMethods::RemoveFromWindowMenu(this);
}

// ---- keys ----

void TimelineEditorWindow::keyPressEvent(QKeyEvent* event) {
  // Return in a one-line text field (a light strip's name) ends the typing:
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
      traits_.keys ? *traits_.keys : TimelineEditor::SharedKeys(), keyCode, AddButtonEnabled());
  switch (result.command) {
    case KeyCommand::AddEvent:
      AddEventToList(MenuEnabling::KeyIsDown(Qt::Key_Control));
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
      return HandleOwnKey(keyCode);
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

timeline::Edit TimelineEditorWindow::SelectionAtPlay(double position) {
  // The list starts at the last row already passed (strictly before the position).
  return Rows()->SelectAtPlay(position);
}

void TimelineEditorWindow::WaveformPlayer1_Play() {
  follow_->Start();
  lyricsPart_->TimeBarFollows(true);
  ShowEdit(SelectionAtPlay(songPart_->PlayerPosition()));
  lyricsPart_->FollowAtPlay(songPart_->PlayerPosition());
  ShowPlaying(true);
}

void TimelineEditorWindow::WaveformPlayer1_Stop() {
  lyricsPart_->TimeBarFollows(false);
  follow_->Stop();
  // The rows are always in order; the stop row's change handling runs again.
  ShowEdit(Rows()->SelectAtStop(songPart_->PlayerPosition()));
  ShowPlaying(false);
}

void TimelineEditorWindow::Timer1_Action() {
  const double p0 = songPart_->PlayerPosition();
  if (songPart_->Player()->Rate() != 0) {
    timeline::TimelineRows& rows = *Rows();
    if (const std::optional<int> next = rows.FollowTick(songPart_->PlayerPosition(), true, true))
      ShowEdit(rows.SelectOnly(*next));
  } else {
    if (p0 == LastMoviePlayerPosition) return;
    LastMoviePlayerPosition = p0;
  }
  lyricsPart_->Follow(p0);
}

// ---- the time-code rows ----

void TimelineEditorWindow::AddEventToList(double time, int markerId, bool replace) {
  timeline::TimelineRows* rows = Rows();
  (void)markerId;  // the rows give the new marker its id; the track is shown again from them
  const std::optional<std::vector<QString>> cells = PlacedEventRow();
  if (!cells) {
    views_->ShowMarkers(false);  // the marker the track made goes again
    EventNotPlaced();
    return;
  }
  const timeline::AddResult added =
      rows->AddRow(std::round(time * 1000) / 1000, *cells, replace, songPart_->Player()->Rate() != 0);
  ShowEdit(added.edit, true);
}

// ---- the time-code cell ----

void TimelineEditorWindow::TimeCodeRetyped(const timeline::Edit& edit, double time) {
  ShowEdit(edit, true);
  songPart_->MovePlayerTo(time);
  DocumentEdited();
}

void TimelineEditorWindow::DocumentEdited() {
  if (Main* app = App()) {
    app->FileSaveMenuState = true;
    app->FileSavePlaylistAsMenuState = true;
  }
  MenuEnabling::EnableMenuItems(this);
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

