#pragma once
// The volume pedals' step on the current song's volume, worked out on plain
// values: the row, the new percent and what it becomes in the cell, the
// volume pop-up's slider and the players, and where the change is kept.
#include <QString>

namespace PedalVolume {

// The main window's state a step depends on.
struct Situation {
  bool showIsRunning = false;
  int indexOfPlayingSong = -2;
  int selectedRow = -1;
  int rowCount = 0;
  int libraryRow = -1;  // selected row of the playlist library list
};

// The current song: the playing row while a show runs, else the selected
// row; -1 when that is no row of the list.
int CurrentRow(const Situation& s);

// The cell's leading number plus `step`, the fraction dropped, held to 0-100.
int SteppedPercent(const QString& cell, int step);

struct Change {
  int row = -1;  // -1: the press is ignored
  int percent = 0;
  QString cellText;  // decimal text of the percent
  int sliderValue = 0;  // the pop-up's slider: 100 - percent
  int playerVolume = 0;  // 0-256
  // A library view is shown: the song database keeps the volume; otherwise
  // the open playlist file is marked modified and File > Save offered.
  bool saveToDatabase = false;
};

// `cell` is the text now in column 5 of the current row.
Change VolumeStep(const Situation& s, const QString& cell, int step);

}  // namespace PedalVolume
