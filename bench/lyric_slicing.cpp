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
// In the editor: the same slices through the lyrics editor window itself
// (its Slice button: the lock, then the slice, with a song in its player), so the time
// also holds what the user sees change: the time-code list rewritten, the
// markers laid anew, and both painted (the list's rows and the track). Its
// reference is the model-only slice above (with the toolbar).
//
// Each slice and each move is timed alone and reported as p50, p99 and max
// in milliseconds; the goal is a slice p99 under 16 ms (one frame) and a
// caret-move p99 under 4 ms. The ratio is the p50 of a run against the p50 of
// its reference, side by side.
// Run: bench_lyric_slicing
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "lyrics/LyricSlicing.h"
#include "lyrics/ui/LyricEdit.h"
#include "lyrics/ui/LyricEditorField.h"
#include "lyrics/ui/LyricStyleToolbar.h"
#include "platform/ListBox.h"
#include "platform/Rtf.h"
#include "platform/media/Movie.h"
#include "platform/media/MoviePlayer.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "ui/mainwindow/RunWindow.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTableView>

namespace {

constexpr int kLines = 300;
constexpr double kSecondsPerLine = 2.5;

// The lyric: each line four words, each word in a style of its own.
QString StyledLyric() {
  static const QString rtf = [] {
    const QStringList fonts = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                               QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Mono")};
    const int sizes[] = {18, 24, 36, 48};
    const QColor colours[] = {QColor(255, 255, 255), QColor(255, 220, 80), QColor(120, 200, 255),
                              QColor(255, 120, 160), QColor(140, 255, 140), QColor(230, 230, 230)};
    const QStringList words = {QStringLiteral("Sing"), QStringLiteral("it all"), QStringLiteral("night long,"),
                               QStringLiteral("caf\u00e9")};
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    for (int line = 0; line < kLines; ++line) {
      if (line > 0) c.insertBlock();
      c.setBlockFormat(centred);
      for (int w = 0; w < words.size(); ++w) {
        const int k = line + w;
        QTextCharFormat f;
        f.setFontFamilies({fonts[k % fonts.size()]});
        f.setFontPointSize(sizes[k % 4]);
        f.setForeground(colours[k % 6]);
        f.setFontWeight(k % 3 == 0 ? QFont::Bold : QFont::Normal);
        f.setFontItalic(k % 5 == 0);
        f.setFontUnderline(k % 7 == 0);
        c.insertText((w > 0 ? QStringLiteral(" ") : QString()) + words[w], f);
      }
      c.insertText(QStringLiteral(" %1").arg(line));
    }
    return platform::Rtf::Write(doc);
  }();
  return rtf;
}

void Report(benchmark::State& state, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))]; };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
}

// The editor's text field and its toolbar in a window of the editor's size.
struct Editor {
  explicit Editor(bool withToolbar) {
    window.resize(777, 586);
    field = new myLyricEditorFTEditField(&window);
    field->setGeometry(0, 0, 777, 389);
    field->SetUpFromPreferences();
    if (withToolbar) {
      toolbar = new LyricStyleToolbar(*field, &window);
      toolbar->move(LyricStyleToolbar::kLeft, 564);
      toolbar->RaiseOpen();
      toolbar->WindowIsOpened = true;
    }
    window.show();
    Fill();
  }
  void Fill() {
    field->SetRTF(StyledLyric());
    QTextCursor start = field->textCursor();
    start.movePosition(QTextCursor::Start);
    field->setTextCursor(start);
  }
  QWidget window;
  LyricEditorField* field = nullptr;
  LyricStyleToolbar* toolbar = nullptr;
};

