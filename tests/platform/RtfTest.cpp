#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextOption>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/widgets/RichTextField.h"
#include "platform/Rtf.h"
#include "platform/TextStreams.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ChildProgram.h"

namespace {

namespace Rtf = platform::Rtf;

// A lyric document exactly as the plain-text wrapper builds it.
QString LyricDocument(const QString& font, int red, int green, int blue, int halfPoints, const QString& text) {
  return QStringLiteral("{\\rtf1\\mac{\\fonttbl{\\f0\\fswiss ") + font + QStringLiteral(";}}{\\colortbl\\red") +
         QString::number(red) + QStringLiteral("\\green") + QString::number(green) + QStringLiteral("\\blue") +
         QString::number(blue) +
         QStringLiteral(";}{\\info}\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\deftab720"
                        "{\\pard\\plain\\f0\\fs") +
         QString::number(halfPoints) + QStringLiteral("\\cf0\\qc ") + text + QStringLiteral("\\par}}");
}

QString RawText(const QString& rtf) {
  QTextDocument doc;
  Rtf::ReadInto(rtf, doc);
  return doc.toRawText();
}

QString Family(const QTextCharFormat& f) { return f.fontFamilies().toStringList().value(0); }

QString Describe(const QTextCharFormat& f) {
  QString d = QStringLiteral("font=%1").arg(Family(f));
  if (f.hasProperty(QTextFormat::FontPointSize)) d += QStringLiteral(" pt=%1").arg(f.fontPointSize());
  if (f.hasProperty(QTextFormat::ForegroundBrush)) d += QStringLiteral(" colour=") + f.foreground().color().name();
  if (f.fontWeight() >= QFont::DemiBold) d += QStringLiteral(" bold");
  if (f.fontItalic()) d += QStringLiteral(" italic");
  if (f.fontUnderline()) d += QStringLiteral(" underline");
  return d;
}

// Everything the RTF form keeps of a document, one line per block and run.
QStringList Describe(const QTextDocument& doc) {
  QStringList lines;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat bf = b.blockFormat();
    QString tabs;
    for (const QTextOption::Tab& t : bf.tabPositions()) tabs += QString::number(t.position) + QLatin1Char(',');
    lines << QStringLiteral("block align=%1 left=%2 right=%3 indent=%4 tabs=%5 mark{%6}")
                 .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                 .arg(bf.leftMargin())
                 .arg(bf.rightMargin())
                 .arg(bf.textIndent())
                 .arg(tabs, Describe(b.charFormat()));
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      lines << QStringLiteral("  run \"%1\" {%2}").arg(it.fragment().text(), Describe(it.fragment().charFormat()));
    }
  }
  return lines;
}

QTextCharFormat Chars(const QString& family, double points, const QColor& colour = QColor(), bool bold = false,
                      bool italic = false, bool underline = false) {
  QTextCharFormat f;
  if (!family.isEmpty()) f.setFontFamilies({family});
  if (points > 0) f.setFontPointSize(points);
  if (colour.isValid()) f.setForeground(colour);
  if (bold) f.setFontWeight(QFont::Bold);
  if (italic) f.setFontItalic(true);
  if (underline) f.setFontUnderline(true);
  return f;
}

// A document with every feature the RTF form keeps.
void BuildEveryFeature(QTextDocument& doc) {
  QTextCursor c(&doc);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  c.setBlockFormat(centred);
  c.setBlockCharFormat(Chars("Geneva", 18, QColor(255, 204, 0)));
  c.insertText(QStringLiteral("Walking "), Chars("Geneva", 18, QColor(255, 204, 0)));
  c.insertText(QStringLiteral("down"), Chars("Geneva", 18, QColor(255, 204, 0), true));
  c.insertText(QStringLiteral(" the "), Chars("Geneva", 18, QColor(255, 204, 0), false, true));
  c.insertText(QStringLiteral("road"), Chars("Geneva", 18, QColor(255, 204, 0), true, true, true));

  QTextBlockFormat indented;
  indented.setAlignment(Qt::AlignRight);
  indented.setLeftMargin(48);  // 720 twips
  indented.setRightMargin(24);
  indented.setTextIndent(-12);
  indented.setTabPositions({QTextOption::Tab(48, QTextOption::LeftTab), QTextOption::Tab(96, QTextOption::LeftTab)});
  c.insertBlock(indented, Chars("Odd {Name}; \\ Font", 10.5));
  c.insertText(QStringLiteral("G\tEm\tC \\ {x} caf\u00e9 \u266b \U0001F600 a\u00a0b soft\u00adhy\u2011ph"),
               Chars("Odd {Name}; \\ Font", 10.5, QColor(Qt::red)));
  c.insertText(QStringLiteral("\u2028second line"), Chars("\u00dcn\u00efcode Sans", 72, QColor(0, 0, 255)));

  QTextBlockFormat justified;
  justified.setAlignment(Qt::AlignJustify);
  c.insertBlock(justified, Chars("Geneva", 24));  // an empty line keeps the size of its mark

  c.insertBlock(QTextBlockFormat(), QTextCharFormat());
  c.insertText(QStringLiteral("plain text, no format of its own"));

  Rtf::SetMargins(doc, Rtf::PageMargins{86, 87, 88, 89});
}

TEST(RtfTest, EveryFeatureReadsBackAsWritten) {
  QTextDocument original;
  BuildEveryFeature(original);
  const QString rtf = Rtf::Write(original);
  ASSERT_TRUE(Rtf::IsRtf(rtf)) << rtf.toStdString();

  QTextDocument read;
  Rtf::ReadInto(rtf, read);
  EXPECT_EQ(Describe(read), Describe(original)) << rtf.toStdString();
  EXPECT_EQ(read.toRawText(), original.toRawText());
  EXPECT_EQ(Rtf::MarginsOf(read), (Rtf::PageMargins{86, 87, 88, 89}));
  // Writing what was read gives the same document again.
  EXPECT_EQ(Rtf::Write(read), rtf);
}

