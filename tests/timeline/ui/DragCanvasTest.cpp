// The marker track under mouse gestures: selection by press, Shift and
// release, dragging the selected markers, the hit test through the mask,
// the ids the model expects, the contextual menus and the colour change.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <QtTest/qtestmouse.h>

#include "platform/PictureRegistry.h"
#include "timeline/ui/DragCanvas.h"

namespace {

using timeline::DragCanvas;
using timeline::MarkerDrag;

// The window: a track x is a tenth of a second, the time answered for it
// its middle (so a re-timed marker never keeps its old time by chance). A
// new event's row brings its marker, as the editors' rows do.
struct RecordingHost : timeline::MarkerTrackHost {
  DragCanvas* track = nullptr;
  std::vector<std::string> log;
  std::vector<std::vector<int>> stopped;
  std::vector<bool> stoppedDragged;
  double TimeAtX(int x) override { return (x + 0.5) / 10.0; }
  int XAtTime(double t) override { return static_cast<int>(std::lround(t * 10)); }
  int PlaceNewEvent(double time, int colour, bool flag) override {
    const int id = track->CreateNewEventForChaseRecording(time, colour);
    log.push_back("new " + std::to_string(id) + " " + std::to_string(time) + (flag ? " replace" : ""));
    return id;
  }
  void MarkerSelectionChanged() override { log.push_back("selection"); }
  void DraggingMarker(int id) override { log.push_back("dragging " + std::to_string(id)); }
  void MarkerDraggingStopped(const std::vector<int>& ids, const MarkerDrag& drag) override {
    log.push_back("stopped");
    stopped.push_back(ids);
    stoppedDragged.push_back(drag.Dragged());
  }
  void MarkerColorChanged(int id, int colour) override {
    log.push_back("colour " + std::to_string(id) + " " + std::to_string(colour));
  }
  void ContextualCopy() override { log.push_back("copy"); }
  void ContextualCut() override { log.push_back("cut"); }
  void ContextualClear() override { log.push_back("clear"); }
  void ContextualPaste(int x) override { log.push_back("paste " + std::to_string(x)); }
  void OutOfMemory() override { log.push_back("out of memory"); }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

// The track as painting every marker in id order draws it: the white
// ground, the grey line at the right edge, then for each marker whose box
// reaches into the track its glow when selected and its picture.
QImage EveryMarkerInOrder(const DragCanvas& track) {
  QImage img(track.size(), QImage::Format_ARGB32_Premultiplied);
  QPainter g(&img);
  g.fillRect(img.rect(), Qt::white);
  g.setPen(QColor(0xD0, 0xD0, 0xD0));
  g.drawLine(img.width() - 1, 0, img.width() - 1, img.height());
  const QPixmap& glow = Pictures::Get(QStringLiteral("SelectedEventMarkerGlow"));
  const auto topLeft = [](const timeline::DragPic& pic, const QPixmap& picture) {
    return QPoint(pic.x - static_cast<int>(picture.width() / 2.0), pic.y - static_cast<int>(picture.height() / 2.0));
  };
  for (const timeline::DragPic& pic : track.Markers()) {
    if (!QRect(topLeft(pic, pic.image), pic.image.size()).intersects(img.rect())) continue;
    if (pic.Selected) g.drawPixmap(topLeft(pic, glow), glow);
    g.drawPixmap(topLeft(pic, pic.image), pic.image);
  }
  g.end();
  return img.convertToFormat(QImage::Format_RGB32);
}

// Where two drawings differ first ("" where they do not), for the message.
std::string FirstDifference(const QImage& drawn, const QImage& expected) {
  if (drawn.size() != expected.size()) return "sizes differ";
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (drawn.pixel(x, y) != expected.pixel(x, y))
        return QStringLiteral("at %1,%2: %3 where %4").arg(x).arg(y)
            .arg(QColor(drawn.pixel(x, y)).name(), QColor(expected.pixel(x, y)).name()).toStdString();
  return "";
}

// A picture none of whose pixels is wholly opaque: stacked, each one
// darkens what lies under it.
QPixmap SeeThroughPicture() {
  QImage img(15, 21, QImage::Format_ARGB32);
  img.fill(QColor(0x20, 0x60, 0xC0, 90));
  return QPixmap::fromImage(img);
}

struct TrackFixture : ::testing::Test {
  RecordingHost host;
  DragCanvas track;
  // What the menus offered, and the caption (or swatch position) to choose.
  QStringList offered;
  QString choose;
  int chooseSwatch = -1;

