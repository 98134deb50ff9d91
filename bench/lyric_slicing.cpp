// The lyrics editor's work while the song plays: a 300-line styled lyric
// (four fonts, sizes 18 to 48, six colours, bold, italic and underlined
// words, centred) in the editor's own text field with its style toolbar
// following it, sliced line by line into timed rows, and the caret moved
// through the lyric.
//
// A slice is what the Slice button does in the editor: the caret at the end
// of the first line, the range's RTF cut out of the field, the row added at
// the playhead through the timeline model (the replacement check, the sort,
// the marker ids, the selection), the caret put back into the field (the
// toolbar follows it and the text change), and the model's side of showing
// the edit (the selected rows and every marker's time and colour). The
// playhead moves on 2.5 s per line, as a song that plays. One set slices the
// whole lyric, 300 slices; the field is filled again between sets, untimed.
// Beside it, the same slices with no toolbar on the field, and the reference:
// the same ranges copied out of a plain text document as a fragment, written
// as HTML and removed (the kit's own range copy, no rows).
//
// A caret move puts the caret at another place of the full 300-line field
// (down one line at a time, at a word of another style on each line; every
// fourth move selects the whole line, whose styles are mixed), and the
// toolbar brings its buttons in step. The reference is the same moves on the
// same field with no toolbar.
//
// The same slices through the lyrics editor window itself, against the
// model-only slice above, are measured by bench_timeline_canvas (at 100,
// 5,000 and 50,000 rows).
//
// A paste into the editor's field (Edit > Paste: the clipboard's RTF read,
// inserted at the caret, the pasted lyric recoloured) of a text whose every
// word has a font of its own, at 1,000 and 10,000 fonts, into an empty
// field; timed as p50 of 3. Linear when the 10,000's time is ten times the
// 1,000's.
//
// Each slice and each move is timed alone and reported as p50, p99 and max
// in milliseconds; the goal is a slice p99 under 16 ms (one frame) and a
// caret-move p99 under 4 ms. The ratio is the p50 of a run against the p50 of
// its reference, side by side.
// Run: bench_lyric_slicing
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <memory>
#include <vector>

#include "bench/LyricSlices.h"
#include "bench/ManyFontsText.h"
#include "lyrics/LyricsSchema.h"
#include "lyrics/ui/LyricEditorField.h"
#include "lyrics/ui/LyricStyleToolbar.h"
#include "platform/Rtf.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

namespace {

using namespace benchlyrics;

void Report(benchmark::State& state, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))]; };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
}

// After a set: the field is empty and every line is a row of its own, in
// the order of the lyric.
bool WholeLyricSliced(const LyricEditorField& field, const timeline::TimelineRows& rows) {
  if (!field.GetText().trimmed().isEmpty() || rows.RowCount() != kLines) return false;
  for (const int line : {0, kLines / 2, kLines - 1}) {
    QTextDocument row;
    platform::Rtf::ReadInto(rows.Cell(line, 0), row);
    if (!row.toPlainText().trimmed().endsWith(QStringLiteral("caf\u00e9 %1").arg(line))) return false;
  }
  return true;
}

void SliceLines(benchmark::State& state, bool withToolbar) {
  LyricField editor(withToolbar);
  auto rows = std::make_unique<timeline::TimelineRows>(LyricsSchema::Rows());
  std::vector<double> ms;
  QElapsedTimer timer;
  int line = 0;
  for (auto _ : state) {
    if (line == kLines) {  // the whole lyric sliced: a fresh field and list, untimed
      if (!WholeLyricSliced(*editor.field, *rows)) {
        state.SkipWithError("the lyric did not go into its rows line by line");
        break;
      }
      editor.Fill();
      rows = std::make_unique<timeline::TimelineRows>(LyricsSchema::Rows());
      line = 0;
    }
    const double playhead = 1.25 + line * kSecondsPerLine + 0.0004 * (line % 7);
    timer.start();
    SliceFirstLine(*editor.field, *rows, playhead, line % 16);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000);
    ms.push_back(elapsed);
    ++line;
  }
  if (line == kLines && !WholeLyricSliced(*editor.field, *rows))
    state.SkipWithError("the lyric did not go into its rows line by line");
  state.counters["rows_at_end"] = rows->RowCount();
  Report(state, std::move(ms));
}

