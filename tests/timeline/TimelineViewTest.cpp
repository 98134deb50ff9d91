// The view arithmetic of the timeline editors: time and canvas x, seeking,
// the playhead, the zoom control and table, re-centring, scrolling, the page
// turn and the nudge. The song is 200 s long, its wave picture 32000 wide,
// the canvas 861 wide without margins, as in the editors.
#include <gtest/gtest.h>

#include "timeline/TimelineView.h"

using namespace timeline;

namespace {

TimelineView EditorView(int zoom = 1, int drawStart = 0) {
  TimelineView view;
  view.pictureWidth = 32000;
  view.canvasWidth = 861;
  view.duration = 200;
  view.zoom = zoom;
  view.drawStart = drawStart;
  view.drawEnd = drawStart + 32000 / zoom;
  return view;
}

}  // namespace

TEST(TimelineViewTest, TimeAndCanvasXConvertBothWays) {
  const struct {
    int zoom, drawStart, x;
    double time;  // GetTimeAtXPosition
    double fraction;
  } cases[] = {
      {1, 0, 430, 99.883856, 0.4994192799},
      {4, 8000, 430, 74.970964, 0.3748548},
      {1, 0, 0, 0.0, 0.0},
      {1, 0, 861, 200.0, 1.0},
  };
  for (const auto& c : cases) {
    const TimelineView view = EditorView(c.zoom, c.drawStart);
    EXPECT_NEAR(TimeAtX(view, c.x), c.time, 5e-7) << c.zoom << " at " << c.x;
    ASSERT_TRUE(SeekFraction(view, c.x).has_value());
    EXPECT_NEAR(*SeekFraction(view, c.x), c.fraction, 1e-7);
  }
  // Back from that time: picture x 15981, canvas x 429 for a marker. The
  // playhead of the exact time returns to the clicked column; the player
  // holds its position in ten-thousandths of a second (99.8838 s), whose
  // playhead is drawn at 429.
  const TimelineView whole = EditorView();
  const double time = TimeAtX(whole, 430);
  EXPECT_EQ(XAtTime(whole, time), 429);
  EXPECT_EQ(PointerX(whole, time), 430);
  EXPECT_EQ(PointerX(whole, 99.8838), 429);
  // The marker track is answered to the millisecond.
  EXPECT_DOUBLE_EQ(MarkerTimeAtX(whole, 430), 99.884);
}

TEST(TimelineViewTest, TimesOutsideTheViewGiveXOutsideTheCanvas) {
  const TimelineView view = EditorView(4, 8000);  // 50 s to 100 s in view
  EXPECT_LT(XAtTime(view, 10), 0);
  EXPECT_GT(XAtTime(view, 150), 861);
  // Left of the drawing area a time before the view's start; at the song's
  // start a negative one. The conversion is not clamped ...
  EXPECT_LT(TimeAtX(EditorView(), -10), 0);
  // ... but a click or drag is: beyond the right edge the view's end,
  // beyond the left edge its start.
  EXPECT_DOUBLE_EQ(*SeekFraction(view, 5000), 16000.0 / 32000);
  EXPECT_DOUBLE_EQ(*SeekFraction(view, -40), 8000.0 / 32000);
}

TEST(TimelineViewTest, WithoutASongOrPictureTheConversionsGiveNothing) {
  TimelineView noSong = EditorView();
  noSong.duration = 0;
  EXPECT_EQ(TimeAtX(noSong, 430), 0);
  EXPECT_EQ(XAtTime(noSong, 50), 0);
  EXPECT_FALSE(SeekFraction(noSong, 430).has_value());
  EXPECT_FALSE(PointerX(noSong, 50).has_value());

  TimelineView noPicture;  // loaded song, picture not built: view 0 to 0
  noPicture.canvasWidth = 861;
  noPicture.duration = 200;
  EXPECT_DOUBLE_EQ(TimeAtX(noPicture, 430), 430.0 / 861 * 200);
  EXPECT_EQ(SeekFraction(noPicture, 430), 0.0);  // seeks to the song's start
  EXPECT_FALSE(PointerX(noPicture, 50).has_value());
}

