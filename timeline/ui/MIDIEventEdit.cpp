/*
 * Builds the MIDI events window on TimelineEditorWindow: the waveform, marker track and time-code
 * list, the library of saved events and the menu commands. The constructor creates the controls,
 * hands the timeline ones to the base class, then makes document_ over rows_ and joins it to the
 * window by hooks. Opening, saving and starting anew go through document_, whose WindowNeedsSaving
 * flag SyncSavedState or a hook copies to the window's own. The small methods at the end report
 * the library selection and show the playing state.
 */
#include "timeline/ui/MIDIEventEdit.h"

#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include "app/FileTypes.h"
#include "app/Main.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "lighting/ui/DeviceEditor.h"
#include "midi/MIDIPlayer.h"
#include "midievents/MIDISequenceFile.h"
#include "midievents/ui/MIDISequenceEditorFile.h"
#include "platform/Canvas.h"
#include "platform/FolderItem.h"
#include "platform/ListBox.h"
#include "platform/ModuleState.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/Dialogs.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/TimelineView.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/ZoomButton.h"

using platform::Anchors;
using TimelineEditor::EnableRule;
using TimelineEditor::SaveResult;

namespace GlobalMethods {
namespace {
// A QPointer turns null by itself when the window is deleted; Event_Close clears it sooner, at the
// close.
QPointer<MIDIEventEdit> midiEditor;
platform::ModuleReset midiEditorReset("GlobalMethods.MIDIEditor", [] { midiEditor = nullptr; });
}  // namespace
// A reference, not a second pointer: assigning through MIDIEditor changes midiEditor, so the reset
// above clears what callers see.
QPointer<MIDIEventEdit>& MIDIEditor = midiEditor;
}  // namespace GlobalMethods

