// The fog machine's commands on the main window: the set-up when the foot
// controller's port has been opened, and the fog pedals. Every byte goes
// through the light output, the serial line's one writer, so that fog pairs
// and light frames reach the line whole and in order.
#include "footcontroller/FogOutput.h"
#include "lighting/LightOutput.h"
#include "lighting/LightOutputState.h"
#include "footcontroller/ui/RunWindowFootController.h"

namespace {

class LightOutputLine : public FogOutput::Line {
 public:
  void Write(const QByteArray& bytes) override { LightOutput::Current().WriteFrames(bytes); }
  void WaitUntilSent() override { LightOutput::Current().WaitUntilSent(); }
  void WaitOneTick() override { FogOutput::WaitForNextTick(); }
};

void SendFogCommands(const std::vector<FogOutput::Command>& commands, bool tickAfterLast) {
  LightOutputLine line;
  FogOutput::Send(line, commands, GlobalMethods::FootControllerHasLumivexCard, tickAfterLast);
}

}  // namespace

void RunWindowFootController::InitializeFogMachine() {
  if (!PortTest) return;
  SendFogCommands(FogOutput::SetupCommands(), false);
  FogOn = false;
}

void RunWindowFootController::SendFogOn() {
  SendFogCommands({FogOutput::FogOnCommand()}, true);
  FogOn = true;
}

void RunWindowFootController::SendFogOff() {
  SendFogCommands({FogOutput::FogOffCommand()}, true);
  FogOn = false;
}
