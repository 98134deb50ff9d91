#pragma once
// The device (fixture) editor window. Each New Device File or Open Device
// File command makes a new, independent one.
#include <QPointer>
#include <vector>

#include "platform/Window.h"

class QRadioButton;
namespace platform {
class ListBox;
}

class DeviceEditor : public platform::Window {
 public:
  explicit DeviceEditor(QWidget* parent = nullptr);

  static constexpr int IconCount = 34;   // device icons 0-33
  static constexpr int ValueCount = 256;  // values 0-255

  // One radio button per device icon, indexed by icon number.
  std::vector<QRadioButton*> IconSelector;
  // The value list: one row per value, the value in column 0 and its
  // description in column 1.
  platform::ListBox* ListBox2 = nullptr;
};

namespace GlobalMethods {
// The device editor New Device File opened last; the value-range tool writes into it.
extern QPointer<DeviceEditor>& devicewin;
}  // namespace GlobalMethods
