#pragma once
// The light-show editor ("Lightshow Editor"): the timeline editor frame
// around a light show, with the 32 channel strips below the song's view. A
// strip is seven controls of one light channel: its name, its device, its
// address, the fade speed with its read-out and the channel's value slider
// with its read-out. Moving a value slider, by hand, by a fade or by a
// scene, sends the channel's value to the lights through one handler
// (ChannelSlider_ValueChanged); the blackout is the only other sender.
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <vector>

#include "lighting/ChaseRecording.h"
#include "lighting/EditorSceneOutput.h"
#include "lighting/SceneFile.h"
#include "lighting/LightConfiguration.h"
#include "lighting/LightShowFile.h"
#include "lighting/ui/StripNameField.h"
#include "timeline/ui/EditorLayout.h"
#include "timeline/ui/TimelineEditorWindow.h"

class BevelButton;
class LightShowDocument;
class QLabel;
class QLineEdit;
class QSlider;
namespace platform {
class Timer;
}  // namespace platform

class Window1 : public TimelineEditorWindow, public timeline::EditorControls, public timeline::EditorPanel,
                public GlobalMethods::ConfiguredStrips, private LightShowChannels {
  Q_OBJECT
 public:
  static constexpr int kStrips = 32;
  static constexpr int kIcons = 35;  // 0-33 the device icons, 34 none

  // Opened bare (a test's editor) it edits for no song and forwards nothing.
  explicit Window1(timeline::EditorSong song = {}, std::shared_ptr<timeline::EditorCommands> commands = {},
                   QWidget* parent = nullptr);
  ~Window1() override;

  // The editor's kind (LightShowEditorKind.cpp): its menus, its keys, its traits and
  // the places of the frame's controls; the traits with the strips' start-up
  // rules added.
  static const TimelineEditor::MenuTable& Menus();
  static const TimelineEditor::KeyTable& Keys();
  static const timeline::EditorKind& Kind();
  static EditorTraits MakeTraits();
  // The editor entry point: a new editor on `song`, shown; it becomes
  // GlobalMethods::LightshowEditor.
  static Window1* Open(timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands);

  // The side panel is the parts' controls (timeline::EditorControls): TimeCodeList the light events
  // ("Scene", "Timecode"), LibraryList the scene library, LibraryActionButton beside "Create New
  // Event" (a scene from the sliders).

  // ---- the channel strips: element i is light channel i + 1 ----
  template <class T>
  using StripArray = std::array<T*, kStrips>;
  StripArray<lighting::StripNameField> NameField{};
  StripArray<BevelButton> DeviceButton{};
  StripArray<BevelButton> AddressButton{};
  StripArray<QSlider> SpeedSlider{};
  StripArray<BevelButton> SpeedReadout{};
  StripArray<QSlider> ChannelSlider{};
  StripArray<BevelButton> ValueReadout{};
  std::array<platform::Canvas*, 4> SeparatingLine{};
  QLabel* StaticText4 = nullptr;  // "NAME"
  QLabel* StaticText5 = nullptr;  // "DEVICE"
  QLabel* StaticText6 = nullptr;  // "ADDRESS"
  QLabel* SpeedText = nullptr;    // "FADE"
  QLabel* StaticText1 = nullptr;  // "VALUE"
  platform::Timer* StartupFocusTimer = nullptr;

  // ---- state ----
  // Per channel 1-32 the step of each of its device's value strings (index 0 unused).
  std::array<QHash<QString, int>, kStrips + 1> SliderDictionary;
  // The device icons by the number a device file names; 34 holds none.
  std::array<QPixmap, kIcons> IconArray;
  // The channel slider the arrow keys move; -1 once the list has the focus.
  int FocusedSlider = 0;
  // Performance playback: the list's selection stays where it was while the
  // song plays, and the row that fell due last is TCListIndex.
  bool PerformancePlaybackMode = false;
  int TCListIndex = -1;
  // Chase recording's pass and its one-level undo and redo (LightShowEditorChase.cpp).
  ChaseRecording::State Chase;
  // The Lights > Undo Chase Record item: "" (nothing to undo), "Undo Ready"
  // or "Redo Ready".
  QString& ChaseUndoMenuStatus = Chase.ChaseUndoMenuStatus;
  // True while a recorded step re-sorts and re-selects the list: the
  // selection's preview on the lights stays off.
  bool SortByChaseInsertInProgress = false;

  LightShowDocument& Document() { return *document_; }
  // The channel faders (LightSceneFader1): one 10 ms timer per channel while its fade runs.
  EditorSceneOutput::LightSceneFaders& Faders() { return *faders_; }

  // ---- layout ----
  void LoadIconArray();
  void SeparatingLine_Paint(int index, QPainter& g);

  // ---- the strips (channel strip controls) ----
  void ChannelSlider_Open(int index);
  bool ChannelSlider_MouseDown(int index, int x, int y);
  // Shows the slider's entry on the value read-out and sends its value.
  void ChannelSlider_ValueChanged(int index);
  void SpeedSlider_Open(int index);
  // The fade read-out shows the strip's fade time (maximum - value).
  void SpeedSlider_ValueChanged(int index);
  void NameField_Open(int index);
  void NameField_TextChange(int index);
  void ValueReadout_Open(int index);
  void AddressButton_Open(int index);
  void AddressButton_Action(int index);
  // Loads the chosen device into the channel (or none).
  void DeviceButton_Action(int index);
  // The fade time a strip shows and stores.
  int FadeTimeOf(int index) const;

  // ---- the light configuration in the strips ----
  // Every strip's device menu from the device folder, the configured device selected.
  void BuildDeviceMenus();
  // Every channel's selected device into the value table and its strip; a
  // device file that cannot be read is reported and closes the editor.
  // False when it did.
  bool SetupLightConfig();
  void LightsOpenConfig_Action();
  void LightsSaveConfig_Action();
  // What Save Configuration takes from the strips, channel 1 first.
  std::vector<GlobalMethods::LightChannelSettings> ChannelSettings() const override;
  // The strips brought up to date after Open Configuration loaded a file; a
  // device file that cannot be read closes the editor.
  void ConfigurationOpened() override;

  // ---- faders, scenes and the blackout ----
  // Starts channel `channel`'s fade toward `row` (the list's selected row
  // when none is given); nothing without a row.
  void LightSceneFader1_Initializing(int channel, std::optional<int> row = std::nullopt);
  // Restarts the fades of the channels that the row changes (performance playback).
  void SendLightEvents(int row);
  // Every channel to value 0, its sliders to their rest steps.
  void SendZerosToLights();
  // Lights > Performance Playback Mode.
  void LightsPerformancePlaybackMode_Action();

  // ---- the scene library (LightShowEditorScenes.cpp) ----
  // The scene asked about for deletion.
  QString SceneFileName;
  // Fills the library with the scenes of the scene folder, none selected.
  void SetupSceneList();
  void RefillLibrary() override { SetupSceneList(); }
  // A selected scene becomes the event the add commands place (its file read,
  // nothing sent); none selected leaves the last one read.
  void SavedScenesList_Change();
  // A double click opens the selected scene (OpenScene).
  void SavedScenesList_DoubleClick();
  // A scene whose file could not be read is never placed: adding it, or
  // dropping it, tells the user again which scene it was.
  void ReportSceneNotPlaced() const;
  void EventNotPlaced() override { ReportSceneNotPlaced(); }
  // The selected scene onto the sliders (and so onto the lights).
  void OpenScene();
  // The sliders saved as a scene file chosen in a save dialog, and what
  // follows a save (TimelineEditorWindow::EventSaved).
  void CreateLightScene();
  // The library's menu: "  Open Scene", "  New Scene", "  Delete Scene".
  void HandleSceneListContextualClick();
  // Asks whether to delete the selected scene's file; on Delete the file goes,
  // then its row. A file that cannot be deleted is reported and keeps its row.
  void DeleteScene();
  // What the sliders show as a scene: values ("999" for a channel at rest or
  // without a device), fade times, the current marker colour.
  SceneFile::Scene SlidersScene() const;

  // ---- a re-saved scene in the light shows (LightShowEditorSceneUpdate.cpp) ----
  // Offers to give the open light show's events named after the scene file
  // the sliders' scene; after "Update" their markers take its colour and the
  // light show is marked modified.
  void UpdateEventInTimeCodeList(const platform::FolderItem& sceneFile) override;
  // Offers to rewrite the saved light shows' events named after the scene
  // with `eventArray` (SceneFile::CreateEventArray); the files that could not
  // be updated are reported in one alert once the others were done.
  void UpdateEventInAllSavedSequences(const QStringList& eventArray) override;

  // ---- importing a MIDI track as light events ----
  // The channel chosen at the last import's OK (1-16; 0 while none was).
  qint32 LightImportChannel = 0;
  // Asks for a MIDI file and one of its channels; the channel's notes,
  // aftertouch, controls and programs become values of the light channels
  // whose MIDI device and address they match, merged into events less than
  // 0.1 s away or as new events with markers. The file is read on its own
  // (the show's parsed song stays); a file that is no MIDI file is reported.
  void ImportMIDILightTrack();

  // Lights > Define Chase: a new chase editor (lighting/ui/ChaseListWindow),
  // shown at once; every use makes another.
  void DefineChase();
  // ---- chase recording (LightShowEditorChase.cpp) ----
  // Space: the defined chase's next step as an event at the playhead; nothing
  // without a defined chase.
  void InsertChaseStep();
  void SaveTimeCodeListForUndo();
  void SaveTimeCodeListForRedo();
  // The events from the undo or the redo snapshot, the list at its top.
  void UndoChaseRecord();
  void RedoChaseRecord();
  // Lights > Reset Chase: the next step recorded is the first.
  bool LightsResetChase_Action();
  // Lights > Delete Chase: no chase defined; space records nothing.
  bool LightsDeleteChase_Action();
  // Lights > Undo Chase Record (or Redo Chase Record, as the item reads).
  bool LightsUndoChaseRecord_Action();
  // Every edit of the rows (the frame's notification): events added or
  // removed by the user end the chase undo's offer.
  void RowsEdited(const timeline::Edit& edit);
  // The player's stop ends a recording pass.
  void PlayerStopped() override;

  // ---- toolbar ----
  void AddToTimeCodeListButton_Action();

  // ---- keys and menus (LightShowEditorMenus.cpp) ----
  // The editor's key table; true when the key was taken.
  // Space: a chase step; the up and down arrows: the focused value slider.
  bool OwnKey(int keyCode) override;
  // After the frame's enabling: the chase undo item's caption and state.
  void EnableOwnMenuItems() override;
  // ---- the time line: the time-code list and its menu ----
  // The current scene, what adding places: its name and 65 texts (channel
  // values 1-32, fade speeds 1-32, marker colour); empty until a scene is loaded.
  QString EventName;
  QStringList EventComponent;
  // A row was clicked while the song stood: the next idle tick keeps that selection.
  bool TimeCodeListWasJustClicked = false;
  // The current scene at the playhead, to the millisecond (a new marker, whose row the rows make).
  void AddEventToList(bool replace) override;
  // The list's pop-up menu of event commands, built anew at each use.
  void HandleTimecodeListContextualClick();
  bool TimeCodeList_MouseDown(int x, int y);
  bool TimeCodeList_CellClick(int row, int column, int x, int y);
  void TimeCodeList_DropObject();
  bool TimeCodeList_CellBackgroundPaint(QPainter& g, int row, int column);
  bool TimeCodeList_CellTextPaint(QPainter& g, int row, int column, int x, int y);

 protected:
  bool AddButtonEnabled() const override;
  bool LibraryEventSelected() const override;
  platform::ListBox* TimeCodeListBox() const override { return TimeCodeList; }
  // A tick of Timer1: performance playback's own step, else the frame's
  // follow and then the stopped playhead's scene shown.
  bool OwnFollowTick() override;
  std::optional<std::vector<QString>> PlacedEventRow() const override;
  std::optional<int> PlacedEventColour() const override;
  // The setup files read before the frame's opening: false when they could
  // not be (the editor then closes once it is up).
  bool Opening() override;
  void Activated() override;
  void Closed() override;
  // The strips after the start-up: a channel's sliders only with a device.
  void EnableAfterStartup(QWidget& control) override;

 private:
  void BuildStrips();
  // The keys typed on a channel slider go through the editor's key table
  // first; a slider that gets the focus takes the arrow keys.
  void RouteStripKeys();
  // What an activation during the wave build still writes: the recent
  // submenu and the enabling (the frame's menus wait for the picture).
  void FinishActivationMenus();
  // A channel without a device: rest entry "0", its sliders off.
  void SetChannelNoDevice(int index);
  // The channel's device loaded from its file; false when it cannot be read.
  bool LoadChannelDevice(int index, const QString& deviceName);
  void ShowDeviceIcon(int index, int icon);
  // Sets a slider's maximum and value; the value-change handling runs when the value changes.
  static void SetSliderRange(QSlider& slider, int maximum);
  // The rows of the list and their times as the fades read them.
  const std::vector<LightEventRow>& EventRows() const;
  const std::vector<double>& EventTimes() const;
  bool PlayerPlaying() const;
  void ListSelectionChanged();
  // The time-code list's handlers of the time line (LightShowEditorTimeline.cpp).
  void HookTimeCodeList();
  // Scrolls the time-code list so that its current row shows.
  void ShowCurrentRow();
  // The idle tick after the playhead moved: the last due row, none before the first.
  void FollowStoppedPlayhead();
  // After the document binding's open or New (LightShowEditorDocument.cpp):
  // nothing of the show open before can be undone.
  void DocumentReplaced();
  // After New: every strip back to its start.
  void StripsToStart();
  // The channels without a device: an opened light show leaves them unchanged.
  std::bitset<LightEventRow::Channels> DisabledChannels() const override;
  std::unique_ptr<EditorSceneOutput::LightSceneFaders> faders_;
  // The document binding's rows and light show.
  timeline::TimelineRows* rows_ = nullptr;
  LightShowDocument* document_ = nullptr;
  bool setupFailed_ = false;
};

namespace GlobalMethods {
// The light-show editor made last; null once it has closed.
extern QPointer<Window1>& LightshowEditor;
}  // namespace GlobalMethods
