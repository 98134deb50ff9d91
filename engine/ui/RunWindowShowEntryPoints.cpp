// Show-engine operations the window shell calls at opening and activation.
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "ui/mainwindow/RunWindow.h"

int RunWindowShowEngine::GetEventCheckingPeriodBasedonEventLists() {
  if (!Playlist || Playlist->ListCount() == 0) return 200;
  int row = ShowIsRunning ? IndexOfPlayingSong : Playlist->ListIndex();
  if (row < 0 || row >= Playlist->ListCount()) row = 0;
  int period = 200;
  if (!Playlist->Cell(row, PlaylistRow::MIDIEventsFilename).isEmpty()) period = 15;
  // A light show needs the finest steps, so it is tested last and wins.
  if (!Playlist->Cell(row, PlaylistRow::LightshowFilename).isEmpty()) period = 5;
  return period;
}
