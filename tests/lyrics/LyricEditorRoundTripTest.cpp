// The lyric files the lyrics editor's document writes as the editor closes
// read back, through the reader the show uses and through the document's
// next opening, as the rows the editor held: seeded random lyrics typed in
// random styles and alignments, sliced at random carets and selections,
// added whole, recoloured and deleted at random times, then written and read
// again. Each slice is also checked against the lines the field showed.
#include <gtest/gtest.h>

#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <random>

#include "lyrics/LyricEditorFile.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricLoading.h"
#include "lyrics/LyricSlicing.h"
#include "lyrics/LyricsDocument.h"
#include "lyrics/LyricsSchema.h"
#include "platform/NumberText.h"
#include "platform/Rtf.h"
#include "tests/support/lyrics/LyricFolder.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

namespace {

// ---- what a lyric shows: its lines, their alignment and their styled runs

struct Style {
  QString family;  // "" for the field's own font
  int halfPoints = 0;
  QRgb colour = 0;
  bool coloured = false;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const Style&) const = default;
};

struct Run {
  QString text;
  Style style;
  bool operator==(const Run&) const = default;
};

struct Line {
  Qt::Alignment alignment;
  std::vector<Run> runs;
  bool operator==(const Line&) const = default;
};

using Shown = std::vector<Line>;

// Lets GoogleTest show a line in failure messages.
void PrintTo(const Line& line, std::ostream* os) {
  *os << "[align " << int(line.alignment) << "]";
  for (const Run& run : line.runs)
    *os << "{" << run.text.toStdString() << "|" << run.style.family.toStdString() << "," << run.style.halfPoints << ","
        << (run.style.coloured ? int(run.style.colour & 0xFFFFFF) : -1) << "," << run.style.bold << run.style.italic
        << run.style.underline << "}";
}

Style StyleOf(const QTextCharFormat& f) {
  Style s;
  s.family = f.fontFamilies().toStringList().value(0);
  if (f.hasProperty(QTextFormat::FontPointSize)) s.halfPoints = int(std::lround(f.fontPointSize() * 2));
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
    s.coloured = true;
    s.colour = f.foreground().color().rgb();
  }
  s.bold = f.fontWeight() > QFont::Medium;
  s.italic = f.fontItalic();
  s.underline = f.fontUnderline();
  return s;
}

// The alignment a line is shown with: its own, else the document's.
Qt::Alignment AlignmentOf(const QTextDocument& document, const QTextBlock& block) {
  const QTextBlockFormat f = block.blockFormat();
  const Qt::Alignment a =
      f.hasProperty(QTextFormat::BlockAlignment) ? f.alignment() : document.defaultTextOption().alignment();
  return a & Qt::AlignHorizontal_Mask;
}

void AddRun(Line& line, const QString& text, const Style& style) {
  if (text.isEmpty()) return;
  if (!line.runs.empty() && line.runs.back().style == style) {
    line.runs.back().text += text;
  } else {
    line.runs.push_back(Run{text, style});
  }
}

// The lines of the document from `start` to `end` as it shows them.
Shown ShownRange(const QTextDocument& document, int start, int end) {
  Shown shown;
  for (QTextBlock b = document.findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
    Line line{AlignmentOf(document, b), {}};
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int from = std::max(fragment.position(), start);
      const int to = std::min(fragment.position() + fragment.length(), end);
      if (from < to) AddRun(line, fragment.text().mid(from - fragment.position(), to - from), StyleOf(fragment.charFormat()));
    }
    shown.push_back(std::move(line));
  }
  return shown;
}

Shown ShownOf(const QTextDocument& document) { return ShownRange(document, 0, document.characterCount() - 1); }

Shown ShownOfRtf(const QString& rtf) {
  QTextDocument document;
  platform::Rtf::ReadInto(rtf, document);
  return ShownOf(document);
}

