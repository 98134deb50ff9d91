// The foot controller on the main window: the pedal bytes polled from its
// serial line, the press of a pedal button and the switching of the
// buttons' two actions with the show, and the periodic look at the port list
// that connects the line and notices when it is gone.
#include "ui/mainwindow/RunWindow.h"

#include <QSerialPort>

#include "app/ui/DeviceNotices.h"
#include "engine/PedalCueTables.h"
#include "footcontroller/ui/FootController.h"
#include "footcontroller/FootControllerConnection.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "footcontroller/PedalDispatch.h"
#include "footcontroller/PedalMapping.h"
#include "lighting/LightOutputState.h"
#include "platform/PedalInput.h"
#include "platform/SerialPort.h"
#include "platform/SerialPortList.h"
#include "platform/Timer.h"

void RunWindowFootController::InstallFootControllerHandlers() {
  platform::PedalInput::ConnectSerialLine(Serial1);
  if (SerialPollTimer) SerialPollTimer->Action = [this] { SerialPollTimer_Action(); };
  if (ConnectFootController) ConnectFootController->Action = [this] { ConnectFootController_Action(); };
  if (Serial1) Serial1->Error = [this](int code) { Serial1_Error(code); };
  // A press is read as soon as its byte arrives, not at the next poll. From
  // the event loop: the line also reports inside a wait for its bytes (the
  // controller's hand-shake), where no pedal action must run.
  if (Serial1)
    Serial1->DataAvailable = [this] {
      QMetaObject::invokeMethod(
          this, [this] { SerialPollTimer_Action(); }, Qt::QueuedConnection);
    };
}

void RunWindowFootController::SerialPollTimer_Action() {
  // With no line open there is nothing to poll: the poll stops until a line
  // opens, rather than waking the program 20 times a second for nothing.
  if (!platform::PedalInput::Current().LineOpen()) {
    UpdateSerialPolling();
    return;
  }
  if (platform::PedalInput::Current().HasInput()) Serial1_DataAvailable();
}

void RunWindowFootController::UpdateSerialPolling() {
  if (!SerialPollTimer) return;
  const int mode = platform::PedalInput::Current().LineOpen() ? platform::Timer::ModeMultiple : platform::Timer::ModeOff;
  // A poll already running keeps its rhythm.
  if (SerialPollTimer->Mode() == mode) return;
  SerialPollTimer->SetPeriod(50);
  SerialPollTimer->SetMode(mode);
}

void RunWindowFootController::Serial1_DataAvailable() {
  const QByteArray bytes = platform::PedalInput::Current().ReadAll();
  // A press whose action is still running (a song loading, say) lets the
  // event loop turn; what the pedals send meanwhile is dropped, never queued
  // to fire after it.
  if (PedalPressRunning) return;
  const QString characters = PedalDispatch::CharactersOfRead(bytes);
  if (characters.isEmpty()) return;
  RunWindow& w = static_cast<RunWindow&>(*this);
  PedalPressRunning = true;
  for (const QChar c : characters) {
    // An editor in front takes the pedals away; the rest of the read goes.
    if (!w.WindowIsActive) break;
    if (const int button = PedalDispatch::ButtonOfCharacter(c)) FootControllerButtonPressed(button);
  }
  PedalPressRunning = false;
}

void RunWindowFootController::FootControllerButtonPressed(int button) {
  if (button < 1 || button > 6) return;
  RunWindow& w = static_cast<RunWindow&>(*this);
  auto& cues = GlobalMethods::PedalCues();
  const int slot = PedalDispatch::ActiveSlot(button, ButtonToggleState[button]);
  const qint32 code = cues.PedalChoice[slot];
  switch (code) {
    case GlobalMethods::kPedalPlay: w.PlayButtonPressed(); break;
    case GlobalMethods::kPedalStop: w.StopButtonPressed(); break;
    case GlobalMethods::kPedalScrollDown: w.ScrollPlayListDown(); break;
    case GlobalMethods::kPedalScrollUp: w.ScrollPlayListUp(); break;
    case GlobalMethods::kPedalScrollStop: w.ScrollPlayListStop(); break;
    case GlobalMethods::kPedalVolumeDown: FootControllerVolumeChange(-5); break;
    case GlobalMethods::kPedalVolumeUp: FootControllerVolumeChange(5); break;
    case GlobalMethods::kPedalLyricZoom: w.FullScreenLyrics(); break;
    case GlobalMethods::kPedalFogOn: SendFogOn(); break;
    case GlobalMethods::kPedalFogOff: SendFogOff(); break;
    case GlobalMethods::kPedalMIDIEvent: w.SendMIDISequence(slot); break;
    case GlobalMethods::kPedalLightScene: w.SendLightScene(slot); break;
    case GlobalMethods::kPedalHotkeyEvent: w.SendHotkey(slot); break;
    case GlobalMethods::kPedalLyricsDown: w.ScrollLyricsDown(); break;
    case GlobalMethods::kPedalLyricsUp: w.ScrollLyricsUp(); break;
    default: break;
  }
  if (!PedalDispatch::PressSwitchesButton(code)) return;
  ButtonToggleState[button] = !ButtonToggleState[button];
  UpdateControllerStatusBar(button, cues.PedalChoice[PedalDispatch::ActiveSlot(button, ButtonToggleState[button])]);
}

