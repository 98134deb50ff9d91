// The arithmetic and the decisions behind the song volume and tuning pop-ups.
#include "engine/SongSettingRules.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace rules = SongSettingRules;

// The slider runs against the volume: the percent is 100 minus the slider, and the player volume
// is the percent times 2.56, rounded to the nearest whole number. That maps 0 to 100 percent onto
// 0 to 256.
TEST(SongSettingValues, VolumeSliderGivesCellTextAndPlayerVolume) {
  const struct {
    int slider;
    const char* text;
    int playerVolume;
  } cases[] = {
      {0, "100", 256}, {100, "0", 0}, {43, "57", 146},  // 57 x 2.56 = 145.92
      {50, "50", 128}, {99, "1", 3},                     // 2.56 rounds up
      {1, "99", 253},                                    // 253.44 rounds down
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules::VolumeCellText(c.slider), c.text) << c.slider;
    EXPECT_EQ(rules::PlayerVolume(rules::VolumePercent(c.slider)), c.playerVolume) << c.slider;
  }
}

// The steps are the slider with its sign turned, and each step moves the rate by 0.003. The global
// tuning is added before that: slider 20 with global 2 gives -20 + 2 = -18 steps, so 1 - 0.054 =
// 0.946.
TEST(SongSettingValues, TuningSliderGivesSignedTextAndRate) {
  const struct {
    int slider, global;
    const char* text;
    double rate;
  } cases[] = {
      {-5, 0, "+5", 1.015}, {20, 0, "-20", 0.94}, {0, 0, "+", 1.0},   {-20, 0, "+20", 1.06},
      {12, 0, "-12", 0.964}, {-5, 2, "+5", 1.021}, {20, 2, "-20", 0.946}, {0, -3, "+", 0.991},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slider << " global " << c.global);
    // The text shows the song's own steps without the global tuning, so slider -5 reads "+5" under
    // global 0 and global 2 alike. Zero is written as a bare "+".
    EXPECT_EQ(rules::FormatSteps(rules::TuningSteps(c.slider)), c.text);
    // The rate is a floating-point product and sum, so it is compared within a tolerance instead
    // of exactly.
    EXPECT_NEAR(rules::PlayerRate(c.slider, c.global), c.rate, 1e-12);
  }
}

// The cell is compared by its value, not its text, so a zero may be written in four ways. A
// fraction is not cut down to fit: "+3.5" does not hold 3.
TEST(SongSettingValues, ATuningCellHoldsTheStepsItReadsAs) {
  const struct {
    const char* cell;
    int steps;
    bool holds;
  } cases[] = {
      {"+", 0, true},   {"+0", 0, true},  {"0", 0, true},    {"", 0, true},     {"+5", 5, true},
      {"5", 5, true},   {"-12", -12, true}, {"+5", -5, false}, {"+3.5", 3, false}, {"+", 1, false},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::TuningCellHolds(c.cell, c.steps), c.holds) << c.cell << " " << c.steps;
}

namespace {

// With four rows the valid indexes are 0 to 3, which makes 4 the first index past the list in the
// cases below.
rules::Situation Idle(int selected = 1) {
  rules::Situation s;
  s.selectedRow = selected;
  s.rowCount = 4;
  s.libraryRow = 4;  // a playlist file is open
  return s;
}

// The playing and the selected row differ by default, so a rule that picks the wrong one gives a
// different row number and fails.
rules::Situation Show(int playing = 2, int selected = 3) {
  rules::Situation s = Idle(selected);
  s.showIsRunning = true;
  s.indexOfPlayingSong = playing;
  return s;
}

}  // namespace

// During a show the playing row is changed, otherwise the selected one; a running tuning loop
// sends the tuning alone to the selected row. A row outside 0 to 3 gives -1, with no falling back:
// a show between songs changes nothing although row 1 is selected.
TEST(SongSettingRows, ChangesGoToThePlayingOrTheSelectedRowOrNowhere) {
  rules::Situation loop = Show(2, 3);
  loop.tuningLoopPlaying = true;
  rules::Situation loopNoShow = Idle(1);
  loopNoShow.tuningLoopPlaying = true;
  const struct {
    const char* what;
    rules::Situation s;
    int volumeRow, tuningRow;
  } cases[] = {
      {"no show", Idle(1), 1, 1},
      {"show", Show(2, 3), 2, 2},
      {"tuning loop during a show", loop, 2, 3},
      {"tuning loop alone", loopNoShow, 1, 1},
      {"nothing selected", Idle(-1), -1, -1},
      {"selection past the list", Idle(4), -1, -1},
      {"show between songs", Show(-2, 1), -1, -1},
      {"playing row past the list", Show(4, 1), -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules::VolumeRow(c.s), c.volumeRow) << c.what;
    EXPECT_EQ(rules::TuningRow(c.s), c.tuningRow) << c.what;
  }
}