// ---- the random lyrics and edits

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  template <class T>
  const T& Pick(const std::vector<T>& from) {
    return from[size_t(Int(0, int(from.size()) - 1))];
  }

  // A word of lyric, now and then one of the characters a lyric file or an
  // RTF document gives a meaning.
  QString Word() {
    static const std::vector<QString> odd = {
        QStringLiteral("<rs>"),      QStringLiteral("<\t>"),   QStringLiteral("\t"),     QStringLiteral("\\"),
        QStringLiteral("{"),         QStringLiteral("}"),      QStringLiteral(";"),      QStringLiteral("\\'3c"),
        QStringLiteral("{\\rtf1"),   QStringLiteral("\\par "), QStringLiteral("caf\u00e9"),
        QStringLiteral("\u00fc\u00df"), QStringLiteral("\u4e2d\u6587"), QStringLiteral("\U0001F3B8"),
        QStringLiteral("\u2028"),    QStringLiteral("\u00a0"), QStringLiteral("\u2019s"), QStringLiteral("\u0007"),
        QStringLiteral("<"),         QStringLiteral(">"),      QStringLiteral("rs>"),    QStringLiteral("Version"),
    };
    if (Chance(0.2)) return Pick(odd);
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,.!?'-");
    QString word;
    for (int i = Int(1, 8); i > 0; --i) word += letters[Int(0, int(letters.size()) - 1)];
    return word;
  }

  QTextCharFormat CharFormat() {
    static const std::vector<QString> families = {
        QString(), QString(), QStringLiteral("Geneva"), QStringLiteral("DejaVu Sans"), QStringLiteral("Font;Semi"),
        QStringLiteral("{Brace} <rs>"), QStringLiteral("\u00c4ra Sans"),
    };
    QTextCharFormat f;
    const QString family = Pick(families);
    if (!family.isEmpty()) f.setFontFamilies({family});
    if (Chance(0.5)) f.setFontPointSize(Int(8, 144) / 2.0);  // whole and half points, as RTF holds them
    if (Chance(0.4)) f.setForeground(QColor(Int(0, 255), Int(0, 255), Int(0, 255)));
    if (Chance(0.3)) f.setFontWeight(QFont::Bold);
    if (Chance(0.3)) f.setFontItalic(true);
    if (Chance(0.3)) f.setFontUnderline(true);
    return f;
  }

  // Lines typed at the cursor, each in random styles, some with an
  // alignment of their own (the others show the field's).
  void Type(QTextCursor& cursor, int lines) {
    static const std::vector<Qt::Alignment> alignments = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int l = 0; l < lines; ++l) {
      if (l > 0 || (cursor.position() > 0 && Chance(0.5))) cursor.insertBlock();
      if (Chance(0.35)) {
        QTextBlockFormat block = cursor.blockFormat();
        block.setAlignment(Pick(alignments));
        cursor.setBlockFormat(block);
      }
      if (Chance(0.1)) continue;  // an empty line
      for (int w = Int(1, 6); w > 0; --w) cursor.insertText(Word() + (Chance(0.7) ? QStringLiteral(" ") : QString()), CharFormat());
    }
  }

  // A time of the playhead: anywhere in a long song, at or beside a row's
  // time, very small or near the largest time code.
  double Time(const timeline::TimelineRows& rows) {
    const int kind = Int(0, 19);
    if (kind < 2 && rows.RowCount() > 0) return rows.Time(Int(0, rows.RowCount() - 1));
    if (kind < 4 && rows.RowCount() > 0)
      return std::max(0.0, rows.Time(Int(0, rows.RowCount() - 1)) + (Chance(0.5) ? 0.0003 : -0.0003));
    if (kind == 4) return std::pow(10.0, -Int(3, 9)) * Int(1, 9);
    if (kind == 5) return 359999.0 + Int(0, 999) / 1000.0;
    if (kind < 10) return Int(0, 600000) / 1000.0;
    return std::uniform_real_distribution<double>(0.0, 600.0)(random_);
  }

 private:
  std::mt19937 random_;
};

// A position the caret can take: never between the halves of a character
// beyond the first 65,536.
int CaretPosition(const QTextDocument& document, int position) {
  return document.characterAt(position).isLowSurrogate() ? position - 1 : position;
}

// The document's opening and closing with the lyric file's own steps, which
// tell nobody (the window layer's add the messages).
LyricsDocument::FileSide FileSteps() {
  return {[](LyricEditorFile& file, const QString& title) { return file.OpenLyrics(title); },
          [](LyricEditorFile& file, const std::vector<LyricRow>& rows) { return file.LyricEditorQuit(rows); }};
}

class LyricEditorRoundTrip : public testsupport::LyricFolderTest {
 protected:
  // One seed's lyrics through the editor's operations; false once a check failed.
  bool RunCase(unsigned seed, int& rowsChecked);
};

