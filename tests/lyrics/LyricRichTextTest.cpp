// The lyric document of a plain text, styled from the lyric preferences, and
// the narrowing of older documents' margins.
#include <gtest/gtest.h>

#include "app/PrefsStore.h"
#include "lyrics/LyricRichText.h"
#include "tests/support/TestSupport.h"

namespace {

// The document with the three styled values and the escaped text spliced in.
QString Document(const QString& font, const QString& red, const QString& green, const QString& blue,
                 const QString& size, const QString& text) {
  return QStringLiteral("{\\rtf1\\mac{\\fonttbl{\\f0\\fswiss ") + font + QStringLiteral(";}}{\\colortbl\\red") + red +
         QStringLiteral("\\green") + green + QStringLiteral("\\blue") + blue +
         QStringLiteral(
             ";}{\\info}\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\deftab720{"
             "\\pard\\plain\\f0\\fs") +
         size + QStringLiteral("\\cf0\\qc ") + text + QStringLiteral("\\par}}");
}

QString DefaultDocument(const QString& text) { return Document("Geneva", "255", "255", "255", "36", text); }

}  // namespace

TEST(MakeRichText, WithNoPreferencesIsTheDefaultDocumentByteForByte) {
  EXPECT_EQ(
      GlobalMethods::MakeRichText("Hello"),
      "{\\rtf1\\mac{\\fonttbl{\\f0\\fswiss Geneva;}}{\\colortbl\\red255\\green255\\blue255;}{\\info}\\paperw12240"
      "\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\deftab720{\\pard\\plain\\f0\\fs36\\cf0\\qc Hello"
      "\\par}}");
  EXPECT_EQ(
      GlobalMethods::MakeRichText(""),
      "{\\rtf1\\mac{\\fonttbl{\\f0\\fswiss Geneva;}}{\\colortbl\\red255\\green255\\blue255;}{\\info}\\paperw12240"
      "\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\deftab720{\\pard\\plain\\f0\\fs36\\cf0\\qc \\par}}");
}

