// Edits of a timeline editor's time-code rows at the size of a long, busy
// show: 5,000 events with their markers (the MIDI editor's 35-cell rows).
// One benchmark per kind of edit the user makes: adding one event (with the
// replacement check), removing 1,000 selected events at once, bringing a
// marker selection of 1,000 over to the rows, and pasting 1,000 copied
// events. Each edit is timed alone (the list is rebuilt between edits,
// untimed) and reported as p50 and p99 in milliseconds; the goal is an edit
// p99 under 16 ms, one frame.
// Run: bench_timeline_rows
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "app/util/TextRoutines.h"
#include "midievents/MIDISequenceSchema.h"
#include "platform/NumberText.h"
#include "timeline/MarkerClipboard.h"
#include "timeline/TimelineRows.h"

namespace {

using namespace timeline;

constexpr int kRows = 5000;
constexpr int kBatch = 1000;

double SomeTime(std::mt19937& random) {
  return std::round(std::uniform_real_distribution<double>(0, 1800)(random) * 1000) / 1000;
}

std::vector<QString> Source(int colour) {
  std::vector<QString> source;
  for (int i = 0; i < 30; ++i) source.push_back(QStringLiteral("Note On"));
  source.push_back(QString::number(colour));
  return source;
}

TimelineRows Show(std::mt19937& random) {
  const RowSchema schema = MIDISequenceSchema::Rows();
  std::vector<Row> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    Row row(schema.columnCount, QStringLiteral("Note On"));
    const double time = SomeTime(random);
    row[0] = QStringLiteral("Event %1").arg(i % 40);
    row[schema.timeCodeColumn] = GlobalMethods::TimeCode(time);
    row[schema.secondsColumn] = platform::Str(time);
    row[schema.colourColumn] = QString::number(i % 16);
    rows.push_back(std::move(row));
  }
  TimelineRows list(schema);
  list.Load(std::move(rows));
  return list;
}

std::vector<int> SomeIds(std::mt19937& random, int count) {
  std::vector<int> ids(kRows);
  for (int i = 0; i < kRows; ++i) ids[i] = i;
  std::shuffle(ids.begin(), ids.end(), random);
  ids.resize(count);
  return ids;
}

void Report(benchmark::State& state, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))]; };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
}

// Times one edit per iteration; `prepare` builds its list untimed.
template <typename Prepare, typename EditFn>
void TimeEdits(benchmark::State& state, Prepare prepare, EditFn edit) {
  std::mt19937 random(5000);
  std::vector<double> ms;
  QElapsedTimer timer;
  for (auto _ : state) {
    auto subject = prepare(random);
    timer.start();
    edit(subject, random);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000);
    ms.push_back(elapsed);
    benchmark::DoNotOptimize(subject);
  }
  Report(state, std::move(ms));
}

void BM_AddOneEvent(benchmark::State& state) {
  // One list for many adds: the list grows from 5,000 by one per add.
  std::mt19937 random(1);
  TimelineRows rows = Show(random);
  std::vector<double> ms;
  QElapsedTimer timer;
  int n = 0;
  for (auto _ : state) {
    const double time = SomeTime(random);
    const std::vector<QString> source = Source(n % 16);
    timer.start();
    benchmark::DoNotOptimize(rows.Add(time, QStringLiteral("Added"), source, (n++ & 1) != 0, false));
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000);
    ms.push_back(elapsed);
  }
  Report(state, std::move(ms));
}

void BM_Remove1000Selected(benchmark::State& state) {
  TimeEdits(
      state,
      [](std::mt19937& random) {
        TimelineRows rows = Show(random);
        rows.SelectMarkers(SomeIds(random, kBatch));
        return rows;
      },
      [](TimelineRows& rows, std::mt19937&) { rows.RemoveSelected(); });
}

void BM_SelectionSync1000Markers(benchmark::State& state) {
  struct Subject {
    TimelineRows rows;
    std::vector<int> ids;
  };
  TimeEdits(
      state, [](std::mt19937& random) { return Subject{Show(random), SomeIds(random, kBatch)}; },
      [](Subject& subject, std::mt19937&) {
        subject.rows.SelectMarkers(subject.ids);
        benchmark::DoNotOptimize(subject.rows.SelectedRows());
      });
}

void BM_Paste1000(benchmark::State& state) {
  struct Subject {
    TimelineRows rows;
    MarkerClipboard clipboard;
  };
  TimeEdits(
      state,
      [](std::mt19937& random) {
        TimelineRows rows = Show(random);
        rows.SelectMarkers(SomeIds(random, kBatch));
        MarkerClipboard clipboard = MarkerClipboard::FromMarkers(rows);
        rows.ClearSelection();
        return Subject{std::move(rows), std::move(clipboard)};
      },
      [](Subject& subject, std::mt19937& random) { subject.clipboard.PasteInto(subject.rows, SomeTime(random)); });
}

void BM_Copy1000(benchmark::State& state) {
  TimeEdits(
      state,
      [](std::mt19937& random) {
        TimelineRows rows = Show(random);
        rows.SelectMarkers(SomeIds(random, kBatch));
        return rows;
      },
      [](TimelineRows& rows, std::mt19937&) { benchmark::DoNotOptimize(MarkerClipboard::FromMarkers(rows)); });
}

}  // namespace

BENCHMARK(BM_AddOneEvent)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Remove1000Selected)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionSync1000Markers)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste1000)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy1000)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
