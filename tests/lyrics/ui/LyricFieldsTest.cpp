// The lyric displays' fields: the look every one takes from the
// preferences, a timeline editor's field following its lyric list, a
// display's reload at the full-screen scale and the edits of a field.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/PrefsStore.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricLines.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/ui/LyricFields.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "tests/support/TestSupport.h"

namespace {

QTextCharFormat FormatAt(const QTextEdit& field, int position) {
  QTextCursor c(field.document());
  c.setPosition(position + 1);  // the format of the character before the position
  return c.charFormat();
}

// A field holding "one two three" with its caret at `caret` (no selection).
void Fill(QTextEdit& field, int caret) {
  field.setPlainText(QStringLiteral("one two three"));
  QTextCursor c(field.document());
  c.setPosition(caret);
  field.setTextCursor(c);
}

double FirstCharacterSize(platform::RichTextField& field) {
  QTextCursor cursor(field.document());
  cursor.movePosition(QTextCursor::NextCharacter);
  return cursor.charFormat().fontPointSize();
}

}  // namespace

TEST(LyricFields, FieldsTakeTheirLookFromThePreferences) {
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

TEST(LyricFields, AnEditorFieldFollowsItsListAtTheStoredSize) {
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

TEST(LyricFields, AFullScreenReloadScalesADocumentsSizesAndLoadsPlainTextUnchanged) {
  PrefsStore::SetPrefString(QStringLiteral("FullscreenLyricScale"), QStringLiteral("8"));  // 4.00x
  platform::RichTextField field;
  field.setReadOnly(true);
  LyricDisplays::ReloadScaledLyric(field, QStringLiteral("{\\rtf1\\ansi {\\fonttbl\\f0 Arial;}\\f0\\fs36 Hello}"), 72);
  EXPECT_EQ(field.toPlainText(), "Hello");
  EXPECT_EQ(FormatAt(field, 0).fontPointSize(), 72);  // 18 points x 4

  // Upper case "{\RTF1" counts as a document too.
  PrefsStore::SetPrefString(QStringLiteral("FullscreenLyricScale"), QStringLiteral("0"));  // 1.00x
  LyricDisplays::ReloadScaledLyric(field, QStringLiteral("{\\RTF1\\ansi {\\fonttbl\\f0 Arial;}\\f0\\fs36 Hi}"), 18);
  EXPECT_EQ(FormatAt(field, 0).fontPointSize(), 18);

  LyricDisplays::ReloadScaledLyric(field, QStringLiteral("plain \\fs36 words"), 30);
  EXPECT_EQ(field.toPlainText(), "plain \\fs36 words");
  EXPECT_EQ(field.document()->defaultFont().pointSize(), 30);

  LyricDisplays::ReloadScaledLyric(field, QString(), 30);
  EXPECT_TRUE(field.toPlainText().isEmpty());

  // A lyric behind six empty paragraphs (as LRC lines were once imported)
  // still shows its words in a lyric window's field, at twice its size.
  PrefsStore::SetPrefString(QStringLiteral("FullscreenLyricScale"), QStringLiteral("4"));  // 2.00x
  field.resize(350, 250);  // the lyric window at its smallest
  LyricDisplays::ReloadScaledLyric(
      field, QStringLiteral("{\\rtf1\\ansi {\\fonttbl\\f0 Arial;}\\f0\\fs36 \\par \\par \\par \\par \\par \\par Words}"), 36);
  EXPECT_EQ(field.toPlainText().trimmed(), "Words");
  // Measured as the field lays its text out once it is shown.
  field.document()->setTextWidth(field.TextArea().width());
  EXPECT_LE(field.document()->size().height(), field.TextArea().height());
  EXPECT_EQ(field.document()->lastBlock().text(), "Words");
}

TEST(LyricFields, EditsTakeTheSelectionElseTheWordAtTheCaretAndNeverAReadOnlyField) {
  QTextEdit field;
  // A selection: "two" only.
  Fill(field, 0);
  QTextCursor c(field.document());
  c.setPosition(4);
  c.setPosition(7, QTextCursor::KeepAnchor);
  field.setTextCursor(c);
  LyricDisplays::ChangeSize(field, 24);
  EXPECT_EQ(FormatAt(field, 4).fontPointSize(), 24);
  EXPECT_NE(FormatAt(field, 0).fontPointSize(), 24);
  EXPECT_NE(FormatAt(field, 8).fontPointSize(), 24);

  // No selection, caret inside "three": that word takes the colour.
  Fill(field, 10);
  LyricDisplays::ChangeTextColor(field, QColor(255, 0, 0));
  EXPECT_EQ(FormatAt(field, 9).foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(FormatAt(field, 12).foreground().color(), QColor(255, 0, 0));
  EXPECT_NE(FormatAt(field, 4).foreground().color(), QColor(255, 0, 0));
  // The change can be undone.
  field.undo();
  EXPECT_NE(FormatAt(field, 9).foreground().color(), QColor(255, 0, 0));

  Fill(field, 1);
  LyricDisplays::ChangeFont(field, QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(FormatAt(field, 0).fontFamilies().toStringList(), QStringList{"DejaVu Serif"});
  EXPECT_TRUE(FormatAt(field, 4).fontFamilies().toStringList().isEmpty());

  // A read-only field is left as it is.
  QTextEdit display;
  Fill(display, 1);
  display.setReadOnly(true);
  LyricDisplays::ChangeSize(display, 48);
  LyricDisplays::ChangeFont(display, QStringLiteral("DejaVu Serif"));
  LyricDisplays::ChangeTextColor(display, QColor(0, 0, 255));
  const QTextCharFormat after = FormatAt(display, 0);
  EXPECT_NE(after.fontPointSize(), 48);
  EXPECT_TRUE(after.fontFamilies().toStringList().isEmpty());
  EXPECT_NE(after.foreground().color(), QColor(0, 0, 255));
}
