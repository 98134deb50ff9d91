#pragma once
// The lyric slicing the benchmarks share: a 300-line styled lyric, the
// lyrics editor's text field (and its style toolbar) in a window of the
// editor's size, and one slice of the field's first line into the timeline
// model, as the editor's Slice does it without the window.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include "lyrics/LyricSlicing.h"
#include "lyrics/ui/LyricEditorField.h"
#include "lyrics/ui/LyricStyleToolbar.h"
#include "platform/Rtf.h"
#include "timeline/TimelineRows.h"

namespace benchlyrics {

constexpr int kLines = 300;
constexpr double kSecondsPerLine = 2.5;

// The lyric: each line four words, each word in a style of its own.
inline QString StyledLyric() {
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

// The editor's text field and its toolbar in a window of the editor's size.
struct LyricField {
  explicit LyricField(bool withToolbar) {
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
inline void SliceFirstLine(LyricEditorField& field, timeline::TimelineRows& rows, double playhead, int colour) {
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

}  // namespace benchlyrics
