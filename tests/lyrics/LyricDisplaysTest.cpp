// The sizes of lyrics from the preferences, and the fitting of a lyric into
// a display.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/PrefsStore.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricRichText.h"
#include "platform/widgets/RichTextField.h"
#include "tests/support/TestSupport.h"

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
