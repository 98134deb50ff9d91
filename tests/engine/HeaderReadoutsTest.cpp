// The header's texts and arithmetic: readout padding, the title cut, the
// click area of the time readout, the volume and rate arithmetic, the
// locator rules, the tuning-loop menu, the pop-up placement and the menu
// states of the tone and the loop.
#include <gtest/gtest.h>

#include <vector>

#include "app/Main.h"
#include "engine/HeaderReadouts.h"
#include "tests/support/TestSupport.h"

using namespace HeaderReadouts;

TEST(HeaderReadouts, ReadoutsArePaddedToThreeCharacters) {
  const struct {
    int value;
    QString volume;
    QString tuning;
  } cases[] = {
      {5, "  5", " +5"}, {50, " 50", "+50"}, {100, "100", "+100"}, {0, "  0", " +0"},
      {-20, "-20", "-20"}, {7, "  7", " +7"}, {-3, " -3", " -3"}, {20, " 20", "+20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VolumeReadout(c.value), c.volume) << c.value;
    EXPECT_EQ(TuningReadout(c.value), c.tuning) << c.value;
  }
  // Never more than two spaces, and nothing cut.
  EXPECT_EQ(PadToThree(QString()), "  ");
  EXPECT_EQ(PadToThree("1234"), "1234");
}

TEST(HeaderReadouts, TitleIsCutToThirtyTwoCharacters) {
  EXPECT_EQ(HeaderTitle("Short"), "Short");
  const QString exact(32, QLatin1Char('x'));
  EXPECT_EQ(HeaderTitle(exact), exact);
  EXPECT_EQ(HeaderTitle("A Very Long Song Title That Goes On And On"), "A Very Long Song Title That Goes");
}

TEST(HeaderReadouts, TimeReadoutClickBoundsAreStrict) {
  const struct {
    int x, y;
    bool hit;
  } cases[] = {
      {517, 28, true},  {761, 60, true},  {600, 40, true},  {516, 40, false}, {762, 40, false},
      {600, 27, false}, {600, 61, false}, {516, 27, false}, {0, 0, false},    {1000, 40, false},
  };
  for (const auto& c : cases) EXPECT_EQ(HitsTimeReadout(c.x, c.y), c.hit) << c.x << "," << c.y;
  EXPECT_EQ(TimeReadoutRect(), QRect(520, 27, 244, 57));
}

TEST(HeaderReadouts, WhatTheHeaderPaintsInOrder) {
  HeaderInputs in;
  in.playlistRows = 3;
  in.playerHasMovie = true;
  in.title = "A Very Long Song Title That Goes On And On";
  in.leftLocator = 1.5;
  in.rightLocator = 62.25;
  in.timeText = "00:00:10:000";
  in.volume = 5;
  in.tuning = -20;
  const std::vector<HeaderText> wide = HeaderTexts(in);
  const std::vector<HeaderText> expected = {
      {"A Very Long Song Title That Goes", {25, 57}, 36, 0x747F93, 480},
      {"00:00:01:500", {523, 23}, 12, 0x747F93, 0},
      {"00:01:02:250", {677, 23}, 12, 0x747F93, 0},
      {"00:00:10:000", {520, 57}, 36, 0x747F93, 0},
      {"  5", {847, 19}, 13, 0x3E3E3E, 0},
      {"  5", {847, 20}, 13, 0xFFFFFF, 0},
      {"-20", {1023, 19}, 13, 0x3E3E3E, 0},
      {"-20", {1023, 20}, 13, 0xFFFFFF, 0},
  };
  EXPECT_EQ(wide, expected);

  // The narrow header moves only the readouts.
  in.narrowHeader = true;
  const std::vector<HeaderText> narrow = HeaderTexts(in);
  ASSERT_EQ(narrow.size(), 8u);
  EXPECT_EQ(narrow[4].at, QPoint(432, 101));
  EXPECT_EQ(narrow[5].at, QPoint(432, 102));
  EXPECT_EQ(narrow[6].at, QPoint(608, 101));
  EXPECT_EQ(narrow[7].at, QPoint(608, 102));
}

TEST(HeaderReadouts, EmptyPlaylistOrNoMovieLeavesOutTheSongTexts) {
  HeaderInputs in;
  in.playerHasMovie = true;  // a movie still loaded does not count without rows
  in.title = "Gone";
  in.timeText = "00:00:01:000";
  in.volume = 100;
  std::vector<HeaderText> texts = HeaderTexts(in);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, "100");
  EXPECT_EQ(texts[2].text, " +0");

  // Rows but no movie: the title, both locators empty, no time.
  in.playlistRows = 1;
  in.playerHasMovie = false;
  texts = HeaderTexts(in);
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[0].text, "Gone");
  EXPECT_EQ(texts[1].text, "");
  EXPECT_EQ(texts[2].text, "");
  EXPECT_EQ(texts[3].text, "100");
}

