// The pedal buttons' pictures and readouts in the status window.
#include "footcontroller/ui/RunWindowFootController.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "footcontroller/PedalReadouts.h"
#include "platform/PictureRegistry.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowFootController::UpdateControllerStatusBar(int button, int function) {
  FootControllerStatusWindow* palette = static_cast<RunWindow&>(*this).FootControllerStatusPalette;
  if (!palette) return;
  if (button >= 1 && button <= FootControllerStatusWindow::kButtons) {
    const int slot = PedalReadouts::ActiveSlot(button, ButtonToggleState[size_t(button)]);
    if (const auto readout = PedalReadouts::ReadoutFor(function, slot)) {
      palette->FootControllerIcon[size_t(button - 1)]->SetBackdrop(Pictures::Get(readout->picture));
      palette->ControllerFunctionReadout[size_t(button - 1)] = readout->text;
    }
  }
  // Also while hidden: the window shows the current state when it is shown again.
  palette->Canvas1->update();
}
