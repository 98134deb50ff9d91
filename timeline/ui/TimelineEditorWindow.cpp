#include "timeline/ui/TimelineEditorWindow.h"

#include <QApplication>
#include <QToolButton>
#include <QMenu>
#include <QIcon>
#include <QCursor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/SaveFlow.h"
#include "app/ui/WindowUtilities.h"
#include "platform/ContextualMenu.h"
#include "lighting/ui/DeviceEditor.h"
#include "midi/MIDIPlayer.h"
#include "app/util/MediaFacts.h"
#include "app/util/TextRoutines.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricLoading.h"
#include "lyrics/QRVNLyricList.h"
#include "midievents/MIDIEventLibraryMenu.h"
#include "midievents/ui/MIDITracks.h"
#include "platform/Canvas.h"
#include "platform/Keys.h"
#include "platform/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "platform/PointerState.h"
#include "platform/RichTextField.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/Dialogs.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "timeline/DueRows.h"
#include "timeline/MarkerClipboard.h"
#include "timeline/MarkerDrag.h"
#include "timeline/TimeCodeEdit.h"
#include "timeline/TimelineRows.h"
#include "timeline/TimelineView.h"
#include "timeline/WaveBuilder.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/MarkerTrackView.h"
#include "timeline/ui/ProgressWheel.h"
#include "timeline/ui/TimeCodeListView.h"
#include "timeline/ui/ZoomButton.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/WindowPlacing.h"
#include "ui/mainwindow/RunWindow.h"

using TimelineEditor::Answer;
using TimelineEditor::FileCommand;
using TimelineEditor::KeyCommand;
using TimelineEditor::SaveResult;

namespace {

std::vector<double> LyricTimes(const platform::ListBox& list) {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(list.ListCount()));
  for (int i = 0; i < list.ListCount(); ++i)
    times.push_back(LyricLoading::RowSeconds(list.Cell(i, QRVNLyricList::kSecondsColumn)));
  return times;
}

}  // namespace

TimelineEditorWindow::TimelineEditorWindow(EditorSpec spec, QWidget* parent)
    : platform::Window(parent), spec_(std::move(spec)) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  // "[*]": where the window system shows the unsaved-changes mark; the
  // editor's name stands alone while nothing is unsaved.
  setWindowTitle(spec_.title + QStringLiteral("[*]"));
  InstallMenuBar(MainMenu::Menu());
  SetContentSize(spec_.designSize.width(), spec_.designSize.height());
  SetMinimumContentSize(spec_.minimumSize.width(), spec_.minimumSize.height());
  SetMaximumContentSize(32000, 32000);

  LyricDisplay = new platform::RichTextField;
  LyricDisplay->setReadOnly(true);
  LyricDisplay->setFocusPolicy(Qt::NoFocus);
  // The pane takes no clicks: no caret, no selection, no drag.
  LyricDisplay->setTextInteractionFlags(Qt::NoTextInteraction);
  LyricDisplay->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  MIDILyricList = new QRVNLyricList(Content());
  MIDILyricList->Change = [this] { LyricDisplays::ShowEditorLyricRow(*MIDILyricList, *LyricDisplay); };
  MIDIEdiorToolbarFiller = new platform::Canvas;
  MIDIEdiorToolbarFiller->Paint = [this](QPainter& g) {
    g.drawImage(0, 0, LCDTimeCodePicture(MIDIEdiorToolbarFiller->width(), MIDIEdiorToolbarFiller->height()));
  };

  WaveformPlayer1 = new platform::media::MoviePlayer(Content());
  WaveformPlayer1->Controller = 0;
  WaveformPlayer1->hide();
  WaveformPlayer1->setGeometry(0, 620, 200, 16);
  WaveformPlayer1->Play = [this] { WaveformPlayer1_Play(); };
  WaveformPlayer1->Stop = [this] { WaveformPlayer1_Stop(); };

  // The follow, the playhead and the time readout run while the song plays;
  // stopped, the editor sleeps until the user moves or edits something.
  Timer1 = new platform::Timer(this, platform::Timer::ModeOff, 200);
  Timer1->Action = [this] { Timer1_Action(); };
  PlayheadTimer = new platform::Timer(this, platform::Timer::ModeOff, 30);
  PlayheadTimer->Action = [this] { PlayheadTimer_Action(); };
  RefreshTimecode = new platform::Timer(this, platform::Timer::ModeOff, 100);
  RefreshTimecode->Action = [this] { DrawLCDTimeCodeDisplay(); };
  DragTimer = new platform::Timer(this, platform::Timer::ModeOff, 10);
  StartupTimer = new platform::Timer(this, platform::Timer::ModeSingle, 1);
  for (auto [timer, name] : {std::pair{Timer1, "Timer1"}, {PlayheadTimer, "PlayheadTimer"},
                             {RefreshTimecode, "RefreshTimecode"}, {DragTimer, "DragTimer"}, {StartupTimer, "StartupTimer"}})
    timer->setObjectName(QString::fromLatin1(name));

  // The commands the editor shares with the main window run the main window's.
  if (spec_.menus)
    for (const char* item : spec_.menus->mainWindowCommands) {
      const QString name = QString::fromUtf8(item);
      AddMenuHandler(name, [name](int index) {
        RunWindow* main = GlobalMethods::PlayListEditor;
        return main && main->HandleMenuCommand(name, index);
      });
    }
  timeline::TimeCodeListView::Hooks listHooks;
  listHooks.selectionTaken = [this] {
    if (track_) markerView_->ShowSelection(*Rows(), *track_);
    RefreshEditItems();
  };
  listHooks.timeCodeEdited = [this](const timeline::TimelineRows::CellEditResult& r) { TimeCodeRetyped(r.edit, r.time); };
  listHooks.windowKey = [this](int keyCode) { return HandleKeypresses(keyCode); };
  // The keys go back to the window (the player is invisible and takes none).
  listHooks.editingEnded = [this] { setFocus(); };
  listHooks.cellSet = [this](const timeline::Edit& edit) { ShowEdit(edit); };
  listView_ = std::make_unique<timeline::TimeCodeListView>([this] { return Rows(); }, std::move(listHooks));
  markerView_ = std::make_unique<timeline::MarkerTrackView>();

  // Every editor's "Remove Instruments" opens the MIDI track tool (the main
  // window's command of that name mutes instruments instead).
  AddMenuHandler(QStringLiteral("MIDIRemoveInstruments"), [](int) {
    MIDITracks::Open();
    return true;
  });
}

TimelineEditorWindow::~TimelineEditorWindow() {
  // Nothing of the build reaches a window being taken down.
  builder_.reset();
  // Nor does a cell editing that ends as the window's controls go (the
  // editor's rows are gone by now).
  listView_.reset();
}

void TimelineEditorWindow::SetLibraryDrag(LibraryDrag drag) {
  drag_ = std::move(drag);
  dragPicture_ = drag_.picture;
  if (drag_.image) {
    drag_.image->Paint = [this](QPainter& g) { g.drawPixmap(0, 0, Pictures::Get(dragPicture_)); };
    drag_.image->resize(Pictures::Get(drag_.picture).size());
    drag_.image->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    drag_.image->hide();
  }
  DragTimer->Action = [this] { LibraryDragTick(); };
}