// A paragraph without an alignment of its own shows the document's default
// one (the lyric fields centre their text so): it is written with that one,
// so that it reads back where the field showed it.
// What the writer writes, to the character: files written before read the
// same, and a change of the writer's form shows here.
TEST(RtfTest, EveryFeatureIsWrittenInTheSameForm) {
  QTextDocument doc;
  BuildEveryFeature(doc);
  EXPECT_EQ(Rtf::Write(doc).toStdString(), std::string(R"GOLDEN({\rtf1\ansi\ansicpg1252\uc1
{\fonttbl{\f0\fnil Geneva;}{\f1\fnil Odd \{Name\}\'3b \\ Font;}{\f2\fnil \u220?n\u239?code Sans;}}
{\colortbl;\red255\green204\blue0;\red255\green0\blue0;\red0\green0\blue255;}
\margl86\margr87\margt88\margb89
{\pard\plain\qc\f0\fs36\cf1 Walking \plain\f0\fs36\cf1\b down\plain\f0\fs36\cf1\i  the \plain\f0\fs36\cf1\b\i\ul road\plain\f0\fs36\cf1 \par}
{\pard\plain\qr\li720\ri360\fi-180\tx720\tx1440\f1\fs21 \plain\f1\fs21\cf2 G\tab Em\tab C \\ \{x\} caf\u233? \u9835? \u-10179?\u-8704? a\~b soft\-hy\_ph\plain\f2\fs144\cf3 \line second line\plain\f1\fs21 \par}
{\pard\plain\qj\f0\fs48 \par}
{\pard\plain\ql plain text, no format of its own\par}
})GOLDEN"));
}

TEST(RtfTest, AParagraphWithoutItsOwnAlignmentIsWrittenWithTheOneItShows) {
  const struct {
    Qt::Alignment documentDefault;
    std::optional<Qt::Alignment> own;
    const char* word;  // the alignment word written
    Qt::Alignment read;
  } cases[] = {
      {Qt::AlignHCenter, std::nullopt, "\\qc", Qt::AlignHCenter},
      {Qt::AlignRight, std::nullopt, "\\qr", Qt::AlignRight},
      {Qt::AlignJustify, std::nullopt, "\\qj", Qt::AlignJustify},
      {Qt::AlignLeft, std::nullopt, "\\ql", Qt::AlignLeft},
      {Qt::AlignHCenter | Qt::AlignTop, std::nullopt, "\\qc", Qt::AlignHCenter},
      // A paragraph's own alignment wins over the document's.
      {Qt::AlignHCenter, Qt::AlignLeft, "\\ql", Qt::AlignLeft},
      {Qt::AlignHCenter, Qt::AlignRight, "\\qr", Qt::AlignRight},
      {Qt::AlignLeft, Qt::AlignHCenter, "\\qc", Qt::AlignHCenter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "default " << int(c.documentDefault) << ", own " << (c.own ? int(*c.own) : -1));
    QTextDocument doc;
    QTextOption option = doc.defaultTextOption();
    option.setAlignment(c.documentDefault);
    doc.setDefaultTextOption(option);
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("one"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("two"));
    if (c.own) {
      for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        f.setAlignment(*c.own);
        QTextCursor(b).setBlockFormat(f);
      }
    }
    const QString rtf = Rtf::Write(doc);
    EXPECT_EQ(rtf.count(QLatin1String(c.word)), 2) << rtf.toStdString();
    QTextDocument read;  // a reader's default is left
    Rtf::ReadInto(rtf, read);
    for (QTextBlock b = read.begin(); b.isValid(); b = b.next())
      EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.read);
  }
}

TEST(RtfTest, WriterEscapesTextAndFontNames) {
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText(QStringLiteral("a\\b{c}\td\u00e9\U0001F600"), Chars("Brace {Font}; Sans", 12));
  const QString rtf = Rtf::Write(doc);
  EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1"))) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains(QStringLiteral("{\\f0\\fnil Brace \\{Font\\}\\'3b Sans;}"))) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains(QStringLiteral("a\\\\b\\{c\\}\\tab d\\u233?\\u-10179?\\u-8704?"))) << rtf.toStdString();
  // Entry 0 of the colour table is the automatic colour; no margins read: the defaults.
  EXPECT_TRUE(rtf.contains(QStringLiteral("{\\colortbl;}"))) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains(QStringLiteral("\\margl1800\\margr1800\\margt1440\\margb1440"))) << rtf.toStdString();
  // Nothing but ASCII, so any code page reads it.
  for (const QChar ch : rtf) ASSERT_LT(ch.unicode(), 128) << rtf.toStdString();
}

namespace {

// A range as a document of its own the long way: its selection inserted
// into a new document with the same default font and text option, the first
// line given the block format of the line the range begins in.
QString CopiedRangeRtf(const QTextDocument& document, int start, int end) {
  QTextCursor source(const_cast<QTextDocument*>(&document));
  source.setPosition(start);
  source.setPosition(end, QTextCursor::KeepAnchor);
  QTextDocument copy;
  copy.setDefaultFont(document.defaultFont());
  copy.setDefaultTextOption(document.defaultTextOption());
  if (end > start) {
    QTextCursor(&copy).insertFragment(source.selection());
    QTextCursor(copy.begin()).setBlockFormat(document.findBlock(start).blockFormat());
  }
  return Rtf::Write(copy);
}

}  // namespace