namespace {

const QString kRecentPrefix = TimelineEditor::MIDIEventEditorMenus().recentPrefix;

QToolButton* Button(const QString& text, const QString& help) {
  auto* b = new QToolButton;
  b->setText(text);
  b->setToolTip(help);
  b->setAutoRaise(false);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// The size is read from the bar at each paint, not captured once, so a bar that its anchors
// stretch is painted at its present width. The lambda belongs to the bar it captures and does not
// need the window.
platform::Canvas* Bar(bool leftCap, void (*paint)(QPainter&, int, int, bool)) {
  auto* bar = new platform::Canvas;
  bar->Paint = [bar, leftCap, paint](QPainter& g) { paint(g, bar->width(), bar->height(), leftCap); };
  return bar;
}

}  // namespace

// Runs as an argument of the base constructor, before any control exists, so the controls are
// given by name. A name here has to match the one passed to PlaceControl, character for character,
// or the rule finds no such control.
EditorSpec MIDIEventEdit::MakeSpec() {
  EditorSpec spec;
  spec.title = QStringLiteral("MIDI Events Editor");
  spec.frameKey = QStringLiteral("MidiEditWindow");
  spec.designSize = QSize(1055, 566);
  spec.minimumSize = QSize(820, 380);
  spec.documentKind = QStringLiteral("MIDI sequence");
  spec.menus = &TimelineEditor::MIDIEventEditorMenus();
  spec.startupControls = {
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
  // The index is part of the name: row 0 gives EventTypeButton(0), DestinationButton(0) and so on,
  // up to row 5. In each row only the event type button starts enabled; the other five start
  // disabled.
  for (int row = 0; row < 6; ++row) {
    const QString index = QStringLiteral("(%1)").arg(row);
    spec.startupControls.push_back({QStringLiteral("EventTypeButton") + index, EnableRule::Always});
    for (const char* name : {"DestinationButton", "ChannelButton", "Parameter1Button", "Parameter2Button",
                             "MIDITestButton"})
      spec.startupControls.push_back({QString::fromUtf8(name) + index, EnableRule::Never});
  }
  return spec;
}

MIDIEventEdit::MIDIEventEdit(QWidget* parent) : TimelineEditorWindow(MakeSpec(), parent) {
  // The rectangles here are in the 1055 x 566 design size and stack without gaps. Down the left
  // side the edges are 186, 316, 346, 361, 383, 406, 544 and 566, each the last top plus its
  // height. Changing one height means moving everything below it, and the lists on the right,
  // whose lower edges share these lines.
  PlaceFrameControls(QRect(0, 0, 861, 186), QRect(0, 361, 861, 22));

  WaveformCanvas1 = new timeline::WaveformCanvas;
  PlaceControl(WaveformCanvas1, QStringLiteral("WaveformCanvas1"), QRect(0, 186, 861, 130),
               Anchors::LeftRightBottom());
  EventTrack1 = new timeline::DragCanvas;
  PlaceControl(EventTrack1, QStringLiteral("EventTrack1"), QRect(0, 316, 861, 30), Anchors::LeftRightBottom());
  EventTrack1->setFocusPolicy(Qt::NoFocus);
  PlayButton = Button(QStringLiteral("\u25B6"), QStringLiteral("Play"));
  // A checkable button flips its own state before clicked arrives, so after TogglePlay the state
  // may not match the player. ShowPlaying sets it to what is really happening.
  PlayButton->setCheckable(true);
  PlaceControl(PlayButton, QStringLiteral("PlayButton"), QRect(0, 346, 30, 15), Anchors::LeftBottom());
  connect(PlayButton, &QToolButton::clicked, this, [this] { TogglePlay(); });
  ScrollBar1 = new QScrollBar(Qt::Horizontal);
  ScrollBar1->setRange(0, 100);
  ScrollBar1->setSingleStep(1);
  ScrollBar1->setPageStep(20);
  ScrollBar1->setTracking(true);
  ScrollBar1->setFocusPolicy(Qt::NoFocus);
  PlaceControl(ScrollBar1, QStringLiteral("ScrollBar1"), QRect(30, 346, 773, 15), Anchors::LeftRightBottom());
  ScrollBar1->setEnabled(false);
  ZoomButton1 = new timeline::ZoomButton;
  PlaceControl(ZoomButton1, QStringLiteral("ZoomButton1"), QRect(804, 346, 57, 15), Anchors::RightBottom());
  // Comes after all four controls are made, since it passes their pointers to the base class.
  AttachTimelineControls(WaveformCanvas1, EventTrack1, ScrollBar1, ZoomButton1);

  ListBox2 = new platform::ListBox(nullptr, 35);
  PlaceControl(ListBox2, QStringLiteral("ListBox2"), QRect(860, 0, 195, 361), {false, true, true, true});
  ListBox2->SetHasHeading(true);
  ListBox2->SetHeading(0, QStringLiteral("Event"));
  ListBox2->SetHeading(1, QStringLiteral("Timecode"));
  ListBox2->SetColumnWidths(QStringLiteral("50%,50%"));
  ListBox2->SetSelectionType(platform::ListBox::SelectionMultiple);
  ListBox2->SetDefaultRowHeight(20);
  ListBox2->SetTextSize(13);
  ListBox2->setFocusPolicy(Qt::NoFocus);
  // Must exist before document_, which is built on *rows_ further down.
  rows_ = std::make_unique<timeline::TimelineRows>(timeline::MidiEventsSchema());
  connect(ListBox2, &platform::ListBox::SelectedRowsChanged, this, [this] { UpdateMarkersSelectedStatus(); });

  AddToTimeCodeListButton = Button(QStringLiteral("+"), QStringLiteral("Add Event to Timecode List"));
  // Nothing is selected in the library yet. From here on ListBox1's Change handler switches the
  // button, and AddButtonEnabled reads it back.
  AddToTimeCodeListButton->setEnabled(false);
  PlaceControl(AddToTimeCodeListButton, QStringLiteral("AddToTimeCodeListButton"), QRect(861, 361, 30, 22),
               Anchors::RightBottom());
  TimeCodeListActionButton = Button(QStringLiteral("\u2699"), QStringLiteral("Timecode List Actions"));
  PlaceControl(TimeCodeListActionButton, QStringLiteral("TimeCodeListActionButton"), QRect(891, 361, 31, 22),
               Anchors::RightBottom());
  MIDIEdiorToolbarFiller11 = Bar(true, &TimelineEditorWindow::PaintToolbarBar);
  PlaceControl(MIDIEdiorToolbarFiller11, QStringLiteral("MIDIEdiorToolbarFiller11"), QRect(923, 361, 132, 22),
               Anchors::RightBottom());

  ListBox1 = new platform::ListBox(nullptr, 1);
  PlaceControl(ListBox1, QStringLiteral("ListBox1"), QRect(860, 383, 195, 161), Anchors::RightBottom());
  ListBox1->SetHasHeading(true);
  ListBox1->SetHeading(0, QStringLiteral("Saved MIDI Events"));
  ListBox1->SetDefaultRowHeight(20);
  ListBox1->SetTextSize(13);
  ListBox1->setFocusPolicy(Qt::NoFocus);
  // The list index is negative when no row is selected, so clearing the selection disables the
  // button and row 0 already enables it.
  ListBox1->Change = [this] { AddToTimeCodeListButton->setEnabled(ListBox1->ListIndex() >= 0); };

  AddMIDIEventButton = Button(QStringLiteral("+"), QStringLiteral("Create New Event"));
  PlaceControl(AddMIDIEventButton, QStringLiteral("AddMIDIEventButton"), QRect(861, 544, 30, 22),
               Anchors::RightBottom());
  MIDIEventActionButton = Button(QStringLiteral("\u2699"), QStringLiteral("Event Actions"));
  PlaceControl(MIDIEventActionButton, QStringLiteral("MIDIEventActionButton"), QRect(891, 544, 31, 22),
               Anchors::RightBottom());
  MarkerColorButton = Button(QString(), QStringLiteral("Marker Color"));
  MarkerColorButton->setStyleSheet(QStringLiteral("QToolButton { background: #E94023; }"));
  PlaceControl(MarkerColorButton, QStringLiteral("MarkerColorButton"), QRect(922, 544, 25, 22),
               Anchors::RightBottom());
  MIDIEdiorToolbarFiller1 = Bar(true, &TimelineEditorWindow::PaintToolbarBar);
  // The bottom row on the right adds up to the window's width: 861 + 30 + 31 + 25 + 108 = 1055. A
  // wider button here needs a narrower filler.
  PlaceControl(MIDIEdiorToolbarFiller1, QStringLiteral("MIDIEdiorToolbarFiller1"), QRect(947, 544, 108, 22),
               Anchors::RightBottom());

  EventHeading = new platform::Canvas;
  EventHeading->Paint = [this](QPainter& g) {
    g.fillRect(EventHeading->rect(), QColor(0x2B, 0x3A, 0x5C));
    QFont font = g.font();
    font.setBold(true);
    font.setPixelSize(12);
    g.setFont(font);
    g.setPen(Qt::white);
    g.drawText(EventHeading->rect().adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("MIDI Event Definiton"));
  };
  PlaceControl(EventHeading, QStringLiteral("EventHeading"), QRect(0, 383, 861, 23), Anchors::LeftRightBottom());
  // Only the space is reserved: 138 pixels, which is 23 for each of the six rows named in
  // MakeSpec.
  SubeventRows = Slot(QStringLiteral("SubeventRows"), QRect(0, 406, 861, 138), Anchors::LeftRightBottom());
  MIDIEdiorToolbarFiller12 = Bar(false, &TimelineEditorWindow::PaintToolbarBar);
  PlaceControl(MIDIEdiorToolbarFiller12, QStringLiteral("MIDIEdiorToolbarFiller12"), QRect(0, 544, 861, 22),
               Anchors::LeftRightBottom());

  // The document reaches the window through these callbacks alone. Those that capture this are
  // valid only while the window lives.
  MIDISequenceHooks hooks;
  hooks.ShowRows = [this](const timeline::Edit& edit) { ShowEdit(edit, true); };
  hooks.TidyRecentMIDI = [](const platform::FolderItem& file) { RecentList::Tidy(kRecentPrefix, file); };
  hooks.SetWindowModifiedMark = [this](bool modified) {
    setWindowModified(modified);
    // document_ is still null while make_unique runs the document's constructor, so a call made
    // from there keeps the window's flag as it is.
    WindowNeedsSaving = document_ ? document_->WindowNeedsSaving : WindowNeedsSaving;
  };
  // An empty optional means leave that state alone: fileSave true with fileSaveAs empty changes
  // FileSaveMenuState only. The menus are refreshed in either case, even when there is no App().
  hooks.SetFileMenuStates = [this](std::optional<bool> fileSave, std::optional<bool> fileSaveAs) {
    if (Main* app = App()) {
      if (fileSave) app->FileSaveMenuState = *fileSave;
      if (fileSaveAs) app->FileSavePlaylistAsMenuState = *fileSaveAs;
    }
    MenuEnabling::EnableMenuItems(this);
  };
  document_ = std::make_unique<MIDISequenceDocument>(*rows_, hooks);

  AddMenuHandler(QStringLiteral("FileSave"), [this](int) { return FileSave_Action(); });
  // The ellipsis character is part of the item's name, so three dots in its place would be a
  // different key.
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
    // The position is read when the command runs, so a paste during play lands where the song is
    // at that moment.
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

MIDIEventEdit::~MIDIEventEdit() = default;

void MIDIEventEdit::Event_Close() {
  TimelineEditorWindow::Event_Close();
  // A closed editor is not reached through the global, even before it is deleted.
  if (GlobalMethods::MIDIEditor == this) GlobalMethods::MIDIEditor = nullptr;
}

// The document's flag is the one that counts and the window's is a copy. Call this after any
// document operation that may change it, or the window goes on with the old value.
void MIDIEventEdit::SyncSavedState() { WindowNeedsSaving = document_->WindowNeedsSaving; }

SaveResult MIDIEventEdit::SaveNoDialog() {
  const bool written = MIDISequenceEditorFile::SaveMIDInoDialog(*document_);
  // Copied after a failed write as well, so the window agrees with whatever state the document was
  // left in.
  SyncSavedState();
  return written ? SaveResult::Written : SaveResult::Failed;
}

SaveResult MIDIEventEdit::SaveWithDialog() {
  // The flag outlasts a save. Without this reset, a cancelled dialog followed by a later write
  // that fails would report Cancelled instead of Failed.
  document_->SaveWasCancelled = false;
  const bool written = MIDISequenceEditorFile::SaveMIDIwithDialog(*document_, SelectedSongTitle());
  SyncSavedState();
  if (written) return SaveResult::Written;
  return document_->SaveWasCancelled ? SaveResult::Cancelled : SaveResult::Failed;
}

bool MIDIEventEdit::DocumentFileExists() const { return document_->MIDIEventFileExists; }

void MIDIEventEdit::OpenDocument() {
  const platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("MIDISequencesFolder"), platform::FolderItem::DefaultFolder());
  const std::optional<platform::FolderItem> file =
      platform::Dialogs::GetOpenFile(folder.Path(), FileTypes::pMIDISequence.Name);
  // The dialog was cancelled: the open document, its rows and its saved state stay untouched.
  if (!file) return;
  if (MIDISequenceEditorFile::OpenMIDISequence(*document_, *file)) {
    // A sequence just read counts as saved. WindowSaved must come before SyncSavedState, which
    // would otherwise copy the flag from before. A failed read skips both.
    document_->WindowSaved();
    SyncSavedState();
  }
}

void MIDIEventEdit::OpenRecentDocument(const platform::FolderItem& file) {
  if (MIDISequenceEditorFile::OpenMIDISequence(*document_, file)) {
    document_->WindowSaved();
    SyncSavedState();
  }
}

// The rows are emptied first and WindowSaved comes last, so a modified mark set along the way does
// not remain. With the file forgotten, DocumentFileExists answers false.
void MIDIEventEdit::NewDocument() {
  ShowEdit(rows_->Clear(), true);
  document_->MIDIEventFileExists = false;
  document_->CurrentlyOpenedMIDI = platform::FolderItem();
  document_->WindowSaved();
  SyncSavedState();
}

// Only the document is told; bringing the window's flag into line is left to the
// SetWindowModifiedMark hook.
void MIDIEventEdit::MarkModified() { document_->WindowModified(); }

bool MIDIEventEdit::LibraryEventSelected() const { return ListBox1->ListIndex() >= 0; }

// Builds a full-width row in which only two cells are filled and the rest are empty strings. No
// value means that no library event is selected, so there is nothing to place.
std::optional<std::vector<QString>> MIDIEventEdit::PlacedEventRow() const {
  const int event = ListBox1->ListIndex();
  if (event < 0) return std::nullopt;
  // The library event's name and the chosen marker colour; its sub-events
  // come with the event's definition.
  std::vector<QString> cells(static_cast<size_t>(rows_->Schema().columnCount));
  cells[static_cast<size_t>(rows_->Schema().nameColumn)] = ListBox1->Cell(event, 0);
  cells[static_cast<size_t>(rows_->Schema().colourColumn)] = QString::number(SelectedMarkerColor);
  return cells;
}

// Asks the button and not the list, so whatever last enabled or disabled it decides.
bool MIDIEventEdit::AddButtonEnabled() const { return AddToTimeCodeListButton->isEnabled(); }

// The button shows what the next click will do: bars and "Pause" while playing, the triangle and
// "Play" otherwise. setChecked does not emit clicked, so this cannot start TogglePlay again.
void MIDIEventEdit::ShowPlaying(bool playing) {
  PlayButton->setChecked(playing);
  PlayButton->setText(playing ? QStringLiteral("\u275A\u275A") : QStringLiteral("\u25B6"));
  PlayButton->setToolTip(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
}
