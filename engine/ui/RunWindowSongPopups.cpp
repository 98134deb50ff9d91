// The song volume and tuning pop-ups' slider moves carried out on the main
// window: the engine's SongSettings takes each, through the window's steps
// in SongSettingsWiring.
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::ApplySongVolume(int sliderValue) { Settings.ApplyVolume(sliderValue); }
void RunWindowShowEngine::ApplySongTuning(int sliderValue) { Settings.ApplyTuning(sliderValue); }