bool LyricEditorRoundTrip::RunCase(unsigned seed, int& rowsChecked) {
  Generator g(seed);
  // The editor's rows and document, opened on a song without a lyric file.
  timeline::TimelineRows rows(LyricsSchema::Rows());
  LyricsDocument document(rows, nullptr, FileSteps());
  document.Opening(QStringLiteral("Song"));
  if (rows.RowCount() != 0) {
    ADD_FAILURE() << "the opening found rows in an empty folder";
    return false;
  }
  // The field as the editor shows it: centred unless a line says otherwise.
  QTextDocument field;
  QTextOption centred = field.defaultTextOption();
  centred.setAlignment(Qt::AlignHCenter);
  field.setDefaultTextOption(centred);
  QTextCursor cursor(&field);
  g.Type(cursor, g.Int(1, 12));

  for (int op = g.Int(1, 14); op > 0; --op) {
    const int kind = g.Int(0, 9);
    const int last = field.characterCount() - 1;
    if (kind < 5) {
      // A slice at a caret or of a selection.
      cursor.setPosition(CaretPosition(field, g.Int(0, last)));
      if (g.Chance(0.4)) cursor.setPosition(CaretPosition(field, g.Int(0, last)), QTextCursor::KeepAnchor);
      const LyricSlicing::Range range = LyricSlicing::SliceRange(cursor);
      // What the field shows of the slice, without the line breaks at its ends.
      int start = range.start, end = range.end;
      const auto isBreak = [&](int p) {
        const QChar c = field.characterAt(p);
        return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
      };
      while (end > start && isBreak(end - 1)) --end;
      while (start < end && isBreak(start)) ++start;
      const Shown expected = ShownRange(field, start, end);
      const QString expectedText = field.toPlainText().mid(start, end - start).replace(QChar::ParagraphSeparator, u'\n');
      const double time = g.Time(rows);
      const bool replaces = [&] {
        for (int r = 0; r < rows.RowCount(); ++r)
          if (std::abs(rows.Time(r) - time) < rows.Schema().replaceTolerance) return true;
        return false;
      }();
      const LyricSlicing::SliceResult slice = LyricSlicing::SliceAtInsertionPoint(rows, field, cursor, time, g.Int(0, 15));
      if (!replaces) {
        QTextDocument back;
        platform::Rtf::ReadInto(slice.rtf, back);
        EXPECT_EQ(back.toPlainText(), expectedText) << "the slice's text";
        if (end > start) {
          EXPECT_EQ(ShownOfRtf(slice.rtf), expected) << "the slice as the field showed it";
        }
      }
    } else if (kind < 7) {
      // More lines typed somewhere.
      cursor.setPosition(CaretPosition(field, g.Int(0, last)));
      g.Type(cursor, g.Int(1, 4));
    } else if (kind == 7) {
      // The whole field at a marker's time (rounded to the millisecond).
      LyricSlicing::AddEventToList(rows, field, g.Time(rows), g.Int(0, 15), false);
    } else if (kind == 8 && rows.RowCount() > 0) {
      rows.SetMarkerColour(g.Int(0, rows.MarkerCount() - 1), g.Int(0, 15));
    } else if (kind == 9 && rows.RowCount() > 1) {
      rows.SelectOnly(g.Int(0, rows.RowCount() - 1));
      rows.RemoveSelected();
    }
    if (::testing::Test::HasFailure()) return false;
  }

  // Written by the document as the editor closes, read back by the show's reader.
  const std::vector<LyricRow> saved = LyricSlicing::LyricRows(rows);
  const LyricEditorFile::QuitResult quit = document.Closing();
  if (saved.empty()) {
    EXPECT_EQ(quit.outcome, LyricEditorFile::Outcome::Emptied);
    return !::testing::Test::HasFailure();
  }
  EXPECT_EQ(quit.outcome, LyricEditorFile::Outcome::Saved) << quit.save.reason.toStdString();
  const LyricLoading::FileLyrics read = LyricLoading::ReadSongLyrics(QStringLiteral("Song"), true);
  EXPECT_TRUE(read.unreadable.empty());
  EXPECT_TRUE(read.notOfItsKind.empty()) << "the show refused the file the editor wrote";
  // The editor's next opening: a new document over new rows.
  timeline::TimelineRows reopenedRows(LyricsSchema::Rows());
  LyricsDocument reopened(reopenedRows, nullptr, FileSteps());
  reopened.Opening(QStringLiteral("Song"));
  const std::vector<LyricRow> again = LyricSlicing::LyricRows(reopenedRows);
  const std::vector<LyricRow> shown = read.rows.Rows();
  for (const auto& [reader, back] : {std::pair{"the show", &shown}, std::pair{"the editor", &again}}) {
    SCOPED_TRACE(reader);
    EXPECT_EQ(back->size(), saved.size());
    if (::testing::Test::HasFailure()) return false;
    for (size_t i = 0; i < saved.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "row " << i);
      EXPECT_EQ((*back)[i].TimeCode, saved[i].TimeCode);
      EXPECT_EQ((*back)[i].Seconds, saved[i].Seconds);
      EXPECT_EQ((*back)[i].Color, saved[i].Color);
      EXPECT_EQ(ShownOfRtf((*back)[i].Text), ShownOfRtf(saved[i].Text));
      ++rowsChecked;
    }
  }
  return !::testing::Test::HasFailure();
}

}  // namespace

TEST_F(LyricEditorRoundTrip, RandomEditorRowsReadBackAsTheyWereWritten) {
  constexpr unsigned kSeeds = 400;
  int rowsChecked = 0;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QDir(folder.Path()).removeRecursively();
    ASSERT_TRUE(folder.CreateAsFolder());
    if (!RunCase(seed, rowsChecked)) break;  // the first failing seed is enough to tell
  }
  // The seeds wrote rows at all: the round trip checked something.
  EXPECT_GT(rowsChecked, 0);
  RecordProperty("rowsChecked", rowsChecked);
}
