#pragma once
// The playlist's two column layouts as width texts for the list: the normal
// layout (row number, title taking the rest, the columns switched on in the
// preferences) and the expanded layout (every display column at its width).
// Widths scale with the text size from their values at 12 points.
#include <QString>

namespace PlaylistColumnLayout {

// The optional columns of the normal layout (preference defaults).
struct ShownColumns {
  bool fx = true;        // ShowPlayListColumnFX
  bool stop = true;      // ShowPlayListColumnStop
  bool vol = true;       // ShowPlayListColumnVol
  bool tuning = true;    // ShowPlayListColumnTuning
  bool duration = false; // ShowPlayListColumnDuration
  bool type = false;     // ShowPlayListColumnType
  bool count = false;    // ShowPlayListColumnCount
  bool last = false;     // ShowPlayListColumnLast
  bool category = false; // ShowPlayListColumnCategory
  bool artist = false;   // ShowPlayListColumnArtist
  bool rating = false;   // SongRating
};

// Reads the eleven preferences.
ShownColumns ShownColumnsFromPrefs();

struct Widths {
  QString text;  // 33 entries separated by ","
  int total = 0; // pixels the visible columns take
};

// A column's width at that text size: the whole part of size / 12 x base.
int ScaledWidth(int column, int textSize);
Widths Normal(int textSize, const ShownColumns& shown);
Widths Expanded(int textSize);

}  // namespace PlaylistColumnLayout
