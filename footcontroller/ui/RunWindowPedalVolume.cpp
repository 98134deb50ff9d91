// The volume pedals on the main window: the current song's volume in the
// playlist row, the volume pop-up, the players that hold it, and the song
// database or the open playlist file.
#include <QSlider>

#include "engine/ui/SongVolumePopups.h"
#include "footcontroller/PedalVolume.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowFootController::FootControllerVolumeChange(int step) {
  RunWindow& w = Self();
  if (!Playlist || Playlist->ListCount() == 0) return;
  PedalVolume::Situation s;
  s.showIsRunning = w.ShowIsRunning;
  s.indexOfPlayingSong = w.IndexOfPlayingSong;
  s.selectedRow = Playlist->ListIndex();
  s.rowCount = Playlist->ListCount();
  s.libraryRow = PlayListLibraryList ? PlayListLibraryList->ListIndex() : -1;
  const int row = PedalVolume::CurrentRow(s);
  // No current song (nothing selected, or a playing row that is gone): the
  // press has nothing to change.
  if (row == -1) return;
  const PedalVolume::Change c = PedalVolume::VolumeStep(s, Playlist->Cell(row, PlaylistRow::Vol), step);
  // The slider first: the pop-up's own handling of the move compares it
  // with the cell, which still holds the old volume.
  if (w.VolumeControlWindow && w.VolumeControlWindow->Slider1) w.VolumeControlWindow->Slider1->setValue(c.sliderValue);
  Playlist->SetCell(c.row, PlaylistRow::Vol, c.cellText);
  Playlist->InvalidateCell(c.row, PlaylistRow::Vol);
  // The song waiting to follow on keeps its own volume.
  w.Settings.SetRowVolume(c.row, c.playerVolume);
  if (c.saveToDatabase)
    DatabaseModule::SaveSongToDatabase(c.row);
  else
    MarkToBeSaved();
}
