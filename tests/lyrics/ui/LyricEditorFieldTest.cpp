// The lyrics editor's text field: its set-up from the lyric preferences,
// the default paragraph style, its paste (margins, TextWasPasted, the
// recolouring of pasted lyrics) with documents of another program.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QScrollBar>
#include <QClipboard>
#include <QFontInfo>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

#include "app/PrefsStore.h"
#include "lyrics/ui/LyricEditorField.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/PaintWatch.h"

namespace {

constexpr double kMargin = 0.06;

// Every character's colour, run by run.
std::vector<QColor> Colours(const QTextDocument& doc) {
  std::vector<QColor> colours;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      for (int i = 0; i < it.fragment().length(); ++i) colours.push_back(it.fragment().charFormat().foreground().color());
  return colours;
}

void PutOnClipboard(const QByteArray& rtf, const QString& text) {
  auto* data = new QMimeData;
  if (!rtf.isEmpty()) data->setData(QStringLiteral("text/rtf"), rtf);
  if (!text.isEmpty()) data->setText(text);
  QApplication::clipboard()->setMimeData(data);
}

class LyricEditorFieldTest : public ::testing::Test {
 protected:
  void Open() {
    field.resize(777, 389);
    field.SetUpFromPreferences();
    field.TextWasPasted = [this] {
      ++pasted;
      field.RecolorPastedLyrics();
    };
  }
  // The field in a shown window, holding `count` lines of text.
  bool ShowLines(QWidget& window, int count) {
    window.resize(777, 400);
    field.setParent(&window);
    Open();
    QStringList lines;
    for (int i = 0; i < count; ++i) lines << QStringLiteral("Line %1 of the song").arg(i);
    field.setPlainText(lines.join(u'\n'));
    window.show();
    return QTest::qWaitForWindowExposed(&window);
  }
  void PasteKey() { QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier); }

  myLyricEditorFTEditField field;
  int pasted = 0;
};

TEST_F(LyricEditorFieldTest, OpensWithTheLyricPreferencesAndTypesInThem) {
  PrefsStore::SetPrefString(QStringLiteral("LyricFont"), QStringLiteral("DejaVu Serif"));
  PrefsStore::SetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("7"));
  PrefsStore::SetPrefColor(QStringLiteral("LyricDisplayTextColor"), QColor(255, 204, 0));
  Open();
  EXPECT_EQ(field.objectName(), QStringLiteral("LyricDisplay"));
  EXPECT_EQ(field.ViewMargins(), (platform::RichTextField::Margins{kMargin, kMargin, kMargin, kMargin}));
  EXPECT_EQ(field.CaretColor(), QColor(255, 255, 255));  // on the default black page
  EXPECT_EQ(field.palette().color(QPalette::Base), QColor(0, 0, 0));
  EXPECT_FALSE(field.tabChangesFocus());
  QTest::keyClicks(&field, QStringLiteral("la\tla"));
  field.SelectSegment(0, 5);
  EXPECT_EQ(field.SelectionFontName(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(field.SelectionFontSize(), 24);
  EXPECT_EQ(field.SelectionFontColor(), QColor(255, 204, 0));
  EXPECT_EQ(field.SelectionAlignment(), platform::RichTextField::kAlignCenter);
  EXPECT_EQ(field.GetText(), QStringLiteral("la\tla"));
  // Nothing was written to the preferences.
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("LyricSmallFontSize"), QString()), QStringLiteral("7"));
}

TEST_F(LyricEditorFieldTest, CaretColourFollowsThePageColourAtOpening) {
  struct Case {
    QColor page;
    QColor caret;
  };
  for (const Case& c : {Case{QColor(128, 128, 128), Qt::white}, Case{QColor(129, 128, 128), Qt::black}}) {
    PrefsStore::SetPrefColor(QStringLiteral("LyricDisplayColor"), c.page);
    myLyricEditorFTEditField f;
    f.SetUpFromPreferences();
    EXPECT_EQ(f.CaretColor(), c.caret) << c.page.name().toStdString();
  }
}

TEST_F(LyricEditorFieldTest, AFontLinuxLacksKeepsItsNameAndDrawsWithAStandIn) {
  PrefsStore::SetPrefString(QStringLiteral("LyricFont"), QStringLiteral("Geneva"));
  Open();
  QTest::keyClicks(&field, QStringLiteral("la"));
  field.SelectSegment(0, 2);
  EXPECT_EQ(field.SelectionFontName(), QStringLiteral("Geneva"));
  EXPECT_FALSE(QFontInfo(field.textCursor().charFormat().font()).family().isEmpty());
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("LyricFont"), QString()), QStringLiteral("Geneva"));
}

