#pragma once
// The Files & Folders page of the preferences window: thirteen rows of a
// label, a read-only box with the chosen folder's name and a "Choose..."
// button. Choices wait in the page's folder properties until the window
// closes (StorePendingFolders); the audio folder alone is applied at once.
#include <vector>

#include "platform/FolderItem.h"
#include "preferences/FolderPrefsRules.h"
#include "preferences/ui/PrefsPage.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FoldersPage : public PrefsPage {
 public:
  explicit FoldersPage(QWidget* parent = nullptr);

  // Reads the thirteen folder properties afresh, clears their changed flags
  // and shows each row's stored choice.
  void Load() override;

  // The closing's first step: writes every row chosen since the window
  // opened under its key; the audio folder also becomes the one in use.
  void StorePendingFolders();

  // The folder properties (the configuration file is a file) and their
  // changed flags. The window's refreshes on closing read the flags of the
  // audio and playlist folders.
  platform::FolderItem AudioFileFolder, ConfigFile, ConfigFolder, DeviceFolder, LightSceneFolder, LightShowFolder,
      LightChaseFolder, LyricsFolder, PlaylistFolder, MIDIEventsFolder, MIDISequencesFolder, HotkeyEventsFolder,
      HotkeySequencesFolder;
  bool AudioFileFolderChanged = false, ConfigFileChanged = false, ConfigFolderChanged = false,
       DeviceFolderChanged = false, LightSceneFolderChanged = false, LightShowFolderChanged = false,
       LightChaseFolderChanged = false, LyricsFolderChanged = false, PlaylistFolderChanged = false,
       MIDIEventsFolderChanged = false, MIDISequencesFolderChanged = false, HotkeyEventsFolderChanged = false,
       HotkeySequencesFolderChanged = false;

  // Controls.
  QGroupBox *GroupBox2 = nullptr, *GroupBox1 = nullptr, *GroupBox4 = nullptr, *GroupBox10 = nullptr,
            *GroupBox3 = nullptr, *GroupBox11 = nullptr;
  QLabel *StaticText23 = nullptr, *StaticText24 = nullptr, *StaticText26 = nullptr, *StaticText13 = nullptr,
         *StaticText22 = nullptr, *StaticText25 = nullptr, *StaticText27 = nullptr, *StaticText28 = nullptr,
         *StaticText29 = nullptr, *StaticText30 = nullptr, *StaticText36 = nullptr, *StaticText31 = nullptr,
         *StaticText32 = nullptr;
  QLineEdit *AudioFileBox = nullptr, *PlaylistBox = nullptr, *LyricsBox = nullptr, *MIDIEventsBox = nullptr,
            *MIDISequencesBox = nullptr, *ConfigFileBox = nullptr, *ConfigFolderBox = nullptr, *DeviceBox = nullptr,
            *LightShowBox = nullptr, *LightSceneBox = nullptr, *LightChaseBox = nullptr, *HotkeyBox = nullptr,
            *HotkeySequencesBox = nullptr;
  QPushButton *AudioFileButton = nullptr, *PlaylistButton = nullptr, *LyricsButton = nullptr,
              *MIDIEventsButton = nullptr, *MIDISequencesButton = nullptr, *ConfigFileButton = nullptr,
              *ConfigFolderButton = nullptr, *DeviceButton = nullptr, *LightShowButton = nullptr,
              *LightSceneButton = nullptr, *LightChaseButton = nullptr, *HotkeyButton = nullptr,
              *HotkeySequencesButton = nullptr;

  // Open handlers of the boxes.
  void AudioFileBox_Open();
  void PlaylistBox_Open();
  void LyricsBox_Open();
  void MIDIEventsBox_Open();
  void MIDISequencesBox_Open();
  void ConfigFileBox_Open();
  void ConfigFolderBox_Open();
  void DeviceBox_Open();
  void LightShowBox_Open();
  void LightSceneBox_Open();
  void LightChaseBox_Open();
  void HotkeyBox_Open();
  void HotkeySequencesBox_Open();

  // Action handlers of the buttons.
  void AudioFileButton_Action();
  void PlaylistButton_Action();
  void LyricsButton_Action();
  void MIDIEventsButton_Action();
  void MIDISequencesButton_Action();
  void ConfigFileButton_Action();
  void ConfigFolderButton_Action();
  void DeviceButton_Action();
  void LightShowButton_Action();
  void LightSceneButton_Action();
  void LightChaseButton_Action();
  void HotkeyButton_Action();
  void HotkeySequencesButton_Action();

 private:
  using Row = FolderPrefsRules::Row;
  QGroupBox* MakeGroup(const char* name, const QString& caption, int left, int top, int width, int height);
  // One row at window coordinates; `group` holds it, or null for the page itself.
  void MakeRow(Row row, QGroupBox* group, int top, const char* labelName, QLabel** label, QLineEdit** box,
               QPushButton** button);

  platform::FolderItem& Property(Row row);
  bool& Changed(Row row);
  QLineEdit* Box(Row row) const;

  void ShowInBox(Row row, const QString& text);
  void BoxOpen(Row row);
  // The family's choose step: a chosen item is held and flagged.
  void ChooseAndHold(Row row);
};
