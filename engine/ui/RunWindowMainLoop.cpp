// The show's main loop: the engine's ShowMainLoop takes each turn (its
// window steps in ShowCommandsWiring); a fault in one turn must not stop the
// show: it is reported like a fault in any other handler, and the next turn
// runs as usual.
#include "engine/ShowMainLoop.h"
#include "platform/EventGuard.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::MainEventLoop_Action() {
  platform::GuardedCall([&] { MainLoop.Tick(); });
}

void RunWindowShowEngine::FindEventPositions() { MainLoop.PlaceBeforeStart(); }
void RunWindowShowEngine::FinalEventCheck() { MainLoop.FinalCheck(); }
