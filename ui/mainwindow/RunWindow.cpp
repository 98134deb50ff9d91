/*
 * Builds the main window and takes it apart again. The constructor installs static hooks that the
 * song database and floating windows use to query the main window, sizes the window, creates and
 * places the controls, connects their handlers, then raises their Open events and runs the
 * window's own opening. Controls, timers and players are entered by name in a registry as they are
 * created; the opening and the destructor walk that registry to reach them without naming them one
 * by one. The hooks look up GlobalMethods::PlayListEditor at each call instead of keeping a window
 * pointer, so they find nothing once the destructor has cleared it.
 */
#include "ui/mainwindow/RunWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "engine/AudioEndingTimer.h"
#include "engine/ShowCueList.h"
#include "engine/SoundLooper.h"
#include "lighting/LightOutput.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/PlayMIDI.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/widgets/ScreenFit.h"
#include "platform/SerialPort.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/NotePlayer.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/buttonview/ButtonViewDir.h"
#include "platform/PictureRegistry.h"
#include "playlist/SongDatabase.h"
#include "ui/controls/ClockWindow.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/controls/WindowPlacing.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/SuperSlider.h"

using platform::Anchors;
using platform::Timer;

namespace {

// What the model and the floating windows ask of "the main window": the one
// start-up stored in GlobalMethods.PlayListEditor.
void InstallMainWindowHooks() {
  // The hook captures nothing and reads the pointer when called, so installing it again for a
  // second window changes nothing. With no main window the answer is false: no show is running.
  DatabaseModule::PerformanceIsRunning = [] {
    const RunWindow* w = GlobalMethods::PlayListEditor.data();
    return w && w->ShowIsRunning;
  };
  // An announcement that arrives while there is no main window is dropped, and the flag keeps its
  // default in the next window.
  ClockWindow::Announced = [](bool on) {
    if (RunWindow* w = GlobalMethods::PlayListEditor) w->ShowClock = on;
  };
  NextSongWindow::Announced = [](bool on) {
    if (RunWindow* w = GlobalMethods::PlayListEditor) w->ShowNextSongDisplay = on;
  };
  // Without a main window or playlist the default-built state goes back. Otherwise titles and
  // endingModes get one entry per row, in row order, so a row number serves as the index into both
  // lists.
  NextSongWindow::ReadShowState = [] {
    NextSongWindow::ShowState s;
    RunWindow* w = GlobalMethods::PlayListEditor;
    if (!w || !w->Playlist) return s;
    s.rowCount = w->Playlist->RowCount();
    s.selectedRow = w->Playlist->ListIndex();
    // SongsOf takes the row count and selection just stored in s, so those two must be filled in
    // before this line.
    s.nextRow = w->Show.SongsOf(s.selectedRow, s.rowCount).next;
    for (int r = 0; r < s.rowCount; ++r) {
      s.titles << w->Playlist->Cell(r, 2);
      // Column 9 has width 0 in CreateControls: it holds data for code like this and is not seen
      // on screen. Moving a playlist column means changing the numbers here too.
      s.endingModes << w->Playlist->Cell(r, 9);
    }
    s.showIsRunning = w->ShowIsRunning;
    s.indexOfPlayingSong = w->IndexOfPlayingSong;
    return s;
  };
  FloatingDisplayWindow::Owner = []() -> QWidget* { return GlobalMethods::PlayListEditor.data(); };
  // New windows keep clear of the title bar, the menus and the header band.
  WindowPlacing::MainWindow = []() -> std::optional<WindowPlacing::MainWindowArea> {
    RunWindow* w = GlobalMethods::PlayListEditor;
    if (!w || !w->isVisible() || !w->HeaderControlsBackground) return std::nullopt;
    const QRect outer = w->frameGeometry();
    const QWidget* header = w->HeaderControlsBackground;
    // The point at y = height() lies one pixel below the header, hence the - 1. With an 84 pixel
    // header whose top is at global y 100, the mapping gives 184 and the last header row is 183.
    // That suits the QRect built from two corners below, where the bottom right corner belongs to
    // the rectangle.
    const int headerBottom = header->mapToGlobal(QPoint(0, header->height())).y() - 1;
    // The max keeps the rectangle at least one row high should the header's bottom come out above
    // the top of the frame.
    return WindowPlacing::MainWindowArea{
        QRect(outer.topLeft(), QPoint(outer.right(), std::max(outer.top(), headerBottom))),
        platform::ScreenFit::OwnFrame(w)};
  };
}

// The next-song window shows the song the playlist would play next: once it
// has announced itself, every change of the playlist's rows (a song added,
// removed, renamed, its ending changed) or of its selection repaints it.
void RepaintNextSongWindowOnPlaylistChanges(RunWindow* w) {
  // ShowNextSongDisplay is set through the Announced hook, so nothing is repainted before the
  // next-song window has reported itself. The window pointer is tested as well, since the flag
  // alone does not prove that the window still exists.
  const auto repaint = [w] {
    if (!w->ShowNextSongDisplay) return;
    if (NextSongWindow* next = NextSongWindow::Existing()) next->Refresh();
  };
  QObject::connect(w->Playlist, &platform::ListBox::ContentChanged, w, repaint);
  QObject::connect(w->Playlist, &platform::ListBox::SelectedRowsChanged, w, repaint);
}

}  // namespace

