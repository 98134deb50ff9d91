#pragma once
// The device (fixture) editor window. Each New Device File or Open Device
// File command makes a new, independent one.
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

#include "lighting/DeviceTypes.h"
#include "platform/widgets/Window.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;
class QToolButton;
class LightRangeTool;
namespace platform {
class ListBox;
}

// What a device editor is given when it opens: the main window's commands it
// forwards. The main window's side implements it; none (a test's editor):
// nothing is forwarded.
class DeviceEditorHost {
 public:
  virtual ~DeviceEditorHost() = default;
  // The device editor came up or to the front: the show loop and the light
  // sender hold back.
  virtual void StopMainTimers() = 0;
  // It closed: the show loop comes back at the pace the show needs; the light
  // sender waits for the main window to switch it on.
  virtual void ResumeShowLoop() = 0;
  // A device file was saved: an open light-show editor rebuilds its device menus.
  virtual void DeviceFileSaved() = 0;
};

class DeviceEditor : public platform::Window {
 public:
  explicit DeviceEditor(std::shared_ptr<DeviceEditorHost> host = {}, QWidget* parent = nullptr);
  ~DeviceEditor() override;

  static constexpr int IconCount = DeviceTypes::IconCount;    // device icons 0-33
  static constexpr int ValueCount = DeviceTypes::ValueCount;  // values 0-255

  // The letter of the current type, "" for DMX512.
  QString ValueSuffix;
  // Descriptions loaded from a device file, by value; every build of the
  // value list copies entry i into row i.
  DeviceTypes::TempArray TempArray;
  bool RangeToolIsOpen = false;
  QPointer<LightRangeTool> ToolWindow;

  QLabel* StaticText1 = nullptr;
  QComboBox* PopupMenu1 = nullptr;  // the device type, 0-4
  // The value list: the value in column 0, its description in column 1.
  platform::ListBox* ListBox2 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  // One radio button per device icon, indexed by icon number.
  std::vector<QRadioButton*> IconSelector;
  std::vector<QLabel*> DisplayIcons;
  QFrame* Separator1 = nullptr;
  QToolButton* RangeToolButton = nullptr;
  QPushButton* PushButton3 = nullptr;  // "Cancel"
  QPushButton* PushButton2 = nullptr;  // "Save Device", the default button

  // The icon whose radio button is on.
  int SelectedIcon() const;
  // Chooses the type and builds the value list for it, also when the menu
  // already shows that type.
  void SetDeviceType(int type);
  // The value list's rows in their present order.
  std::vector<DeviceTypes::ValueRow> ValueRows() const;

  void PopupMenu1_Change();
  void RangeToolButton_Action();
  void PushButton2_Action();
  void PushButton3_Action();
  bool ListBox2_MouseDown(int x, int y);
  bool ListBox2_CellBackgroundPaint(QPainter& g, int row, int column);
  bool ListBox2_CellTextPaint(QPainter& g, int row, int column);

  // New Device File of every window: a new editor whose left edge is half
  // the menu's window width minus half its own, shown and made the current
  // device editor; it forwards to `host`.
  static DeviceEditor* NewDeviceFile(int menuWindowWidth, std::shared_ptr<DeviceEditorHost> host = {});
  // Open Device File of every window: a chosen device file in a new editor.
  static void OpenDeviceFile(int menuWindowWidth, std::shared_ptr<DeviceEditorHost> host = {});

 protected:
  void Event_Open() override;
  void Event_Activate() override;
  void Event_Close() override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildValueList(int type);
  void PlaceToolWindow();
  bool closed_ = false;
  std::shared_ptr<DeviceEditorHost> host_;
};

namespace GlobalMethods {
// The device editor New Device File or Open Device File made last.
extern QPointer<DeviceEditor>& devicewin;
}  // namespace GlobalMethods