  void SetUp() override {
    track.resize(861, 30);
    track.SetHost(&host);
    host.track = &track;
    track.SetMenuRunner([this](QMenu& menu, const QPoint&) -> QAction* {
      offered.clear();
      QAction* chosen = nullptr;
      for (QAction* a : menu.actions()) {
        offered << a->text();
        if (!choose.isEmpty() && a->text() == choose) chosen = a;
        if (a->menu() && chooseSwatch >= 0) chosen = a->menu()->actions().at(chooseSwatch);
      }
      return chosen;
    });
  }
  // Markers at these times (x = time * 10), none selected, the log empty.
  void Markers(std::initializer_list<double> times) {
    for (double t : times) track.CreateNewEventForChaseRecording(t, 0);
    host.log.clear();
  }
  void Select(std::initializer_list<int> ids) {
    for (int id : ids) track.Markers()[id].Selected = true;
  }
  std::vector<int> Selected() const {
    std::vector<int> ids;
    for (int i = 0; i < track.MarkerCount(); ++i)
      if (track.Markers()[i].Selected) ids.push_back(i);
    return ids;
  }
  QPoint At(int id) const { return QPoint(track.Markers()[id].x, 15); }
  QImage Drawn() { return track.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(TrackFixture, PressOnAnEmptySpotClearsOnceAndStartsNoDrag) {
  Markers({10, 20});
  Select({0, 1});
  QTest::mousePress(&track, Qt::LeftButton, {}, QPoint(500, 15));
  QTest::mouseMove(&track, QPoint(520, 15));
  QTest::mouseRelease(&track, Qt::LeftButton, {}, QPoint(520, 15));
  EXPECT_EQ(host.log, std::vector<std::string>{"selection"});
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(track.DraggingIndex(), -1);
}

TEST_F(TrackFixture, PressOnAnUnselectedMarkerSelectsItAloneInOneChange) {
  Markers({10, 20, 30});
  Select({0, 2});
  QTest::mousePress(&track, Qt::LeftButton, {}, At(1));
  EXPECT_EQ(host.log, std::vector<std::string>{"selection"});
  EXPECT_EQ(Selected(), std::vector<int>{1});
  QTest::mouseRelease(&track, Qt::LeftButton, {}, At(1));
  // A click without movement reports the end of the gesture, yet re-times nothing.
  EXPECT_EQ(host.stopped, (std::vector<std::vector<int>>{{1}}));
  EXPECT_EQ(host.stoppedDragged, std::vector<bool>{false});
  EXPECT_DOUBLE_EQ(track.Markers()[1].EventTime, 20);
  EXPECT_EQ(host.Count("selection"), 1);
}

TEST_F(TrackFixture, PlainClickOnOneOfThreeSelectedNarrowsAtTheRelease) {
  Markers({10, 20, 30});
  Select({0, 1, 2});
  QTest::mousePress(&track, Qt::LeftButton, {}, At(1));
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));  // kept for a drag
  QTest::mouseRelease(&track, Qt::LeftButton, {}, At(1));
  EXPECT_EQ(Selected(), std::vector<int>{1});
  EXPECT_EQ(host.stopped, (std::vector<std::vector<int>>{{0, 1, 2}}));
  // The list follows the narrowed selection: reported as its own change.
  EXPECT_EQ(host.log, (std::vector<std::string>{"selection", "stopped", "selection"}));
}

TEST_F(TrackFixture, ShiftClickDeselectsAndTheDragMovesOnlyTheOthers) {
  Markers({10, 20, 30});
  Select({0, 1, 2});
  QTest::mousePress(&track, Qt::LeftButton, Qt::ShiftModifier, At(1));
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
  QTest::mouseMove(&track, At(1) + QPoint(5, 0));
  QTest::mouseRelease(&track, Qt::LeftButton, Qt::ShiftModifier, At(1) + QPoint(5, 0));
  EXPECT_EQ(track.Markers()[0].x, 105);
  EXPECT_EQ(track.Markers()[1].x, 200);
  EXPECT_EQ(track.Markers()[2].x, 305);
  EXPECT_EQ(host.stopped, (std::vector<std::vector<int>>{{0, 2}}));
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
}

TEST_F(TrackFixture, DraggingThreeMarkersTenPixelsMovesAndReTimesThem) {
  Markers({10, 20, 30});
  Select({0, 1, 2});
  const QPoint start = At(2);
  QTest::mousePress(&track, Qt::LeftButton, {}, start);
  for (int step = 1; step <= 10; ++step) QTest::mouseMove(&track, start + QPoint(step, 0));
  EXPECT_TRUE(track.MarkerIsBeingDragged());
  QTest::mouseRelease(&track, Qt::LeftButton, {}, start + QPoint(10, 0));
  EXPECT_EQ(host.Count("dragging 2"), 10);
  EXPECT_EQ(host.stopped, (std::vector<std::vector<int>>{{0, 1, 2}}));
  EXPECT_EQ(host.stoppedDragged, std::vector<bool>{true});
  const double times[] = {11.05, 21.05, 31.05};
  for (int id = 0; id < 3; ++id) {
    EXPECT_EQ(track.Markers()[id].x, 100 * (id + 1) + 10);
    EXPECT_DOUBLE_EQ(track.Markers()[id].EventTime, times[id]);
  }
  EXPECT_FALSE(track.MarkerIsBeingDragged());
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
}

TEST_F(TrackFixture, VerticalOnlyMovementStillCountsAsADrag) {
  Markers({10, 20});
  QTest::mousePress(&track, Qt::LeftButton, {}, At(0));
  QTest::mouseMove(&track, At(0) + QPoint(0, 4));
  QTest::mouseMove(&track, At(0) + QPoint(0, 6));
  QTest::mouseRelease(&track, Qt::LeftButton, {}, At(0) + QPoint(0, 6));
  EXPECT_EQ(host.Count("dragging 0"), 2);
  EXPECT_EQ(track.Markers()[0].x, 100);
  EXPECT_EQ(host.stoppedDragged, std::vector<bool>{true});
}

TEST_F(TrackFixture, HitTestFollowsTheMaskAndPrefersTheTopmost) {
  Markers({10, 10.6});
  // Two markers at one place: the later one is hit.
  EXPECT_EQ(track.MarkerAt(103, 15), 1);
  // A point inside the top marker's box where its mask is white but the one
  // below is black: the one below is hit.
  const QImage mask = Pictures::Get(QStringLiteral("EventMarkerMask")).toImage();
  const int halfW = mask.width() / 2, halfH = mask.height() / 2;
  auto black = [&](int id, int x, int y) {
    const int mx = x - track.Markers()[id].x + halfW, my = y - track.Markers()[id].y + halfH;
    if (std::abs(x - track.Markers()[id].x) >= halfW || std::abs(y - track.Markers()[id].y) >= halfH) return false;
    return qRed(mask.pixel(mx, my)) == 0;
  };
  bool tried = false;
  for (int y = 0; y < 30 && !tried; ++y)
    for (int x = 90; x < 120 && !tried; ++x)
      if (std::abs(x - track.Markers()[1].x) < halfW && std::abs(y - 15) < halfH && !black(1, x, y) && black(0, x, y)) {
        EXPECT_EQ(track.MarkerAt(x, y), 0) << x << "," << y;
        tried = true;
      }
  EXPECT_TRUE(tried) << "the markers' outline has no see-through corner";
  // In the box's corner beside the point, no marker at all.
  bool missed = false;
  for (int x = 118; x > 100 && !missed; --x)
    if (std::abs(x - track.Markers()[1].x) < halfW && !black(1, x, 24) && !black(0, x, 24)) {
      EXPECT_EQ(track.MarkerAt(x, 24), -1);
      missed = true;
    }
  EXPECT_TRUE(missed);
}

TEST_F(TrackFixture, WhileADragTakesPlaceAPressFindsNothing) {
  Markers({10});
  Select({0});
  track.DragTakingPlace = true;
  QTest::mousePress(&track, Qt::LeftButton, {}, At(0));
  QTest::mouseRelease(&track, Qt::LeftButton, {}, At(0));
  EXPECT_EQ(host.log, std::vector<std::string>{"selection"});
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(host.stopped.empty());
}

TEST_F(TrackFixture, IdsAreAppendedAndStartAgainAfterDeleteAllMarkers) {
  EXPECT_EQ(track.CreateNewEventForChaseRecording(1, 3), 0);
  EXPECT_EQ(track.CreateNewEventForChaseRecording(2, 3), 1);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(track.CreateNewEventAtTime(4.5, 2, true), 2);
  EXPECT_EQ(track.Markers()[2].x, 45);
  EXPECT_EQ(track.Markers()[2].y, 15);
  EXPECT_EQ(host.log, std::vector<std::string>{"new 2 4.500000 replace"});
  track.RemoveMarker(0);
  EXPECT_EQ(track.MarkerCount(), 2);
  EXPECT_DOUBLE_EQ(track.Markers()[0].EventTime, 2);  // id 1 became 0
  track.DeleteAllMarkers();
  EXPECT_EQ(track.MarkerCount(), 0);
  EXPECT_EQ(track.CreateNewEventForChaseRecording(7, 0), 0);
}

TEST_F(TrackFixture, UpdateMarkerPositionsPlacesEveryMarkerAtItsTime) {
  Markers({10, 20});
  track.Markers()[0].EventTime = 33.3;
  track.UpdateMarkerPositions();
  EXPECT_EQ(track.Markers()[0].x, 333);
  EXPECT_EQ(track.Markers()[1].x, 200);
}

TEST_F(TrackFixture, ColourBatchGivesEverySelectedMarkerTheColourAscending) {
  Markers({10, 20, 30, 40});
  Select({3, 0, 2});
  const QImage before = Drawn();
  track.ChangeBatchOfMarkerColors(6);
  EXPECT_EQ(host.log, (std::vector<std::string>{"colour 0 6", "colour 2 6", "colour 3 6"}));
  // The track shows the new colours at its next paint.
  const QImage after = Drawn();
  EXPECT_NE(after, before);
  EXPECT_EQ(FirstDifference(after, EveryMarkerInOrder(track)), "");
  const QPixmap& cyan = Pictures::Get(QStringLiteral("CyanEventMarker"));
  for (int id : {0, 2, 3}) {
    EXPECT_EQ(track.Markers()[id].FillColorNumber, 6);
    EXPECT_EQ(track.Markers()[id].image.cacheKey(), cyan.cacheKey());
  }
  EXPECT_EQ(track.Markers()[1].FillColorNumber, 0);
}

TEST(DragCanvasPictures, OutOfRangeColoursAreRedAndEveryColourHasItsPicture) {
  const QPixmap& red = Pictures::Get(QStringLiteral("RedEventMarker"));
  EXPECT_EQ(DragCanvas::GetMarkerImage(16).cacheKey(), red.cacheKey());
  EXPECT_EQ(DragCanvas::GetMarkerImage(-1).cacheKey(), red.cacheKey());
  std::set<QRgb> centres;
  for (int c = 0; c < 16; ++c) {
    const QImage img = DragCanvas::GetMarkerImage(c).toImage();
    centres.insert(img.pixel(img.width() / 2, 7));
    // Shown in the colour of its swatch, and cut to the shared outline.
    EXPECT_EQ(QColor(img.pixel(img.width() / 2, 7)).rgb(), DragCanvas::SwatchColour(c).rgb()) << c;
    EXPECT_EQ(qAlpha(img.pixel(0, img.height() - 1)), 0) << c;
  }
  EXPECT_EQ(centres.size(), 16u);
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(',').toStdString();
}

TEST_F(TrackFixture, MarkerMenuActsOnTheSelectionThePressMade) {
  Markers({10, 20, 30, 40});
  Select({0, 1, 2});
  chooseSwatch = 6;
  QTest::mousePress(&track, Qt::RightButton, {}, At(3));  // unselected: alone
  EXPECT_EQ(offered, (QStringList{"Color", "  Cut", "  Copy", "  Delete"}));
  EXPECT_EQ(host.log, (std::vector<std::string>{"selection", "colour 3 6"}));
  chooseSwatch = -1;
  for (const char* caption : {"  Cut", "  Copy", "  Delete"}) {
    choose = QString::fromLatin1(caption);
    QTest::mousePress(&track, Qt::RightButton, {}, At(3));
  }
  EXPECT_EQ(host.log, (std::vector<std::string>{"selection", "colour 3 6", "selection", "cut", "selection", "copy",
                                                "selection", "clear"}));
  EXPECT_TRUE(host.stopped.empty());  // a contextual click ends the gesture
}

TEST_F(TrackFixture, ShiftContextualClickDeselectsThePressedMarkerFirst) {
  Markers({10, 20});
  Select({0, 1});
  chooseSwatch = 9;
  QTest::mousePress(&track, Qt::RightButton, Qt::ShiftModifier, At(1));
  EXPECT_EQ(host.log, (std::vector<std::string>{"selection", "colour 0 9"}));
}

TEST_F(TrackFixture, MenuKeyOpensTheMenuOfWhatLiesUnderThePoint) {
  Markers({10, 20});
  choose = QStringLiteral("  Copy");
  QContextMenuEvent onMarker(QContextMenuEvent::Keyboard, At(1), QCursor::pos());
  QCoreApplication::sendEvent(&track, &onMarker);
  EXPECT_EQ(host.log, (std::vector<std::string>{"selection", "copy"}));
  EXPECT_EQ(Selected(), std::vector<int>{1});
  // The right button's own contextual event is not a second click.
  QContextMenuEvent byMouse(QContextMenuEvent::Mouse, At(1), QCursor::pos());
  QCoreApplication::sendEvent(&track, &byMouse);
  EXPECT_EQ(host.log.size(), 2u);
}

TEST_F(TrackFixture, EmptySpotMenuOffersWhatAppliesAndActsAtThePress) {
  Markers({10});
  Select({0});
  QTest::mousePress(&track, Qt::RightButton, {}, QPoint(600, 15));
  EXPECT_TRUE(offered.isEmpty());
  EXPECT_EQ(host.log, std::vector<std::string>{"selection"});
  EXPECT_TRUE(Selected().empty());

  track.EventIsSelectedForInsertion = true;
  track.ClipboardHasContents = true;
  choose = QStringLiteral("  New Event");
  QTest::mousePress(&track, Qt::RightButton, {}, QPoint(600, 15));
  EXPECT_EQ(offered, (QStringList{"  New Event", "  Paste"}));
  EXPECT_EQ(track.MarkerCount(), 2);
  EXPECT_EQ(track.Markers()[1].FillColorNumber, 0);  // red until the window sets a colour
  EXPECT_EQ(host.log.back(), "new 1 60.050000");
  choose = QStringLiteral("  Paste");
  QTest::mousePress(&track, Qt::RightButton, {}, QPoint(650, 15));
  EXPECT_EQ(host.log.back(), "paste 650");
}

TEST_F(TrackFixture, DrawsSelectedMarkersOverTheGlowAndSkipsADrawingWithoutMemory) {
  Markers({10, 20});
  Select({1});
  QImage img = track.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(img.pixel(400, 15), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(860, 15), qRgb(0xD0, 0xD0, 0xD0));
  EXPECT_EQ(QColor(img.pixel(100, 8)), DragCanvas::SwatchColour(0));
  // The glow shows round the selected marker only.
  const QRgb glow = Pictures::Get(QStringLiteral("SelectedEventMarkerGlow")).toImage().pixel(2, 8);
  EXPECT_EQ(img.pixel(200 - 8, 8), QColor(glow).rgb());
  EXPECT_EQ(img.pixel(100 - 8, 8), qRgb(255, 255, 255));

  track.SetBufferMaker([](QSize) { return QImage(); });
  track.resize(900, 30);  // a new size needs a new buffer
  track.grab();
  EXPECT_EQ(host.Count("out of memory"), 1);
  EXPECT_EQ(track.MarkerCount(), 2);
  EXPECT_EQ(DragCanvas::OutOfMemoryMessage(), QStringLiteral("Out of memory."));
}

TEST_F(TrackFixture, ARunOfPaintsWithoutMemoryIsReportedOnce) {
  Markers({10, 20});
  bool memory = false;
  track.SetBufferMaker([&](QSize size) { return memory ? QImage(size, QImage::Format_ARGB32_Premultiplied) : QImage(); });
  const struct {
    bool memory;
    int reports;  // so far
  } paints[] = {{false, 1}, {false, 1}, {false, 1}, {true, 1}, {false, 2}, {false, 2}, {true, 2}, {true, 2}};
  int width = 861;
  for (const auto& p : paints) {
    memory = p.memory;
    track.resize(++width, 30);  // every paint needs a new buffer
    track.grab();
    EXPECT_EQ(host.Count("out of memory"), p.reports) << width;
  }
  EXPECT_EQ(track.MarkerCount(), 2);
}

}  // namespace

namespace {

// Where many markers share a column (zoom 1 on a long song), at the track's
// ends, off the common height and in pictures that do not cover: the track
// shows exactly what painting every marker in id order shows.
TEST_F(TrackFixture, DrawsWhatPaintingEveryMarkerInOrderDraws) {
  const struct {
    const char* what;
    std::function<void(DragCanvas&)> lay;
  } cases[] = {
      {"two hundred markers on four columns, colours and selection mixed",
       [](DragCanvas& t) {
         for (int i = 0; i < 200; ++i) t.CreateNewEventForChaseRecording(10 + (i % 4) / 10.0, i % 16);
         for (int i = 0; i < 200; i += 3) t.Markers()[i].Selected = true;
       }},
      {"markers across both ends, in and out of the track, every other one selected",
       [](DragCanvas& t) {
         for (int x = -25; x <= 6; ++x) t.CreateNewEventForChaseRecording(x / 10.0, (x + 30) % 16);
         for (int x = 850; x <= 885; ++x) t.CreateNewEventForChaseRecording(x / 10.0, x % 16);
         for (int id = 0; id < t.MarkerCount(); id += 2) t.Markers()[id].Selected = true;
       }},
      {"a selected marker under unselected ones and over them again",
       [](DragCanvas& t) {
         for (int colour : {3, 5, 3, 7, 3}) t.CreateNewEventForChaseRecording(30, colour);
         t.Markers()[0].Selected = t.Markers()[4].Selected = true;
         t.CreateNewEventForChaseRecording(30.2, 9);
       }},
      {"markers off the track's middle height among those on it",
       [](DragCanvas& t) {
         for (int i = 0; i < 40; ++i) t.CreateNewEventForChaseRecording(40, i % 16);
         for (int id = 0; id < 40; id += 5) t.Markers()[id].y = 4 + id / 5;
         t.Markers()[38].y = 15;
         t.Markers()[39].Selected = true;
       }},
      {"see-through pictures stacked on one column and over a marker",
       [](DragCanvas& t) {
         t.CreateNewEventForChaseRecording(50, 1);
         for (int i = 0; i < 6; ++i) t.Markers()[t.CreateNewEventForChaseRecording(50, 0)].image = SeeThroughPicture();
         t.CreateNewEventForChaseRecording(50.1, 4);
       }},
      {"five thousand markers over the whole track",
       [](DragCanvas& t) {
         for (int i = 0; i < 5000; ++i) t.CreateNewEventForChaseRecording((i * 7919 % 8700) / 100.0, i * 5 % 16);
         for (int id = 0; id < 5000; id += 11) t.Markers()[id].Selected = true;
       }},
  };
  for (const auto& c : cases) {
    track.DeleteAllMarkers();
    c.lay(track);
    EXPECT_EQ(FirstDifference(Drawn(), EveryMarkerInOrder(track)), "") << c.what;
  }
}

// A paint that changes nothing on the track (the playhead timer's) shows
// the drawing it has; any change to the markers, even one made in place
// without asking for a repaint or one that hands them out to be changed,
// is drawn at the next paint, and the paint after it shows the same.
TEST_F(TrackFixture, AnyChangeOfTheMarkersShowsAtTheNextPaint) {
  Markers({10, 20, 30});
  const QImage first = Drawn();
  EXPECT_EQ(Drawn(), first);
  EXPECT_EQ(FirstDifference(first, EveryMarkerInOrder(track)), "");
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"selected in place", [&] { track.Markers()[1].Selected = true; }},
      {"selection cleared", [&] { track.ClearMarkerSelections(); }},
      {"moved in place", [&] { track.Markers()[2].x += 3; }},
      {"coloured", [&] { track.ColorChanged(0, 6); }},
      {"re-timed and placed", [&] {
         track.Markers()[0].EventTime = 55;
         track.UpdateMarkerPositions();
       }},
      {"one re-timed and placed alone", [&] {
         track.Markers()[1].EventTime = 44;
         track.PlaceMarkers({1});
       }},
      {"a marker added", [&] { track.CreateNewEventForChaseRecording(70, 2); }},
      {"a marker removed", [&] { track.RemoveMarker(1); }},
      {"resized", [&] { track.resize(700, 30); }},
  };
  QImage shown = first;
  for (const auto& c : changes) {
    c.change();
    const QImage drawn = Drawn();
    EXPECT_NE(drawn, shown) << c.what;
    EXPECT_EQ(FirstDifference(drawn, EveryMarkerInOrder(track)), "") << c.what;
    EXPECT_EQ(Drawn(), drawn) << c.what;
    shown = drawn;
  }
}

