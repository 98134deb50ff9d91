// The show's light cue and the 35 ms light sender, wired to the engine's
// light sender.
#include "engine/LightSender.h"
#include "engine/ShowCueList.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::InstallLightHandlers() {
  Lights.SetTimer(LightshowSender);
  LightShowSequence->Change = [this] { LightShowSequence_Change(); };
  LightshowSender->Action = [this] { LightshowSender_Action(); };
}

void RunWindowShowEngine::LightShowSequence_Change() {
  const int row = LightShowSequence->ListIndex();
  // The row's cue as it was read: its numbers are not read again here.
  static const LightFades::LightCue noCue;
  Lights.CueReached(row, row >= 0 ? LightShowSequence->CueAt(row) : noCue, WaveformPlayer1->Position());
}
