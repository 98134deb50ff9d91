/*
 * Drives the MIDI event sequence editor: a time-code list of placed rows, a library of saved
 * events, and a panel of six sub-event rows that edits one event. Panel holds the sub-event values
 * as texts, the buttons are a view of it, and any code that changes a row of it calls
 * ShowSubEventRow afterwards. Selecting a library event fills EventComponent, from which placing
 * on the time line later takes the row and its colour. Opening an event or selecting a time-code
 * row loads Panel instead, and saving writes Panel out. The current marker colour is kept both in
 * the window and in Panel, and the two are set together. The channel import bypasses Panel and
 * adds its rows to the list in one edit.
 */
#include "midievents/ui/MIDIEventEdit.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>

#include "app/FileTypes.h"
#include "app/AudioFolder.h"
#include "app/Main.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/QuestionWindows.h"
#include "app/ui/SaveFlow.h"
#include "app/util/FileLists.h"
#include "midi/MIDIPlayer.h"
#include "midi/StandardMIDIFile.h"
#include "midievents/MIDIChannelImport.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDIEventUpdate.h"
#include "midievents/MIDISequenceFile.h"
#include "midievents/MIDISequenceRowSelect.h"
#include "midievents/MIDISequenceSchema.h"
#include "midievents/ui/AlertDeleteMIDI.h"
#include "midievents/ui/MIDIEffectsImport.h"
#include "midievents/ui/MIDIEventEditorFile.h"
#include "midievents/ui/MIDISequenceEditorFile.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "platform/Keys.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "platform/PointerState.h"
#include "platform/TimelineArt.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/ui/Dialogs.h"
#include "timeline/ResavedFileRows.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/TimelineView.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/LibraryEvent.h"
#include "timeline/ui/LibraryPanel.h"
#include "timeline/ui/TimeCodeListView.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/ZoomButton.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/ToolbarStripButtons.h"

using platform::Anchors;

MIDIEventEdit* MIDIEventEdit::Open(timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands) {
  return timeline::OpenEditor<MIDIEventEdit>(std::move(song), std::move(commands));
}

// The order of the steps matters: the document is bound before its rows are fetched, and the
// frame's controls are built before their handlers are connected and the library list is filled.
MIDIEventEdit::MIDIEventEdit(timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands,
                             QWidget* parent)
    : TimelineEditorWindow(MakeTraits(), std::move(song), std::move(commands), parent) {
  // The window is its own panel, so the frame asks this object's overrides, such as PlacedEventRow
  // and AddButtonEnabled.
  SetPanel(this);
  document_ = &Binding().Bind<MIDISequenceDocument>(MIDISequenceSchema::Rows(), MIDISequenceEditorFile::Files());
  rows_ = Rows();
  BuildControls(*this, Kind().layout);
  // Ties what the shared list, library and colour parts report to this class's methods; a handler
  // left out here would have to be connected elsewhere to run.
  timeline::ConnectPartHandlers<MIDIEventEdit>(
      *this, {.listRowChanged = &MIDIEventEdit::ListBox2_Change,
              .listMenu = &MIDIEventEdit::HandleTimecodeListContextualClick,
              .listAdd = &MIDIEventEdit::AddToTimeCodeListButton_Action,
              .listTextDropped = &MIDIEventEdit::ListBox2_DropObject,
              .libraryMenu = &MIDIEventEdit::HandleEventListContextualClick,
              .libraryCreate = &MIDIEventEdit::AddMIDIEventButton_Action,
              .libraryOpen = &MIDIEventEdit::OpenMIDIEvent,
              .libraryDelete = &MIDIEventEdit::DeleteEvent,
              .librarySelectionChanged = &MIDIEventEdit::ListBox1_Change,
              .libraryDoubleClicked = &MIDIEventEdit::ListBox1_DoubleClick,
              .colourChosen = &MIDIEventEdit::MarkerColorButton_MarkerColorChanged});
  SetupEventList();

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
  // The heading ends at 383 + 23 = 406, which is kSubEventTop. Six rows of 23 then reach 406 + 138
  // = 544, where the bottom bar is placed, so a change to one of these heights moves the others.
  PlaceControl(EventHeading, QStringLiteral("EventHeading"), QRect(0, 383, 861, 23), Anchors::LeftRightBottom());
  BuildSubEventRows();
  MIDIEdiorToolbarFiller12 = timeline::PlaceToolbarBar(*this, QStringLiteral("MIDIEdiorToolbarFiller12"),
                                                       QRect(0, 544, 861, 22), Anchors::LeftRightBottom(), false);

  // The handler returns true however the import ended, also when the user cancelled it or the file
  // was refused.
  AddMenuHandler(QStringLiteral("MIDIImportMIDIEvents"), [this](int) {
    ImportMIDIEffectsTrack();
    return true;
  });
}

