#include "footcontroller/ui/FootController.h"

#include "app/GlobalState.h"
#include "footcontroller/FootControllerConnection.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "lighting/LightOutputState.h"
#include "platform/SerialPort.h"
#include "platform/SerialPortList.h"
#include "platform/Timer.h"
#include "ui/mainwindow/RunWindow.h"

namespace GlobalMethods {

void ConnectToFootController() {
  FootControllerHasLumivexCard = false;
  RunWindow* w = PlayListEditor;
  if (!w || !w->Serial1) return;
  const bool wasLost = w->FootControllerLost;
  const FootControllerConnection::Outcome outcome =
      FootControllerConnection::Connect(w->Serial1->Port(), platform::SerialPortList::Current().Ports());
  w->PortTest = outcome.kind != FootControllerConnection::Kind::None;
  w->FootControllerPort = outcome.location;
  if (outcome.kind == FootControllerConnection::Kind::WithCard) FootControllerHasLumivexCard = true;
  // A lost line stays lost until a controller opens again, so the check
  // keeps trying while it is listed.
  if (w->PortTest) w->FootControllerLost = false;
  // Pedal bytes are polled while the line is open.
  w->UpdateSerialPolling();
  if (w->FootControllerStatusPalette) w->FootControllerStatusPalette->SetLineConnected(w->PortTest);
  // A line back after a loss: the lights missed what the cues set meanwhile,
  // so they get the whole state first, in the connected kind's form.
  if (w->PortTest && wasLost) w->Lights.SendStateToNewLine();
  // The fog machine's set-up, in the connected kind's encoding.
  if (w->PortTest) w->InitializeFogMachine();
  // A line back after a loss the stage was told of: the next check tells
  // that it is back once it has held; with no checks to come, now.
  if (w->PortTest)
    w->TellOfLine(w->LineNotices.Connected(
        FootControllerHasLumivexCard,
        w->ConnectFootController && w->ConnectFootController->Mode() == platform::Timer::ModeMultiple));
}

}  // namespace GlobalMethods
