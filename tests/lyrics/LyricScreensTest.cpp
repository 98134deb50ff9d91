// Pages and screens of MIDI lyrics: the line paragraphs, the page division
// and the screen documents.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "app/PrefsStore.h"
#include "lyrics/ChordDetection.h"
#include "lyrics/LyricScreens.h"
#include "tests/support/TestSupport.h"

using namespace MIDIPlayer;

namespace {

// Line and screen times count in millionths of a second. The constant is a double, so fractions
// such as 0.5 * kSecond and exact limits such as 2 * kSecond can be written directly.
constexpr double kSecond = 1000000.0;

// Brace initialisers rely on this field order: a line can stop after its text, and then has no
// chords and no page mark.
struct Line {
  double first, last;
  QString text;
  QString chords = QString();
  bool endOfPage = false;
};

// The reset has to come first, or lines from the previous case would stay in the global tables.
// AddLyricLine takes the text and chords before the times, the reverse of the struct.
void SetLines(const std::vector<Line>& lines) {
  ResetLyricLines();
  for (const Line& l : lines) AddLyricLine(l.text, l.chords, l.first, l.last, l.endOfPage);
}

// The lyric lines on each screen, by the numbers "#n" the lyrics hold.
std::vector<QStringList> ScreenLines() {
  std::vector<QStringList> out;
  // Entry 0 is a placeholder, so screens count from 1 and a table holding just the placeholder
  // gives an empty result.
  for (size_t k = 1; k < LyricDisplayScreen.size(); ++k) {
    QStringList lines;
    const QString& body = LyricDisplayScreen[k];
    for (qsizetype at = body.indexOf('#'); at >= 0; at = body.indexOf('#', at + 1)) {
      // A number ends at the backslash of the paragraph's closing \par: "\qc #12\par}" gives
      // "#12". This needs lines already turned into paragraphs.
      lines << body.mid(at, body.indexOf('\\', at) - at);
    }
    out.push_back(lines);
  }
  return out;
}

// Counts the lines that hold a "#", so a line with chords alone is missing from its page's size.
std::vector<int> PageSizes() {
  std::vector<int> out;
  for (const QStringList& s : ScreenLines()) out.push_back(int(s.size()));
  return out;
}

// Skips the placeholder time. The table must hold at least that one entry, or begin() + 1 would
// run past its end.
std::vector<double> ScreenTimes() { return {LyricDisplayTime.begin() + 1, LyricDisplayTime.end()}; }

// `count` one-second lines, a second apart, numbered "#1" on.
std::vector<Line> EvenLines(int count) {
  std::vector<Line> lines;
  // Line n runs from n to n + 0.5 seconds. The half-second gaps stay under the two-second limit,
  // so just the line count and the marks can end a page.
  for (int n = 1; n <= count; ++n) lines.push_back({n * kSecond, n * kSecond + 0.5 * kSecond, "#" + QString::number(n)});
  return lines;
}

// The order matters: the division joins the paragraphs MakeLyricsRTF leaves in the line tables, so
// running it earlier would put bare text on the screens.
void Divide(const std::vector<Line>& lines) {
  SetLines(lines);
  MakeLyricsRTF();
  DivideLyricsIntoPages();
}

// Braces that open or close a group, skipping escaped characters.
int GroupDepthAtEnd(const QString& doc, bool* wentNegative) {
  int depth = 0;
  *wentNegative = false;
  for (qsizetype i = 0; i < doc.size(); ++i) {
    // The character after a backslash is passed over, so "\{" and "\}" don't count. For a control
    // word such as \par this skips just its first letter, which changes nothing.
    if (doc[i] == '\\') {
      ++i;
      continue;
    }
    if (doc[i] == '{') ++depth;
    // A final depth of 0 is not proof enough: "}{" also ends at 0, but drops to -1 on the way.
    if (doc[i] == '}' && --depth < 0) *wentNegative = true;
  }
  return depth;
}

}  // namespace

// ---------------------------------------------------------------------------
// Line paragraphs