// Outside a show an unchanged volume does not even reach the player. Slider 20 stands for 80,
// which the cell already holds, so only the loaded value and the button are brought up to date.
TEST(SongSettingChange, VolumeOutsideAShowActsOnlyWhenTheCellDiffers) {
  rules::Situation s = Idle(1);
  s.libraryRow = 0;  // "All Songs in Library"
  const rules::Change same = rules::VolumeChange(s, 20, "80");
  EXPECT_EQ(same.row, 1);
  EXPECT_FALSE(same.writeCell);
  EXPECT_FALSE(same.setPlayerVolume);
  EXPECT_FALSE(same.markModified);
  EXPECT_FALSE(same.saveToDatabase);
  EXPECT_EQ(same.loadedValue, 80);
  EXPECT_TRUE(same.redrawButton);

  const rules::Change other = rules::VolumeChange(s, 43, "80");
  EXPECT_TRUE(other.writeCell);
  EXPECT_EQ(other.cellText, "57");
  EXPECT_TRUE(other.setPlayerVolume);
  EXPECT_EQ(other.playerVolume, 146);
  EXPECT_TRUE(other.markModified);
  EXPECT_TRUE(other.saveToDatabase);
  EXPECT_EQ(other.loadedValue, 57);
  // The button is redrawn here although the database is written, because no show is running.
  // During a show the same write leaves the redraw out.
  EXPECT_TRUE(other.redrawButton);
  EXPECT_FALSE(other.retuneExternalMIDI);
}

TEST(SongSettingChange, DuringAShowTheSongsOwnValueIsAppliedAndOnlyAChangeIsStored) {
  const struct {
    int libraryRow;
    bool database, redraw;
  } cases[] = {{0, true, false}, {3, true, false}, {-1, true, false}, {4, false, true}, {9, false, true}};
  // Of the library rows tried, those below 4, with -1 among them, lead to a database write, and 4
  // and 9 to none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.libraryRow);
    rules::Situation s = Show(2, 3);
    s.libraryRow = c.libraryRow;
    // The external destination is on for volume and tuning alike, so the two retune checks below
    // differ only by the kind of setting.
    s.externalMIDI = true;
    // The value the row already holds (the looper's song change sets it):
    // the players take it, the playlist is not marked and nothing is stored.
    const rules::Change same = rules::VolumeChange(s, 20, "80");
    EXPECT_EQ(same.row, 2);
    EXPECT_FALSE(same.writeCell);
    EXPECT_TRUE(same.setPlayerVolume);
    // 80 x 2.56 = 204.8, rounded up to 205.
    EXPECT_EQ(same.playerVolume, 205);
    EXPECT_FALSE(same.markModified);
    EXPECT_FALSE(same.saveToDatabase);
    EXPECT_EQ(same.loadedValue, 80);
    // The redraw is expected for every library row here, the database ones too: without a new
    // value there is no database write to take its place.
    EXPECT_TRUE(same.redrawButton);
    const rules::Change sameTuning = rules::TuningChange(s, -5, "+5");
    EXPECT_FALSE(sameTuning.writeCell);
    EXPECT_FALSE(sameTuning.markModified);
    EXPECT_TRUE(sameTuning.setPlayerRate);
    EXPECT_TRUE(sameTuning.retuneExternalMIDI);

    // A new value is written, marked and stored; a database write skips the redraw.
    const rules::Change v = rules::VolumeChange(s, 20, "70");
    EXPECT_TRUE(v.writeCell);
    EXPECT_EQ(v.cellText, "80");
    EXPECT_TRUE(v.setPlayerVolume);
    EXPECT_TRUE(v.markModified);
    EXPECT_EQ(v.saveToDatabase, c.database);
    EXPECT_EQ(v.redrawButton, c.redraw);
    EXPECT_FALSE(v.retuneExternalMIDI);  // the volume never goes to the MIDI song

    const rules::Change t = rules::TuningChange(s, -5, "+3");
    EXPECT_EQ(t.row, 2);
    EXPECT_TRUE(t.writeCell);
    EXPECT_EQ(t.cellText, "+5");
    EXPECT_TRUE(t.markModified);
    EXPECT_EQ(t.saveToDatabase, c.database);
    EXPECT_EQ(t.redrawButton, c.redraw);
  }
}

