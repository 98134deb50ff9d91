// Strip buttons, colour patch, picture slider and on/off switch: event
// sequences per gesture, silent setters, geometry of what they draw.
#include <gtest/gtest.h>

#include <QtTest/qtestmouse.h>

#include "ui/controls/AquaSwitch.h"
#include "ui/controls/ColorPatchButton.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/SuperSlider.h"
#include "ui/controls/ToolbarStripButtons.h"
#include "ui/controls/WindowExtensions.h"

namespace {
const QPixmap& Pic(const char* name) { return Pictures::Get(QString::fromLatin1(name)); }
}  // namespace

// --- toolbar strip buttons -------------------------------------------------

TEST(ToolbarStripButtons, DescriptionMenuButtonActsAtThePressDarkened) {
  DescriptionMenuButton b;
  b.resize(140, 23);
  b.RaiseOpen();
  std::vector<bool> pressedDuringAction;
  // Pressed is sampled inside the callback, so the one-element list proves two things at once: the
  // action ran once for the press and release together, and it ran while the button was still
  // down.
  b.Action = [&] { pressedDuringAction.push_back(b.Pressed); };
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(pressedDuringAction, std::vector<bool>{true});
  EXPECT_FALSE(b.Pressed);
}

// With 30 as the third argument the value starts at 95, and 95 + 30 = 125 leaves 15 free at the
// right of the 140 wide button. With 80 the same sum would give 125 - 80 = 45, left of the 60
// passed in first, so the value starts at 66 instead and its limit is 58. A right cap moves both
// starts 2 to the left.
TEST(ToolbarStripButtons, ValuePlacementFollowsTheLabelAndTheArrow) {
  DescriptionMenuButton b;
  b.resize(140, 23);
  auto p = b.PlaceValue(60, 60.0, 30, 11);
  EXPECT_EQ(p.x, 95);
  p = b.PlaceValue(60, 60.0, 80, 11);
  EXPECT_EQ(p.x, 66);
  EXPECT_EQ(p.limit, 58);
  b.HasRightCap = true;
  EXPECT_EQ(b.PlaceValue(60, 60.0, 30, 11).x, 93);
  EXPECT_EQ(b.PlaceValue(60, 60.0, 80, 11).x, 64);
}

TEST(ToolbarStripButtons, TestIconButtonFlipsValueOnReleaseInside) {
  struct Case {
    QPoint release;
    bool acts;
  };
  // The button covers x 0 to 28 and y 0 to 22, so 29 and 23 are the first positions outside it. A
  // release there must leave both the value and the action count alone.
  for (const Case& c : {Case{{5, 5}, true}, Case{{29, 5}, false}, Case{{5, 23}, false}, Case{{-2, 5}, false}}) {
    // A fresh button per case, because comparing Value with acts counts on a start value of false.
    TestIconButton b;
    b.resize(29, 23);
    int actions = 0;
    bool valueInAction = false;
    b.Action = [&] {
      ++actions;
      // Read inside the action: the flip comes before the call, so a handler can rely on finding
      // the new value.
      valueInAction = b.Value;
    };
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, c.release);
    EXPECT_EQ(actions, c.acts ? 1 : 0);
    EXPECT_EQ(b.Value, c.acts);
    if (c.acts) {
      EXPECT_TRUE(valueInAction);
    }
  }
}

TEST(ToolbarStripButtons, IconPlacementAndOverlays) {
  TestIconButton b;
  b.resize(29, 23);
  QPixmap icon(13, 13);
  icon.fill(QColor(0xff, 0x00, 0x80));
  b.Icon = icon;
  b.IconDx = 1;
  b.IconDy = 1;
  QImage face = b.RenderFace();
  // The 13 x 13 icon is centred and then shifted: (29 - 13) / 2 + 1 = 9 across and (23 - 13) / 2 +
  // 1 = 6 down. So (9, 6) is its top left pixel and (8, 6) still belongs to the face.
  EXPECT_EQ(face.pixelColor(9, 6), QColor(0xff, 0x00, 0x80));
  EXPECT_NE(face.pixelColor(8, 6), QColor(0xff, 0x00, 0x80));
  // This point lies left of the icon, so the three lightness readings compare the face alone.
  const QColor plain = face.pixelColor(2, 12);
  b.Pressed = true;  // darkened, wherever the pointer is
  b.MouseIn = false;
  const QColor pressed = b.RenderFace().pixelColor(2, 12);
  EXPECT_LT(pressed.lightness(), plain.lightness());
  // Pressed goes back first, or its darkening would mix with the lighter look of the disabled
  // face.
  b.Pressed = false;
  b.setEnabled(false);
  const QColor washed = b.RenderFace().pixelColor(2, 12);
  EXPECT_GT(washed.lightness(), plain.lightness());
}

