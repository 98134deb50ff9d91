#pragma once
// The MIDI events editor: the timeline editor frame around a MIDI event
// sequence. The time-code list (TimeCodeList) shows the sequence's rows, which
// the document keeps in the timeline rows; the event library (LibraryList)
// holds the saved MIDI events.
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>

#include "midievents/MIDISubEvent.h"
#include "midievents/MIDISubEventChoices.h"
#include "timeline/ui/EditorLayout.h"
#include "timeline/ui/TimelineEditorWindow.h"
#include "ui/controls/SkinnedButtons.h"

class DescriptionMenuButton;
class MIDISequenceDocument;
class TestIconButton;

// The parts' controls (timeline::EditorControls) by their names: TimeCodeList the
// time-code list, 35 columns; LibraryList the event library, "Saved MIDI Events".
class MIDIEventEdit : public TimelineEditorWindow, public timeline::EditorControls, public timeline::EditorPanel {
  Q_OBJECT
 public:
  // Opened bare (a test's editor) it edits for no song and forwards nothing.
  explicit MIDIEventEdit(timeline::EditorSong song = {}, std::shared_ptr<timeline::EditorCommands> commands = {},
                         QWidget* parent = nullptr);
  ~MIDIEventEdit() override;

  // The editor's kind (MIDIEventEditKind.cpp): its menus, its traits and
  // the places of the frame's controls; the traits with its panel's
  // start-up rules added.
  static const TimelineEditor::MenuTable& Menus();
  static const timeline::EditorKind& Kind();
  static EditorTraits MakeTraits();
  // The editor entry point: a new editor on `song`, shown.
  static MIDIEventEdit* Open(timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands);

  platform::Canvas* MIDIEdiorToolbarFiller12 = nullptr;
  platform::Canvas* EventHeading = nullptr;

  // The six sub-event rows: element r of each array is row r's cell.
  static constexpr int kSubEventRows = MIDIEventPanel::SubEventCount;
  template <class T>
  using RowArray = std::array<T*, kSubEventRows>;
  RowArray<platform::Canvas> SubeventHeading{};
  RowArray<DescriptionMenuButton> EventTypeButton{};
  RowArray<DescriptionMenuButton> DestinationButton{};
  RowArray<DescriptionMenuButton> ChannelButton{};
  RowArray<DescriptionMenuButton> Parameter1Button{};
  RowArray<DescriptionMenuButton> Parameter2Button{};
  RowArray<TestIconButton> MIDITestButton{};
  RowArray<platform::Canvas> MIDIEventTableFiller{};
  // What the rows show: their texts and enabling, row by row.
  MIDIEventPanel Panel;

  // The current library event: the lines of the event file last read for
  // the library's selection (31 after a successful read, none when it failed).
  QStringList EventComponent;

  MIDISequenceDocument& Document() { return *document_; }

  // ---- the event library ----
  // Fills the library with the events of the events folder, none selected.
  void SetupEventList();
  void RefillLibrary() override { SetupEventList(); }
  void ListBox1_Change();
  bool ListBox1_KeyDown(int keyCode);
  // Starts the window's own drag of the selected event; refuses the platform's.
  bool ListBox1_DragRow(int row);
  void DragTimer_Action();
  // The selected event into the sub-event panel.
  void ListBox1_DoubleClick();
  // The library menu: "  Open Event", "  New Event", "  Delete Event".
  void HandleEventListContextualClick();
  void MIDIEventActionButton_Action() { HandleEventListContextualClick(); }
  void AddMIDIEventButton_Action() { SaveMIDIEvent(); }
  // The selected library event's file into the sub-event rows; a file that
  // cannot be read is reported and the rows stay.
  void OpenMIDIEvent();
  // The sub-event rows saved as an event file chosen in a save dialog, and
  // what follows a save (TimelineEditorWindow::EventSaved).
  void SaveMIDIEvent();
  // After an event was saved over its old file: offers to refresh its rows
  // in the open sequence (their markers take SelectedMarkerColor), then in
  // every saved sequence; saved files that cannot be updated are reported.
  void UpdateEventInTimeCodeList(const platform::FolderItem& eventFile) override;
  void UpdateEventInAllSavedSequences(const QStringList& eventRow) override;
  // Asks whether to delete the selected event's file; on Delete the file goes
  // and then its row. A file that cannot be deleted is reported, its row kept.
  void DeleteEvent();
  // The name of the event last asked about for deletion.
  QString MIDIEventsFileName;

  // ---- placing on the time line ----
  // The current library event at the song player's position, to the
  // millisecond; replace: the rows less than 1 ms away go.
  void AddEventToList(bool replace) override;
  void ListBox2_DropObject();
  void HandleTimecodeListContextualClick();
  void TimeCodeListActionButton_Action() { HandleTimecodeListContextualClick(); }
  void AddToTimeCodeListButton_Action();
  // The time-code list's selection changed: the lowest selected row's
  // messages are sent, its sub-events go into the sub-event rows and its
  // colour becomes the current marker colour.
  void ListBox2_Change();
  // Makes `color` the current marker colour and shows it on MarkerColorButton.
  void ShowSelectedMarkerColor(qint32 color);
  // The user picked a colour on MarkerColorButton: it becomes the current
  // marker colour (that of the next saved event); nothing else changes.
  void MarkerColorButton_MarkerColorChanged(int index);

  // ---- importing a channel of a MIDI file ----
  // The choices of the last OK in the import's channel dialog: the file's
  // channel 1-16 (0 while no choice was made), the destination's name and
  // the destination's channel 0-15.
  qint32 MIDIImportChannel = 0;
  QString MIDIImportDestination;
  qint32 MIDIImportDestinationChannel = 0;
  // Asks for a MIDI file and one of its channels, and adds a row with a
  // marker for each note, control and program message of that channel at
  // its time in the file, aimed at the chosen destination and channel. The
  // rows already there stay; the file is read on its own, the show's parsed
  // song is left as it is. A file that is no MIDI file is reported.
  void ImportMIDIEffectsTrack();

  // ---- the sub-event rows ----
  void EventTypeButton_Action(int index);
  void DestinationButton_Action(int index);
  void ChannelButton_Action(int index);
  void Parameter1Button_Action(int index);
  void Parameter2Button_Action(int index);
  void MIDITestButton_Action(int index);
  // "Sub-event " and the row's number on the dark strip; the filler's strip.
  void SubeventHeading_Paint(int index, QPainter& g);
  void MIDIEventTableFiller_Paint(int index, QPainter& g);
  // Row r's buttons show Panel's row r: texts and enabling.
  void ShowSubEventRow(int index);

 protected:
  bool AddButtonEnabled() const override;
  bool LibraryEventSelected() const override;
  std::optional<std::vector<QString>> PlacedEventRow() const override;
  std::optional<int> PlacedEventColour() const override;
  platform::ListBox* TimeCodeListBox() const override { return TimeCodeList; }
  // An event asked for that could not be placed.
  void EventNotPlaced() override;

 private:
  std::array<qint32, 16> SongChannelVolumes() const;
  void BuildSubEventRows();
  // Pops up the menu of one of row index's value buttons; the chosen item
  // becomes its caption.
  void ChooseSubEventValue(int index, SubEventChooser chooser);
  // The alert for the selected library event whose file gave no event.
  void ReportEventFile() const;
  bool CommandKeyDown() const;
  // The document binding's rows and document.
  timeline::TimelineRows* rows_ = nullptr;
  MIDISequenceDocument* document_ = nullptr;
};
