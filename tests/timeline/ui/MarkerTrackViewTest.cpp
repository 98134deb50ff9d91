// The marker track as a view of the rows' markers: it follows each edit's
// Edit, adding and removing only the markers that came and went (the others
// are the same entries, kept), and every marker shows its row's time, colour
// and selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <functional>
#include <utility>
#include <vector>

#include "tests/support/timeline/TestSchemas.h"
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

using timeline::Edit;

TEST(MarkerTrackView, AnEditTouchesOnlyTheMarkersThatCameAndWent) {
  struct Case {
    const char* name;
    std::function<Edit(TimelineRows&, DragCanvas&)> edit;
    std::vector<int> kept;  // for markers 0, 1, ... after the edit: the id each entry had before
  };
  const auto add = [](TimelineRows& r, double time, bool replace) {
    return r.AddRow(time, timeline::test::MakeRow(r.Schema(), "N", time, 3), replace, false).edit;
  };
  const Case cases[] = {
      {"an add", [&](TimelineRows& r, DragCanvas&) { return add(r, 15, false); }, {0, 1, 2}},
      {"an add that replaces", [&](TimelineRows& r, DragCanvas&) { return add(r, 20, true); }, {0, 2}},
      {"a marker the track made that found no row",
       [](TimelineRows&, DragCanvas& t) {
         t.CreateNewEventForChaseRecording(15, 3);
         return Edit();
       },
       {0, 1, 2}},
      {"a removal renumbers the markers above", [](TimelineRows& r, DragCanvas&) { return r.RemoveRows({1}); }, {0, 2}},
      {"a re-time", [](TimelineRows& r, DragCanvas&) { return r.RetimeMarkers({{0, 25}}); }, {0, 1, 2}},
      {"a colour", [](TimelineRows& r, DragCanvas&) { return r.SetMarkerColour(2, 9); }, {0, 1, 2}},
      {"a selection", [](TimelineRows& r, DragCanvas&) { return r.SelectMarkers({0, 2}); }, {0, 1, 2}},
      {"a paste", [](TimelineRows& r, DragCanvas&) { return r.PasteRows({{5, timeline::test::MakeRow(r.Schema(), "P", 5, 4)}}); },
       {0, 1, 2}},
      {"rows loaded anew", [](TimelineRows& r, DragCanvas&) { return r.Load({timeline::test::MakeRow(r.Schema(), "L", 1)}); },
       {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimelineRows rows = timeline::test::MakeRows(timeline::test::FineTolerances(), {10, 20, 30});
    DragCanvas track;
    MarkerTrackView view;
    view.Show(rows, track, Edit(), true);
    ASSERT_TRUE(InStep(rows, track));
    // Each entry marked by its own y, which the view never sets for a kept one.
    for (int id = 0; id < track.MarkerCount(); ++id) track.Markers()[size_t(id)].y = 1000 + id;
    view.Show(rows, track, Edit(), true);  // the view as it left the track
    const Edit edit = c.edit(rows, track);
    view.Show(rows, track, edit);
    EXPECT_TRUE(InStep(rows, track));
    std::vector<int> marks, expected;
    for (size_t id = 0; id < c.kept.size(); ++id) {
      marks.push_back(track.Markers()[id].y);
      expected.push_back(1000 + c.kept[id]);
    }
    EXPECT_EQ(marks, expected);
  }
}

// Each edit shown, one after another, and edits that went unshown or a
// track changed by another hand: the track is the rows' markers every time.
TEST(MarkerTrackView, TheTrackIsTheRowsMarkersAfterEveryEditAndAfterOnesItMissed) {
  TimelineRows rows = timeline::test::MakeRows(timeline::test::FineTolerances(), {10, 20, 30});
  DragCanvas track;
  MarkerTrackView view;
  view.Show(rows, track, Edit(), true);
  const struct {
    const char* what;
    std::function<Edit()> edit;
  } cases[] = {
      {"a selection", [&] { return rows.SelectMarkers({1}); }},
      {"two adds, the first unshown",
       [&] {
         rows.AddRow(35, timeline::test::MakeRow(rows.Schema(), "N", 35, 4), false, false);
         return rows.AddRow(5, timeline::test::MakeRow(rows.Schema(), "M", 5, 5), false, false).edit;
       }},
      {"a selection unshown, then a colour",
       [&] {
         rows.SelectMarkers({0, 3});
         return rows.SetMarkerColour(2, 9);
       }},
      {"a marker deselected on the track",
       [&] {
         track.Markers()[0].Selected = false;
         return Edit();
       }},
      {"a colour set on the track",
       [&] {
         track.Markers()[1].FillColorNumber = 12;
         return Edit();
       }},
      {"a removal", [&] { return rows.RemoveRows({1}); }},
      {"a re-time", [&] { return rows.RetimeMarkers({{0, 25}}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    view.Show(rows, track, c.edit());
    EXPECT_TRUE(InStep(rows, track));
  }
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
  TimelineRows rows = timeline::test::MakeRows(timeline::test::FineTolerances(), {10, 20, 30, 40});
  CountingHost host;
  DragCanvas track;
  track.SetHost(&host);
  track.resize(600, 30);
  MarkerTrackView view;
  view.Show(rows, track, Edit(), true);
  const auto xs = [&] {
    std::vector<int> at;
    for (const timeline::DragPic& pic : std::as_const(track).Markers()) at.push_back(pic.x);
    return at;
  };
  EXPECT_EQ(xs(), (std::vector<int>{100, 200, 300, 400}));
  const struct {
    const char* what;
    std::function<Edit()> edit;
    int placed;
    std::vector<int> xs;  // by marker id afterwards
  } cases[] = {
      {"an add", [&] { return rows.AddRow(15, timeline::test::MakeRow(rows.Schema(), "N", 15), false, false).edit; }, 1,
       {100, 200, 300, 400, 150}},
      {"a selection", [&] { return rows.SelectMarkers({0, 2}); }, 0, {100, 200, 300, 400, 150}},
      {"a colour", [&] { return rows.SetMarkerColour(1, 9); }, 0, {100, 200, 300, 400, 150}},
      {"a re-time", [&] { return rows.RetimeMarkers({{3, 45}}); }, 1, {100, 200, 300, 450, 150}},
      {"a removal", [&] { return rows.RemoveMarkers({1}); }, 0, {100, 300, 450, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.placed = 0;
    view.Show(rows, track, c.edit());
    EXPECT_TRUE(InStep(rows, track));
    EXPECT_EQ(host.placed, c.placed);
    EXPECT_EQ(xs(), c.xs);
  }
  // Dragged aside without a re-time (the drag's release never came): every
  // marker again where its time says.
  view.Show(rows, track, rows.SelectMarkers({0}));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 15), QPointF(100, 15), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&track, &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(130, 15), QPointF(130, 15), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&track, &move);
  ASSERT_NE(track.Markers()[0].x, 100);
  EXPECT_FALSE(track.MarkersPlaced());
  host.placed = 0;
  view.Show(rows, track, Edit());
  EXPECT_EQ(host.placed, rows.MarkerCount());
  EXPECT_EQ(xs(), (std::vector<int>{100, 300, 450, 150}));
  EXPECT_TRUE(track.MarkersPlaced());
}

}  // namespace