TEST_F(LyricEditorFieldTest, DefaultParagraphStyleComesFromThePreferences) {
  PrefsStore::SetPrefString(QStringLiteral("LyricFont"), QStringLiteral("DejaVu Sans"));
  PrefsStore::SetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("9"));
  const platform::ParagraphStyle style = LyricEditorField::LyricParagraphStyle();
  EXPECT_EQ(style.name, QString());
  EXPECT_EQ(style.fontName, QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(style.pointSize, 32);
  EXPECT_EQ(style.textColor, QColor(255, 255, 255));
  EXPECT_DOUBLE_EQ(style.spaceAfterInches, 0.15);
  EXPECT_EQ(style.styleId, 0);
  // The field asks for it whenever it needs the style.
  Open();
  field.ApplyDefaultParagraphStyle();
  EXPECT_EQ(field.document()->defaultFont().pointSize(), 32);
}

TEST_F(LyricEditorFieldTest, PastePutsTheMarginsBackAndRaisesTextWasPasted) {
  Open();
  field.SetMargins(0.5, 0.25, 0, 1);
  PutOnClipboard({}, QStringLiteral("one\r\ntwo"));
  PasteKey();
  EXPECT_EQ(pasted, 1);
  EXPECT_EQ(field.ViewMargins(), (platform::RichTextField::Margins{kMargin, kMargin, kMargin, kMargin}));
  EXPECT_EQ(field.GetText(), QStringLiteral("one\rtwo"));
  // Margins already right: unchanged, and the event still comes.
  field.EditPasteAction();
  EXPECT_EQ(pasted, 2);
  EXPECT_EQ(field.ViewMargins(), (platform::RichTextField::Margins{kMargin, kMargin, kMargin, kMargin}));
}

TEST_F(LyricEditorFieldTest, PastedLyricsTakeTheLyricColourOrKeepTheirOwn) {
  const QByteArray redRtf = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 red}";
  for (const bool recolour : {true, false}) {
    PrefsStore::SetPrefBoolean(QStringLiteral("ReColorPastedLyrics"), recolour);
    myLyricEditorFTEditField f;
    f.SetUpFromPreferences();
    int raised = 0;
    f.TextWasPasted = [&] {
      ++raised;
      f.RecolorPastedLyrics();
    };
    // Words typed earlier in green.
    f.ChangeTextColor(Qt::green);
    QTest::keyClicks(&f, QStringLiteral("green "));
    PutOnClipboard(redRtf, QStringLiteral("plain"));
    QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(f.GetText(), QStringLiteral("green red"));
    EXPECT_FALSE(f.textCursor().hasSelection());
    const std::vector<QColor> colours = Colours(*f.document());
    ASSERT_EQ(colours.size(), 9u);
    for (size_t i = 0; i < colours.size(); ++i) {
      const QColor want = recolour ? QColor(Qt::white) : (i < 6 ? QColor(Qt::green) : QColor(Qt::red));
      EXPECT_EQ(colours[i], want) << "recolour " << recolour << " at " << i;
    }
  }
}

TEST_F(LyricEditorFieldTest, DocumentsOfAnotherProgramPasteWithTheirStyles) {
  PrefsStore::SetPrefBoolean(QStringLiteral("ReColorPastedLyrics"), false);
  Open();
  PutOnClipboard(testsupport::ReadFile(testsupport::SharedFixture(QStringLiteral("rtf/lyric-centred.rtf"))),
                 QStringLiteral("the plain copy"));
  PasteKey();
  EXPECT_EQ(pasted, 1);
  EXPECT_TRUE(field.GetText().startsWith(QStringLiteral("Walking down the ")));
  field.SelectSegment(0, 4);
  EXPECT_EQ(field.SelectionFontColor(), QColor(0xff, 0xcc, 0x00));
  EXPECT_EQ(field.SelectionAlignment(), platform::RichTextField::kAlignCenter);
  // Pasted again after the text: both copies there.
  QTextCursor end = field.textCursor();
  end.movePosition(QTextCursor::End);
  field.setTextCursor(end);
  PutOnClipboard(testsupport::ReadFile(testsupport::SharedFixture(QStringLiteral("rtf/verse-styles.rtf"))), {});
  PasteKey();
  EXPECT_EQ(pasted, 2);
  EXPECT_TRUE(field.GetText().contains(QStringLiteral("Grüße")));
  EXPECT_TRUE(field.GetText().contains(QStringLiteral("Walking down the ")));
}