// Every range of documents of styled lines (first lines with and without
// text, empty lines, line breaks inside a paragraph, a centred default,
// margins of their own) is written as the copy of its selection would be.
TEST(RtfTest, ARangeIsWrittenAsACopyOfItsSelectionWouldBe) {
  std::vector<std::pair<const char*, std::function<void(QTextDocument&)>>> documents;
  documents.emplace_back("every feature", [](QTextDocument& doc) { BuildEveryFeature(doc); });
  documents.emplace_back("an empty first line, centred", [](QTextDocument& doc) {
    QTextOption centred = doc.defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    doc.setDefaultTextOption(centred);
    QTextCursor c(&doc);
    c.setBlockCharFormat(Chars("Geneva", 30, QColor(10, 20, 30), true));
    c.insertBlock(QTextBlockFormat(), Chars("Monaco", 12));
    c.insertText(QStringLiteral("Sing "), Chars("Monaco", 12, QColor(200, 0, 0)));
    c.insertText(QStringLiteral("it"), Chars("Times", 48, QColor(), false, true));
    c.insertBlock(QTextBlockFormat(), Chars("Times", 48));
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(QStringLiteral("all\u2028night"), Chars("", 0, QColor(0, 200, 0), false, false, true));
    Rtf::SetMargins(doc, Rtf::PageMargins{1, 2, 3, 4});
  });
  documents.emplace_back("lines of a word in a style each", [](QTextDocument& doc) {
    QTextCursor c(&doc);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    for (int line = 0; line < 3; ++line) {
      if (line > 0) c.insertBlock(line == 1 ? right : QTextBlockFormat(), Chars("Serif", 10 + line));
      for (int w = 0; w < 3; ++w)
        c.insertText(QStringLiteral("w%1 ").arg(w), Chars(w == 1 ? "Sans" : "Mono", 12 + 6 * w,
                                                          QColor(40 * w, 255 - 40 * line, 0), w == 2, line == 1));
    }
  });
  for (const auto& [name, build] : documents) {
    SCOPED_TRACE(name);
    QTextDocument doc;
    build(doc);
    const int last = doc.characterCount() - 1;
    for (int start = 0; start <= last; ++start) {
      for (int end = start; end <= last; ++end) {
        ASSERT_EQ(Rtf::WriteRange(doc, start, end), CopiedRangeRtf(doc, start, end))
            << "from " << start << " to " << end;
      }
    }
  }
}

TEST(RtfTest, LyricDocumentReadsAsCentredStyledText) {
  struct Case {
    QString font;
    int red, green, blue, halfPoints;
    QString text;
    QStringList lines;
  } cases[] = {
      {"Geneva", 255, 255, 255, 36, "Hello", {"Hello"}},
      {"Lucida Grande", 0, 228, 74, 37, "One\\par Two\\'c9", {"One", "Two\u2026"}},
      {"Geneva", 255, 255, 255, 36, "a \\\\ b \\{c\\} na\u00efve\tend", {"a \\ b {c} na\u00efve\tend"}},
      {"Geneva", 255, 255, 255, 36, "", {""}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text.toStdString());
    QTextDocument doc;
    Rtf::ReadInto(LyricDocument(k.font, k.red, k.green, k.blue, k.halfPoints, k.text), doc);
    ASSERT_EQ(doc.blockCount(), k.lines.size());
    int i = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++i) {
      EXPECT_EQ(b.text(), k.lines[i]);
      EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
      // The mark's format (what an empty line shows) and every run's.
      std::vector<QTextCharFormat> formats{b.charFormat()};
      for (auto it = b.begin(); !it.atEnd(); ++it) formats.push_back(it.fragment().charFormat());
      for (const QTextCharFormat& f : formats) {
        EXPECT_EQ(Family(f), k.font);
        EXPECT_DOUBLE_EQ(f.fontPointSize(), k.halfPoints / 2.0);
        EXPECT_EQ(f.foreground().color(), QColor(k.red, k.green, k.blue));
        EXPECT_FALSE(f.fontWeight() >= QFont::DemiBold || f.fontItalic() || f.fontUnderline());
      }
    }
    EXPECT_EQ(Rtf::MarginsOf(doc), (Rtf::PageMargins{1800, 1800, 1440, 1440}));
  }
}

TEST(RtfTest, OlderLyricFixtureKeepsItsNarrowMargins) {
  const QString rtf = platform::DecodeText(testsupport::ReadFile(testsupport::TestFixture("rtf/old-lyric.rtf")));
  QTextDocument doc;
  Rtf::ReadInto(rtf, doc);
  EXPECT_EQ(doc.toRawText(), QStringLiteral("Don't stop {now} \\ caf\u00e9\u2026\u2029second line"));
  EXPECT_EQ(Rtf::MarginsOf(doc), (Rtf::PageMargins{86, 86, 86, 86}));
  // Written again, the margins stay as they were read.
  EXPECT_TRUE(Rtf::Write(doc).contains(QStringLiteral("\\margl86\\margr86\\margt86\\margb86")));
}

TEST(RtfTest, ReadsCodePagesUnicodeAndControlSymbols) {
  const struct {
    const char* rtf;
    const char16_t* text;
  } cases[] = {
      // Code pages: Mac Roman, Windows 1252 (also when none is named).
      {"{\\rtf1\\mac \\'c9\\'8e\\'d5}", u"\u2026\u00e9\u2019"},
      {"{\\rtf1\\ansi \\'85\\'e9\\'92}", u"\u2026\u00e9\u2019"},
      {"{\\rtf1\\ansi\\ansicpg1252 \\'80\\'fc}", u"\u20ac\u00fc"},
      {"{\\rtf1 \\'e9}", u"\u00e9"},
      {"{\\rtf1\\ansi\\ansicpg10000 \\'c9}", u"\u2026"},
      {"{\\rtf1\\mac \\'4A\\'4a}", u"JJ"},
      // \u with the fallback that follows it skipped, by \uc.
      {"{\\rtf1 caf\\u233\\'e9s}", u"caf\u00e9s"},
      {"{\\rtf1 caf\\u233?s}", u"caf\u00e9s"},
      {"{\\rtf1\\uc2 \\u8230\\'85\\'85x}", u"\u2026x"},
      {"{\\rtf1\\uc0 \\u8230 x}", u"\u2026x"},
      {"{\\rtf1{\\uc2 \\u233 ab}\\u233 cd}", u"\u00e9\u00e9d"},
      {"{\\rtf1 \\u233{x}}", u"\u00e9x"},
      {"{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"},
      {"{\\rtf1 \\u-10179? x}", u"\ufffd x"},
      {"{\\rtf1 \\u-8704?}", u"\ufffd"},
      {"{\\rtf1 \\u-4? x}", u"\ufffc x"},
      // Control symbols and words of text.
      {"{\\rtf1 a\\~b\\-c\\_d}", u"a\u00a0b\u00adc\u2011d"},
      {"{\\rtf1 \\{\\}\\\\}", u"{}\\"},
      {"{\\rtf1 a\\tab b\\line c\\par d}", u"a\tb\u2028c\u2029d"},
      {"{\\rtf1 a\\\nb}", u"a\u2029b"},
      {"{\\rtf1 one\r\ntwo\nthree}", u"onetwothree"},
      {"{\\rtf1 a\\tab\tb}", u"a\t\tb"},
      // Left out: \* groups, tables, information, unknown words, binary data.
      {"{\\rtf1{\\*\\generator Other 1.0;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}x}", u"x"},
      {"{\\rtf1{\\fonttbl{\\f0\\fnil Font;}}{\\colortbl;\\red1\\green2\\blue3;}x}", u"x"},
      {"{\\rtf1 a\\unknownword123 b\\zz-5 c}", u"abc"},
      {"{\\rtf1 a\\bin3 }{}b}", u"ab"},
      {"{\\rtf1 a{\\*\\bin3 }}}}b}", u"ab"},
      {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}}", u"shown"},
      {"{\\rtf1 x\\par}", u"x"},
      {"{\\rtf1 x\\par\\par}", u"x\u2029"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(RawText(QString::fromUtf8(c.rtf)), QString::fromUtf16(c.text));
  }
}