MIDIEventEdit::~MIDIEventEdit() = default;

bool MIDIEventEdit::LibraryEventSelected() const { return LibraryList->ListIndex() >= 0; }

// The PlacedEventRow check has to come before the index: EventComponent is empty after a failed
// read, and the colour line would lie outside it.
std::optional<int> MIDIEventEdit::PlacedEventColour() const {
  // Only a library event that can be placed; its colour follows its sub-events.
  if (!PlacedEventRow()) return std::nullopt;
  return platform::ValInt(EventComponent[MIDIEventFile::ValueLineCount]);
}

// Uses the lines read when the selection last changed; the file is not read again here. The free
// function of the same name makes the decision, and its leading :: is needed because the member
// hides it.
std::optional<std::vector<QString>> MIDIEventEdit::PlacedEventRow() const {
  const int event = LibraryList->ListIndex();
  if (event < 0) return std::nullopt;
  // The library event's name, its sub-events and its marker colour; only an
  // event that was read, and that a sequence file keeps as it is.
  return ::PlacedEventRow(LibraryList->Cell(event, 0), EventComponent);
}

// The button's own enabling is the state that is asked for; no separate flag is kept that could
// drift from it.
bool MIDIEventEdit::AddButtonEnabled() const { return AddToTimeCodeListButton->isEnabled(); }

// ---- the sub-event rows ----

namespace {

// One column of the sub-event table: its left edge and width in pixels at the design size.
struct SubEventColumn {
  int left;
  int width;
};

constexpr int kSubEventTop = 406;
constexpr int kSubEventHeight = 23;
// The columns abut, each left edge being the previous left plus width: 97 + 140 = 237, 237 + 170 =
// 407, and so on to 626 + 235 = 861, the width of the heading above. Widening one column means
// moving those after it.
constexpr SubEventColumn kHeading{0, 97}, kType{97, 140}, kDestination{237, 170}, kChannel{407, 80},
    kParameter1{487, 55}, kParameter2{542, 55}, kTest{597, 29}, kFiller{626, 235};

// Turns a column and a row counted from 0 into a rectangle: kChannel in row 2 gives left 407, top
// 406 + 23 * 2 = 452, width 80 and height 23.
QRect RowCell(SubEventColumn column, int row) {
  return QRect(column.left, kSubEventTop + kSubEventHeight * row, column.width, kSubEventHeight);
}

// Gives names such as "EventTypeButton(0)". MakeTraits builds the same names for its start-up
// rules, so the form and the count from 0 must agree in both places.
QString Indexed(const char* name, int row) { return QString::fromUtf8(name) + QStringLiteral("(%1)").arg(row); }

}  // namespace