TEST_F(LyricEditorFieldTest, ClearingLeavesTheStyleForTheNextTypedText) {
  Open();
  QTest::keyClicks(&field, QStringLiteral("old text"));
  field.ClearForNextText({LyricStyleToolbarRules::ClearStyle{3, Qt::red, 24, QStringLiteral("DejaVu Serif")}});
  EXPECT_EQ(field.GetText(), QString());
  QTest::keyClicks(&field, QStringLiteral("new"));
  field.SelectSegment(0, 3);
  EXPECT_EQ(field.SelectionAlignment(), platform::RichTextField::kAlignRight);
  EXPECT_EQ(field.SelectionFontColor(), QColor(Qt::red));
  EXPECT_EQ(field.SelectionFontSize(), 24);
  EXPECT_EQ(field.SelectionFontName(), QStringLiteral("DejaVu Serif"));
}

TEST_F(LyricEditorFieldTest, StyleCommandsAtTheCaretShapeOnlyTheNextTypedText) {
  Open();
  QTest::keyClicks(&field, QStringLiteral("word"));
  // The caret at the end of the word: the word keeps its style.
  field.ChangeFont(QStringLiteral("DejaVu Serif"));
  field.ChangeSize(36);
  field.ChangeTextColor(Qt::red);
  QTest::keyClicks(&field, QStringLiteral("next"));
  field.SelectSegment(0, 4);
  EXPECT_NE(field.SelectionFontName(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(field.SelectionFontSize(), 18);
  EXPECT_EQ(field.SelectionFontColor(), QColor(Qt::white));
  field.SelectSegment(4, 8);
  EXPECT_EQ(field.SelectionFontName(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(field.SelectionFontSize(), 36);
  EXPECT_EQ(field.SelectionFontColor(), QColor(Qt::red));
  // A selection changes as a whole.
  field.SelectSegment(0, 8);
  field.ChangeSize(10);
  EXPECT_EQ(field.SelectionFontSize(), 10);
}

}  // namespace

namespace {

// The parts of a widget its paint events covered.
class PaintedRegion : public QObject {
 public:
  QRegion painted;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

qint64 Area(const QRegion& region) {
  qint64 area = 0;
  for (const QRect& r : region) area += qint64(r.width()) * r.height();
  return area;
}

// What the window's backing store holds where `widget` is.
QImage OnScreen(QWidget& widget) {
  const auto* store = static_cast<const QImage*>(widget.window()->backingStore()->paintDevice());
  return store->copy(QRect(widget.mapTo(widget.window(), QPoint()), widget.size()))
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// A slice cuts lines out of a long lyric: only the changed lines and the
// strip the rest uncovers as it moves up are drawn, and the field shows
// exactly what drawing it whole shows; an edit at the end draws from there.
TEST_F(LyricEditorFieldTest, AnEditInPlaceDrawsOnlyTheLinesItChangedAndShowsTheWholeText) {
  QWidget window;
  ASSERT_TRUE(ShowLines(window, 40));
  field.setFocus();
  QTextCursor caret(field.document());
  caret.movePosition(QTextCursor::EndOfBlock);
  field.setTextCursor(caret);  // the caret at the end of the first line, as before a slice
  QApplication::processEvents();
  QWidget& view = *field.viewport();
  PaintedRegion watch;
  view.installEventFilter(&watch);
  const qint64 whole = qint64(view.width()) * view.height();

  const struct {
    const char* what;
    int from, to;  // the cut, in the text before it
  } edits[] = {
      {"the first line and its break", 0, 19},
      {"part of the first line", 0, 5},
      {"two lines in the middle", 21, 63},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.what);
    watch.painted = QRegion();
    const int linesBefore = field.document()->blockCount();
    field.EditInPlace([&] {
      QTextCursor cut(field.document());
      cut.setPosition(edit.from);
      cut.setPosition(edit.to, QTextCursor::KeepAnchor);
      cut.removeSelectedText();
    });
    field.setTextCursor(QTextCursor(field.document()));
    QApplication::processEvents();
    EXPECT_LT(field.document()->blockCount(), linesBefore + 1);
    EXPECT_LT(Area(watch.painted), whole / 2) << Area(watch.painted) << " of " << whole;
    EXPECT_EQ(OnScreen(view), view.grab().toImage().convertToFormat(QImage::Format_RGB32));
  }

  // The last line changed: drawn from there down, and shown right.
  watch.painted = QRegion();
  field.EditInPlace([&] {
    QTextCursor end(field.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" (ending)"));
  });
  QApplication::processEvents();
  EXPECT_EQ(OnScreen(view), view.grab().toImage().convertToFormat(QImage::Format_RGB32));
  field.setParent(nullptr);
}

// A cut of whole lines (a slice of the first) moves the line after it up
// with the rest, drawn as it was: only the strip the rest uncovers is drawn,
// with the caret; a line after it that the cut changes is drawn again. The
// field shows what drawing it whole shows, the caret where it is.
TEST_F(LyricEditorFieldTest, ACutOfWholeLinesMovesTheLineAfterItUpAsItWas) {
  QWidget window;
  ASSERT_TRUE(ShowLines(window, 40));
  // Each first line a short one of its own style, not the next one's.
  const auto styleFirstLine = [&] {
    QTextCursor styled(field.document());
    styled.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat big;
    big.setFontPointSize(20);
    big.setForeground(QColor(250, 200, 40));
    styled.insertText(QStringLiteral("Oh"), big);
  };
  field.setFocus();
  QApplication::processEvents();
  QWidget& view = *field.viewport();
  PaintedRegion watch;
  view.installEventFilter(&watch);
  QAbstractTextDocumentLayout& layout = *field.document()->documentLayout();
  const auto line = [&](int n) { return field.document()->findBlockByNumber(n); };
  const struct {
    const char* what;
    int caretLine;   // where the caret stands before the cut (at the line's end)
    int intoNext;    // characters of the next line cut with the first
    bool nextDrawn;  // the line after the cut drawn again
  } cuts[] = {
      {"the first line, the caret at its end", 0, 0, false},
      {"the first line, the caret in the next", 1, 0, false},
      {"the first line and the start of the next", 0, 2, true},
  };
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.what);
    styleFirstLine();
    QTextCursor caret(line(cut.caretLine));
    caret.movePosition(QTextCursor::EndOfBlock);
    field.setTextCursor(caret);
    QApplication::processEvents();
    const int strip = int(std::ceil(layout.blockBoundingRect(line(1)).height())) * view.width();
    watch.painted = QRegion();
    field.EditInPlace([&] {
      QTextCursor whole(line(0));
      whole.setPosition(line(1).position() + cut.intoNext, QTextCursor::KeepAnchor);
      whole.removeSelectedText();
    });
    QTextCursor after = field.textCursor();
    after.setPosition(0);  // as a slice leaves it
    field.setTextCursor(after);
    QApplication::processEvents();
    const qint64 painted = Area(watch.painted);
    if (cut.nextDrawn) {
      EXPECT_GT(painted, 3 * strip / 2);
    } else {
      EXPECT_LT(painted, 3 * strip / 2) << painted << " of a line's " << strip;
    }
    EXPECT_LT(painted, qint64(view.width()) * view.height() / 2);
    EXPECT_EQ(OnScreen(view), view.grab().toImage().convertToFormat(QImage::Format_RGB32));
  }
  field.setParent(nullptr);
}

// The field draws its own caret: a move of it draws again where it was and
// where it goes, and the field shows the caret only at its new place.
TEST_F(LyricEditorFieldTest, ACaretMoveDrawsOnlyWhereTheCaretWasAndGoes) {
  QWidget window;
  ASSERT_TRUE(ShowLines(window, 12));
  field.setFocus();
  QApplication::processEvents();
  QWidget& view = *field.viewport();
  PaintedRegion watch;
  view.installEventFilter(&watch);
  for (int position : {5, 30, 3}) {
    SCOPED_TRACE(position);
    watch.painted = QRegion();
    QTextCursor caret(field.document());
    caret.setPosition(position);
    field.setTextCursor(caret);
    QApplication::processEvents();
    EXPECT_LT(Area(watch.painted), qint64(view.width()) * view.height() / 20) << Area(watch.painted);
    EXPECT_EQ(OnScreen(view), view.grab().toImage().convertToFormat(QImage::Format_RGB32));
  }
  field.setParent(nullptr);
}

// A line cut off a long lyric changes the scroll bar's range, not what it
// shows: it is not drawn again; a scroll moves its slider and draws it.
TEST_F(LyricEditorFieldTest, TheScrollBarIsDrawnAgainOnlyWhenItsSliderMoves) {
  QWidget window;
  ASSERT_TRUE(ShowLines(window, 2000));
  field.document()->documentLayout()->documentSize();  // laid out whole: the range is the lyric's
  QApplication::processEvents();
  QScrollBar* bar = field.verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  testsupport::PaintWatch watch;
  watch.Watch(static_cast<QWidget*>(bar));
  const int range = bar->maximum();
  QTextCursor cut(field.document());
  cut.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
  cut.removeSelectedText();
  QApplication::processEvents();
  EXPECT_LT(bar->maximum(), range);
  EXPECT_FALSE(watch.painted.contains(bar));
  bar->setValue(bar->maximum() / 2);
  QApplication::processEvents();
  EXPECT_TRUE(watch.painted.contains(bar));
  field.setParent(nullptr);
}
