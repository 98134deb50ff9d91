#include "lighting/DeviceEditor.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "platform/ListBox.h"
#include "platform/ModuleState.h"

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
namespace {
struct State {
  QPointer<DeviceEditor> devicewin;
};
State state;
// The editor itself is the user's window (it closes itself); only the
// pointer goes.
platform::ModuleReset reset("GlobalMethods.DeviceEditor", [] { state = State(); });
}  // namespace
QPointer<DeviceEditor>& devicewin = state.devicewin;
}  // namespace GlobalMethods