TEST(ToolbarStripButtons, ReturnWhenDoneShowsTheIconOfItsValue) {
  IconButtonToggle b;
  b.resize(310, 23);
  QPixmap unchecked(13, 13), checked(13, 13);
  unchecked.fill(Qt::red);
  checked.fill(Qt::green);
  b.Icon = unchecked;
  b.ToggledIcon = checked;
  // Centred, the icon would start at about 148 in the 310 wide button; the shift of -144 brings it
  // to about 4, so the probe at (6, 8) falls inside it.
  b.IconDx = -144;
  b.IconDy = 1;
  b.Value = true;
  EXPECT_EQ(b.RenderFace().pixelColor(6, 8), QColor(Qt::green));
  // The value starts as true, so one click has to bring back both the false value and the
  // unchecked icon.
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_FALSE(b.Value);
  EXPECT_EQ(b.RenderFace().pixelColor(6, 8), QColor(Qt::red));
}

// --- colour patch ------------------------------------------------------------

TEST(ColorPatchButton, SwatchRingsAndPlace) {
  ColorPatchButton b;
  b.resize(25, 22);
  b.RaiseOpen();
  EXPECT_EQ(b.size(), QSize(25, 22));
  const QImage swatch = b.MakeColorRect();
  EXPECT_EQ(swatch.size(), QSize(13, 10));
  // The 13 x 10 swatch sits centred on the 25 x 22 face, from (6, 6) to (18, 15). Its outermost
  // ring is the colour at 80 percent, the next ring at 90 percent, and from (8, 8) inwards the
  // plain colour shows.
  const QImage face = b.RenderFace();
  EXPECT_EQ(face.pixelColor(6, 6), QColor(0xBA, 0x33, 0x1C));
  EXPECT_EQ(face.pixelColor(7, 7), QColor(0xD1, 0x39, 0x1F));
  EXPECT_EQ(face.pixelColor(8, 8), QColor(0xE9, 0x40, 0x23));
  EXPECT_EQ(face.pixelColor(18, 15), QColor(0xBA, 0x33, 0x1C));
  b.setEnabled(false);  // swatch on the disabled face too
  EXPECT_EQ(b.RenderFace().pixelColor(8, 8), QColor(0xE9, 0x40, 0x23));
}

// Index 15 is the last valid one. The colour is set to black before the bad indexes are tried, so
// falling back to the red start colour would be noticed as well as picking a wrong entry. Index 14
// afterwards shows that a bad index does not block later ones.
TEST(ColorPatchButton, SetByIndexIsSilentAndIgnoresBadIndexes) {
  ColorPatchButton b;
  b.RaiseOpen();
  int events = 0;
  b.MarkerColorChanged = [&](int) { ++events; };
  b.SetColorByColorIndexNumber(15);
  EXPECT_EQ(b.MarkerColor, QColor(0, 0, 0));
  b.SetColorByColorIndexNumber(16);
  b.SetColorByColorIndexNumber(-1);
  EXPECT_EQ(b.MarkerColor, QColor(0, 0, 0));
  b.SetColorByColorIndexNumber(14);
  EXPECT_EQ(b.MarkerColor, QColor(0xFE, 0xFB, 0xFA));
  EXPECT_EQ(events, 0);
}