// Creates the table column by column, not row by row, and stores each control in its array at the
// row's index. The cells take no keyboard focus. All but the fillers are anchored left and bottom,
// so they keep their width when the window is resized.
void MIDIEventEdit::BuildSubEventRows() {
  for (int r = 0; r < kSubEventRows; ++r) {
    auto* heading = new platform::Canvas;
    // The row number is captured by value, since the loop variable is gone by the time the canvas
    // paints.
    heading->Paint = [this, r](QPainter& g) { SubeventHeading_Paint(r, g); };
    heading->setFocusPolicy(Qt::NoFocus);
    SubeventHeading[size_t(r)] = heading;
    PlaceControl(heading, Indexed("SubeventHeading", r), RowCell(kHeading, r), Anchors::LeftBottom());
  }
  // One entry describes a whole column of menu buttons: the array to fill, the texts, the starting
  // state and the method a press calls. Just the type column starts enabled; the others wait until
  // a type that uses them is shown through ShowSubEventRow.
  const struct {
    RowArray<DescriptionMenuButton>* array;
    const char* name;
    SubEventColumn column;
    const char* help;
    const char* label;
    const char* initial;
    bool enabled;
    void (MIDIEventEdit::*action)(int);
  } menus[] = {
      {&EventTypeButton, "EventTypeButton", kType, "Event Type to Send", "Event Type:", "None", true,
       &MIDIEventEdit::EventTypeButton_Action},
      {&DestinationButton, "DestinationButton", kDestination, "MIDI Destination Port", "Destination:",
       "None Selected", false, &MIDIEventEdit::DestinationButton_Action},
      {&ChannelButton, "ChannelButton", kChannel, "MIDI Channel to Send To", "Channel:", "1", false,
       &MIDIEventEdit::ChannelButton_Action},
      {&Parameter1Button, "Parameter1Button", kParameter1, "MIDI Parameter 1", "P1:", "0", false,
       &MIDIEventEdit::Parameter1Button_Action},
      {&Parameter2Button, "Parameter2Button", kParameter2, "MIDI Parameter 2", "P2:", "0", false,
       &MIDIEventEdit::Parameter2Button_Action},
  };
  for (const auto& m : menus)
    for (int r = 0; r < kSubEventRows; ++r) {
      auto* button = new DescriptionMenuButton;
      button->SetHelpTag(QString::fromUtf8(m.help));
      button->DescriptionText = QString::fromUtf8(m.label);
      button->SelectedItem = QString::fromUtf8(m.initial);
      button->HasLeftCap = true;
      button->HasRightCap = false;
      button->setEnabled(m.enabled);
      button->setFocusPolicy(Qt::NoFocus);
      // The cells are narrow for the wide Linux sans faces: a condensed face
      // where there is one, so that "Control Msg", "Note On" and the port
      // names stay whole (a semi-condensed request finds no such face here).
      QFont narrow = button->font();
      narrow.setStretch(QFont::Condensed);
      button->setFont(narrow);
      // The method pointer is copied out of the table because the press handler outlives it: the
      // table is a local of this function, and a reference to its entry would dangle.
      const auto action = m.action;
      button->Action = [this, action, r] { (this->*action)(r); };
      (*m.array)[size_t(r)] = button;
      PlaceControl(button, Indexed(m.name, r), RowCell(m.column, r), Anchors::LeftBottom());
    }
  for (int r = 0; r < kSubEventRows; ++r) {
    auto* test = new TestIconButton;
    test->SetHelpTag(QStringLiteral("Send MIDI Sub-Event"));
    test->Icon = Pictures::Get(QStringLiteral("MIDITestImage"));
    test->Type = 11;
    test->IconDx = 1;
    test->IconDy = 1;
    test->HasLeftCap = true;
    test->HasRightCap = false;
    test->Value = false;
    // Starts disabled, like the value buttons; ShowSubEventRow later sets the enabling from the
    // row's TestEnabled.
    test->setEnabled(false);
    test->setFocusPolicy(Qt::NoFocus);
    test->Action = [this, r] { MIDITestButton_Action(r); };
    MIDITestButton[size_t(r)] = test;
    PlaceControl(test, Indexed("MIDITestButton", r), RowCell(kTest, r), Anchors::LeftBottom());
  }
  for (int r = 0; r < kSubEventRows; ++r) {
    auto* filler = new platform::Canvas;
    filler->Paint = [this, r](QPainter& g) { MIDIEventTableFiller_Paint(r, g); };
    filler->setFocusPolicy(Qt::NoFocus);
    MIDIEventTableFiller[size_t(r)] = filler;
    // The filler is also anchored to the right, so it takes up the extra width when the window
    // grows.
    PlaceControl(filler, Indexed("MIDIEventTableFiller", r), RowCell(kFiller, r), Anchors::LeftRightBottom());
  }
}

