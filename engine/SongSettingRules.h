#pragma once
// What a move of a song's volume or tuning pop-up slider does, worked out on
// plain values: the row it goes to, the cell text, the players' volume and
// rate, and which of the follow-up steps (modified mark, song database,
// button redraw, the external MIDI song) run. The window code carries the
// answer out.
//
// The sliders hold their values inverted: the volume slider v gives the
// volume percent 100 - v, the tuning slider v the tuning steps -v, so that
// the loudest and the highest lie at the top.
#include <QDate>
#include <QString>

namespace SongSettingRules {

// --- values derived from a slider ------------------------------------------

int VolumePercent(int sliderValue);
// Decimal text of the percent: "100", "57", "0".
QString VolumeCellText(int sliderValue);
// A movie player's volume (0-256) for a percent: percent x 2.56 rounded to
// the nearest whole number.
int PlayerVolume(int percent);

int TuningSteps(int sliderValue);
// Steps under the number pattern "+##": the sign ("+" for zero and above),
// then the digits without leading zeros; zero gives "+" alone.
QString FormatSteps(int steps);
// A movie player's rate for the tuning slider under the global tuning offset:
// 1 + 0.003 x (steps + global).
double PlayerRate(int sliderValue, int globalTuning);
// Whether a tuning cell already says `steps`. Every reader of the column
// takes the leading number, so "+", "+0", "0" all say 0.
bool TuningCellHolds(const QString& cell, int steps);

// --- the change ------------------------------------------------------------

// The main window's state a change depends on.
struct Situation {
  bool showIsRunning = false;
  bool tuningLoopPlaying = false;
  int indexOfPlayingSong = -2;
  int selectedRow = -1;
  int rowCount = 0;
  int libraryRow = -1;        // selected row of the playlist library list
  int globalTuning = 0;       // steps
  bool externalMIDI = false;  // MIDI songs go to an external MIDI destination
};

// The row a change works on, -1 when there is none: the playing row while a
// show runs, else the selected row; a tuning change goes to the selected row
// while the tuning loop plays.
int VolumeRow(const Situation& s);
int TuningRow(const Situation& s);

// One of the four built-in database views (or no entry) is shown rather than
// a playlist file: row settings are kept in the song database.
bool DatabaseViewShown(int libraryRow);

// What the handler does, in this order: the cell, the players, the modified
// mark, the external MIDI song, the song database, the loaded song's value
// and the button.
struct Change {
  int row = -1;                // -1: nothing at all happens
  bool writeCell = false;
  QString cellText;
  bool setPlayerVolume = false;
  int playerVolume = 0;
  bool setPlayerRate = false;
  double playerRate = 1.0;
  bool markModified = false;
  bool retuneExternalMIDI = false;  // new offset to the MIDI song, then all notes off
  int midiTuning = 0;               // steps + global tuning, in semitones
  bool saveToDatabase = false;
  int loadedValue = 0;              // LoadedSongVolume or LoadedSongTuning
  bool redrawButton = false;
};

// `cell` is the text now in the row's column (volume 5, tuning 8).
Change VolumeChange(const Situation& s, int sliderValue, const QString& cell);
Change TuningChange(const Situation& s, int sliderValue, const QString& cell);

// One more play of a row on `date`: the texts of its count and last-date
// cells. A count held at the int range still goes up by one, without
// overflow; a count cell that is no number counts from 0.
struct CountedPlay {
  QString count;
  QString lastDate;  // the date in the locale's short form
  bool operator==(const CountedPlay&) const = default;
};
CountedPlay CountOnePlay(const QString& countCell, const QDate& date);

}  // namespace SongSettingRules