// The order of the steps matters. Playlist is null until CreateControls has run, and the steps
// after it connect to that list. Handlers meant to see the Open events must be set before
// OpenControls raises them. Event_Open is virtual, but called from a constructor it runs this
// class's version, even if a further derived class overrides it.
RunWindow::RunWindow(QWidget* parent) : RunWindowPlaylistView(parent) {
  InstallMainWindowHooks();
  Layout();
  CreateControls();
  RepaintNextSongWindowOnPlaylistChanges(this);
  InstallLyricHandlers();
  Playlist->Change = [this] { Playlist_Change(); };
  ShowHandlers::Install(*this);
  OpenControls();
  InstallMenuHandlers();
  Event_Open();
}

RunWindow::~RunWindow() {
  // The windows that ask for the main window (Song Info following the show)
  // find none once it is going: its menus, deleted with its children after
  // this, still tell their change, when it is no RunWindow any more.
  if (GlobalMethods::PlayListEditor == this) GlobalMethods::PlayListEditor = nullptr;
  // A song still playing to the MIDI destination stops with its window.
  if (ExternalMIDIPlayer) {
    // Both stop flags go up before the window lets go of the player, because StopLoopedAudio
    // belongs to the player object and can't be reached after the reset. StopPlaying is static and
    // holds for the MIDI player as a whole.
    ExternalMIDIPlayer->StopLoopedAudio = true;
    MIDIPlayer::StopPlaying = true;
    ExternalMIDIPlayer.reset();
  }
  // The lists outlive this window's own members (Qt deletes them with the
  // window's children, afterwards): a name still being typed would end then
  // and call back into a half-destroyed window. Let no list call back any
  // more: such an edit then ends without its events (the rename is dropped).
  for (const QString& name : MemberNames()) {
    // The registry holds objects of many types. The cast gives null for whatever is not a list,
    // and also for a name without a member, so the loop passes over them. A new list is covered
    // here if it was handed to Register.
    auto* list = qobject_cast<platform::ListBox*>(Member(name));
    if (!list) continue;
    list->Change = nullptr;
    list->Close = nullptr;
    list->GotFocus = nullptr;
    list->LostFocus = nullptr;
    list->MouseExit = nullptr;
    list->CellAction = nullptr;
    list->CellTextChange = nullptr;
    list->CellGotFocus = nullptr;
    list->CellLostFocus = nullptr;
  }
}

// The registry stores a plain pointer and takes no ownership. It does not test for a name already
// in use: a second object under the same name is added, but Member keeps returning the first.
// Entries stay in the order of registration, which is the order in which OpenControls later raises
// the Open events.
void RunWindowControls::Register(QObject* member, const QString& name) {
  member->setObjectName(name);
  members_.emplace_back(name, member);
}

// A linear search with an exact, case-sensitive comparison. An unknown name gives nullptr, so
// callers must test the result.
QObject* RunWindowControls::Member(const QString& name) const {
  for (const auto& m : members_)
    if (m.first == name) return m.second;
  return nullptr;
}

// Returns a copy, so a caller may go through the names while its handlers register further
// members; those new names are not part of the running loop.
QStringList RunWindowControls::MemberNames() const {
  QStringList names;
  for (const auto& m : members_) names << m.first;
  return names;
}