void MIDIEventEdit::SubeventHeading_Paint(int index, QPainter& g) {
  // The size is read from the widget at each paint, so the strip fits the canvas after a resize
  // too.
  const QWidget* heading = SubeventHeading[size_t(index)];
  PaintDarkBlueStrip(g, heading->width(), heading->height());
  QFont font = g.font();
  font.setBold(true);
  font.setPixelSize(12);
  g.setFont(font);
  g.setPen(QColor(0xE8, 0xF0, 0xF8));
  // Rows count from 0 in the code but from 1 on screen: index 0 is drawn as "Sub-event 1".
  g.drawText(heading->rect().adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
             QStringLiteral("Sub-event ") + QString::number(index + 1));
}

void MIDIEventEdit::MIDIEventTableFiller_Paint(int index, QPainter& g) {
  const QWidget* filler = MIDIEventTableFiller[size_t(index)];
  PaintDarkBlueStrip(g, filler->width(), filler->height());
  const QPixmap& cap = Pictures::Get(QStringLiteral("DarkBlueToolbarEndCapImage"));
  // The end cap is placed from the right edge, so it stays there as the filler stretches; a
  // picture that is missing is left out.
  if (!cap.isNull()) g.drawPixmap(filler->width() - cap.width(), 0, cap);
}

// Copies one way, from Panel to the buttons; nothing is read back from the captions into Panel
// here. An index outside the six rows is ignored.
void MIDIEventEdit::ShowSubEventRow(int index) {
  if (index < 0 || index >= kSubEventRows) return;
  const PanelSubEvent& row = Panel.SubEvents[size_t(index)];
  // Every row change shows all six rows: only a face whose text changed is
  // drawn again (a change of enabling repaints by itself).
  const auto show = [](DescriptionMenuButton* button, const QString& text, std::optional<bool> enabled) {
    if (button->SelectedItem != text) {
      button->SelectedItem = text;
      button->update();
    }
    if (enabled) button->setEnabled(*enabled);
  };
  const size_t r = size_t(index);
  // No enabling is passed for the type button: it stays usable in every row, since choosing a type
  // is what opens up the other cells.
  show(EventTypeButton[r], row.Type, std::nullopt);
  show(DestinationButton[r], row.Destination, row.DestinationEnabled);
  show(ChannelButton[r], row.Channel, row.ChannelEnabled);
  show(Parameter1Button[r], row.Parameter1, row.Parameter1Enabled);
  show(Parameter2Button[r], row.Parameter2, row.Parameter2Enabled);
  MIDITestButton[r]->setEnabled(row.TestEnabled);
}

