// The look every lyric field takes from the preferences, and a timeline
// editor's lyric field following its lyric list.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/PrefsStore.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricLines.h"
#include "lyrics/LyricRichText.h"
#include "tests/support/TestSupport.h"

namespace {

double FirstCharacterSize(platform::RichTextField& field) {
  QTextCursor cursor(field.document());
  cursor.movePosition(QTextCursor::NextCharacter);
  return cursor.charFormat().fontPointSize();
}

}  // namespace

TEST(LyricDisplays, FieldsTakeTheirLookFromThePreferences) {
  PrefsStore::SetPrefString(QStringLiteral("LyricFont"), QStringLiteral("DejaVu Serif"));
  PrefsStore::SetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("7"));
  PrefsStore::SetPrefString(QStringLiteral("LyricDisplayColor"), QStringLiteral("0,0,64"));
  PrefsStore::SetPrefString(QStringLiteral("LyricDisplayTextColor"), QStringLiteral("255,255,0"));
  platform::RichTextField field;
  LyricDisplays::StyleLyricField(field);
  EXPECT_EQ(field.document()->defaultFont().family(), "DejaVu Serif");
  EXPECT_EQ(field.document()->defaultFont().pointSize(), 24);
  EXPECT_EQ(field.palette().color(QPalette::Base), QColor(0, 0, 64));
  EXPECT_EQ(field.palette().color(QPalette::Text), QColor(255, 255, 0));
  EXPECT_EQ(field.document()->defaultTextOption().alignment(), Qt::AlignHCenter);
}

TEST(LyricDisplays, SizesFollowTheIndexAndTheFullScreenFactor) {
  const struct {
    const char* index;
    const char* scale;
    int small, full;
  } cases[] = {{"5", "4", 18, 36}, {"5", "8", 18, 72}, {"5", "1", 18, 22}, {"x", "4", 9, 18}, {"13", "4", 0, 0}};
  for (const auto& c : cases) {
    PrefsStore::SetPrefString(QStringLiteral("LyricSmallFontSize"), c.index);
    PrefsStore::SetPrefString(QStringLiteral("FullscreenLyricScale"), c.scale);
    EXPECT_EQ(LyricDisplays::SmallLyricPointSize(), c.small) << c.index << " " << c.scale;
    EXPECT_EQ(LyricDisplays::FullScreenLyricPointSize(), c.full) << c.index << " " << c.scale;
  }
}

TEST(LyricDisplays, AnEditorFieldFollowsItsListAtTheStoredSize) {
  platform::ListBox list(nullptr, LyricLines::kColumns);
  SetLyricListRows(list, {{GlobalMethods::MakeRichText("one"), "", "0", ""},
                          {GlobalMethods::MakeRichText("two"), "", "3", ""}});
  platform::RichTextField field;
  GlobalMethods::FullScreenLyrics = true;  // editors never scale
  list.Change = [&] { LyricDisplays::ShowEditorLyricRow(list, field); };
  list.SetListIndex(1);
  EXPECT_EQ(field.toPlainText().trimmed(), "two");
  EXPECT_EQ(FirstCharacterSize(field), 18);
  list.SetListIndex(-1);
  EXPECT_EQ(field.toPlainText(), "");
}

// A lyric taller than its display loses the empty paragraphs in front of its
// words, as few as it takes, and nothing else; one that fits keeps them.
TEST(LyricDisplays, ADisplayLeavesOutTheEmptyParagraphsThatPushTheWordsOut) {
  const struct {
    const char* name;
    int emptyInFront;
    QString words;
    int areaLines;  // the display's height in lines of the lyric's size
    int leftOut;
  } cases[] = {
      {"six in front, room for one line", 6, "Hello", 1, 6},
      {"six in front, room for three lines", 6, "Hello", 3, 4},
      {"six in front, room for all", 6, "Hello", 10, 0},
      {"none in front, too tall all the same", 0, "One\rTwo\rThree", 1, 0},
      {"an empty line between the words stays", 2, "One\r\rTwo", 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::RichTextField field;
    field.SetRTF(GlobalMethods::MakeRichText(QString(c.emptyInFront, QLatin1Char('\r')) + c.words));
    QTextDocument& shown = *field.document();
    shown.setTextWidth(800);
    const double line = shown.documentLayout()->blockBoundingRect(shown.lastBlock()).height();
    ASSERT_GT(line, 0);
    const QString words = shown.toPlainText().mid(c.emptyInFront);
    // The document's own margins and a little less than one more line.
    const double height = c.areaLines * line + 2 * shown.documentMargin() + line / 2;
    EXPECT_EQ(LyricDisplays::FitLyricToHeight(shown, height), c.leftOut);
    EXPECT_EQ(shown.toPlainText(), QString(c.emptyInFront - c.leftOut, QLatin1Char('\n')) + words);
    if (c.emptyInFront - c.leftOut == 0 && !c.words.contains(QLatin1Char('\r'))) {
      EXPECT_LE(shown.size().height(), height) << "the words are within the area";
    }
    // The words keep their size.
    QTextCursor cursor(shown.lastBlock());
    cursor.movePosition(QTextCursor::NextCharacter);
    if (!c.words.isEmpty()) {
      EXPECT_EQ(cursor.charFormat().fontPointSize(), 18);
    }
  }
}
