// The show's light cue and the 35 ms light sender, wired to the engine's
// light sender.
#include "engine/LightSender.h"
#include "engine/ShowCueList.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/mainwindow/RunWindow.h"

void ShowHandlers::InstallLights(RunWindowShowEngine& w) {
  w.Lights.SetTimer(w.LightshowSender);
  w.LightShowSequence->Change = [&w] { w.LightShowSequence_Change(); };
  w.LightshowSender->Action = [&w] { w.LightshowSender_Action(); };
}

void RunWindowShowEngine::LightShowSequence_Change() {
  const int row = LightShowSequence->ListIndex();
  // The row's cue as it was read: its numbers are not read again here.
  static const LightFades::LightCue noCue;
  Lights.CueReached(row, row >= 0 ? LightShowSequence->CueAt(row) : noCue, WaveformPlayer1->Position());
}
