// The Ending menu: how the playing or the selected song ends (the engine's
// SongSettings carries it out).
#include "ui/mainwindow/RunWindow.h"

bool RunWindowShowEngine::SetEndingMode(const QString& mode) {
  Settings.SetEndingMode(mode);
  return true;
}