TEST(LyricLineParagraphs, CarryTheSizeAndColourWordAroundTheEscapedText) {
  // RTF gives sizes in half points, so \fs36 is 18 points. The text's own carriage return becomes
  // a \par ahead of the closing one, hence two of them.
  EXPECT_EQ(GlobalMethods::MakeRichTextLine("Hello\r"), "{\\pard\\plain\\f0\\fs36\\cf1\\qc Hello\\par \\par}");
  EXPECT_EQ(GlobalMethods::MakeRichTextCord("C"), "{\\pard\\plain\\f0\\fs36\\cf0\\qc C\\par}");

  struct Case {
    QString text, escaped;
  } cases[] = {
      {"a\\b", "a\\\\b"},
      {"{x}", "\\{x\\}"},
      {"one\rtwo", "one\\par two"},
      {QString("wait") + QChar(0x2026), "wait\\'c9"},
      {QString("don") + QChar(0x92) + "t", "don't"},
      {"tab\there\nfeed", "tab\\tab here\nfeed"},  // a TAB stays out of the files' records
      {"\\{\r", "\\\\\\{\\par "},
  };
  // In the last case each special character is escaped once. Escaping backslashes after braces
  // would double the backslash just added before the brace.
  for (const Case& c : cases) {
    EXPECT_EQ(GlobalMethods::MakeRichTextLine(c.text), "{\\pard\\plain\\f0\\fs36\\cf1\\qc " + c.escaped + "\\par}")
        << c.text.toStdString();
  }
}

TEST(LyricLineParagraphs, ReadTheSizeAtEveryCall) {
  // The preference selects a size and is not the size itself: "10" gives \fs72, which is 36
  // points.
  PrefsStore::SetPrefString("LyricSmallFontSize", "10");
  EXPECT_EQ(GlobalMethods::MakeRichTextCord("G"), "{\\pard\\plain\\f0\\fs72\\cf0\\qc G\\par}");
  // A choice outside the sizes, too high or negative, yields \fs0 and not the nearest valid size.
  PrefsStore::SetPrefString("LyricSmallFontSize", "13");  // no such size
  EXPECT_EQ(GlobalMethods::MakeRichTextLine("x"), "{\\pard\\plain\\f0\\fs0\\cf1\\qc x\\par}");
  PrefsStore::SetPrefString("LyricSmallFontSize", "-1");
  EXPECT_EQ(GlobalMethods::MakeRichTextLine("x"), "{\\pard\\plain\\f0\\fs0\\cf1\\qc x\\par}");
}

TEST(LyricLineParagraphs, MakeLyricsRTFTurnsEveryLineAndNotesTheEmptyOnes) {
  SetLines({{0, 1, "", "C   "}, {1, 2, "Hi\r", "    "}, {2, 3, " ", ""}});
  MakeLyricsRTF();
  EXPECT_EQ(LyricLine[0], "");  // the placeholder stays
  // An empty lyric still becomes a full paragraph, so from here on its emptiness shows in
  // LyricLineTextWasEmpty and no longer in the text.
  EXPECT_EQ(LyricLine[1], "{\\pard\\plain\\f0\\fs36\\cf1\\qc \\par}");
  EXPECT_EQ(LyricLine[2], "{\\pard\\plain\\f0\\fs36\\cf1\\qc Hi\\par \\par}");
  EXPECT_EQ(ChordLine[1], "{\\pard\\plain\\f0\\fs36\\cf0\\qc C   \\par}");
  EXPECT_EQ(LyricLineTextWasEmpty, (std::vector<bool>{false, true, false, false}));
}

// ---------------------------------------------------------------------------
// Pages