// One slice of the first line at `playhead`, as the editor's Slice does it.
void SliceFirstLine(LyricEditorField& field, timeline::TimelineRows& rows, double playhead, int colour) {
  QTextCursor cursor = field.textCursor();
  cursor.movePosition(QTextCursor::Start);
  cursor.movePosition(QTextCursor::EndOfBlock);
  // The return after the line goes with it, as the user slices past it.
  cursor.movePosition(QTextCursor::NextCharacter);
  field.setTextCursor(cursor);
  const LyricSlicing::SliceResult slice =
      LyricSlicing::SliceAtInsertionPoint(rows, *field.document(), cursor, playhead, colour);
  field.setTextCursor(cursor);
  // The model's side of showing the edit: the list's selection and the track's markers.
  benchmark::DoNotOptimize(rows.SelectedRows());
  double last = 0;
  for (int id = 0; id < rows.MarkerCount(); ++id) last += rows.Marker(id).time;
  benchmark::DoNotOptimize(last);
  benchmark::DoNotOptimize(slice.add.row);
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
  Editor editor(withToolbar);
  auto rows = std::make_unique<timeline::TimelineRows>(timeline::LyricsSchema());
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
      rows = std::make_unique<timeline::TimelineRows>(timeline::LyricsSchema());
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

// A silent mono WAV of `seconds` (8 kHz): the editor's player needs a song
// to give the slices their playhead.
bool WriteSilence(const QString& path, int seconds) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const quint32 bytes = quint32(seconds) * 8000 * 2;
  QDataStream out(&f);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + bytes);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
  out.writeRawData("data", 4);
  out << bytes;
  f.write(QByteArray(static_cast<int>(bytes), '\0'));
  return f.error() == QFile::NoError;
}

void BM_SliceLineInEditor(benchmark::State& state) {
  auto app = std::make_unique<Main>();
  auto window = std::make_unique<RunWindow>();
  GlobalMethods::PlayListEditor = window.get();
  const QString song = QDir::home().filePath(QStringLiteral("Slices.wav"));
  if (!WriteSilence(song, static_cast<int>(kLines * kSecondsPerLine) + 10)) {
    state.SkipWithError("could not write the song");
    return;
  }
  auto* editor = new LyricEdit;
  editor->resize(1280, 720);
  editor->show();
  QApplication::processEvents();
  editor->SongPart().UseMovie(platform::media::Movie::Open(song));
  if (!editor->SongPart().Player()->HasMovie()) {
    state.SkipWithError("the song did not open");
    delete editor;
    return;
  }
  const auto fill = [&] {
    editor->LyricField->SetRTF(StyledLyric());
    editor->ShowEdit(editor->Rows()->Clear(), true);
  };
  fill();
  std::vector<double> ms;
  QElapsedTimer timer;
  int line = 0;
  for (auto _ : state) {
    if (line == kLines) {
      if (!WholeLyricSliced(*editor->LyricField, *editor->Rows())) {
        state.SkipWithError("the lyric did not go into its rows line by line");
        break;
      }
      fill();
      line = 0;
    }
    editor->SongPart().Player()->SetPosition(1.25 + line * kSecondsPerLine + 0.0004 * (line % 7));
    QTextCursor cursor = editor->LyricField->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::NextCharacter);
    editor->LyricField->setTextCursor(cursor);
    timer.start();
    editor->StyleToolbar->SliceButton_Action();
    editor->ListBox2->View()->viewport()->repaint();
    editor->EventTrack1->repaint();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000);
    ms.push_back(elapsed);
    ++line;
  }
  state.counters["rows_at_end"] = editor->Rows()->RowCount();
  Report(state, std::move(ms));
  delete editor;
  GlobalMethods::PlayListEditor = nullptr;
  window.reset();
  app.reset();
}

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
  Editor editor(withToolbar);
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

}  // namespace

BENCHMARK(BM_SliceLine)->UseManualTime()->Iterations(3 * kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliceLineNoToolbar)->UseManualTime()->Iterations(3 * kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliceLineInEditor)->UseManualTime()->Iterations(3 * kLines)->Unit(benchmark::kMillisecond);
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
