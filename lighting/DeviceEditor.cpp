#include "lighting/DeviceEditor.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "platform/ListBox.h"

DeviceEditor::DeviceEditor(QWidget* parent) : platform::Window(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  SetContentSize(648, 467);
  // The controls the device-file commands fill; layout, captions, device type
  // and the editor's own commands come with the lighting subsystem.
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < IconCount; ++i) {
    auto* button = new QRadioButton(Content());
    group->addButton(button, i);
    IconSelector.push_back(button);
  }
  IconSelector.front()->setChecked(true);
  ListBox2 = new platform::ListBox(Content(), 2);
  for (int v = 0; v < ValueCount; ++v) ListBox2->AddRow(QStringList{QString::number(v), QString()});
}

namespace GlobalMethods {
QPointer<DeviceEditor> devicewin;
}  // namespace GlobalMethods
