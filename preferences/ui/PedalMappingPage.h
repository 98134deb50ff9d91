#pragma once
// The Pedal Mapping page of the preferences window: the function of each of
// the foot controller's twelve slots (two per button), the event file of
// the slots that fire one, and whether the controller is reconnected by
// itself. Every change takes effect and is stored at once.
#include <array>

#include "preferences/ui/PrefsPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace PedalEventPickers {
struct PickResult;
}

class PedalMappingPage : public PrefsPage {
 public:
  static constexpr int kPageValue = 5;
  static constexpr int kButtons = 6;
  static constexpr int kSlots = 12;  // control index i is slot i + 1

  explicit PedalMappingPage(QWidget* parent = nullptr);

  void Load() override;

  // --- controls ------------------------------------------------------------
  std::array<QGroupBox*, kButtons> GroupBox18{};
  std::array<QLabel*, kSlots> ActionLabel{};
  std::array<QLabel*, kSlots> EventLabel{};
  std::array<QComboBox*, kSlots> ControllerFunctionList{};
  std::array<QLineEdit*, kSlots> PrimaryButtonEvent{};
  std::array<QPushButton*, kSlots> ButtonEventEdit1{};
  QCheckBox* AutoReconnectCheckBox = nullptr;

  // --- handlers --------------------------------------------------------------
  void ControllerFunctionList_Open(int i);
  void PrimaryButtonEvent_Open(int i);
  void ButtonEventEdit1_Open(int i);
  void ControllerFunctionList_Change(int i);
  void ButtonEventEdit1_Action(int i);
  void AutoReconnectCheckBox_Open();
  void AutoReconnectCheckBox_Action();

 private:
  // The field and "Edit" button of slot i + 1 for its function.
  void ShowEventControls(int i, bool enabled);
  // Acts on a pick's outcome: shows the file, or puts the pop-up back.
  void TakePick(int i, qint32 function, const PedalEventPickers::PickResult& pick);
  // The pop-up back at the slot's stored function, without handling that as a change.
  void PutBack(int i);
  // Selects item `function` of pop-up i without handling that as a change.
  void SelectQuietly(int i, qint32 function);
  void CommitSlot(int i);
};