TEST(TimelineViewTest, PlayheadOutsideTheViewIsNotDrawn) {
  const TimelineView view = EditorView(4, 8000);
  EXPECT_FALSE(PointerX(view, 49.0).has_value());
  EXPECT_FALSE(PointerX(view, 101.0).has_value());
  // Exactly at the view's end: canvas x 861, just right of the canvas.
  EXPECT_EQ(PointerX(view, 100.0), 861);
  EXPECT_EQ(PointerX(view, 50.0), 0);
}

TEST(TimelineViewTest, ZoomControlIsFivePartsOfItsWidth) {
  const struct {
    int x, y;
    std::optional<int> level;
  } cases[] = {
      {0, 5, 1},  {11, 5, 1},  {12, 5, 4},  {22, 5, 4},  {23, 5, 8},  {34, 5, 8}, {35, 5, 16},
      {45, 5, 16}, {46, 5, 32}, {56, 5, 32}, {57, 5, 16},  // the right edge keeps the level
      {58, 5, std::nullopt}, {-1, 5, std::nullopt}, {10, 16, std::nullopt},  // outside: nothing
      {10, 15, 1},  // the bottom edge counts as inside
  };
  for (const auto& c : cases) EXPECT_EQ(ZoomLevelAt(c.x, c.y, 57, 15, 16), c.level) << c.x << "," << c.y;
}

TEST(TimelineViewTest, ScrollBarSettingsFollowTheZoomTable) {
  const struct {
    int zoom, viewLength, maximum, lineStep;
  } table[] = {{1, 32000, 0, 32}, {4, 8000, 24000, 29}, {8, 4000, 28000, 25}, {16, 2000, 30000, 17}, {32, 1000, 31000, 1}};
  for (const auto& row : table) {
    const ScrollSettings settings = ScrollFor(32000, row.zoom);
    EXPECT_EQ(settings.maximum, row.maximum) << row.zoom;
    EXPECT_EQ(settings.pageStep, row.viewLength) << row.zoom;
    EXPECT_EQ(settings.lineStep, row.lineStep) << row.zoom;
    const TimelineView zoomed = Zoomed(EditorView(), row.zoom, 0.5);
    EXPECT_EQ(zoomed.drawEnd - zoomed.drawStart, row.viewLength) << row.zoom;
  }
}

TEST(TimelineViewTest, ZoomRecentresOnThePlayheadWithinTheSong) {
  const struct {
    double playhead;  // seconds
    int zoom, start, end;
  } cases[] = {
      {100, 4, 12000, 20000},
      {190, 4, 24000, 32000},  // pushed back from 26400..34400
      {10, 4, 0, 8000},        // pulled in from -2400
      {100, 1, 0, 32000},
      {100, 32, 15500, 16500},
  };
  for (const auto& c : cases) {
    const TimelineView view = Zoomed(EditorView(), c.zoom, c.playhead / 200);
    EXPECT_EQ(view.zoom, c.zoom);
    EXPECT_EQ(view.drawStart, c.start) << c.playhead << " at zoom " << c.zoom;
    EXPECT_EQ(view.drawEnd, c.end) << c.playhead << " at zoom " << c.zoom;
  }
  // Without a picture only the level changes.
  TimelineView noPicture;
  noPicture.duration = 200;
  const TimelineView zoomed = Zoomed(noPicture, 8, 0.5);
  EXPECT_EQ(zoomed.zoom, 8);
  EXPECT_EQ(zoomed.drawStart, 0);
  EXPECT_EQ(zoomed.drawEnd, 0);
}