// Offers the event types as a menu below the button, with the current one ticked. A dismissed menu
// leaves the row as it was.
void MIDIEventEdit::EventTypeButton_Action(int index) {
  if (index < 0 || index >= kSubEventRows) return;
  QMenu menu;
  // The loop runs up to and including NoteOff, so it counts on that being the highest type; a type
  // numbered above it would be missing from the menu.
  for (int type = 0; type <= int(MIDISubEventType::NoteOff); ++type) {
    QAction* item = menu.addAction(MIDISubEventTypeCaption(type));
    item->setCheckable(true);
    item->setChecked(item->text() == EventTypeButton[size_t(index)]->SelectedItem);
  }
  QWidget* button = EventTypeButton[size_t(index)];
  const QAction* chosen = platform::ContextualMenu::Exec(menu, button->mapToGlobal(QPoint(0, button->height())));
  if (!chosen) return;
  // The type is applied to Panel first and then the whole row is shown, not just this button, so
  // that changes to the row's other values and their enabling appear as well.
  ApplySubEventType(Panel.SubEvents[size_t(index)], chosen->text(), ProgramNumbersShownFromOne());
  ShowSubEventRow(index);
}

// The shared body of the four value buttons: the chooser picks both the button the menu hangs from
// and the choices it lists. The choices also depend on the row itself, so they are worked out anew
// at each press.
void MIDIEventEdit::ChooseSubEventValue(int index, SubEventChooser chooser) {
  if (index < 0 || index >= kSubEventRows) return;
  const size_t r = size_t(index);
  DescriptionMenuButton* button = nullptr;
  switch (chooser) {
    case SubEventChooser::Destination: button = DestinationButton[r]; break;
    case SubEventChooser::Channel: button = ChannelButton[r]; break;
    case SubEventChooser::Parameter1: button = Parameter1Button[r]; break;
    case SubEventChooser::Parameter2: button = Parameter2Button[r]; break;
  }
  // A reference, so that the choice applied below lands in Panel itself and not in a copy.
  PanelSubEvent& row = Panel.SubEvents[r];
  QMenu menu;
  for (const QString& text :
       SubEventChoices(chooser, row, ProgramNumbersShownFromOne(), SubEventDestinationChoices())) {
    QAction* item = menu.addAction(text);
    item->setCheckable(true);
    item->setChecked(text == button->SelectedItem);
  }
  if (menu.actions().isEmpty()) return;  // no destinations: nothing to choose
  // The chosen action belongs to the local menu, so its text has to be used before this method
  // returns.
  const QAction* chosen = platform::ContextualMenu::Exec(menu, button->mapToGlobal(QPoint(0, button->height())));
  if (!chosen) return;
  ::ChooseSubEventValue(row, chooser, chosen->text());
  ShowSubEventRow(index);
}

// These four exist as separate methods because the table in BuildSubEventRows holds one method
// taking just a row number for each column.
void MIDIEventEdit::DestinationButton_Action(int index) { ChooseSubEventValue(index, SubEventChooser::Destination); }
void MIDIEventEdit::ChannelButton_Action(int index) { ChooseSubEventValue(index, SubEventChooser::Channel); }
void MIDIEventEdit::Parameter1Button_Action(int index) { ChooseSubEventValue(index, SubEventChooser::Parameter1); }
void MIDIEventEdit::Parameter2Button_Action(int index) { ChooseSubEventValue(index, SubEventChooser::Parameter2); }

// Sends what the panel holds now, so edits can be tried before they are saved. The numbering
// preference goes along because the panel keeps values as shown text, and a program number's text
// does not say whether it counts from 0 or 1.
void MIDIEventEdit::MIDITestButton_Action(int index) {
  if (index < 0 || index >= kSubEventRows) return;
  SendPanelSubEvent(Panel.SubEvents[size_t(index)], ProgramNumbersShownFromOne());
}

