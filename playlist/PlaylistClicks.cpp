/*
 * Rules that turn a press into an answer computed from the arguments alone, with no state kept
 * between calls. ForCell picks the action; StepEndingMode and RatingAt work out the new cell
 * values, and the stepped mode is what ArmsLooper expects.
 */
#include "playlist/PlaylistClicks.h"

#include <array>
#include <utility>

#include "playlist/PlaylistRow.h"

namespace PlaylistClicks {

EndingStep StepEndingMode(const QString& mode) {
  // Each mode and the one a click gives; six clicks come back to the start.
  static const std::array<std::pair<const char*, const char*>, 6> cycle{{
      {"On", "Off"},
      {"Off", "LoopGo"},
      {"LoopGo", "LoopStop"},
      {"LoopStop", "LoopPartialGo"},
      {"LoopPartialGo", "LoopPartialStop"},
      {"LoopPartialStop", "On"},
  }};
  // Matching ignores letter case but the answer takes the table's spelling: "loopgo" gives
  // "LoopStop".
  for (const auto& [from, to] : cycle) {
    if (mode.compare(QLatin1String(from), Qt::CaseInsensitive) != 0) continue;
    EndingStep step;
    step.stepped = true;
    step.mode = QLatin1String(to);
    step.marker = step.mode == QLatin1String("Off") ? QString() : QStringLiteral(" ");
    return step;
  }
  EndingStep unchanged;
  unchanged.mode = mode;
  return unchanged;
}

// Case matters here, unlike in StepEndingMode: "loopgo" is no loop mode.
bool IsLoopMode(const QString& mode) { return mode.left(4) == QLatin1String("Loop"); }

CellAction ForCell(int row, int column, bool showIsRunning, int indexOfPlayingSong, bool rowWasSelected) {
  if (column == PlaylistRow::End) return CellAction::StepEnding;
  if (column == PlaylistRow::Rating) {
    const bool ratingRow = showIsRunning ? row == indexOfPlayingSong : rowWasSelected;
    if (ratingRow) return CellAction::Rate;
  }
  return CellAction::PassOn;
}

bool ArmsLooper(int clickedRow, const QString& newMode, bool showIsRunning, int indexOfPlayingSong,
                bool loopPlaying, bool externalMIDI) {
  // Without clickedRow >= 0, a click on no row (-1) would equal a playing index of -1.
  return showIsRunning && !loopPlaying && !externalMIDI && clickedRow >= 0 && clickedRow == indexOfPlayingSong &&
         IsLoopMode(newMode);
}

bool StoresInSongDatabase(int libraryIndex) { return libraryIndex < 4; }

double RatingAt(double x, double width) {
  // Written as a negation so that a NaN width also ends here.
  if (!(width > 0)) return 0.375;
  return 5.25 * x / width + 0.375;
}

}  // namespace PlaylistClicks
