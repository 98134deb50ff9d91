// A song button's look as numbers: colours per look, readability of every
// title on its body, slice geometry, title size, place and effect copies.
#include <gtest/gtest.h>

#include "playlist/SongButtonLook.h"

namespace {

using namespace SongButtonLook;

TEST(SongButtonLook, EffectAndTitleColoursPerLook) {
  const struct {
    int colour;
    bool playing, selected;
    QRgb effect, title;
    bool outline;
  } cases[] = {
      {0, false, false, 0x22C1B0, 0x01756A, false}, {1, false, false, 0x55A1D1, 0x3E6C8D, false},
      {2, false, false, 0xD1552B, 0x862300, false}, {3, false, false, 0xBC52A9, 0x80297B, false},
      {4, false, false, 0xD1CA25, 0x7E772C, false}, {5, false, false, 0xABABAB, 0x5F5F5F, false},
      {6, false, false, 0x000000, 0x000000, false}, {-1, false, false, 0x000000, 0x000000, false},
      // Playing: the colour index plays no part.
      {2, true, false, 0x808080, 0xFFFFFF, true},   {7, true, false, 0x808080, 0xFFFFFF, true},
      // Selected wins over the colour, playing over selected.
      {0, false, true, 0xFFFFFF, 0x555555, true},   {4, true, true, 0x808080, 0xFFFFFF, true},
  };
  for (const auto& c : cases) {
    const Look look = LookOf(c.colour, c.playing, c.selected);
    const std::string label = std::to_string(c.colour) + (c.playing ? " playing" : "") + (c.selected ? " selected" : "");
    EXPECT_EQ(look.effect.rgb() & 0xFFFFFF, c.effect) << label;
    EXPECT_EQ(look.title.rgb() & 0xFFFFFF, c.title) << label;
    EXPECT_EQ(look.outline, c.outline) << label;
  }
  EXPECT_EQ(LookOf(3, true, false), LookOf(5, true, false));
  // The playing song that is also selected is still the playing song, and
  // the selection still shows.
  const Look both = LookOf(4, true, true);
  EXPECT_EQ(both.body, LookOf(4, true, false).body);
  EXPECT_EQ(both.edge, LookOf(4, false, true).body);
  EXPECT_EQ(RingColour().rgb() & 0xFFFFFF, 0xC1DEFCu);
}

TEST(SongButtonLook, EveryTitleReadsOnItsBodyAndTheStatesStandOut) {
  // A musician must read a title at a glance: normal text contrast (4.5:1)
  // between title and body for every look, and the playing and selected
  // bodies must not pass for any colour's body.
  QList<Look> colours;
  for (int i = -1; i <= 6; ++i) colours << LookOf(i, false, false);
  const Look playing = LookOf(0, true, false);
  const Look selected = LookOf(0, false, true);
  QList<Look> all = colours;
  all << playing << selected;
  for (const Look& look : all)
    EXPECT_GE(Contrast(look.title, look.body), 4.5) << look.body.name().toStdString();
  for (const Look& look : colours) {
    EXPECT_GE(Contrast(playing.body, look.body), 3.0) << look.body.name().toStdString();
    EXPECT_NE(selected.body, look.body);
  }
  EXPECT_GE(Contrast(playing.body, selected.body), 3.0);
  // The six colours are six different bodies.
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j) EXPECT_NE(colours[i + 1].body, colours[j + 1].body) << i << " " << j;
}