void BM_SliceLine(benchmark::State& state) { SliceLines(state, true); }
void BM_SliceLineNoToolbar(benchmark::State& state) { SliceLines(state, false); }

// The reference: the first line copied out of a plain document as a
// fragment, written as HTML, and removed.
void BM_RangeCopyReference(benchmark::State& state) {
  QTextDocument doc;
  auto fill = [&] { platform::Rtf::ReadInto(StyledLyric(), doc); };
  fill();
  std::vector<double> ms;
  QElapsedTimer timer;
  int line = 0;
  for (auto _ : state) {
    if (line == kLines) {
      fill();
      line = 0;
    }
    timer.start();
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    benchmark::DoNotOptimize(cursor.selection().toHtml());
    cursor.removeSelectedText();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000);
    ms.push_back(elapsed);
    ++line;
  }
  Report(state, std::move(ms));
}

// The caret's next place: down one line per move, at the n-th word of that
// line; every fourth move selects the whole line.
QTextCursor NextPlace(QTextDocument& doc, int move) {
  const QTextBlock block = doc.findBlockByNumber(move % kLines);
  QTextCursor cursor(block);
  if (move % 4 == 3) {
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  } else {
    for (int w = 0; w < move % 4; ++w) cursor.movePosition(QTextCursor::NextWord);
    cursor.movePosition(QTextCursor::NextCharacter);
  }
  return cursor;
}

void CaretMoves(benchmark::State& state, bool withToolbar) {
  LyricField editor(withToolbar);
  QTextDocument& doc = *editor.field->document();
  std::vector<double> ms;
  QElapsedTimer timer;
  int move = 0;
  int bold = 0;
  for (auto _ : state) {
    const QTextCursor next = NextPlace(doc, move++);
    timer.start();
    editor.field->setTextCursor(next);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000);
    ms.push_back(elapsed);
    if (editor.toolbar) bold += editor.toolbar->State().bold ? 1 : 0;
  }
  // How often the toolbar showed bold: that it followed the text at all.
  state.counters["bold_shown"] = bold;
  Report(state, std::move(ms));
}

void BM_CaretMove(benchmark::State& state) { CaretMoves(state, true); }
void BM_CaretMoveNoToolbar(benchmark::State& state) { CaretMoves(state, false); }

void BM_PasteManyFonts(benchmark::State& state) {
  LyricField editor(true);
  const int fonts = static_cast<int>(state.range(0));
  std::vector<double> ms;
  QElapsedTimer timer;
  for (auto _ : state) {
    auto* clipboard = new QMimeData;
    clipboard->setData(QStringLiteral("text/rtf"), benchrtf::ManyFontsText(fonts).toLatin1());
    QApplication::clipboard()->setMimeData(clipboard);
    editor.field->clear();
    timer.start();
    editor.field->EditPasteAction();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000);
    ms.push_back(elapsed);
    if (editor.field->toPlainText() != QString(fonts, QLatin1Char('x'))) {
      state.SkipWithError("the pasted text is not the clipboard's");
      break;
    }
  }
  Report(state, std::move(ms));
}

}  // namespace

BENCHMARK(BM_PasteManyFonts)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliceLine)->UseManualTime()->Iterations(3 * kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliceLineNoToolbar)->UseManualTime()->Iterations(3 * kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeCopyReference)->UseManualTime()->Iterations(3 * kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaretMove)->UseManualTime()->Iterations(4 * kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaretMoveNoToolbar)->UseManualTime()->Iterations(4 * kLines)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The field reads the lyric font, sizes and colours from the preferences.
  QTemporaryDir home;  // a private home: nothing of the user's is read or written
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