TEST(RtfTest, ReadsSymbolWordsHiddenTextAndTableCells) {
  const struct {
    const char* rtf;
    const char16_t* text;
  } cases[] = {
      // The words of quotes, dashes, spaces and the bullet are their characters.
      {"{\\rtf1 Don\\rquote t}", u"Don\u2019t"},
      {"{\\rtf1 \\lquote a\\rquote  \\ldblquote b\\rdblquote}", u"\u2018a\u2019 \u201cb\u201d"},
      {"{\\rtf1 \\bullet  x\\endash y\\emdash z}", u"\u2022 x\u2013y\u2014z"},
      {"{\\rtf1 a\\emspace b\\enspace c\\qmspace d}", u"a\u2003b\u2002c\u2005d"},
      // As the fallback of \u they are skipped like any other; in a left-out group they are left out.
      {"{\\rtf1 \\u8217\\rquote s}", u"\u2019s"},
      {"{\\rtf1 a{\\*\\comment \\rquote}b}", u"ab"},
      // Hidden text is left out, up to \v0, the end of its group or \plain.
      {"{\\rtf1 a{\\v hidden}b}", u"ab"},
      {"{\\rtf1 a\\v hidden\\v0 b}", u"ab"},
      {"{\\rtf1 a\\v hidden\\plain b}", u"ab"},
      {"{\\rtf1 a\\v \\'e9\\u233?\\rquote\\tab\\line b}", u"a"},
      // A hidden paragraph mark joins its paragraph to the next.
      {"{\\rtf1 one{\\v two\\par}three\\par four}", u"onethree\u2029four"},
      // Each table cell is a paragraph; a row ends one whose last cell was not ended.
      {"{\\rtf1\\trowd\\cellx1000\\cellx2000 \\pard\\intbl A\\cell B\\cell\\row\\pard after}", u"A\u2029B\u2029after"},
      {"{\\rtf1\\pard\\intbl A\\cell\\cell C\\cell\\row x}", u"A\u2029\u2029C\u2029x"},
      {"{\\rtf1 A\\cell B\\row C}", u"A\u2029B\u2029C"},
      {"{\\rtf1 A\\nestcell B\\nestrow C}", u"A\u2029B\u2029C"},
      {"{\\rtf1 A\\row\\row B}", u"A\u2029B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(RawText(QString::fromUtf8(c.rtf)), QString::fromUtf16(c.text));
  }
}

TEST(RtfTest, EveryKindOfUnderlineIsUnderlined) {
  QTextDocument doc;
  Rtf::ReadInto(QStringLiteral("{\\rtf1 {\\ul a}{\\uldb b}{\\ulw c}{\\ulwave d}{\\uld e}{\\uldash f}{\\ulth g}"
                               "{\\ulhwave h}{\\ululdbwave i}{\\ulthdashdd j}{\\ul0 k}{\\uldb0 l}{\\ulw\\ulnone m}"
                               "{\\ulwave\\plain n}{\\ulc1 o}}"),
                doc);
  QString underlined;
  QString plain;
  for (auto it = doc.begin().begin(); !it.atEnd(); ++it) {
    (it.fragment().charFormat().fontUnderline() ? underlined : plain) += it.fragment().text();
  }
  EXPECT_EQ(underlined, QStringLiteral("abcdefghij"));
  EXPECT_EQ(plain, QStringLiteral("klmno"));
}

TEST(RtfTest, DecodesBytesByTheCodePageInForce) {
  const struct {
    const char* rtf;
    const char16_t* text;
  } cases[] = {
      // The document's code page.
      {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", u"\u041f\u0440\u0438\u0432\u0435\u0442"},
      {"{\\rtf1\\ansi\\ansicpg1253 \\'c3\\'e5\\'e9\\'dc}", u"\u0393\u03b5\u03b9\u03ac"},
      {"{\\rtf1\\ansi\\ansicpg1250 \\'8e\\'9d\\'f9}", u"\u017d\u0165\u016f"},
      {"{\\rtf1\\pc \\'f1\\'f2\\'f3}", u"\u00b1\u2265\u2264"},
      {"{\\rtf1\\pca \\'f1\\'9b}", u"\u00b1\u00f8"},
      {"{\\rtf1\\ansi\\ansicpg99999 \\'e9\\'80}", u"\u00e9\u20ac"},  // a page no converter knows: 1252
      // The font's character set, or its \cpg, over the document's page; a font without one follows the document.
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset161 B;}{\\f2\\fcharset238 C;}}\\f0 \\'cf\\f1\\'e1\\f2\\'9a}",
       u"\u041f\u03b1\u0161"},
      {"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 A;}{\\f1 B;}}\\f0 \\'cf\\f1\\'cf}", u"\u00cf\u041f"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1253 A;}}\\f0 \\'e1}", u"\u03b1"},
      {"{\\rtf1\\ansi{\\fonttbl\\f0\\fcharset204 A;\\f1\\fcharset0 B;}\\f0 \\'cf\\f1\\'cf}", u"\u041f\u00cf"},
      // Before any \\f the document's page applies; \\plain gives the default font and its set.
      {"{\\rtf1\\deff0{\\fonttbl{\\f0\\fcharset204 A;}}\\'cf{\\plain\\'cf}}", u"\u00cf\u041f"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 A;}}{\\f0 \\'cf}\\'cf}", u"\u041f\u00cf"},
      // A code page word after the font sets the page again.
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 A;}}\\f0\\ansicpg1251 \\'cf}", u"\u041f"},
      // Double-byte pages: a first byte waits for its second, which may be written as a plain character.
      {"{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b\\'83J\\'95\\\\x}", u"\u65e5\u672c\u30ab\u8868x"},
      {"{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4}", u"\u4e2d\u6587"},
      {"{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4\\'a4\\'e5}", u"\u4e2d\u6587"},
      {"{\\rtf1\\ansi\\ansicpg949 \\'c7\\'d1\\'b1\\'db}", u"\ud55c\uae00"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 A;}}\\f0 \\'b1\\'93\\'fa}", u"\uff71\u65e5"},  // a one-byte kana
      // A first byte whose second does not come is left out.
      {"{\\rtf1\\ansi\\ansicpg932 a\\'93}b}", u"a"},
      {"{\\rtf1\\ansi\\ansicpg932 a\\'93\\par b}", u"a\u2029b"},
      {"{\\rtf1\\ansi\\ansicpg932 a\\'93{}\\'b1b}", u"a\uff71b"},
      {"{\\rtf1\\ansi\\ansicpg932 a\\'93 b}", u"a b"},
      // The fallback bytes of \u are counted one by one, whatever the page.
      {"{\\rtf1\\ansi\\ansicpg932\\uc2 \\u26085\\'93\\'fa!}", u"\u65e5!"},
      // The font table's names are in their own character set.
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0 x}", u"x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(RawText(QString::fromUtf8(c.rtf)), QString::fromUtf16(c.text));
  }
  QTextDocument doc;
  Rtf::ReadInto(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0 x}"), doc);
  EXPECT_EQ(Family(doc.begin().begin().fragment().charFormat()), QStringLiteral("\u5b8b\u4f53"));
}