// An edit of a few markers among many (an add, a selection moved, a
// removal) and a resize: the track looks as if drawn whole.
TEST_F(TrackFixture, AnEditOfAFewMarkersAmongManyShowsAsIfDrawnWhole) {
  for (int i = 0; i < 300; ++i) track.CreateNewEventForChaseRecording((i * 7919 % 8600) / 100.0, i % 16);
  Select({10});
  Drawn();
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a marker added", [&] { track.CreateNewEventForChaseRecording(43.21, 5); }},
      {"the selection moved", [&] {
         track.Markers()[10].Selected = false;
         track.Markers()[200].Selected = true;
       }},
      {"a marker removed", [&] { track.RemoveMarker(150); }},
      {"resized", [&] { track.resize(700, 30); }},
  };
  for (const auto& c : changes) {
    c.change();
    EXPECT_EQ(FirstDifference(Drawn(), EveryMarkerInOrder(track)), "") << c.what;
  }
}

// A view's change of single markers (ChangeMarker, AppendMarkers, their
// placing, the last one removed) is drawn round them alone; the drawing is
// what painting every marker in order draws, and so is that of a change
// made otherwise after them.
TEST_F(TrackFixture, ASingleMarkersChangeShowsAsIfDrawnWhole) {
  for (int i = 0; i < 2000; ++i) track.CreateNewEventForChaseRecording((i * 7919 % 8600) / 100.0, i % 16);
  Select({10, 11});
  track.UpdateMarkerPositions();
  Drawn();
  timeline::DragPic added;
  added.y = 15;
  added.image = DragCanvas::GetMarkerImage(4);
  added.FillColorNumber = 4;
  added.EventTime = 43.21;
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a marker appended and placed", [&] {
         track.AppendMarkers(1, added);
         track.PlaceMarkers({track.MarkerCount() - 1});
       }},
      {"the selection moved", [&] {
         track.ChangeMarker(10).Selected = false;
         track.ChangeMarker(500).Selected = true;
       }},
      {"a marker re-coloured and re-timed", [&] {
         timeline::DragPic& pic = track.ChangeMarker(700);
         pic.image = DragCanvas::GetMarkerImage(9);
         pic.EventTime = 12.5;
         track.PlaceMarkers({700});
       }},
      {"the last marker removed", [&] { track.RemoveMarker(track.MarkerCount() - 1); }},
      {"a selection made otherwise", [&] { track.Markers()[11].Selected = false; }},
  };
  for (const auto& c : changes) {
    c.change();
    EXPECT_EQ(FirstDifference(Drawn(), EveryMarkerInOrder(track)), "") << c.what;
  }
}

