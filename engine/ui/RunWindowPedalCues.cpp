// The cues assigned to the foot controller's slots, read from the preferences.
#include "engine/PedalCueTables.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::LoadHotKeySettings() {
  GlobalMethods::LoadPedalHotkeys();
  // The opening calls this once, after the controls exist: the start-up
  // update check's timer gets its handler here.
  InstallUpdateCheckTrigger();
}

void RunWindowShowEngine::LoadLightSceneMappings() { GlobalMethods::LoadPedalLightScenes(); }

void RunWindowShowEngine::LoadMIDISettings() { GlobalMethods::LoadPedalMIDIEvents(); }