TEST(RtfTest, FileBytesOutsideUtf8AreReadInTheDocumentsCodePage) {
  const struct {
    QByteArray bytes;
    QString text;  // what the bytes decode to
    QString read;  // the text of the document read from that
  } cases[] = {
      // Raw 8-bit text in the document's code page, not Mac Roman.
      {"{\\rtf1\\ansi Caf\xe9 \x93q\x94}", "{\\rtf1\\ansi Caf\\'e9 \\'93q\\'94}", "Caf\u00e9 \u201cq\u201d"},
      {"{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0}", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0}", "\u041f\u0440"},
      {"{\\rtf1\\mac \x8e\xc9}", "{\\rtf1\\mac \\'8e\\'c9}", "\u00e9\u2026"},
      {"{\\rtf1\\ansi\\ansicpg932 \x8c\xea\x82\xcc}", "{\\rtf1\\ansi\\ansicpg932 \\'8c\\'ea\\'82\\'cc}", "\u8a9e\u306e"},
      // The data of \bin stays one character a byte; the character of a control symbol is not text.
      {"{\\rtf1 a\\bin2 \xe9} b\xe9}", "{\\rtf1 a\\bin2 \u00e9} b\\'e9}", "a b\u00e9"},
      {"{\\rtf1 a\\\xe9 b}", "{\\rtf1 a\\\u00e9 b}", "a b"},
      // A UTF-8 file is read as UTF-8: the characters of a document in it are text as they stand.
      {"{\\rtf1\\mac caf\xc3\xa9}", "{\\rtf1\\mac caf\u00e9}", "caf\u00e9"},
      {"\xef\xbb\xbf{\\rtf1 x}", "{\\rtf1 x}", "x"},
      // Text outside documents is Mac Roman, as in any text file; each document has its own page.
      {"Caf\x8e\t{\\rtf1\\ansi\\ansicpg1251 \xcf}\t{\\RTF1\\mac \x8e}\t\x8e",
       "Caf\u00e9\t{\\rtf1\\ansi\\ansicpg1251 \\'cf}\t{\\RTF1\\mac \\'8e}\t\u00e9", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.toStdString());
    const QString text = Rtf::DecodeBytes(c.bytes);
    EXPECT_EQ(text, c.text);
    if (Rtf::IsRtf(text)) {
      EXPECT_EQ(RawText(text), c.read);
    }
  }
  // Bytes that hold no document read as any text file's.
  for (const QByteArray& bytes : {QByteArray("plain \x8e"), QByteArray("plain \xc3\xa9"), QByteArray()}) {
    EXPECT_EQ(Rtf::DecodeBytes(bytes), platform::DecodeText(bytes));
  }
}

