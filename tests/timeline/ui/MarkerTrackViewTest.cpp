// The marker track as a view of the rows' markers: an edit adds and removes
// only the markers that came and went (the others are the same entries,
// kept), and every marker shows its row's time, colour and selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <functional>
#include <utility>
#include <vector>

#include "tests/timeline/TimelineTestRows.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/MarkerTrackView.h"

using timeline::DragCanvas;
using timeline::MarkerTrackView;
using timeline::TimelineRows;

namespace {

// Every marker as the rows have it; false with the first that differs.
::testing::AssertionResult InStep(const TimelineRows& rows, const DragCanvas& track) {
  if (track.MarkerCount() != rows.MarkerCount())
    return ::testing::AssertionFailure() << track.MarkerCount() << " markers for " << rows.MarkerCount();
  for (int id = 0; id < rows.MarkerCount(); ++id) {
    const timeline::MarkerInfo m = rows.Marker(id);
    const timeline::DragPic& pic = track.Markers()[size_t(id)];
    if (pic.EventTime != m.time || pic.FillColorNumber != m.colour || pic.Selected != m.selected)
      return ::testing::AssertionFailure() << "marker " << id;
  }
  return ::testing::AssertionSuccess();
}

TEST(MarkerTrackView, AnEditTouchesOnlyTheMarkersThatCameAndWent) {
  struct Case {
    const char* name;
    std::function<void(TimelineRows&, DragCanvas&)> edit;
    std::vector<int> kept;  // for markers 0, 1, ... after the edit: the id each entry had before
  };
  const Case cases[] = {
      {"an add", [](TimelineRows& r, DragCanvas&) { r.AddRow(15, timeline::test::MakeRow(r.Schema(), "N", 15, 3), false, false); },
       {0, 1, 2}},
      {"an add the track made first",
       [](TimelineRows& r, DragCanvas& t) {
         t.CreateNewEventForChaseRecording(15, 3);
         r.AddRow(15, timeline::test::MakeRow(r.Schema(), "N", 15, 3), false, false);
       },
       {0, 1, 2}},
      {"a marker the track made that found no row", [](TimelineRows&, DragCanvas& t) { t.CreateNewEventForChaseRecording(15, 3); },
       {0, 1, 2}},
      {"a removal renumbers the markers above", [](TimelineRows& r, DragCanvas&) { r.RemoveRows({1}); }, {0, 2}},
      {"a re-time", [](TimelineRows& r, DragCanvas&) { r.RetimeMarkers({{0, 25}}); }, {0, 1, 2}},
      {"a colour", [](TimelineRows& r, DragCanvas&) { r.SetMarkerColour(2, 9); }, {0, 1, 2}},
      {"a selection", [](TimelineRows& r, DragCanvas&) { r.SelectMarkers({0, 2}); }, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimelineRows rows = timeline::test::MakeRows(timeline::HotkeySchema(), {10, 20, 30});
    DragCanvas track;
    MarkerTrackView view;
    view.Show(rows, track);
    ASSERT_TRUE(InStep(rows, track));
    // Each entry marked by its own y, which the view never sets for a kept one.
    for (int id = 0; id < track.MarkerCount(); ++id) track.Markers()[size_t(id)].y = 1000 + id;
    c.edit(rows, track);
    view.Show(rows, track);
    EXPECT_TRUE(InStep(rows, track));
    std::vector<int> marks, expected;
    for (size_t id = 0; id < c.kept.size(); ++id) {
      marks.push_back(track.Markers()[id].y);
      expected.push_back(1000 + c.kept[id]);
    }
    EXPECT_EQ(marks, expected);
  }
}

TEST(MarkerTrackView, ASelectionAloneChangesOnlyTheSelectedMarks) {
  TimelineRows rows = timeline::test::MakeRows(timeline::HotkeySchema(), {10, 20, 30});
  DragCanvas track;
  MarkerTrackView view;
  view.Show(rows, track);
  rows.SelectMarkers({1});
  view.ShowSelection(rows, track);
  EXPECT_TRUE(InStep(rows, track));
  // Markers that came are left to the edit's Show.
  rows.AddRow(40, timeline::test::MakeRow(rows.Schema(), "N", 40), false, false);
  view.ShowSelection(rows, track);
  EXPECT_EQ(track.MarkerCount(), 3);
  view.Show(rows, track);
  EXPECT_TRUE(InStep(rows, track));
  // Rebuilt, every marker is made anew.
  view.Show(rows, track, true);
  EXPECT_TRUE(InStep(rows, track));
}

// A host whose time scale is 10 pixels a second, counting what it is asked.
class CountingHost : public timeline::MarkerTrackHost {
 public:
  int XAtTime(double time) override {
    ++placed;
    return static_cast<int>(time * 10);
  }
  double TimeAtX(int x) override { return x / 10.0; }
  int placed = 0;
};

// An edit puts at the x of their times only the markers that came or were
// re-timed: the others stand where they were put. Once a drag has moved
// markers, every one is put in place again.
TEST(MarkerTrackView, AnEditPlacesOnlyTheMarkersThatCameOrWereRetimed) {
  TimelineRows rows = timeline::test::MakeRows(timeline::HotkeySchema(), {10, 20, 30, 40});
  CountingHost host;
  DragCanvas track;
  track.SetHost(&host);
  track.resize(600, 30);
  MarkerTrackView view;
  view.Show(rows, track);
  const auto xs = [&] {
    std::vector<int> at;
    for (const timeline::DragPic& pic : std::as_const(track).Markers()) at.push_back(pic.x);
    return at;
  };
  EXPECT_EQ(xs(), (std::vector<int>{100, 200, 300, 400}));
  const struct {
    const char* what;
    std::function<void()> edit;
    int placed;
    std::vector<int> xs;  // by marker id afterwards
  } cases[] = {
      {"an add", [&] { rows.AddRow(15, timeline::test::MakeRow(rows.Schema(), "N", 15), false, false); }, 1,
       {100, 200, 300, 400, 150}},
      {"a selection", [&] { rows.SelectMarkers({0, 2}); }, 0, {100, 200, 300, 400, 150}},
      {"a colour", [&] { rows.SetMarkerColour(1, 9); }, 0, {100, 200, 300, 400, 150}},
      {"a re-time", [&] { rows.RetimeMarkers({{3, 45}}); }, 1, {100, 200, 300, 450, 150}},
      {"a removal", [&] { rows.RemoveMarkers({1}); }, 0, {100, 300, 450, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.placed = 0;
    c.edit();
    view.Show(rows, track);
    EXPECT_TRUE(InStep(rows, track));
    EXPECT_EQ(host.placed, c.placed);
    EXPECT_EQ(xs(), c.xs);
  }
  // Dragged aside without a re-time (the drag's release never came): every
  // marker again where its time says.
  rows.SelectMarkers({0});
  view.Show(rows, track);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 15), QPointF(100, 15), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&track, &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(130, 15), QPointF(130, 15), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&track, &move);
  ASSERT_NE(track.Markers()[0].x, 100);
  EXPECT_FALSE(track.MarkersPlaced());
  host.placed = 0;
  view.Show(rows, track);
  EXPECT_EQ(host.placed, rows.MarkerCount());
  EXPECT_EQ(xs(), (std::vector<int>{100, 300, 450, 150}));
  EXPECT_TRUE(track.MarkersPlaced());
}

// Whether the rows tell the edit (an add, a selection, a colour) or the
// view must find it (a removal, a re-time, the track changed by another
// hand), the track ends in step with the rows, and so does a selection
// shown after it.
TEST(MarkerTrackView, AnEditIsShownOnTheTrackInStepWithTheRows) {
  const struct {
    const char* what;
    std::function<void(TimelineRows&, DragCanvas&)> edit;
  } cases[] = {
      {"an add", [](TimelineRows& r, DragCanvas&) { r.AddRow(15, timeline::test::MakeRow(r.Schema(), "N", 15, 3), false, false); }},
      {"an add the track made first",
       [](TimelineRows& r, DragCanvas& t) {
         t.CreateNewEventForChaseRecording(15, 3);
         r.AddRow(15, timeline::test::MakeRow(r.Schema(), "N", 15, 3), false, false);
       }},
      {"a selection", [](TimelineRows& r, DragCanvas&) { r.SelectMarkers({0, 2}); }},
      {"a colour", [](TimelineRows& r, DragCanvas&) { r.SetMarkerColour(2, 9); }},
      {"two edits", [](TimelineRows& r, DragCanvas&) {
         r.AddRow(35, timeline::test::MakeRow(r.Schema(), "N", 35, 4), false, false);
         r.AddRow(5, timeline::test::MakeRow(r.Schema(), "M", 5, 5), false, false);
       }},
      {"a removal", [](TimelineRows& r, DragCanvas&) { r.RemoveRows({1}); }},
      {"a re-time", [](TimelineRows& r, DragCanvas&) { r.RetimeMarkers({{0, 25}}); }},
      // The track changed by another hand: the view cannot know how.
      {"a marker deselected on the track", [](TimelineRows& r, DragCanvas& t) {
         r.SelectMarkers({1});
         t.Markers()[1].Selected = false;
       }},
      {"a colour set on the track", [](TimelineRows&, DragCanvas& t) { t.Markers()[0].FillColorNumber = 12; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TimelineRows rows = timeline::test::MakeRows(timeline::HotkeySchema(), {10, 20, 30});
    DragCanvas track;
    MarkerTrackView view;
    view.Show(rows, track);
    rows.SelectMarkers({1});
    view.Show(rows, track);
    ASSERT_TRUE(InStep(rows, track));
    c.edit(rows, track);
    view.Show(rows, track);
    EXPECT_TRUE(InStep(rows, track));
    // A selection shown after it.
    rows.SelectMarkers({0});
    view.ShowSelection(rows, track);
    EXPECT_TRUE(InStep(rows, track));
  }
}

}  // namespace
