// Long random sequences of the editors' edits (fixed seeds, so a failure
// repeats): after every edit the rows, their markers and the selection must
// still agree, and the events must be those a plain list of (name, time)
// pairs says they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "TimelineTestRows.h"
#include "tests/support/timeline/TestSchemas.h"
#include "timeline/MarkerClipboard.h"
#include "timeline/MarkerDrag.h"

using namespace timeline;
using timeline::test::Consistent;
using timeline::test::DefaultTraits;
using timeline::test::FineTolerances;
using timeline::test::ReplacesAndWalks;
using timeline::test::StopLeavesList;

namespace {

using Events = std::vector<std::pair<QString, double>>;

// Sorting by name and then time makes the result independent of row order, so rows sharing a time
// compare equal however the list places them. Times are compared as exact doubles.
Events EventsOf(const TimelineRows& rows) {
  Events events;
  for (int row = 0; row < rows.RowCount(); ++row)
    events.emplace_back(rows.Cell(row, rows.Schema().nameColumn), rows.Time(row));
  std::sort(events.begin(), events.end());
  return events;
}

// A failed ASSERT here ends only this run. The order of the random draws is part of the sequence:
// one more or one fewer changes every later step for the same seed.
void RunRandomEdits(const RowSchema& schema, unsigned seed) {
  std::mt19937 random(seed);
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
  // The count must be at least 1, so callers first check that there are rows or markers to pick
  // from.
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  // Whole milliseconds, the finest step a time code can write: 12.34567 becomes 12346 / 1000 =
  // 12.346.
  auto someTime = [&] { return std::round(std::uniform_real_distribution<double>(0, 60)(random) * 1000) / 1000; };

  TimelineRows rows(schema);
  Events expected;  // the plain model: (name, time) of every event
  std::optional<MarkerClipboard> clipboard;
  std::vector<QString> clipboardNames;
  TimelineView view;
  view.pictureWidth = 32000;
  view.canvasWidth = 861;
  view.duration = 60;
  view.drawEnd = 32000;
  int serial = 0;

  // Must run before the rows are removed, because it reads their names and times from the list. It
  // erases one entry per selected row, so an equal pasted copy that is not selected stays.
  auto removeSelectedFromExpected = [&] {
    for (int row : rows.SelectedRows()) {
      const auto at = std::find(expected.begin(), expected.end(),
                                std::make_pair(rows.Cell(row, schema.nameColumn), rows.Time(row)));
      ASSERT_NE(at, expected.end());
      expected.erase(at);
    }
  };

  for (int step = 0; step < 1500; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    // Adds get three draws in ten, the other edits one each. A draw whose condition fails, such as
    // a paste before any copy, edits nothing and goes straight to the checks.
    const int what = pick(10);
    if (what <= 2) {  // add at a time, often on top of an existing one
      double time = someTime();
      // Either exactly the time of an existing row or 0.4 ms after it, so that replacing is tried
      // on near times as well as equal ones.
      if (rows.RowCount() > 0 && chance(30)) time = rows.Time(pick(rows.RowCount())) + (chance(50) ? 0.0004 : 0.0);
      const bool replace = chance(50);
      const QString name = QStringLiteral("N%1").arg(serial++);
      std::vector<QString> source(schema.SourceLength(), QString::number(pick(16)));
      const AddResult added = rows.Add(time, name, source, replace, chance(30));
      ASSERT_TRUE(added.added);
      // Erased before the new event is appended, or it would erase itself. An event exactly the
      // tolerance away stays, and several closer ones can go at once.
      if (replace || schema.replace == ReplaceRule::Always)
        std::erase_if(expected, [&](const auto& e) { return std::abs(e.second - time) < schema.replaceTolerance; });
      expected.emplace_back(name, time);
    } else if (what == 3) {  // select some rows or markers
      // The same numbers serve as rows or as marker ids, since both run from 0 to the row count
      // less one.
      std::vector<int> chosen;
      for (int i = 0; i < rows.RowCount(); ++i)
        if (chance(25)) chosen.push_back(i);
      if (chance(50))
        rows.SelectRows(chosen);
      else
        rows.SelectMarkers(chosen);
    } else if (what == 4) {
      removeSelectedFromExpected();
      rows.RemoveSelected();
    } else if (what == 5) {  // copy or cut
      if (chance(50)) {
        clipboard = MarkerClipboard::FromMarkers(rows);
      } else {
        removeSelectedFromExpected();
        clipboard = MarkerClipboard::CutMarkers(rows).clipboard;
      }
      clipboardNames.clear();
      for (const QString& text : clipboard->EventInfo) clipboardNames.push_back(text.section('\t', 0, 0));
    } else if (what == 6 && clipboard) {
      const double time = someTime();
      clipboard->PasteInto(rows, time);
      // Nothing is erased first, as a paste replaces nothing under any schema. Offsets 2.5 and 0
      // pasted at 20 give 22.5 and 20.
      for (int i = 0; i < clipboard->Count(); ++i) expected.emplace_back(clipboardNames[i], time + clipboard->MarkerTime[i]);
    } else if (what == 7 && !rows.SelectedMarkers().empty()) {  // drag the selected markers
      const int grabbed = rows.SelectedMarkers().front();
      const int x = XAtTime(view, rows.Marker(grabbed).time);
      MarkerDrag drag(grabbed, x, 15);
      // Moves by -20 to 20 pixels.
      drag.Step(x + pick(41) - 20, 15);
      // The plain model: every moved event at the time of its new x, after
      // a real drag step only.
      for (int id : drag.Dragged() ? rows.SelectedMarkers() : std::vector<int>{}) {
        const int row = rows.RowOfMarker(id);
        const auto at = std::find(expected.begin(), expected.end(),
                                  std::make_pair(rows.Cell(row, schema.nameColumn), rows.Time(row)));
        ASSERT_NE(at, expected.end());
        // Worked out from the row's old time, so this loop has to come before FinishDrag changes
        // the rows.
        at->second = MarkerTimeAtX(view, drag.MarkerX(view, rows.Time(row)));
      }
      FinishDrag(rows, drag, view);
    } else if (what == 8 && rows.RowCount() > 0) {  // retype a time code
      const int row = pick(rows.RowCount());
      const double time = someTime();
      const auto at = std::find(expected.begin(), expected.end(),
                                std::make_pair(rows.Cell(row, schema.nameColumn), rows.Time(row)));
      ASSERT_NE(at, expected.end());
      const auto edited = rows.ApplyTimeCodeEdit(row, GlobalMethods::TimeCode(time));
      ASSERT_TRUE(edited.accepted);
      // Takes the time the edit reports, because the typed value went through text and may come
      // back as a slightly different double.
      at->second = edited.time;
    } else if (what == 9 && rows.MarkerCount() > 0) {
      // The expected events stay as they are: a new colour must change no name or time.
      rows.SetMarkerColour(pick(rows.MarkerCount()), pick(16));
    }
    ASSERT_TRUE(Consistent(rows));
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(EventsOf(rows), expected);
  }
}

}  // namespace

TEST(TimelineRowsPropertyTest, RandomEditsKeepRowsMarkersAndIdsInStep) {
  const struct {
    const char* name;
    RowSchema schema;
    unsigned seed;
  } cases[] = {{"defaults", DefaultTraits(), 20261219},
               {"stop leaves list", StopLeavesList(), 17},
               {"fine tolerances", FineTolerances(), 4242},
               {"replaces and walks", ReplacesAndWalks(), 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunRandomEdits(c.schema, c.seed);
  }
}