void MIDIEventEdit::ListBox2_Change() {
  // With several rows selected the lowest one is sent and shown; with none,
  // the panel and the colour keep what they show.
  const int selected = rows_->ListIndex();
  // Returning here, before anything is sent or changed, is what keeps the panel as it was when the
  // selection is cleared.
  if (selected < 0) return;
  QStringList cells;
  for (const QString& cell : rows_->RowCells(selected)) cells << cell;
  // Clicked or moved on to by the follow while the song plays: the row's
  // messages go out at once, and the output stays open.
  SendSelectedSequenceRow(cells);
  const bool fromOne = ProgramNumbersShownFromOne();
  // The stored row numbers its sub-events from 1, the panel from 0, so panel row 0 takes sub-event
  // 1 and row 5 takes sub-event 6. All six are overwritten, which clears what an earlier selection
  // left behind.
  for (int k = 0; k < kSubEventRows; ++k) {
    ApplyStoredSubEvent(Panel.SubEvents[size_t(k)], SelectedRowSubEvent(cells, k + 1), fromOne);
    ShowSubEventRow(k);
  }
  ShowSelectedMarkerColor(SequenceRowMarkerColor(cells));
}

// Sets both copies of the colour and then the button. They must change together:
// SelectedMarkerColor goes to imported and refreshed rows, while the copy in Panel goes with the
// event when it is saved.
void MIDIEventEdit::ShowSelectedMarkerColor(qint32 color) {
  SelectedMarkerColor = color;
  Panel.SelectedMarkerColor = color;
  // Only the 16 marker colours change the swatch.
  MarkerColorButton->SetColorByColorIndexNumber(color);
}

void MIDIEventEdit::MarkerColorButton_MarkerColorChanged(int index) {
  // The panel keeps the same colour: it is what the next saved event takes.
  SelectedMarkerColor = index;
  Panel.SelectedMarkerColor = index;
}

// ---- the event library ----

void MIDIEventEdit::SetupEventList() {
  // The list is emptied first because this also serves as the refill; without it each refill would
  // list the events again. A row holds the bare name, by which OpenMIDIEvent later looks the file
  // up.
  LibraryList->DeleteAllRows();
  // In the order the folder lists its items; only event files, no sub-folders.
  for (const platform::FolderItem& item : MIDIEventLibrary::EventsFolder().Children())
    if (!item.IsFolder() && FileTypes::TypeNameOf(item) == FileTypes::pMIDIEvent.Name)
      LibraryList->AddRow(item.NameWithoutExtension());
}

// Keeps EventComponent in step with the library's selection. Placing and the drag's row rely on
// it, so a selection changed without this call would pair the new name with the old event's lines.
void MIDIEventEdit::ListBox1_Change() {
  timeline::PrepareLibraryEvent(*LibraryList, AddToTimeCodeListButton, EventTrack1, MIDIEventLibrary::Files(), EventComponent);
}

void MIDIEventEdit::ReportEventFile() const { timeline::ReportLibraryEventFile(*LibraryList, MIDIEventLibrary::Files()); }

bool MIDIEventEdit::ListBox1_KeyDown(int keyCode) { return LibraryPart().KeyDown(keyCode); }

void MIDIEventEdit::ListBox1_DoubleClick() {
  if (LibraryList->ListIndex() >= 0) OpenMIDIEvent();
}

// The file is read straight into Panel, colour included. On failure the method returns before
// touching the buttons or the current colour.
void MIDIEventEdit::OpenMIDIEvent() {
  const int row = LibraryList->ListIndex();
  if (row < 0) return;
  MIDIEventLibrary library;
  if (!MIDIEventEditorFile::OpenMIDIEvent(library, LibraryList->Cell(row, 0), Panel)) return;
  for (int k = 0; k < kSubEventRows; ++k) ShowSubEventRow(k);
  // The event's colour becomes the current marker colour, on the button too.
  ShowSelectedMarkerColor(Panel.SelectedMarkerColor);
}

// The outcome goes to EventSaved, which carries on with what follows a save, including the two
// update methods below.
void MIDIEventEdit::SaveMIDIEvent() {
  MIDIEventLibrary library;
  EventSaved(MIDIEventEditorFile::SaveMIDIEvent(library, Panel));
}

