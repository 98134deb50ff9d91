#pragma once
// The "Range Creator Tool": labels a number of values spread evenly over a
// range of the device editor that opened it, shown attached to that editor.
#include <QPointer>
#include <QStringList>

#include "platform/widgets/Window.h"

class DeviceEditor;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LightRangeTool : public platform::Window {
 public:
  // The tool writes into `owner`'s value list only, whichever editor is the
  // current one.
  explicit LightRangeTool(DeviceEditor& owner);

  QLabel* StaticText4 = nullptr;  // "Range Creator Tool"
  QLabel* StaticText1 = nullptr;
  QLineEdit* StartingValue = nullptr;
  QLabel* StaticText2 = nullptr;
  QLineEdit* EndingValue = nullptr;
  QLabel* StaticText3 = nullptr;
  QLineEdit* NumberOfValues = nullptr;
  QLabel* StaticText5 = nullptr;
  QLineEdit* PrefixValue = nullptr;
  QCheckBox* LabelZero = nullptr;
  QCheckBox* ValuesAsLabel = nullptr;
  QLabel* StatusText = nullptr;
  QPushButton* GenerateButton = nullptr;

  // Filled by one generation, emptied at the start of the next.
  QStringList LightValues;
  QStringList LightLabels;

  void UpdateStatus();
  void GenerateValues();

  DeviceEditor* Owner() const { return owner_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<DeviceEditor> owner_;
};
