// Reading and writing a 2,000-line lyric document as RTF, and loading a
// 2,000-row lyric file (its rows put into text documents, as the displays
// take them), against the text document's own HTML round trip of the same
// text as the reference.
//
// Then a text whose every word has a font of its own, at 1,000 and 10,000
// fonts: read, written, and pasted into a lyric field's document (the
// clipboard's RTF read and its fragment inserted at the cursor, as a paste
// does). Each grows linearly when its time per font at 10,000 stays that of
// 1,000 (the reference run beside it); the time per font is printed as the
// counter "per_font".
// Run: bench_rtf_lyrics
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QTextDocument>
#include <optional>
#include <vector>

#include "bench/ManyFontsText.h"
#include "lyrics/LyricFile.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Rtf.h"
#include "platform/TextStreams.h"

namespace {

constexpr int kLines = 2000;

// One lyric document as the plain-text wrapper builds it: a centred
// paragraph group in one font, size and colour, its lines ended by \par.
QString LyricDocument() {
  QString rtf = QStringLiteral(
      "{\\rtf1\\mac{\\fonttbl{\\f0\\fswiss Geneva;}}{\\colortbl\\red255\\green255\\blue255;}{\\info}"
      "\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\deftab720"
      "{\\pard\\plain\\f0\\fs36\\cf0\\qc ");
  for (int i = 0; i < kLines; ++i) {
    rtf += QStringLiteral("Line %1: we sang it all night long, caf\u00e9 \\{encore\\} \\'c9").arg(i);
    rtf += i + 1 < kLines ? QStringLiteral("\\par ") : QStringLiteral("\\par}}");
  }
  return rtf;
}

void RtfRead(benchmark::State& state) {
  const QString rtf = LyricDocument();
  for (auto _ : state) {
    QTextDocument doc;
    platform::Rtf::ReadInto(rtf, doc);
    benchmark::DoNotOptimize(doc.blockCount());
  }
}

void RtfWrite(benchmark::State& state) {
  QTextDocument doc;
  platform::Rtf::ReadInto(LyricDocument(), doc);
  for (auto _ : state) benchmark::DoNotOptimize(platform::Rtf::Write(doc));
}

void RtfRoundTrip(benchmark::State& state) {
  const QString rtf = LyricDocument();
  for (auto _ : state) {
    QTextDocument doc;
    platform::Rtf::ReadInto(rtf, doc);
    benchmark::DoNotOptimize(platform::Rtf::Write(doc));
  }
}

QString Html() {
  QTextDocument doc;
  platform::Rtf::ReadInto(LyricDocument(), doc);
  return doc.toHtml();
}

void HtmlRead(benchmark::State& state) {
  const QString html = Html();
  for (auto _ : state) {
    QTextDocument doc;
    doc.setHtml(html);
    benchmark::DoNotOptimize(doc.blockCount());
  }
}

void HtmlWrite(benchmark::State& state) {
  QTextDocument doc;
  doc.setHtml(Html());
  for (auto _ : state) benchmark::DoNotOptimize(doc.toHtml());
}

void HtmlRoundTrip(benchmark::State& state) {
  const QString html = Html();
  for (auto _ : state) {
    QTextDocument doc;
    doc.setHtml(html);
    benchmark::DoNotOptimize(doc.toHtml());
  }
}

// A version-4 lyric file of 2,000 rows, each row one lyric line in the
// lyric document form, written once to a temporary folder.
platform::FolderItem LyricFileOf2000Rows() {
  static QTemporaryDir folder;
  static const platform::FolderItem file = [] {
    std::vector<LyricRow> rows;
    const QString head = LyricDocument().section(QStringLiteral("\\qc "), 0, 0) + QStringLiteral("\\qc ");
    for (int i = 0; i < kLines; ++i) {
      const int seconds = i * 2;
      rows.push_back({head + QStringLiteral("Line %1: we sang it all night long\\par}}").arg(i),
                      QStringLiteral("00:%1:%2:000").arg(seconds / 60, 2, 10, QLatin1Char('0'))
                          .arg(seconds % 60, 2, 10, QLatin1Char('0')),
                      QString::number(seconds), QStringLiteral("3")});
    }
    const platform::FolderItem f(folder.filePath(QStringLiteral("Song.ly4")));
    LyricFile::Write(f, LyricFile::Kind::Version4, rows);
    return f;
  }();
  return file;
}

void LyricFileLoad(benchmark::State& state) {
  const platform::FolderItem file = LyricFileOf2000Rows();
  for (auto _ : state) {
    const std::optional<QString> text = LyricFile::ReadText(file);
    const std::optional<std::vector<LyricRow>> rows = LyricFile::ParseVersion4(text.value_or(QString()));
    for (const LyricRow& row : rows.value_or(std::vector<LyricRow>())) {
      QTextDocument doc;
      platform::Rtf::ReadInto(row.Text, doc);
      benchmark::DoNotOptimize(doc.blockCount());
    }
  }
}

// The reference: the same 2,000 lines as one HTML text per row, read back.
void HtmlRowsLoad(benchmark::State& state) {
  std::vector<QString> html;
  {
    QTextDocument doc;
    for (int i = 0; i < kLines; ++i) {
      doc.setPlainText(QStringLiteral("Line %1: we sang it all night long").arg(i));
      html.push_back(doc.toHtml());
    }
  }
  for (auto _ : state) {
    for (const QString& h : html) {
      QTextDocument doc;
      doc.setHtml(h);
      benchmark::DoNotOptimize(doc.blockCount());
    }
  }
}

void PerFont(benchmark::State& state) {
  state.counters["per_font"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void ManyFontsRead(benchmark::State& state) {
  const QString rtf = benchrtf::ManyFontsText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QTextDocument doc;
    platform::Rtf::ReadInto(rtf, doc);
    benchmark::DoNotOptimize(doc.blockCount());
  }
  PerFont(state);
}

void ManyFontsWrite(benchmark::State& state) {
  QTextDocument doc;
  platform::Rtf::ReadInto(benchrtf::ManyFontsText(static_cast<int>(state.range(0))), doc);
  for (auto _ : state) benchmark::DoNotOptimize(platform::Rtf::Write(doc));
  PerFont(state);
}

void ManyFontsPaste(benchmark::State& state) {
  QMimeData clipboard;
  clipboard.setData(QStringLiteral("text/rtf"), benchrtf::ManyFontsText(static_cast<int>(state.range(0))).toLatin1());
  for (auto _ : state) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("before after"));
    QTextCursor cursor(&doc);
    cursor.setPosition(6);
    platform::RichTextPaste::Insert(cursor, clipboard);
    benchmark::DoNotOptimize(doc.characterCount());
  }
  PerFont(state);
}

}  // namespace

BENCHMARK(ManyFontsRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyFontsWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyFontsPaste)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(LyricFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlRowsLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(RtfRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RtfWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(RtfRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlRead)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlRoundTrip)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
