#pragma once
// The hotkey events editor: the timeline editor frame around a song's hotkey
// sequence. The time-code list (TimeCodeList) shows the sequence's rows, which
// the editor keeps in the timeline rows (a HotkeySequenceRow and the marker
// id per row); the library (LibraryList) holds the saved hotkey events; the
// definition strip under the time line holds the event being defined.
// Selecting a row of the time-code list, by a click, a key, the follow of
// playback or the code, sends that row's keystrokes at once.
#include <QPointer>
#include <QStringList>
#include <memory>

#include "hotkeys/HotkeyEventFile.h"
#include "platform/FolderItem.h"
#include "timeline/ui/EditorLayout.h"
#include "timeline/ui/TimelineEditorWindow.h"

class HotkeySequenceDocument;
class DescriptionMenuButton;
class IconButtonToggle;
class TestIconButton;
namespace platform {
class Timer;
}  // namespace platform
namespace TimelineEditor {
struct MenuTable;
}

// The parts' controls (timeline::EditorControls) by their names: TimeCodeList the
// time-code list, 9 columns; LibraryList the library, "Saved Hotkeys" (its
// CreateEventButton "Create New Event", LibraryActionButton "Event Actions").
class HotkeyEventEdit : public TimelineEditorWindow, public timeline::EditorControls, public timeline::EditorPanel {
  Q_OBJECT
 public:
  // Opened bare (a test's editor) it edits for no song and forwards nothing.
  explicit HotkeyEventEdit(timeline::EditorSong song = {}, std::shared_ptr<timeline::EditorCommands> commands = {},
                           QWidget* parent = nullptr);
  ~HotkeyEventEdit() override;

  // The editor's kind (HotkeyEventEditKind.cpp): its menus, its traits and
  // the places of the frame's controls; the traits with its strip's start-up
  // rules added.
  static const TimelineEditor::MenuTable& Menus();
  static const timeline::EditorKind& Kind();
  static EditorTraits MakeTraits();
  // The editor entry point: a new editor on `song`, shown.
  static HotkeyEventEdit* Open(timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands);

  // ---- the controls ----
  platform::Canvas* EdiorToolbarFiller12 = nullptr;
  platform::Canvas* ExplanationStrip = nullptr;
  platform::Canvas* ToolBarFillerRight = nullptr;
  platform::Canvas* ToolBarFillerRight1 = nullptr;
  platform::Canvas* EventHeading = nullptr;
  DescriptionMenuButton* ApplicationButton = nullptr;
  DescriptionMenuButton* WindowTitleButton = nullptr;
  DescriptionMenuButton* HotkeyButton = nullptr;
  IconButtonToggle* ReturnWhenDoneButton = nullptr;
  TestIconButton* TestButton = nullptr;
  // Gives the keyboard to the time-code list once, a second after opening.
  platform::Timer* StartupFocusTimer = nullptr;

  // ---- state ----
  // The selected library event's values as its file holds them: 0 the
  // application, 1 the window title, 2 the key text, 3 "Yes"/"No", 4 the
  // marker colour ("0" when the file has no sixth line). Emptied at every
  // change of the library's selection; complete (5 entries) only after a
  // file with the header and all four values was read.
  QStringList EventComponent;
  // The open sequence: its file, its saved state and its commands.
  HotkeySequenceDocument& Document() { return *document_; }
  HotkeyEventLibrary& Library() { return library_; }

  // ---- the library ----
  // Rebuilds the library's events from the folder (HotkeyEventLibrary::
  // SetupHotkeyList) and fills LibraryList with them, none selected.
  void SetupHotkeyList();
  void RefillLibrary() override { SetupHotkeyList(); }
  void ListBox1_Change();
  void ListBox1_DoubleClick();
  bool ListBox1_DragRow(int row);
  void DragTimer_Action() { LibraryPart().DragTick(); }
  // The library menu: "  Open Event", "  New Event", "  Delete Event".
  void HandleEventListContextualClick();
  void AddMIDIEventButton_Action() { CreateHotkeyEvent(); }
  void MIDIEventActionButton_Action() { HandleEventListContextualClick(); }
  // The selected event into the definition strip; a file that cannot be
  // read is reported and the strip stays.
  void OpenHotkeyEvent();
  // The strip saved as an event file chosen in a save dialog, and what
  // follows a save (TimelineEditorWindow::EventSaved).
  void CreateHotkeyEvent();
  // The menu's Delete: asks (DeleteEvent) before the selected event's file goes.
  void DeleteSelectedEvent();
  // Asks before deleting the event `name`'s file (its name kept in
  // HotkeyEventsFileName first); on Delete the file goes and then the
  // library's selected row.
  void DeleteEvent(const QString& name);
  // The event last asked about for deletion (without ".htk").
  QString HotkeyEventsFileName;
  // After an event was saved over its old file: its rows in the open
  // sequence, then in every saved sequence, are offered its new values.
  void UpdateEventInTimeCodeList(const platform::FolderItem& eventFile) override;
  void UpdateEventInAllSavedSequences(const QStringList& eventRow) override;

  // ---- the definition strip ----
  // What the strip holds now, and the strip showing a definition (the Test
  // button keeps its state; nothing is marked modified).
  HotkeyEventDefinition Definition() const;
  void ShowDefinition(const HotkeyEventDefinition& definition);
  void ApplicationButton_Action();
  void HotkeyButton_Action();
  void WindowTitleButton_Action();
  void TestButton_Action();
  // The application chooser: an installed application or a program file.
  void GetReceivingApplication();
  // Test is enabled exactly when an application and a key text are there.
  void SetTestButtonEnabledState();

  // ---- placing and preview ----
  // The selected library event at the song player's position, to the
  // millisecond; replace: every row less than 1 ms away goes.
  void AddEventToList(bool replace) override;
  void AddToTimeCodeListButton_Action();
  void ListBox2_DropObject() { AddToTimeCodeListButton_Action(); }
  void HandleTimecodeListContextualClick();
  void TimeCodeListActionButton_Action() { HandleTimecodeListContextualClick(); }
  // The time-code list's selection changed: the lowest selected row's
  // keystrokes are sent, its values fill the strip and its colour becomes
  // the current marker colour. Clearing the selection sends nothing.
  void ListBox2_Change();
  void MarkerColorButton_MarkerColorChanged(int index);
  void StartupFocusTimer_Action();

  // ---- the document's state ----
  // The list has unsaved changes (the mark, the Save item).
  void WindowModified();
  // The list is as its file holds it.
  void WindowSaved();

 protected:
  bool Opening() override;
  void Opened() override;
  void Closed() override;
  bool AddButtonEnabled() const override;
  bool LibraryEventSelected() const override;
  std::optional<std::vector<QString>> PlacedEventRow() const override;
  std::optional<int> PlacedEventColour() const override;
  platform::ListBox* TimeCodeListBox() const override { return TimeCodeList; }
  // An event asked for that could not be placed.
  void EventNotPlaced() override;

 private:
  void BuildDefinitionStrip();
  // The alert for the selected library event whose file could not be read.
  void ReportEventFile() const;
  // The document binding's rows and sequence.
  timeline::TimelineRows* rows_ = nullptr;
  HotkeyEventLibrary library_;
  HotkeySequenceDocument* document_ = nullptr;
};