bool TimelineEditorWindow::StrictlyInside(const QWidget* control, const QPoint& p) {
  const QRect r = control->geometry();
  return r.left() < p.x() && p.x() < r.left() + r.width() && r.top() < p.y() && p.y() < r.top() + r.height();
}

QPoint TimelineEditorWindow::PointerInWindow() const {
  return Content()->mapFromGlobal(platform::Pointer::GlobalPosition());
}

bool TimelineEditorWindow::StartLibraryDrag() {
  if (!drag_.image) return false;
  // The drop places the prepared event, whatever row was dragged.
  const QPoint p = PointerInWindow();
  drag_.image->move(p.x() - drag_.image->width() / 2, p.y() - drag_.image->height());
  drag_.image->show();
  drag_.image->raise();
  DragTimer->SetPeriod(10);
  DragTimer->SetMode(platform::Timer::ModeMultiple);
  return false;
}

void TimelineEditorWindow::LibraryDragTick() {
  if (!drag_.image) return;
  LastMoviePlayerPosition = WaveformPlayer1->Position();
  const QPoint p = PointerInWindow();
  drag_.image->move(p.x() - drag_.image->width() / 2, p.y() - drag_.image->height());
  const bool overTrack = track_ && StrictlyInside(track_, p);
  const bool overList = EventList() && StrictlyInside(EventList(), p);
  const int trackX = track_ ? p.x() - track_->x() : 0;
  if (canvas_) canvas_->ShowAlignmentGuide(overTrack, trackX);
  // Over a target the picture with the plus sign, else the plain one.
  const bool overTarget = overList || overTrack;
  dragPicture_ = overTarget ? drag_.addPicture : drag_.picture;
  drag_.image->resize(Pictures::Get(dragPicture_).width(), drag_.image->height());
  if (canvas_) canvas_->Redraw();
  if (scroll_) scroll_->update();
  drag_.image->update();
  // Rows are dragged with the main button; its release is the drop.
  if (platform::Pointer::ButtonDown(Qt::LeftButton)) return;

  // The button is up: this tick is the drop.
  drag_.image->hide();
  DragTimer->SetMode(platform::Timer::ModeOff);
  if (overList) {
    AddEventToList(MenuEnabling::KeyIsDown(Qt::Key_Control));
    return;
  }
  if (!overTrack) return;
  const std::optional<int> colour = drag_.eventColour ? drag_.eventColour() : std::nullopt;
  if (!colour) {
    // No event to place: the guide goes as after any drop.
    canvas_->ShowAlignmentGuide(false);
    canvas_->Redraw();
    if (drag_.notPlaced) drag_.notPlaced();
    return;
  }
  track_->NextEventColorNumber = *colour;
  track_->CreateNewEvent(trackX);
  canvas_->ShowAlignmentGuide(false);
  canvas_->Redraw();
}

void TimelineEditorWindow::WireLibraryList(platform::ListBox* list, std::function<void()> showMenu) {
  list->KeyDown = [this](QKeyEvent& key) { return LibraryList_KeyDown(platform::Keys::KeyCode(key)); };
  list->MouseDown = [](int, int y) { return y < 18; };  // the heading
  list->ContextualClick = [list, showMenu = std::move(showMenu)](int row, int, int) {
    if (row < 0 || !list->Selected(row)) list->SetListIndex(row);
    if (row >= 0 && showMenu) showMenu();
  };
  PaintLibraryRows(list);
}

std::vector<TimelineEditor::StartupControl> EditorSpec::EventEditorControls() {
  using TimelineEditor::EnableRule;
  return {
      {QStringLiteral("ListBox1"), EnableRule::Always},
      {QStringLiteral("ListBox2"), EnableRule::Always},
      {QStringLiteral("AddToTimeCodeListButton"), EnableRule::WhenLibraryEventSelected},
      {QStringLiteral("TimeCodeListActionButton"), EnableRule::Always},
      {QStringLiteral("AddMIDIEventButton"), EnableRule::Always},
      {QStringLiteral("MIDIEventActionButton"), EnableRule::Always},
      {QStringLiteral("MarkerColorButton"), EnableRule::Always},
      {QStringLiteral("EventTrack1"), EnableRule::Always},
      {QStringLiteral("PlayButton"), EnableRule::Always},
      {QStringLiteral("ScrollBar1"), EnableRule::WhenPictureAndZoomed},
      {QStringLiteral("ZoomButton1"), EnableRule::WhenPicture},
  };
}

platform::Canvas* TimelineEditorWindow::BuildLibraryDrag(const QString& name, const QRect& place, LibraryDrag drag) {
  auto* image = new platform::Canvas;
  PlaceControl(image, name, place, platform::Anchors::None());
  drag.image = image;
  SetLibraryDrag(std::move(drag));
  platform::Pointer::Watch();
  return image;
}

platform::ListBox* TimelineEditorWindow::BuildLibraryList(const QString& name, const QRect& place,
                                                          const QString& heading, std::function<void()> showMenu) {
  auto* list = new platform::ListBox(nullptr, 1);
  PlaceControl(list, name, place, platform::Anchors::RightBottom());
  list->SetHasHeading(true);
  list->SetHeading(0, heading);
  list->SetDefaultRowHeight(20);
  list->SetTextSize(13);
  list->SetEnableDrag(true);
  WireLibraryList(list, std::move(showMenu));
  return list;
}

platform::ListBox* TimelineEditorWindow::BuildTimeCodeList(const QString& name, const QRect& place, int columns,
                                                           const QString& eventHeading, const QString& widths) {
  auto* list = new platform::ListBox(nullptr, columns);
  PlaceControl(list, name, place, {false, true, true, true});
  list->SetHasHeading(true);
  list->SetHeading(0, eventHeading);
  list->SetHeading(1, QStringLiteral("Timecode"));
  list->SetColumnWidths(widths);
  list->SetSelectionType(platform::ListBox::SelectionMultiple);
  list->SetDefaultRowHeight(20);
  list->SetTextSize(13);
  listView_->Attach(list);
  return list;
}

TimelineEditorWindow::TimeCodeListButtons TimelineEditorWindow::BuildTimeCodeListButtons(
    const QPoint& at, std::function<void()> add, std::function<void()> actions) {
  TimeCodeListButtons buttons;
  buttons.add = new UtilityButton;
  buttons.add->SetType(0);
  buttons.add->SetHelpTag(QStringLiteral("Add Event to Timecode List"));
  buttons.add->setFocusPolicy(Qt::NoFocus);
  buttons.add->setEnabled(false);
  buttons.add->Action = std::move(add);
  PlaceControl(buttons.add, QStringLiteral("AddToTimeCodeListButton"), QRect(at, QSize(30, 22)),
               platform::Anchors::RightBottom());
  buttons.actions = new ActButton;
  buttons.actions->SetType(0);
  buttons.actions->SetHelpTag(QStringLiteral("Timecode List Actions"));
  buttons.actions->setFocusPolicy(Qt::NoFocus);
  if (actions) buttons.actions->Action = std::move(actions);
  PlaceControl(buttons.actions, QStringLiteral("TimeCodeListActionButton"), QRect(at + QPoint(30, 0), QSize(31, 22)),
               platform::Anchors::RightBottom());
  return buttons;
}