// ChooseFromMenu stands in for the menu: it returns the chosen index, or nullopt when the menu is
// closed without a choice. The menu is asked for only if the release is inside the 25 x 22 button,
// so x = 25 and y = 22 give no menu at all, while nullopt gives a menu but no event.
TEST(ColorPatchButton, MenuChoiceRaisesMarkerColorChanged) {
  struct Case {
    std::optional<int> choice;
    QPoint release;
    int menus, events;
    QColor after;
  };
  const Case cases[] = {
      {3, {5, 5}, 1, 1, QColor(0x65, 0x9A, 0xA3)},
      {0, {5, 5}, 1, 1, QColor(0xE9, 0x40, 0x23)},  // the colour already shown reports too
      {std::nullopt, {5, 5}, 1, 0, QColor(0xE9, 0x40, 0x23)},
      {3, {25, 5}, 0, 0, QColor(0xE9, 0x40, 0x23)},
      {3, {5, 22}, 0, 0, QColor(0xE9, 0x40, 0x23)},
  };
  for (const Case& c : cases) {
    ColorPatchButton b;
    b.resize(25, 22);
    b.RaiseOpen();
    int menus = 0;
    std::vector<int> events;
    b.ChooseFromMenu = [&] {
      ++menus;
      return c.choice;
    };
    b.MarkerColorChanged = [&](int i) {
      // The new colour must be in place before the event is raised, since a handler may read
      // MarkerColor instead of using the index.
      EXPECT_EQ(b.MarkerColor, ColorPatchButton::ColorOfIndex(i));
      events.push_back(i);
    };
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, c.release);
    EXPECT_EQ(menus, c.menus);
    EXPECT_EQ(int(events.size()), c.events);
    EXPECT_EQ(b.MarkerColor, c.after);
  }
  ColorPatchButton disabled;
  disabled.RaiseOpen();
  disabled.setEnabled(false);
  int menus = 0;
  // The comma counts the call and then hands back index 1, so an opened menu would show in the
  // count.
  disabled.ChooseFromMenu = [&] { return ++menus, std::optional<int>(1); };
  QTest::mouseClick(&disabled, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(menus, 0);
}

// The factor is the share that stays, not the share taken away. 0.9 tells cutting from rounding:
// 233 * 0.9 = 209.7 must give 209 (0xD1) and 64 * 0.9 = 57.6 must give 57 (0x39), where rounding
// would give 210 and 58.
TEST(ColorPatchButton, DarkenDropsFractions) {
  QColor c(0xE9, 0x40, 0x23);
  ColorPatchButton::DarkenColorByPercent(0.8, c);
  EXPECT_EQ(c, QColor(0xBA, 0x33, 0x1C));
  c = QColor(0xE9, 0x40, 0x23);
  ColorPatchButton::DarkenColorByPercent(0.9, c);
  EXPECT_EQ(c, QColor(0xD1, 0x39, 0x1F));
}

// --- picture slider -----------------------------------------------------------

namespace {
// Counts what a slider reports. The callbacks hold the address of the log and of the slider, so
// neither may be copied or moved after Attach, and both must be alive while mouse events are sent.
struct SliderLog {
  std::vector<int> changes;
  int downs = 0, ups = 0;
  void Attach(SuperSlider& s) {
    // The value is read back from the slider at the moment of the report, so a report sent before
    // the value was stored would log the old one.
    s.ValueChanged = [this, &s] { changes.push_back(s.Value()); };
    s.MouseDown = [this] { ++downs; };
    s.MouseUp = [this] { ++ups; };
  }
};

// The range is set before the value, so a value such as -12 arrives when its range already holds.
// Tests attach their log after this call, which keeps the set-up out of the recorded changes.
void MakeSlider(SuperSlider& s, int w, int h, int min, int max, int value, bool smallSize = false) {
  s.resize(w, h);
  s.SetMinimum(min);
  s.SetMaximum(max);
  s.SetValue(value);
  s.small = smallSize;
  s.LiveScroll = true;
  s.RaiseOpen();
}
}  // namespace

TEST(SuperSlider, ValueFromPointerPosition) {
  SuperSlider s;
  MakeSlider(s, 125, 24, 0, 100, 50);
  // Thumb 32 wide: track length 93, half thumb 16.
  struct Case {
    int x, value;
  };
  // The value is (x - 16) / 93 of the range, rounded and held inside it. At x = 62 that is 46 / 93
  // = 49.46, so 49; at 63 it is 47 / 93 = 50.54, so 51. Positions left of 16 or right of 109 give
  // the ends of the range.
  for (const Case& c : {Case{16, 0}, Case{0, 0}, Case{-40, 0}, Case{109, 100}, Case{124, 100}, Case{500, 100},
                        Case{62, 49}, Case{63, 51}}) {
    EXPECT_EQ(s.GetValueFromCoords(c.x, 5), c.value) << c.x;
  }
  SuperSlider tuning;
  MakeSlider(tuning, 125, 24, -20, 20, 0);
  EXPECT_EQ(tuning.GetValueFromCoords(16, 5), -20);
  EXPECT_EQ(tuning.GetValueFromCoords(109, 5), 20);
}

