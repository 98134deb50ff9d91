#include "hotkeys/ui/HotkeyEventEdit.h"

#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>

#include "app/FileTypes.h"
#include "app/Main.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/SaveFlow.h"
#include "hotkeys/HotkeySender.h"
#include "hotkeys/HotkeySequenceDocument.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "hotkeys/HotkeySequenceSchema.h"
#include "hotkeys/ui/HotkeyEventEditorFile.h"
#include "platform/widgets/Canvas.h"
#include "platform/FileErrors.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "platform/PointerState.h"
#include "platform/TimelineArt.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/ui/Dialogs.h"
#include "timeline/EditorMenus.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/LibraryPanel.h"
#include "timeline/ui/TimeCodeListView.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/ZoomButton.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/ToolbarStripButtons.h"

using platform::Anchors;

// ---- the layout ----

HotkeyEventEdit* HotkeyEventEdit::Open(timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands) {
  return timeline::OpenEditor<HotkeyEventEdit>(std::move(song), std::move(commands));
}

HotkeyEventEdit::HotkeyEventEdit(timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands,
                                 QWidget* parent)
    : TimelineEditorWindow(MakeTraits(), std::move(song), std::move(commands), parent) {
  SetPanel(this);
  document_ =
      &Binding().Bind<HotkeySequenceDocument>(HotkeySequenceSchema::Rows(), HotkeyEventEditorFile::SequenceFiles());
  rows_ = Rows();

  BuildControls(*this, Kind().layout);
  timeline::ConnectPartHandlers<HotkeyEventEdit>(
      *this, {.listRowChanged = &HotkeyEventEdit::ListBox2_Change,
              .listMenu = &HotkeyEventEdit::HandleTimecodeListContextualClick,
              .listAdd = &HotkeyEventEdit::AddToTimeCodeListButton_Action,
              .listTextDropped = &HotkeyEventEdit::ListBox2_DropObject,
              .libraryMenu = &HotkeyEventEdit::HandleEventListContextualClick,
              .libraryCreate = &HotkeyEventEdit::AddMIDIEventButton_Action,
              .libraryOpen = &HotkeyEventEdit::OpenHotkeyEvent,
              .libraryDelete = &HotkeyEventEdit::DeleteSelectedEvent,
              .librarySelectionChanged = &HotkeyEventEdit::ListBox1_Change,
              .libraryDoubleClicked = &HotkeyEventEdit::ListBox1_DoubleClick,
              .colourChosen = &HotkeyEventEdit::MarkerColorButton_MarkerColorChanged});
  // The tab order of the two lists; every other control takes no focus.
  setTabOrder(TimeCodeList, LibraryList);
  SetupHotkeyList();

  // A later control lies above an earlier one.
  EdiorToolbarFiller12 = timeline::PlaceToolbarBar(*this, QStringLiteral("EdiorToolbarFiller12"),
                                                   QRect(0, 594, 840, 22), Anchors::LeftRightBottom(), false);
  BuildDefinitionStrip();

  StartupFocusTimer = new platform::Timer(this, platform::Timer::ModeOff, 1000);
  StartupFocusTimer->Action = [this] { StartupFocusTimer_Action(); };
}

HotkeyEventEdit::~HotkeyEventEdit() = default;

// ---- life cycle ----

bool HotkeyEventEdit::Opening() {
  // The sender takes no window title here: the dark strip covers its control.
  ToolBarFillerRight->setGeometry(WindowTitleButton->x(), ToolBarFillerRight->y(),
                                  ToolBarFillerRight->width() + WindowTitleButton->width(),
                                  ToolBarFillerRight->height());
  ToolBarFillerRight->raise();
  return true;
}

void HotkeyEventEdit::Opened() { StartupFocusTimer->SetMode(platform::Timer::ModeSingle); }

void HotkeyEventEdit::Closed() { StartupFocusTimer->SetMode(platform::Timer::ModeOff); }

void HotkeyEventEdit::StartupFocusTimer_Action() {
  if (TimeCodeList->isEnabled()) TimeCodeList->setFocus(Qt::OtherFocusReason);
}

// ---- placing and preview ----

bool HotkeyEventEdit::AddButtonEnabled() const { return LibraryList->ListIndex() >= 0; }

bool HotkeyEventEdit::LibraryEventSelected() const { return LibraryList->ListIndex() >= 0; }

std::optional<std::vector<QString>> HotkeyEventEdit::PlacedEventRow() const {
  const int event = LibraryList->ListIndex();
  // Only an event whose file gave all five values can be placed; and only
  // values a sequence file keeps as they are.
  if (event < 0) return std::nullopt;
  return HotkeyEventFile::PlacedEventRow(*rows_, LibraryList->Cell(event, 0), EventComponent);
}

std::optional<int> HotkeyEventEdit::PlacedEventColour() const {
  // Only a library event that was read whole can be placed.
  if (!PlacedEventRow()) return std::nullopt;
  return platform::ValInt(EventComponent.value(4));
}

void HotkeyEventEdit::AddEventToList(bool replace) {
  if (LibraryList->ListIndex() < 0) return;  // no library event to place
  if (!PlacedEventRow()) {
    EventNotPlaced();
    return;
  }
  const double time = std::round(SongPart().PlayerPosition() * 1000) / 1000;
  EventTrack1->CreateNewEventAtTime(time, platform::ValInt(EventComponent.value(4)), replace);
}

void HotkeyEventEdit::EventNotPlaced() {
  if (LibraryList->ListIndex() >= 0) ReportEventFile();
}

void HotkeyEventEdit::AddToTimeCodeListButton_Action() { AddEventToList(MenuEnabling::KeyIsDown(Qt::Key_Control)); }

void HotkeyEventEdit::HandleTimecodeListContextualClick() {
  MenuPart().ShowEventListMenu(QStringLiteral("  Add Event"), LibraryList->ListIndex() >= 0);
}

void HotkeyEventEdit::ListBox2_Change() {
  const int r = rows_->ListIndex();
  if (r < 0) return;  // a cleared selection sends nothing
  const HotkeySequenceRow row(QStringList{rows_->Cell(r, 0), rows_->Cell(r, 1), rows_->Cell(r, 2),
                                          rows_->Cell(r, 3), rows_->Cell(r, 4), rows_->Cell(r, 5),
                                          rows_->Cell(r, 6), rows_->Cell(r, 7)});
  // Clicked, reached by a key or by the follow of playback, or set by the
  // code: the row's keystrokes go out at once. The title is only shown.
  GlobalMethods::SendHotKeyOSX(row.Application(), row.KeyText(), row.ReturnWhenDone(),
                               GlobalMethods::HotkeyFiredFrom::Editor);
  HotkeyEventDefinition shown;
  shown.Application = row.Application();
  shown.WindowTitle = row.WindowTitle();
  shown.KeyText = row.KeyText();
  shown.ReturnWhenDone = row.ReturnWhenDone();
  ShowDefinition(shown);
  SelectedMarkerColor = platform::ValInt(rows_->Cell(r, 7));
  MarkerColorButton->SetColorByColorIndexNumber(SelectedMarkerColor);
}

void HotkeyEventEdit::MarkerColorButton_MarkerColorChanged(int index) { SelectedMarkerColor = index; }

// ---- the document ----

void HotkeyEventEdit::WindowModified() { document_->WindowModified(); }

void HotkeyEventEdit::WindowSaved() { document_->WindowSaved(); }