TEST(RtfTest, DocumentsOfOtherWritersReadAsLibreOfficeReadsThem) {
  const struct {
    QString fixture;
    QString difference;  // our reading where it departs from LibreOffice's, and why
  } cases[] = {
      {"third_party/rtf/lyric-centred.rtf", ""},
      {"third_party/rtf/verse-styles.rtf", ""},
      {"third_party/rtf/chords-tabs.rtf", ""},
      {"third_party/rtfparserkit/testGreekEncoding.rtf", ""},
      {"third_party/rtfparserkit/testJapaneseJisEncodingTwoFonts.rtf", ""},
      {"third_party/rtfparserkit/testMultiByteHex.rtf", ""},
      {"third_party/rtfparserkit/testNecCharacters.rtf", ""},
      {"third_party/rtfparserkit/testKoreanEncoding.rtf", ""},
      {"third_party/rtfparserkit/testTurkishEncoding.rtf", ""},
      {"third_party/rtfparserkit/test950Encoding.rtf", ""},
      {"third_party/rtfparserkit/test10007Encoding.rtf", ""},
      {"third_party/pandoc/accent.rtf", ""},
      {"third_party/pandoc/unicode.rtf", ""},
      // LibreOffice keeps the first cell of each row only: the rows define one cell boundary for four cells.
      {"third_party/pandoc/table_simple.rtf", "\nA \nB \nC \nD \nE \nF \nG \nH "},
      {"third_party/libreoffice-qa/fdo85889-pc.rtf", ""},
      {"third_party/libreoffice-qa/fdo85889-mac.rtf", ""},
      {"rtf/other-writers/code-pages.rtf", ""},
      {"rtf/other-writers/symbols.rtf", ""},
      {"rtf/other-writers/raw-bytes-1252.rtf", ""},
      {"rtf/other-writers/raw-bytes-1251.rtf", ""},
      {"rtf/other-writers/raw-bytes-932.rtf", ""},
      {"rtf/other-writers/hidden-text.rtf", ""},
      {"rtf/other-writers/table-cells.rtf", ""},
      {"rtf/other-writers/underline-kinds.rtf", ""},
      {"rtf/other-writers/pandoc-lyric.rtf", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture.toStdString());
    const QString path = testsupport::TestFixture(c.fixture);
    QString expected =
        platform::DecodeText(testsupport::ReadFile(path.left(path.size() - 4) + QStringLiteral(".libreoffice.txt")));
    ASSERT_FALSE(expected.isEmpty());
    // LibreOffice ends every paragraph with a line end; the last one ends no line of ours.
    if (expected.endsWith(QLatin1Char('\n'))) expected.chop(1);
    if (!c.difference.isEmpty()) {
      EXPECT_NE(c.difference, expected);
      expected = c.difference;
    }
    const QString text = Rtf::DecodeBytes(testsupport::ReadFile(path));
    ASSERT_TRUE(Rtf::IsRtf(text));
    QTextDocument doc;
    Rtf::ReadInto(text, doc);
    EXPECT_EQ(doc.toPlainText(), expected);
  }
}

TEST(RtfTest, MalformedInputReadsWhatItCan) {
  const struct {
    QString rtf;
    QString text;
  } cases[] = {
      {"{\\rtf1 abc", "abc"},
      {"{\\rtf1 abc}}}} def", "abc"},
      {"{\\rtf1 a{b}c}d}", "abc"},
      {"{\\rtf1 trailing\\", "trailing"},
      {"{\\rtf1 \\u", ""},
      {"{\\rtf1 x\\u-", "x-"},
      {"{\\rtf1 x\\u", "x"},
      {"{\\rtf1 x\\u99999999999999999999999 yz}", "x\ufffdz"},
      {"{\\rtf1 x\\u-99999999999999999999999 yz}", "x\ufffdz"},
      {"{\\rtf1 \\'", ""},
      {"{\\rtf1 \\'4", ""},
      {"{\\rtf1 \\'zz}", "zz"},
      {"{\\rtf1\\uc99999999999 \\u233 abc}", "\u00e9"},
      {"{\\rtf1\\uc-5 \\u233 abc}", "\u00e9abc"},
      {"{\\rtf1{\\fonttbl{\\f0 Unclosed", ""},
      {"{\\rtf1{\\colortbl\\red999999999999;\\red-3", ""},
      {"{\\rtf1\\cf99999999999\\f-7\\deff99 x}", "x"},
      {"{\\rtf1\\fs99999999999 big\\fs-3 small}", "bigsmall"},
      {"{\\rtf1\\bin999999999999 abc}", ""},
      {"{\\rtf1\\bin-5 abc}", "abc"},
      {"{\\rtf1 " + QString(100000, 'a') + "}", QString(100000, 'a')},
      {"{\\rtf1 \\" + QString(100000, 'a') + " x}", "x"},
      {"{\\rtf1 a" + QString(QChar(0)) + "b" + QChar(0x2029) + "c" + QChar(0xFDD0) + "d}", "a" + QString(QChar(0)) + "bcd"},
      {"{\\rtf1 \\'0d\\'0a\\u10?\\u13?x}", "x"},
      {"{\\rtf1 " + QString(200000, '}') + "x", ""},
      {"{\\rtf1 " + QString(200000, '{') + "x" + QString(200000, '}') + "y}", "y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf.left(80).toStdString());
    QTextDocument doc;
    Rtf::ReadInto(c.rtf, doc);
    EXPECT_EQ(doc.toRawText(), c.text);
    // Whatever was read writes out and reads back to the same text.
    QTextDocument again;
    Rtf::ReadInto(Rtf::Write(doc), again);
    EXPECT_EQ(again.toRawText(), doc.toRawText());
  }
}

TEST(RtfTest, HugeNumbersAreBounded) {
  QTextDocument doc;
  Rtf::ReadInto(QStringLiteral("{\\rtf1\\fs99999999\\li99999999999\\fi-99999999999\\tx99999999\\margl99999999999 x}"),
                doc);
  const QTextBlock b = doc.begin();
  EXPECT_DOUBLE_EQ(b.begin().fragment().charFormat().fontPointSize(), 1638);
  EXPECT_DOUBLE_EQ(b.blockFormat().leftMargin() * 15, 1000000);
  EXPECT_DOUBLE_EQ(b.blockFormat().textIndent() * 15, -1000000);
  EXPECT_EQ(Rtf::MarginsOf(doc).left, 1000000);

  // Tab stops are kept up to the bound, however many a paragraph names.
  QString many = QStringLiteral("{\\rtf1\\pard");
  for (int i = 1; i <= 10000; ++i) many += QStringLiteral("\\tx%1").arg(i * 10);
  for (int i = 0; i < 1000; ++i) many += QStringLiteral("x\\par ");
  Rtf::ReadInto(many + QLatin1Char('}'), doc);
  EXPECT_EQ(doc.blockCount(), 1000);
  EXPECT_EQ(doc.begin().blockFormat().tabPositions().size(), Rtf::kMaxTabStops);
}

TEST(RtfTest, GroupsDeeperThanTheBoundAreLeftOut) {
  const auto nested = [](int depth, const QString& inner) {
    // The document's own group is the first level.
    return QStringLiteral("{\\rtf1 ") + QString(depth - 1, '{') + inner + QString(depth - 1, '}') +
           QStringLiteral("after}");
  };
  EXPECT_EQ(RawText(nested(Rtf::kMaxGroupDepth, "deep")), QStringLiteral("deepafter"));
  EXPECT_EQ(RawText(nested(Rtf::kMaxGroupDepth + 1, "deep")), QStringLiteral("after"));
  // Braces escaped or inside \bin data of a left-out group do not count.
  EXPECT_EQ(RawText(nested(Rtf::kMaxGroupDepth + 1, "\\} \\{ \\bin2 }}")), QStringLiteral("after"));
  EXPECT_EQ(RawText(nested(Rtf::kMaxGroupDepth + 5000, "deep")), QStringLiteral("after"));
}

TEST(RtfTest, PlainTextIsReadAsPlainText) {
  EXPECT_TRUE(Rtf::IsRtf(QStringLiteral("{\\RTF1 x}")));
  EXPECT_TRUE(Rtf::IsRtf(QStringLiteral("{\\rtf1")));
  EXPECT_FALSE(Rtf::IsRtf(QStringLiteral(" {\\rtf1 x}")));
  EXPECT_FALSE(Rtf::IsRtf(QStringLiteral("{\\rtf")));
  EXPECT_FALSE(Rtf::IsRtf(QString()));

  QTextDocument doc;
  Rtf::ReadInto(LyricDocument("Geneva", 1, 2, 3, 40, "old"), doc);
  Rtf::SetMargins(doc, Rtf::PageMargins{1, 2, 3, 4});
  Rtf::ReadInto(QStringLiteral("Line {one} \\b\nLine two"), doc);
  EXPECT_EQ(doc.toRawText(), QStringLiteral("Line {one} \\b\u2029Line two"));
  // Nothing of the document read before stays behind.
  EXPECT_FALSE(doc.begin().begin().fragment().charFormat().hasProperty(QTextFormat::FontPointSize));
  EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(Rtf::MarginsOf(doc), Rtf::PageMargins{});
}

struct ThirdPartyRun {
  QString text;
  QString family;
  double points;
  QColor colour;  // invalid: the automatic colour
  bool bold, italic, underline;
};

// Each run of a document, with the block's alignment in front of its first run.
void ExpectRuns(const QTextDocument& doc, const std::vector<std::vector<ThirdPartyRun>>& blocks,
                const std::vector<Qt::Alignment>& alignments) {
  ASSERT_EQ(doc.blockCount(), int(blocks.size())) << doc.toRawText().toStdString();
  int i = 0;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++i) {
    SCOPED_TRACE(b.text().toStdString());
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, alignments[size_t(i)]);
    size_t r = 0;
    for (auto it = b.begin(); !it.atEnd(); ++it, ++r) {
      ASSERT_LT(r, blocks[size_t(i)].size()) << it.fragment().text().toStdString();
      const ThirdPartyRun& want = blocks[size_t(i)][r];
      const QTextCharFormat f = it.fragment().charFormat();
      EXPECT_EQ(it.fragment().text(), want.text);
      EXPECT_EQ(Family(f), want.family);
      EXPECT_DOUBLE_EQ(f.fontPointSize(), want.points);
      EXPECT_EQ(f.hasProperty(QTextFormat::ForegroundBrush), want.colour.isValid());
      if (want.colour.isValid()) {
        EXPECT_EQ(f.foreground().color(), want.colour);
      }
      EXPECT_EQ(f.fontWeight() >= QFont::DemiBold, want.bold);
      EXPECT_EQ(f.fontItalic(), want.italic);
      EXPECT_EQ(f.fontUnderline(), want.underline);
    }
    EXPECT_EQ(r, blocks[size_t(i)].size());
  }
}

