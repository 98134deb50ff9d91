/*
 * Pins down what the readouts of the main window say and show, in two layers. The first tests feed
 * hand-built PlayState values, tables and numbers to the ShellRules functions, which need no
 * window, and compare the results with worked-out values. The later tests run on the Readouts
 * fixture, which builds a real RunWindow with its two slider pop-ups, and look at the texts,
 * pictures and single pixels that come out. Some of them also set flags in GlobalMethods, which
 * belong to the whole process and not to the window. The expected sums in both layers follow one
 * rule: which playlist rows count depends on the selection and on whether a show runs.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSlider>
#include <functional>

#include "app/GlobalState.h"
#include "app/ShowSettings.h"
#include "app/util/TextRoutines.h"
#include "engine/ui/SongVolumePopups.h"
#include "engine/ShowEngine.h"
#include "platform/CellTable.h"
#include "platform/ColumnSum.h"
#include "platform/NumberText.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/TestSupport.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"
#include "ui/mainwindow/ShellRules.h"

using ShellRules::PlayerFacts;
using ShellRules::PlayState;

namespace {

// The leading true marks a player that holds a movie. kNoMovie is a default PlayerFacts, which the
// cases use for a player without one.
PlayerFacts Movie(double position, double duration) { return {true, position, duration}; }
const PlayerFacts kNoMovie{};

// The defaults let a case name just what differs from one plain player. The arguments are
// positional, so the MIDI case has to spell out the looper and both flags before its own true.
PlayState State(PlayerFacts main, PlayerFacts looper = kNoMovie, bool secondary = false, bool wait = false,
                bool midi = false) {
  PlayState s;
  s.main = main;
  s.looper = looper;
  s.playingSecondary = secondary;
  s.loopEndWait = wait;
  s.midiIsPlaying = midi;
  return s;
}

}  // namespace

TEST(HeaderTime, TextByPlayerStateAndDirection) {
  // `up` is the text with the second argument of TimeDisplay false, `down` with it true. Down is
  // what remains and stops at zero: 200 - 61.5 gives 138.5, shown as 00:02:18:500, while position
  // 201 of 200 still counts up to 00:03:21:000. While a pass is waited for, the remaining time
  // matches the other player: 100 - 10 = 90 when the second one plays, 90 - 30 = 60 when the first
  // does. Milliseconds are cut, not rounded: 4000 - 3725.0004 leaves 274.9996, shown as
  // 00:04:34:999.
  struct Case {
    const char* name;
    PlayState state;
    QString up, down;
  } cases[] = {
      {"no song loaded", State(kNoMovie), "", ""},
      {"song at its start", State(Movie(0, 185.25)), "00:00:00:000", "00:03:05:250"},
      {"song playing", State(Movie(61.5, 200)), "00:01:01:500", "00:02:18:500"},
      {"position past the end", State(Movie(201, 200)), "00:03:21:000", "00:00:00:000"},
      {"loop on the second player", State(Movie(10, 100), Movie(30, 90), true), "00:00:30:000",
       "00:01:00:000"},
      {"second player, waiting for the pass", State(Movie(10, 100), Movie(30, 90), true, true),
       "00:00:30:000", "00:01:30:000"},
      {"first player, waiting for the pass", State(Movie(10, 100), Movie(30, 90), false, true),
       "00:00:10:000", "00:01:00:000"},
      {"second player holds no movie", State(Movie(10, 100), kNoMovie, true), "", ""},
      {"MIDI to an external destination", State(Movie(42, 100), kNoMovie, false, false, true), "00:00:42:000",
       "00:00:42:000"},
      {"an hour in", State(Movie(3725.0004, 4000)), "01:02:05:000", "00:04:34:999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShellRules::TimeDisplay(c.state, false), c.up) << c.name;
    EXPECT_EQ(ShellRules::TimeDisplay(c.state, true), c.down) << c.name;
  }
}

TEST(TimeRemaining, SumOfTheSongsStillToCome) {
  platform::CellTable rows(PlaylistRow::ColumnCount);
  // The blank length and the one that is no number count as 0, so the whole column adds up to 100
  // + 50.5 + 30 = 180.5.
  for (const char* length : {"100", "", "50.5", "abc", "30"}) {
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::SongLength] = length;
    rows.AddRow(cells);
  }
  platform::ColumnSum lengths(PlaylistRow::SongLength);
  // Without a show the sum starts one row below the selection, with a show at the selection
  // itself. Row 2 shows the difference: 0 + 30 = 30 without, 50.5 + 0 + 30 = 80.5 with.
  struct Case {
    int selected;
    bool show;
    double sum;
  } cases[] = {
      {-1, false, 180.5},  // nothing selected: every row
      {0, false, 80.5},    // the rows after the loaded song
      {2, false, 30},
      {4, false, 0},       // the last row: nothing after it
      {-1, true, 0},       // a show with nothing selected
      {2, true, 80.5},     // the selected row is the next song: counted
      {0, true, 180.5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ShellRules::LengthOfNextSongs(rows, lengths, c.selected, c.show), c.sum)
        << c.selected << " show " << c.show;
  // The ColumnSum that has just served the five rows is now asked about another table. A total
  // held over from the first one would appear here as 180.5.
  platform::CellTable empty(PlaylistRow::ColumnCount);
  EXPECT_DOUBLE_EQ(ShellRules::LengthOfNextSongs(empty, lengths, -1, false), 0);
}

TEST(TimeRemaining, TotalByState) {
  // `next` is handed in as the sum of the coming songs, and the rest of the playing movie is added
  // to it: 200 + (100 - 10) = 290. Nothing is added without a show when no row is selected, since
  // `next` then holds every row already. On the second player its own rest counts, 100 + (50 - 20)
  // = 130, but MIDI to an external destination goes by the main player even then: 100 + (100 - 25)
  // = 175. An empty playlist gives 0 although a movie is loaded.
  struct Case {
    const char* name;
    PlayState state;
    int rows, selected;
    bool show;
    double next, total;
  } cases[] = {
      {"empty playlist", State(Movie(10, 100)), 0, -1, false, 0, 0},
      {"no show, row selected", State(Movie(10, 100)), 4, 1, false, 200, 290},
      {"no show, nothing selected: the loaded song is not added", State(Movie(10, 100)), 4, -1, false, 300, 300},
      {"no show, last row selected", State(Movie(10, 100)), 4, 3, false, 0, 90},
      {"show running, next song selected", State(Movie(60, 100)), 4, 2, true, 120, 160},
      {"show running, nothing selected", State(Movie(60, 100)), 4, -1, true, 0, 40},
      {"no movie loaded", State(kNoMovie), 4, 1, false, 200, 200},
      {"loop ending on the second player", State(Movie(10, 100), Movie(20, 50), true), 4, 1, true, 100, 130},
      {"MIDI song to an external destination", State(Movie(25, 100), Movie(20, 50), true, false, true), 4, 1, true,
       100, 175},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ShellRules::TimeRemaining(c.state, c.rows, c.selected, c.show, c.next), c.total) << c.name;
}

TEST(TimeRemaining, ReadoutNeedsBothSettingsAndAWidePlaylist) {
  // 450 and 449 stand on the two sides of the limit, which is inclusive. The rows of width 900
  // show that no width makes up for a setting that is off.
  struct Case {
    bool validity, show;
    int width;
    bool drawn;
  } cases[] = {
      {true, true, 450, true}, {true, true, 449, false}, {false, true, 900, false},
      {true, false, 900, false}, {false, false, 900, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShellRules::ShowsTimeRemainingReadout(c.validity, c.show, c.width), c.drawn)
        << c.validity << c.show << " " << c.width;
}

TEST(SongButtonReadouts, VolumeAndTuningTexts) {
  // The slider runs against the number shown: the text is 100 minus its value, so 15 reads 85.
  // Values other than 100 get a leading blank, and a disabled button yields a single blank instead
  // of an empty text.
  struct Case {
    int volumeSlider;
    bool enabled;
    QString text;
  } volume[] = {
      {0, true, "100"}, {15, true, " 85"}, {95, true, " 5"}, {100, true, " 0"}, {30, false, " "},
  };
  for (const Case& c : volume)
    EXPECT_EQ(ShellRules::VolumeReadoutText(c.volumeSlider, c.enabled), c.text) << c.volumeSlider;
  // Here the volumeSlider field carries the value of the tuning slider. The sign is turned round,
  // so -3 reads +3, and zero gets a blank where the sign would stand.
  Case tuning[] = {
      {-3, true, "+3"}, {2, true, "-2"}, {0, true, " 0"}, {-20, true, "+20"}, {5, false, " "},
  };
  for (const Case& c : tuning)
    EXPECT_EQ(ShellRules::TuningReadoutText(c.volumeSlider, c.enabled), c.text) << c.volumeSlider;
}

TEST(SongButtonReadouts, RatingRowAndPlace) {
  // Ratings outside 0 to 5 are clamped to the nearer end, so -3 uses row 0 and 9 uses row 5.
  const std::pair<int, int> rows[] = {{-3, 0}, {0, 0}, {3, 3}, {5, 5}, {9, 5}};
  for (const auto& [rating, row] : rows) EXPECT_EQ(ShellRules::RatingRow(rating), row) << rating;
  // The 68 x 11 strip of stars is centred with whole-number division: (100 - 68) / 2 = 16 and (24
  // - 11) / 2 = 6, the half pixel dropped. A cell of just that size puts it at the origin.
  EXPECT_EQ(ShellRules::RatingOrigin(100, 24), QPoint(16, 6));
  EXPECT_EQ(ShellRules::RatingOrigin(68, 11), QPoint(0, 0));
}

TEST(SongButtonReadouts, DarkArtworkGetsLightInk) {
  QImage dark(24, 22, QImage::Format_ARGB32);
  dark.fill(QColor(0x30, 0x30, 0x30));
  QImage light(24, 22, QImage::Format_ARGB32);
  light.fill(QColor(0xD0, 0xD0, 0xD0));
  // The designed ink is itself a dark grey, close to the dark artwork (0x4A on 0x30). Over that
  // artwork the test asks just for an ink brighter than 200, without fixing the colour; over light
  // artwork the designed ink must come back unchanged.
  const QColor designed(0x4A, 0x4A, 0x4A);
  EXPECT_GT(qGray(ShellRules::ReadableInk(designed, dark, dark.rect()).rgb()), 200);
  EXPECT_EQ(ShellRules::ReadableInk(designed, light, light.rect()), designed);
}

namespace {

// Gives each test a RunWindow of its own. The window has to exist before the pop-ups, which take
// it as an argument, and the tests set the volume through the Slider1 of the pop-up made here.
class Readouts : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<RunWindow>();
    window->VolumeControlWindow = new VolumeSliderPopupWindow(window.get());
    window->TuningControlWindow = new TunerSliderPopupWindow(window.get());
  }
  void TearDown() override { window.reset(); }
  // Appends one row for each length and fills the other columns with empty cells, because the
  // length has to land at the index PlaylistRow::SongLength. The rows go through the list of the
  // window, so its readouts count them.
  void AddSongs(const QStringList& lengths) {
    for (const QString& length : lengths) {
      QStringList cells;
      for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
      cells[PlaylistRow::SongLength] = length;
      window->Playlist->AddRow(cells);
    }
  }
  std::unique_ptr<RunWindow> window;
};

// Converts to the format the readout pictures are compared in, so that equal colours give equal
// numbers.
QRgb Pixel(const QPixmap& p, int x, int y) { return p.toImage().convertToFormat(QImage::Format_ARGB32).pixel(x, y); }

}  // namespace

TEST_F(Readouts, NoSongLoadedShowsNoTime) {
  for (bool reversed : {false, true}) {
    window->TimeCounterReversed = reversed;
    EXPECT_EQ(window->GetTimeDisplay(), "");
  }
}

TEST_F(Readouts, OverlaysOfTheVolumeReadoutByButtonState) {
  // The column of the slice that the readout shows at its left edge.
  const int x = 1, y = 20;  // below the text
  // The readout is a slice of the button picture that begins 18 pixels in: its column 1 is column
  // 19 of the picture.
  const QRgb background = Pixel(Pictures::Get("VolumeButtonBackgroundImage"), 18 + x, y);
  const QRgb inactive = Pixel(Pictures::Get("VolumeButtonInactiveImage"), 18 + x, y);
  const QRgb pushed = Pixel(Pictures::Get("VolumeButtonPushedImage"), 18 + x, y);
  // The cases below can tell the overlays apart only if the plain background differs from both
  // others at this very pixel.
  ASSERT_NE(background, inactive);
  ASSERT_NE(background, pushed);
  // Pressed wins over disabled: the last case has both and still expects the pushed picture.
  struct Case {
    bool enabled, pressed;
    QRgb expected;
  } cases[] = {{true, false, background}, {false, false, inactive}, {true, true, pushed}, {false, true, pushed}};
  for (const Case& c : cases) {
    window->VolumeSliderButton->setEnabled(c.enabled);
    window->VolumeSliderButton->Pressed = c.pressed;
    const QImage readout = window->VolumeReadoutPicture().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(readout.size(), QSize(24, 22));
    EXPECT_EQ(readout.pixel(x, y), c.expected) << c.enabled << c.pressed;
  }
}

TEST_F(Readouts, VolumeReadoutDrawsTheSlidersNumber) {
  window->VolumeSliderButton->setEnabled(true);
  window->VolumeControlWindow->Slider1->setValue(0);
  const QImage hundred = window->VolumeReadoutPicture();
  window->VolumeControlWindow->Slider1->setValue(15);
  const QImage eightyFive = window->VolumeReadoutPicture();
  EXPECT_NE(hundred, eightyFive);
  window->VolumeSliderButton->setEnabled(false);
  window->VolumeControlWindow->Slider1->setValue(0);
  const QImage disabledA = window->VolumeReadoutPicture();
  window->VolumeControlWindow->Slider1->setValue(50);
  // A disabled button shows no number, whatever the slider holds.
  EXPECT_EQ(window->VolumeReadoutPicture(), disabledA);
}

TEST_F(Readouts, ToolbarReadoutAppearsFromFourHundredFiftyPixels) {
  GlobalMethods::FileValidityCheck = true;
  GlobalMethods::ShowTimeRemaining = true;
  AddSongs({"60", "120"});
  // The width is set as a plain number and the picture size stays 418 x 22, so the two pictures
  // can differ only through the limit of 450.
  window->PlayListWidth = 449;
  const QImage without = window->TimeRemainingPicture(418, 22);
  window->PlayListWidth = 450;
  const QImage with = window->TimeRemainingPicture(418, 22);
  ASSERT_EQ(without.size(), with.size());
  // Only the readout's segment, the last 191 pixels, changes.
  EXPECT_EQ(without.copy(0, 0, 418 - 191, 22), with.copy(0, 0, 418 - 191, 22));
  // Stays inside the segment, which begins at 418 - 191 = 227: the compared strip runs from 232 up
  // to 412 and leaves out a few pixels at each end.
  EXPECT_NE(without.copy(418 - 186, 0, 180, 22), with.copy(418 - 186, 0, 180, 22));
  // Computed on every paint, drawn or not: nothing selected, all rows.
  EXPECT_DOUBLE_EQ(window->TimeInNextSongs, 180);
}

TEST_F(Readouts, ReadoutShowsTheTotalOfTheSet) {
  GlobalMethods::FileValidityCheck = true;
  window->PlayListWidth = 682;
  AddSongs({"60", "120"});
  const QImage allRows = window->TimeRemainingPicture(418, 22);
  window->Playlist->SetListIndex(0);
  const QImage afterFirst = window->TimeRemainingPicture(418, 22);
  // TimeInNextSongs is filled in by the painting, so it is read after the picture has been made.
  // With row 0 selected and no show, row 1 alone is left.
  EXPECT_DOUBLE_EQ(window->TimeInNextSongs, 120);
  EXPECT_NE(allRows, afterFirst);  // 00:03:00:000 against 00:02:00:000
}

// The readout as the musician reads it, against the plain sum of the lengths
// still to come, after each kind of change of the playlist: the sum it shows
// is kept between changes and must never lag one.
TEST_F(Readouts, ReadoutTextFollowsEveryChangeOfThePlaylist) {
  AddSongs({"183.4", "241.07", "", "95.5", "300"});
  platform::ListBox& list = *window->Playlist;
  // Works the text out anew from the cells at each call, with nothing kept between calls. It asks
  // the list for its selection, so it holds however an edit moves that. The check for a show
  // without a selection is needed because the loop would otherwise start at row -1.
  const auto expected = [&] {
    const int selected = list.ListIndex();
    const bool show = window->ShowIsRunning;
    double sum = 0;
    if (!(show && selected == -1))
      for (int row = show ? selected : selected + 1; row < list.ListCount(); ++row)
        sum += platform::Val(list.Cell(row, PlaylistRow::SongLength));
    return QStringLiteral("Time Remaining: ") + GlobalMethods::TimeCode(sum);
  };
  // The edits build on each other and must stay in this order. The five songs become seven through
  // the added and the inserted one, which is what makes rows 5 and 6 exist for the later steps.
  struct Edit {
    const char* name;
    std::function<void()> apply;
  } edits[] = {
      {"nothing selected", [] {}},
      {"the first song selected", [&] { list.SetListIndex(0); }},
      {"the selection moved down", [&] { list.SetListIndex(3); }},
      {"a song added", [&] { AddSongs({"61.25"}); }},
      {"a song put above the selection", [&] {
         QStringList cells;
         for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
         cells[PlaylistRow::SongLength] = "17";
         list.InsertRow(1, cells);
       }},
      {"a length below the selection changed", [&] { list.SetCell(list.ListCount() - 1, PlaylistRow::SongLength, "62"); }},
      {"a song counted played", [&] { list.SetCell(5, PlaylistRow::Count, "1"); }},
      {"songs moved above the selection", [&] { list.Table().MoveRows({5, 6}, 0); }},
      {"songs moved below it", [&] { list.Table().MoveRows({0}, list.ListCount() - 1); }},
      {"sorted on the length", [&] {
         // Sort takes no column, so the column has to be chosen first.
         list.SetSortedColumn(PlaylistRow::SongLength);
         list.Sort();
       }},
      {"a show started", [&] { window->Show.Start(StartReason::Play); }},
      {"the next song chosen during it", [&] { list.SetListIndex(1); }},
      {"the selection cleared during it", [&] { list.SetListIndex(-1); }},
      {"the show stopped", [&] { window->Show.Stop(StopReason::User); }},
      {"the selected song removed", [&] {
         // An earlier step cleared the selection, and RemoveFromPlaylist is given no row, so one
         // is selected first.
         list.SetListIndex(2);
         window->RemoveFromPlaylist();
       }},
      {"every song removed", [&] { list.DeleteAllRows(); }},
      {"a new set", [&] { AddSongs({"10", "20"}); }},
  };
  // The text is read after each single edit. That makes the window form its sum before the next
  // change, so a sum that is not renewed shows up at the edit that made it stale.
  for (const Edit& edit : edits) {
    edit.apply();
    EXPECT_EQ(window->TimeRemainingText(), expected()) << edit.name;
  }
}

TEST_F(Readouts, ZeroWidthFillerComputesNothing) {
  AddSongs({"60", "120"});
  // A marker that no computation here would give: the two rows add up to 180, so a 7 afterwards
  // shows that the sum was not touched.
  window->TimeInNextSongs = 7;
  window->PlaylistToolbarFiller->resize(0, 22);
  QImage target(10, 10, QImage::Format_ARGB32);
  target.fill(Qt::black);
  QPainter g(&target);
  window->PaintTimeRemaining(g);
  // Ends the painting before the image is read.
  g.end();
  EXPECT_DOUBLE_EQ(window->TimeInNextSongs, 7);
  EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(Readouts, RatingStarsStandCentredInTheCell) {
  // A rating of 8 draws like 5 and -2 like 0. Looking at the first and the last place is enough to
  // tell none, some and all five stars apart.
  struct Case {
    int rating;
    bool starAtFirstPlace;  // the first star is drawn
    bool starAtLastPlace;
  } cases[] = {{0, false, false}, {1, true, false}, {5, true, true}, {8, true, true}, {-2, false, false}};
  for (const Case& c : cases) {
    QImage cell(100, 24, QImage::Format_ARGB32);
    cell.fill(Qt::black);
    QPainter g(&cell);
    window->DrawRating(g, cell.size(), c.rating, true);  // white stars
    g.end();
    // The first star's centre is at 16 + 7, 6 + 5; the fifth at 16 + 61.
    EXPECT_EQ(qGray(cell.pixel(23, 11)) > 128, c.starAtFirstPlace) << c.rating;
    EXPECT_EQ(qGray(cell.pixel(77, 11)) > 128, c.starAtLastPlace) << c.rating;
    // Nothing outside the 68 x 11 area.
    EXPECT_EQ(cell.pixel(15, 11), qRgb(0, 0, 0)) << c.rating;
    // The stars fill rows 6 to 16 of the cell, so row 18 lies just below them, as column 15 above
    // lies just left of them.
    EXPECT_EQ(cell.pixel(50, 18), qRgb(0, 0, 0)) << c.rating;
  }
}

TEST_F(Readouts, ButtonsAndFillerPaintTheirReadouts) {
  window->show();
  window->VolumeSliderButton->setEnabled(true);
  window->TunerSliderButton->setEnabled(true);
  // The number follows the slider on the button itself.
  window->VolumeControlWindow->Slider1->setValue(0);
  const QImage volume100 = window->VolumeSliderButton->grab().toImage();
  // 40 on the slider reads as 60, against the 100 of the picture taken before.
  window->VolumeControlWindow->Slider1->setValue(40);
  window->DrawVolumeSetting();
  EXPECT_NE(window->VolumeSliderButton->grab().toImage(), volume100);
  // While the program quits the volume readout is left out, the tuning one is not.
  const QImage tuningBefore = window->TunerSliderButton->grab().toImage();
  // Both pictures are taken before the flag changes, so that the flag is the one difference from
  // those taken after.
  const QImage volume60 = window->VolumeSliderButton->grab().toImage();
  GlobalMethods::ProgramIsQuitting = true;
  EXPECT_NE(window->VolumeSliderButton->grab().toImage(), volume60);  // no number at all
  EXPECT_EQ(window->TunerSliderButton->grab().toImage(), tuningBefore);
  // The flag is global and would outlast this window, so it is put back before the rest of the
  // test paints.
  GlobalMethods::ProgramIsQuitting = false;

  // The toolbar filler shows the time remaining.
  GlobalMethods::FileValidityCheck = true;
  AddSongs({"60"});
  // The same limit of 450 as in the tests of the picture, here seen through the painting of the
  // filler itself.
  window->PlayListWidth = 449;
  const QImage plain = window->PlaylistToolbarFiller->grab().toImage();
  window->PlayListWidth = 450;
  EXPECT_NE(window->PlaylistToolbarFiller->grab().toImage(), plain);
}
