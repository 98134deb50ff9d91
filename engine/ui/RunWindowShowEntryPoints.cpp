// Show-engine operations the window shell calls at opening and activation.
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "ui/mainwindow/RunWindow.h"

// Chooses the checking period: the idle one for a missing or empty playlist, otherwise one that
// depends on whether the row picked by PeriodRow names a MIDI events file or a lightshow file.
int RunWindowShowEngine::GetEventCheckingPeriodBasedonEventLists() {
  if (!Playlist || Playlist->ListCount() == 0) return ShowMainLoop::kIdlePeriodMs;
  const int row = ShowMainLoop::PeriodRow(Playlist->ListCount(), ShowIsRunning, IndexOfPlayingSong, Playlist->ListIndex());
  return ShowMainLoop::PeriodMs(!Playlist->Cell(row, PlaylistRow::MIDIEventsFilename).isEmpty(),
                                !Playlist->Cell(row, PlaylistRow::LightshowFilename).isEmpty());
}