// Unlike the volume, the tuning reaches the player even outside a show and with an unchanged cell,
// as the rate also depends on the global tuning: (5 + 2) x 0.003 gives 1.021.
TEST(SongSettingChange, TuningSetsTheRatesEvenWhenTheCellHoldsTheValue) {
  rules::Situation s = Idle(1);
  s.globalTuning = 2;
  s.externalMIDI = true;
  const rules::Change same = rules::TuningChange(s, -5, "+5");
  EXPECT_FALSE(same.writeCell);
  EXPECT_FALSE(same.markModified);
  EXPECT_FALSE(same.saveToDatabase);
  EXPECT_TRUE(same.setPlayerRate);
  EXPECT_NEAR(same.playerRate, 1.021, 1e-12);
  EXPECT_EQ(same.loadedValue, 5);
  EXPECT_TRUE(same.redrawButton);
  // No show: no MIDI song sounds at the destination.
  EXPECT_FALSE(same.retuneExternalMIDI);

  // A zero written by another writer is the same zero.
  EXPECT_FALSE(rules::TuningChange(s, 0, "+0").writeCell);
  // The cell "-1" holds another value than 0, so it is written, and the new text is the bare "+".
  const rules::Change zero = rules::TuningChange(s, 0, "-1");
  EXPECT_TRUE(zero.writeCell);
  EXPECT_EQ(zero.cellText, "+");
}

// A retune needs two things at once: the external destination, and the changed row being the one
// the show plays. The tuning loop breaks the second, since the change then goes to selected row 3.
TEST(SongSettingChange, OnlyThePlayingRowsTuningReachesTheExternalMIDISong) {
  const struct {
    const char* what;
    bool external, tuningLoop;
    bool retune;
    int row;
  } cases[] = {
      {"external destination", true, false, true, 2},
      {"movie player plays MIDI songs", false, false, false, 2},
      {"tuning loop plays the selected row", true, true, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rules::Situation s = Show(2, 3);
    s.externalMIDI = c.external;
    s.tuningLoopPlaying = c.tuningLoop;
    s.globalTuning = -3;
    // Slider -7 is 7 steps; with global -3 that leaves 4 for the MIDI song and 1 + 4 x 0.003 =
    // 1.012 for the player's rate.
    const rules::Change t = rules::TuningChange(s, -7, "+7");
    EXPECT_EQ(t.row, c.row);
    EXPECT_EQ(t.retuneExternalMIDI, c.retune);
    // The MIDI tuning is compared only where a retune is asked for.
    if (c.retune) {
      EXPECT_EQ(t.midiTuning, 4);
    }
    EXPECT_TRUE(t.setPlayerRate);
    EXPECT_NEAR(t.playerRate, 1.012, 1e-12);
  }
}

// The three situations miss a row in different ways: nothing selected, a show between songs, and a
// playing index past the list. Each must give row -1 with every flag down, so the caller has
// nothing to carry out.
TEST(SongSettingChange, WithoutARowNothingHappens) {
  for (const rules::Situation& s : {Idle(-1), Show(-2, 1), Show(7, 1)}) {
    const rules::Change v = rules::VolumeChange(s, 43, "80");
    const rules::Change t = rules::TuningChange(s, -5, "+1");
    for (const rules::Change& c : {v, t}) {
      EXPECT_EQ(c.row, -1);
      EXPECT_FALSE(c.writeCell || c.setPlayerVolume || c.setPlayerRate || c.markModified || c.saveToDatabase ||
                   c.retuneExternalMIDI || c.redrawButton);
    }
  }
}

// One more play: the count goes up by one from what the cell holds (none or
// no number counts from 0; one at the int range still goes up, without
// overflow), and the last date is the day of the play.
TEST(SongSettingRulesTest, OnePlayMoreCountsOnFromTheCellAndDatesItToday) {
  // Leading digits count, so "12abc" goes on from 12. A number beyond the int range is held at
  // 2147483647 before one is added, which is why "99999999999" and "2147483647" both end at
  // 2147483648.
  const struct {
    const char* cell;
    const char* count;
  } cases[] = {
      {"", "1"},           {"0", "1"},           {"41", "42"},
      {"12abc", "13"},     {"abc", "1"},         {"2147483647", "2147483648"},
      {"99999999999", "2147483648"},
  };
  // A day above 12 cannot pass for a month, so day and month read in swapped order would be
  // noticed.
  const QDate day(2026, 12, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    const rules::CountedPlay counted = rules::CountOnePlay(QString::fromLatin1(c.cell), day);
    EXPECT_EQ(counted.count, QString::fromLatin1(c.count));
    // The date is stored as text in the locale's short format, so it is read back through the same
    // format. Month and day are compared; the year may be shortened to two digits there.
    const QDate read = QLocale().toDate(counted.lastDate, QLocale::ShortFormat);
    EXPECT_EQ(read.month(), 12);
    EXPECT_EQ(read.day(), 30);
  }
  // The next day must give another text, which shows that the date comes from the argument.
  EXPECT_NE(rules::CountOnePlay("1", day).lastDate, rules::CountOnePlay("1", day.addDays(1)).lastDate);
}