// The period is in milliseconds. A timer made with ModeOff has its period ready and waits until
// other code switches its mode. Three timers in CreateControls are made in a running mode instead:
// NewPlaylistButtonLockoutTimer, SerialPollTimer and UpdateChecker.
Timer* RunWindowControls::MakeTimer(const QString& name, int mode, int periodMs) {
  auto* t = new Timer(this, mode, periodMs);
  Register(t, name);
  return t;
}

void RunWindow::Layout() {
  InstallMenuBar(MainMenu::Menu());
  setWindowTitle(QStringLiteral(" "));
  // The visible controls placed by CreateControls span 1280 by 557 pixels: the header bars and
  // header give 50 + 1180 + 50 across, and the header, lists and toolbar give 84 + 451 + 22 down.
  SetContentSize(DesignWidth, DesignHeight);
  SetMinimumContentSize(800, 280);
  // The header's narrow form is for windows narrower than its wide one: on a
  // screen with less room than the panes' least width the window takes the
  // room (down to the design's least) and is laid out for it, header,
  // transport and lists in sight, rather than scrolling them off its edge.
  SetNarrowestContentWidth(800);
  SetMaximumContentSize(32000, 32000);
  QPalette pal = Content()->palette();
  pal.setColor(QPalette::Window, QColor(0xD2, 0xD2, 0xD2));
  Content()->setPalette(pal);
  // Qt does not fill a child widget with its palette's Window colour by itself; without this the
  // grey set above would not show.
  Content()->setAutoFillBackground(true);
  // Centred on the main screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    // Uses the size set earlier in this method, so the content size must come first. On an
    // available area of 1920 by 1040 at the origin the centre is (959, 519); a window of 1280 by
    // 557 then goes to (319, 241). Without a primary screen the window stays where the system puts
    // it.
    move(avail.center() - QPoint(width() / 2, height() / 2));
  }
}

namespace {

// An empty help text or picture name leaves that property untouched, which is how the plain bars
// and fillers are made. The parent widget owns the canvas, as usual in Qt.
platform::Canvas* MakeCanvas(QWidget* parent, const QString& help, const QString& picture, bool erase = true) {
  auto* c = new platform::Canvas(parent);
  if (!help.isEmpty()) c->setToolTip(help);
  if (!picture.isEmpty()) c->SetBackdrop(Pictures::Get(picture));
  c->SetEraseBackground(erase);
  return c;
}

// Works for any button class with SetHelpTag, SetBackdrop and a Type field. The type number has
// meaning only together with the class: 0 is given to AddPlayListButton, a UtilityButton, to
// LockButton, a UtilityButtonToggle, and to ActionButton, an ActButton.
template <class Button>
Button* MakeButton(QWidget* parent, const QString& help, const QString& picture, int type) {
  auto* b = new Button(parent);
  b->SetHelpTag(help);
  if (!picture.isEmpty()) b->SetBackdrop(Pictures::Get(picture));
  b->Type = type;
  return b;
}

// The range is set before the value, so that the value is judged against the new limits and not
// against those the slider was born with. For GlobalTuning that is -20 to 20, starting in the
// middle at 0.
void ConfigureSlider(SuperSlider* s, int minimum, int maximum, int value, const QString& help) {
  s->SetMinimum(minimum);
  s->SetMaximum(maximum);
  s->SetValue(value);
  s->setToolTip(help);
  s->reverseDirection = false;
  s->small = false;
  s->LiveScroll = true;
  s->Round = true;
  s->TickMarks = false;
  s->NumTickMarks = 0;
  s->PointsDownRight = false;
  s->AbortOnDragOut = false;
  s->HasBackground = true;
  s->BackgroundImage = Pictures::Get(QStringLiteral("HeaderSliderFillImage"));
}

// Settings every list of the window shares.
void ConfigureList(platform::ListBox* list, int textSize, int selectionType, bool heading) {
  list->SetHasHeading(heading);
  // Columns count from 0, so -1 names none of them. For the playlist this matters because its row
  // order is the order of the show.
  list->SetSortedColumn(-1);
  list->SetColumnsResizable(false);
  list->SetRequiresSelection(false);
  list->SetSelectionType(selectionType);
  // A size of 0 keeps the list's own text size; ButtonViewDirectory is set up that way.
  if (textSize > 0) list->SetTextSize(textSize);
}

// Settings shared by both movie players. With AutoPlay and Looping off, starting and repeating a
// song are left to the code that drives the player.
void ConfigurePlayer(platform::media::MoviePlayer* p) {
  p->PlayerType = 1;
  p->Controller = 2;
  p->Speaker = true;
  p->HasStep = true;
  p->HasBorder = false;
  p->AutoResize = false;
  p->AutoPlay = false;
  p->Looping = false;
  p->Palindrome = false;
}

}  // namespace

