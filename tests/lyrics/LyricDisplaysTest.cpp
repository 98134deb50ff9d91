// The look every lyric field takes from the preferences, and a timeline
// editor's lyric field following its lyric list.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include "app/PrefsStore.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/QRVNLyricList.h"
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
  QRVNLyricList list;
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