TEST(HeaderReadouts, SystemVolumeArithmetic) {
  const struct {
    bool muted;
    double volume;
    int slider;
  } reads[] = {
      {false, 0.756, 75}, {false, 1.0, 100}, {false, 0.0, 0}, {true, 0.8, 0},
      {false, 0.57, 57},  {false, 0.29, 29}, {false, 0.999, 99},
  };
  for (const auto& r : reads) EXPECT_EQ(SliderValueForSystemVolume(r.muted, r.volume), r.slider) << r.volume;
  EXPECT_DOUBLE_EQ(SystemVolumeForSliderValue(37), 0.37);
  EXPECT_DOUBLE_EQ(SystemVolumeForSliderValue(100), 1.0);
  // Every percent the slider writes reads back as itself.
  for (int v = 0; v <= 100; ++v) EXPECT_EQ(SliderValueForSystemVolume(false, SystemVolumeForSliderValue(v)), v);
}

TEST(HeaderReadouts, TunedRates) {
  const struct {
    int song, global;
    double rate;
  } cases[] = {{0, 0, 1.0}, {20, 20, 1.12}, {-20, -20, 0.88}, {5, -2, 1.009}, {0, 1, 1.003}};
  for (const auto& c : cases) EXPECT_NEAR(TunedRate(c.song, c.global), c.rate, 1e-12) << c.song << " " << c.global;
  EXPECT_EQ(TunedRate(0, 0), 1.0);
}

