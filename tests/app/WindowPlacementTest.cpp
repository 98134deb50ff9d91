/*
 * Checks where Place puts a window, given the screens, a remembered place, sizes, the frame, an
 * area to keep clear and a preferred corner. The rectangles passed in and returned exclude the
 * frame, so the tests add kFrame before comparing with screen edges. Two tables of Case rows go
 * through RequestOf, while the cascade test builds its requests itself to list windows already
 * open. Besides the exact rectangle, the loops check general rules such as staying on a screen, so
 * a new row is tested against those as well.
 */
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using WindowPlacement::Corner;
using WindowPlacement::Place;
using WindowPlacement::Request;

namespace {

// A frame of one pixel with a 22-pixel title bar.
const QMargins kFrame(1, 22, 1, 1);
// The frame takes 2 pixels of width and 23 of height, so the largest content here is 1278x697.
// Those numbers return in the rows where a window is cut down to the screen.
const QRect kSmall(0, 0, 1280, 720);
const QRect kLarge(0, 0, 1920, 1080);
// The main window's title bar, menus and header at the top of the small screen.
const QRect kHeader(0, 0, 1280, 150);

// Rectangles are compared as text such as "9,180 650x64", which makes a failed check readable.
std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// A placement and what it should give; `design` is the design's place of a
// window that has one.
struct Case {
  // Not just a label: the first table's loop looks for "no room anywhere" in it to excuse a row
  // from the keep-clear check, so rewording that row changes what is tested.
  const char* name;
  std::vector<QRect> screens;
  std::optional<QRect> stored;
  // size is for a window with no stored place; a stored one brings its own size. A row that gives
  // {} as the minimum passes an invalid QSize of -1 by -1, which sets no lower limit.
  QSize size, minimum;
  // Binds only windows without a stored place. A stored place may cover this area.
  std::optional<QRect> keepClear;
  Corner corner;
  QRect expected;
  bool shrunk;
  // Last and defaulted, so rows for windows without a design place can leave it out.
  std::optional<QPoint> design = std::nullopt;
};

// The case's request, framed by kFrame.
Request RequestOf(const Case& c) {
  // The list of windows already open is left at its default, so no row of the two Case tables
  // cascades.
  Request r;
  r.screens = c.screens;
  r.stored = c.stored;
  r.designPlace = c.design;
  r.size = c.size;
  r.minimum = c.minimum;
  r.frame = kFrame;
  r.keepClear = c.keepClear;
  r.corner = c.corner;
  return r;
}

}  // namespace