// 100 steps share 93 pixels, so some neighbouring values fall on the same pixel and the way back
// may be off by one. That is why the check allows a difference of 1.
TEST(SuperSlider, ValueAndThumbPositionGoBothWays) {
  SuperSlider s;
  MakeSlider(s, 125, 24, 0, 100, 0);
  for (int v : {0, 25, 50, 75, 100}) {
    s.SetValue(v);
    s.RefreshSlider(true);
    // The thumb's centre maps back to the same value.
    EXPECT_NEAR(s.GetValueFromCoords(s.XPos + 16, 5), v, 1) << v;
  }
  SuperSlider small;
  MakeSlider(small, 60, 18, -12, 12, 0, true);
  small.RefreshSlider(true);
  // The small thumb is 18 wide, which leaves a track of 60 - 18 = 42; zero is the middle of -12 to
  // 12, so the thumb starts at 21.
  EXPECT_EQ(small.XPos, 21);
}

// Both divisors can fail: the range is 0 in the first slider, and the track length is 20 - 32 =
// -12 in the second. In either case the mapping has to answer with the minimum.
TEST(SuperSlider, EmptyRangeDrawsAndMapsWithoutDividingByZero) {
  SuperSlider s;
  MakeSlider(s, 292, 26, 0, 0, 0);
  s.RefreshSlider(true);
  EXPECT_EQ(s.XPos, 0);
  EXPECT_EQ(s.GetValueFromCoords(150, 5), 0);
  SuperSlider tiny;  // no longer than its thumb
  MakeSlider(tiny, 20, 18, 0, 10, 5);
  EXPECT_EQ(tiny.GetValueFromCoords(10, 5), 0);
}

TEST(SuperSlider, PressDragReleaseSequences) {
  {  // press far from the thumb jumps there and reports at once; release adds nothing
    SuperSlider s;
    MakeSlider(s, 125, 24, 0, 100, 0);
    SliderLog log;
    log.Attach(s);
    QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(109, 5));
    EXPECT_TRUE(s.ThumbPressed());
    QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(109, 5));
    EXPECT_EQ(log.changes, std::vector<int>{100});
    EXPECT_EQ(log.downs, 1);
    EXPECT_EQ(log.ups, 1);
    EXPECT_FALSE(s.ThumbPressed());
  }
  {  // press at the current value: nothing to report
    SuperSlider s;
    MakeSlider(s, 125, 24, 0, 100, 0);
    SliderLog log;
    log.Attach(s);
    // x = 16 is the centre of the thumb at value 0, so the pointer maps to the value already
    // reported.
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(16, 5));
    EXPECT_TRUE(log.changes.empty());
  }
  {  // a value written from code is not the reported one: the next step reports it
    SuperSlider s;
    MakeSlider(s, 125, 24, 0, 100, 0);
    SliderLog log;
    log.Attach(s);
    s.SetValue(100);
    EXPECT_TRUE(log.changes.empty());
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(109, 5));
    EXPECT_EQ(log.changes, std::vector<int>{100});
  }
  {  // without live scroll only the release reports
    SuperSlider s;
    MakeSlider(s, 125, 24, 0, 100, 0);
    s.LiveScroll = false;
    SliderLog log;
    log.Attach(s);
    QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(40, 5));
    QTest::mouseMove(&s, QPoint(80, 5));
    EXPECT_TRUE(log.changes.empty());
    QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(80, 5));
    // Only the last position counts: x = 40 would be 26, but x = 80 gives 64 / 93 = 68.8, so 69 is
    // the single entry.
    EXPECT_EQ(log.changes, std::vector<int>{s.GetValueFromCoords(80, 5)});
  }
  {  // abort on drag-out: back to the start value once, again to the pointer on return
    SuperSlider s;
    MakeSlider(s, 125, 24, 0, 100, 20);
    s.AbortOnDragOut = true;
    SliderLog log;
    log.Attach(s);
    // The press jumps to 100. Leaving the 125 wide slider puts 20 back and reports it, the second
    // move outside adds nothing, and x = 16 on return maps to 0. The release at the same place
    // stays silent.
    QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(109, 5));
    QTest::mouseMove(&s, QPoint(200, 5));
    QTest::mouseMove(&s, QPoint(220, 5));
    EXPECT_EQ(s.Value(), 20);
    EXPECT_FALSE(s.ThumbPressed());
    QTest::mouseMove(&s, QPoint(16, 5));
    QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(16, 5));
    EXPECT_EQ(log.changes, (std::vector<int>{100, 20, 0}));
  }
  {  // disabled: Qt delivers no press, the value never changes
    SuperSlider s;
    MakeSlider(s, 125, 24, 0, 100, 0);
    s.setEnabled(false);
    SliderLog log;
    log.Attach(s);
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(109, 5));
    EXPECT_EQ(s.Value(), 0);
    EXPECT_TRUE(log.changes.empty());
  }
}