// Every character the text can hold either stays text or becomes the control
// word the document means by it; the group structure survives any text.
TEST(MakeRichText, EscapesTheText) {
  const struct {
    const char* name;
    QString text;
    QString escaped;
  } cases[] = {
      {"backslash doubled", "C:\\Songs\\", "C:\\\\Songs\\\\"},
      {"braces", "{a} }{", "\\{a\\} \\}\\{"},
      {"control word typed as text", "\\par\\b", "\\\\par\\\\b"},
      {"CR is a paragraph", "one\rtwo", "one\\par two"},
      {"CRLF keeps its LF", "one\r\ntwo", "one\\par \ntwo"},
      {"LF alone stays", "one\ntwo", "one\ntwo"},
      {"TAB is the tab control word", "a\tb\t", "a\\tab b\\tab "},
      {"ellipsis in the Mac character set", QString::fromUtf8("Wait\u2026"), "Wait\\'c9"},
      {"code 146 is an apostrophe", QStringLiteral("it") + QChar(0x0092) + "s", "it's"},
      {"typographic apostrophe stays", QString::fromUtf8("it\u2019s"), QString::fromUtf8("it\u2019s")},
      {"letters outside ASCII stay", QString::fromUtf8("Caf\u00e9 \u00ed"), QString::fromUtf8("Caf\u00e9 \u00ed")},
      {"blanks kept", "  x  ", "  x  "},
      {"all at once", QString::fromUtf8("\\{\r\t}\u2026"), "\\\\\\{\\par \\tab \\}\\'c9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GlobalMethods::MakeRichText(c.text), DefaultDocument(c.escaped));
  }
}

TEST(MakeRichText, TakesFontColourAndSizeFromThePreferences) {
  PrefsStore::SetPrefString("LyricFont", "Helvetica Neue");
  PrefsStore::SetPrefString("LyricDisplayTextColor", "12,0,200");
  PrefsStore::SetPrefString("LyricSmallFontSize", "7");
  EXPECT_EQ(GlobalMethods::MakeRichText("x"), Document("Helvetica Neue", "12", "0", "200", "48", "x"));

  // Preference names compare without regard to case; a missing colour field
  // reads 0, and components stay within 0-255.
  PrefsStore::DeletePref("LyricFont");
  PrefsStore::SetPrefString("lyricdisplaytextcolor", "300,7");
  EXPECT_EQ(GlobalMethods::MakeRichText("x"), Document("Geneva", "255", "7", "0", "48", "x"));
}

// A font name is spliced into the font table: a backslash or brace in it
// would end the table or start a control word.
TEST(MakeRichText, EscapesTheFontName) {
  PrefsStore::SetPrefString("LyricFont", "Odd\\Font {Bold}");
  const QString doc = GlobalMethods::MakeRichText("x");
  EXPECT_EQ(doc, Document("Odd\\\\Font \\{Bold\\}", "255", "255", "255", "36", "x"));
  // The braces of the document still pair up.
  int depth = 0;
  for (qsizetype i = 0; i < doc.size(); ++i) {
    if (doc[i] == '\\') {
      ++i;
      continue;
    }
    if (doc[i] == '{') ++depth;
    if (doc[i] == '}') --depth;
    ASSERT_GE(depth, i + 1 < doc.size() ? 1 : 0) << "group closed early at " << i;
  }
  EXPECT_EQ(depth, 0);
}

TEST(MakeRichText, SizeIsTwiceThePointsOfTheMenuIndex) {
  const struct {
    const char* stored;
    const char* halfPoints;
  } cases[] = {
      {"0", "18"},
      {"1", "20"},
      {"2", "24"},
      {"3", "28"},
      {"4", "32"},
      {"5", "36"},
      {"6", "40"},
      {"7", "48"},
      {"8", "56"},
      {"9", "64"},
      {"10", "72"},
      {"11", "96"},
      {"12", "144"},
      // Outside the menu: size 0. Not a number: index 0. The fraction is dropped.
      {"13", "0"},
      {"-1", "0"},
      {"99999999999", "0"},
      {"abc", "18"},
      {"", "18"},
      {"5.9", "36"},
      {"12.5", "144"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PrefsStore::SetPrefString("LyricSmallFontSize", c.stored);
    EXPECT_EQ(GlobalMethods::MakeRichText("x"), Document("Geneva", "255", "255", "255", c.halfPoints, "x"));
  }
}

TEST(MakeRichText, WrapsADocumentLikeAnyText) {
  EXPECT_EQ(GlobalMethods::MakeRichText("{\\rtf1 x}"), DefaultDocument("\\{\\\\rtf1 x\\}"));
}

TEST(ConvertOldLyricMargins, NarrowsTheFourMarginsOnly) {
  const QString doc = GlobalMethods::MakeRichText("words \\margl1800 stay escaped");
  QString expected = doc;
  expected.replace("\\margl1800\\margr1800\\margt1440\\margb1440", "\\margl86\\margr86\\margt86\\margb86");
  // The replacement is textual, like the size scans: the lyric's own escaped
  // "\margl1800" is shortened too.
  expected.replace("words \\\\margl1800", "words \\\\margl86");
  const QString converted = GlobalMethods::ConvertOldLyricMargins(doc);
  EXPECT_EQ(converted, expected);
  EXPECT_EQ(GlobalMethods::ConvertOldLyricMargins(converted), converted);

  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"\\margl18000\\margb14405", "\\margl860\\margb865"},  // textual: the longer numbers are cut too
      {"\\margl1801\\margr180", "\\margl1801\\margr180"},
      {"\\margr1800\\margr1800", "\\margr86\\margr86"},
  };
  for (const auto& c : cases) EXPECT_EQ(GlobalMethods::ConvertOldLyricMargins(c.text), c.result) << c.text;
}
