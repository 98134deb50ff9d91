#include "lyrics/LyricSlicing.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <cmath>
#include <memory>

#include "platform/NumberText.h"
#include "platform/Rtf.h"

namespace LyricSlicing {

namespace {

constexpr int kText = 0;
constexpr int kSeconds = 2;
constexpr int kColour = 3;

// The breaks that end a line of the field: the paragraph's and \line's.
bool IsLineBreak(QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

// The range without the line breaks at its ends: a slice adds no empty line
// before or after its words.
Range WithoutOuterBreaks(const QTextDocument& document, Range range) {
  while (range.end > range.start && IsLineBreak(document.characterAt(range.end - 1))) --range.end;
  while (range.start < range.end && IsLineBreak(document.characterAt(range.start))) ++range.start;
  return range;
}

// What the field loses to a slice: the range, and when the range is whole
// lines, the line break that ended them (or, for the last lines, the one
// before them), so that the rest starts with its next line and no empty one.
Range CutOfSlice(const QTextDocument& document, const Range& range) {
  if (range.end <= range.start) return range;
  const QTextBlock first = document.findBlock(range.start);
  const QTextBlock last = document.findBlock(range.end);
  const bool startsLine = range.start == first.position();
  const bool endsLine = range.end == last.position() + last.length() - 1;
  if (!startsLine || !endsLine) return range;
  // The document's last position holds no break of the text.
  if (range.end < document.characterCount() - 1) return {range.start, range.end + 1};
  if (range.start > 0) return {range.start - 1, range.end};
  return range;
}

// The row a slice selects: the last one whose seconds text is the new
// row's. Seconds are written as the shortest text that reads back as the
// same number, so another row holds that text only when its time is that
// number too, and the add replaced it; but "0" stands for every time that
// is no number (and for -0), and the add may have moved the time (a schema
// that clamps at zero): then the rows are looked at.
int NewRowBySeconds(const timeline::TimelineRows& rows, int added, double playhead) {
  const QString seconds = platform::Str(playhead);
  const bool unique = seconds != QLatin1String("0") && rows.Schema().replaceTolerance > 0;
  if (unique && added >= 0 && rows.Cell(added, kSeconds) == seconds) return added;
  int selected = -1;
  for (int r = 0; r < rows.RowCount(); ++r)
    if (rows.Cell(r, kSeconds) == seconds) selected = r;
  return selected;
}

}  // namespace

Range SliceRange(const QTextCursor& cursor) {
  if (cursor.hasSelection()) return {cursor.selectionStart(), cursor.selectionEnd()};
  return {0, cursor.position()};
}

namespace {

// Whether the range is paragraphs of text alone, which the writer writes
// straight from the document; tables, frames and lists go through a copy.
bool PlainParagraphs(const QTextDocument& document, const Range& range) {
  if (!document.rootFrame()->childFrames().isEmpty()) return false;
  for (QTextBlock b = document.findBlock(range.start); b.isValid() && b.position() <= range.end; b = b.next())
    if (b.textList()) return false;
  return true;
}

}  // namespace

QString RangeRtf(const QTextDocument& document, const Range& range) {
  // No copy of the range into a document of its own: the writer writes what
  // the copy would hold.
  if (PlainParagraphs(document, range)) return platform::Rtf::WriteRange(document, range.start, range.end);
  QTextCursor source(const_cast<QTextDocument*>(&document));
  source.setPosition(range.start);
  source.setPosition(range.end, QTextCursor::KeepAnchor);
  QTextDocument copy;
  copy.setDefaultFont(document.defaultFont());
  copy.setDefaultTextOption(document.defaultTextOption());
  if (range.end > range.start) {
    QTextCursor(&copy).insertFragment(source.selection());
    // The first line keeps its own alignment, also when the range begins
    // inside it (the fragment brings only those of the lines after it).
    QTextCursor(copy.begin()).setBlockFormat(document.findBlock(range.start).blockFormat());
  }
  return platform::Rtf::Write(copy);
}

QString DocumentRtf(const QTextDocument& document) { return platform::Rtf::Write(document); }

QString JoinLyrics(const std::vector<QString>& lyrics) {
  // One lyric is returned as it is, unread: a slice that replaces no row
  // costs no reading of RTF.
  if (lyrics.size() <= 1) return lyrics.empty() ? QString() : lyrics.front();
  // Each lyric is read once; the empty ones add nothing.
  std::vector<std::unique_ptr<QTextDocument>> parts;
  size_t firstPart = 0;
  for (size_t i = 0; i < lyrics.size(); ++i) {
    auto doc = std::make_unique<QTextDocument>();
    platform::Rtf::ReadInto(lyrics[i], *doc);
    if (doc->isEmpty()) continue;
    if (parts.empty()) firstPart = i;
    parts.push_back(std::move(doc));
  }
  if (parts.empty()) return lyrics.back();
  if (parts.size() == 1) return lyrics[firstPart];
  QTextDocument& joined = *parts.front();
  for (size_t i = 1; i < parts.size(); ++i) {
    const QTextDocument& next = *parts[i];
    // Each lyric goes on a line of its own, with its first line's alignment.
    QTextCursor end(&joined);
    end.movePosition(QTextCursor::End);
    end.insertBlock(next.begin().blockFormat(), next.begin().charFormat());
    end.insertFragment(QTextDocumentFragment(&next));
  }
  return platform::Rtf::Write(joined);
}

timeline::Row LyricCells(const QString& rtf, int colour) {
  timeline::Row cells(5);
  cells[kText] = rtf;
  cells[kColour] = platform::Str(colour);
  return cells;
}

SliceResult SliceAtInsertionPoint(timeline::TimelineRows& rows, QTextDocument& document, QTextCursor& cursor,
                                  double playhead, int colour) {
  SliceResult result;
  const Range range = SliceRange(cursor);
  const QString slice = RangeRtf(document, WithoutOuterBreaks(document, range));
  const Range cut = CutOfSlice(document, range);
  if (cut.end > cut.start) {
    // The line that comes up to the cut is laid out again; it keeps the
    // glyphs shaped for that, so the caret's rectangle the field finds right
    // after reads them rather than shaping the line once more. Only until
    // the line is next laid out: then it lets them go, as every line does.
    for (const QTextBlock& block : {document.findBlock(cut.start), document.findBlock(cut.end)})
      if (QTextLayout* layout = block.isValid() ? block.layout() : nullptr) layout->setCacheEnabled(true);
    // One edit of the document, laid out once at its end; inside it the
    // cursor's moves leave the caret's column to be found when it is next
    // needed (a move up or down), so no line is shaped again for them.
    cursor.beginEditBlock();
    cursor.setPosition(cut.start);
    cursor.setPosition(cut.end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    // Of the two lines, the one left holds the cut's place.
    if (QTextLayout* layout = document.findBlock(cut.start).layout()) layout->setCacheEnabled(false);
  } else {
    cursor.setPosition(cut.start);
  }

  // The rows the new one replaces give their lyrics to it: a second slice at
  // the same place would otherwise drop the first slice's text altogether.
  const std::vector<int> replaced = rows.RowsNear(playhead, rows.Schema().replaceTolerance);
  std::vector<QString> lyrics;
  lyrics.reserve(replaced.size() + 1);
  for (int r : replaced) lyrics.push_back(rows.Cell(r, kText));
  lyrics.push_back(slice);
  result.rtf = JoinLyrics(lyrics);
  result.time = playhead;

  result.add = rows.AddRow(playhead, LyricCells(result.rtf, colour), true, false);
  result.add.edit.Then(rows.SelectOnly(NewRowBySeconds(rows, result.add.row, playhead)));
  result.add.edit.fireCurrentRow = true;
  return result;
}

timeline::AddResult AddEventToList(timeline::TimelineRows& rows, const QTextDocument& document, double time,
                                   int colour, bool playing) {
  return rows.AddRow(std::round(time * 1000) / 1000, LyricCells(DocumentRtf(document), colour), true, playing);
}

timeline::Edit CreateInitialMarkers(timeline::TimelineRows& rows, const std::vector<LyricRow>& lyrics) {
  std::vector<timeline::Row> cells;
  cells.reserve(lyrics.size());
  for (const LyricRow& row : lyrics) {
    timeline::Row r(5);
    r[0] = row.Text;
    r[1] = row.TimeCode;
    r[2] = row.Seconds;
    r[3] = row.Color;
    cells.push_back(std::move(r));
  }
  return rows.Load(std::move(cells));
}

std::vector<LyricRow> LyricRows(const timeline::TimelineRows& rows) {
  std::vector<LyricRow> out;
  out.reserve(static_cast<size_t>(rows.RowCount()));
  for (int r = 0; r < rows.RowCount(); ++r)
    out.push_back({rows.Cell(r, 0), rows.Cell(r, 1), rows.Cell(r, 2), rows.Cell(r, 3)});
  return out;
}

bool DeletionEmptiesField(bool rowDeleted, bool locked) { return rowDeleted && !locked; }

}  // namespace LyricSlicing