TEST(SongButtonLook, ContrastOfKnownPairs) {
  EXPECT_NEAR(Contrast(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(Qt::white, Qt::black), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}

TEST(SongButtonLook, SlicesForButtonSizes) {
  const struct {
    int w, h;
    QRect left, middle, right;
    int transparentFrom;
  } cases[] = {
      // End 8 wide at height 30.
      {100, 30, {0, 0, 8, 30}, {8, 0, 84, 30}, {91, 0, 8, 30}, 98},
      // End 11.2 wide at 42: the middle covers W - 22.4, truncated.
      {100, 42, {0, 0, 11, 42}, {11, 0, 77, 42}, {87, 0, 11, 42}, 98},
      {318, 65, {0, 0, 17, 65}, {17, 0, 283, 65}, {299, 0, 17, 65}, 316},
      // Narrower than two ends: no middle.
      {20, 42, {0, 0, 11, 42}, {11, 0, 0, 42}, {7, 0, 11, 42}, 18},
  };
  for (const auto& c : cases) {
    const Slices s = SliceRects(c.w, c.h);
    EXPECT_EQ(s.left, c.left) << c.w << "x" << c.h;
    EXPECT_EQ(s.middle, c.middle) << c.w << "x" << c.h;
    EXPECT_EQ(s.right, c.right) << c.w << "x" << c.h;
    EXPECT_EQ(TransparentFrom(c.w, c.h), c.transparentFrom) << c.w << "x" << c.h;
  }
}

TEST(SongButtonLook, TextSizeAndRingArc) {
  const struct {
    int h, size, arc;
  } cases[] = {{30, 13, 10}, {42, 18, 14}, {65, 28, 21}, {15, 6, 5}, {200, 86, 66}};
  for (const auto& c : cases) {
    EXPECT_EQ(TextSize(c.h), c.size) << c.h;
    EXPECT_EQ(RingArc(c.h), c.arc) << c.h;
  }
  EXPECT_EQ(RingRect(100, 42), QRect(1, 1, 98, 40));
}

TEST(SongButtonLook, TitleCentredWhenItFitsElseItsBandIs) {
  // W 200, H 30: the band is 200 - 3 x 8 = 176.
  const struct {
    int w, h;
    double textWidth;
    int band;
    double x0;
    bool fits;
  } cases[] = {
      {200, 30, 100.0, 176, 50.0, true},
      {200, 30, 176.7, 176, (200 - 176.7) / 2, true},  // truncates to the band: centred by its real width
      {200, 30, 177.2, 176, 12.0, false},              // one pixel wider: the band is centred
      {200, 30, 900.0, 176, 12.0, false},
      {100, 42, 60.0, 66, 20.0, true},  // 100 - 33.6 = 66.4
      {30, 42, 5.0, -3, 16.5, false},   // no room: nothing fits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AvailableWidth(c.w, c.h), c.band) << c.textWidth;
    const TitleX t = PlaceTitle(c.w, c.h, c.textWidth);
    EXPECT_DOUBLE_EQ(t.x0, c.x0) << c.textWidth;
    EXPECT_EQ(t.fits, c.fits) << c.textWidth;
  }
}

TEST(SongButtonLook, OutlineAndShadowAroundTheTitle) {
  // H 42: u = 1.4; text height 20 puts the reference at 31.
  EXPECT_EQ(TitlePoint(50, 42, 20), QPoint(50, 26));  // 31 - 4.2 = 26.8, truncated
  EXPECT_EQ(EffectPoints(50, 42, 20, false), QList<QPoint>{QPoint(50, 30)});  // 29.6
  const QList<QPoint> outline{{50, 28}, {50, 25}, {49, 27}, {51, 27}, {49, 28}, {51, 28}, {49, 25}, {51, 25}};
  EXPECT_EQ(EffectPoints(50, 42, 20, true), outline);
  // H 30: u = 1, whole numbers; x0 rounded to the nearest.
  EXPECT_EQ(TitlePoint(10.6, 30, 16), QPoint(11, 20));
  const QList<QPoint> outline30{{11, 21}, {11, 19}, {10, 20}, {12, 20}, {10, 21}, {12, 21}, {10, 19}, {12, 19}};
  EXPECT_EQ(EffectPoints(10.6, 30, 16, true), outline30);
  EXPECT_EQ(EffectPoints(10.6, 30, 16, false), QList<QPoint>{QPoint(11, 22)});
}

}  // namespace