// The question to the user is handed over as a function. No edit comes back when there is nothing
// to change, and then the view is not touched.
void MIDIEventEdit::UpdateEventInTimeCodeList(const platform::FolderItem& eventFile) {
  if (const std::optional<timeline::Edit> edit = timeline::UpdateRowsNamingEvent(
          *rows_, eventFile, SelectedMarkerColor, MIDIEventUpdate::Kind(), &AlertReplaceEvent::Ask))
    timeline::ShowResavedEventEdit(*this, *edit);
}

void MIDIEventEdit::UpdateEventInAllSavedSequences(const QStringList& eventRow) {
  const timeline::SavedSequencesResult result =
      timeline::UpdateEventInAllSavedSequences(eventRow, MIDIEventUpdate::Kind(), &AlertReplaceEvent::Ask);
  if (const auto message = timeline::SavedSequencesReport(result, QStringLiteral("MIDI sequence")))
    ShowAlert(message->first, message->second);
}

void MIDIEventEdit::DeleteEvent() {
  const int row = LibraryList->ListIndex();
  if (row < 0) return;
  // The name is stored before the alert is built, as the alert is given it. The list is passed
  // along too, because deleting the file and removing its row happen within the alert; nothing is
  // left to do here afterwards.
  MIDIEventsFileName = LibraryList->Cell(row, 0);
  AlertDeleteMIDI alert(MIDIEventsFileName, LibraryList);
  platform::Dialogs::ShowModal(alert);
}

void MIDIEventEdit::HandleEventListContextualClick() { LibraryPart().ShowMenu(LibraryList, QStringLiteral("Event")); }

// ---- placing on the time line ----

bool MIDIEventEdit::CommandKeyDown() const { return MenuEnabling::KeyIsDown(Qt::Key_Control); }

// Shared by the add button and the text drop. Both checks come before the position is read, so a
// missing selection ends quietly and an unusable event ends with its alert.
void MIDIEventEdit::AddEventToList(bool replace) {
  if (LibraryList->ListIndex() < 0) return;  // no library event to place
  if (!PlacedEventRow()) {
    // The selected event's file gave no event a sequence can keep: nothing
    // goes on the time line.
    ReportEventFile();
    return;
  }
  // Rounds to the millisecond: 12.34567 becomes 12345.67, rounds to 12346 and gives 12.346.
  const double time = std::round(SongPart().PlayerPosition() * 1000) / 1000;
  // The marker takes the colour stored in the event's own file, not SelectedMarkerColor. The index
  // is valid because PlacedEventRow succeeded above.
  EventTrack1->CreateNewEventAtTime(time, platform::ValInt(EventComponent[MIDIEventFile::ValueLineCount]), replace);
}

void MIDIEventEdit::EventNotPlaced() {
  // A library event is chosen but its file gave no event.
  if (LibraryList->ListIndex() >= 0) ReportEventFile();
}

// The Control key is looked at when the button is pressed: held down, the event replaces rows at
// that time instead of joining them. A drop on the list works the same way.
void MIDIEventEdit::AddToTimeCodeListButton_Action() { AddEventToList(CommandKeyDown()); }

void MIDIEventEdit::ListBox2_DropObject() { AddEventToList(CommandKeyDown()); }

void MIDIEventEdit::HandleTimecodeListContextualClick() {
  MenuPart().ShowEventListMenu(QStringLiteral("  Add Event"), LibraryList->ListIndex() >= 0);
}

// ---- the library drag ----

bool MIDIEventEdit::ListBox1_DragRow(int row) {
  (void)row;
  return LibraryPart().StartDrag();
}

void MIDIEventEdit::DragTimer_Action() { LibraryPart().DragTick(); }

// ---- importing a channel of a MIDI file ----

// The channel volumes of the editor's song, which the parse applies to
// note-on velocities; full volume when it was opened on no row.
std::array<qint32, 16> MIDIEventEdit::SongChannelVolumes() const {
  return MIDIPlayer::ChannelVolumesFromText(Song().rowSelected ? Song().midiChannelVolumes : QString());
}

