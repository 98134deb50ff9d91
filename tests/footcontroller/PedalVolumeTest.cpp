// The volume pedals' step worked out on plain values: the current row, the
// held range, the slider and player values, and where the change is kept.
#include <gtest/gtest.h>

#include <QStringList>

#include "footcontroller/PedalVolume.h"

namespace {

// Builds a situation outside a show, where the selected row decides. The default library row 4 is
// one whose changes are not kept in the song database.
PedalVolume::Situation Selected(int row, int rowCount, int libraryRow = 4) {
  PedalVolume::Situation s;
  s.selectedRow = row;
  s.rowCount = rowCount;
  s.libraryRow = libraryRow;
  return s;
}

}  // namespace

// The cell's leading number is read, the step added, and the sum alone is held to 0 to 100. So
// "250" less 5 is 245 and becomes 100, not 95, and "-20" plus 5 is -15 and becomes 0, not 5. A
// fraction is dropped ("42.9" gives 47), trailing text is ignored ("60dB" gives 55), and a cell
// without a number counts as 0.
TEST(PedalVolumeTest, StepsAreHeldWithinZeroToHundred) {
  const struct {
    const char* cell;
    int step;
    int percent;
  } cases[] = {
      {"100", -5, 95}, {"3", -5, 0},    {"0", -5, 0},     {"97", 5, 100}, {"100", 5, 100}, {"50", 5, 55},
      {"", 5, 5},      {"abc", -5, 0},  {"42.9", 5, 47},  {"-20", 5, 0},  {"250", -5, 100}, {"1e300", -5, 100},
      {"2.5", -5, 0},  {"60dB", -5, 55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " " + std::to_string(c.step));
    EXPECT_EQ(PedalVolume::SteppedPercent(QString::fromLatin1(c.cell), c.step), c.percent);
  }
}

TEST(PedalVolumeTest, PressesAccumulateFromTheCell) {
  QString cell = QStringLiteral("100");
  QStringList seen;
  for (int i = 0; i < 4; ++i) {
    // The new cell text is the next press's input; VolumeStep is handed no other record of the
    // volume.
    const PedalVolume::Change c = PedalVolume::VolumeStep(Selected(0, 1), cell, -5);
    cell = c.cellText;
    seen << cell;
  }
  EXPECT_EQ(seen, (QStringList{"95", "90", "85", "80"}));
}

// The slider runs the opposite way to the percentage, 100 less the percent, while the player's
// scale ends at 256. At 95 percent the slider is 5 and the player gets 95 * 256 / 100 = 243.2, cut
// to 243.
TEST(PedalVolumeTest, TheChangeCarriesSliderAndPlayerValues) {
  const struct {
    const char* cell;
    int step;
    const char* text;
    int slider;
    int player;
  } cases[] = {{"100", -5, "95", 5, 243}, {"3", -5, "0", 100, 0}, {"97", 5, "100", 0, 256}, {"45", 5, "50", 50, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    const PedalVolume::Change change = PedalVolume::VolumeStep(Selected(1, 3), QString::fromLatin1(c.cell), c.step);
    EXPECT_EQ(change.row, 1);
    EXPECT_EQ(change.cellText, c.text);
    EXPECT_EQ(change.sliderValue, c.slider);
    EXPECT_EQ(change.playerVolume, c.player);
  }
}

// A show takes the playing row and anything else the selected row. Either counts only from 0 up to
// rowCount - 1; otherwise the answer is -1. A show does not fall back on the selection: playing -2
// with row 3 selected still gives -1.
TEST(PedalVolumeTest, TheCurrentRowIsThePlayingRowDuringAShow) {
  const struct {
    bool show;
    int playing;
    int selected;
    int rows;
    int current;
  } cases[] = {
      {false, -2, 2, 5, 2},  {true, 4, 6, 8, 4},   {false, 4, 6, 8, 6},
      {false, -2, -1, 5, -1},  // nothing selected: no row, not row -1
      {true, -2, 3, 5, -1},    // a show without a playing row
      {true, 7, 3, 5, -1},     // the playing row is gone
      {false, -2, 0, 0, -1},   // empty playlist
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.show) + " " + std::to_string(c.playing) + " " + std::to_string(c.selected));
    PedalVolume::Situation s = Selected(c.selected, c.rows);
    s.showIsRunning = c.show;
    s.indexOfPlayingSong = c.playing;
    EXPECT_EQ(PedalVolume::CurrentRow(s), c.current);
    // VolumeStep returns a change even without a current row and passes the -1 on, so a caller
    // must check row before writing the cell.
    EXPECT_EQ(PedalVolume::VolumeStep(s, QStringLiteral("50"), 5).row, c.current);
  }
}

// The boundary lies between library rows 3 and 4. Row -1, nothing selected, falls on the database
// side.
TEST(PedalVolumeTest, LibraryViewsKeepTheChangeInTheSongDatabase) {
  const struct {
    int libraryRow;
    bool database;
  } cases[] = {{-1, true}, {0, true}, {3, true}, {4, false}, {9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.libraryRow);
    EXPECT_EQ(PedalVolume::VolumeStep(Selected(0, 1, c.libraryRow), QStringLiteral("50"), 5).saveToDatabase,
              c.database);
  }
}