namespace {

void SwitchButtonsOn(RunWindowFootController& w, qint32 code) {
  const auto& choices = GlobalMethods::PedalCues().PedalChoice;
  for (const int button : PedalDispatch::ButtonsOnFunction(w.ButtonToggleState, choices, code)) {
    w.ButtonToggleState[button] = !w.ButtonToggleState[button];
    w.UpdateControllerStatusBar(button, choices[PedalDispatch::ActiveSlot(button, w.ButtonToggleState[button])]);
  }
}

}  // namespace

void RunWindowFootController::FootControllerTogglePlay() { SwitchButtonsOn(*this, GlobalMethods::kPedalPlay); }

void RunWindowFootController::FootControllerToggleStop() { SwitchButtonsOn(*this, GlobalMethods::kPedalStop); }

void RunWindowFootController::FootControllerToggleScrollStop() {
  SwitchButtonsOn(*this, GlobalMethods::kPedalScrollStop);
}

void RunWindowFootController::ConnectFootController_Action() {
  const QList<platform::SerialPortEntry> ports = platform::SerialPortList::Current().Ports();
  // A controller unplugged mid-show: its device left the list.
  if (PortTest && !FootControllerPort.isEmpty() &&
      !FootControllerConnection::LocationListed(ports, FootControllerPort))
    LoseFootControllerLine();
  // Its far end stopped reading with the cable in (the light interface
  // hung): the line is lost as a pulled one is, and connected again below
  // while its port stays listed, until it takes what it is given.
  const qint64 unsentMs = PortTest && Serial1 ? Serial1->UnsentForMilliseconds() : 0;
  if (unsentMs >= FootControllerConnection::kLineTakesNothingMs) LoseFootControllerLine();
  // A line back since the check before has held: the stage hears of it. One
  // that still holds what it was given has not yet: a later check tells.
  if (unsentMs == 0 || !PortTest) TellOfLine(LineNotices.Checked(PortTest));
  if (FootControllerConnection::ShouldConnect(static_cast<qint32>(ports.size()),
                                              GlobalMethods::SystemSerialPortCount, FootControllerLost,
                                              FootControllerConnection::ControllerListed(ports)))
    GlobalMethods::ConnectToFootController();
}

void RunWindowFootController::Serial1_Error(int errorCode) {
  // Only a line that was working can be lost; failures while connecting are
  // the connection's own business.
  if (!PortTest) return;
  switch (errorCode) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
      // Closed once the port has finished reporting, not inside its report.
      QMetaObject::invokeMethod(
          this, [this] { if (PortTest) LoseFootControllerLine(); }, Qt::QueuedConnection);
      break;
    default: break;
  }
}

void RunWindowFootController::LoseFootControllerLine() {
  const bool withLights = GlobalMethods::FootControllerHasLumivexCard;
  if (Serial1) Serial1->Port().close();
  PortTest = false;
  FootControllerPort.clear();
  GlobalMethods::FootControllerHasLumivexCard = false;
  FootControllerLost = true;
  UpdateSerialPolling();
  RunWindow& w = static_cast<RunWindow&>(*this);
  if (w.FootControllerStatusPalette) w.FootControllerStatusPalette->SetLineConnected(false);
  TellOfLine(LineNotices.Lost(withLights, w.ShowIsRunning));
}

void RunWindowFootController::TellOfLine(FootControllerConnection::LineLossNotices::Tell tell) {
  using Tell = FootControllerConnection::LineLossNotices::Tell;
  // Without automatic reconnection only the menu command connects again.
  const bool reconnects = ConnectFootController && ConnectFootController->Mode() == platform::Timer::ModeMultiple;
  if (tell == Tell::Lost)
    DeviceNotices::TellSerialLine(DeviceNotices::LineChange::Lost, LineNotices.LostWithLights(), reconnects);
  else if (tell == Tell::Back)
    DeviceNotices::TellSerialLine(DeviceNotices::LineChange::Back, LineNotices.BackWithLights(), reconnects);
}