// The order of creation counts in three ways: the header must exist before the controls placed
// inside it, Qt stacks a later sibling above an earlier one, and the registry keeps this order for
// the Open events.
void RunWindow::CreateControls() {
  QWidget* w = Content();
  // Positions are given in window coordinates, also for controls inside the header.
  // WaveformPlayer1 runs from 868 to 868 + 356 = 1224, which fits the header's span of 50 to 1230
  // in the window but would overrun its width of 1180 if counted from the header's own edge. The
  // container is passed along so that PlaceControl knows the parent.
  auto place = [this](QWidget* c, const QString& name, int l, int t, int wd, int h, Anchors a,
                      QWidget* container = nullptr) {
    PlaceControl(c, name, QRect(l, t, wd, h), a, container);
    Register(c, name);
  };
  const QString none;

  HeaderControlsBackground =
      MakeCanvas(w, none, QStringLiteral("HeaderControlsBackgroundImage"));
  place(HeaderControlsBackground, QStringLiteral("HeaderControlsBackground"), 50, 0, 1180, 84, Anchors::Top());
  QWidget* header = HeaderControlsBackground;

  WaveformPlayer1 = new platform::media::MoviePlayer(header);
  ConfigurePlayer(WaveformPlayer1);
  place(WaveformPlayer1, QStringLiteral("WaveformPlayer1"), 868, 31, 356, 16, Anchors::Top(), header);

  // The five transport buttons join without gaps under the waveform: they start at 868, 930, 992,
  // 1100 and 1162, and the last ends at 1224, the waveform's right edge. Changing one width means
  // moving the buttons after it.
  RewindAll = MakeCanvas(header, QStringLiteral("Rewind to Beginning"), QStringLiteral("RewindAllInactive"), false);
  place(RewindAll, QStringLiteral("RewindAll"), 868, 47, 62, 29, Anchors::Top(), header);
  Rewind = MakeCanvas(header, QStringLiteral("Rewind"), QStringLiteral("RewindButtonInactive"), false);
  place(Rewind, QStringLiteral("Rewind"), 930, 47, 62, 29, Anchors::Top(), header);
  PlayButton = MakeCanvas(header, QStringLiteral("Play Show"), QStringLiteral("PlayButtonInactive"), false);
  place(PlayButton, QStringLiteral("PlayButton"), 992, 47, 108, 29, Anchors::Top(), header);
  StopButton = MakeCanvas(header, QStringLiteral("Stop Show"), QStringLiteral("StopButtonInactive"), false);
  place(StopButton, QStringLiteral("StopButton"), 1100, 47, 62, 29, Anchors::Top(), header);
  FastForward =
      MakeCanvas(header, QStringLiteral("Fast Foward"), QStringLiteral("FastForwardButtonInactive"), false);
  place(FastForward, QStringLiteral("FastForward"), 1162, 47, 62, 29, Anchors::Top(), header);

  SystemVolume = new SuperSlider(header);
  ConfigureSlider(SystemVolume, 0, 100, 100, QStringLiteral("Computer System Volume"));
  place(SystemVolume, QStringLiteral("SystemVolume"), 924, 7, 125, 24, Anchors::None(), header);
  GlobalTuning = new SuperSlider(header);
  ConfigureSlider(GlobalTuning, -20, 20, 0, QStringLiteral("Global Tuning"));
  place(GlobalTuning, QStringLiteral("GlobalTuning"), 1099, 7, 125, 24, Anchors::None(), header);

  Playlist = new platform::ListBox(w, 33);
  ConfigureList(Playlist, 12, 1, true);
  // The columns of width 0 are hidden and carry song data. The six visible ones are 0, 2, 3, 4, 5
  // and 8. Other code addresses cells by these numbers, so a column can't be inserted in the
  // middle without changing that code.
  Playlist->SetColumnWidths(
      QStringLiteral("32,0,125,32,38,33,0,0,41,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));
  Playlist->SetDefaultRowHeight(24);
  Playlist->SetDragReorderRows(true);
  place(Playlist, QStringLiteral("Playlist"), 187, 84, 682, 451, Anchors::LeftTopBottom());

  MainEventLoop = MakeTimer(QStringLiteral("MainEventLoop"), Timer::ModeOff, 200);
  // The port must exist before it is handed to LightOutput below, and that connection is made here
  // so that it stands before the opening starts any part of the show.
  Serial1 = new platform::SerialPort(this);
  Register(Serial1, QStringLiteral("Serial1"));
  // Every light sender writes its frames to this line.
  LightOutput::ConnectSerialLine(Serial1);
  NotePlayer1 = new platform::media::NotePlayer(this);
  NotePlayer1->Instrument = 1;
  Register(NotePlayer1, QStringLiteral("NotePlayer1"));
  TunerTimer = MakeTimer(QStringLiteral("TunerTimer"), Timer::ModeOff, 30000);

  // The four cue lists are neither placed nor registered in this method, so they can't be found
  // through Member on the strength of this code; use the fields instead.
  PLLyricList = new LyricCueList(w);
  // A light cue fires through the list's Change (the light handlers); a MIDI
  // event row and a hotkey row are sent as the list reaches them.
  LightShowSequence = new LightCueList(w);
  MIDIEventSequence = new MIDICueList(w, &SendMIDICue);
  HotkeySequence = new HotkeyCueList(w, &CueSenders::SendHotkey);

  SystemVolumeCheck = MakeTimer(QStringLiteral("SystemVolumeCheck"), Timer::ModeOff, 500);
  // Timers with a period of 1 ms put off a step rather than measure time: once switched on, the
  // action comes at nearly the next turn of the event loop, after the current handler has
  // returned.
  LoadNextSongTimer = MakeTimer(QStringLiteral("LoadNextSongTimer"), Timer::ModeOff, 1);
  LoadSongAndWait = MakeTimer(QStringLiteral("LoadSongAndWait"), Timer::ModeOff, 1);
  PlayListScrollTimer = MakeTimer(QStringLiteral("PlayListScrollTimer"), Timer::ModeOff, 2000);
  LoopingMIDIAsAudio = MakeTimer(QStringLiteral("LoopingMIDIAsAudio"), Timer::ModeOff, 1);
  ShowClockTimer = MakeTimer(QStringLiteral("ShowClockTimer"), Timer::ModeOff, 250);

  PlayListLibraryList = new platform::ListBox(w, 2);
  ConfigureList(PlayListLibraryList, 12, 0, true);
  // The second column has no width; it can hold data for a row without being shown.
  PlayListLibraryList->SetColumnWidths(QStringLiteral("100%,0%"));
  PlayListLibraryList->SetHeading(0, QStringLiteral("Play Lists"));
  PlayListLibraryList->SetDefaultRowHeight(24);
  // The list ends at 188 while the playlist begins at 187, so their borders share one pixel
  // instead of forming a double line.
  place(PlayListLibraryList, QStringLiteral("PlayListLibraryList"), 0, 84, 188, 451, Anchors::LeftTopBottom());

  SplitterClickTimer = MakeTimer(QStringLiteral("SplitterClickTimer"), Timer::ModeOff, 10);
  DragImageTimer = MakeTimer(QStringLiteral("DragImageTimer"), Timer::ModeOff, 1);

  AddPlayListButton =
      MakeButton<UtilityButton>(w, QStringLiteral("Create New Playlist"), QStringLiteral("PlusButton"), 0);
  place(AddPlayListButton, QStringLiteral("AddPlayListButton"), 0, 535, 30, 22, Anchors::LeftBottom());
  ActionButton =
      MakeButton<ActButton>(w, QStringLiteral("Manage Playlists"), QStringLiteral("ActionButtonPict"), 0);
  place(ActionButton, QStringLiteral("ActionButton"), 30, 535, 31, 22, Anchors::LeftBottom());
  PlayListExpandButton = MakeButton<UtilityButtonToggle>(w, QStringLiteral("Expand Playlist"),
                                                         QStringLiteral("ExpandPlaylistPict"), 1);
  PlayListExpandButton->SetValue(false);
  place(PlayListExpandButton, QStringLiteral("PlayListExpandButton"), 421, 535, 30, 22, Anchors::LeftBottom());

  PlayListLibrarySetup = MakeTimer(QStringLiteral("PlayListLibrarySetup"), Timer::ModeOff, 500);
  PlaylistScrollUpTimer = MakeTimer(QStringLiteral("PlaylistScrollUpTimer"), Timer::ModeOff, 2000);
  KaraokeRefreshTimer = MakeTimer(QStringLiteral("KaraokeRefreshTimer"), Timer::ModeOff, 1);

  MovieLooper2 = new platform::media::MoviePlayer(w);
  ConfigurePlayer(MovieLooper2);
  // In Qt a child hidden explicitly stays hidden when its window is shown. This player therefore
  // stays out of sight until some code calls show() on it.
  MovieLooper2->hide();
  place(MovieLooper2, QStringLiteral("MovieLooper2"), 635, 616, 306, 27, Anchors::LeftRightBottom());

  RenumberTimer = MakeTimer(QStringLiteral("RenumberTimer"), Timer::ModeOff, 1);
  ShowNextSongDisplayTimer = MakeTimer(QStringLiteral("ShowNextSongDisplayTimer"), Timer::ModeOff, 250);
  FullScreenTimer = MakeTimer(QStringLiteral("FullScreenTimer"), Timer::ModeOff, 1);
  ChangeLibraryRow = MakeTimer(QStringLiteral("ChangeLibraryRow"), Timer::ModeOff, 500);

  PlaylistContextualMenu = new platform::ContextualMenu(this);
  PlaylistContextualMenu->UseMacCMM = false;
  Register(PlaylistContextualMenu, QStringLiteral("PlaylistContextualMenu"));

  ConnectFootController = MakeTimer(QStringLiteral("ConnectFootController"), Timer::ModeOff, 2000);

  LyricDisplay = new platform::RichTextField(w);
  LyricDisplay->setReadOnly(true);
  LyricDisplay->setTabChangesFocus(false);
  LyricDisplay->setFocusPolicy(Qt::StrongFocus);
  LyricDisplay->setFrameShape(QFrame::Box);
  LyricDisplay->SetDefaultFont(QStringLiteral("Arial"), 12);
  {
    QPalette pal = LyricDisplay->palette();
    // Base and default text are both black, so words show up only where the text carries a colour
    // of its own.
    pal.setColor(QPalette::Base, QColor(0, 0, 0));
    pal.setColor(QPalette::Text, QColor(0, 0, 0));
    LyricDisplay->setPalette(pal);
  }
  LyricDisplay->document()->setUndoRedoEnabled(true);
  place(LyricDisplay, QStringLiteral("LyricDisplay"), 869, 84, 411, 451, Anchors::All());

  LockButton = MakeButton<UtilityButtonToggle>(w, QStringLiteral("Changes to playlist will be saved"),
                                               QStringLiteral("UnlockButtonPict"), 0);
  // The starting value must agree with the picture and help text given above: false is the
  // unlocked state, in which changes to the playlist are saved.
  LockButton->SetValue(false);
  place(LockButton, QStringLiteral("LockButton"), 217, 535, 30, 22, Anchors::LeftBottom());
  ShowButtonViewButton = MakeButton<UtilityButton>(w, QStringLiteral("Switch to Button View"),
                                                   QStringLiteral("ShowButtonViewButtonImage"), 5);
  place(ShowButtonViewButton, QStringLiteral("ShowButtonViewButton"), 187, 535, 30, 22, Anchors::LeftBottom());

  HeaderBarLeft = MakeCanvas(w, none, none);
  place(HeaderBarLeft, QStringLiteral("HeaderBarLeft"), 0, 0, 50, 84, Anchors::LeftTop());
  HeaderBarRight = MakeCanvas(w, none, none);
  place(HeaderBarRight, QStringLiteral("HeaderBarRight"), 1230, 0, 50, 84, Anchors::Top());

  LeftSplitter = new DoubleClickCanvas(w);
  // The strip ends at 61 + 127 = 188, the right edge of the playlist library, and RightSplitter
  // starts at 869, the left edge of the lyrics. Both thus sit beside the pane border that they
  // move.
  place(LeftSplitter, QStringLiteral("LeftSplitter"), 61, 535, 127, 22, Anchors::LeftBottom());
  PlaylistActionButton =
      MakeButton<ActButton>(w, QStringLiteral("Playlist Actions"), QStringLiteral("ActionButtonPict"), 0);
  place(PlaylistActionButton, QStringLiteral("PlaylistActionButton"), 247, 535, 31, 22, Anchors::LeftBottom());
  TunerOptionsButton =
      MakeButton<ActButton>(w, QStringLiteral("Tuning Loop Actions"), QStringLiteral("TunerOptionsImage"), 1);
  place(TunerOptionsButton, QStringLiteral("TunerOptionsButton"), 360, 535, 31, 22, Anchors::LeftBottom());
  PlayTunerButton =
      MakeButton<UtilityButtonToggle>(w, QStringLiteral("Play Tuner"), QStringLiteral("PlayTunerButtonImage"), 2);
  PlayTunerButton->SetValue(false);
  place(PlayTunerButton, QStringLiteral("PlayTunerButton"), 391, 535, 30, 22, Anchors::LeftBottom());
  PlaylistToolbarFiller = MakeCanvas(w, none, none);
  // Fills the rest of the toolbar below the playlist: 451 + 418 = 869, where RightSplitter begins.
  place(PlaylistToolbarFiller, QStringLiteral("PlaylistToolbarFiller"), 451, 535, 418, 22, Anchors::LeftBottom());
  RightSplitter = new DoubleClickCanvas(w);
  place(RightSplitter, QStringLiteral("RightSplitter"), 869, 535, 411, 22, Anchors::LeftRightBottom());
  VolumeSliderButton = MakeButton<UtilityButton>(w, QStringLiteral("Song Volume"),
                                                 QStringLiteral("VolumeButtonBackgroundImage"), 7);
  place(VolumeSliderButton, QStringLiteral("VolumeSliderButton"), 278, 535, 42, 22, Anchors::Bottom());
  TunerSliderButton = MakeButton<UtilityButton>(w, QStringLiteral("Song Tuning"),
                                                QStringLiteral("TunerButtonBackgroundImage"), 8);
  place(TunerSliderButton, QStringLiteral("TunerSliderButton"), 319, 535, 42, 22, Anchors::Bottom());

  // No handler: while it runs, the new-playlist button is locked out.
  NewPlaylistButtonLockoutTimer = MakeTimer(QStringLiteral("NewPlaylistButtonLockoutTimer"), Timer::ModeSingle, 2000);

  ButtonViewDirectory = new ButtonViewDir(w, 4);
  ConfigureList(ButtonViewDirectory, 0, 0, false);
  // The button view's controls start hidden and are parked below the visible area, which ends at
  // 535 + 22 = 557. The window opens in the list view, and the switch between the views has to
  // show one set and hide the other.
  ButtonViewDirectory->hide();
  place(ButtonViewDirectory, QStringLiteral("ButtonViewDirectory"), 1186, 573, 35, 27, Anchors::RightBottom());

  // Made after the lists, so Qt stacks it above them and it can be seen while it is moved over
  // their rows.
  NoteDragImage = MakeCanvas(w, none, QStringLiteral("SongDragImage"), false);
  NoteDragImage->hide();
  place(NoteDragImage, QStringLiteral("NoteDragImage"), 1246, 611, 34, 37, Anchors::None());

  SelectFirstItemOnPage = MakeTimer(QStringLiteral("SelectFirstItemOnPage"), Timer::ModeOff, 100);

  ButtonViewCanvas1 = new ButtonViewCanvas(w);
  ButtonViewCanvas1->bringToFrontOnClick = false;
  // Goes together with LockBtn, which starts as true further down. Both say that the button
  // positions are locked, so change them together.
  ButtonViewCanvas1->PositionEditingEnabled = false;
  ButtonViewCanvas1->hide();
  place(ButtonViewCanvas1, QStringLiteral("ButtonViewCanvas1"), 50, 618, 318, 307, Anchors::LeftTopBottom());

  // The button view's toolbar repeats the columns of the list view's: 187, 217 and 247 on the left
  // and 421 for the button before the filler. Its filler is 30 pixels narrower, 451 + 388 = 839,
  // which leaves room for PageDownBtn up to 869.
  ShowPlayListButton = MakeButton<UtilityButton>(w, QStringLiteral("Switch to Playlist View"), none, 6);
  ShowPlayListButton->hide();
  place(ShowPlayListButton, QStringLiteral("ShowPlayListButton"), 187, 568, 30, 22, Anchors::LeftBottom());
  LockBtn = MakeButton<UtilityButtonToggle>(w, QStringLiteral("Button Positions are Locked"), none, 0);
  LockBtn->SetValue(true);
  LockBtn->hide();
  place(LockBtn, QStringLiteral("LockBtn"), 217, 568, 30, 22, Anchors::LeftBottom());
  ButtonViewActionButton =
      MakeButton<ActButton>(w, QStringLiteral("Button View Actions"), QStringLiteral("ActionButtonPict"), 0);
  ButtonViewActionButton->hide();
  place(ButtonViewActionButton, QStringLiteral("ButtonViewActionButton"), 247, 568, 31, 22, Anchors::LeftBottom());
  PageUpBtn = MakeButton<UtilityButton>(w, QStringLiteral("Page Up"), none, 3);
  PageUpBtn->hide();
  place(PageUpBtn, QStringLiteral("PageUpBtn"), 421, 568, 30, 22, Anchors::LeftBottom());
  ButtonViewToolbarFiller = MakeCanvas(w, none, none);
  ButtonViewToolbarFiller->hide();
  place(ButtonViewToolbarFiller, QStringLiteral("ButtonViewToolbarFiller"), 451, 568, 388, 22,
        Anchors::LeftRightBottom());
  PageDownBtn = MakeButton<UtilityButton>(w, QStringLiteral("Page Down"), none, 4);
  PageDownBtn->hide();
  place(PageDownBtn, QStringLiteral("PageDownBtn"), 839, 568, 30, 22, Anchors::RightBottom());

  ButtonViewDoubleClickTimer = MakeTimer(QStringLiteral("ButtonViewDoubleClickTimer"), Timer::ModeOff, 1);
  // The serial line is polled from the start.
  SerialPollTimer = MakeTimer(QStringLiteral("SerialPollTimer"), Timer::ModeMultiple, 50);
  RefreshTimcodeTimer = MakeTimer(QStringLiteral("RefreshTimcodeTimer"), Timer::ModeOff, 100);

  // SoundLooper and AudioEndingTimer are classes of their own, so MakeTimer can't create them.
  // Their period, mode and registration are set by hand to the same effect: both are ready but off
  // until a song needs them.
  LoopAudio = new SoundLooper(this);
  LoopAudio->SetPeriod(1000);
  LoopAudio->SetMode(Timer::ModeOff);
  LoopAudio->LoopEnabledLate = false;
  LoopAudio->InitializedInThisLoop = false;
  Register(LoopAudio, QStringLiteral("LoopAudio"));
  WaitForAudioToEnd = new AudioEndingTimer(this);
  WaitForAudioToEnd->SetPeriod(1);
  WaitForAudioToEnd->SetMode(Timer::ModeOff);
  Register(WaitForAudioToEnd, QStringLiteral("WaitForAudioToEnd"));
  LightshowSender = MakeTimer(QStringLiteral("LightshowSender"), Timer::ModeOff, 35);
  // Made in ModeSingle, so it is set for one run 5 seconds after creation, without other code
  // having to switch it on.
  UpdateChecker = MakeTimer(QStringLiteral("UpdateChecker"), Timer::ModeSingle, 5000);
  // Comes last because it wires the splitter strips and header bars, which must exist by then.
  InstallLayoutHandlers();
}

// Goes through the registry in order of creation. An object takes the first branch that matches
// its class or a base class, so ButtonViewDirectory is opened as a ListBox. Members of none of the
// four types, such as the timers and the serial port, are passed over.
void RunWindow::OpenControls() {
  for (const QString& name : MemberNames()) {
    QObject* o = Member(name);
    if (auto* c = qobject_cast<platform::Canvas*>(o))
      c->RaiseOpen();
    else if (auto* l = qobject_cast<platform::ListBox*>(o))
      l->RaiseOpen();
    else if (auto* p = qobject_cast<platform::media::MoviePlayer*>(o))
      p->RaiseOpen();
    else if (auto* r = qobject_cast<platform::RichTextField*>(o))
      r->RaiseOpen();
  }
  // These run after the loop, so the handlers they install are not in place for the Open events
  // raised above. A handler that has to see Open must be installed before OpenControls is called.
  InstallPlayListLibraryEvents();
  InstallPlaylistPainting();
  InstallPlaylistEditing();
  InstallPlaylistMenus();
  InstallPlaylistAutoScroll();
  InstallButtonViewHandlers();
  InstallFootControllerHandlers();
}
