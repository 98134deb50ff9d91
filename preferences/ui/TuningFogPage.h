#pragma once
// The Tuning & Fog page of the preferences window: the tuner tone's
// instrument and note, and the light-interface addresses and values of the
// fog machine and of the set-up sent when the foot controller connects.
// Nothing here stores at once: the closing stores every selection.
#include <array>

#include "preferences/MidiTuningPrefsRules.h"
#include "preferences/ui/PrefsPage.h"

class QComboBox;
class QGroupBox;
class QLabel;

class TuningFogPage : public PrefsPage {
 public:
  static constexpr int kPageValue = 4;

  explicit TuningFogPage(QWidget* parent = nullptr);

  void Load() override;
  void StoreOnClose() override;

  void PopupMenu1_Open();
  void PopupMenu2_Open();
  void FogAddressPopUp_Open();
  void FogOnPopUp_Open();
  void FogOffPopUp_Open();
  void SetupChannel1Popup_Open();
  void Setup1ValuePopup_Open();
  void SetupChannel2Popup_Open();
  void Setup2ValuePopup_Open();
  void SetupChannel3Popup_Open();
  void Setup3ValuePopup_Open();

  QGroupBox* GroupBox5 = nullptr;
  QGroupBox* GroupBox6 = nullptr;
  QLabel* StaticText15 = nullptr;
  QLabel* StaticText16 = nullptr;
  QLabel* StaticText2 = nullptr;
  QLabel* StaticText3 = nullptr;
  QLabel* StaticText4 = nullptr;
  QLabel* StaticText1 = nullptr;
  QLabel* StaticText5 = nullptr;
  QLabel* StaticText6 = nullptr;
  QLabel* StaticText7 = nullptr;
  QLabel* StaticText8 = nullptr;
  QLabel* StaticText9 = nullptr;
  QComboBox* PopupMenu1 = nullptr;
  QComboBox* PopupMenu2 = nullptr;
  QComboBox* FogAddressPopUp = nullptr;
  QComboBox* FogOnPopUp = nullptr;
  QComboBox* FogOffPopUp = nullptr;
  QComboBox* SetupChannel1Popup = nullptr;
  QComboBox* Setup1ValuePopup = nullptr;
  QComboBox* SetupChannel2Popup = nullptr;
  QComboBox* Setup2ValuePopup = nullptr;
  QComboBox* SetupChannel3Popup = nullptr;
  QComboBox* Setup3ValuePopup = nullptr;

  // The pop-up of each row, in the closing's order.
  QComboBox* Popup(MidiTuningPrefs::TuningFogRow row) const { return popups_[row]; }

 private:
  void SelectStored(MidiTuningPrefs::TuningFogRow row);
  std::array<QComboBox*, MidiTuningPrefs::TuningFogRowCount> popups_{};
};