// One view's changes after another, each drawn round its markers alone:
// the track shows what painting every marker in order shows after each,
// however far a marker moved, with a marker removed and another appended
// in its id, and with two changes far apart.
TEST_F(TrackFixture, ChangesOfSingleMarkersOneAfterAnotherShowAsIfDrawnWhole) {
  constexpr int kMarkers = 20000;
  for (int i = 0; i < kMarkers; ++i) track.CreateNewEventForChaseRecording((i * 7919 % 8600) / 100.0, i % 16);
  Select({10});
  track.UpdateMarkerPositions();
  Drawn();
  timeline::DragPic added;
  added.y = 15;
  added.image = DragCanvas::GetMarkerImage(4);
  added.FillColorNumber = 4;
  const auto append = [&](double time) {
    added.EventTime = time;
    track.AppendMarkers(1, added);
    track.PlaceMarkers({track.MarkerCount() - 1});
  };
  const auto retime = [&](int id, double time, int colour) {
    timeline::DragPic& pic = track.ChangeMarker(id);
    pic.EventTime = time;
    pic.image = DragCanvas::GetMarkerImage(colour);
    track.PlaceMarkers({id});
  };
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a marker appended", [&] { append(43.21); }},
      {"the selection moved", [&] {
         track.ChangeMarker(10).Selected = false;
         track.ChangeMarker(5000).Selected = true;
       }},
      {"a marker moved across the track", [&] { retime(700, 2.5, 9); }},
      {"the same marker moved back", [&] { retime(700, 80.1, 2); }},
      {"a marker moved onto the one moved before", [&] { retime(9000, 80.1, 6); }},
      {"the last marker removed", [&] { track.RemoveMarker(track.MarkerCount() - 1); }},
      {"another appended in its id, elsewhere", [&] { append(12.34); }},
      {"a marker moved off the track and one appended there", [&] {
         retime(3000, -5, 1);
         append(86.05);
       }},
      {"the selection moved to the appended marker", [&] {
         track.ChangeMarker(5000).Selected = false;
         track.ChangeMarker(track.MarkerCount() - 1).Selected = true;
       }},
  };
  for (const auto& c : changes) {
    c.change();
    EXPECT_EQ(FirstDifference(Drawn(), EveryMarkerInOrder(track)), "") << c.what;
  }
  // Two changes far apart, drawn at one paint.
  track.ChangeMarker(1234).Selected = true;
  EXPECT_EQ(FirstDifference(Drawn(), EveryMarkerInOrder(track)), "");
  track.ChangeMarker(1234).Selected = false;
  track.ChangeMarker(4321).Selected = true;
  const DragCanvas& shown = track;  // (handing the markers out to be changed draws them all)
  ASSERT_GT(std::abs(shown.Markers()[1234].x - shown.Markers()[4321].x), 200);
  EXPECT_EQ(FirstDifference(Drawn(), EveryMarkerInOrder(track)), "");
  // A change made otherwise is drawn whole, and single changes after it round them.
  track.Markers()[20].Selected = true;
  EXPECT_EQ(FirstDifference(Drawn(), EveryMarkerInOrder(track)), "");
  retime(21, 30, 3);
  EXPECT_EQ(FirstDifference(Drawn(), EveryMarkerInOrder(track)), "");
}

}  // namespace