TEST(LyricPages, CountFiveLinesAPageButNeverTheLastLine) {
  struct Case {
    int lines;
    // Line numbers from 1, unlike the vector's indices.
    std::vector<int> marked;  // lines marked as page ends beforehand
    std::vector<int> pages;
  } cases[] = {
      {0, {}, {}},
      {1, {}, {1}},
      {1, {1}, {1}},
      {5, {}, {5}},
      {6, {}, {6}},
      {7, {}, {5, 2}},
      {13, {}, {5, 5, 3}},
      {14, {3}, {3, 4, 5, 2}},
      {12, {6}, {5, 1, 4, 2}},
      {3, {1}, {3}},          // a mark on the first line closes nothing
      {3, {1, 3}, {3}},       // nor does it leave the last line alone
      {4, {2, 4}, {2, 2}},
  };
  for (const Case& c : cases) {
    std::vector<Line> lines = EvenLines(c.lines);
    for (int m : c.marked) lines[m - 1].endOfPage = true;
    Divide(lines);
    EXPECT_EQ(PageSizes(), c.pages) << c.lines << " lines";
    // Every line lands on exactly one screen, in order.
    QStringList all;
    // Sizes alone would not show a line repeated on one screen and lost from another, so the
    // numbers are compared too.
    for (const QStringList& s : ScreenLines()) all << s;
    QStringList expected;
    for (int n = 1; n <= c.lines; ++n) expected << "#" + QString::number(n);
    EXPECT_EQ(all, expected) << c.lines << " lines";
  }
}

TEST(LyricPages, AGapOfTwoSecondsEndsThePage) {
  std::vector<Line> lines = EvenLines(4);
  lines[2].first = lines[1].last + 2 * kSecond;  // after line 2: exactly 2 s
  lines[3].first = lines[2].last + 2 * kSecond - 1;
  lines[3].last = lines[3].first + 1;
  Divide(lines);
  EXPECT_EQ(PageSizes(), (std::vector<int>{2, 2}));
  EXPECT_EQ(ScreenTimes(), (std::vector<double>{1 * kSecond, lines[2].first}));
  EXPECT_EQ(LyricLineEndOfPage, (std::vector<bool>{false, false, true, false, false}));
}

TEST(LyricPages, AGapAfterTheFirstLineClosesNothing) {
  Divide({{1.0 * kSecond, 1.5 * kSecond, "#1\r"}, {4.0 * kSecond, 4.5 * kSecond, "#2", "", true}});
  EXPECT_EQ(ScreenLines(), (std::vector<QStringList>{{"#1", "#2"}}));
  EXPECT_EQ(ScreenTimes(), (std::vector<double>{1.0 * kSecond}));
  EXPECT_TRUE(LyricLineEndOfPage[1]);
}

TEST(LyricPages, ALongLineWithoutLyricsEndsThePage) {
  // Chords only between two lyric lines; the lines touch, so no gap counts.
  Divide({{1 * kSecond, 2 * kSecond, "#1"},
          {2 * kSecond, 5 * kSecond, "", "G"},
          {5 * kSecond, 6 * kSecond, "#3"},
          {6 * kSecond, 7 * kSecond, "#4"}});
  EXPECT_EQ(PageSizes(), (std::vector<int>{1, 2}));  // lines 1-2 (the chord line has no "#"), 3-4
  EXPECT_EQ(ScreenTimes(), (std::vector<double>{1 * kSecond, 5 * kSecond}));

  // Shorter than 2 s, or with lyrics, it stays on the page.
  Divide({{1 * kSecond, 2 * kSecond, "#1"},
          {2 * kSecond, 3.999 * kSecond, "", "G"},
          {3.999 * kSecond, 6 * kSecond, "#3"},
          {6 * kSecond, 7 * kSecond, "#4"}});
  EXPECT_EQ(PageSizes(), (std::vector<int>{3}));
}

TEST(LyricPages, ReadNoLinePastTheShortestTable) {
  SetLines({{0, 1, "#1"}, {1, 2, "#2"}, {2, 3, "#3"}});
  MakeLyricsRTF();
  LyricLineFirstTime.resize(3);  // line 3 has no time
  LyricLineEndOfPage.resize(1);
  DivideLyricsIntoPages();
  EXPECT_EQ(ScreenLines(), (std::vector<QStringList>{{"#1", "#2"}}));
}

// ---------------------------------------------------------------------------
// Screens