QTextDocument* ReadThirdParty(QTextDocument& doc, const char* name) {
  const QString rtf = platform::DecodeText(testsupport::ReadFile(testsupport::SharedFixture(QStringLiteral("rtf/") + name)));
  EXPECT_TRUE(Rtf::IsRtf(rtf)) << name;
  Rtf::ReadInto(rtf, doc);
  return &doc;
}

TEST(RtfTest, DocumentsOfAnotherWriterRead) {
  {
    QTextDocument doc;
    ReadThirdParty(doc, "lyric-centred.rtf");
    const QColor gold(0xff, 0xcc, 0x00);
    ExpectRuns(doc,
               {{{"Walking down the ", "DejaVu Sans", 18, gold, false, false, false},
                 {"river", "DejaVu Sans", 18, gold, true, false, false},
                 {" road", "DejaVu Sans", 18, gold, false, false, false}},
                {{"we sang it all in the caf\u00e9 \u2026", "DejaVu Sans", 18, gold, false, false, false}}},
               {Qt::AlignHCenter, Qt::AlignHCenter});
    EXPECT_EQ(Rtf::MarginsOf(doc), (Rtf::PageMargins{1134, 567, 567, 567}));
  }
  {
    QTextDocument doc;
    ReadThirdParty(doc, "verse-styles.rtf");
    ExpectRuns(doc,
               {{{"First ", "DejaVu Serif", 14, QColor(), false, false, false},
                 {"verse", "DejaVu Serif", 14, QColor(), false, true, false},
                 {" starts ", "DejaVu Serif", 14, QColor(), false, false, false},
                 {"here", "DejaVu Serif", 14, QColor(), false, false, true}},
                {{"Gr\u00fc\u00dfe, na\u00efve \u2013 \u266b", "DejaVu Serif", 14, QColor(0x33, 0x66, 0xff), false,
                  false, false}},
                {{"Chorus: {loud} \\ soft", "DejaVu Sans Mono", 10, QColor(), false, false, false}}},
               {Qt::AlignLeft, Qt::AlignRight, Qt::AlignJustify});
  }
  {
    QTextDocument doc;
    ReadThirdParty(doc, "chords-tabs.rtf");
    const QColor red(255, 0, 0);
    ExpectRuns(doc,
               {{{"G", "DejaVu Sans", 16, red, true, false, false},
                 {"\t", "DejaVu Sans", 16, QColor(), false, false, false},
                 {"Em", "DejaVu Sans", 16, red, true, false, false},
                 {"\t", "DejaVu Sans", 16, QColor(), false, false, false},
                 {"C", "DejaVu Sans", 16, red, true, false, false}},
                {{"Stay\twith me\ttonight\u2028and sing along", "DejaVu Sans", 16, QColor(), false, false, false}}},
               {Qt::AlignLeft, Qt::AlignLeft});
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      const QTextBlockFormat f = b.blockFormat();
      EXPECT_DOUBLE_EQ(f.leftMargin() * 15, 720);
      EXPECT_DOUBLE_EQ(f.rightMargin() * 15, 360);
      EXPECT_DOUBLE_EQ(f.textIndent() * 15, -360);
      ASSERT_EQ(f.tabPositions().size(), 2);
      EXPECT_DOUBLE_EQ(f.tabPositions()[0].position * 15, 2160);
      EXPECT_DOUBLE_EQ(f.tabPositions()[1].position * 15, 3600);
    }
  }
}