namespace {

// The last marker at the x (within the track's middle) that most markers share.
int LastAtCrowdedX(const DragCanvas& track) {
  std::map<int, int> count, last;
  for (int id = 0; id < track.MarkerCount(); ++id) {
    const int x = track.Markers()[static_cast<size_t>(id)].x;
    if (x < 100 || x > 700) continue;
    ++count[x];
    last[x] = id;
  }
  const auto most = std::max_element(count.begin(), count.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return last[most->first];
}

}  // namespace

// At zoom 1 dozens of markers share a pixel column, and all but the last
// of them are painted over there: once the last of a column changes, the
// ones under it show; a change under it shows only where nothing covers it.
TEST_F(TrackFixture, TheMarkersUnderTheLastOfACrowdedColumnShowOnceItChanges) {
  constexpr int kMarkers = 20000;
  for (int i = 0; i < kMarkers; ++i) track.CreateNewEventForChaseRecording((i * 7919 % 8600) / 100.0, i % 16);
  Select({10, 11, 12000});
  track.UpdateMarkerPositions();
  Drawn();
  const DragCanvas& shown = track;  // (handing the markers out to be changed draws them all)
  const int top = LastAtCrowdedX(shown);
  const int x = shown.Markers()[static_cast<size_t>(top)].x;
  int under = -1;  // the marker next below it in its column
  for (int id = top - 1; id >= 0 && under < 0; --id)
    if (shown.Markers()[static_cast<size_t>(id)].x == x) under = id;
  ASSERT_GE(under, 0);
  timeline::DragPic added;
  added.y = 15;
  added.image = DragCanvas::GetMarkerImage(4);
  added.FillColorNumber = 4;
  const auto retime = [&](int id, double time, int colour) {
    timeline::DragPic& pic = track.ChangeMarker(id);
    pic.EventTime = time;
    pic.image = DragCanvas::GetMarkerImage(colour);
    track.PlaceMarkers({id});
  };
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a marker appended", [&] {
         added.EventTime = 43.21;
         track.AppendMarkers(1, added);
         track.PlaceMarkers({track.MarkerCount() - 1});
       }},
      {"the last marker of a crowded column moved away", [&] { retime(top, 5.55, 3); }},
      {"the one under it re-coloured", [&] { retime(under, x / 10.0, 9); }},
      {"the one under it selected", [&] { track.ChangeMarker(under).Selected = true; }},
      {"the one moved away back on top, selected", [&] {
         track.ChangeMarker(top).Selected = true;
         retime(top, x / 10.0, 5);
       }},
      {"the one under it deselected", [&] { track.ChangeMarker(under).Selected = false; }},
  };
  for (const auto& c : changes) {
    c.change();
    EXPECT_EQ(FirstDifference(Drawn(), EveryMarkerInOrder(track)), "") << c.what;
  }
}