TEST(LyricScreens, WithDefaultPreferencesAreTheDocumentByteForByte) {
  Divide({{1 * kSecond, 2 * kSecond, "Hello\r", "C"}});
  const QString body =
      "{\\pard\\plain\\f0\\fs36\\cf0\\qc C\\par}\r{\\pard\\plain\\f0\\fs36\\cf1\\qc Hello\\par \\par}";
  ASSERT_EQ(LyricDisplayScreen.size(), 2u);
  EXPECT_EQ(LyricDisplayScreen[1], body);
  // Wraps each screen in place, putting the header before the body and one closing brace after it.
  MakeLyricScreensRTF();
  EXPECT_EQ(LyricDisplayScreen[1],
            "{\\rtf1\\mac{\\fonttbl{\\f0\\fswiss Geneva;}}{\\colortbl\\red0\\green228\\blue74;\\red255\\green255"
            "\\blue255;}{\\info}\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\deftab720" +
                body + "}");
  EXPECT_EQ(LyricDisplayTime[1], 1 * kSecond);
}

TEST(LyricScreens, SeparateTheirLinesWithOneCarriageReturnAndTakeThePreferences) {
  PrefsStore::SetPrefString("LyricFont", "Helvetica");
  // The chord colour comes first in the colour table and is \cf0, the lyric colour second and
  // \cf1. Swapping the entries would swap the colours on screen.
  PrefsStore::SetPrefString("ChordDisplayTextColor", "1,2,3");
  PrefsStore::SetPrefString("LyricDisplayTextColor", "40,50,60");
  Divide({{0, 1, "a", "C"}, {1, 2, "b", "D"}});
  MakeLyricScreensRTF();
  ASSERT_EQ(LyricDisplayScreen.size(), 2u);
  EXPECT_EQ(LyricDisplayScreen[1],
            "{\\rtf1\\mac{\\fonttbl{\\f0\\fswiss Helvetica;}}{\\colortbl\\red1\\green2\\blue3;\\red40\\green50"
            "\\blue60;}{\\info}\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\deftab720"
            "{\\pard\\plain\\f0\\fs36\\cf0\\qc C\\par}\r{\\pard\\plain\\f0\\fs36\\cf1\\qc a\\par}\r"
            "{\\pard\\plain\\f0\\fs36\\cf0\\qc D\\par}\r{\\pard\\plain\\f0\\fs36\\cf1\\qc b\\par}}");
}

TEST(LyricScreens, KeepTheirGroupsWhateverTheLinesHold) {
  PrefsStore::SetPrefString("LyricFont", "Odd}Font\\");
  // Unbalanced braces, a lone backslash and text that looks like a control word must all come out
  // as plain characters, in lyrics and chords alike.
  Divide({{0, 1, "}{ \\par }}", "{C}"}, {1, 2, "\\", "}"}, {2, 3, QString("so") + QChar(0x2026), "\\{"}});
  MakeLyricScreensRTF();
  ASSERT_EQ(LyricDisplayScreen.size(), 2u);
  bool negative = false;
  EXPECT_EQ(GroupDepthAtEnd(LyricDisplayScreen[1], &negative), 0);
  EXPECT_FALSE(negative);
  EXPECT_TRUE(LyricDisplayScreen[1].contains("so\\'c9\\par}"));
  // The font name sits inside a group of the header, so it needs the same escaping as the lines.
  EXPECT_TRUE(LyricDisplayScreen[1].contains("\\fswiss Odd\\}Font\\\\;}"));
}

TEST(LyricScreens, NoLinesGiveNoScreens) {
  SetLines({});
  // Added after the reset, so the division has to clear old screens itself even when there are no
  // lines.
  LyricDisplayScreen.push_back("stale");
  MakeLyricsRTF();
  DivideLyricsIntoPages();
  MakeLyricScreensRTF();
  EXPECT_EQ(LyricDisplayScreen, std::vector<QString>{QString()});
  // The time table keeps its placeholder as well, so both tables still share their indices.
  EXPECT_EQ(LyricDisplayTime, std::vector<double>{0.0});
}