TEST(RtfTest, AnotherReaderFindsTheTextWeWrite) {
  const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
  if (unrtf.isEmpty()) GTEST_SKIP() << "unrtf is not installed (scripts/install-deps.sh installs it)";
  QTextDocument doc;
  BuildEveryFeature(doc);
  const QString path = testsupport::WriteFile(QStringLiteral("written.rtf"), Rtf::Write(doc).toLatin1());
  QByteArray said;  // what it tells on its standard error goes to the test's output
  EXPECT_EQ(testsupport::RunProgram(unrtf, {QStringLiteral("--text"), path}, 30000, &said), 0);
  const QString out = QString::fromUtf8(said);
  for (const char* words : {"Walking", "down", "the", "road", "second line", "plain text, no format of its own"}) {
    EXPECT_TRUE(out.contains(QLatin1String(words))) << words << " not in:\n" << out.toStdString();
  }
  // A reader without Unicode shows the fallback of each character beyond ASCII.
  EXPECT_TRUE(out.contains(QStringLiteral("caf? "))) << out.toStdString();
  // The font table is not text.
  EXPECT_FALSE(out.contains(QLatin1String("Odd"))) << out.toStdString();
}

TEST(RtfTest, FieldLoadsAndGivesBackRtf) {
  platform::RichTextField field;
  field.SetRTF(LyricDocument("Geneva", 255, 255, 255, 36, "Hello\\par World"));
  EXPECT_EQ(field.toPlainText(), QStringLiteral("Hello\nWorld"));
  const QString rtf = field.GetRTF();
  EXPECT_TRUE(Rtf::IsRtf(rtf));
  QTextDocument again;
  Rtf::ReadInto(rtf, again);
  EXPECT_EQ(Describe(again), Describe(*field.document()));
  field.SetRTF(QStringLiteral("just text"));
  EXPECT_EQ(field.toPlainText(), QStringLiteral("just text"));
}

// Runs of text in fonts, read from RTF, next to the same runs given their
// fonts as a field gives them (setFontFamilies): each shows in the same font,
// exports to the same HTML and answers the same family. The reader keeps a
// run's family as one text, so that a document tells the formats of
// different fonts apart by its hash of their properties (a list of families
// hashes the same whatever it holds, and a text in thousands of fonts made
// every insertion look through every format before it).
TEST(RtfTest, AFontReadShowsAndExportsAsTheSameFontGivenInAField) {
  const struct {
    const char* rtf;
    std::vector<std::pair<QString, QString>> runs;  // text, family ("" for none)
  } cases[] = {
      {"{\\rtf1{\\fonttbl{\\f0 DejaVu Serif;}{\\f1 DejaVu Sans Mono;}}\\f0 one \\f1 two\\par}",
       {{"one ", "DejaVu Serif"}, {"two", "DejaVu Sans Mono"}}},
      {"{\\rtf1{\\fonttbl{\\f0 Font0;}{\\f1 Font1;}{\\f2 Font2;}}\\f0 x\\f1 x\\f2 x\\plain y\\par}",
       {{"x", "Font0"}, {"x", "Font1"}, {"x", "Font2"}, {"y", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    QTextDocument read;
    Rtf::ReadInto(QString::fromLatin1(c.rtf), read);
    QTextDocument given;
    QTextCursor cursor(&given);
    for (const auto& [text, family] : c.runs) {
      QTextCharFormat format;
      if (!family.isEmpty()) format.setFontFamilies({family});
      cursor.insertText(text, format);
    }
    EXPECT_EQ(read.toHtml(), given.toHtml());
    int at = 0;
    for (const auto& [text, family] : c.runs) {
      at += static_cast<int>(text.size());
      QTextCursor readAt(&read), givenAt(&given);
      readAt.setPosition(at);
      givenAt.setPosition(at);
      EXPECT_EQ(Family(readAt.charFormat()), family);
      EXPECT_EQ(readAt.charFormat().font().families(), givenAt.charFormat().font().families());
      if (!family.isEmpty()) {
        EXPECT_EQ(readAt.charFormat().property(QTextFormat::FontFamilies).typeId(), QMetaType::QString);
      }
    }
  }
}

// The font and colour tables number their entries in the order of first
// use, however often and in whatever order the runs come back to them.
TEST(RtfTest, FontsAndColoursAreNumberedInTheOrderOfFirstUse) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  const struct {
    const char* family;
    QColor colour;
  } runs[] = {{"B", Qt::red}, {"A", Qt::blue}, {"B", Qt::blue}, {"C", Qt::red}, {"A", Qt::green}, {"C", Qt::blue}};
  for (const auto& run : runs) {
    QTextCharFormat format;
    format.setFontFamilies({QString::fromLatin1(run.family)});
    format.setForeground(run.colour);
    cursor.insertText(QStringLiteral("x"), format);
  }
  EXPECT_EQ(Rtf::Write(doc).toStdString(), std::string(R"GOLDEN({\rtf1\ansi\ansicpg1252\uc1
{\fonttbl{\f0\fnil B;}{\f1\fnil A;}{\f2\fnil C;}}
{\colortbl;\red255\green0\blue0;\red0\green0\blue255;\red0\green255\blue0;}
\margl1800\margr1800\margt1440\margb1440
{\pard\plain\ql \plain\f0\cf1 x\plain\f1\cf2 x\plain\f0\cf2 x\plain\f2\cf1 x\plain\f1\cf3 x\plain\f2\cf2 x\plain \par}
})GOLDEN"));
}

}  // namespace
