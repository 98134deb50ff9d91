#pragma once
// The main window's facet of the foot controller and the fog machine: the
// pedal bytes of its serial line, the press of a pedal button and its two
// actions, the pedal volume, the status window's readouts, the periodic
// (re)connection of the line and the fog commands sent over it.
#include <QString>
#include <array>

#include "footcontroller/LineLossNotices.h"
#include "online/ui/RunWindowOnline.h"

class RunWindowFootController : public RunWindowOnline {
 public:
  using RunWindowOnline::RunWindowOnline;

  // --- the fog machine -----------------------------------------------------
  // The foot controller's port is open; the connection sets it.
  bool PortTest = false;
  // The last fog command sent switched the fog on.
  bool FogOn = false;
  // The fog machine's set-up pairs, sent once the foot controller's port has
  // been opened; nothing while it is not.
  void InitializeFogMachine();
  void SendFogOn();
  void SendFogOff();

  // --- the pedal buttons and the pedal volume --------------------------------
  // The pedals' per-song volume step (percent) on the current song.
  void FootControllerVolumeChange(int step);
  // Which action each pedal button 1-6 runs next: false its first slot (b),
  // true its second (b + 6). Element 0 is unused.
  std::array<bool, 7> ButtonToggleState{};
  // Runs the active slot's function of pedal button 1-6 and switches the
  // button to its other action where the function asks it; other numbers
  // are ignored.
  void FootControllerButtonPressed(int button);
  // The picture and readout of button 1-6 in the status window for the
  // function it runs next; a code outside 0-14 changes nothing but the paint.
  void UpdateControllerStatusBar(int button, int function);
  // Pedal labels that follow the play and stop state.
  void FootControllerToggleStop();
  void FootControllerTogglePlay();
  // The pedals showing "Scroll Stop" back to their other function, when an
  // auto-scroll ends by itself.
  void FootControllerToggleScrollStop();

  // --- the foot controller's line --------------------------------------------
  // What arrived, the poll, a port error, and the periodic look at the port
  // list that (re)connects.
  void Serial1_DataAvailable();
  void SerialPollTimer_Action();
  // The poll runs (every 50 ms) while a line is open and stops while none
  // is; the connection and the loss of the line call this.
  void UpdateSerialPolling();
  void Serial1_Error(int errorCode);
  void ConnectFootController_Action();
  // The line was lost (unplugged, or a port error): connect again as soon as
  // the controller is listed again.
  bool FootControllerLost = false;
  // The device the foot controller's line is open on; empty while closed.
  QString FootControllerPort;
  // The line is closed and counted as lost; the status window says so.
  void LoseFootControllerLine();
  // What the stage was told of the line while the show played, and the
  // telling: a loss in the stage notice, which then names the light
  // interface too when the line carried it; a return in place of that
  // notice or when none is up, never over another's.
  FootControllerConnection::LineLossNotices LineNotices;
  void TellOfLine(FootControllerConnection::LineLossNotices::Tell tell);
  // A press is being run: pedal bytes that arrive meanwhile are dropped.
  bool PedalPressRunning = false;
  void InstallFootControllerHandlers();
};