TEST(TimelineViewTest, ALoadedPictureShowsTheWholeSongAtZoomOne) {
  const struct {
    int width;
    int end;
  } cases[] = {{32000, 32000}, {0, 0}, {-1, 0}};
  for (const auto& c : cases) {
    // Whatever view was there before: zoomed and scrolled.
    const TimelineView view = Loaded(EditorView(8, 4000), c.width);
    EXPECT_EQ(view.zoom, 1) << c.width;
    EXPECT_EQ(view.drawStart, 0) << c.width;
    EXPECT_EQ(view.drawEnd, c.end) << c.width;
    EXPECT_EQ(view.pictureWidth, c.end) << c.width;
    EXPECT_EQ(view.duration, 200) << c.width;
    EXPECT_EQ(view.canvasWidth, 861) << c.width;
  }
}

TEST(TimelineViewTest, ScrollingMovesTheViewWithinTheBarsRange) {
  EXPECT_EQ(Scrolled(EditorView(4), 12000).drawStart, 12000);
  EXPECT_EQ(Scrolled(EditorView(4), 12000).drawEnd, 20000);
  EXPECT_EQ(Scrolled(EditorView(4), 30000).drawStart, 24000);
  EXPECT_EQ(Scrolled(EditorView(4), -5).drawStart, 0);
  EXPECT_EQ(Scrolled(EditorView(1), 100).drawStart, 0);
}

TEST(TimelineViewTest, PlayheadTurnsThePageAtTheRightEdge) {
  const struct {
    int zoom, drawStart;
    double position;
    int x;
    std::optional<int> turnTo;
  } cases[] = {
      {4, 0, 49.9, 859, std::nullopt},
      {4, 0, 50.0, 861, 8000},
      {4, 24000, 199.99, 860, std::nullopt},
      {4, 24000, 200.0, 861, std::nullopt},  // the last page stays
      {4, 8000, 10.0, -688, std::nullopt},   // no page turn to the left
      {1, 0, 200.0, 861, std::nullopt},      // zoom 1: always the whole song
      {32, 30000, 193.75, 861, 31000},       // held at the bar's maximum
  };
  for (const auto& c : cases) {
    const auto step = PlayheadTick(EditorView(c.zoom, c.drawStart), c.position);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->x, c.x) << c.position;
    EXPECT_EQ(step->pageTurnTo, c.turnTo) << c.position;
  }
  TimelineView noPicture = EditorView();
  noPicture.pictureWidth = 0;
  EXPECT_FALSE(PlayheadTick(noPicture, 10).has_value());
}

TEST(TimelineViewTest, NudgeStepShrinksWithTheZoomAndStaysInTheSong) {
  const struct {
    int zoom;
    double step;
  } table[] = {{1, 0.16}, {4, 0.04}, {8, 0.02}, {16, 0.01}, {32, 0.005}};
  for (const auto& row : table) {
    EXPECT_DOUBLE_EQ(NudgeStep(row.zoom), row.step);
    EXPECT_DOUBLE_EQ(*Nudged(EditorView(row.zoom), 10.0, +1), 10.0 + row.step);
  }
  const TimelineView view = EditorView();
  double position = *Nudged(view, 10.0, -1);
  EXPECT_DOUBLE_EQ(position, 9.84);
  position = *Nudged(view, *Nudged(view, position, +1), +1);
  EXPECT_NEAR(position, 10.16, 1e-12);
  EXPECT_EQ(Nudged(view, 0.1, -1), 0.0);
  EXPECT_EQ(Nudged(view, 199.9, +1), 200.0);
  TimelineView noSong = view;
  noSong.duration = 0;
  EXPECT_FALSE(Nudged(noSong, 10.0, +1).has_value());
}

TEST(TimelineViewTest, MillisecondRounding) {
  EXPECT_DOUBLE_EQ(ToMillisecond(12.3456), 12.346);
  EXPECT_DOUBLE_EQ(ToMillisecond(12.3454), 12.345);
  EXPECT_DOUBLE_EQ(ToMillisecond(7.00049), 7.0);
  EXPECT_DOUBLE_EQ(ToMillisecond(7.0006), 7.001);
  EXPECT_DOUBLE_EQ(ToMillisecond(10.0004), 10.0);
}
