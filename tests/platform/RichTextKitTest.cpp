// The styled-text operations of the rich-text field: ranges as RTF, the
// selection's style, the style commands, margins, the caret colour, the
// default paragraph style and the field's paste.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "platform/widgets/RichTextField.h"
#include "platform/Rtf.h"
#include "platform/TextStreams.h"
#include "tests/support/TestSupport.h"

namespace {

namespace Rtf = platform::Rtf;
namespace Paste = platform::RichTextPaste;
using platform::RichTextField;

// "Bold plain" on line 1 (centred), "red blue" on line 2 (right-aligned):
// bold Serif 24 on "Bold", red on "red", blue on "blue".
void FillStyled(RichTextField& field) {
  // The plain runs below carry no font of their own, so this default is what the queries report
  // for them: DejaVu Sans 18.
  field.document()->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 18));
  QTextCursor c(field.document());
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  c.setBlockFormat(centred);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setFontFamilies({QStringLiteral("DejaVu Serif")});
  bold.setFontPointSize(24);
  c.insertText(QStringLiteral("Bold"), bold);
  // The empty format ends the bold run; without it the text would go on in the style before it.
  c.insertText(QStringLiteral(" plain"), QTextCharFormat());
  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  c.insertBlock(right, QTextCharFormat());
  QTextCharFormat red;
  red.setForeground(QColor(Qt::red));
  c.insertText(QStringLiteral("red"), red);
  QTextCharFormat blue;
  blue.setForeground(QColor(Qt::blue));
  // The space is part of the blue run, which therefore covers positions 14 to 19, right behind
  // "red" at 11 to 14.
  c.insertText(QStringLiteral(" blue"), blue);
}

// One selection of the text FillStyled makes, with the answer expected from each style query. Text
// without a colour of its own counts as white, the default colour the test sets.
struct SelectionCase {
  const char* name;
  int start, end;  // end == start: the caret
  bool bold;
  // 2 for centred, 3 for right, 0 when the selected paragraphs differ.
  int alignment;
  const char* font;  // "" for mixed
  int size;          // 0 for mixed
  QColor colour;     // the first character's
  bool allSame;
};

class RichTextKitTest : public ::testing::TestWithParam<SelectionCase> {};

// Apart from the colour, a property is reported only when the whole selection shares it. From 0 to
// 10 a bold Serif 24 run meets a plain Sans 18 one, so bold is false, the font name empty and the
// size 0, yet the colour is white throughout and `allSame` is true. A bare caret answers for the
// character before it: at 4 that is the bold "d".
TEST_P(RichTextKitTest, SelectionQueriesReportTheSharedStyleOrNone) {
  const SelectionCase& c = GetParam();
  RichTextField field;
  field.SetDefaultTextColor(Qt::white);
  FillStyled(field);
  field.SelectSegment(c.start, c.end);
  EXPECT_EQ(field.SelectionBold(), c.bold);
  EXPECT_FALSE(field.SelectionItalic());
  EXPECT_FALSE(field.SelectionUnderline());
  EXPECT_EQ(field.SelectionAlignment(), c.alignment);
  EXPECT_EQ(field.SelectionFontName(), QString::fromLatin1(c.font));
  EXPECT_EQ(field.SelectionFontSize(), c.size);
  // Starts false, so a case expecting true passes only when the query writes the flag.
  bool allSame = false;
  EXPECT_EQ(field.SelectionFontColor(&allSame), c.colour);
  EXPECT_EQ(allSame, c.allSame);
}