TEST(HeaderReadouts, TuningRowIsThePlayingRowDuringAShow) {
  const struct {
    bool show;
    int playing, selected, rows, expected;
  } cases[] = {
      {false, -2, 3, 5, 3}, {true, 1, 2, 5, 1}, {false, 1, -1, 5, -1},
      {true, -2, 2, 5, -1}, {false, -2, 5, 5, -1}, {true, 4, 0, 5, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TuningRow(c.show, c.playing, c.selected, c.rows), c.expected) << c.show << " " << c.playing << " " << c.selected;
}

TEST(HeaderReadouts, LocatorRules) {
  const double length = 200;
  // Left after the right one: the right one goes to the end of the song.
  EXPECT_EQ(SetLeftLocator({10, 50}, 80, length), (Locators{80, 200}));
  EXPECT_EQ(SetLeftLocator({10, 50}, 30, length), (Locators{30, 50}));
  EXPECT_EQ(SetLeftLocator({10, 50}, 50, length), (Locators{50, 50}));  // equal: nothing more
  // Right before the left one: the left one goes to 0.
  EXPECT_EQ(SetRightLocator({40, 90}, 20), (Locators{0, 20}));
  EXPECT_EQ(SetRightLocator({40, 90}, 60), (Locators{40, 60}));
  EXPECT_EQ(SetRightLocator({40, 90}, 40), (Locators{40, 40}));
}

TEST(HeaderReadouts, TuningLoopMenuItems) {
  const QStringList first{"Set Left Locator", "Set Right Locator", "Go to Left Locator", "Go to Right Locator"};
  EXPECT_EQ(TuningLoopMenuItems(false), first + QStringList{"Play Tuning Loop"});
  EXPECT_EQ(TuningLoopMenuItems(true), first + QStringList{"Stop Tuning Loop"});
}

TEST(HeaderReadouts, PopupSitsCentredOnTheButton) {
  // 100 + 278 + 21 - 22.5 = 376.5: the fraction is dropped.
  EXPECT_EQ(PopupOrigin(QPoint(100, 50), QRect(278, 535, 42, 22), QSize(45, 152)), QPoint(376, 50 + 535 - 152));
  EXPECT_EQ(PopupOrigin(QPoint(0, 0), QRect(319, 535, 42, 22), QSize(51, 152)), QPoint(314, 383));
}

TEST(HeaderReadouts, MenuStatesOfTheToneAndTheLoop) {
  Main app;
  const auto allTrue = [&app] {
    for (bool Main::*s : {&Main::AddToPlaylistMenuState, &Main::RemoveFromPlaylistMenuState, &Main::EditLyricsMenuState,
                          &Main::AddLightshowMenuState, &Main::DeleteLightshowMenuState, &Main::AddMIDIEventsMenuState,
                          &Main::DeleteMIDIEventsMenuState, &Main::BuildMIDIEventsMenuState, &Main::FullScreenMenuState,
                          &Main::FileSaveMenuState, &Main::OpenRecentArrayMenuState, &Main::NewMenuState,
                          &Main::UpdateCheckMenuState})
      app.*s = true;
  };

  // The tone's start leaves the save item and the recent list alone.
  allTrue();
  ApplyTunerMenuStates(app, TunerPhase::ToneStarts, {});
  EXPECT_FALSE(app.AddToPlaylistMenuState);
  EXPECT_FALSE(app.FullScreenMenuState);
  EXPECT_FALSE(app.NewMenuState);
  EXPECT_FALSE(app.UpdateCheckMenuState);
  EXPECT_TRUE(app.FileSaveMenuState);
  EXPECT_TRUE(app.OpenRecentArrayMenuState);

  // The loop's start leaves full screen alone and turns the save item off.
  allTrue();
  ApplyTunerMenuStates(app, TunerPhase::LoopStarts, {});
  EXPECT_TRUE(app.FullScreenMenuState);
  EXPECT_FALSE(app.FileSaveMenuState);
  EXPECT_FALSE(app.OpenRecentArrayMenuState);
  EXPECT_FALSE(app.DeleteLightshowMenuState);

  // The tone's end without a row: row commands off, the MIDI events trio kept.
  ApplyTunerMenuStates(app, TunerPhase::ToneEnds, {false, "", "", "", true});
  EXPECT_FALSE(app.RemoveFromPlaylistMenuState);
  EXPECT_FALSE(app.AddLightshowMenuState);
  EXPECT_FALSE(app.AddMIDIEventsMenuState);  // as the loop's start left it
  EXPECT_TRUE(app.FileSaveMenuState);
  EXPECT_TRUE(app.FullScreenMenuState);
  EXPECT_TRUE(app.AddToPlaylistMenuState);

  // With a row that has a light show but no MIDI events.
  ApplyTunerMenuStates(app, TunerPhase::ToneEnds, {true, "show.lsh", "", "", false});
  EXPECT_TRUE(app.RemoveFromPlaylistMenuState);
  EXPECT_FALSE(app.AddLightshowMenuState);
  EXPECT_TRUE(app.DeleteLightshowMenuState);
  EXPECT_TRUE(app.AddMIDIEventsMenuState);
  EXPECT_FALSE(app.DeleteMIDIEventsMenuState);
  EXPECT_TRUE(app.AddHotkeysMenuState);
  EXPECT_FALSE(app.FileSaveMenuState);

  // The loop's end sets only the one of each pair that the cell selects.
  ApplyTunerMenuStates(app, TunerPhase::LoopStarts, {});
  ApplyTunerMenuStates(app, TunerPhase::LoopEnds, {true, "", "events.mev", "", true});
  EXPECT_TRUE(app.AddLightshowMenuState);
  EXPECT_FALSE(app.DeleteLightshowMenuState);
  EXPECT_FALSE(app.AddMIDIEventsMenuState);
  EXPECT_TRUE(app.DeleteMIDIEventsMenuState);
  EXPECT_TRUE(app.RemoveFromPlaylistMenuState);
  EXPECT_TRUE(app.FileSaveMenuState);
  EXPECT_TRUE(app.OpenRecentArrayMenuState);
}

// A move of the global tuning: both players take the rate of the song that
// sounds (the playing row in a show, the selected one outside it) with its
// own tuning, only while the song player holds a song and the row exists;
// the MIDI song destination takes it up only during a show.
TEST(HeaderReadouts, TheGlobalTuningRetunesTheSongThatSoundsAndTheMIDIDestinationInAShow) {
  const QString tunings[] = {"-3", "4", "0"};
  const struct {
    const char* name;
    bool running;
    int playing, selected;
    bool hasMovie, destination;
    GlobalTuningChange change;
  } cases[] = {
      {"idle, the selected row", false, -2, 1, true, false, {true, 1.018, false}},
      {"idle, no song in the player", false, -2, 1, false, false, {false, 1.0, false}},
      {"idle, no row selected", false, -2, -1, true, false, {false, 1.0, false}},
      {"idle, a MIDI destination", false, -2, 1, true, true, {true, 1.018, false}},
      {"a show: the playing row, not the next", true, 0, 1, true, false, {true, 0.997, false}},
      {"a show on a MIDI destination", true, 0, 1, true, true, {true, 0.997, true}},
      {"a show whose row is gone", true, 5, 1, true, false, {false, 1.0, false}},
      {"a show with no row playing", true, -2, 1, true, true, {false, 1.0, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalTuningInputs in;
    in.global = 2;
    in.showIsRunning = c.running;
    in.playingRow = c.playing;
    in.selectedRow = c.selected;
    in.rowCount = 3;
    in.playerHasMovie = c.hasMovie;
    in.midiDestination = c.destination;
    in.tuningCellOf = [&](int row) { return tunings[row]; };
    const GlobalTuningChange change = GlobalTuningChangeOf(in);
    EXPECT_EQ(change.setRate, c.change.setRate);
    if (c.change.setRate) {
      EXPECT_NEAR(change.rate, c.change.rate, 1e-9);
    }
    EXPECT_EQ(change.retransposeMIDI, c.change.retransposeMIDI);
  }
}

// The header's inputs: the loaded song's title and locators, and the time
// readout asked for only while it is shown (songs in the playlist and a song
// in the player), since it is made anew at each repaint.
TEST(HeaderReadouts, TheHeaderAsksForTheTimeOnlyWhileItShowsIt) {
  const struct {
    int rows;
    bool movie;
    bool asked;
  } cases[] = {{3, true, true}, {3, false, false}, {0, true, false}, {0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows * 10 + c.movie);
    int asked = 0;
    const HeaderView view{c.rows, c.movie, 57, -3, true, [&] {
                            ++asked;
                            return QStringLiteral("01:02");
                          }};
    const HeaderInputs in = HeaderInputsOf(view, QStringLiteral("Song"), 1.5, 9.25);
    EXPECT_EQ(asked, c.asked ? 1 : 0);
    EXPECT_EQ(in.timeText, c.asked ? QStringLiteral("01:02") : QString());
    EXPECT_EQ(in.title, QStringLiteral("Song"));
    EXPECT_DOUBLE_EQ(in.leftLocator, 1.5);
    EXPECT_DOUBLE_EQ(in.rightLocator, 9.25);
    EXPECT_EQ(in.playlistRows, c.rows);
    EXPECT_EQ(in.playerHasMovie, c.movie);
    EXPECT_EQ(in.volume, 57);
    EXPECT_EQ(in.tuning, -3);
    EXPECT_TRUE(in.narrowHeader);
  }
}
