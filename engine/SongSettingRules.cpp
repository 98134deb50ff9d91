#include "engine/SongSettingRules.h"

#include <QLocale>
#include <cmath>

#include "engine/HeaderReadouts.h"
#include "platform/NumberText.h"

namespace SongSettingRules {

namespace {

constexpr int kFirstPlaylistFileRow = 4;  // below it: the built-in database views

int RowIfInList(int row, int rowCount) { return (row >= 0 && row < rowCount) ? row : -1; }

}  // namespace

int VolumePercent(int sliderValue) { return 100 - sliderValue; }

QString VolumeCellText(int sliderValue) { return QString::number(VolumePercent(sliderValue)); }

int PlayerVolume(int percent) { return static_cast<int>(std::lround(percent * 2.56)); }

int TuningSteps(int sliderValue) { return -sliderValue; }

QString FormatSteps(int steps) {
  if (steps == 0) return QStringLiteral("+");
  const QString digits = QString::number(std::abs(static_cast<qint64>(steps)));
  return (steps < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits;
}

double PlayerRate(int sliderValue, int globalTuning) {
  return HeaderReadouts::TunedRate(TuningSteps(sliderValue), globalTuning);
}

bool TuningCellHolds(const QString& cell, int steps) { return platform::Val(cell) == double(steps); }

int VolumeRow(const Situation& s) {
  return RowIfInList(s.showIsRunning ? s.indexOfPlayingSong : s.selectedRow, s.rowCount);
}

int TuningRow(const Situation& s) {
  const bool playingRow = s.showIsRunning && !s.tuningLoopPlaying;
  return RowIfInList(playingRow ? s.indexOfPlayingSong : s.selectedRow, s.rowCount);
}

bool DatabaseViewShown(int libraryRow) { return libraryRow < kFirstPlaylistFileRow; }

Change VolumeChange(const Situation& s, int sliderValue, const QString& cell) {
  Change c;
  c.row = VolumeRow(s);
  if (c.row == -1) return c;
  const int percent = VolumePercent(sliderValue);
  c.cellText = VolumeCellText(sliderValue);
  c.loadedValue = percent;
  // Outside a show a value the row already has (code setting the slider for
  // the song it selects) touches neither the row nor the players.
  const bool differs = cell != c.cellText;
  const bool changes = s.showIsRunning || differs;
  // The row is written, marked and stored only when its value changes: the
  // song changes of a show set the slider to the playing row's own value,
  // which must not mark the playlist as changed.
  c.writeCell = differs;
  c.setPlayerVolume = changes;
  c.playerVolume = PlayerVolume(percent);
  c.markModified = differs;
  c.saveToDatabase = differs && DatabaseViewShown(s.libraryRow);
  // During a show the database write ends the handler before the redraw.
  c.redrawButton = !(s.showIsRunning && c.saveToDatabase);
  return c;
}

Change TuningChange(const Situation& s, int sliderValue, const QString& cell) {
  Change c;
  c.row = TuningRow(s);
  if (c.row == -1) return c;
  const int steps = TuningSteps(sliderValue);
  const bool playingRow = s.showIsRunning && !s.tuningLoopPlaying;
  c.cellText = FormatSteps(steps);
  c.loadedValue = steps;
  // Written, marked and stored only when the value changes (see the volume).
  const bool differs = !TuningCellHolds(cell, steps);
  c.writeCell = differs;
  c.markModified = differs;
  c.saveToDatabase = differs && DatabaseViewShown(s.libraryRow);
  // The rate is set whether or not the row changed.
  c.setPlayerRate = true;
  c.playerRate = PlayerRate(sliderValue, s.globalTuning);
  // A MIDI song sounding at an external destination follows the playing
  // row's tuning; the selected row of the tuning loop is not that song.
  c.retuneExternalMIDI = playingRow && s.externalMIDI;
  c.midiTuning = steps + s.globalTuning;
  c.redrawButton = !(playingRow && c.saveToDatabase);
  return c;
}

CountedPlay CountOnePlay(const QString& countCell, const QDate& date) {
  const qint64 count = platform::ValInt(countCell);
  return {QString::number(count + 1), QLocale().toString(date, QLocale::ShortFormat)};
}

}  // namespace SongSettingRules