// Positions: "Bold plain" 0-10, the break at 10, "red blue" 11-19.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RichTextKitTest,
    ::testing::Values(SelectionCase{"BoldWord", 0, 4, true, 2, "DejaVu Serif", 24, Qt::white, true},
                      SelectionCase{"BoldAndPlain", 0, 10, false, 2, "", 0, Qt::white, true},
                      SelectionCase{"PlainWord", 5, 10, false, 2, "DejaVu Sans", 18, Qt::white, true},
                      SelectionCase{"CentredAndRight", 6, 13, false, 0, "DejaVu Sans", 18, Qt::white, false},
                      SelectionCase{"RedThenBlue", 11, 19, false, 3, "DejaVu Sans", 18, Qt::red, false},
                      SelectionCase{"CaretAfterBold", 4, 4, true, 2, "DejaVu Serif", 24, Qt::white, true},
                      SelectionCase{"CaretInBlue", 17, 17, false, 3, "DejaVu Sans", 18, Qt::blue, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextKit, TextJoinsParagraphsWithReturnsAndRangesAreClamped) {
  RichTextField field;
  FillStyled(field);
  // GetText separates paragraphs with a return, where QTextDocument's plain text has a line feed.
  EXPECT_EQ(field.GetText(), QStringLiteral("Bold plain\rred blue"));
  // Clamped to 0 and 19, the length of the text with its one paragraph break; the caret goes to
  // the end of the selection.
  field.SelectSegment(-5, 500);
  EXPECT_EQ(field.textCursor().selectionStart(), 0);
  EXPECT_EQ(field.textCursor().selectionEnd(), 19);
  EXPECT_EQ(field.textCursor().position(), 19);
  field.SelectSegment(11, 14);
  field.DeleteSelected();
  EXPECT_EQ(field.GetText(), QStringLiteral("Bold plain\r blue"));
  field.DeleteSelected();  // nothing selected: nothing deleted
  EXPECT_EQ(field.GetText(), QStringLiteral("Bold plain\r blue"));
}

TEST(RichTextKit, RangeRtfKeepsTextStylesAndTheFirstParagraphsAlignment) {
  RichTextField field;
  FillStyled(field);
  // From inside the first (centred) line into the right-aligned one.
  const QString rtf = field.GetRTF(2, 14);
  ASSERT_TRUE(Rtf::IsRtf(rtf));
  QTextDocument back;
  Rtf::ReadInto(rtf, back);
  // Position 2 falls behind "Bo" and 14 behind "red", so both ends cut into a paragraph and the
  // break at 10 lies between them.
  EXPECT_EQ(back.toPlainText(), QStringLiteral("ld plain\nred"));
  EXPECT_EQ(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(back.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  const QTextFragment first = back.begin().begin().fragment();
  EXPECT_EQ(first.text(), QStringLiteral("ld"));
  EXPECT_GT(first.charFormat().fontWeight(), QFont::Normal);
  EXPECT_EQ(first.charFormat().fontPointSize(), 24);
  const QTextFragment red = back.begin().next().begin().fragment();
  EXPECT_EQ(red.charFormat().foreground().color(), QColor(Qt::red));
  // Reversed and out-of-range ends.
  QTextDocument whole;
  // The ends are swapped and clamped to 0 and 19, so the whole text comes back.
  Rtf::ReadInto(field.GetRTF(99, -1), whole);
  EXPECT_EQ(whole.toPlainText(), QStringLiteral("Bold plain\nred blue"));
  // The field itself is left as it was.
  EXPECT_EQ(field.GetText(), QStringLiteral("Bold plain\rred blue"));
}

TEST(RichTextKit, StyleTogglesActOnTheSelectionAndOnTheTypingStyleAtTheCaret) {
  RichTextField field;
  FillStyled(field);
  // A partly bold selection turns all bold; a second toggle turns it off.
  field.SelectSegment(0, 10);
  // "Bold" is bold and " plain" is not, so the selection counts as not bold and the first toggle
  // sets the style on all of it.
  field.ChangeBoldStyle();
  EXPECT_TRUE(field.SelectionBold());
  field.ChangeBoldStyle();
  EXPECT_FALSE(field.SelectionBold());
  field.ChangeItalicStyle();
  field.ChangeUnderlineStyle();
  EXPECT_TRUE(field.SelectionItalic());
  EXPECT_TRUE(field.SelectionUnderline());
  field.SelectSegment(11, 19);
  EXPECT_FALSE(field.SelectionItalic());  // the other line untouched
  // At the caret: only the text typed next.
  field.SelectSegment(19, 19);
  // With no selection the toggles change no text: they set the format for the next typed
  // character, which lands at 19 to 20.
  field.ChangeBoldStyle();
  field.ChangeItalicStyle();
  EXPECT_TRUE(field.SelectionBold());
  QTest::keyClicks(&field, QStringLiteral("X"));
  field.SelectSegment(19, 20);
  EXPECT_TRUE(field.SelectionBold());
  EXPECT_TRUE(field.SelectionItalic());
  field.SelectSegment(11, 19);
  EXPECT_FALSE(field.SelectionBold());
}

TEST(RichTextKit, AlignmentCommandsSetTheSelectedParagraphsOrTheCaretsOne) {
  RichTextField field;
  FillStyled(field);
  field.SelectSegment(3, 3);
  // A bare caret at 3 aligns its whole paragraph, which makes both lines right-aligned.
  field.ChangeRightAlignment();
  EXPECT_EQ(field.SelectionAlignment(), RichTextField::kAlignRight);
  field.SelectSegment(3, 15);  // both lines, both right now
  EXPECT_EQ(field.SelectionAlignment(), RichTextField::kAlignRight);
  field.ChangeLeftAlignment();
  EXPECT_EQ(field.SelectionAlignment(), RichTextField::kAlignLeft);
  field.SelectSegment(15, 15);
  field.ChangeCenterAlignment();
  field.SelectSegment(0, 19);
  // The first paragraph is left-aligned and the second centred by now, so there is no shared
  // alignment to report.
  EXPECT_EQ(field.SelectionAlignment(), 0);
  field.ChangeLineSpacing(1.0);
  EXPECT_EQ(field.document()->begin().blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
  // The factor 1.0 is kept as 100 percent of the natural line height.
  EXPECT_DOUBLE_EQ(field.document()->begin().blockFormat().lineHeight(), 100.0);
  // A paragraph without its own alignment has the document's.
  RichTextField plain;
  plain.SetCenterAlignment();
  plain.setPlainText(QStringLiteral("a"));
  EXPECT_EQ(plain.SelectionAlignment(), RichTextField::kAlignCenter);
}

TEST(RichTextKit, MarginsAreInInchesAndSettingTheSameOnesChangesNothing) {
  RichTextField field;
  field.SetMargins(0.06, 0.06, 0.06, 0.06);
  EXPECT_EQ(field.ViewMargins(), (RichTextField::Margins{0.06, 0.06, 0.06, 0.06}));
  // What the margins come to in pixels, measured as the gap between the widget's contents and its
  // text area.
  const auto margins = [&] {
    const QRect inner = field.TextArea();
    const QRect outer = field.contentsRect();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
  };
  // At 96 dots per inch this is 5.76, rounded to 6.
  const int px = qRound(0.06 * field.logicalDpiX());
  EXPECT_EQ(margins().left(), px);
  // The arguments run left, right, top, bottom, while QMargins takes left, top, right, bottom: the
  // 0.5 is the right margin and the 0.25 the top one.
  field.SetMargins(1, 0.5, 0.25, 0);
  EXPECT_EQ(margins(), QMargins(field.logicalDpiX(), qRound(0.25 * field.logicalDpiY()),
                                qRound(0.5 * field.logicalDpiX()), 0));
  field.SetViewMargins(0.06);
  EXPECT_EQ(field.ViewMargins(), (RichTextField::Margins{0.06, 0.06, 0.06, 0.06}));
}

TEST(RichTextKit, CaretColourIsTheFieldsOwnAndNotTheTextColour) {
  RichTextField field;
  field.SetDefaultTextColor(Qt::white);
  EXPECT_GT(field.cursorWidth(), 0);  // the kit's caret until a colour is given
  field.SetCaretColor(Qt::black);
  EXPECT_EQ(field.CaretColor(), QColor(Qt::black));
  // A width of 0 keeps Qt from drawing a caret of its own beside the field's.
  EXPECT_EQ(field.cursorWidth(), 0);  // drawn by the field itself
  EXPECT_EQ(field.palette().color(QPalette::Text), QColor(Qt::white));

  // Drawn where the caret is, once the field has the focus.
  field.resize(200, 80);
  // Text and page are both white here, so a black pixel can come only from the caret.
  field.SetPageBackgroundColor(Qt::white);
  field.setPlainText(QStringLiteral("ab"));
  field.show();
  field.activateWindow();
  field.setFocus();
  // Checked here because the caret is drawn only with the focus, which a platform without window
  // activation may not give.
  if (!QTest::qWaitForWindowActive(&field) || !field.hasFocus()) GTEST_SKIP() << "no focus on this platform";
  const QImage shot = field.viewport()->grab().toImage();
  const QRect caret = field.cursorRect();
  EXPECT_EQ(QColor(shot.pixel(caret.left(), caret.center().y())), QColor(Qt::black));
}

TEST(RichTextKit, DefaultParagraphStyleGivesFontSizeColourAndSpaceAfter) {
  RichTextField field;
  // The style is fetched through this callback, so it is set before it is applied.
  field.DefaultParagraphStyle = [] {
    return platform::ParagraphStyle{QString(), QStringLiteral("DejaVu Serif"), 28, QColor(10, 20, 30), 0.15, 0};
  };
  field.ApplyDefaultParagraphStyle();
  EXPECT_EQ(field.document()->defaultFont().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(field.document()->defaultFont().pointSize(), 28);
  EXPECT_EQ(field.palette().color(QPalette::Text), QColor(10, 20, 30));
  // The space after is given in inches: 0.15 at 96 dots per inch is 14.4 pixels below the
  // paragraph.
  EXPECT_NEAR(field.document()->begin().blockFormat().bottomMargin(), 0.15 * field.logicalDpiY(), 0.01);
  // A new paragraph takes it from the one before.
  QTest::keyClicks(&field, QStringLiteral("a"));
  QTest::keyClick(&field, Qt::Key_Return);
  EXPECT_NEAR(field.document()->lastBlock().blockFormat().bottomMargin(), 0.15 * field.logicalDpiY(), 0.01);
}

// --- paste ------------------------------------------------------------------------

QString Pasted(QMimeData& data, const QString& before = QString()) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  // The cursor ends up behind this text, so the paste follows it. What Insert returns is not
  // passed on: a refused paste just leaves `before`.
  cursor.insertText(before);
  Paste::Insert(cursor, data);
  return doc.toPlainText();
}

QByteArray Png(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::green);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(RichTextPaste, RtfComesBeforeAPictureAndAPictureBeforePlainText) {
  QMimeData all;
  // The three kinds carry different content, so the result names the one that was taken.
  all.setData(QStringLiteral("text/rtf"), "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 styled\\par}");
  all.setData(QStringLiteral("image/png"), Png(8, 8));
  all.setText(QStringLiteral("plain"));
  EXPECT_EQ(Pasted(all), QStringLiteral("styled"));

  QMimeData pictureAndText;
  pictureAndText.setData(QStringLiteral("image/png"), Png(8, 8));
  pictureAndText.setText(QStringLiteral("plain"));
  QTextDocument doc;
  QTextCursor cursor(&doc);
  ASSERT_TRUE(Paste::Insert(cursor, pictureAndText));
  // The picture sits in the text as a fragment whose format names it; the pixels must be a
  // resource of the document under that name, or there would be nothing to draw.
  const QTextCharFormat f = doc.begin().begin().fragment().charFormat();
  ASSERT_TRUE(f.isImageFormat());
  EXPECT_EQ(f.toImageFormat().width(), 8);
  EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).isNull());

  // RTF under the other names other programs give it.
  for (const char* type : {"application/rtf", "text/richtext"}) {
    QMimeData other;
    other.setData(QString::fromLatin1(type), "{\\rtf1 other\\par}");
    other.setText(QStringLiteral("plain"));
    EXPECT_EQ(Pasted(other), QStringLiteral("other")) << type;
  }
}

TEST(RichTextPaste, PlainTextLineEndsEachEndAParagraph) {
  QMimeData data;
  data.setText(QStringLiteral("one\r\ntwo\rthree\nfour"));
  QTextDocument doc;
  QTextCursor cursor(&doc);
  ASSERT_TRUE(Paste::Insert(cursor, data));
  // The pair "\r\n" counts as one end, so three line ends give four paragraphs.
  EXPECT_EQ(doc.blockCount(), 4);
  EXPECT_EQ(doc.toPlainText(), QStringLiteral("one\ntwo\nthree\nfour"));
  // characterCount includes the final paragraph's own end, so the last caret position is one less.
  EXPECT_EQ(cursor.position(), doc.characterCount() - 1);  // the caret after the paste
}

TEST(RichTextPaste, TheLibreOfficeDocumentsPasteWithTheirText) {
  for (const char* name : {"lyric-centred", "verse-styles", "chords-tabs"}) {
    const QByteArray rtf = testsupport::ReadFile(testsupport::SharedFixture(QStringLiteral("rtf/%1.rtf").arg(name)));
    QString expected = platform::DecodeText(
        testsupport::ReadFile(testsupport::SharedFixture(QStringLiteral("rtf/%1.libreoffice.txt").arg(name))));
    // The byte order mark may survive decoding and is no part of the text.
    if (expected.startsWith(QChar(0xFEFF))) expected.remove(0, 1);
    QMimeData data;
    data.setData(QStringLiteral("text/rtf"), rtf);
    // Differs from the RTF, so a fall back to plain text would show.
    data.setText(QStringLiteral("the plain copy"));
    QTextDocument doc;
    QTextCursor cursor(&doc);
    ASSERT_TRUE(Paste::Insert(cursor, data)) << name;
    // LibreOffice's text ends each line; tabs and line breaks as it reads them.
    QString got = doc.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
    EXPECT_EQ(got.trimmed(), expected.replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed()) << name;
  }
  // Styles come with the document: the gold of the centred lyric.
  QMimeData data;
  data.setData(QStringLiteral("text/rtf"),
               testsupport::ReadFile(testsupport::SharedFixture(QStringLiteral("rtf/lyric-centred.rtf"))));
  QTextDocument doc;
  QTextCursor cursor(&doc);
  Paste::Insert(cursor, data);
  EXPECT_EQ(doc.begin().begin().fragment().charFormat().foreground().color(), QColor(0xff, 0xcc, 0x00));
}

TEST(RichTextPaste, ContentIsBoundedAndNothingOutsideItIsLoaded) {
  // HTML alone (which could name files and addresses) is not taken.
  QMimeData html;
  html.setHtml(QStringLiteral("<img src=\"file:///etc/passwd\"><b>x</b>"));
  QTextDocument doc;
  QTextCursor cursor(&doc);
  EXPECT_FALSE(Paste::CanInsert(html));
  EXPECT_FALSE(Paste::Insert(cursor, html));
  EXPECT_TRUE(doc.isEmpty());

  // Deep nesting, an unfinished document, picture data inside RTF.
  QMimeData deep;
  // 200000 groups are opened and none is closed; the reader has to get through them and still keep
  // the text before.
  deep.setData(QStringLiteral("text/rtf"), "{\\rtf1 a" + QByteArray(200000, '{') + "b");
  EXPECT_EQ(Pasted(deep).left(1), QStringLiteral("a"));
  QMimeData pict;
  // The 5000 hex digits belong to the picture group and must not turn up as text between x and y.
  pict.setData(QStringLiteral("text/rtf"), "{\\rtf1 x{\\pict\\pngblip " + QByteArray(5000, 'f') + "}y\\par}");
  EXPECT_EQ(Pasted(pict), QStringLiteral("xy"));

  // Broken picture bytes fall back to the text; a huge picture is scaled down.
  QMimeData broken;
  // Starts with the PNG signature but does not decode, so the format being offered is not enough
  // to choose the picture.
  broken.setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n garbage", 17));
  broken.setText(QStringLiteral("text"));
  EXPECT_EQ(Pasted(broken), QStringLiteral("text"));
  QMimeData huge;
  huge.setData(QStringLiteral("image/png"), Png(Paste::kMaxPictureSide * 2, 16));
  QTextDocument hugeDoc;
  QTextCursor hugeCursor(&hugeDoc);
  ASSERT_TRUE(Paste::Insert(hugeCursor, huge));
  const QTextImageFormat f = hugeDoc.begin().begin().fragment().charFormat().toImageFormat();
  EXPECT_EQ(f.width(), Paste::kMaxPictureSide);
  // Text beyond the bound is cut; RTF beyond it is not read (the plain copy is).
  QMimeData longText;
  longText.setText(QString(Paste::kMaxTextChars + 10, QLatin1Char('a')));
  EXPECT_EQ(Pasted(longText).size(), Paste::kMaxTextChars);
  QMimeData longRtf;
  // The RTF wrapping adds 8 bytes to kMaxTextChars, just past the bound. It is passed over whole,
  // not cut like plain text.
  longRtf.setData(QStringLiteral("text/rtf"), "{\\rtf1 " + QByteArray(Paste::kMaxTextChars, 'r') + "}");
  longRtf.setText(QStringLiteral("short"));
  EXPECT_EQ(Pasted(longRtf), QStringLiteral("short"));
}

// The paste key and the field's paste operation.
class RecordingField : public RichTextField {
 public:
  int pastes = 0;
  // Counts the call and then pastes as usual, so the test sees both the route and the result.
  void EditPasteAction() override {
    ++pastes;
    RichTextField::EditPasteAction();
  }
};

TEST(RichTextPaste, ThePasteKeyGoesThroughTheFieldsPasteOperation) {
  RecordingField field;
  field.setPlainText(QStringLiteral("ab"));
  field.SelectSegment(1, 1);
  // Left undeleted here: the clipboard takes ownership of the data in setMimeData.
  auto* data = new QMimeData;
  data->setText(QStringLiteral("X\r\nY"));
  QApplication::clipboard()->setMimeData(data);
  QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field.pastes, 1);
  EXPECT_EQ(field.GetText(), QStringLiteral("aX\rYb"));
  field.setReadOnly(true);
  QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
  // The read-only field stops the key before EditPasteAction, so the count stays as well as the
  // text.
  EXPECT_EQ(field.pastes, 1);
  EXPECT_EQ(field.GetText(), QStringLiteral("aX\rYb"));
}

}  // namespace