TEST(SuperSlider, WithoutBackgroundOnlyTrackAndThumbCover) {
  SuperSlider s;
  MakeSlider(s, 125, 24, 0, 100, 0);
  s.RefreshSlider(true);
  const QImage& f = s.Frame();
  // At value 0 the thumb covers x 0 to 31, so x = 60 looks at the bare track and x = 16 at the
  // middle of the thumb.
  EXPECT_EQ(qAlpha(f.pixel(60, 0)), 0);    // above the track
  EXPECT_EQ(qAlpha(f.pixel(60, 10)), 255);  // in the groove
  EXPECT_EQ(qAlpha(f.pixel(16, 10)), 255);  // the thumb
  s.HasBackground = true;
  s.BackgroundImage = Pic("HeaderSliderFillImage");
  s.RefreshSlider(true);
  EXPECT_EQ(qAlpha(s.Frame().pixel(60, 0)), 255);
}

// --- on/off switch --------------------------------------------------------------

TEST(AquaSwitch, EveryClickFlipsAndReports) {
  // The strip holds four frames, each 35 wide: on at 0, on and pressed at 35, off at 70, off and
  // pressed at 105. The first press starts from off and the second from on, hence 105 and then 35.
  // Raising Open also brings the switch from 50 x 30 to its own size of 35 x 19.
  AquaSwitch s;
  s.resize(50, 30);
  s.RaiseOpen();
  EXPECT_EQ(s.size(), QSize(35, 19));
  std::vector<bool> actions;
  std::vector<int> framesWhilePressed;
  s.Action = [&] { actions.push_back(s.Value()); };
  s.MouseDown = [&](int, int) { framesWhilePressed.push_back(s.FrameX()); };
  EXPECT_EQ(s.FrameX(), 70);
  QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(s.FrameX(), 0);
  QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(300, 300));  // released anywhere: flips too
  EXPECT_EQ(actions, (std::vector<bool>{true, false}));
  EXPECT_EQ(framesWhilePressed, (std::vector<int>{105, 35}));
}

// Neither the change to true nor writing the same value again may call Action; only the user's
// clicks do.
TEST(AquaSwitch, WritingValueIsSilent) {
  AquaSwitch s;
  s.RaiseOpen();
  int actions = 0;
  s.Action = [&] { ++actions; };
  s.SetValue(true);
  EXPECT_TRUE(s.Value());
  EXPECT_EQ(s.FrameX(), 0);
  s.SetValue(true);
  EXPECT_EQ(actions, 0);
}

TEST(AquaSwitch, VariationPicksTheStrip) {
  for (int variation : {0, 1, 2}) {
    AquaSwitch s;
    s.Variation = variation;
    s.RaiseOpen();
    // Switched on, the frame starts at 0 of the strip, so the same coordinates can be compared in
    // the drawn switch and in the picture. Variation 2 stands for values other than 1, which get
    // the blue strip.
    s.SetValue(true);
    const QImage shot = s.grab().toImage();
    const QImage strip = Pic(variation == 1 ? "switchgraphite" : "switchblue").toImage();
    EXPECT_EQ(shot.pixel(8, 9), strip.pixel(8, 9)) << variation;
  }
}

// --- window extensions ------------------------------------------------------------

TEST(WindowExtensions, ChangeNothingAboutTheWindow) {
  QWidget shown, hidden;
  shown.show();
  for (QWidget* w : {&shown, &hidden}) {
    // Visibility and geometry are noted before the first call and compared after the last, for a
    // window that is shown and for one that is not, so showing, hiding or moving either one would
    // fail.
    const bool visible = w->isVisible();
    const QRect geometry = w->geometry();
    WindowExtensions::FreezeUpdate(w);
    EXPECT_TRUE(w->updatesEnabled());  // no update is held back
    WindowExtensions::AnimateWindow(w, 200, 0x60002);
    WindowExtensions::AnimateWindow(w, 200, 0x50001);
    WindowExtensions::UnfreezeUpdate(w);
    EXPECT_EQ(w->isVisible(), visible);
    EXPECT_EQ(w->geometry(), geometry);
  }
}