TEST(WindowPlacement, StoredPlacesAreKeptAndFittedNewOnesAvoidTheHeader) {
  // New windows stand 8 pixels clear of the edges and the header. Top left below the 150-pixel
  // header is x = 8 + 1 = 9 and y = 150 + 8 + 22 = 180; top right is x = 1280 - 8 - 1 - 174 =
  // 1097. When the height doesn't fit, the vertical gap goes and the window fills the room: y =
  // 172 and height 570 - 23 = 547. Stored windows get no gap and move only as far as the frame
  // needs, as in 1280 - 1 - 174 = 1105.
  const Case cases[] = {
      {"main window stored on 1920x1080, opened on 1280x720", {kSmall}, QRect(1, 22, 1918, 1057), {},
       QSize(1200, 280), std::nullopt, Corner::TopLeft, QRect(1, 22, 1278, 697), true},
      {"stored place that fits stays as it is", {kLarge}, QRect(40, 60, 1100, 600), {}, QSize(800, 280),
       std::nullopt, Corner::TopLeft, QRect(40, 60, 1100, 600), false},
      {"stored place on the second of two monitors", {kLarge, QRect(1920, 0, 1280, 1024)},
       QRect(2000, 100, 500, 300), {}, {}, QRect(0, 0, 1920, 150), Corner::TopLeft, QRect(2000, 100, 500, 300),
       false},
      {"stored place pushed off the right edge is pulled in", {kSmall}, QRect(1200, 200, 174, 68), {}, {}, kHeader,
       Corner::TopRight, QRect(1105, 200, 174, 68), false},
      {"stored place over the header is the user's choice", {kSmall}, QRect(9, 30, 650, 64), {}, {}, kHeader,
       Corner::BottomLeft, QRect(9, 30, 650, 64), false},
      {"stored place on a screen that is gone: a new place, the stored size", {kSmall},
       QRect(2000, 100, 650, 64), {}, {}, kHeader, Corner::BottomLeft, QRect(9, 647, 650, 64),
       false},
      {"new window, top left below the header", {kSmall}, std::nullopt, QSize(650, 64), {}, kHeader,
       Corner::TopLeft, QRect(9, 180, 650, 64), false},
      {"new window, top right below the header", {kSmall}, std::nullopt, QSize(174, 68), {}, kHeader,
       Corner::TopRight, QRect(1097, 180, 174, 68), false},
      {"new window, centred below the header", {kSmall}, std::nullopt, QSize(441, 500), {}, kHeader,
       Corner::Centre, QRect(419, 195, 441, 500), false},
      {"notice at the foot of the screen, centred", {kSmall}, std::nullopt, QSize(451, 143), {}, kHeader,
       Corner::BottomCentre, QRect(414, 568, 451, 143), false},
      {"new window without a main window on screen", {kSmall}, std::nullopt, QSize(450, 48), {}, std::nullopt,
       Corner::BottomRight, QRect(821, 663, 450, 48), false},
      {"main window lower down: below its header still", {kSmall}, std::nullopt, QSize(650, 64), {},
       QRect(0, 300, 1280, 150), Corner::TopLeft, QRect(9, 480, 650, 64), false},
      {"main window low on the screen: above its title bar", {kSmall}, std::nullopt, QSize(650, 64), {},
       QRect(0, 600, 1280, 100), Corner::TopLeft, QRect(9, 30, 650, 64), false},
      {"too tall for the room below the header: shrunk to it", {kSmall}, std::nullopt, QSize(500, 600),
       QSize(350, 250), kHeader, Corner::TopLeft, QRect(9, 172, 500, 547), true},
      {"no room at the least size beside the main window: the other monitor",
       {kSmall, QRect(1280, 0, 1920, 1080)}, std::nullopt, QSize(800, 600), QSize(800, 600), kHeader,
       Corner::TopLeft, QRect(1289, 30, 800, 600), false},
      {"main window on the second monitor: below its header there",
       {kSmall, QRect(1280, 0, 1920, 1080)}, std::nullopt, QSize(650, 64), {}, QRect(1400, 100, 1600, 160),
       Corner::TopLeft, QRect(1289, 290, 650, 64), false},
      {"wider than the screen even at its least size: its left edge stays", {QRect(0, 0, 800, 600)},
       QRect(40, 50, 1920, 1080), {}, QSize(1200, 280), std::nullopt, Corner::TopLeft, QRect(40, 22, 1200, 577),
       true},
      {"wider than the screen, left of it: its left edge onto it", {QRect(0, 0, 800, 600)},
       QRect(-300, 50, 1920, 400), {}, QSize(1200, 280), std::nullopt, Corner::TopLeft, QRect(1, 50, 1200, 400),
       true},
      {"no room anywhere: as low as its screen lets it, over the header", {kSmall}, std::nullopt,
       QSize(600, 650), QSize(600, 650), kHeader, Corner::TopLeft, QRect(9, 69, 600, 650), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowPlacement::Placement p = Place(RequestOf(c));
    EXPECT_EQ(Text(p.rect), Text(c.expected));
    EXPECT_EQ(p.shrunk, c.shrunk);
    // Whatever the case, a window that can fit lies on one of the screens,
    // frame and all.
    const QRect outer = p.rect.marginsAdded(kFrame);
    bool inside = false;
    // The whole frame must lie on a single screen; straddling two monitors doesn't count.
    for (const QRect& s : c.screens) inside = inside || s.contains(outer);
    // Only the least width is weighed, and against the first screen. A minimum of 1200 framed is
    // 1202, too wide for the 800-pixel screen, so those rows skip the check. An invalid minimum
    // comes to 1 and always passes.
    const bool canFit = c.minimum.grownBy(kFrame).width() <= c.screens.front().width();
    if (canFit) {
      EXPECT_TRUE(inside) << Text(outer);
    }
    // Stored places are left out because they may cover the header, and the row with no room
    // anywhere because its window has to overlap it.
    if (!c.stored && c.keepClear && std::string(c.name).find("no room anywhere") == std::string::npos) {
      EXPECT_FALSE(outer.intersects(*c.keepClear)) << Text(outer);
    }
  }
}

TEST(WindowPlacement, WithoutScreensTheStoredPlaceStands) {
  Request r;
  // With no screens there is nothing to fit to, so even a far-off position is kept. The minimum
  // still applies to each dimension by itself: width 300 grows to 350, while height 200 already
  // exceeds 100.
  r.stored = QRect(-3000, 40, 300, 200);
  r.minimum = QSize(350, 100);
  EXPECT_EQ(Place(r).rect, QRect(-3000, 40, 350, 200));
  // With neither screens nor a stored place, the window goes to the origin at its requested size,
  // again raised to the minimum.
  r.stored.reset();
  r.size = QSize(200, 100);
  EXPECT_EQ(Place(r).rect, QRect(0, 0, 350, 100));
}

// The editors and the chase editor: their windows hold a 25-pixel menu bar
// above the content, so the light-show editor (1280 x 724, at least
// 1196 x 441) is 1280 x 749 and at least 1196 x 466. The main window fills
// the screen with its title bar, menus and transport in its top 150 pixels.
TEST(WindowPlacement, EditorsOpenWithTheirTitleBarsOnTheScreenAndTheMainWindowsMenusFree) {
  const QRect largeHeader(0, 0, 1920, 150);
  const QSize light(1280, 749), lightLeast(1196, 466);
  const QSize midi(1055, 591), midiLeast(820, 405);
  // Passed as both size and minimum, so this window can be moved but never shrunk.
  const QSize device(648, 467);
  const QSize chase(572, 389), chaseLeast(64, 64);
  // The design place (0, 44) is used only when it leaves the main window's header free. Its frame
  // would start at y = 22, inside a 150-pixel header at the top, so those rows go below it; with
  // the main window at y = 700 it fits, and x becomes 1 to bring the frame onto the screen.
  // Centring works on the room below the header: 930 pixels less a framed height of 490 leaves 220
  // above, so y = 150 + 220 + 22 = 392.
  const Case cases[] = {
      {"light editor on 1280x720: below the transport, cut down to the room there", {kSmall}, std::nullopt, light,
       lightLeast, kHeader, Corner::TopLeft, QRect(1, 172, 1278, 547), true, QPoint(0, 44)},
      {"light editor on 1920x1080: below the transport at its design size", {kLarge}, std::nullopt, light, lightLeast,
       largeHeader, Corner::TopLeft, QRect(9, 180, 1280, 749), false, QPoint(0, 44)},
      {"stored with its title bar above the screen: the title bar comes onto it", {kLarge}, QRect(0, 0, 1280, 749),
       light, lightLeast, largeHeader, Corner::TopLeft, QRect(1, 22, 1280, 749), false, QPoint(0, 44)},
      {"stored at 0,0 on 1280x720: on the screen and cut down to it", {kSmall}, QRect(0, 0, 1280, 749), light,
       lightLeast, kHeader, Corner::TopLeft, QRect(1, 22, 1278, 697), true, QPoint(0, 44)},
      {"stored where it fits: kept", {kLarge}, QRect(9, 60, 1280, 749), light, lightLeast, largeHeader, Corner::TopLeft,
       QRect(9, 60, 1280, 749), false, QPoint(0, 44)},
      {"stored half off the right edge: moved left as far as it must", {kLarge}, QRect(900, 100, 1300, 800), light,
       lightLeast, largeHeader, Corner::TopLeft, QRect(619, 100, 1300, 800), false, QPoint(0, 44)},
      {"a panel at the top and the left: the frame beside and below it", {QRect(40, 30, 1880, 1050)},
       QRect(0, 0, 1280, 749), light, lightLeast, std::nullopt, Corner::TopLeft, QRect(41, 52, 1280, 749), false,
       QPoint(0, 44)},
      {"a screen smaller than the least size: the least size holds", {QRect(0, 0, 1024, 400)}, QRect(0, 44, 1280, 749),
       light, lightLeast, std::nullopt, Corner::TopLeft, QRect(1, 44, 1196, 466), true, QPoint(0, 44)},
      {"stored on a monitor that is gone: below the transport, its stored size", {kLarge}, QRect(2500, 100, 890, 611),
       midi, midiLeast, largeHeader, Corner::TopLeft, QRect(9, 180, 890, 611), false, QPoint(0, 44)},
      {"no main window on screen: the design's place, its frame on the screen", {kLarge}, std::nullopt, midi, midiLeast,
       std::nullopt, Corner::TopLeft, QRect(1, 44, 1055, 591), false, QPoint(0, 44)},
      {"main window low on the screen: the design's place above it", {kLarge}, std::nullopt, midi, midiLeast,
       QRect(300, 700, 1200, 150), Corner::TopLeft, QRect(1, 44, 1055, 591), false, QPoint(0, 44)},
      {"MIDI editor on 1280x720: below the transport, cut down to the room there", {kSmall}, std::nullopt, midi,
       midiLeast, kHeader, Corner::TopLeft, QRect(9, 172, 1055, 547), true, QPoint(0, 44)},
      {"device editor on 1920x1080: centred below the transport", {kLarge}, std::nullopt, device, device, largeHeader,
       Corner::Centre, QRect(636, 392, 648, 467), false, QPoint(636, 0)},
      {"device editor on 1280x720: centred below the transport", {kSmall}, std::nullopt, device, device, kHeader,
       Corner::Centre, QRect(316, 212, 648, 467), false, QPoint(316, 0)},
      {"device editor without a main window: the design's left edge, its title bar on the screen", {kSmall},
       std::nullopt, device, device, std::nullopt, Corner::Centre, QRect(316, 22, 648, 467), false, QPoint(316, 0)},
      {"chase editor on 1280x720: centred below the transport", {kSmall}, std::nullopt, chase, chaseLeast, kHeader,
       Corner::Centre, QRect(354, 251, 572, 389), false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowPlacement::Placement p = Place(RequestOf(c));
    EXPECT_EQ(Text(p.rect), Text(c.expected));
    EXPECT_EQ(p.shrunk, c.shrunk);
    // The title bar is on a screen, whatever was stored.
    const QRect titleBar(p.rect.left() - kFrame.left(), p.rect.top() - kFrame.top(),
                         p.rect.width() + kFrame.left() + kFrame.right(), kFrame.top());
    bool titleOnScreen = false;
    // Testing just the top left corner of the title bar also suits a window wider than its screen,
    // such as the 1196-pixel minimum on 1024 pixels, whose right end can't be on it.
    for (const QRect& s : c.screens) titleOnScreen = titleOnScreen || s.contains(titleBar.topLeft());
    EXPECT_TRUE(titleOnScreen) << Text(titleBar);
    // Without a stored place the menus and the transport stay free.
    if (!c.stored && c.keepClear) {
      // Unlike in the first table no row needs excusing, because each new window here finds room
      // beside the header.
      EXPECT_FALSE(p.rect.marginsAdded(kFrame).intersects(*c.keepClear)) << Text(p.rect);
    }
  }
}

// A window that would open where another of its kind already stands (a
// second light-show editor on the first one's stored place) goes kCascade
// right and down from it, on again from each one it meets there, and gives
// up size rather than leave its screen.
TEST(WindowPlacement, AWindowOpenedAtTheLastOnesPlaceCascadesFromItAndStaysOnTheScreen) {
  // Matches the stored place in most rows, so the expected results read as steps of 26 pixels from
  // it: 35, 206 after one step and 61, 232 after two.
  const QRect first(9, 180, 1196, 500);
  const struct {
    const char* name;
    QRect screen;
    QRect stored;
    // Decides what gives way at the screen edge. With a minimum width of 1196, a step from 27
    // leaves 1252 and the window shrinks. From x = 83 a step would end at 1306, beyond 1280, and
    // the width can't give, so x goes back to 83 and only y moves on.
    QSize minimum;
    // Windows already open. One just a few pixels off counts as standing at the place too, but the
    // step is taken from the stored place: with a window at 12, 176 the result is 35, 206, not 38,
    // 202.
    std::vector<QRect> taken;
    QRect expected;
  } cases[] = {
      {"none open: the stored place", kLarge, QRect(9, 180, 1196, 500), QSize(600, 300), {},
       QRect(9, 180, 1196, 500)},
      {"one elsewhere: the stored place", kLarge, QRect(9, 180, 1196, 500), QSize(600, 300), {QRect(400, 400, 600, 300)},
       QRect(9, 180, 1196, 500)},
      {"one at the place: right and down by a title bar", kLarge, QRect(9, 180, 1196, 500), QSize(600, 300), {first},
       QRect(35, 206, 1196, 500)},
      {"one a few pixels off the place hides as much: moved on all the same", kLarge, QRect(9, 180, 1196, 500),
       QSize(600, 300), {QRect(12, 176, 1196, 500)}, QRect(35, 206, 1196, 500)},
      {"two cascaded already: past both", kLarge, QRect(9, 180, 1196, 500), QSize(600, 300),
       {first, QRect(35, 206, 1196, 500)}, QRect(61, 232, 1196, 500)},
      {"no room to the right and below: smaller, on the screen", kSmall, QRect(1, 22, 1278, 697), QSize(1196, 441),
       {QRect(1, 22, 1278, 697)}, QRect(27, 48, 1252, 671)},
      {"at its least size already: moved back only as far as the screen asks", kSmall, QRect(83, 22, 1196, 697),
       QSize(1196, 441), {QRect(83, 22, 1196, 697)}, QRect(83, 48, 1196, 671)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Request r;
    r.screens = {c.screen};
    r.stored = c.stored;
    // The same size as the stored place, so a smaller result can only come from fitting the moved
    // window to the screen.
    r.size = c.stored.size();
    r.minimum = c.minimum;
    r.frame = kFrame;
    r.taken = c.taken;
    const WindowPlacement::Placement placed = Place(r);
    EXPECT_EQ(placed.rect, c.expected) << Text(placed.rect);
    EXPECT_TRUE(c.screen.contains(placed.rect.marginsAdded(kFrame))) << Text(placed.rect);
    // One coordinate is enough to differ. The row already at its least width keeps x = 83 and is
    // told apart by y alone, 48 against 22.
    for (const QRect& other : c.taken) EXPECT_NE(placed.rect.topLeft(), other.topLeft());
  }
}
