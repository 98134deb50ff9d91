/*
 * Computes a volume step without touching the window: VolumeStep finds the row, then derives the
 * cell text, slider and player values from one clamped percent.
 */
#include "footcontroller/PedalVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/SongSettingRules.h"
#include "platform/NumberText.h"

namespace PedalVolume {

int CurrentRow(const Situation& s) {
  const int row = s.showIsRunning ? s.indexOfPlayingSong : s.selectedRow;
  return row >= 0 && row < s.rowCount ? row : -1;
}

int SteppedPercent(const QString& cell, int step) {
  // Held within range before the fraction goes, so any number in the cell is safe.
  const double v = std::clamp(platform::Val(cell) + step, 0.0, 100.0);
  return static_cast<int>(std::trunc(v));
}

Change VolumeStep(const Situation& s, const QString& cell, int step) {
  Change c;
  c.row = CurrentRow(s);
  // The other fields keep their defaults here, so callers must test the row first.
  if (c.row == -1) return c;
  c.percent = SteppedPercent(cell, step);
  c.cellText = QString::number(c.percent);
  // From "97" a step of 5 is held to 100, giving slider 0.
  c.sliderValue = 100 - c.percent;
  c.playerVolume = SongSettingRules::PlayerVolume(c.percent);
  c.saveToDatabase = SongSettingRules::DatabaseViewShown(s.libraryRow);
  return c;
}

}  // namespace PedalVolume
