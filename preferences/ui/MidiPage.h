#pragma once
// The MIDI page of the preferences window: where MIDI songs play and how,
// the numbering of program patches, and the MIDI-controlled lights.
#include "preferences/ui/PrefsPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

class MidiPage : public PrefsPage {
 public:
  static constexpr int kPageValue = 3;

  explicit MidiPage(QWidget* parent = nullptr);

  void Load() override;
  void StoreOnClose() override;

  void MIDIFileDestination_Open();
  void MIDIReset_Open();
  void MIDIPreEvents_Open();
  void MIDIPreEvents_Action();
  void MIDINotesOff_Open();
  void MIDINotesOff_Action();
  void MIDIPatchStart_Open();
  void MIDILightDeviceBox_Open();
  void MIDILightDeviceBox_Change();
  void MIDILightDeviceBox_TextChanged();
  void MIDILightChannelList_Open();
  void MIDILightChannelList_Change();

  QGroupBox* GroupBox12 = nullptr;
  QGroupBox* GroupBox13 = nullptr;
  QGroupBox* GroupBox19 = nullptr;
  QLabel* StaticText35 = nullptr;
  QComboBox* MIDIFileDestination = nullptr;
  QCheckBox* MIDIReset = nullptr;
  QCheckBox* MIDIPreEvents = nullptr;
  QCheckBox* MIDINotesOff = nullptr;
  QLabel* StaticText34 = nullptr;
  QComboBox* MIDIPatchStart = nullptr;
  QLabel* StaticText62 = nullptr;
  QComboBox* MIDILightDeviceBox = nullptr;
  QLabel* StaticText63 = nullptr;
  QComboBox* MIDILightChannelList = nullptr;

 private:
  // Fills a destination box: its stored text (or the first entry), shown
  // whether or not it is in the list, over the first entry and the names.
  void FillDestinationBox(QComboBox* box, const QString& key, const QString& firstEntry);
  // True while Load gives the controls their stored values: the change
  // handlers then have nothing of the user's to store.
  bool loading_ = false;
};