// Runs from the file dialog through the parse and the channel dialog to one edit of the list. Each
// early return comes before PasteRows, so a cancelled or refused import leaves the sequence
// unchanged.
void MIDIEventEdit::ImportMIDIEffectsTrack() {
  // The preference is stored as text and counts as 1 when it is not set.
  const int patchStart =
      platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("1")));
  const std::optional<platform::FolderItem> file =
      platform::Dialogs::GetOpenFile(GlobalMethods::TheAudioFolder.Path(), FileTypes::pAudioMid.Name);
  if (!file) return;

  // The file is read into a song of its own: the show's parsed song, and the
  // song waiting to be played, stay as they are.
  QFile in(file->Path());
  std::optional<MIDIPlayer::SMFReadResult> read;
  // A null item, a file that will not open and a parse that fails all end in the same alert; in
  // the first two cases the result simply stays empty.
  if (!file->IsNull() && in.open(QIODevice::ReadOnly))
    read = MIDIPlayer::ReadStandardMIDIFile(MIDIPlayer::ReadWholeFile(in), SongChannelVolumes());
  if (!read || !read->ok) {
    ShowAlert(QStringLiteral("Invalid MIDI File!"),
              QStringLiteral("The file is either damaged, missing, or of the wrong format."));
    return;
  }
  // Refers into the read result, which lives until the method returns. The dialog and the building
  // of the rows both use it, so the result must not be reset before then.
  const MIDIPlayer::ParsedSong& song = read->song;

  // Zero stands for no choice. Without this reset, cancelling the dialog would leave the channel
  // of an earlier import in place and import it again; the other two members do keep their earlier
  // values.
  MIDIImportChannel = 0;
  if (const std::optional<MIDIChannelImport::Choice> choice =
          MIDIEffectsImport::Ask(song, SubEventDestinationChoices())) {
    MIDIImportChannel = choice->channel;
    MIDIImportDestination = choice->destination;
    MIDIImportDestinationChannel = choice->destinationChannel;
  }
  if (MIDIImportChannel == 0) return;
  if (!MIDIChannelImport::IsImportable({MIDIImportChannel, MIDIImportDestination, MIDIImportDestinationChannel})) {
    // Every row would carry it into the sequence file, which would then be
    // refused or read differently.
    ShowAlert(QStringLiteral("Could not import the MIDI channel."),
              QStringLiteral("The destination may not contain a tab, a line break or another control character."));
    return;
  }

  // Starts after the last dialog and lasts until the method returns, so it covers building the
  // rows as well as showing them.
  GlobalMethods::BusyCursor busy;
  std::vector<MIDIChannelImport::TimedRow> imported = MIDIChannelImport::ImportedRows(
      song, {MIDIImportChannel, MIDIImportDestination, MIDIImportDestinationChannel}, patchStart,
      SelectedMarkerColor);
  if (imported.empty()) return;  // nothing added: the sequence is as it was

  // The rows join the list, each with a new marker, none replacing another;
  // the rows that were selected stay selected, the new ones are not.
  std::vector<quint64> selected;
  // Row keys are remembered rather than row numbers, because new rows push later ones down: with
  // three rows added ahead of it, row 2 becomes row 5, and its key still finds it.
  for (int row : rows_->SelectedRows()) selected.push_back(rows_->RowKey(row));
  timeline::Edit edit = rows_->PasteRows(imported);
  std::vector<int> keep;
  for (quint64 key : selected) keep.push_back(rows_->RowOfKey(key));
  // Joins the reselection to the paste, so that ShowEdit below gets both as one change.
  edit.Then(rows_->SelectRows(keep));
  // The same rows are selected as before, so the edit is marked as no change of selection even
  // though their numbers may differ.
  edit.selectionChanged = false;
  // Read after the reselection, since the lowest selected row may now stand at another number.
  edit.listIndex = rows_->ListIndex();
  ShowEdit(edit, true);
}