TimelineEditorWindow::LibraryButtons TimelineEditorWindow::BuildLibraryButtons(const QPoint& at,
                                                                              const QString& actionsName,
                                                                              std::function<void()> add,
                                                                              std::function<void()> actions) {
  const auto button = [](const QString& text, const QString& help) {
    auto* b = new QToolButton;
    b->setText(text);
    b->setToolTip(help);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  LibraryButtons buttons;
  buttons.add = button(QStringLiteral("+"), QStringLiteral("Create New Event"));
  PlaceControl(buttons.add, QStringLiteral("AddMIDIEventButton"), QRect(at, QSize(30, 22)),
               platform::Anchors::RightBottom());
  buttons.actions = button(QStringLiteral("\u2699"), QStringLiteral("Event Actions"));
  PlaceControl(buttons.actions, actionsName, QRect(at + QPoint(30, 0), QSize(31, 22)), platform::Anchors::RightBottom());
  connect(buttons.add, &QToolButton::clicked, this, std::move(add));
  connect(buttons.actions, &QToolButton::clicked, this, std::move(actions));
  return buttons;
}

ColorPatchButton* TimelineEditorWindow::BuildMarkerColorButton(const QPoint& at, std::function<void(int)> changed) {
  auto* button = new ColorPatchButton;
  button->SetHelpTag(QStringLiteral("Marker Color"));
  button->setFocusPolicy(Qt::NoFocus);
  button->MarkerColorChanged = std::move(changed);
  PlaceControl(button, QStringLiteral("MarkerColorButton"), QRect(at, QSize(25, 22)),
               platform::Anchors::RightBottom());
  // Its face is composed for its placed size.
  button->SetType(0);
  return button;
}

void TimelineEditorWindow::ShowLibraryMenu(const platform::ListBox* library, const LibraryMenuCommands& commands) {
  QMenu menu;
  for (const MIDIEventLibraryMenu::Item& item : MIDIEventLibraryMenu::Items(library->ListIndex() >= 0))
    menu.addAction(QIcon(Pictures::Get(item.picture)), item.caption);
  if (track_) track_->update();
  const QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  if (track_) track_->update();
  if (!chosen) return;
  const std::optional<MIDIEventLibraryMenu::Command> command = MIDIEventLibraryMenu::CommandFor(chosen->text());
  if (!command) return;
  const std::function<void()>* run = nullptr;
  switch (*command) {
    case MIDIEventLibraryMenu::Command::Open: run = &commands.open; break;
    case MIDIEventLibraryMenu::Command::New: run = &commands.create; break;
    case MIDIEventLibraryMenu::Command::Delete: run = &commands.remove; break;
  }
  if (run && *run) (*run)();
}

void TimelineEditorWindow::PaintLibraryRows(platform::ListBox* list) {
  list->CellTextPaint = [list](QPainter& g, int row, int, int, int) {
    g.setPen(row < list->RowCount() && list->Selected(row) ? QColor(255, 255, 255) : QColor(0, 0, 0));
    return false;
  };
  list->CellBackgroundPaint = [list](QPainter& g, int row, int) {
    const QRect cell(QPoint(0, 0), platform::ListBox::CellSize(g));
    if (row % 2 == 0) g.fillRect(cell, QColor(0xE8, 0xF3, 0xFE));
    if (row < list->RowCount() && list->Selected(row)) g.fillRect(cell, QColor(61, 128, 223));
    return true;
  };
}

bool TimelineEditorWindow::LibraryList_KeyDown(int keyCode) {
  if (keyCode == 28) {
    NudgeLeft();
    return true;
  }
  if (keyCode == 29) {
    NudgeRight();
    return true;
  }
  return false;
}

void TimelineEditorWindow::ShowEventListMenu(const QString& addCaption, bool libraryEventSelected) {
  timeline::TimeCodeListView::MenuCommands commands;
  commands.add = [this] { AddEventToList(MenuEnabling::KeyIsDown(Qt::Key_Control)); };
  commands.cut = [this] { ClipboardCutMarkers(); };
  commands.copy = [this] { PutMarkersInClipboard(); };
  commands.paste = [this] { PasteMarkersFromClipboard(timeline::ToMillisecond(WaveformPlayer1->Position())); };
  commands.remove = [this] { RemoveFromTimeCode(); };
  commands.redraw = [this] {
    if (track_) track_->update();
  };
  timeline::TimeCodeListView::ShowMenu(
      timeline::TimeCodeListView::MenuItems(addCaption, libraryEventSelected, Rows()->ListIndex() >= 0, Clipboard()),
      commands);
}

void TimelineEditorWindow::AddDocumentMenuHandlers() {
  AddMenuHandler(QStringLiteral("FileSave"), [this](int) { return FileSave_Action(); });
  AddMenuHandler(QStringLiteral("FileSavePlaylistAs\u2026"), [this](int) { return FileSavePlaylistAs_Action(); });
  AddMenuHandler(QStringLiteral("FileOpen"), [this](int) { return FileOpen_Action(); });
  AddMenuHandler(QStringLiteral("OpenRecentMenu"), [this](int index) { return OpenRecentMenu_Action(index); });
  AddMenuHandler(QStringLiteral("FileNewPlaylist"), [this](int) { return FileNewPlaylist_Action(); });
  AddMenuHandler(QStringLiteral("FileQuit"), [this](int) { return FileQuit_Action(); });
  // The Edit menu works on the selected markers and the window's clipboard;
  // a paste lands at the song player's position, to the millisecond.
  AddMenuHandler(QStringLiteral("EditCut"), [this](int) {
    ClipboardCutMarkers();
    return true;
  });
  AddMenuHandler(QStringLiteral("EditCopy"), [this](int) {
    PutMarkersInClipboard();
    return true;
  });
  AddMenuHandler(QStringLiteral("EditPaste"), [this](int) {
    PasteMarkersFromClipboard(timeline::ToMillisecond(WaveformPlayer1->Position()));
    return true;
  });
  AddMenuHandler(QStringLiteral("EditClear"), [this](int) {
    RemoveFromTimeCode();
    return true;
  });
  // The device editors open half way across this window.
  AddMenuHandler(QStringLiteral("LightsNewDeviceFile"), [this](int) {
    DeviceEditor::NewDeviceFile(Width());
    return true;
  });
  AddMenuHandler(QStringLiteral("LightsOpenDeviceFile"), [this](int) {
    DeviceEditor::OpenDeviceFile(Width());
    return true;
  });
  // Only the notes: the main window's command also resets the controllers.
  AddMenuHandler(QStringLiteral("MIDISendAllNotesOff"), [](int) {
    MIDIPlayer::SendAllMIDINotesOff();
    return true;
  });
}

TimelineEditorWindow::SongView TimelineEditorWindow::BuildSongView(const SongViewPlaces& places) {
  using platform::Anchors;
  SongView view{};
  view.canvas = new timeline::WaveformCanvas;
  PlaceControl(view.canvas, QStringLiteral("WaveformCanvas1"), places.canvas, Anchors::LeftRightBottom());
  view.track = new timeline::DragCanvas;
  PlaceControl(view.track, QStringLiteral("EventTrack1"), places.track, Anchors::LeftRightBottom());
  view.track->setFocusPolicy(Qt::NoFocus);
  view.play = new QToolButton;
  view.play->setText(QStringLiteral("\u25B6"));
  view.play->setToolTip(QStringLiteral("Play"));
  view.play->setFocusPolicy(Qt::NoFocus);
  view.play->setCheckable(true);
  PlaceControl(view.play, QStringLiteral("PlayButton"), places.play, Anchors::LeftBottom());
  connect(view.play, &QToolButton::clicked, this, [this] { TogglePlay(); });
  play_ = view.play;
  view.scroll = new QScrollBar(Qt::Horizontal);
  view.scroll->setRange(0, 100);
  view.scroll->setSingleStep(1);
  view.scroll->setPageStep(20);
  view.scroll->setTracking(true);
  view.scroll->setFocusPolicy(Qt::NoFocus);
  PlaceControl(view.scroll, QStringLiteral("ScrollBar1"), places.scroll, Anchors::LeftRightBottom());
  view.scroll->setEnabled(false);
  view.zoom = new timeline::ZoomButton;
  PlaceControl(view.zoom, QStringLiteral("ZoomButton1"), places.zoom, Anchors::RightBottom());
  AttachTimelineControls(view.canvas, view.track, view.scroll, view.zoom, places.wheel);
  return view;
}

void TimelineEditorWindow::ShowPlaying(bool playing) {
  if (!play_) return;
  play_->setChecked(playing);
  play_->setText(playing ? QStringLiteral("\u275A\u275A") : QStringLiteral("\u25B6"));
  play_->setToolTip(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void TimelineEditorWindow::AttachTimelineControls(timeline::WaveformCanvas* canvas, timeline::DragCanvas* track,
                                                  QScrollBar* scroll, timeline::ZoomButton* zoom, QPoint wheelAt) {
  canvas_ = canvas;
  track_ = track;
  scroll_ = scroll;
  zoom_ = zoom;
  if (scroll_) connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) { ScrollBar1_ValueChanged(value); });
  if (zoom_) connect(zoom_, &timeline::ZoomButton::Action, this, [this] { ZoomButton1_Action(); });
  if (track_) track_->SetHost(this);
  if (canvas_) {
    // 36 x 36, locked right and bottom; hidden and disabled.
    ProgressWheel1 = new timeline::ProgressWheel(canvas_);
    ProgressWheel1->setObjectName(QStringLiteral("ProgressWheel1"));
    const QPoint at = wheelAt - canvas_->pos();
    ProgressWheel1->Place(QRect(at, QSize(36, 36)));
  }
}

void TimelineEditorWindow::PlaceFrameControls(const QRect& lyricsPane, const QRect& lcdBar, const QString& lcdName) {
  PlaceControl(LyricDisplay, QStringLiteral("LyricDisplay"), lyricsPane, platform::Anchors::All());
  PlaceControl(MIDIEdiorToolbarFiller, lcdName, lcdBar, platform::Anchors::LeftRightBottom());
}

QWidget* TimelineEditorWindow::Slot(const QString& name, const QRect& bounds, platform::Anchors anchors) {
  auto* slot = new QWidget;
  PlaceControl(slot, name, bounds, anchors);
  return slot;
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
  const std::optional<QRect> stored = WindowPlacing::StoredPlace(spec_.frameKey, *this);
  EnsureWIndowNotSmallerThanMinimumSize();
  // On the screen with its title bar, as every window of the program: the
  // stored frame where it still lies on a screen, else the design's place,
  // top 44 and left 0, unless it covers the main window's menus and
  // transport, else the top left of the part of the screen they leave free;
  // moved in and cut down to the screen in each case.
  WindowPlacing::Place(this, stored ? std::optional<QRect>(geometry()) : std::nullopt,
                       WindowPlacement::Corner::TopLeft, QPoint(0, 44));
  // The pane's font, size, colours and margins: those of every lyric pane.
  LyricDisplays::StyleLyricField(*LyricDisplay);
  ResizeWindow();
  // The keys go to the window itself (the player is invisible and takes none).
  setFocus();
  WireTimeCodeList();
  if (spec_.songLyricsPane) SetupLyrics();
  GlobalMethods::AddToWindowMenu(this);
  LoadSong();
}

void TimelineEditorWindow::EnsureWIndowNotSmallerThanMinimumSize() {
  // A window not yet shown has not laid its content out: its size is the
  // frame's without the menu bar.
  const QMenuBar* bar = qobject_cast<const QMenuBar*>(menuWidget());
  const int barHeight = bar && !bar->isNativeMenuBar() ? bar->sizeHint().height() : 0;
  const QRect content(x(), y(), width(), height() - barHeight);
  const QRect grown = TimelineEditor::AtLeastMinimumSize(content, spec_.minimumSize);
  if (grown != content) SetContentSize(grown.width(), grown.height());
}

void TimelineEditorWindow::ResizeWindow() {
  if (LyricDisplay) LyricDisplay->Resize();
}

// ---- start-up enabling ----

void TimelineEditorWindow::DisableControlsDuringStartup() {
  for (const TimelineEditor::StartupControl& c : spec_.startupControls)
    if (QWidget* w = Control(c.name)) w->setEnabled(false);
}

void TimelineEditorWindow::EnableControlsAfterStartup(const TimelineEditor::StartupFacts& facts) {
  for (const TimelineEditor::StartupControl& c : spec_.startupControls)
    if (QWidget* w = Control(c.name); w && TimelineEditor::EnablesAfterStartup(c.rule, facts)) w->setEnabled(true);
  EnableEditorControlsAfterStartup();
}

// ---- activation and closing ----

void TimelineEditorWindow::Event_Activate() {
  SetupMenus();
  RefreshEditItems();
  GlobalMethods::SwitchMainTimersOff();
  setFocus();
}

void TimelineEditorWindow::Event_Deactivate() {
  if (spec_.menus && TimelineEditor::RestoreEditItems(MainMenu::Menu())) MainMenu::Menu().Changed();
  if (!closed_) WriteFrame();
}

void TimelineEditorWindow::WriteFrame() { PrefsStore::SetPrefWindow(spec_.frameKey, this); }

bool TimelineEditorWindow::CancelClose(bool appQuitting) {
  (void)appQuitting;
  WriteFrame();
  return !SaveBefore(FileCommand::Quit);
}

void TimelineEditorWindow::Event_Close() {
  closed_ = true;
  // A build still running delivers nothing more to the closed window.
  if (builder_) builder_->Close();
  Timer1->SetMode(platform::Timer::ModeOff);
  PlayheadTimer->SetMode(platform::Timer::ModeOff);
  RefreshTimecode->SetMode(platform::Timer::ModeOff);
  DragTimer->SetMode(platform::Timer::ModeOff);
  if (ProgressWheel1) ProgressWheel1->SetSpinning(false);
  // The song is let go silently: no Stop event reaches a closing window.
  WaveformPlayer1->Play = nullptr;
  WaveformPlayer1->Stop = nullptr;
  WaveformPlayer1->SetMovie(nullptr);
  WriteFrame();
  if (spec_.menus && TimelineEditor::RestoreEditItems(MainMenu::Menu())) MainMenu::Menu().Changed();
  GlobalMethods::RemoveFromWindowMenu(this);
}

// ---- the question before unsaved work is dropped ----

bool TimelineEditorWindow::SaveBefore(FileCommand command, Answer* answered) {
  if (answered) *answered = Answer::Save;
  if (!TimelineEditor::MustAsk(WindowNeedsSaving, WindowQuitConfirmed)) return true;
  const TimelineEditor::QuestionTexts texts = TimelineEditor::SaveQuestionTexts(spec_.documentKind, command);
  for (;;) {
    Answer answer = Answer::Cancel;
    switch (platform::Dialogs::AskSaveChanges(texts.question, texts.detail)) {
      case platform::Dialogs::SaveAnswer::Save:
        answer = Answer::Save;
        break;
      case platform::Dialogs::SaveAnswer::DontSave:
        answer = Answer::DontSave;
        break;
      case platform::Dialogs::SaveAnswer::Cancel:
        answer = Answer::Cancel;
        break;
    }
    if (answered) *answered = answer;
    SaveResult saved = SaveResult::Cancelled;
    if (answer == Answer::Save) saved = DocumentFileExists() ? SaveNoDialog() : SaveWithDialog();
    const TimelineEditor::Decision decision = TimelineEditor::Decide(answer, saved);
    // A dismissed save dialog: the question comes back for a new answer.
    if (decision.beep) {
      platform::Dialogs::PlayAlertSound();
      continue;
    }
    if (command == FileCommand::Quit && decision.goOn) WindowQuitConfirmed = true;
    return decision.goOn;
  }
}

bool TimelineEditorWindow::FileSave_Action() {
  if (DocumentFileExists())
    SaveNoDialog();
  else
    SaveWithDialog();
  return true;
}

bool TimelineEditorWindow::FileSavePlaylistAs_Action() {
  SaveWithDialog();
  // Save goes off with the changes: a dismissed or failed save leaves the
  // changes, and Save with them.
  if (Main* app = App()) app->FileSaveMenuState = WindowNeedsSaving;
  MenuEnabling::EnableMenuItems(this);
  return true;
}

bool TimelineEditorWindow::FileOpen_Action() {
  if (SaveBefore(FileCommand::Open)) OpenDocument();
  return true;
}

bool TimelineEditorWindow::OpenRecentMenu_Action(int index) {
  // The file is the one the chosen item named: a save made before opening
  // puts the saved file at the head of the list and moves the others down.
  // The item carries its file's slot (index 0 is slot 1), not its position.
  // An entry whose file has gone gives none: the open reports it, except
  // after Don't Save, which then opens nothing and says nothing.
  if (!spec_.menus) return true;
  const platform::FolderItem file = RecentList::SlotFile(spec_.menus->recentPrefix, index + 1);
  Answer answer = Answer::Save;
  if (!SaveBefore(FileCommand::OpenRecent, &answer)) return true;
  if (file.IsNull() && answer == Answer::DontSave) return true;
  OpenRecentDocument(file);
  return true;
}

bool TimelineEditorWindow::FileNewPlaylist_Action() {
  if (SaveBefore(FileCommand::New)) NewDocument();
  return true;
}

bool TimelineEditorWindow::FileQuit_Action() {
  close();
  return true;
}

// ---- menus ----

void TimelineEditorWindow::SetupMenus() {
  if (!spec_.menus) return;
  platform::MenuModel& menu = MainMenu::Menu();
  TimelineEditor::SetCaptions(menu, *spec_.menus);
  Main* app = App();
  if (!app) return;
  if (!TimelineEditor::WriteMenuStates(*app, *spec_.menus, WindowNeedsSaving, Loading)) {
    // While the song's picture is built only some states are new; the items
    // (and their keys) follow them now all the same, not at the next menu opening.
    MenuEnabling::EnableMenuItems(this);
    return;
  }
  platform::MenuItem* recent = menu.Find(QStringLiteral("FileOpenRecentPlaylist"));
  if (recent && !spec_.menus->recentPrefix.isEmpty()) RecentList::Fill(*recent, spec_.menus->recentPrefix);
  MenuEnabling::EnableMenuItems(this);
  menu.Changed();
}

void TimelineEditorWindow::BuildRecentMenu() {
  if (!spec_.menus) return;
  platform::MenuModel& menu = MainMenu::Menu();
  platform::MenuItem* recent = menu.Find(QStringLiteral("FileOpenRecentPlaylist"));
  if (!recent) return;
  const bool filled = RecentList::Fill(*recent, spec_.menus->recentPrefix);
  if (Main* app = App()) app->OpenRecentMenuState = filled;
  MenuEnabling::EnableMenuItems(this);
  menu.Changed();
}

void TimelineEditorWindow::Event_EnableMenuItems() {
  if (!spec_.menus || !App()) return;
  TimelineEditor::EnableMenuItems(MainMenu::Menu(), *App(), *spec_.menus);
  RefreshEditItems(false);
}

void TimelineEditorWindow::RefreshEditItems(bool announce) {
  if (!spec_.menus || MenuEnabling::FrontWindow() != this) return;
  const TimelineEditor::EditFacts facts{Rows()->ListIndex() >= 0, clipboard_ && !clipboard_->IsEmpty()};
  platform::MenuModel& menu = MainMenu::Menu();
  if (TimelineEditor::EnableEditItems(menu, facts) && announce) menu.Changed();
}

// ---- keys ----

void TimelineEditorWindow::keyPressEvent(QKeyEvent* event) {
  if (HandleKeypresses(platform::Keys::KeyCode(*event))) {
    event->accept();
    return;
  }
  platform::Window::keyPressEvent(event);
}

bool TimelineEditorWindow::HandleKeypresses(int keyCode) {
  const TimelineEditor::KeyResult result = TimelineEditor::CommandForKey(keyCode, AddButtonEnabled());
  switch (result.command) {
    case KeyCommand::AddEvent:
      AddEventToList(MenuEnabling::KeyIsDown(Qt::Key_Control));
      break;
    case KeyCommand::PlayPause:
      TogglePlay();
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
    case KeyCommand::None:
      break;
  }
  return result.consumed;
}

// ---- transport and follow ----

void TimelineEditorWindow::TogglePlay() {
  if (WaveformPlayer1->Rate() == 0)
    WaveformPlayer1->PlayMovie();
  else
    WaveformPlayer1->StopMovie();
  ShowPlaying(WaveformPlayer1->Rate() != 0);
}

void TimelineEditorWindow::RemoveFromTimeCode() {
  ShowEdit(Rows()->RemoveSelected());
  KeepFollowPace();
}

void TimelineEditorWindow::KeepFollowPace() {
  // The follow goes on at the pace of the transport's state.
  Timer1->SetMode(platform::Timer::ModeOff);
  if (!WaveformPlayer1->isPlaying()) {
    WakeStoppedFollow();
    return;
  }
  Timer1->SetPeriod(5);
  Timer1->SetMode(platform::Timer::ModeMultiple);
}

void TimelineEditorWindow::WakeStoppedFollow() {
  if (closed_ || WaveformPlayer1->Rate() != 0) return;
  // One tick, as long after the change as the stopped follow always took:
  // it sees what moved, and nothing wakes the editor after it.
  Timer1->SetPeriod(200);
  Timer1->SetMode(platform::Timer::ModeSingle);
  DrawLCDTimeCodeDisplay();
}

timeline::Edit TimelineEditorWindow::SelectionAtPlay(double position) {
  // The list starts at the last row already passed (strictly before the position).
  return Rows()->SelectAtPlay(position);
}

void TimelineEditorWindow::WaveformPlayer1_Play() {
  PlayheadTimer->SetPeriod(30);
  PlayheadTimer->SetMode(platform::Timer::ModeMultiple);
  Timer1->SetPeriod(5);
  Timer1->SetMode(platform::Timer::ModeMultiple);
  RefreshTimecode->SetPeriod(100);
  RefreshTimecode->SetMode(platform::Timer::ModeMultiple);
  ShowEdit(SelectionAtPlay(WaveformPlayer1->Position()));
  const std::vector<double> times = LyricTimes(*MIDILyricList);
  const int row = timeline::LastRowBefore(times, WaveformPlayer1->Position());
  if (row >= 0) MIDILyricList->SetListIndex(row);
  ShowPlaying(true);
}

void TimelineEditorWindow::WaveformPlayer1_Stop() {
  PlayheadTimer->SetMode(platform::Timer::ModeOff);
  RefreshTimecode->SetMode(platform::Timer::ModeOff);
  Timer1->SetMode(platform::Timer::ModeOff);
  WakeStoppedFollow();
  // The rows are always in order; the stop row's change handling runs again.
  ShowEdit(Rows()->SelectAtStop(WaveformPlayer1->Position()));
  ShowPlaying(false);
}

void TimelineEditorWindow::Timer1_Action() {
  const double p0 = WaveformPlayer1->Position();
  if (WaveformPlayer1->Rate() != 0) {
    timeline::TimelineRows& rows = *Rows();
    if (const std::optional<int> next = rows.FollowTick(WaveformPlayer1->Position(), true, true))
      ShowEdit(rows.SelectOnly(*next));
  } else {
    if (p0 == LastMoviePlayerPosition) return;
    LastMoviePlayerPosition = p0;
  }
  const std::vector<double> times = LyricTimes(*MIDILyricList);
  const int due = timeline::LyricWalk(times, p0);
  if (due != MIDILyricList->ListIndex()) MIDILyricList->SetListIndex(due);
}

// ---- the song, its picture and the view ----

platform::FolderItem TimelineEditorWindow::SelectedSongFile() {
  RunWindow* main = GlobalMethods::PlayListEditor;
  const int row = main && main->Playlist ? main->Playlist->ListIndex() : -1;
  if (row < 0) return platform::FolderItem();
  // The reference only: no path reading, no question.
  return ResolveSavedFileReference(main->Playlist->Cell(row, PlaylistRow::SongFilename), false);
}

void TimelineEditorWindow::LoadSong() {
  if (!canvas_) return;
  const platform::FolderItem song = SelectedSongFile();
  if (song.IsNull() || !song.Exists()) {
    // Nothing to wait for: the canvas says so, no alert.
    canvas_->SetSongMissing(true);
    return;
  }
  DisableControlsDuringStartup();
  if (ProgressWheel1) ProgressWheel1->SetSpinning(true);
  Loading = true;
  timeline::WaveBuildEvents events;
  events.MovieReady = [this](std::shared_ptr<platform::media::Movie> movie) { SongMovieReady(std::move(movie)); };
  events.Complete = [this](timeline::WaveOutcome outcome, QImage picture) { WaveComplete(outcome, picture); };
  builder_ = std::make_unique<timeline::WaveBuilder>(this, std::move(events));
  timeline::WaveRequest request;
  request.song = song.Path();
  request.isMIDI = GlobalMethods::IsLibraryFileMIDI(song);
  request.height = canvas_->height();
  request.colors = {canvas_->PenColor(), canvas_->WaveBackgroundColor()};
  builder_->Start(std::move(request));
}

void TimelineEditorWindow::SongMovieReady(std::shared_ptr<platform::media::Movie> movie) {
  if (!movie) return;
  WaveformPlayer1->SetMovie(movie);
  m = movie;
  timeline::TimelineView view = canvas_->View();
  view.duration = movie->Duration();
  canvas_->SetView(view);
  canvas_->SetPlayer(this);
  WaveformPlayer1->setEnabled(true);
  WakeStoppedFollow();
}

void TimelineEditorWindow::WaveComplete(timeline::WaveOutcome outcome, const QImage& picture) {
  const QImage shown = outcome == timeline::WaveOutcome::Picture ? picture : QImage();
  canvas_->SetWavePicture(shown);
  // A song that went away meanwhile, or that is there but does not decode,
  // says so on the canvas rather than leaving it blank.
  switch (timeline::NoticeAfter(outcome)) {
    case timeline::WaveNotice::Missing: canvas_->SetSongMissing(true); break;
    case timeline::WaveNotice::Unreadable: canvas_->SetSongUnreadable(true); break;
    case timeline::WaveNotice::None: break;
  }
  const timeline::TimelineView view = timeline::Loaded(canvas_->View(), shown.isNull() ? 0 : shown.width());
  canvas_->SetView(view);
  if (view.HasPicture() && scroll_) {
    const timeline::ScrollSettings settings = timeline::ScrollFor(view.pictureWidth, view.zoom);
    scroll_->setRange(0, settings.maximum);
    scroll_->setValue(0);
    scroll_->setPageStep(settings.pageStep);
    scroll_->setEnabled(true);
  }
  canvas_->Redraw();
  if (track_) track_->UpdateMarkerPositions();
  if (ProgressWheel1) ProgressWheel1->SetSpinning(false);
  Loading = false;
  EnableControlsAfterStartup({view.HasPicture(), !zoom_ || zoom_->ZoomLevel() == 1, LibraryEventSelected()});
  SetupMenus();
}

double TimelineEditorWindow::PlayerPosition() const { return WaveformPlayer1->Position(); }

void TimelineEditorWindow::SeekToFraction(double fraction) {
  const double target = fraction * WaveformPlayer1->Duration();
  if (WaveformPlayer1->Position() == target) return;
  WaveformPlayer1->SetPosition(target);
  WakeStoppedFollow();
}

// ---- the marker track ----

double TimelineEditorWindow::TimeAtX(int x) { return canvas_ ? timeline::MarkerTimeAtX(canvas_->View(), x) : 0; }

int TimelineEditorWindow::XAtTime(double time) { return canvas_ ? timeline::XAtTime(canvas_->View(), time) : 0; }

void TimelineEditorWindow::MoveStoppedPlayerTo(double seconds) {
  if (WaveformPlayer1->Rate() != 0) return;
  WaveformPlayer1->SetPosition(seconds);
  WakeStoppedFollow();
  if (canvas_ && m && m->Duration() > 0) canvas_->pointerPercentage = WaveformPlayer1->Position() / m->Duration();
  if (canvas_) canvas_->Redraw();
}

void TimelineEditorWindow::MarkerSelectionChanged() {
  platform::ListBox* list = EventList();
  if (!list || !track_) return;
  std::vector<int> selected;
  for (int id = 0; id < track_->MarkerCount(); ++id)
    if (track_->Markers()[static_cast<size_t>(id)].Selected) selected.push_back(id);
  timeline::TimelineRows& rows = *Rows();
  ShowEdit(rows.SelectMarkers(selected));
  const std::vector<int> chosen = rows.SelectedRows();
  if (chosen.size() == 1) MoveStoppedPlayerTo(rows.Time(chosen.front()));
}

void TimelineEditorWindow::OutOfMemory() {
  // Not from inside the track's paint: the alert goes up after it.
  QMetaObject::invokeMethod(
      this, [] { ShowAlert(timeline::DragCanvas::OutOfMemoryMessage(), QString()); }, Qt::QueuedConnection);
}

void TimelineEditorWindow::DraggingMarker(int id) {
  if (!track_ || id < 0 || id >= track_->MarkerCount()) return;
  if (canvas_) canvas_->ShowAlignmentGuide(true, track_->Markers()[static_cast<size_t>(id)].x);
  track_->DragTakingPlace = true;
}

void TimelineEditorWindow::MarkerDraggingStopped(const std::vector<int>& ids, const timeline::MarkerDrag& drag) {
  // A click without a drag step re-times nothing.
  if (!drag.Dragged() || !track_) return;
  if (canvas_) canvas_->ShowAlignmentGuide(false);
  track_->DragTakingPlace = false;
  // The rows take the markers' new times (`ids` are the track's selected markers, which the rows know).
  (void)ids;
  if (!canvas_) return;
  const timeline::DragResult result = timeline::FinishDrag(*Rows(), drag, canvas_->View());
  ShowEdit(result.edit);
  if (result.grabbedTime) MoveStoppedPlayerTo(*result.grabbedTime);
}

void TimelineEditorWindow::MarkerColorChanged(int id, int colour) {
  if (!EventList()) return;
  ShowEdit(Rows()->SetMarkerColour(id, colour));
  if (Main* app = App()) {
    app->FileSaveMenuState = true;
    app->FileSavePlaylistAsMenuState = true;
  }
  MenuEnabling::EnableMenuItems(this);
  MarkModified();
}

// ---- the time-code rows ----

void TimelineEditorWindow::ShowMarkers(const timeline::TimelineRows& rows, bool rebuild) {
  if (track_) markerView_->Show(rows, *track_, rebuild);
}

void TimelineEditorWindow::ShowEdit(const timeline::Edit& edit, bool force) {
  timeline::TimelineRows* rows = Rows();
  platform::ListBox* list = EventList();
  if (!list) return;
  listView_->Attach(list);
  // The rows that came and went, then the selection as one change (the
  // list's change brings the markers in step).
  const bool listChanged = listView_->ShowRows(edit, force);
  // What is due where the playhead stands may have changed with the rows.
  if (edit.rowsChanged) WakeStoppedFollow();
  if (track_ && (edit.rowsChanged || force))
    ShowMarkers(*rows, false);
  else if (track_)
    markerView_->ShowSelection(*rows, *track_);
  // The current row's change handling runs again (it was cleared and set),
  // and runs for a row that took the place of the selected one.
  listView_->RunCurrentRowAgain(edit, listChanged);
  if (edit.modified) MarkModified();
  RefreshEditItems();
  // A listener may edit the rows again; it then raises its own notification.
  const std::vector<RowsEditedListener> listeners = rowsEdited_;
  for (const RowsEditedListener& listener : listeners) listener(edit);
}

void TimelineEditorWindow::UpdateMarkersSelectedStatus() {
  platform::ListBox* list = EventList();
  if (!list) return;
  listView_->Attach(list);
  listView_->TakeSelection();
}

void TimelineEditorWindow::AddEventToList(double time, int markerId, bool replace) {
  timeline::TimelineRows* rows = Rows();
  (void)markerId;  // the rows give the new marker its id; the track is shown again from them
  const std::optional<std::vector<QString>> cells = PlacedEventRow();
  if (!cells) {
    ShowMarkers(*rows, false);  // the marker the track made goes again
    EventNotPlaced();
    return;
  }
  const timeline::AddResult added =
      rows->AddRow(std::round(time * 1000) / 1000, *cells, replace, WaveformPlayer1->Rate() != 0);
  ShowEdit(added.edit, true);
}

// ---- the time-code cell ----

void TimelineEditorWindow::WireTimeCodeList() {
  if (platform::ListBox* list = EventList()) listView_->Attach(list);
}

void TimelineEditorWindow::ListBox2_CellGotFocus(int row, int column) { listView_->CellGotFocus(row, column); }
void TimelineEditorWindow::ListBox2_CellTextChange(int row, int column) { listView_->CellTextChange(row, column); }
bool TimelineEditorWindow::ListBox2_KeyDown(QKeyEvent& key) { return listView_->KeyDown(key); }
void TimelineEditorWindow::ListBox2_CellAction(int row, int column) { listView_->CellAction(row, column); }
void TimelineEditorWindow::ListBox2_CellLostFocus(int row, int column) { listView_->CellLostFocus(row, column); }

void TimelineEditorWindow::TimeCodeRetyped(const timeline::Edit& edit, double time) {
  ShowEdit(edit, true);
  WaveformPlayer1->SetPosition(time);
  WakeStoppedFollow();
  if (canvas_) {
    if (m && m->Duration() > 0) canvas_->pointerPercentage = WaveformPlayer1->Position() / m->Duration();
    canvas_->Redraw();
  }
  if (Main* app = App()) {
    app->FileSaveMenuState = true;
    app->FileSavePlaylistAsMenuState = true;
  }
  MenuEnabling::EnableMenuItems(this);
  MarkModified();
}

void TimelineEditorWindow::PutMarkersInClipboard() {
  clipboard_ = std::make_unique<timeline::MarkerClipboard>(timeline::MarkerClipboard::FromMarkers(*Rows()));
  if (track_ && !clipboard_->IsEmpty()) track_->ClipboardHasContents = true;
  RefreshEditItems();
}

void TimelineEditorWindow::ClipboardCutMarkers() {
  timeline::MarkerClipboard::CutResult cut = timeline::MarkerClipboard::CutMarkers(*Rows());
  clipboard_ = std::make_unique<timeline::MarkerClipboard>(std::move(cut.clipboard));
  if (track_ && !clipboard_->IsEmpty()) track_->ClipboardHasContents = true;
  ShowEdit(cut.edit);
  RefreshEditItems();
  KeepFollowPace();
}

void TimelineEditorWindow::PasteMarkersFromClipboard(double time) {
  if (!clipboard_) return;  // nothing copied or cut in this window
  ShowEdit(clipboard_->PasteInto(*Rows(), time));
}

void TimelineEditorWindow::Nudge(int direction) {
  if (!canvas_) return;
  const std::optional<double> to = timeline::Nudged(canvas_->View(), WaveformPlayer1->Position(), direction);
  if (!to) return;
  WaveformPlayer1->SetPosition(*to);
  WakeStoppedFollow();
  if (m && m->Duration() > 0) canvas_->pointerPercentage = WaveformPlayer1->Position() / m->Duration();
  canvas_->Redraw();
}

void TimelineEditorWindow::ZoomButton1_Action() {
  if (!canvas_ || !zoom_) return;
  const timeline::TimelineView view =
      timeline::Zoomed(canvas_->View(), zoom_->ZoomLevel(), canvas_->pointerPercentage);
  canvas_->SetView(view);
  if (!view.HasPicture()) return;
  if (scroll_) {
    const timeline::ScrollSettings settings = timeline::ScrollFor(view.pictureWidth, view.zoom);
    scroll_->setMaximum(settings.maximum);
    scroll_->setPageStep(settings.pageStep);
    scroll_->setValue(view.drawStart);
    scroll_->setSingleStep(settings.lineStep);
  }
  // The bar may have reported a value held to its new range first.
  canvas_->SetView(view);
  if (track_) track_->UpdateMarkerPositions();
}

void TimelineEditorWindow::ScrollBar1_ValueChanged(int value) {
  if (!canvas_ || !canvas_->View().HasPicture()) return;
  canvas_->SetView(timeline::Scrolled(canvas_->View(), value));
  if (track_) track_->UpdateMarkerPositions();
}

void TimelineEditorWindow::RedrawPlayhead() {
  if (!canvas_ || !canvas_->View().HasPicture()) return;
  const double position = WaveformPlayer1->Position();
  if (m && m->Duration() > 0) canvas_->pointerPercentage = position / m->Duration();
  if (const std::optional<timeline::PlayheadStep> step = timeline::PlayheadTick(canvas_->View(), position))
    if (step->pageTurnTo && scroll_) scroll_->setValue(*step->pageTurnTo);
  canvas_->Redraw();
  if (track_) track_->update();
}

// ---- LCD time bar ----

void TimelineEditorWindow::PaintToolbarBar(QPainter& g, int width, int height, bool leftCap) {
  const QPixmap& background = Pictures::Get(QStringLiteral("ToolbarBackgroundImage"));
  g.drawPixmap(QRect(0, 0, width, height), background, QRect(0, 0, 1, background.height()));
  g.drawPixmap(width - 2, 0, Pictures::Get(QStringLiteral("ToolbarCapRightImage")));
  if (leftCap) g.drawPixmap(0, 0, Pictures::Get(QStringLiteral("ToolbarCapLeftImage")));
}

QImage TimelineEditorWindow::LCDTimeCodePicture(int width, int height) const {
  QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter g(&picture);
  PaintToolbarBar(g, width, height, false);
  // The panel: a light screen with a dark rim, centred in the bar.
  const int panelWidth = 170;
  const int panelHeight = std::min(18, std::max(1, height - 4));
  const int px = static_cast<int>(width / 2.0 - panelWidth / 2.0);
  const int py = static_cast<int>(height / 2.0 - panelHeight / 2.0);
  g.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath panel;
  panel.addRoundedRect(QRectF(px + 0.5, py + 0.5, panelWidth - 1, panelHeight - 1), 4, 4);
  g.fillPath(panel, QColor(0xEE, 0xF2, 0xE6));
  g.setPen(QColor(0x55, 0x5A, 0x60));
  g.drawPath(panel);
  QFont font(QStringLiteral("Lucida Grande"));
  font.setPixelSize(12);
  g.setFont(font);
  g.setPen(Qt::black);
  const double position = WaveformPlayer1 ? WaveformPlayer1->Position() : 0.0;
  g.drawText(QPoint(px + 25, py + panelHeight - 5), QStringLiteral("Time: ") + GlobalMethods::TimeCode(position));
  return picture;
}

void TimelineEditorWindow::DrawLCDTimeCodeDisplay() {
  if (MIDIEdiorToolbarFiller) MIDIEdiorToolbarFiller->update();
}

// ---- lyrics ----

QString TimelineEditorWindow::SelectedSongTitle(bool* rowSelected) {
  RunWindow* main = GlobalMethods::PlayListEditor;
  const int row = main && main->Playlist ? main->Playlist->ListIndex() : -1;
  if (rowSelected) *rowSelected = row >= 0;
  return row >= 0 ? main->Playlist->Cell(row, PlaylistRow::Song) : QString();
}

namespace {

// The alert for each lyric file of the song that could not be read; the
// editor opens on without it.
void ReportLyricFiles(const LyricLoading::FileLyrics& read) {
  for (const auto* files : {&read.unreadable, &read.notOfItsKind})
    for (const platform::FolderItem& f : *files)
      SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the lyric file ") + f.Name() + QStringLiteral("."));
}

void ShowTimeZeroLyric(const platform::ListBox& list, platform::RichTextField& pane) {
  if (list.ListCount() == 0 || LyricLoading::RowSeconds(list.Cell(0, QRVNLyricList::kSecondsColumn)) > 0) {
    LyricDisplays::ClearLyric(pane);
    return;
  }
  LyricDisplays::ShowLyric(pane, list.Cell(0, 0));
}

}  // namespace

void TimelineEditorWindow::SetupLyrics() {
  bool rowSelected = false;
  const QString title = SelectedSongTitle(&rowSelected);
  const LyricLoading::FileLyrics read = LyricLoading::ReadSongLyrics(title, rowSelected);
  ReportLyricFiles(read);
  SetLyricListRows(*MIDILyricList, read.rows);
  ShowTimeZeroLyric(*MIDILyricList, *LyricDisplay);
}

void TimelineEditorWindow::SetupLyricsPreV4() {
  bool rowSelected = false;
  const QString title = SelectedSongTitle(&rowSelected);
  const LyricLoading::FileLyrics read = LyricLoading::ReadOlderSongLyrics(title, rowSelected);
  ReportLyricFiles(read);
  SetLyricListRows(*MIDILyricList, read.rows);
  ShowTimeZeroLyric(*MIDILyricList, *LyricDisplay);
}

